// Vector export of one card: a PDF or SVG of the card at its true size, and the print-shop PDF with bleed and crop marks.
#include "document/CardVector.h"
#include "graphics/Picture.h"
#include "printing/CardLayout.h"
#include "report/PdfPageBoxes.h"
#include "report/VectorReport.h"
#include "surface/CardPanel.h"
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <cmath>
#include <stdexcept>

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

// The background art over the card, continued into the bleed as its mirror image across each edge (and
// across both at the corners): the strips first, each reaching a little under the card, the card last.
void DrawBackground(TVectorReport& report, const TPicture& art, const PrintReadyPage& page)
{
    if (art.Empty())
        return;
    QPainter& painter = report.PagePainter();
    const QTransform toDevice = report.InchesToDevice();
    const QRectF t = page.Trim();
    const QRectF b = page.Bleed();
    if (page.BleedInches() > 0) {
        const double xs[] = {b.left(), t.left(), t.right(), b.right()};
        const double ys[] = {b.top(), t.top(), t.bottom(), b.bottom()};
        const double mirrorX[] = {2 * t.left(), 0, 2 * t.right()};
        const double mirrorY[] = {2 * t.top(), 0, 2 * t.bottom()};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                if (i == 1 && j == 1)
                    continue;
                QRectF cell(QPointF(xs[i], ys[j]), QPointF(xs[i + 1], ys[j + 1]));
                cell.adjust(i == 2 ? -kStripOverlap : 0, j == 2 ? -kStripOverlap : 0, i == 0 ? kStripOverlap : 0,
                            j == 0 ? kStripOverlap : 0);
                const QTransform mirror(i == 1 ? 1 : -1, 0, 0, j == 1 ? 1 : -1, mirrorX[i], mirrorY[j]);
                DrawArt(painter, art, toDevice, t, mirror, cell);
            }
        }
    }
    DrawArt(painter, art, toDevice, t, QTransform(), t);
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
        DrawBackground(report, panel.ColorPicture(), page);
        panel.SetPrinting(true);
        const auto notPrinting = qScopeGuard([&panel] { panel.SetPrinting(false); });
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
