// Printing a merge: one card per record (or several copies of each), the card's placeholders and personal values taking each record's values.
#include "merge/MergePrint.h"
#include "objects/text/CardTextLabel.h"
#include "objects/qrcode/PersonalFields.h"
#include "objects/qrcode/QrCodeObject.h"
#include "objects/qrcode/VCardText.h"
#include "objects/text/TextObjects.h"
#include "surface/DesignPanel.h"
#include "printing/SheetGeometry.h"
#include <algorithm>
#include <limits>

// ---- Binding

MergeBinding::MergeBinding(TGBasePanel& panel) : m_panel(panel)
{
    // Captions are matched against the panel's personal values; without any, only placeholders
    // bind.
    const QStringList personal = TextObjects::PersonalInfoOf(&panel).value_or(QStringList());
    // Objects are bound once, here. Each label keeps its caption and bounds for Restore; QR codes
    // bind only in personal vCard mode.
    for (TGGraphicControl* object : panel.Objects()) {
        if (auto* label = qobject_cast<TGBusinessCardLabel*>(object)) {
            const int field = FieldOfLabel(*label, personal);
            if (field >= 0)
                m_labels.push_back({label, field, label->Caption(), label->BoundsRect()});
        } else if (auto* code = qobject_cast<TGQRCode*>(object)) {
            if (code->ContentMode() == qcPersonalVCard)
                m_codes.emplace_back(code);
        }
    }
}

MergeBinding::~MergeBinding() { Restore(); }

// A placeholder wins; otherwise the caption must equal a personal value exactly, the lowest field
// first. A blank caption never binds, so an empty label is not taken for an empty personal value.
int MergeBinding::FieldOfLabel(const TGBaseLabel& label, const QStringList& personal)
{
    const int placeholder = PersonalFields::FieldOfPlaceholder(label.Caption());
    if (placeholder >= 0)
        return placeholder;
    if (label.Caption().trimmed().isEmpty())
        return -1;
    for (int f = 0; f < PersonalFields::kPersonalCount && f < personal.size(); ++f)
        if (label.Caption() == personal[f])
            return f;
    return -1;
}

// "Main St\n\n Apt 4 " gives "Main St, Apt 4".
QString MergeBinding::SingleLine(const QString& value)
{
    QStringList lines = value.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    return lines.join(QStringLiteral(", "));
}

void MergeBinding::SetCaptionQuietly(TGBaseLabel& label, const QString& caption, const QRect& bounds)
{
    // A loading object takes values without telling the document it changed.
    label.SetState(csLoading, true);
    label.SetCaption(caption);
    label.SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    label.SetLayoutNeeded();
    label.SetState(csLoading, false);
    label.DropPrintRecording();
}

// Each label starts from its stored bounds, so one record's growth never carries into the next;
// the caption is one line cut to 255 characters.
void MergeBinding::Apply(const QStringList& values)
{
    m_applied = true;
    const int cardWidth = m_panel.width();
    for (BoundLabel& bound : m_labels) {
        if (!bound.Label)
            continue;
        TGBaseLabel& label = *bound.Label;
        SetCaptionQuietly(label, SingleLine(values.value(bound.Field)).left(255), bound.Bounds);
        // Grown to show the value as picking it from the submenu does, but never past the card's edge.
        label.SetState(csLoading, true);
        label.GrowToFit();
        // Room is the larger of the stored width and the space to the card's right edge: card 1000
        // wide, left 700, stored width 200 give room 300, so a label grown to 450 is cut to 300.
        const int room = std::max(bound.Bounds.width(), cardWidth - label.Left());
        if (label.Width() > room)
            label.SetBounds(label.Left(), label.Top(), room, label.Height());
        label.SetState(csLoading, false);
    }
    for (const QPointer<TGQRCode>& code : m_codes)
        if (code)
            code->SetMergeValues(values);
}

