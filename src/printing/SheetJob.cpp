// SheetJob: the card walk of print, preview and outline jobs on a report, with the background art.
#include "printing/SheetJob.h"
#include "graphics/PictureLoader.h"
#include "graphics/Rotate.h"
#include "platform/Screen.h"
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
    if (bottomMargin <= kReachableBottomMargin)
        return false;
    return SheetGeometry(layout)
        .BottomMarginOverlap(selection, PaperHeightInches(layout.Papersize), bottomMargin)
        .has_value();
}

SheetJob::SheetJob(TGBasePanel& panel, SheetJobSettings settings) : m_panel(panel), m_settings(std::move(settings))
{
    m_settings.Sheets = std::max(1, m_settings.Sheets);
}

bool SheetJob::Rotated() const { return m_panel.VerticalCard(); }

SheetMode SheetJob::Mode() const
{
    if (m_settings.OutlineOnly)
        return SheetMode::Outline;
    return m_settings.ToPrinter ? SheetMode::Print : SheetMode::Preview;
}

void SheetJob::LoadBackGround()
{
    m_kind = BackgroundKind::None;
    m_backgroundBitmap = QImage();
    m_backgroundPicture = TRecordedDrawing();
    const QString& file = m_settings.BackgroundFile;
    if (file.isEmpty())
        return;
    const QString upper = file.toUpper();
    TPicture picture;
    QString error;
    if (upper.contains(QLatin1String(".BMP"))) {
        if (!QFileInfo::exists(file) || !PictureLoader::LoadFile(file, &picture, &error) || !picture.Graphic())
            return;
        m_backgroundBitmap = picture.Graphic()->ToImage();
        if (m_backgroundBitmap.isNull())
            return;
        if (Rotated())
            m_backgroundBitmap = RotateQuarterClockwise(m_backgroundBitmap);
        m_kind = BackgroundKind::Bitmap;
    } else if (upper.contains(QLatin1String(".WMF"))) {
        if (!PictureLoader::LoadFile(file, &picture, &error) || !picture.Graphic())
            return;
        const TGraphic& graphic = *picture.Graphic();
        if (Rotated()) {
            // A rotated card gets the picture drawn upright into a card-sized bitmap, then turned.
            const int ppi = Screen::PixelsPerInch();
            QImage upright(int(std::trunc(ppi * SheetGeometry::BackgroundWidth)),
                           int(std::trunc(ppi * SheetGeometry::BackgroundHeight)), QImage::Format_RGB32);
            upright.fill(Qt::white);
            QPainter painter(&upright);
            graphic.Draw(painter, QRectF(0, 0, graphic.Width(), graphic.Height()));
            painter.end();
            m_backgroundBitmap = RotateQuarterClockwise(upright);
            m_kind = BackgroundKind::Bitmap;
            return;
        }
        const QSize size(graphic.Width(), graphic.Height());
        if (size.isEmpty())
            return;
        m_backgroundPicture.Record(size, Screen::PixelsPerInch(),
                                   [&](QPainter& painter) { graphic.Draw(painter, QRectF(QPointF(0, 0), size)); });
        m_kind = BackgroundKind::Picture;
    }
}

void SheetJob::Attach(TBaseReport& report)
{
    if (!report.SetPaperSize(m_settings.Layout.Papersize))
        report.SetPaperSize(PaperA4);
    report.SetOrientation(poPortrait);
    report.SetCopies(1);
    report.OnBeforePrint = [this](TBaseReport& r) { BeforePrintLabels(r); };
    report.OnPrint = [this](TBaseReport& r) { PrintLabels(r); };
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
    const auto detach = qScopeGuard([&report] { Detach(report); });
    return report.Execute();
}

void SheetJob::BeforePrintLabels(TBaseReport& report)
{
    m_pages = ReportSheetSurface::PrepareJob(report, Rotated(), m_settings.Sheets,
                                             m_settings.ToPrinter && !m_settings.SheetsDiffer);
    report.StatusFormat = SheetStatus::ProgressFormat(m_settings.ToPrinter);
    report.StatusText = QStringList{QString(), QString()};
    if (Mode() == SheetMode::Preview) {
        const SheetGeometry geometry(m_settings.Layout, m_settings.Nudges, Rotated());
        m_settings.Selection = geometry.PreviewSelection();
    }
}

void SheetJob::PrintLabels(TBaseReport& report)
{
    m_panel.SetPrinting(true);
    const auto notPrinting = qScopeGuard([this] { m_panel.SetPrinting(false); });
    report.MarginLeft = 0;
    report.MarginTop = 0;

    const SheetGeometry geometry(m_settings.Layout, m_settings.Nudges, Rotated());
    PositionSelection selection = m_settings.Selection;
    selection.Resize(geometry.PositionCount());
    SheetPainter painter(geometry, selection, Mode());
    painter.SetCropMarks(m_settings.CropMarks);
    ReportSheetSurface surface(report);
    SheetCallbacks callbacks;
    callbacks.Status = [this](const QString& status) {
        if (OnCard)
            OnCard(status);
    };
    callbacks.Stopped = [this, &report] { return m_stopped || report.Aborted() || (MoreCards && !MoreCards()); };
    callbacks.PrintBackground = [this, &report](const QRectF& box) { PrintBackGround(report, box); };
    callbacks.PrintCard = [this, &report](QPointF corner) {
        if (OnBeforeCard)
            OnBeforeCard();
        m_panel.PrintObjects(report, corner.x(), corner.y());
        if (OnCardPrinted)
            OnCardPrinted(corner);
    };
    painter.PaintJob(surface, m_pages, callbacks);
}

void SheetJob::PrintBackGround(TBaseReport& report, const QRectF& box)
{
    try {
        switch (m_kind) {
        case BackgroundKind::Bitmap:
            report.StretchDraw(box.left(), box.top(), box.right(), box.bottom(), m_backgroundBitmap);
            break;
        case BackgroundKind::Picture:
            if (!Rotated())
                report.StretchDrawRecording(box.left(), box.top(), box.right(), box.bottom(), m_backgroundPicture);
            break;
        case BackgroundKind::None:
            break;
        }
    } catch (const std::exception&) {
        // Background art is decoration: a failure leaves the card without it.
    }
}
