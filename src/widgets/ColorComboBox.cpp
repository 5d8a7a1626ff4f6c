// TColorComboBox: a colour drop-down with the sixteen standard colours and a "Custom..." entry.
#include "widgets/ColorComboBox.h"
#include "platform/Dialogs.h"
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kSwatch = 14;
const QString kCustom = QStringLiteral("Custom...");

QIcon Swatch(TColor color)
{
    QPixmap pixmap(kSwatch, kSwatch);
    pixmap.fill(ColorToQColor(color));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // Minus one because the outline spans width plus one pixels: 0 to 13 frames the 14-pixel
    // square.
    painter.drawRect(0, 0, kSwatch - 1, kSwatch - 1);
    return QIcon(pixmap);
}

} // namespace

TColorComboBox::TColorComboBox(QWidget* parent) : QComboBox(parent)
{
    // While this is set, ItemChosen returns at once, so filling the list cannot announce a colour.
    m_filling = true;
    for (TColor c : {clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal, clGray, clSilver, clRed, clLime,
                     clYellow, clBlue, clFuchsia, clAqua, clWhite})
        AddColorItem(c, ColorToIdent(c).value_or(QString()).mid(2));
    addItem(kCustom);
    m_filling = false;
    setCurrentIndex(0);
    connect(this, &QComboBox::activated, this, &TColorComboBox::ItemChosen);
}

void TColorComboBox::AddColorItem(TColor color, const QString& name)
{
    // Listed colours go before "Custom...".
    const int at = count() > 0 && itemText(count() - 1) == kCustom ? count() - 1 : count();
    insertItem(at, Swatch(color), name, QVariant::fromValue(qint32(color)));
}

int TColorComboBox::IndexOf(TColor color) const
{
    // Custom... has no item data, so the validity check skips it; the first match wins.
    for (int i = 0; i < count(); ++i)
        if (itemData(i).isValid() && itemData(i).toInt() == color)
            return i;
    return -1;
}

void TColorComboBox::SetSelected(TColor color)
{
    m_selected = color;
    int index = IndexOf(color);
    if (index < 0) {
        // The new entry is named by the colour's low 24 bits as six upper-case hex digits, e.g.
        // 0x1a2b3c gives #1A2B3C.
        AddColorItem(color, QStringLiteral("#%1").arg(quint32(color) & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper());
        index = IndexOf(color);
    }
    const QSignalBlocker block(this);
    setCurrentIndex(index);
}

void TColorComboBox::ItemChosen(int index)
{
    if (m_filling)
        return;
    // Only Custom... lacks item data. On cancel, SetSelected(m_selected) moves the current index
    // back off Custom... and nothing is emitted.
    if (!itemData(index).isValid()) {
        const auto chosen = Dialogs::Get().ChooseColor(this, m_selected);
        if (!chosen) {
            SetSelected(m_selected);
            return;
        }
        SetSelected(*chosen);
    } else {
        m_selected = itemData(index).toInt();
    }
    emit ColorChanged(m_selected);
}
