// Merge sources: records read one at a time from a CSV or vCard file, the problems met, and the columns-to-fields mapping.
#include "merge/MergeSource.h"
#include "objects/qrcode/PersonalFields.h"
#include "merge/CsvReader.h"
#include "merge/MergeText.h"
#include "merge/VCardReader.h"
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace {

using namespace PersonalFields;

// Column names by field, compared with case, spaces and punctuation removed. Parts of a field are
// used only when no column names the field whole.
struct ColumnName {
    const char* name;
    int field;
    bool part;
};
const ColumnName kColumnNames[] = {
    {"name", Name, false}, {"fullname", Name, false}, {"displayname", Name, false}, {"fn", Name, false},
    {"contact", Name, false}, {"contactname", Name, false}, {"formattedname", Name, false},
    {"firstname", Name, true}, {"givenname", Name, true}, {"first", Name, true}, {"middlename", Name, true},
    {"lastname", Name, true}, {"surname", Name, true}, {"familyname", Name, true}, {"last", Name, true},
    {"company", Company, false}, {"companyname", Company, false}, {"organization", Company, false},
    {"organisation", Company, false}, {"org", Company, false}, {"firm", Company, false},
    {"business", Company, false}, {"employer", Company, false},
    {"title", Title, false}, {"jobtitle", Title, false}, {"position", Title, false}, {"role", Title, false},
    {"address1", Address1, false}, {"address", Address1, false}, {"street", Address1, false},
    {"streetaddress", Address1, false}, {"addressline1", Address1, false}, {"businessstreet", Address1, false},
    {"address2", Address2, false}, {"addressline2", Address2, false}, {"city", Address2, true},
    {"town", Address2, true}, {"locality", Address2, true}, {"state", Address2, true},
    {"province", Address2, true}, {"region", Address2, true}, {"zip", Address2, true},
    {"zipcode", Address2, true}, {"postalcode", Address2, true}, {"postcode", Address2, true},
    {"address3", Address3, false}, {"addressline3", Address3, false}, {"country", Address3, false},
    {"countryregion", Address3, false},
    {"phone1", Phone1, false}, {"phone", Phone1, false}, {"telephone", Phone1, false}, {"tel", Phone1, false},
    {"workphone", Phone1, false}, {"businessphone", Phone1, false}, {"officephone", Phone1, false},
    {"phonenumber", Phone1, false}, {"primaryphone", Phone1, false},
    {"phone2", Phone2, false}, {"mobile", Phone2, false}, {"mobilephone", Phone2, false}, {"cell", Phone2, false},
    {"cellphone", Phone2, false}, {"cellular", Phone2, false}, {"homephone", Phone2, false},
    {"otherphone", Phone2, false},
    {"email", Email, false}, {"emailaddress", Email, false}, {"mail", Email, false}, {"email1", Email, false},
    {"fax", Fax, false}, {"faxnumber", Fax, false}, {"businessfax", Fax, false}, {"telefax", Fax, false},
    {"url", Url, false}, {"website", Url, false}, {"web", Url, false}, {"homepage", Url, false},
    {"webpage", Url, false}, {"www", Url, false},
};

QString Normalised(const QString& column)
{
    QString out;
    for (const QChar c : column)
        if (c.isLetterOrNumber())
            out += c.toLower();
    return out;
}

bool StartsAsVCard(QIODevice& device)
{
    QByteArray head = device.peek(512);
    if (head.startsWith("\xEF\xBB\xBF"))
        head = head.mid(3);
    return head.trimmed().toUpper().startsWith("BEGIN:VCARD");
}

} // namespace

// ---- Mapping

int MergeMapping::FieldOfColumn(const QString& column, bool* part)
{
    const QString key = Normalised(column);
    for (const ColumnName& entry : kColumnNames) {
        if (key == QLatin1String(entry.name)) {
            if (part)
                *part = entry.part;
            return entry.field;
        }
    }
    // The fields' own labels and keys ("Address 1", "EMail", "Phone1").
    for (int f = 0; f < kMergeCount; ++f) {
        if (key == Normalised(Label(f)) || key == Normalised(Key(f))) {
            if (part)
                *part = false;
            return f;
        }
    }
    return -1;
}

