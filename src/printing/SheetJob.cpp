// SheetJob: the card walk of print, preview and outline jobs on a report, with the background art.
#include "printing/SheetJob.h"
#include "graphics/PictureLoader.h"
#include "graphics/Rotate.h"
#include "platform/Screen.h"
#include "printing/AlignmentTest.h"
#include "printing/ReportSheetSurface.h"
#include "printing/SheetGeometry.h"
#include "printing/SheetStatus.h"
#include "report/BaseReport.h"
#include "surface/DesignPanel.h"
#include <QFileInfo>
#include <QPainter>
#include <QScopeGuard>
#include <cmath>
#include <exception>
#include <utility>

namespace {
constexpr double kReachableBottomMargin = 0.5;   // inches the standard sheets need printable at the bottom
} // namespace

bool NeedsBottomMarginWarning(const TCardLayout& layout, const PositionSelection& selection, double bottomMargin)
{
    // A margin of half an inch or less never warns, and in that case no geometry is built. The
    // check uses the chooser's view: no nudges, not rotated, with the paper height taken from the
    // layout's paper size.
    if (bottomMargin <= kReachableBottomMargin)
        return false;
    return SheetGeometry(layout)
        .BottomMarginOverlap(selection, PaperHeightInches(layout.Papersize), bottomMargin)
        .has_value();
}

bool NeedsBottomMarginWarning(const TCardLayout& layout, const PositionSelection& selection, double bottomMargin,
                              DuplexFlip flip)
{
    if (NeedsBottomMarginWarning(layout, selection, bottomMargin))
        return true;
    // Long-edge flips, and margins of half an inch or less, need only the one-sided check done
    // above.
    if (flip != DuplexFlip::ShortEdge || bottomMargin <= kReachableBottomMargin)
        return false;
    const SheetGeometry geometry(layout);
    for (int row = 0; row < geometry.Down; ++row)
        for (int column = 0; column < geometry.Across; ++column)
            if (selection.IsSelected(geometry.PositionIndex(row, column))
                && geometry.TopMargin + row * geometry.VPitch < bottomMargin - 1e-6)
                return true;
    return false;
}

SheetJob::SheetJob(TGBasePanel& panel, SheetJobSettings settings) : m_panel(panel), m_settings(std::move(settings))
{
    // Raising Sheets to at least 1 here means PlanJob and the page walk always get a positive
    // count.
    m_settings.Sheets = std::max(1, m_settings.Sheets);
}

bool SheetJob::Rotated() const { return m_panel.VerticalCard(); }

SheetMode SheetJob::Mode() const
{
    // OutlineOnly takes precedence over ToPrinter: an outline job is in Outline mode whichever
    // device it goes to.
    if (m_settings.OutlineOnly)
        return SheetMode::Outline;
    return m_settings.ToPrinter ? SheetMode::Print : SheetMode::Preview;
}

void SheetJob::LoadBackGround()
{
    m_front = LoadArt(m_settings.BackgroundFile);
    // Assigning an empty Art when the job is one-sided clears any back art from an earlier call.
    m_back = m_settings.TwoSided() ? LoadArt(m_settings.BackBackgroundFile) : Art();
}

