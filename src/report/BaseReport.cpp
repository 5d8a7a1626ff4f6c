// TBaseReport: a page canvas addressed in inches from the paper's top-left corner, with job events and status text.
#include "BaseReport.h"
#include "report/PdfOutput.h"
#include "RecordedDrawing.h"
#include "PicturePlay.h"
#include <QFontMetricsF>
#include <QLabel>
#include <QScopeGuard>
#include <cmath>

namespace {

// Pairs a driver's paper number with the page size it stands for.
struct PaperCode {
    int code;
    QPageSize::PageSizeId id;
};

// Paper codes as printer drivers number them.
constexpr PaperCode kPaperCodes[] = {
    {1, QPageSize::Letter}, {5, QPageSize::Legal}, {7, QPageSize::Executive},
    {8, QPageSize::A3},     {9, QPageSize::A4},    {11, QPageSize::A5},
};

// Rounds halves upward: 2.5 gives 3 and -2.5 gives -2. Negative values can occur for coordinates
// left of the printable area.
int RoundToInt(double v) { return int(std::floor(v + 0.5)); }

} // namespace

// Linear search of the table. For example, 9 gives A4, and an unknown code such as 2 gives
// nullopt.
std::optional<QPageSize> PaperSizeForCode(int code)
{
    for (const PaperCode& p : kPaperCodes)
        if (p.code == code)
            return QPageSize(p.id);
    return std::nullopt;
}

TBaseReport::TBaseReport(QObject* parent) : QObject(parent) {}

TBaseReport::~TBaseReport()
{
    // A painter left active, for example by an exception that escaped a job, is ended here.
    if (m_painter.isActive())
        m_painter.end();
}

// ---------------------------------------------------------------- job

bool TBaseReport::Execute()
{
    // Refuses a nested or overlapping job while one is running.
    if (m_printing)
        return false;
    m_printing = true;
    m_aborted = false;
    m_currentPage = 0;
    // The guard runs on every exit, including exceptions from OnBeforePrint or DeviceBegin, so the
    // report can always start another job.
    auto done = qScopeGuard([this] {
        m_printing = false;
        m_jobMargins.reset();
    });
    if (OnBeforePrint)
        OnBeforePrint(*this);
    DeviceBegin();
    // The margins are read only after the device has begun, and they hold only for this job.
    m_jobMargins = DeviceMargins();
    // The page becomes 1 before PreparePage and UpdateStatus, so the first status shows "1" for
    // "%p".
    m_currentPage = 1;
    PreparePage();
    UpdateStatus();
    try {
        if (OnPrint)
            OnPrint(*this);
    } catch (...) {
        // Close the device (discarding the job) before the error travels on.
        m_aborted = true;
        // DeviceEnd receives true here. OnAfterPrint is not called, and the guard still clears the
        // printing flag.
        EndJob();
        throw;
    }
    // After an Abort during OnPrint, the flag still reaches DeviceEnd, but Execute returns true
    // and OnAfterPrint runs.
    EndJob();
    if (OnAfterPrint)
        OnAfterPrint(*this);
    return true;
}

void TBaseReport::EndJob()
{
    // An unfinished path and the glyph cache do not outlive the job.
    m_pathOpen = false;
    m_path = QPainterPath();
    m_glyphPaths.clear();
    DeviceEnd(m_aborted);
}

void TBaseReport::NewPage()
{
    // Outside a job, or after Abort, no page is added.
    if (!m_printing || m_aborted)
        return;
    // An open path is dropped at a page break; the glyph cache is kept.
    m_pathOpen = false;
    m_path = QPainterPath();
    DeviceNewPage();
    // The count rises before PreparePage, OnNewPage and UpdateStatus, so each of them sees the new
    // page number.
    ++m_currentPage;
    PreparePage();
    if (OnNewPage)
        OnNewPage(*this);
    UpdateStatus();
}

// This only sets the flag. Drawing goes on until OnPrint returns, but later NewPage calls are
// ignored and DeviceEnd is told the job was aborted.
void TBaseReport::Abort() { m_aborted = true; }