void MergeBinding::Restore()
{
    // Restore does nothing unless Apply ran since the last Restore, so the destructor's call after
    // an explicit one changes nothing.
    if (!m_applied)
        return;
    m_applied = false;
    for (BoundLabel& bound : m_labels)
        if (bound.Label)
            SetCaptionQuietly(*bound.Label, bound.Caption, bound.Bounds);
    for (const QPointer<TGQRCode>& code : m_codes)
        if (code)
            code->SetMergeValues(std::nullopt);
}

std::vector<TGQRCode*> MergeBinding::Codes() const
{
    std::vector<TGQRCode*> codes;
    for (const QPointer<TGQRCode>& code : m_codes)
        if (code)
            codes.push_back(code);
    return codes;
}

// ---- Cards

MergeCards::MergeCards(MergeSource& source, MergeMapping mapping, int copies)
    : m_source(source), m_mapping(std::move(mapping)), m_copies(std::clamp(copies, 1, MergePrint::kMaxCopies))
{
    // Rewinding makes the first card the source's first record; copies were clamped to 1 through
    // kMaxCopies.
    m_source.Rewind();
}

// A record is read only after all copies of the last were taken: with three copies record A fills
// three cards before B is read. Its line waits in m_nextLine until Take, so CurrentLine names the
// card taken.
bool MergeCards::More()
{
    if (m_copiesLeft > 0)
        return true;
    MergeRecord record;
    if (!m_source.Next(record))
        return false;
    m_current = m_mapping.Apply(record.Values);
    m_nextLine = record.Line;
    m_copiesLeft = m_copies;
    return true;
}

QStringList MergeCards::Take()
{
    // Past the end a card gets kMergeCount empty values.
    if (!More())
        return QStringList(PersonalFields::kMergeCount);
    --m_copiesLeft;
    ++m_taken;
    m_line = m_nextLine;
    return m_current;
}

// ---- Backs

MergeBacks::Record MergeBacks::Pop()
{
    if (m_records.empty())
        return Record{QStringList(PersonalFields::kMergeCount), 0, false};
    Record record = std::move(m_records.front());
    m_records.pop_front();
    if (m_walked > 0)
        --m_walked;
    return record;
}

// ---- Jobs

