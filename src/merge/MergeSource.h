// Merge sources: records read one at a time from a CSV or vCard file, and the problems met.
#pragma once
#include "merge/MergeMapping.h"
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <memory>
#include <set>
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
    // The first row as read (a CSV file's column names even when the row is used as data).
    virtual QStringList FirstRow() const { return Columns(); }
};

// A merge source over a file or a device: detects CSV or vCard, reads the records one at a time and keeps
// the problems met. Memory does not grow with the number of records.
class MergeSource {
public:
    enum class Kind { Csv, VCard };
    static constexpr int kMaxProblemsKept = 1000;

    // Opens a file: ".vcf"/".vcard" or a file starting "BEGIN:VCARD" is a vCard file, anything else CSV.
    // Throws std::runtime_error when it cannot be opened, is empty or holds binary data (a picture, a
    // document of another program). A CSV file whose first row names no field but holds an e-mail
    // address, a phone number or a web address is read with its first row as data.
    static std::unique_ptr<MergeSource> Open(const QString& path);
    MergeSource(std::unique_ptr<QIODevice> device, Kind kind);
    ~MergeSource();

    Kind SourceKind() const { return m_kind; }
    QString Encoding() const;
    QStringList Columns() const;
    // The CSV file's first row is a record, its columns "Column 1", "Column 2", ... (rewinds).
    void SetFirstRowIsData(bool data);
    bool FirstRowIsData() const { return m_firstRowIsData; }
    // The first row's texts: the names it would give the columns.
    QStringList FirstRow() const;
    // The columns mapped by their names, or guessed from the first record when the first row is data.
    MergeMapping DefaultMapping() const;
    // Records the mapping fills no field of are passed over and counted (BlankRecords); without a mapping,
    // records of empty values.
    void SetMapping(const MergeMapping& mapping) { m_mapping = mapping; }
    int BlankRecords() const { return m_blankRecords; }
    // Records (by the line they start on) passed over without a word: they were reported already.
    void LeaveOut(const std::set<int>& lines) { m_leftOut = lines; }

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
    void MakeReader();

    std::unique_ptr<QIODevice> m_device;
    Kind m_kind;
    std::unique_ptr<MergeReader> m_reader;
    std::unique_ptr<MergeText> m_text;
    std::vector<MergeProblem> m_problems;
    std::vector<MergeProblem> m_scratch;
    int m_problemCount = 0;
    bool m_firstRowIsData = false;
    MergeMapping m_mapping;
    int m_blankRecords = 0;
    std::set<int> m_leftOut;
};
