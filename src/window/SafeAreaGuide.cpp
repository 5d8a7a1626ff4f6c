// TSafeAreaGuide: the dashed safe-area guide 1/8 inch inside the card's edge, drawn over the card panel only.
#include "window/SafeAreaGuide.h"
#include "document/CardVector.h"
#include "platform/Screen.h"
#include "surface/CardObject.h"
#include "surface/DesignPanel.h"
#include <QEvent>
#include <QPainter>
#include <cmath>

namespace {

const QColor kGuideColour(0, 160, 200);

} // namespace

// The guide spans the whole panel and keeps that size through the event filter. Each
// LabelChangedEvent from the panel re-runs Check, so Warn follows every change of the card.
TSafeAreaGuide::TSafeAreaGuide(TGBasePanel* panel) : QWidget(panel), m_panel(*panel)
{
    setObjectName(QStringLiteral("SafeAreaGuide"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(panel->rect());
    panel->installEventFilter(this);
    connect(panel, &TGBasePanel::LabelChangedEvent, this, &TSafeAreaGuide::Check);
}

QRect TSafeAreaGuide::SafeRect(const TGBasePanel& panel)
{
    // A zoom of zero or less counts as 1. At 96 pixels per inch and zoom 2, the inset is lround(96
    // × 0.125 × 2) = 24 pixels on each side.
    const double zoom = panel.ZoomFactor() > 0 ? panel.ZoomFactor() : 1.0;
    const int inset = int(std::lround(Screen::PixelsPerInch() * kInsetInches * zoom));
    return panel.rect().adjusted(inset, inset, -inset, -inset);
}

bool TSafeAreaGuide::IsTextObject(const TGGraphicControl& object) { return CardVector::IsTextObject(object); }

QList<TGGraphicControl*> TSafeAreaGuide::TextCrossing(const TGBasePanel& panel)
{
    const QRect safe = SafeRect(panel);
    QList<TGGraphicControl*> crossing;
    for (TGGraphicControl* object : panel.Objects()) {
        const QRect box(object->Left(), object->Top(), object->Width(), object->Height());
        // QRect::contains counts edges as inside, so a box lying exactly on the safe edge does not
        // cross it.
        if (IsTextObject(*object) && !safe.contains(box))
            crossing << object;
    }
    return crossing;
}

QString TSafeAreaGuide::Warning(const TGBasePanel& panel)
{
    const qsizetype count = TextCrossing(panel).size();
    if (count == 0)
        return {};
    return count == 1 ? QStringLiteral("Text crosses the safe area: it may be cut off when the card is trimmed")
                      : QStringLiteral("%1 text objects cross the safe area: they may be cut off when the card is "
                                       "trimmed")
                            .arg(count);
}

void TSafeAreaGuide::Check() { emit Warn(Warning(m_panel)); }

bool TSafeAreaGuide::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_panel && event->type() == QEvent::Resize) {
        setGeometry(m_panel.rect());
        // raise() puts the guide above the panel's other children again, so objects added later do
        // not hide it.
        raise();
    }
    return QWidget::eventFilter(watched, event);
}

void TSafeAreaGuide::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QPen pen(kGuideColour, 1, Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRect safe = SafeRect(m_panel);
    // With a 1-pixel pen, drawRect covers one pixel more than the rect in each direction; the -1
    // keeps the outline on the safe area's last row and column.
    painter.drawRect(safe.adjusted(0, 0, -1, -1));
}
