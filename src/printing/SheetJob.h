// SheetJob: one run of the sheet printing pipeline (print, preview or outline page) of a card panel on a report.
#pragma once
#include "printing/CardLayout.h"
#include "printing/DuplexSettings.h"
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

    // Two-sided cards. Without a back panel the job is one-sided, as it always was.
    TGBasePanel* BackPanel = nullptr;   // the back's objects, at zoom 1 like the front's
    QString BackBackgroundFile;         // the back's background art
    DuplexFlip Flip = DuplexFlip::LongEdge;
    BackOffset Offset;                  // moves every card of the back sheet
    SheetSides Sides = SheetSides::Both;
    // The alignment test: one front and one back sheet (as `Sides` asks) with a crosshair at every card's
    // centre and rulers along two edges, on a portrait page; no card objects, no art. Needs no back panel.
    bool AlignmentTest = false;

    // Whether the job prints backs (or, in a backs-only run, only backs).
    bool TwoSided() const { return BackPanel != nullptr && !AlignmentTest; }
    // Pages each sheet takes in this run: 2 for a two-sided job printing both sides, else 1.
    int PagesPerSheet() const { return TwoSided() && Sides == SheetSides::Both ? 2 : 1; }
};

// Whether printing asks about the printer's unprintable bottom margin `bottomMargin` (inches) first:
// when it is more than half an inch and a selected card of the portrait sheet reaches into it.
bool NeedsBottomMarginWarning(const TCardLayout& layout, const PositionSelection& selection, double bottomMargin);
// The same for a two-sided job turned with `flip`: a short-edge flip puts the backs of the top row at the
// bottom of the back sheet, so a card whose top lies within `bottomMargin` of the sheet's top warns too.
bool NeedsBottomMarginWarning(const TCardLayout& layout, const PositionSelection& selection, double bottomMargin,
                              DuplexFlip flip);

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
    // Two-sided: both are about fronts; a backs-only run calls OnBeforeCard at each front it does not print.
    std::function<bool()> MoreCards;
    std::function<void()> OnBeforeCard;
    // Two-sided: called before each back card's objects print. The backs of a sheet follow its fronts in
    // the fronts' order, so the n-th back of a sheet belongs to its n-th front.
    std::function<void()> OnBeforeBackCard;
    // Called after a back card's objects were printed with its top-left corner at `corner` (inches).
    std::function<void(QPointF corner)> OnBackCardPrinted;

    // Prepares the background art of the front and the back from the settings' files (a file that
    // cannot be read gives none).
    void LoadBackGround();
    BackgroundKind Background() const { return m_front.Kind; }
    BackgroundKind BackBackground() const { return m_back.Kind; }

    // Sets up the report for this job: paper of the layout, portrait, the job's events, one copy.
    void Attach(TBaseReport& report);
    // Takes this job's events off the report again (the report usually outlives the job).
    static void Detach(TBaseReport& report);
    // Attaches, executes and detaches the job. False when the report refused (a job already runs on it).
    // Errors of the report propagate after the report closed its device; the events are detached then too.
    bool Run(TBaseReport& report);

    void BeforePrintLabels(TBaseReport& report);
    void PrintLabels(TBaseReport& report);
    // The background art of the side being printed in its 3.5 x 2 inch box (2 x 3.5 for a rotated card).
    void PrintBackGround(TBaseReport& report, const QRectF& box);

    // A preview that is stopped ends after the card being drawn.
    void Stop() { m_stopped = true; }
    bool Stopped() const { return m_stopped; }

    SheetMode Mode() const;
    bool Rotated() const;
    const SheetJobSettings& Settings() const { return m_settings; }
    int PagesToWalk() const { return m_pages; }

private:
    // One side's background art, prepared once per job.
    struct Art {
        BackgroundKind Kind = BackgroundKind::None;
        QImage Bitmap;
        TRecordedDrawing Picture;   // a metafile recorded once and played at every card
    };
    Art LoadArt(const QString& file) const;
    SheetCallbacks Callbacks(TBaseReport& report);

    TGBasePanel& m_panel;
    SheetJobSettings m_settings;
    int m_pages = 1;
    bool m_stopped = false;
    Art m_front;
    Art m_back;
    CardSide m_side = CardSide::Front;
};
