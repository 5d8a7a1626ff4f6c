// SheetJob: one run of the sheet printing pipeline (print, preview or outline page) of a card panel on a report.
#pragma once
#include "printing/CardLayout.h"
#include "printing/PositionSelection.h"
#include "printing/PrinterNudges.h"
#include "printing/SheetPainter.h"
#include <QImage>
#include "report/RecordedDrawing.h"
#include <functional>

class TBaseReport;
class TGBasePanel;

// What one job prints, copied from the main window when the job is set up.
struct SheetJobSettings {
    TCardLayout Layout;
    PrinterNudges Nudges;
    PositionSelection Selection = PositionSelection();
    QString BackgroundFile;
    int Sheets = 1;            // sheets to produce (the number the position chooser asked for)
    bool ToPrinter = true;     // false: a preview recorded by a report filer
    bool OutlineOnly = false;  // the outline test page
    bool SheetsDiffer = false; // every sheet is printed on its own (a merge): never left to the driver's copies
    bool CropMarks = false;    // marks in the sheet's margins at every cut line
};

// Whether printing asks about the printer's unprintable bottom margin `bottomMargin` (inches) first:
// when it is more than half an inch and a selected card of the portrait sheet reaches into it.
bool NeedsBottomMarginWarning(const TCardLayout& layout, const PositionSelection& selection, double bottomMargin);

// Runs the card walk of a job on a report: the report's OnBeforePrint and OnPrint are this job's
// BeforePrintLabels and PrintLabels. Knows nothing of windows; the status window and the batch
// printer both drive it.
class SheetJob {
public:
    enum class BackgroundKind { None, Picture, Bitmap };

    SheetJob(TGBasePanel& panel, SheetJobSettings settings);

    // Called at every card with "Card n"; the status window shows it and lets pending events run.
    std::function<void(const QString& status)> OnCard;
    // Called after the card's objects were printed with its top-left corner at `corner` (inches).
    std::function<void(QPointF corner)> OnCardPrinted;
    // A job whose cards differ (a merge): asked before each card and each new sheet whether another card
    // follows (false ends the job after the cards printed), and called before each card's objects print.
    std::function<bool()> MoreCards;
    std::function<void()> OnBeforeCard;

    // Prepares the background art from the settings' file (a file that cannot be read gives none).
    void LoadBackGround();
    BackgroundKind Background() const { return m_kind; }

    // Sets up the report for this job: paper of the layout, portrait, the job's events, one copy.
    void Attach(TBaseReport& report);
    // Takes this job's events off the report again (the report usually outlives the job).
    static void Detach(TBaseReport& report);
    // Attaches, executes and detaches the job. False when the report refused (a job already runs on it).
    // Errors of the report propagate after the report closed its device; the events are detached then too.
    bool Run(TBaseReport& report);

    void BeforePrintLabels(TBaseReport& report);
    void PrintLabels(TBaseReport& report);
    // The background art in its 3.5 x 2 inch box (2 x 3.5 for a rotated card).
    void PrintBackGround(TBaseReport& report, const QRectF& box);

    // A preview that is stopped ends after the card being drawn.
    void Stop() { m_stopped = true; }
    bool Stopped() const { return m_stopped; }

    SheetMode Mode() const;
    bool Rotated() const;
    const SheetJobSettings& Settings() const { return m_settings; }
    int PagesToWalk() const { return m_pages; }

private:
    TGBasePanel& m_panel;
    SheetJobSettings m_settings;
    int m_pages = 1;
    bool m_stopped = false;
    BackgroundKind m_kind = BackgroundKind::None;
    QImage m_backgroundBitmap;
    TRecordedDrawing m_backgroundPicture;   // a metafile recorded once and played at every card
};
