// Merge sources: records read one at a time from a CSV or vCard file, and the problems met.
#include "merge/MergeSource.h"
#include "merge/CsvReader.h"
#include "merge/MergeText.h"
#include "merge/VCardReader.h"
#include "objects/qrcode/PersonalFields.h"
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace {

// Bytes no text file holds near its start: NUL (outside UTF-16 with a byte-order mark) and most other
// control characters, or the mark of a file format that is no text.
bool LooksBinary(const QByteArray& head)
{
    // A UTF-16 byte-order mark is checked first: UTF-16 text of Latin characters holds a zero in
    // every other byte, which the loop below would take as binary.
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF"))
        return false;
    // A head starting with one of these signatures is refused whatever follows.
    for (const char* magic : {"%PDF", "PK\x03\x04", "\x89PNG", "GIF8", "\xFF\xD8\xFF", "{\\rtf"})
        if (head.startsWith(magic))
            return true;
    int controls = 0;
    for (const char c : head) {
        const auto b = static_cast<unsigned char>(c);
        // A single NUL anywhere in the head refuses the file.
        if (b == 0)
            return true;
        // Tab, LF, CR, form feed and 0x1A are allowed; every other byte below 0x20 counts.
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != 0x1A)
            ++controls;
    }
    // Integer division sets the limit: a 4096-byte head may hold 40 such bytes and 41 refuse it,
    // while a head under 100 bytes may hold none.
    return controls > head.size() / 100;
}

bool StartsAsVCard(QIODevice& device)
{
    // peek leaves the device position where it was; a UTF-8 byte-order mark before the text is
    // skipped only for this check.
    QByteArray head = device.peek(512);
    if (head.startsWith("\xEF\xBB\xBF"))
        head = head.mid(3);
    // Leading blank lines and letter case do not matter: "  begin:vcard" matches.
    return head.trimmed().toUpper().startsWith("BEGIN:VCARD");
}

} // namespace

// ---- Source

std::unique_ptr<MergeSource> MergeSource::Open(const QString& path)
{
    // The source takes ownership of the open file and reads it again from the start on every
    // rewind.
    auto file = std::make_unique<QFile>(path);
    if (!QFileInfo(path).isFile() || !file->open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("cannot open %1").arg(path).toStdString());
    if (file->size() == 0)
        throw std::runtime_error(QStringLiteral("%1: the file is empty").arg(path).toStdString());
    // Only the first 4096 bytes are checked for binary content.
    if (LooksBinary(file->peek(4096)))
        throw std::runtime_error(QStringLiteral("%1: not a CSV or vCard file").arg(path).toStdString());
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The suffix decides first; a file with another suffix is still read as vCard when its content
    // starts like one.
    const bool vcard = suffix == QLatin1String("vcf") || suffix == QLatin1String("vcard") || StartsAsVCard(*file);
    auto source = std::make_unique<MergeSource>(std::move(file), vcard ? Kind::VCard : Kind::Csv);
    // A first row that names no field but holds an e-mail address, a phone number or a web address is data.
    if (!vcard && !MergeMapping::FromColumns(source->Columns()).AnyField()) {
        // Only an e-mail, phone or web value counts; a first row guessed to hold only a name or
        // company stays the header.
        const MergeMapping guess = MergeMapping::Guess(source->FirstRow());
        if (guess.ColumnOf(PersonalFields::Email) >= 0 || guess.ColumnOf(PersonalFields::Phone1) >= 0
            || guess.ColumnOf(PersonalFields::Url) >= 0)
            source->SetFirstRowIsData(true);
    }
    return source;
}

MergeSource::MergeSource(std::unique_ptr<QIODevice> device, Kind kind) : m_device(std::move(device)), m_kind(kind)
{
    // The reader must exist before Rewind, which calls its Start.
    MakeReader();
    Rewind();
}

void MergeSource::MakeReader()
{
    // CsvReader takes the first-row choice when it is built, so changing the choice means building
    // a new reader.
    if (m_kind == Kind::Csv)
        m_reader = std::make_unique<CsvReader>(m_firstRowIsData);
    else
        m_reader = std::make_unique<VCardReader>();
}

void MergeSource::SetFirstRowIsData(bool data)
{
    // vCard sources ignore the setting; an unchanged value keeps the read position and the
    // problems met.
    if (m_kind != Kind::Csv || data == m_firstRowIsData)
        return;
    m_firstRowIsData = data;
    MakeReader();
    Rewind();
}

QStringList MergeSource::FirstRow() const { return m_reader->FirstRow(); }

MergeMapping MergeSource::DefaultMapping() const
{
    return m_firstRowIsData ? MergeMapping::Guess(FirstRow()) : MergeMapping::FromColumns(Columns());
}

MergeSource::~MergeSource() = default;

QString MergeSource::Encoding() const { return m_text->Encoding(); }

QStringList MergeSource::Columns() const { return m_reader->Columns(); }

void MergeSource::KeepProblems(std::vector<MergeProblem>& fresh)
{
    // Every problem is counted, but only the first kMaxProblemsKept are kept: with 1500 problems
    // ProblemCount is 1500 and Problems holds the first 1000.
    for (MergeProblem& problem : fresh) {
        ++m_problemCount;
        if (m_problems.size() < size_t(kMaxProblemsKept))
            m_problems.push_back(std::move(problem));
    }
    // Clearing lets the same scratch vector collect the reader's next problems.
    fresh.clear();
}

void MergeSource::Rewind()
{
    m_problems.clear();
    m_problemCount = 0;
    m_blankRecords = 0;
    // A new MergeText seeks the device back to its start and decides the encoding again.
    m_text = std::make_unique<MergeText>(*m_device);
    m_reader->Start(*m_text, m_scratch);
    KeepProblems(m_scratch);
}

bool MergeSource::Next(MergeRecord& record)
{
    for (;;) {
        const bool more = m_reader->Next(*m_text, record, m_scratch);
        KeepProblems(m_scratch);
        if (!more)
            return false;
        // Left-out records are passed over without being counted as blank.
        if (m_leftOut.count(record.Line))
            continue;
        if (!m_mapping.Blank(record.Values))
            return true;
        // Blank records are counted and reading goes on, so Next returns only records that fill a
        // mapped field.
        ++m_blankRecords;
    }
}

int MergeSource::CountRecords()
{
    Rewind();
    int count = 0;
    MergeRecord record;
    while (Next(record))
        ++count;
    // The second Rewind clears the problems and the blank count, so they are saved across it and
    // put back. The source then stands at its first record with the whole pass's problems
    // readable.
    std::vector<MergeProblem> problems = std::move(m_problems);
    const int problemCount = m_problemCount;
    const int blank = m_blankRecords;
    Rewind();
    m_problems = std::move(problems);
    m_problemCount = problemCount;
    m_blankRecords = blank;
    return count;
}

QString MergeSource::Describe(const MergeProblem& problem)
{
    return QStringLiteral("line %1: %2%3")
        .arg(problem.Line)
        .arg(problem.Text)
        .arg(problem.RecordLeftOut ? QStringLiteral(" (record left out)") : QString());
}
