// CsvReader: separated records (RFC 4180 and the dialects of spreadsheets and mail programs) with or without a header line.
#include "merge/CsvReader.h"
#include "merge/MergeText.h"

namespace {

constexpr QChar kQuote = QLatin1Char('"');
constexpr QChar kNewLine = QLatin1Char('\n');

QString TooLong() { return QStringLiteral("the record is longer than %1 characters").arg(CsvReader::kMaxRecordChars); }

} // namespace

// Called with the text at the opening quote; returns true with the text just past the closing
// quote. A doubled quote adds one quote, so "a""b" gives a"b. Only characters kept in the field
// count against the budget, and the budget is shared by every field of one record.
bool CsvReader::ReadQuoted(MergeText& text, QString& field, qsizetype& budget, QString& why)
{
    text.Get();   // the opening quote
    for (;;) {
        const std::optional<QChar> c = text.Get();
        if (!c) {
            why = QStringLiteral("a quoted field is not closed");
            return false;
        }
        if (*c == kQuote) {
            if (text.Peek() != kQuote)
                return true;
            text.Get();
        }
        if (--budget < 0) {
            why = TooLong();
            return false;
        }
        field += *c;
    }
}

// Only a line break at the very start of a record is Blank; a line of spaces is a record with one
// field. why must come in empty, because the quoted branch judges success by why.isEmpty(); Start
// and Next make a fresh one for each call.
CsvReader::Result CsvReader::ReadFields(MergeText& text, QStringList& fields, QString& why)
{
    fields.clear();
    if (text.AtEnd())
        return Result::End;
    if (text.Peek() == kNewLine) {
        text.Get();
        return Result::Blank;
    }
    qsizetype budget = kMaxRecordChars;
    // Skips the rest of the current line so the next call starts on a new one; after an unclosed
    // quote the text is already at its end.
    auto bad = [&](const QString& reason) {
        why = reason;
        if (!text.AtEnd())
            text.ReadLine(0);   // on to the next line
        return Result::Bad;
    };
    for (;;) {
        QString field;
        if (text.Peek() == kQuote) {
            // True only when the quoted field closed and is followed by the separator, a line
            // break or the end of the text; "x"y fails.
            const bool quotedEndsRecord = [&] {
                if (!ReadQuoted(text, field, budget, why))
                    return false;
                const std::optional<QChar> next = text.Peek();
                if (next && *next != m_separator && *next != kNewLine)
                    why = QStringLiteral("text follows a closing quote");
                return why.isEmpty();
            }();
            if (!quotedEndsRecord)
                return bad(why);
        } else {
            // An unquoted field runs to the next separator or line break, keeping spaces and any
            // quote not at its start: a"b,c gives a"b and c.
            while (const std::optional<QChar> c = text.Peek()) {
                if (*c == m_separator || *c == kNewLine)
                    break;
                if (--budget < 0)
                    return bad(TooLong());
                field += *c;
                text.Get();
            }
        }
        // Checked before appending, so 512 fields pass and a 513th makes the record bad.
        if (fields.size() >= kMaxFields)
            return bad(QStringLiteral("the record has more than %1 fields").arg(kMaxFields));
        fields << field;
        // Consumes the separator or line break after the field. After a separator the loop reads
        // another field, so "a,b," ends in an empty third field.
        const std::optional<QChar> end = text.Get();
        if (!end || *end == kNewLine)
            return Result::Record;
    }
}

// Trims the line, drops one pair of enclosing quotes and needs "sep=" plus one character; what
// follows may only repeat it or be commas or semicolons. "sep=;;;" names ';', and "sep=" alone
// names nothing.
std::optional<QChar> CsvReader::NamedSeparator(const QString& firstLine)
{
    QString line = firstLine.trimmed();
    if (line.size() >= 2 && line.startsWith(kQuote) && line.endsWith(kQuote))
        line = line.mid(1, line.size() - 2);
    if (line.size() < 5 || !line.startsWith(QLatin1String("sep="), Qt::CaseInsensitive))
        return std::nullopt;
    // Spreadsheets may pad the line with separators of their own.
    const QString rest = line.mid(5);
    for (const QChar c : rest)
        if (c != line[4] && c != QLatin1Char(',') && c != QLatin1Char(';'))
            return std::nullopt;
    return line[4];
}