SheetJob::Art SheetJob::LoadArt(const QString& file) const
{
    Art art;
    if (file.isEmpty())
        return art;
    // The kind comes from the upper-cased extension text found anywhere in the name, with BMP
    // tested first. A name containing neither gives no art.
    const QString upper = file.toUpper();
    TPicture picture;
    QString error;
    if (upper.contains(QLatin1String(".BMP"))) {
        // Any failure (missing file, failed load, no graphic) returns the empty art with Kind
        // None.
        if (!QFileInfo::exists(file) || !PictureLoader::LoadFile(file, &picture, &error) || !picture.Graphic())
            return art;
        art.Bitmap = picture.Graphic()->ToImage();
        if (art.Bitmap.isNull())
            return art;
        // The bitmap is turned once at load, so every card draws the already-turned image.
        if (Rotated())
            art.Bitmap = RotateQuarterClockwise(art.Bitmap);
        art.Kind = BackgroundKind::Bitmap;
    } else if (upper.contains(QLatin1String(".WMF"))) {
        if (!PictureLoader::LoadFile(file, &picture, &error) || !picture.Graphic())
            return art;
        const TGraphic& graphic = *picture.Graphic();
        if (Rotated()) {
            // A rotated card gets the picture drawn upright into a card-sized bitmap, then turned.
            const int ppi = Screen::PixelsPerInch();
            // The image has the background box's size at screen resolution, 336 by 192 pixels at
            // 96 ppi. The picture is drawn at its own pixel size from the corner, so any part
            // beyond the box falls outside the image.
            QImage upright(int(std::trunc(ppi * SheetGeometry::BackgroundWidth)),
                           int(std::trunc(ppi * SheetGeometry::BackgroundHeight)), QImage::Format_RGB32);
            upright.fill(Qt::white);
            QPainter painter(&upright);
            graphic.Draw(painter, QRectF(0, 0, graphic.Width(), graphic.Height()));
            painter.end();
            art.Bitmap = RotateQuarterClockwise(upright);
            // Rotated metafiles therefore always end up as Bitmap, never reaching the Picture
            // branch of PrintBackGround.
            art.Kind = BackgroundKind::Bitmap;
            return art;
        }
        const QSize size(graphic.Width(), graphic.Height());
        if (size.isEmpty())
            return art;
        // The metafile is recorded once here and played back at every card.
        art.Picture.Record(size, Screen::PixelsPerInch(),
                           [&](QPainter& painter) { graphic.Draw(painter, QRectF(QPointF(0, 0), size)); });
        art.Kind = BackgroundKind::Picture;
    }
    return art;
}

void SheetJob::Attach(TBaseReport& report)
{
    // If the report refuses the layout's paper size, A4 is used instead. Portrait and one copy are
    // reset so that settings from an earlier job do not carry over; PrepareJob may change both
    // later.
    if (!report.SetPaperSize(m_settings.Layout.Papersize))
        report.SetPaperSize(PaperA4);
    report.SetOrientation(poPortrait);
    report.SetCopies(1);
    report.OnBeforePrint = [this](TBaseReport& r) { BeforePrintLabels(r); };
    report.OnPrint = [this](TBaseReport& r) { PrintLabels(r); };
    // Clearing these means handlers left on the report by others do not run during this job.
    report.OnAfterPrint = nullptr;
    report.OnNewPage = nullptr;
}

void SheetJob::Detach(TBaseReport& report)
{
    report.OnBeforePrint = nullptr;
    report.OnPrint = nullptr;
}

bool SheetJob::Run(TBaseReport& report)
{
    Attach(report);
    // The guard detaches on every exit, including an exception from Execute, so the report never
    // keeps callbacks that point at this job.
    const auto detach = qScopeGuard([&report] { Detach(report); });
    return report.Execute();
}

void SheetJob::BeforePrintLabels(TBaseReport& report)
{
    // Sheets whose pages differ (a merge, a front and its back) cannot be left to the driver's copies. The
    // alignment test is a portrait page whatever the card.
    const bool driverCopies = m_settings.ToPrinter && !m_settings.SheetsDiffer && !m_settings.TwoSided()
                              && !m_settings.AlignmentTest;
    // The page count is kept in m_pages for PrintLabels to walk.
    m_pages = ReportSheetSurface::PrepareJob(report, Rotated() && !m_settings.AlignmentTest, m_settings.Sheets,
                                             driverCopies);
    report.StatusFormat = SheetStatus::ProgressFormat(m_settings.ToPrinter);
    report.StatusText = QStringList{QString(), QString()};
    // A preview is reduced to its single preview card here, before PrintLabels reads the
    // selection. The nudged, rotated geometry is used for this.
    if (Mode() == SheetMode::Preview) {
        const SheetGeometry geometry(m_settings.Layout, m_settings.Nudges, Rotated());
        m_settings.Selection = geometry.PreviewSelection();
    }
}

