// The sheet walk's drawing surface on a report: inch rectangles, pages and page height from TBaseReport.
#pragma once
#include "printing/SheetPainter.h"

class TBaseReport;

class ReportSheetSurface : public SheetSurface {
public:
    explicit ReportSheetSurface(TBaseReport& report) : m_report(report) {}

    double PageHeight() const override;
    double PageWidth() const override;
    void NewPage() override;
    void OutlineCard(const QRectF& inches) override;
    void PreviewOutline(const QRectF& inches) override;
    void CropMarks(const std::vector<QLineF>& inches) override;
    void Lines(const std::vector<QLineF>& inches) override;
    void Text(QPointF at, const QString& text) override;

    // Before the job starts (the report's OnBeforePrint): a rotated card goes on a landscape page, and a
    // printer whose driver makes copies itself prints one page `sheets` times. Returns the pages to walk.
    static int PrepareJob(TBaseReport& report, bool rotated, int sheets, bool toPrinter);

private:
    void Rectangle(const QRectF& inches);
    TBaseReport& m_report;
};