namespace MergePrint {

int SheetsFor(qint64 records, int copies, int perSheet)
{
    // Cards round up to whole sheets: 10 records, 2 copies and 8 positions give 20 cards and 3
    // sheets. Copies below 1 count as 1; no records or positions give 0; the result is capped at
    // the int maximum.
    if (records <= 0 || perSheet <= 0)
        return 0;
    const qint64 cards = records * std::max(1, copies);
    return int(std::min<qint64>((cards + perSheet - 1) / perSheet, std::numeric_limits<int>::max()));
}

SheetJobSettings Settings(SheetJobSettings base, const MergeJob& merge)
{
    // The selection is sized to the layout before its positions are counted. At least one sheet
    // prints even for no records; sheets differ since each carries other records.
    base.Selection.Resize(SheetGeometry(base.Layout).PositionCount());
    base.Sheets = std::max(1, SheetsFor(merge.Records, merge.Copies, base.Selection.SelectedCount()));
    base.SheetsDiffer = true;
    base.OutlineOnly = false;
    base.AlignmentTest = false;
    return base;
}

QString CodeTooLongText(TQRLevel level)
{
    return QStringLiteral("the contact is too long for the QR code at level %1").arg(TGQRCode::LevelLetter(level));
}

bool FitsQrCode(const QString& text, TQRLevel level)
{
    // Bytes the largest symbol holds at each level, less room for the mode and character set headers.
    static constexpr int kSureBytes[] = {2953 - 8, 2331 - 8, 1663 - 8, 1273 - 8};
    const QByteArray utf8 = text.toUtf8();
    // A vCard within the table's size passes without encoding; only a longer one is encoded. The
    // level indexes the table, clamped to 0 through 3.
    if (utf8.size() <= kSureBytes[qBound(0, int(level), 3)])
        return true;
    return QrCode::Encode(utf8, level).Valid();
}

QString RecordName(const QStringList& fields)
{
    // The first non-blank of name, company and e-mail names the record in a problem.
    for (int f : {PersonalFields::Name, PersonalFields::Company, PersonalFields::Email})
        if (!fields.value(f).trimmed().isEmpty())
            return fields.value(f).trimmed();
    return QStringLiteral("a record without a name");
}

std::vector<MergeProblem> FindTooLong(MergeSource& source, const MergeMapping& mapping, const MergeBinding& binding,
                                      const MergeBinding* back)
{
    std::vector<MergeProblem> found;
    std::vector<TGQRCode*> codes = binding.Codes();
    if (back) {
        const std::vector<TGQRCode*> backCodes = back->Codes();
        codes.insert(codes.end(), backCodes.begin(), backCodes.end());
    }
    // Scans only when a front or back QR code exists, using the highest level among them, whose
    // table entry holds the fewest bytes. Left-out lines are cleared first so every record is
    // checked; the source is rewound after for printing.
    if (codes.empty())
        return found;
    TQRLevel level = qlLow;
    for (const TGQRCode* code : codes)
        level = std::max(level, code->Level());
    source.LeaveOut({});
    source.Rewind();
    MergeRecord record;
    while (source.Next(record)) {
        const QStringList fields = mapping.Apply(record.Values);
        if (!FitsQrCode(VCardText::Build(fields), level))
            found.push_back({record.Line, RecordName(fields) + QStringLiteral(": ") + CodeTooLongText(level), true});
    }
    source.Rewind();
    return found;
}

void LeaveOut(MergeSource& source, const std::vector<MergeProblem>& problems)
{
    // Every problem's line is left out, whatever its flag; duplicate lines collapse.
    std::set<int> lines;
    for (const MergeProblem& problem : problems)
        lines.insert(problem.Line);
    source.LeaveOut(lines);
}

namespace {

// Adds a problem for every QR code of `binding` whose record did not fit.
void CheckCodes(const MergeBinding& binding, const QStringList& values, int line, std::vector<MergeProblem>& problems)
{
    // Reads each code's state after Apply, so it must run after the binding took the values.
    for (const TGQRCode* code : binding.Codes())
        if (!code->ContentFits())
            problems.push_back({line, RecordName(values) + QStringLiteral(": ") + CodeTooLongText(code->Level()), false});
}

void ConnectBacks(SheetJob& job, MergeBacks& backs, std::vector<MergeProblem>& problems)
{
    // Each back card takes the oldest queued record; only a first copy is checked, so copies never
    // repeat a problem. backs and problems are captured by reference and must outlive the job.
    job.OnBeforeBackCard = [&backs, &problems] {
        const MergeBacks::Record record = backs.Pop();
        backs.Binding().Apply(record.Values);
        if (record.FirstCopy)
            CheckCodes(backs.Binding(), record.Values, record.Line, problems);
    };
}

} // namespace

void Connect(SheetJob& job, MergeCards& cards, MergeBinding& binding, std::vector<MergeProblem>& problems,
             MergeBacks* backs)
{
    const SheetJobSettings& settings = job.Settings();
    // A one-sided job ignores backs.
    if (!settings.TwoSided())
        backs = nullptr;
    // Backs only: the back queue drives the job and the fronts' cards and binding are not used.
    if (backs && settings.Sides == SheetSides::BacksOnly) {
        job.MoreCards = [backs] { return backs->MoreFronts(); };
        job.OnBeforeCard = [backs] { backs->WalkFront(); };
        ConnectBacks(job, *backs, problems);
        return;
    }
    job.MoreCards = [&cards] { return cards.More(); };
    // Each front takes the next values, shows them, queues them for its back when two-sided, then
    // checks its QR codes on the first copy. cards, binding and problems must outlive the job.
    job.OnBeforeCard = [&cards, &binding, &problems, backs] {
        const QStringList values = cards.Take();
        binding.Apply(values);
        if (backs)
            backs->Push({values, cards.CurrentLine(), cards.FirstCopy()});
        if (cards.FirstCopy())
            CheckCodes(binding, values, cards.CurrentLine(), problems);
    };
    // Backs print from the queue only when both sides print.
    if (backs && settings.Sides == SheetSides::Both)
        ConnectBacks(job, *backs, problems);
}

} // namespace MergePrint
