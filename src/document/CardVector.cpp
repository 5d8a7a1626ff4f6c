// Vector export of one card: a PDF or SVG of the card at its true size, and the print-shop PDF with bleed and crop marks.
#include "document/CardVector.h"
#include "graphics/Picture.h"
#include "printing/CardLayout.h"
#include "report/PdfPageBoxes.h"
#include "report/VectorReport.h"
#include "surface/CardObject.h"
#include "surface/CardPanel.h"
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

[[noreturn]] void Fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

// How far the mirrored strips of the bleed reach under the card, so that no hairline of the page shows
// between a strip and the card where a viewer smooths the edges (inches).
constexpr double kStripOverlap = 1.0 / 96;

// The art drawn into the card's rectangle through `mirror` (inches to inches), inside `clip`.
void DrawArt(QPainter& painter, const TPicture& art, const QTransform& toDevice, const QRectF& card,
             const QTransform& mirror, const QRectF& clip)
{
    painter.save();
    painter.setWorldTransform(toDevice);
    painter.setClipRect(clip, Qt::IntersectClip);
    painter.setWorldTransform(mirror * toDevice);
    art.Draw(painter, card);
    painter.restore();
}

// The eight pieces of the bleed round the card: column i and row j (0 before the card, 1 along it, 2 after it),
// each reaching a little under the card, and the reflection (inches to inches) that carries the card's
// drawing into the piece across the edge(s) it lies beyond.
struct BleedPiece {
    int Column = 0, Row = 0;
    QRectF Area;
    QTransform Mirror;
};
std::vector<BleedPiece> BleedPieces(const PrintReadyPage& page)
{
    const QRectF t = page.Trim();
    const QRectF b = page.Bleed();
    const double xs[] = {b.left(), t.left(), t.right(), b.right()};
    const double ys[] = {b.top(), t.top(), t.bottom(), b.bottom()};
    const double mirrorX[] = {2 * t.left(), 0, 2 * t.right()};
    const double mirrorY[] = {2 * t.top(), 0, 2 * t.bottom()};
    std::vector<BleedPiece> pieces;
    if (page.BleedInches() <= 0)
        return pieces;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (i == 1 && j == 1)
                continue;
            QRectF area(QPointF(xs[i], ys[j]), QPointF(xs[i + 1], ys[j + 1]));
            area.adjust(i == 2 ? -kStripOverlap : 0, j == 2 ? -kStripOverlap : 0, i == 0 ? kStripOverlap : 0,
                        j == 0 ? kStripOverlap : 0);
            pieces.push_back({i, j, area, QTransform(i == 1 ? 1 : -1, 0, 0, j == 1 ? 1 : -1, mirrorX[i], mirrorY[j])});
        }
    }
    return pieces;
}

// The background art continued into the bleed as its mirror image across each edge (and across both at the
// corners).
void DrawBackgroundBleed(TVectorReport& report, const TPicture& art, const PrintReadyPage& page)
{
    if (art.Empty())
        return;
    for (const BleedPiece& piece : BleedPieces(page))
        DrawArt(report.PagePainter(), art, report.InchesToDevice(), page.Trim(), piece.Mirror, piece.Area);
}

// The card's ground: white and the background art, over anything a mirrored object spilled onto the card.
void DrawBackground(TVectorReport& report, const TPicture& art, const PrintReadyPage& page)
{
    const QRectF t = page.Trim();
    report.SetBrush(clWhite, Qt::SolidPattern);
    report.FillRects({t}, report.InchesToDevice());
    if (!art.Empty())
        DrawArt(report.PagePainter(), art, report.InchesToDevice(), t, QTransform(), t);
}

// Which edges of the card an object's box lies on (or passes by one pixel at most): a band drawn to the edge
// is meant to reach it, so the bleed continues it as its mirror image, as it does the background. Objects that
// reach further run on into the bleed by themselves; text is never mirrored.
std::array<bool, 4> EdgesReached(const TGGraphicControl& object, QSize card)
{
    constexpr int kTouch = 1;
    const int right = object.Left() + object.Width();
    const int bottom = object.Top() + object.Height();
    const auto on = [](int edge, int at) { return edge <= at && edge >= at - kTouch; };
    return {on(object.Left(), 0), on(object.Top(), 0), on(-right, -card.width()), on(-bottom, -card.height())};
}

