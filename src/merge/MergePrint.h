// Printing a merge: one card per record (or several copies of each), the card's placeholders and personal values taking each record's values.
#pragma once
#include "objects/qrcode/QrSymbol.h"
#include "merge/MergeSource.h"
#include "printing/SheetJob.h"
#include <QPointer>
#include <QRect>
#include <deque>
#include <vector>

class TGBaseLabel;
class TGBasePanel;
class TGQRCode;

// The objects of a card that show a record: card text labels whose caption is a placeholder ("<Name>")
// or equals one of the panel's personal values (set from the "Personal Information" submenu), and QR
// codes carrying the personal vCard. Apply gives them a record's values quietly (no change is reported
// to the document); the destructor, or Restore, gives every object its own caption and box back.
class MergeBinding {
public:
    explicit MergeBinding(TGBasePanel& panel);
    ~MergeBinding();
    MergeBinding(const MergeBinding&) = delete;
    MergeBinding& operator=(const MergeBinding&) = delete;

    // Field values in PersonalFields order.
    void Apply(const QStringList& values);
    void Restore();

    int LabelCount() const { return int(m_labels.size()); }
    int CodeCount() const { return int(m_codes.size()); }
    // The field a label takes, or -1 when it shows no record.
    static int FieldOfLabel(const TGBaseLabel& label, const QStringList& personal);
    // A value as a single-line caption: line breaks become ", ".
    static QString SingleLine(const QString& value);
    // The QR codes that carry the record.
    std::vector<TGQRCode*> Codes() const;

private:
    struct BoundLabel {
        QPointer<TGBaseLabel> Label;
        int Field = -1;
        QString Caption;
        QRect Bounds;
    };
    void SetCaptionQuietly(TGBaseLabel& label, const QString& caption, const QRect& bounds);

    TGBasePanel& m_panel;
    std::vector<BoundLabel> m_labels;
    std::vector<QPointer<TGQRCode>> m_codes;
    bool m_applied = false;
};

// The cards of a merge in order: every record `copies` times, through the mapping.
class MergeCards {
public:
    MergeCards(MergeSource& source, MergeMapping mapping, int copies);
    // Whether another card follows (reads ahead one record).
    bool More();
    // The next card's field values; empty values once there is none.
    QStringList Take();
    int CardsTaken() const { return m_taken; }
    // The line the last taken card's record starts on, and whether that card was the record's first copy.
    int CurrentLine() const { return m_line; }
    bool FirstCopy() const { return m_copiesLeft == m_copies - 1; }

private:
    MergeSource& m_source;
    MergeMapping m_mapping;
    int m_copies;
    int m_copiesLeft = 0;
    QStringList m_current;
    int m_line = 0;
    int m_nextLine = 0;
    int m_taken = 0;
};

// The back of a two-sided merge: the back panel's binding and, in order, the records of the fronts whose
// backs are still to print, so that every back shows its front's record. A job printing both sides keeps
// one sheet's records at a time; a fronts-only run keeps every record for the backs-only run that follows,
// so the caller keeps this object alive from the one run to the other.
class MergeBacks {
public:
    explicit MergeBacks(TGBasePanel& backPanel) : m_binding(backPanel) {}

    MergeBinding& Binding() { return m_binding; }
    const MergeBinding& Binding() const { return m_binding; }
    // Fronts whose backs have not printed yet.
    int Pending() const { return int(m_records.size()); }

    struct Record {
        QStringList Values;
        int Line = 0;
        bool FirstCopy = true;
    };
    // A front took a record.
    void Push(Record record) { m_records.push_back(std::move(record)); }
    // The record of the next back, taken off the list.
    Record Pop();
    // A backs-only run walks the fronts without printing them: whether another front printed before, and
    // counting one more walked.
    bool MoreFronts() const { return m_walked < m_records.size(); }
    void WalkFront() { ++m_walked; }

private:
    MergeBinding m_binding;
    std::deque<Record> m_records;
    size_t m_walked = 0;
};

namespace MergePrint {

constexpr int kMaxCopies = 999;

// Sheets needed for `records` records with `copies` copies each on sheets of `perSheet` selected positions.
int SheetsFor(qint64 records, int copies, int perSheet);

// What a merge job needs besides the sheet settings.
struct MergeJob {
    MergeSource* Source = nullptr;
    MergeMapping Mapping;
    int Copies = 1;
    int Records = 0;   // records the source holds (from CountRecords)
};

// Prepares sheet settings for a merge: its sheets, every sheet printed on its own. A two-sided merge has
// as many sheets and twice the pages when it prints both sides (SheetJobSettings::PagesPerSheet).
SheetJobSettings Settings(SheetJobSettings base, const MergeJob& merge);

// The records whose contact does not fit a QR code of the card that carries it, each named, found before
// printing (reads the source through; the source's own problems are read again by CountRecords). `back`
// adds the QR codes of the card's back.
std::vector<MergeProblem> FindTooLong(MergeSource& source, const MergeMapping& mapping, const MergeBinding& binding,
                                      const MergeBinding* back = nullptr);
// Leaves the records of `problems` out of the source.
void LeaveOut(MergeSource& source, const std::vector<MergeProblem>& problems);

// Connects a sheet job to the merge: the job asks the cards whether more follow and gives each card its
// record before the card's objects print. A record whose QR code content does not fit (one FindTooLong
// did not leave out) is added to `problems`. The binding, the cards and the list must live as long as
// the job runs.
// Two-sided jobs also need `backs`: a job printing both sides gives each back the record its front took;
// a fronts-only run keeps the records in `backs`; a backs-only run takes them from there (the cards are
// not read then) and ends when the backs of every front printed are done.
void Connect(SheetJob& job, MergeCards& cards, MergeBinding& binding, std::vector<MergeProblem>& problems,
             MergeBacks* backs = nullptr);

// The problem text of a record whose QR code content is too long.
QString CodeTooLongText(TQRLevel level);
// Whether a text fits a QR code at a level (texts well inside the largest symbol are not encoded).
bool FitsQrCode(const QString& text, TQRLevel level);
// The name a problem gives a record: its name, else its company, else its e-mail address.
QString RecordName(const QStringList& fields);

} // namespace MergePrint
