// TFilePreview: a scroll area showing one page of a recorded report job at a zoom, with page navigation.
#include "FilePreview.h"
#include "platform/Screen.h"
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// The ladder must stay in ascending order, because ZoomIn and ZoomOut search it with binary
// searches. Its first and last steps equal kMinZoom and kMaxZoom.
constexpr double kZoomSteps[] = {10, 25, 50, 75, 100, 125, 150, 200, 300, 400, 600};
constexpr double kMinZoom = 10;
constexpr double kMaxZoom = 600;
const QColor kBackground(0x80, 0x80, 0x80);
const QColor kShadow(0x40, 0x40, 0x40);

} // namespace

// The page with its margin and shadow, sized to the zoom.
class TPreviewPage : public QWidget {
public:
    // The widget is created without a parent. setWidget in the constructor hands it to the scroll
    // area, which then owns it.
    explicit TPreviewPage(TFilePreview& preview) : QWidget(nullptr), m_preview(preview)
    {
        // paintEvent covers the whole rectangle with kBackground itself, so Qt's own background
        // fill would only be painted over.
        setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), kBackground);
        // PageImage renders the page only when its cache was cleared. It returns null when no page
        // is shown, and then only the grey background is painted.
        const QImage page = m_preview.PageImage();
        if (page.isNull())
            return;
        const int m = m_preview.MarginPixels();
        const int s = m_preview.ShadowDepth;
        // The shadow is drawn first, shifted ShadowDepth down and right, and the page covers all
        // of it except a strip on the right and bottom. With a margin of 20 and a shadow of 5, the
        // shadow starts at (25, 25) and the page at (20, 20).
        painter.fillRect(QRect(m + s, m + s, page.width(), page.height()), kShadow);
        painter.drawImage(m, m, page);
    }

    void mousePressEvent(QMouseEvent* event) override { emit m_preview.PageMousePressed(event->button()); }

private:
    TFilePreview& m_preview;
};

TFilePreview::TFilePreview(QWidget* parent) : QScrollArea(parent)
{
    setBackgroundRole(QPalette::Dark);
    setAlignment(Qt::AlignCenter);
    // The unique_ptr holds the widget until setWidget takes it over; m_view keeps a non-owning
    // pointer to it.
    auto view = std::make_unique<TPreviewPage>(*this);
    m_view = view.get();
    setWidget(view.release());
    // Relayout sets the widget's size from the page and zoom. The scroll area shows scroll bars
    // when the widget is larger than the window and centres it when it is smaller.
    setWidgetResizable(false);
}

TFilePreview::~TFilePreview() = default;

void TFilePreview::SetStream(const QByteArray& stream)
{
    // If FromBytes throws, SetRecording is never reached, so the previous recording stays shown.
    SetRecording(std::make_shared<const TReportRecording>(TReportRecording::FromBytes(stream)));
}

void TFilePreview::SetRecording(std::shared_ptr<const TReportRecording> recording)
{
    m_recording = std::move(recording);
    // Resetting to 0 makes PrintPage(1) differ from the current page, so it relayouts and emits
    // PageChanged. While not running, the page stays 0 and nothing is shown until Start.
    m_page = 0;
    m_cache = QImage();
    if (m_running)
        PrintPage(1);
}

void TFilePreview::Start()
{
    m_running = true;
    // The reset lets PrintPage(1) go through even when page 1 was already shown. With an empty
    // recording, the page clamps to 0, which equals m_page, so nothing happens.
    m_page = 0;
    PrintPage(1);
}

void TFilePreview::Finish()
{
    m_running = false;
    m_recording.reset();
    m_page = 0;
    m_cache = QImage();
    // Without a recording PagePixels is empty, so the view shrinks to 0x0.
    Relayout();
}

int TFilePreview::Pages() const { return m_recording ? m_recording->PageCount() : 0; }

const TRecordedPage* TFilePreview::ShownPage() const
{
    if (!m_recording || m_page < 1 || m_page > Pages())
        return nullptr;
    return &m_recording->Pages[size_t(m_page - 1)];
}

void TFilePreview::PrintPage(int page)
{
    // The lower bound is 0 when there are no pages, because std::clamp needs low <= high. With 3
    // pages, a request for 7 gives 3 and a request for 0 gives 1. When the result is already
    // shown, there is no redraw and no signal.
    const int clipped = std::clamp(page, Pages() > 0 ? 1 : 0, Pages());
    if (clipped == m_page)
        return;
    m_page = clipped;
    m_cache = QImage();
    Relayout();
    emit PageChanged();
}

// ---------------------------------------------------------------- zoom