MergeMapping MergeMapping::FromColumns(const QStringList& columns)
{
    std::vector<int> fields(size_t(columns.size()), -1);
    std::vector<bool> parts(fields.size(), false);
    std::vector<bool> whole(kMergeCount, false);
    for (size_t i = 0; i < fields.size(); ++i) {
        bool part = false;
        fields[i] = FieldOfColumn(columns[qsizetype(i)], &part);
        parts[i] = part;
        if (fields[i] >= 0 && !part)
            whole[size_t(fields[i])] = true;
    }
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i] >= 0 && parts[i] && whole[size_t(fields[i])])
            fields[i] = -1;
    return MergeMapping(std::move(fields));
}

int MergeMapping::FieldOf(int column) const
{
    return column >= 0 && column < Columns() ? m_fields[size_t(column)] : -1;
}

void MergeMapping::SetField(int column, int field)
{
    if (column < 0)
        return;
    if (column >= Columns())
        m_fields.resize(size_t(column) + 1, -1);
    m_fields[size_t(column)] = field >= 0 && field < kMergeCount ? field : -1;
}

bool MergeMapping::AnyField() const
{
    for (int f : m_fields)
        if (f >= 0)
            return true;
    return false;
}

QStringList MergeMapping::Apply(const QStringList& values) const
{
    QStringList fields(kMergeCount);
    for (int column = 0; column < Columns() && column < values.size(); ++column) {
        const int f = m_fields[size_t(column)];
        const QString value = values[column].trimmed();
        if (f < 0 || value.isEmpty())
            continue;
        QString& target = fields[f];
        if (!target.isEmpty())
            target += f == Name ? QStringLiteral(" ") : QStringLiteral(", ");
        target += value;
    }
    return fields;
}

// ---- Source

std::unique_ptr<MergeSource> MergeSource::Open(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    if (!QFileInfo(path).isFile() || !file->open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("cannot open %1").arg(path).toStdString());
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool vcard = suffix == QLatin1String("vcf") || suffix == QLatin1String("vcard") || StartsAsVCard(*file);
    return std::make_unique<MergeSource>(std::move(file), vcard ? Kind::VCard : Kind::Csv);
}

MergeSource::MergeSource(std::unique_ptr<QIODevice> device, Kind kind) : m_device(std::move(device)), m_kind(kind)
{
    if (kind == Kind::Csv)
        m_reader = std::make_unique<CsvReader>();
    else
        m_reader = std::make_unique<VCardReader>();
    Rewind();
}

MergeSource::~MergeSource() = default;

QString MergeSource::Encoding() const { return m_text->Encoding(); }

QStringList MergeSource::Columns() const { return m_reader->Columns(); }

void MergeSource::KeepProblems(std::vector<MergeProblem>& fresh)
{
    for (MergeProblem& problem : fresh) {
        ++m_problemCount;
        if (m_problems.size() < size_t(kMaxProblemsKept))
            m_problems.push_back(std::move(problem));
    }
    fresh.clear();
}

void MergeSource::Rewind()
{
    m_problems.clear();
    m_problemCount = 0;
    m_text = std::make_unique<MergeText>(*m_device);
    m_reader->Start(*m_text, m_scratch);
    KeepProblems(m_scratch);
}

bool MergeSource::Next(MergeRecord& record)
{
    const bool more = m_reader->Next(*m_text, record, m_scratch);
    KeepProblems(m_scratch);
    return more;
}

int MergeSource::CountRecords()
{
    Rewind();
    int count = 0;
    MergeRecord record;
    while (Next(record))
        ++count;
    std::vector<MergeProblem> problems = std::move(m_problems);
    const int problemCount = m_problemCount;
    Rewind();
    m_problems = std::move(problems);
    m_problemCount = problemCount;
    return count;
}

QString MergeSource::Describe(const MergeProblem& problem)
{
    return QStringLiteral("line %1: %2%3")
        .arg(problem.Line)
        .arg(problem.Text)
        .arg(problem.RecordLeftOut ? QStringLiteral(" (record left out)") : QString());
}
