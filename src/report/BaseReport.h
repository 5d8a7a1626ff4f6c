// TBaseReport: a page canvas addressed in inches from the paper's top-left corner, with job events and status text.
#pragma once
#include "platform/Color.h"
#include <QFont>
#include <QHash>
#include <QImage>
#include <QMargins>
#include <QObject>
#include <QPainter>
#include <QPainterPath>
#include <QPageSize>
#include <QPointer>
#include <QPolygon>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPicture;
class TRecordedDrawing;

enum TOrientation { poPortrait, poLandscape, poDefault };

// Pen as the report takes it: a negative width -n is n hundredths of an inch, a positive width device pixels.
struct TReportPen {
    TColor Color = clBlack;
    Qt::PenStyle Style = Qt::SolidLine;
    int Width = 1;
    QPainter::CompositionMode Mode = QPainter::CompositionMode_SourceOver;
};

struct TReportBrush {
    TColor Color = clWhite;
    Qt::BrushStyle Style = Qt::SolidPattern;
    QImage Bitmap;   // when set, the brush tiles this picture instead of the colour
};

struct TReportFont {
    QString Name = QStringLiteral("Arial");
    double Size = 10.0;   // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    TColor Color = clBlack;
    double Rotation = 0.0;   // degrees counter-clockwise
};

// Paper size for a paper code (1 letter, 5 legal, 7 executive, 8 A3, 9 A4, 11 A5); nothing for an unknown code.
std::optional<QPageSize> PaperSizeForCode(int code);

// The drawing half of every report. Device pixels are counted from the top-left corner of the printable
// area (the paper minus the printer's unprintable margins); inches from the top-left corner of the paper.
// A job runs in Execute(): OnBeforePrint (orientation, copies may still change), the device starts,
// OnPrint draws the pages, the device ends.
class TBaseReport : public QObject {
    Q_OBJECT
public:
    using TReportEvent = std::function<void(TBaseReport&)>;

    explicit TBaseReport(QObject* parent = nullptr);
    ~TBaseReport() override;

    // --- job ---
    TReportEvent OnBeforePrint;
    TReportEvent OnPrint;
    TReportEvent OnAfterPrint;
    TReportEvent OnNewPage;

    // Runs one job. Returns false without doing anything while a job already runs; device failures and
    // errors raised by the events propagate as exceptions after the device has been closed.
    bool Execute();
    bool Printing() const { return m_printing; }
    void NewPage();
    int CurrentPage() const { return m_currentPage; }
    void Abort();
    bool Aborted() const { return m_aborted; }

    QString Title;
    double MarginLeft = 0.5, MarginRight = 0.5, MarginTop = 0.5, MarginBottom = 0.5;   // inches

    // --- paper ---
    bool SetPaperSize(int code);   // false (nothing changed) for an unknown code
    void SetPageSize(const QPageSize& size);
    QPageSize PageSize() const { return m_pageSize; }
    TOrientation Orientation() const { return m_orientation; }
    void SetOrientation(TOrientation orientation) { m_orientation = orientation; }
    double PageWidth() const;    // inches, in the current orientation
    double PageHeight() const;
    int Copies() const { return m_copies; }
    void SetCopies(int copies) { m_copies = qMax(1, copies); }
    // Number of copies the output device makes by itself from one page (1 when it cannot).
    virtual int MaxCopies() const { return 1; }
    // Unprintable margins in inches.
    double LeftWaste() const { return Margins().left(); }
    double TopWaste() const { return Margins().top(); }
    double RightWaste() const { return Margins().right(); }
    double BottomWaste() const { return Margins().bottom(); }

    // --- resolution and conversions ---
    virtual double XDPI() const = 0;
    virtual double YDPI() const = 0;
    int XI2D(double inches) const;   // page inches to device pixels (printable-area origin)
    int YI2D(double inches) const;
    double XD2I(double pixels) const;
    double YD2I(double pixels) const;
    QRect RectI2D(double x1, double y1, double x2, double y2) const;

    // --- drawing tools ---
    void SetPen(TColor color, Qt::PenStyle style, int width,
                QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver);
    void SetPen(const TReportPen& pen) { m_pen = pen; }
    const TReportPen& Pen() const { return m_pen; }
    int PenDeviceWidth() const;   // the pen's width in device pixels, at least 1
    void SetBrush(TColor color, Qt::BrushStyle style, const QImage& bitmap = QImage());
    const TReportBrush& Brush() const { return m_brush; }
    void SetFont(const QString& name, double points);
    TReportFont& Font() { return m_font; }
    const TReportFont& Font() const { return m_font; }
    void SetTransparentText(bool transparent) { m_transparentText = transparent; }
    bool TransparentText() const { return m_transparentText; }
    TColor TextBackground = clWhite;

    // --- figures (inches unless the name says device pixels) ---
    // Rectangle, ellipse and rounded rectangle cover x1 .. x2 and y1 .. y2 less the last device pixel,
    // outlined with the pen (centred on the edge) and filled with the brush.
    void Rectangle(double x1, double y1, double x2, double y2);
    void RoundRect(double x1, double y1, double x2, double y2, double cornerWidth, double cornerHeight);
    void Ellipse(double x1, double y1, double x2, double y2);
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void Line(double x1, double y1, double x2, double y2);
    void PolygonDevice(const QPolygon& points);
    void FillRectDevice(const QRect& rect);   // brush only, right and bottom edge excluded
    // Rectangles in any unit, placed by `toDevice` (their unit to device pixels), filled with the brush in one
    // fill without an outline. A PDF keeps them in their own unit under one placement.
    void FillRects(const std::vector<QRectF>& rects, const QTransform& toDevice);