void SheetJob::PrintLabels(TBaseReport& report)
{
    // Every side's objects keep what they record for the whole job.
    TGBasePanel* back = m_settings.TwoSided() ? m_settings.BackPanel : nullptr;
    m_panel.SetPrinting(true);
    if (back)
        back->SetPrinting(true);
    // The guard turns printing off again on every exit, including the alignment test's early
    // return and any exception.
    const auto notPrinting = qScopeGuard([this, back] {
        m_panel.SetPrinting(false);
        if (back)
            back->SetPrinting(false);
    });
    // The geometry's inch positions already include the layout's margins and nudges, so the
    // report's own margins are set to 0 first.
    report.MarginLeft = 0;
    report.MarginTop = 0;
    // m_side starts at Front. BeginSide updates it, and both PrintCard and PrintBackGround read it
    // to choose the panel, the hooks and the art.
    m_side = CardSide::Front;

    const SheetGeometry geometry(m_settings.Layout, m_settings.Nudges, Rotated());
    ReportSheetSurface surface(report);
    const SheetCallbacks callbacks = Callbacks(report);
    const BackSheet backSheet{m_settings.Flip, m_settings.Offset, m_settings.Sides};
    if (m_settings.AlignmentTest) {
        AlignmentTest::Paint(surface, geometry, backSheet, callbacks);
        return;
    }
    PositionSelection selection = m_settings.Selection;
    // Resizing makes the selection match the position count the painter walks.
    selection.Resize(geometry.PositionCount());
    SheetPainter painter(geometry, selection, Mode());
    painter.SetCropMarks(m_settings.CropMarks);
    if (back)
        painter.SetBack(backSheet);
    painter.PaintJob(surface, m_pages, callbacks);
}

SheetCallbacks SheetJob::Callbacks(TBaseReport& report)
{
    SheetCallbacks callbacks;
    callbacks.Status = [this](const QString& status) {
        if (OnCard)
            OnCard(status);
    };
    // Either Stop() or an abort on the report ends the walk.
    callbacks.Stopped = [this, &report] { return m_stopped || report.Aborted(); };
    // When no MoreCards handler is set, the callback stays empty.
    if (MoreCards)
        callbacks.MoreCards = [this] { return MoreCards(); };
    callbacks.BeginSide = [this](CardSide side) { m_side = side; };
    // In a backs-only run, each skipped front still calls OnBeforeCard, so a merge stays in step
    // with the cards.
    callbacks.SkipFront = [this] {
        if (OnBeforeCard)
            OnBeforeCard();
    };
    callbacks.PrintBackground = [this, &report](const QRectF& box) { PrintBackGround(report, box); };
    callbacks.PrintCard = [this, &report](QPointF corner) {
        const bool front = m_side == CardSide::Front;
        // The side chooses which before-hook, panel and after-hook apply, so fronts and backs
        // report to separate handlers.
        const auto& before = front ? OnBeforeCard : OnBeforeBackCard;
        if (before)
            before();
        TGBasePanel& panel = front ? m_panel : *m_settings.BackPanel;
        panel.PrintObjects(report, corner.x(), corner.y());
        const auto& printed = front ? OnCardPrinted : OnBackCardPrinted;
        if (printed)
            printed(corner);
    };
    return callbacks;
}

void SheetJob::PrintBackGround(TBaseReport& report, const QRectF& box)
{
    const Art& art = m_side == CardSide::Front ? m_front : m_back;
    // Any std::exception from drawing the art is caught, so the card's objects still print without
    // a background.
    try {
        switch (art.Kind) {
        case BackgroundKind::Bitmap:
            report.StretchDraw(box.left(), box.top(), box.right(), box.bottom(), art.Bitmap);
            break;
        case BackgroundKind::Picture:
            // Picture art is skipped for rotated cards.
            if (!Rotated())
                report.StretchDrawRecording(box.left(), box.top(), box.right(), box.bottom(), art.Picture);
            break;
        case BackgroundKind::None:
            break;
        }
    } catch (const std::exception&) {
        // Background art is decoration: a failure leaves the card without it.
    }
}