// Objects lying on a card edge, mirrored into the bleed pieces beyond the edges they reach.
void DrawObjectsBleed(TVectorReport& report, TGBusinessCardPanel32& panel, const PrintReadyPage& page)
{
    QPainter& painter = report.PagePainter();
    const QTransform toDevice = report.InchesToDevice();
    for (TGGraphicControl* object : panel.Objects()) {
        if (CardVector::IsTextObject(*object))
            continue;
        const auto reached = EdgesReached(*object, panel.size());
        for (const BleedPiece& piece : BleedPieces(page)) {
            const bool across = piece.Column == 1 || reached[piece.Column == 0 ? 0 : 2];
            const bool down = piece.Row == 1 || reached[piece.Row == 0 ? 1 : 3];
            if (!across || !down)
                continue;
            painter.save();
            painter.setClipRect(toDevice.mapRect(piece.Area), Qt::IntersectClip);
            painter.setWorldTransform(toDevice.inverted() * piece.Mirror * toDevice, true);
            object->PrintTo(report, page.Trim().left(), page.Trim().top());
            painter.restore();
        }
    }
}

void DrawCropMarks(TVectorReport& report, const PrintReadyPage& page)
{
    if (!page.CropMarks())
        return;
    // Whatever ran on past the bleed box is covered, so the marks stand on white. The cover keeps a device
    // pixel away from the bleed box: renderers that round a fill's far edge outwards would otherwise pale
    // the bleed's outermost row of pixels.
    report.SetBrush(clWhite, Qt::SolidPattern);
    report.FillRects(page.MarkMargin(1.0 / report.XDPI()), report.InchesToDevice());
    report.SetPen(clBlack, Qt::SolidLine, PrintReadyPage::MarkPenPixels(report.XDPI()));
    for (const QLineF& line : page.CropMarkLines())
        report.Line(line.x1(), line.y1(), line.x2(), line.y2());
}

PdfPageBoxes BoxesInPoints(const PrintReadyPage& page)
{
    const auto points = [](const QRectF& r) {
        return QRectF(r.topLeft() * PrintReadyPage::kPointsPerInch, r.size() * PrintReadyPage::kPointsPerInch);
    };
    return {page.Page() * PrintReadyPage::kPointsPerInch, points(page.Bleed()), points(page.Trim())};
}

} // namespace

namespace CardVector {

bool IsTextObject(const TGGraphicControl& object)
{
    // Derived classes (symbols, card labels) count with their base.
    static const char* const kTextClasses[] = {"TGBaseLabel", "TGMultiLineBaseLabel", "TGPRichBaseLabel",
                                               "TGPCircleText", "TGSuperText"};
    for (const char* name : kTextClasses)
        if (object.inherits(name))
            return true;
    return false;
}

std::optional<Format> FormatForPath(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return Format::Pdf;
    if (suffix == QLatin1String("svg"))
        return Format::Svg;
    return std::nullopt;
}

QSizeF CardInches(const TCardLayout& layout, bool rotated)
{
    return rotated ? QSizeF(layout.Height, layout.Width) : QSizeF(layout.Width, layout.Height);
}

QByteArray Render(TGBusinessCardPanel32& panel, QSizeF cardInches, Format format, const std::optional<PrintShop>& shop)
{
    if (cardInches.isEmpty())
        Fail(QStringLiteral("the card has no size"));
    const PrintReadyPage page(cardInches, shop ? shop->BleedMm : 0.0, shop && shop->CropMarks);
    TVectorReport report(format == Format::Pdf ? TVectorReport::Kind::Pdf : TVectorReport::Kind::Svg, page.Page());
    report.Title = QStringLiteral("Business Card");
    report.OnPrint = [&](TBaseReport&) {
        const QRectF bleed = page.Bleed();
        report.SetBrush(clWhite, Qt::SolidPattern);
        report.FillRects({bleed}, report.InchesToDevice());
        panel.SetPrinting(true);
        const auto notPrinting = qScopeGuard([&panel] { panel.SetPrinting(false); });
        DrawBackgroundBleed(report, panel.ColorPicture(), page);
        DrawObjectsBleed(report, panel, page);
        DrawBackground(report, panel.ColorPicture(), page);
        report.SelectClip(report.CreateRectRegion(bleed.left(), bleed.top(), bleed.right(), bleed.bottom()));
        panel.PrintObjects(report, page.Trim().left(), page.Trim().top());
        report.ClearClip();
        DrawCropMarks(report, page);
    };
    report.Execute();
    if (format == Format::Svg)
        return report.Bytes();
    return PdfBoxes::Apply(report.Bytes(), report.WrittenPageHeightPoints(), BoxesInPoints(page),
                           QStringLiteral("the card's PDF"));
}

void Write(TGBusinessCardPanel32& panel, QSizeF cardInches, const QString& path, Format format,
           const std::optional<PrintShop>& shop)
{
    QByteArray bytes;
    try {
        bytes = Render(panel, cardInches, format, shop);
    } catch (const std::exception& e) {
        Fail(QStringLiteral("cannot write %1: %2").arg(path, QString::fromStdString(e.what())));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        Fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

} // namespace CardVector
