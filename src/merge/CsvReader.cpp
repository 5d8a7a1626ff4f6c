// CsvReader: comma-separated records (RFC 4180) with a header line naming the columns.
#include "merge/CsvReader.h"
#include "merge/MergeText.h"

namespace {

constexpr QChar kComma = QLatin1Char(',');
constexpr QChar kQuote = QLatin1Char('"');
constexpr QChar kNewLine = QLatin1Char('\n');

QString TooLong() { return QStringLiteral("the record is longer than %1 characters").arg(CsvReader::kMaxRecordChars); }

} // namespace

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
    auto bad = [&](const QString& reason) {
        why = reason;
        if (!text.AtEnd())
            text.ReadLine(0);   // on to the next line
        return Result::Bad;
    };
    for (;;) {
        QString field;
        if (text.Peek() == kQuote) {
            const bool quotedEndsRecord = [&] {
                if (!ReadQuoted(text, field, budget, why))
                    return false;
                const std::optional<QChar> next = text.Peek();
                if (next && *next != kComma && *next != kNewLine)
                    why = QStringLiteral("text follows a closing quote");
                return why.isEmpty();
            }();
            if (!quotedEndsRecord)
                return bad(why);
        } else {
            while (const std::optional<QChar> c = text.Peek()) {
                if (*c == kComma || *c == kNewLine)
                    break;
                if (--budget < 0)
                    return bad(TooLong());
                field += *c;
                text.Get();
            }
        }
        if (fields.size() >= kMaxFields)
            return bad(QStringLiteral("the record has more than %1 fields").arg(kMaxFields));
        fields << field;
        const std::optional<QChar> end = text.Get();
        if (!end || *end == kNewLine)
            return Result::Record;
    }
}

void CsvReader::Start(MergeText& text, std::vector<MergeProblem>& problems)
{
    m_columns.clear();
    for (;;) {
        const int line = text.Line();
        QString why;
        switch (ReadFields(text, m_columns, why)) {
        case Result::Record:
            for (QString& column : m_columns)
                column = column.trimmed();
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

bool CsvReader::Next(MergeText& text, MergeRecord& record, std::vector<MergeProblem>& problems)
{
    for (;;) {
        const int line = text.Line();
        QString why;
        switch (ReadFields(text, record.Values, why)) {
        case Result::Record:
            break;
        case Result::Blank:
            continue;
        case Result::Bad:
            problems.push_back({line, why, true});
            continue;
        case Result::End:
            return false;
        }
        record.Line = line;
        const qsizetype columns = m_columns.size();
        bool extraData = false;
        for (qsizetype i = columns; i < record.Values.size(); ++i)
            extraData = extraData || !record.Values[i].trimmed().isEmpty();
        if (extraData)
            problems.push_back({line,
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
}
