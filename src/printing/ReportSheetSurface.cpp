// The sheet walk's drawing surface on a report.
#include "printing/ReportSheetSurface.h"
#include "report/BaseReport.h"
#include "report/PrintReadyPage.h"

namespace {
constexpr TColor kPreviewOutline = clSilver;
constexpr int kPreviewPenWidth = -1;           // the report's thinnest inch-based pen
constexpr double kTextPoints = 7.0;            // the alignment test's numbers and notes
} // namespace

double ReportSheetSurface::PageHeight() const { return m_report.PageHeight(); }

double ReportSheetSurface::PageWidth() const { return m_report.PageWidth(); }

void ReportSheetSurface::NewPage() { m_report.NewPage(); }

// Draws with whatever pen and brush the report already holds, unlike PreviewOutline, which sets
// its own first.
void ReportSheetSurface::OutlineCard(const QRectF& inches) { Rectangle(inches); }

void ReportSheetSurface::PreviewOutline(const QRectF& inches)
{
    // An empty brush with a silver pen leaves only a grey border, so the card area underneath
    // stays visible.
    m_report.SetBrush(clBlack, Qt::NoBrush);
    m_report.SetPen(kPreviewOutline, Qt::SolidLine, kPreviewPenWidth, QPainter::CompositionMode_SourceOver);
    Rectangle(inches);
}

void ReportSheetSurface::CropMarks(const std::vector<QLineF>& inches) { Lines(inches); }

void ReportSheetSurface::Lines(const std::vector<QLineF>& inches)
{
    // The pen is set once before the loop, so every line of one call shares the width derived from
    // the report's horizontal DPI.
    m_report.SetPen(clBlack, Qt::SolidLine, PrintReadyPage::MarkPenPixels(m_report.XDPI()),
                    QPainter::CompositionMode_SourceOver);
    for (const QLineF& line : inches)
        m_report.Line(line.x1(), line.y1(), line.x2(), line.y2());
}

void ReportSheetSurface::Text(QPointF at, const QString& text)
{
    // Font and transparency are set on every call, so the text does not depend on what earlier
    // drawing left on the report.
    m_report.SetFont(QStringLiteral("Arial"), kTextPoints);
    m_report.SetTransparentText(true);
    m_report.PrintXY(at.x(), at.y(), text);
}

void ReportSheetSurface::Rectangle(const QRectF& inches)
{
    m_report.Rectangle(inches.left(), inches.top(), inches.right(), inches.bottom());
}

int ReportSheetSurface::PrepareJob(TBaseReport& report, bool rotated, int sheets, bool toPrinter)
{
    if (rotated)
        report.SetOrientation(poLandscape);
    // For example, 3 sheets to a printer whose driver allows 99 copies plan {Pages 1, ReportCopies
    // 3}: the walk produces one page and the driver repeats it. The same 3 sheets as a preview
    // plan {3, 1}.
    const SheetJobPlan plan = SheetGeometry::PlanJob(sheets, toPrinter, report.MaxCopies());
    // Copies are changed only above 1, so a one-copy plan leaves the report's copy count as it
    // was.
    if (plan.ReportCopies > 1)
        report.SetCopies(plan.ReportCopies);
    return plan.Pages;
}