void TBaseReport::PreparePage()
{
    // The unprintable margin in device pixels, truncated. A LeftWaste of 0.25 inch at 600 dpi
    // gives 150.
    m_origin = QPoint(int(LeftWaste() * XDPI()), int(TopWaste() * YDPI()));
    // Transform, clip and antialiasing are reset on each page, so state left by the previous page
    // does not carry over.
    m_painter.resetTransform();
    m_painter.setClipping(false);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    // Device pixels count from the printable area, the painter from the paper corner.
    m_painter.translate(m_origin);
}

// ---------------------------------------------------------------- paper

bool TBaseReport::SetPaperSize(int code)
{
    // An unknown code leaves the current size unchanged.
    const auto size = PaperSizeForCode(code);
    if (!size)
        return false;
    m_pageSize = *size;
    return true;
}

void TBaseReport::SetPageSize(const QPageSize& size) { m_pageSize = size; }

double TBaseReport::PageWidth() const
{
    const QSizeF s = m_pageSize.size(QPageSize::Inch);
    // Landscape swaps the paper's sides.
    return m_orientation == poLandscape ? s.height() : s.width();
}

double TBaseReport::PageHeight() const
{
    const QSizeF s = m_pageSize.size(QPageSize::Inch);
    return m_orientation == poLandscape ? s.width() : s.height();
}

// ---------------------------------------------------------------- conversions

int TBaseReport::XI2D(double inches) const { return RoundToInt(inches * XDPI()) - int(LeftWaste() * XDPI()); }
// Rounds the paper position to pixels, then subtracts the truncated waste. At 300 dpi with a
// TopWaste of 0.1 inch, 1.0 inch gives 300 - 30 = 270.
int TBaseReport::YI2D(double inches) const { return RoundToInt(inches * YDPI()) - int(TopWaste() * YDPI()); }
// Inverse of XI2D: it adds back the same truncated waste, so a round trip lands within half a
// pixel.
double TBaseReport::XD2I(double pixels) const { return (pixels + int(LeftWaste() * XDPI())) / XDPI(); }
double TBaseReport::YD2I(double pixels) const { return (pixels + int(TopWaste() * YDPI())) / YDPI(); }

QRect TBaseReport::RectI2D(double x1, double y1, double x2, double y2) const
{
    // The far corner is pulled in by one pixel, so x2 is exclusive. From 0 to 1 inch at 300 dpi
    // with no waste, the rectangle covers pixels 0 to 299, a width of 300.
    return QRect(QPoint(XI2D(x1), YI2D(y1)), QPoint(XI2D(x2), YI2D(y2)) - QPoint(1, 1));
}

// ---------------------------------------------------------------- tools

void TBaseReport::SetPen(TColor color, Qt::PenStyle style, int width, QPainter::CompositionMode mode)
{
    m_pen = TReportPen{color, style, width, mode};
}

int TBaseReport::PenDeviceWidth() const
{
    // A negative width is in hundredths of an inch: -10 at 600 dpi gives 60 pixels. A positive
    // width is in pixels. The result is at least 1, so 0 draws a one-pixel pen.
    const int w = m_pen.Width < 0 ? RoundToInt(-m_pen.Width / 100.0 * XDPI()) : m_pen.Width;
    return qMax(1, w);
}

void TBaseReport::SetBrush(TColor color, Qt::BrushStyle style, const QImage& bitmap)
{
    m_brush = TReportBrush{color, style, bitmap};
}

void TBaseReport::SetFont(const QString& name, double points)
{
    m_font.Name = name;
    m_font.Size = points;
}

QPen TBaseReport::DevicePen() const
{
    if (m_pen.Style == Qt::NoPen)
        return Qt::NoPen;
    const int width = PenDeviceWidth();
    // Wide pens get round caps; one-pixel pens get flat caps.
    QPen pen(ColorToQColor(m_pen.Color), width, m_pen.Style, width > 1 ? Qt::RoundCap : Qt::FlatCap,
             Qt::MiterJoin);
    return pen;
}