// Counts outside quotes: "a,b";c;d holds two semicolons and no comma, so ';'. A tab wins ties when
// present; a semicolon must outnumber commas, so a line with none of the three gives ','.
QChar CsvReader::LikelySeparator(const QString& firstLine)
{
    int comma = 0, semicolon = 0, tab = 0;
    bool quoted = false;
    for (const QChar c : firstLine) {
        if (c == kQuote)
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char(','))
            ++comma;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolon;
        else if (!quoted && c == QLatin1Char('\t'))
            ++tab;
    }
    if (tab > 0 && tab >= semicolon && tab >= comma)
        return QLatin1Char('\t');
    return semicolon > comma ? QLatin1Char(';') : QLatin1Char(',');
}

// A "sep=" line is consumed so it never becomes the header; any other first line is pushed back
// with a line break so ReadFields reads it again. Only the first physical line is looked at, even
// when a quoted field continues past it.
void CsvReader::DetectSeparator(MergeText& text)
{
    while (text.Peek() == kNewLine)
        text.Get();
    bool truncated = false;
    const QString line = text.ReadLine(kMaxRecordChars, &truncated);
    if (const std::optional<QChar> named = NamedSeparator(line)) {
        m_separator = *named;
        return;
    }
    m_separator = LikelySeparator(line);
    if (!truncated)
        text.Unread(line + kNewLine);
}

// Pads a short record and cuts a long one to the column count; the cut is reported only when a
// dropped field holds more than spaces. With three columns "a,b,c,," is cut silently, "a,b,c,d"
// reports 4 fields.
bool CsvReader::Fit(MergeRecord& record, std::vector<MergeProblem>& problems) const
{
    const qsizetype columns = m_columns.size();
    bool extraData = false;
    for (qsizetype i = columns; i < record.Values.size(); ++i)
        extraData = extraData || !record.Values[i].trimmed().isEmpty();
    if (extraData)
        problems.push_back({record.Line,
                            QStringLiteral("%1 fields where the header names %2; the fields after field %2 are "
                                           "left out")
                                .arg(record.Values.size())
                                .arg(columns),
                            false});
    while (record.Values.size() < columns)
        record.Values << QString();
    record.Values.resize(columns);
    return true;
}

// Resets all state, so Start may begin a fresh read. An unreadable first record is reported and
// the next readable one names the columns; if the text ends first there are no columns.
void CsvReader::Start(MergeText& text, std::vector<MergeProblem>& problems)
{
    m_columns.clear();
    m_firstRow.clear();
    m_pending.reset();
    DetectSeparator(text);
    for (;;) {
        // Taken before reading so problems name the line where a record starts, even when quoted
        // line breaks carry it over several lines.
        const int line = text.Line();
        QString why;
        switch (ReadFields(text, m_firstRow, why)) {
        case Result::Record:
            for (QString& column : m_firstRow)
                column = column.trimmed();
            if (!m_firstRowIsData) {
                m_columns = m_firstRow;
                return;
            }
            for (int i = 1; i <= m_firstRow.size(); ++i)
                m_columns << QStringLiteral("Column %1").arg(i);
            // The first row keeps its trimmed values and skips Fit, having set the column count
            // itself.
            m_pending = MergeRecord{line, m_firstRow};
            return;
        case Result::Blank:
            continue;
        case Result::Bad:
            problems.push_back({line, QStringLiteral("the header line cannot be read: ") + why, true});
            continue;
        case Result::End:
            return;
        }
    }
}

// The held first row is returned once; after it, blank lines are passed over and unreadable
// records reported and skipped. False only at the end of the text.
bool CsvReader::Next(MergeText& text, MergeRecord& record, std::vector<MergeProblem>& problems)
{
    if (m_pending) {
        record = *m_pending;
        m_pending.reset();
        return true;
    }
    for (;;) {
        const int line = text.Line();
        QString why;
        switch (ReadFields(text, record.Values, why)) {
        case Result::Record:
            record.Line = line;
            return Fit(record, problems);
        case Result::Blank:
            continue;
        case Result::Bad:
            problems.push_back({line, why, true});
            continue;
        case Result::End:
            return false;
        }
    }
}