    // --- clip regions (device-pixel paths) ---
    QPainterPath CreateRectRegion(double x1, double y1, double x2, double y2) const;
    QPainterPath CreateEllipseRegion(double x1, double y1, double x2, double y2) const;
    QPainterPath CreateRoundRectRegion(double x1, double y1, double x2, double y2, double cornerWidth,
                                       double cornerHeight) const;
    QPainterPath CreatePolygonRegion(const QPolygon& devicePoints) const;
    void SelectClip(const QPainterPath& region);
    void ClearClip();

    // --- text ---
    void PrintXY(double x, double baseline, const QString& text);   // left edge and baseline
    // Text whose letters are filled with `picture` stretched over the device rectangle `pictureRect` and
    // clipped to it: the letters stay text (not outlines), so a page holds them in a few bytes.
    void PrintXYFilled(double x, double baseline, const QString& text, const QImage& picture,
                       const QRect& pictureRect);
    void TextAt(double x, double top, const QString& text);        // left edge and top of the cell
    double TextWidth(const QString& text) const;                    // inches
    double FontAscent() const;                                      // inches
    QFont DeviceFont() const;   // the current font sized in device pixels

    // --- paths: figures and text drawn between BeginPath and EndPath build the path instead ---
    // A path is kept relative to the place of its first text and drawn there, so that the same letters
    // printed on every card of a sheet are written the same way each time.
    void BeginPath();
    void EndPath();
    bool PathOpen() const { return m_pathOpen; }
    void StrokePath();
    void FillPath();
    void SelectClipPath();

    // --- pictures ---
    void StretchDraw(double x1, double y1, double x2, double y2, const QImage& image);
    void StretchDrawDevice(const QRect& rect, const QImage& image);
    // A picture recorded on a QPicture painter with recordedSize logical pixels, stretched into the rectangle.
    void StretchDrawPicture(double x1, double y1, double x2, double y2, const QPicture& picture,
                            const QSizeF& recordedSize);
    void StretchDrawPictureDevice(const QRect& rect, const QPicture& picture, const QSizeF& recordedSize);
    // Plays a recorded drawing stretched so that its whole surface fills the inch rectangle.
    void StretchDrawRecording(double x1, double y1, double x2, double y2, const TRecordedDrawing& drawing);

    // --- status ---
    QPointer<QLabel> StatusLabel;
    QString StatusFormat = QStringLiteral("Printing page %p");
    QStringList StatusText;
    QString StatusString() const;   // the format with %p, %0 .. %9 filled in ("\r" kept)
    void UpdateStatus();            // shows StatusString() in StatusLabel, lines broken at "\r"

signals:
    void StatusChanged(const QString& status);

protected:
    // Device hooks of the concrete reports.
    virtual void DeviceBegin() = 0;                // opens the painter on the first page; throws on failure
    virtual void DeviceNewPage() = 0;              // moves the painter to a new page
    virtual void DeviceEnd(bool aborted) = 0;      // closes the job
    virtual QMarginsF DeviceMargins() const { return {}; }   // unprintable margins, inches, current orientation
    QPainter& Painter() { return m_painter; }
    // Called by the hooks after the painter is (re)opened on a page: translation and state.
    void PreparePage();

private:
    QMarginsF Margins() const { return m_jobMargins ? *m_jobMargins : DeviceMargins(); }
    QPen DevicePen() const;
    QBrush DeviceBrush() const;
    QRectF FigureRect(double x1, double y1, double x2, double y2) const;
    // Adds the figure to the open path, or draws it with the pen (and the brush when filled).
    void DrawFigure(const QPainterPath& figure, bool filled = true);
    // The device rectangle a picture is stretched into: the inch rectangle less its right and bottom edge.
    QRect StretchRect(double x1, double y1, double x2, double y2) const;
    void ApplyFontAndTextMode();
    // Adds `piece`, in coordinates relative to the device point `at`, to the open path.
    void AddToPath(const QPainterPath& piece, QPointF at);
    // The current font's letters of `text` as outlines from the baseline origin, kept for the job.
    QPainterPath GlyphPath(const QString& text);
    void EndJob();

    QPainter m_painter;
    QPageSize m_pageSize{QPageSize::Letter};
    TOrientation m_orientation = poPortrait;
    int m_copies = 1;
    TReportPen m_pen;
    TReportBrush m_brush;
    TReportFont m_font;
    bool m_transparentText = true;
    std::optional<QMarginsF> m_jobMargins;   // fixed while a job runs
    QPoint m_origin;             // printable-area origin in device pixels from the paper corner
    QPointF m_position;          // pen position for MoveTo/LineTo, inches
    QPainterPath m_path;              // relative to m_pathAnchor
    QPointF m_pathAnchor;
    bool m_pathAnchored = false;
    QHash<QString, QPainterPath> m_glyphPaths;
    bool m_pathOpen = false;
    bool m_printing = false;
    bool m_aborted = false;
    int m_currentPage = 0;
};
