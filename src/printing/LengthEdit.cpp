// A numeric edit for lengths with a display mask and an exit notification.
#include "printing/LengthEdit.h"
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <cmath>

namespace {
// With 3 decimals the pattern accepts "123456.125" but not seven digits before the point.
constexpr int kMaxDigits = 6;   // digits before the decimal point
} // namespace

LengthEdit::LengthEdit(QWidget* parent) : QLineEdit(parent), m_validator(new QRegularExpressionValidator(this))
{
    setValidator(m_validator);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    UpdateValidator();
}

void LengthEdit::SetDecimals(int decimals)
{
    // The decimals are clamped to 1 .. 6, so SetDecimals(0) shows one decimal.
    m_decimals = qBound(1, decimals, 6);
    UpdateValidator();
}

double LengthEdit::Value() const
{
    if (!m_exactText.isEmpty() && text() == m_exactText)
        return m_exactValue;
    bool ok = false;
    const double v = text().trimmed().toDouble(&ok);
    // Text that is no number, or an infinite value, reads as 0.
    return ok && std::isfinite(v) ? v : 0.0;
}

void LengthEdit::SetValue(double value)
{
    m_exactValue = value;
    m_exactText = Format(value, m_decimals);
    setText(m_exactText);
}

QString LengthEdit::Format(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    // Keep one decimal, drop the other trailing zeros.
    while (text.endsWith(QLatin1Char('0')) && text.indexOf(QLatin1Char('.')) < text.size() - 2)
        text.chop(1);
    // A small negative value, such as -0.0001 at 3 decimals, would otherwise show as "-0.0".
    if (text == QLatin1String("-0.0"))
        text = QStringLiteral("0.0");
    return text;
}

void LengthEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    emit Exited();
}

void LengthEdit::UpdateValidator()
{
    m_validator->setRegularExpression(QRegularExpression(
        QStringLiteral("-?\\d{0,%1}(\\.\\d{0,%2})?").arg(kMaxDigits).arg(m_decimals)));
}
