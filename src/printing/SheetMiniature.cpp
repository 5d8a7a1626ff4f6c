// The position chooser's miniature sheet.
#include "printing/SheetMiniature.h"
#include "platform/Screen.h"
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr QSize kPaintBoxSize(204, 237);   // at 96 pixels per inch; grows with the screen's
const QColor kSelected(255, 0, 0);
const QColor kUnselected(Qt::white);

// A filled box outlined in black; `box.right()` and `box.bottom()` lie one past its last pixel.
void DrawBox(QPainter& p, const QRect& box, const QColor& fill)
{
    p.setBrush(fill);
    p.setPen(QPen(Qt::black, 0));
    // A one-pixel outline of drawRect(x, y, w, h) covers x .. x + w.
    p.drawRect(QRect(box.left(), box.top(), box.width() - 2, box.height() - 2));
}
} // namespace

SheetMiniature::SheetMiniature(const TCardLayout& layout, QWidget* parent)
    : QWidget(parent)
    , m_geometry(layout)
    , m_paper(PaperSizeInches(layout.Papersize))
    , m_selection(m_geometry.PositionCount())
{
    setObjectName(QStringLiteral("PaintBox1"));
    setFixedSize(kPaintBoxSize * qMax(1.0, Screen::PixelsPerInch() / 96.0));
}

void SheetMiniature::SetSelection(const PositionSelection& selection)
{
    m_selection = selection;
    m_selection.Resize(m_geometry.PositionCount());
    update();
}

void SheetMiniature::SelectAll()
{
    m_selection.SelectAll();
    update();
    emit SelectionChanged();
}

void SheetMiniature::SelectNone()
{
    m_selection.SelectNone();
    update();
    emit SelectionChanged();
}

QRect SheetMiniature::PositionRect(int index) const
{
    const int across = m_geometry.Across;
    return m_geometry.MiniatureRect(index / across, index % across, Screen::PixelsPerInch());
}

void SheetMiniature::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    DrawBox(p, SheetGeometry::MiniaturePaper(m_paper, Screen::PixelsPerInch()), Qt::white);
    for (int index = 0; index < m_geometry.PositionCount(); ++index)
        DrawBox(p, PositionRect(index), m_selection.IsSelected(index) ? kSelected : kUnselected);
}

void SheetMiniature::mousePressEvent(QMouseEvent* event)
{
    const int index = m_geometry.MiniaturePositionAt(event->position().toPoint(), Screen::PixelsPerInch());
    if (index < 0)
        return;
    m_selection.Toggle(index);
    update(PositionRect(index));
    emit SelectionChanged();
}
