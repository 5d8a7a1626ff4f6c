// CsvReader: comma-separated records (RFC 4180) with a header line naming the columns.
#pragma once
#include "merge/MergeSource.h"

// Fields are separated by commas and records by line breaks; a field in double quotes may hold commas,
// line breaks and doubled quotes. The first non-empty record names the columns. Empty lines are passed
// over; a record with fewer fields than the header gets empty values; the fields a record has beyond
// the header are reported unless they are empty. A quoted field that is not closed, text after a closing
// quote, or a record over the size limits leaves its record out, reported with its line.
class CsvReader : public MergeReader {
public:
    static constexpr qsizetype kMaxRecordChars = 256 * 1024;
    static constexpr int kMaxFields = 512;

    void Start(MergeText& text, std::vector<MergeProblem>& problems) override;
    bool Next(MergeText& text, MergeRecord& record, std::vector<MergeProblem>& problems) override;
    QStringList Columns() const override { return m_columns; }

private:
    enum class Result { Record, Blank, Bad, End };
    // Reads one record's fields; Bad leaves the text at the start of the next line.
    Result ReadFields(MergeText& text, QStringList& fields, QString& why);
    bool ReadQuoted(MergeText& text, QString& field, qsizetype& budget, QString& why);

    QStringList m_columns;
};
