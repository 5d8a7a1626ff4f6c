// CsvReader: separated records (RFC 4180 and the dialects of spreadsheets and mail programs) with or without a header line.
#pragma once
#include "merge/MergeSource.h"
#include <optional>

// Fields are separated by a comma, a semicolon or a tab and records by line breaks; a field in double
// quotes may hold separators, line breaks and doubled quotes. The separator is the one a first line
// "sep=X" names (that line is then passed over), else the one of the three the first line holds most of
// outside quotes (a comma when it holds none). The first non-empty record names the columns, unless the
// first row is data: then the columns are "Column 1", "Column 2", ... Empty lines are passed over; a
// record with fewer fields than the columns gets empty values; the fields a record has beyond them are
// reported unless they are empty. A quoted field that is not closed, text after a closing quote, or a
// record over the size limits leaves its record out, reported with its line.
class CsvReader : public MergeReader {
public:
    static constexpr qsizetype kMaxRecordChars = 256 * 1024;
    static constexpr int kMaxFields = 512;

    explicit CsvReader(bool firstRowIsData = false) : m_firstRowIsData(firstRowIsData) {}

    void Start(MergeText& text, std::vector<MergeProblem>& problems) override;
    bool Next(MergeText& text, MergeRecord& record, std::vector<MergeProblem>& problems) override;
    QStringList Columns() const override { return m_columns; }
    QStringList FirstRow() const override { return m_firstRow; }
    QChar Separator() const { return m_separator; }

    // The separator a first line names ("sep=;") or holds most of.
    static std::optional<QChar> NamedSeparator(const QString& firstLine);
    static QChar LikelySeparator(const QString& firstLine);

private:
    enum class Result { Record, Blank, Bad, End };
    // Reads one record's fields; Bad leaves the text at the start of the next line.
    Result ReadFields(MergeText& text, QStringList& fields, QString& why);
    bool ReadQuoted(MergeText& text, QString& field, qsizetype& budget, QString& why);
    void DetectSeparator(MergeText& text);
    bool Fit(MergeRecord& record, std::vector<MergeProblem>& problems) const;

    bool m_firstRowIsData = false;
    QChar m_separator = QLatin1Char(',');
    QStringList m_columns;
    QStringList m_firstRow;
    std::optional<MergeRecord> m_pending;   // the first row when it is data
};
