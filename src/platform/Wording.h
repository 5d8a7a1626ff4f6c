// Small helpers for the program's own texts: a count with the singular or plural of its noun.
#pragma once
#include <QString>

namespace Wording {

// "1 sheet", "3 sheets": the count followed by the noun that fits it.
inline QString Counted(qint64 count, const QString& singular, const QString& plural)
{
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? singular : plural);
}

} // namespace Wording