void TFilePreview::SetZoomFactor(double percent)
{
    const double z = std::clamp(percent, kMinZoom, kMaxZoom);
    if (z == m_zoom)
        return;
    m_zoom = z;
    m_cache = QImage();
    Relayout();
    emit ZoomChanged();
}

void TFilePreview::ZoomIn()
{
    // This finds the first step above the zoom: 100 goes to 125, and 110 goes to 125. At 600 the
    // search runs off the end and the zoom stays at kMaxZoom.
    const auto next = std::upper_bound(std::begin(kZoomSteps), std::end(kZoomSteps), m_zoom + 1e-9);
    SetZoomFactor(next == std::end(kZoomSteps) ? kMaxZoom : *next);
}

void TFilePreview::ZoomOut()
{
    // The step before the first one not below the zoom is the largest step below it: 100 goes to
    // 75, and 110 goes to 100. At 10 the zoom stays at kMinZoom.
    const auto below = std::lower_bound(std::begin(kZoomSteps), std::end(kZoomSteps), m_zoom - 1e-9);
    SetZoomFactor(below == std::begin(kZoomSteps) ? kMinZoom : *(below - 1));
}

double TFilePreview::ZoomPageWidthFactor() const
{
    const TRecordedPage* page = ShownPage();
    if (!page)
        return m_zoom;
    // A page as wide as the window is taller than it: leave room for the vertical scroll bar.
    const int available = width() - 2 * frameWidth() - verticalScrollBar()->sizeHint().width() - ShadowDepth;
    const double pixelsPerPercent = Screen::PixelsPerInch() / 100.0;
    // The margins on both sides together are 2 * MarginPercent of the page width, so an 8.5-inch
    // page with the default 2.5% is framed at 8.925 inches.
    const double framedWidth = page->PageInches.width() * (1 + 2 * MarginPercent / 100);
    // For example, 1008 available pixels at 96 pixels per inch give 1008 / (0.96 * 8.925), about
    // 117.6 percent.
    return std::clamp(available / (pixelsPerPercent * framedWidth), kMinZoom, kMaxZoom);
}

double TFilePreview::ZoomPageFactor() const
{
    const TRecordedPage* page = ShownPage();
    if (!page)
        return m_zoom;
    const double pixelsPerPercent = Screen::PixelsPerInch() / 100.0;
    // Like MarginPixels, the margins come from the page width in both directions. Taking the
    // smaller of the two factors makes the whole page fit, and no scroll bar is allowed for.
    const double margins = 2 * MarginPercent / 100 * page->PageInches.width();
    const double byWidth = (width() - 2 * frameWidth() - ShadowDepth) /
                           (pixelsPerPercent * (page->PageInches.width() + margins));
    const double byHeight = (height() - 2 * frameWidth() - ShadowDepth) /
                            (pixelsPerPercent * (page->PageInches.height() + margins));
    return std::clamp(std::min(byWidth, byHeight), kMinZoom, kMaxZoom);
}

// ---------------------------------------------------------------- drawing

QSize TFilePreview::PagePixels() const
{
    const TRecordedPage* page = ShownPage();
    if (!page)
        return {};
    // An 8.5 x 11 inch page at 96 pixels per inch and 100% zoom gives 816 x 1056 pixels.
    const double scale = Screen::PixelsPerInch() * m_zoom / 100.0;
    return QSize(int(std::lround(page->PageInches.width() * scale)),
                 int(std::lround(page->PageInches.height() * scale)));
}

int TFilePreview::MarginPixels() const
{
    // For example, 816 * 2.5 / 100 = 20.4, which rounds to 20 pixels.
    return int(std::lround(PagePixels().width() * MarginPercent / 100.0));
}

void TFilePreview::Relayout()
{
    const QSize page = PagePixels();
    const int m = MarginPixels();
    // The 816 x 1056 page with a 20-pixel margin and a 5-pixel shadow gives a view of 861 x 1101.
    m_view->resize(page.isEmpty() ? QSize(0, 0) : page + QSize(2 * m + ShadowDepth, 2 * m + ShadowDepth));
    m_view->update();
}

void TFilePreview::RedrawPage()
{
    // The size is unchanged, so no relayout is needed; the next paint renders the page again.
    m_cache = QImage();
    m_view->update();
}

QImage TFilePreview::PageImage() const
{
    const TRecordedPage* page = ShownPage();
    if (!page)
        return {};
    // The cache is cleared whenever the page, zoom or recording changes. m_cache is mutable, which
    // lets this const method fill it.
    if (m_cache.isNull()) {
        const QSize size = PagePixels();
        m_cache = QImage(size, QImage::Format_RGB32);
        m_cache.fill(Qt::white);
        QPainter painter(&m_cache);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The recorded page is played stretched over the whole white image.
        page->Play(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    return m_cache;
}