QBrush TBaseReport::DeviceBrush() const
{
    if (m_brush.Style == Qt::NoBrush)
        return Qt::NoBrush;
    // A bitmap overrides both the colour and the style.
    if (!m_brush.Bitmap.isNull())
        return QBrush(m_brush.Bitmap);
    return QBrush(ColorToQColor(m_brush.Color), m_brush.Style);
}

// ---------------------------------------------------------------- figures

QRectF TBaseReport::FigureRect(double x1, double y1, double x2, double y2) const
{
    // With a visible pen the outline runs through the last covered pixel; without one the fill covers it.
    const int inset = m_pen.Style == Qt::NoPen ? 0 : 1;
    const QRect r(QPoint(XI2D(x1), YI2D(y1)), QPoint(XI2D(x2), YI2D(y2)));
    // With a pen the size shrinks by one pixel. From 0 to 1 inch at 300 dpi, the width is 299 with
    // a pen and 300 without. Normalising accepts reversed corners.
    return QRectF(r.left(), r.top(), r.right() - r.left() - inset, r.bottom() - r.top() - inset).normalized();
}

void TBaseReport::DrawFigure(const QPainterPath& figure, bool filled)
{
    // While a path is open, the figure is collected instead of drawn. It is already in device
    // pixels, so it is added at (0,0).
    if (m_pathOpen) {
        AddToPath(figure, QPointF(0, 0));
        return;
    }
    if (!m_painter.isActive())
        return;
    // The pen's composition mode applies to this figure only; SourceOver is restored afterwards.
    m_painter.setCompositionMode(m_pen.Mode);
    m_painter.setPen(DevicePen());
    m_painter.setBrush(filled ? DeviceBrush() : QBrush(Qt::NoBrush));
    m_painter.drawPath(figure);
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TBaseReport::Rectangle(double x1, double y1, double x2, double y2)
{
    QPainterPath p;
    p.addRect(FigureRect(x1, y1, x2, y2));
    DrawFigure(p);
}

void TBaseReport::RoundRect(double x1, double y1, double x2, double y2, double cornerWidth, double cornerHeight)
{
    QPainterPath p;
    // Corner sizes are full widths in inches, while Qt takes radii: 0.2 inch at 300 dpi gives a
    // radius of 30.
    p.addRoundedRect(FigureRect(x1, y1, x2, y2), cornerWidth * XDPI() / 2, cornerHeight * YDPI() / 2);
    DrawFigure(p);
}

void TBaseReport::Ellipse(double x1, double y1, double x2, double y2)
{
    QPainterPath p;
    p.addEllipse(FigureRect(x1, y1, x2, y2));
    DrawFigure(p);
}

void TBaseReport::MoveTo(double x, double y) { m_position = QPointF(x, y); }

void TBaseReport::LineTo(double x, double y)
{
    QPainterPath p;
    p.moveTo(XI2D(m_position.x()), YI2D(m_position.y()));
    p.lineTo(XI2D(x), YI2D(y));
    // The end point becomes the current position, so successive LineTo calls chain.
    m_position = QPointF(x, y);
    // The line is drawn with the pen only, never filled.
    DrawFigure(p, false);
}

void TBaseReport::Line(double x1, double y1, double x2, double y2)
{
    MoveTo(x1, y1);
    LineTo(x2, y2);
}

void TBaseReport::PolygonDevice(const QPolygon& points)
{
    QPainterPath p;
    p.addPolygon(QPolygonF(points));
    p.closeSubpath();
    DrawFigure(p);
}

void TBaseReport::FillRects(const std::vector<QRectF>& rects, const QTransform& toDevice)
{
    if (m_pathOpen) {
        QPainterPath piece;
        // In an open path the rectangles are mapped to device pixels first, because the path holds
        // device coordinates.
        for (const QRectF& rect : rects)
            piece.addPolygon(toDevice.map(QPolygonF(rect)));
        AddToPath(piece, QPointF(0, 0));
        return;
    }
    if (!m_painter.isActive() || rects.empty())
        return;
    // Save and restore keep the transform, pen and brush from leaking into later drawing. The
    // rectangles are filled only, with no outline.
    m_painter.save();
    m_painter.setTransform(toDevice, true);
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(DeviceBrush());
    m_painter.drawRects(rects.data(), int(rects.size()));
    m_painter.restore();
}

void TBaseReport::FillRectDevice(const QRect& rect)
{
    if (m_painter.isActive())
        m_painter.fillRect(QRectF(rect.normalized().topLeft(), rect.normalized().size()), DeviceBrush());
}

// ---------------------------------------------------------------- clip regions

QPainterPath TBaseReport::CreateRectRegion(double x1, double y1, double x2, double y2) const
{
    QPainterPath p;
    // Clip regions convert the same way as figures, but without the pen inset or the one-pixel
    // pull-in.
    p.addRect(QRectF(QPointF(XI2D(x1), YI2D(y1)), QPointF(XI2D(x2), YI2D(y2))).normalized());
    return p;
}

QPainterPath TBaseReport::CreateEllipseRegion(double x1, double y1, double x2, double y2) const
{
    QPainterPath p;
    p.addEllipse(QRectF(QPointF(XI2D(x1), YI2D(y1)), QPointF(XI2D(x2), YI2D(y2))).normalized());
    return p;
}

QPainterPath TBaseReport::CreateRoundRectRegion(double x1, double y1, double x2, double y2, double cornerWidth,
                                                double cornerHeight) const
{
    QPainterPath p;
    p.addRoundedRect(QRectF(QPointF(XI2D(x1), YI2D(y1)), QPointF(XI2D(x2), YI2D(y2))).normalized(),
                     cornerWidth * XDPI() / 2, cornerHeight * YDPI() / 2);
    return p;
}

QPainterPath TBaseReport::CreatePolygonRegion(const QPolygon& devicePoints) const
{
    QPainterPath p;
    p.addPolygon(QPolygonF(devicePoints));
    p.closeSubpath();
    return p;
}

void TBaseReport::SelectClip(const QPainterPath& region)
{
    // Replaces any earlier clip; with no active painter it does nothing.
    if (m_painter.isActive())
        m_painter.setClipPath(region);
}

void TBaseReport::ClearClip()
{
    if (m_painter.isActive())
        m_painter.setClipping(false);
}

// ---------------------------------------------------------------- text

QFont TBaseReport::DeviceFont() const
{
    QFont font(m_font.Name);
    // Points become pixels at the vertical resolution, with a minimum of 1. For example, 10 pt at
    // 600 dpi gives 83.3, rounded to 83.
    font.setPixelSize(qMax(1, RoundToInt(m_font.Size * YDPI() / 72.0)));
    font.setBold(m_font.Bold);
    font.setItalic(m_font.Italic);
    font.setUnderline(m_font.Underline);
    return font;
}

void TBaseReport::ApplyFontAndTextMode()
{
    m_painter.setFont(DeviceFont());
    m_painter.setPen(ColorToQColor(m_font.Color));
    // In opaque mode the text cell is painted in TextBackground.
    m_painter.setBackgroundMode(m_transparentText ? Qt::TransparentMode : Qt::OpaqueMode);
    m_painter.setBackground(ColorToQColor(TextBackground));
}

void TBaseReport::PrintXY(double x, double baseline, const QString& text)
{
    const QPointF at(XI2D(x), YI2D(baseline));
    // In an open path, the glyph outlines are added at the baseline point instead of being drawn.
    if (m_pathOpen) {
        AddToPath(GlyphPath(text), at);
        return;
    }
    if (!m_painter.isActive())
        return;
    m_painter.save();
    ApplyFontAndTextMode();
    m_painter.translate(at);
    // The y axis points down, so negating the angle turns a positive Rotation counterclockwise on
    // the page.
    m_painter.rotate(-m_font.Rotation);
    PdfOutput::DrawText(m_painter, QPointF(0, 0), text);
    m_painter.restore();
}

void TBaseReport::PrintXYFilled(double x, double baseline, const QString& text, const QImage& picture,
                                const QRect& pictureRect)
{
    // Without a picture or an area, nothing is drawn, and nothing is added to an open path either.
    if (!m_painter.isActive() || picture.isNull() || pictureRect.isEmpty())
        return;
    const QPointF at(XI2D(x), YI2D(baseline));
    const QTransform place = QTransform().translate(at.x(), at.y()).rotate(-m_font.Rotation);
    // The picture's pixels onto the rectangle, seen from the letters' own coordinates.
    const QTransform onRect = QTransform::fromScale(pictureRect.width() / double(picture.width()),
                                                    pictureRect.height() / double(picture.height()))
                              * QTransform::fromTranslate(pictureRect.left(), pictureRect.top());
    QBrush fill(picture);
    // After setTransform(place), the brush is read in the letters' coordinates. Undoing `place`
    // keeps the picture fixed on pictureRect on the page, not turning with the text.
    fill.setTransform(onRect * place.inverted());
    m_painter.save();
    // The clip is set in page pixels before the rotation, so only the parts of the letters inside
    // pictureRect show.
    m_painter.setClipRect(pictureRect, Qt::IntersectClip);
    ApplyFontAndTextMode();
    // The text is drawn with a width-0 pen carrying the picture brush, so the letters show the
    // picture.
    m_painter.setPen(QPen(fill, 0));
    m_painter.setTransform(place, true);
    PdfOutput::DrawText(m_painter, QPointF(0, 0), text);
    m_painter.restore();
}

// Converts a top edge to the baseline by adding the font's ascent in inches.
void TBaseReport::TextAt(double x, double top, const QString& text) { PrintXY(x, top + FontAscent(), text); }

double TBaseReport::TextWidth(const QString& text) const
{
    return QFontMetricsF(DeviceFont()).horizontalAdvance(text) / XDPI();
}

double TBaseReport::FontAscent() const { return QFontMetricsF(DeviceFont()).ascent() / YDPI(); }

// ---------------------------------------------------------------- paths

void TBaseReport::BeginPath()
{
    m_path = QPainterPath();
    // The next piece added becomes the anchor.
    m_pathAnchored = false;
    m_pathOpen = true;
}

void TBaseReport::EndPath() { m_pathOpen = false; }

void TBaseReport::AddToPath(const QPainterPath& piece, QPointF at)
{
    // The first piece's position becomes the anchor, and later pieces are stored relative to it.
    // If the first piece is at (100,200), a second at (150,200) is shifted by (50,0).
    if (!m_pathAnchored) {
        m_pathAnchor = at;
        m_pathAnchored = true;
    }
    m_path.addPath(at == m_pathAnchor ? piece : piece.translated(at - m_pathAnchor));
}

QPainterPath TBaseReport::GlyphPath(const QString& text)
{
    const QFont font = DeviceFont();
    // The key includes the rotation, so the same text at another angle gets its own entry.
    const QString key = font.key() + QLatin1Char('\n') + QString::number(m_font.Rotation) + QLatin1Char('\n') + text;
    const auto kept = m_glyphPaths.constFind(key);
    if (kept != m_glyphPaths.constEnd())
        return *kept;
    QPainterPath glyphs;
    glyphs.addText(QPointF(0, 0), font, text);
    glyphs = QTransform().rotate(-m_font.Rotation).map(glyphs);
    // Whole device pixels: no printer resolves less, and a page holds whole numbers in far fewer bytes.
    for (int i = 0; i < glyphs.elementCount(); ++i) {
        const QPainterPath::Element e = glyphs.elementAt(i);
        // Every point, including curve control points, is moved to a whole pixel.
        glyphs.setElementPositionAt(i, std::round(e.x), std::round(e.y));
    }
    // When the cache reaches 256 entries it is emptied entirely rather than trimmed.
    if (m_glyphPaths.size() >= 256)
        m_glyphPaths.clear();
    m_glyphPaths.insert(key, glyphs);
    return glyphs;
}

void TBaseReport::StrokePath()
{
    if (!m_painter.isActive())
        return;
    m_painter.save();
    // The path is stored relative to its anchor, so it is moved back into place for drawing. The
    // path itself is kept for a later FillPath or SelectClipPath.
    m_painter.translate(m_pathAnchor);
    m_painter.setPen(DevicePen());
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawPath(m_path);
    m_painter.restore();
}

void TBaseReport::FillPath()
{
    if (m_painter.isActive())
        m_painter.fillPath(m_path.translated(m_pathAnchor), DeviceBrush());
}

void TBaseReport::SelectClipPath() { SelectClip(m_path.translated(m_pathAnchor)); }

// ---------------------------------------------------------------- pictures

QRect TBaseReport::StretchRect(double x1, double y1, double x2, double y2) const
{
    // Same rule as RectI2D: the far corner is exclusive.
    return QRect(QPoint(XI2D(x1), YI2D(y1)), QPoint(XI2D(x2), YI2D(y2)) - QPoint(1, 1));
}

void TBaseReport::StretchDraw(double x1, double y1, double x2, double y2, const QImage& image)
{
    StretchDrawDevice(StretchRect(x1, y1, x2, y2), image);
}

void TBaseReport::StretchDrawDevice(const QRect& rect, const QImage& image)
{
    if (m_painter.isActive() && !image.isNull())
        PdfOutput::DrawImage(m_painter, QRectF(rect.normalized().topLeft(), rect.normalized().size()), image,
                             QRectF(image.rect()));
}

void TBaseReport::StretchDrawPicture(double x1, double y1, double x2, double y2, const QPicture& picture,
                                     const QSizeF& recordedSize)
{
    StretchDrawPictureDevice(StretchRect(x1, y1, x2, y2), picture, recordedSize);
}

void TBaseReport::StretchDrawPictureDevice(const QRect& rect, const QPicture& picture, const QSizeF& recordedSize)
{
    if (!m_painter.isActive())
        return;
    const QRect r = rect.normalized();
    PlayPictureStretched(m_painter, picture, recordedSize, QRectF(r.topLeft(), r.size()));
}

void TBaseReport::StretchDrawRecording(double x1, double y1, double x2, double y2, const TRecordedDrawing& drawing)
{
    const QSize size = drawing.Size();
    // An empty drawing or a zero size draws nothing; a zero size would otherwise divide by zero
    // below.
    if (!m_painter.isActive() || size.isEmpty() || drawing.IsEmpty())
        return;
    const QRect r = StretchRect(x1, y1, x2, y2).normalized();
    QTransform placement;
    placement.translate(r.left(), r.top());
    // The scale fits the drawing to the rectangle, for example 100×50 into 300×150 gives a scale
    // of 3 on each axis.
    placement.scale(qreal(r.width()) / size.width(), qreal(r.height()) / size.height());
    drawing.Play(m_painter, placement);
}

// ---------------------------------------------------------------- status

QString TBaseReport::StatusString() const
{
    QString out;
    const QString& f = StatusFormat;
    for (qsizetype i = 0; i < f.size(); ++i) {
        // A trailing "%" is kept as it stands.
        if (f[i] != u'%' || i + 1 >= f.size()) {
            out += f[i];
            continue;
        }
        const QChar c = f[i + 1];
        if (c == u'p')
            out += QString::number(m_currentPage);
        else if (c.isDigit())
            out += StatusText.value(c.digitValue());
        else if (c == u'%')
            out += u'%';
        else {
            // An unknown code keeps its "%", and the next character is then read as ordinary text.
            // With page 3, "Page %p %x" gives "Page 3 %x".
            out += f[i];
            continue;
        }
        ++i;
    }
    return out;
}

void TBaseReport::UpdateStatus()
{
    const QString status = StatusString();
    if (StatusLabel) {
        QString shown = status;
        // The label gets "\r\n" and lone "\r" as line breaks; the signal carries the unconverted
        // text.
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        StatusLabel->setText(shown);
    }
    emit StatusChanged(status);
}
