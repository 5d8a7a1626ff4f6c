// Merge sources: records read one at a time from a CSV or vCard file, the problems met, and the columns-to-fields mapping.
#pragma once
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class MergeText;

// One record as read: the values of the source's columns and the line where it starts (from 1).
struct MergeRecord {
    int Line = 0;
    QStringList Values;
};

// A record that could not be read, or read only in part, and why.
struct MergeProblem {
    int Line = 0;
    QString Text;
    bool RecordLeftOut = true;   // false: the record is used, part of it was not
};

// A reader of one format; the source owns it.
class MergeReader {
public:
    virtual ~MergeReader() = default;
    // Reads the part before the first record (a CSV header). Problems are appended to `problems`.
    virtual void Start(MergeText& text, std::vector<MergeProblem>& problems) = 0;
    // The next record, or false at the end.
    virtual bool Next(MergeText& text, MergeRecord& record, std::vector<MergeProblem>& problems) = 0;
    // The names of the columns the records hold values for.
    virtual QStringList Columns() const = 0;
};

// Which field of PersonalFields each column fills (-1: none).
class MergeMapping {
public:
    MergeMapping() = default;
    explicit MergeMapping(std::vector<int> fieldOfColumn) : m_fields(std::move(fieldOfColumn)) {}
    // The mapping of the column names by their names: case, spaces and punctuation ignored, common
    // synonyms known ("Full Name", "Organization", "Mobile", "Zip"). Name parts ("First Name",
    // "Last Name") fill the name only when no column names it whole.
    static MergeMapping FromColumns(const QStringList& columns);
    // The field a column name names, or -1; `part` tells a part of the field ("First Name").
    static int FieldOfColumn(const QString& column, bool* part = nullptr);

    int FieldOf(int column) const;
    void SetField(int column, int field);
    int Columns() const { return int(m_fields.size()); }
    bool AnyField() const;
    // The eleven field values of a record: the columns of each field joined, in column order (the name's
    // parts with spaces, others with ", "), empty values left out.
    QStringList Apply(const QStringList& values) const;

private:
    std::vector<int> m_fields;
};

// A merge source over a file or a device: detects CSV or vCard, reads the records one at a time and keeps
// the problems met. Memory does not grow with the number of records.
class MergeSource {
public:
    enum class Kind { Csv, VCard };
    static constexpr int kMaxProblemsKept = 1000;

    // Opens a file: ".vcf"/".vcard" or a file starting "BEGIN:VCARD" is a vCard file, anything else CSV.
    // Throws std::runtime_error when it cannot be opened.
    static std::unique_ptr<MergeSource> Open(const QString& path);
    MergeSource(std::unique_ptr<QIODevice> device, Kind kind);
    ~MergeSource();

    Kind SourceKind() const { return m_kind; }
    QString Encoding() const;
    QStringList Columns() const;

    // The next record, or false at the end.
    bool Next(MergeRecord& record);
    // Back to the first record; the problems met so far are forgotten.
    void Rewind();
    // Problems met since the last rewind, in order (at most kMaxProblemsKept; ProblemCount() counts all).
    const std::vector<MergeProblem>& Problems() const { return m_problems; }
    int ProblemCount() const { return m_problemCount; }
    // Reads every record once (the problems stay readable), then rewinds; the number of records read.
    int CountRecords();

    // "line 12: ..." for a problem; "records left out" lines for the whole list, with the source's name.
    static QString Describe(const MergeProblem& problem);

private:
    void KeepProblems(std::vector<MergeProblem>& fresh);

    std::unique_ptr<QIODevice> m_device;
    Kind m_kind;
    std::unique_ptr<MergeReader> m_reader;
    std::unique_ptr<MergeText> m_text;
    std::vector<MergeProblem> m_problems;
    std::vector<MergeProblem> m_scratch;
    int m_problemCount = 0;
};
