// TGImage: a clip-art picture (bitmap or metafile) on the card, with border, stretch/autosize and mirroring.
#include "objects/pictures/ImageObject.h"
#include "graphics/AreaScale.h"
#include "graphics/Bitmap.h"
#include "graphics/Metafile.h"
#include "objects/pictures/ImageBrowser.h"
#include "objects/text/TextObjectsUi.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"
#include "report/BaseReport.h"
#include "surface/DesignPanel.h"
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <cmath>

TGImage::TGImage(QObject* owner) : TGGraphicControl(owner)
{
    SetBounds(Left(), Top(), kInitialSize, kInitialSize);
    m_picture.SetOnChange([this] { PictureChanged(); });
}

// ---------------------------------------------------------------- properties

void TGImage::SetAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    m_stretch = !autoSize;
    PictureChanged();
    if (!IsReadingOrLoading())
        NotifyChange();
}

void TGImage::SetStretch(bool stretch)
{
    m_stretch = stretch;
    // A stored Stretch of False is written only when AutoSize was False too (both boxes unchecked in the
    // browser); reading it keeps AutoSize as read, so such a card loads and saves unchanged.
    if (!IsReadingOrLoading())
        m_autoSize = !stretch;
    Invalidate();
}

void TGImage::SetBorderStyle(TBorderStyle style) { ChangeProperty(m_borderStyle, style, TNotify::Yes); }

void TGImage::SetFlip(bool flip) { ChangeProperty(m_flip, flip, TNotify::Yes); }

void TGImage::SetReverse(bool reverse) { ChangeProperty(m_reverse, reverse, TNotify::Yes); }

void TGImage::PictureChanged()
{
    ++m_generation;
    if (!IsReadingOrLoading())
        CheckBounds();
    const TBitmap* bitmap = m_picture.Bitmap();
    m_opaque = bitmap && bitmap->Width() == Width() && bitmap->Height() == Height();
    Invalidate();
}

void TGImage::CheckBounds()
{
    TGGraphicControl::CheckBounds();
    if (!m_autoSize || m_inAutoSize || m_picture.Width() <= 0 || m_picture.Height() <= 0)
        return;
    m_inAutoSize = true;
    const double zoom = ZoomFactor();
    SetBounds(Left(), Top(), RoundHalfEven(m_picture.Width() * zoom), RoundHalfEven(m_picture.Height() * zoom));
    m_inAutoSize = false;
}

// ---------------------------------------------------------------- menu

void TGImage::BuildMenu()
{
    TGGraphicControl::BuildMenu();
    auto checkable = [this](const QString& caption, std::function<void()> action) {
        QAction* item = AddMenuItem(caption, std::move(action));
        item->setCheckable(true);
        return item;
    };
    AddMenuSeparator();
    AddMenuItem(QStringLiteral("Load Image From Disk"), [this] { LoadImageFromDisk(); });
    AddMenuSeparator();
    m_borderItem = checkable(QStringLiteral("Border"), [this] { BorderClick(); });
    m_stretchItem = checkable(QStringLiteral("Stretch to Fit"), [this] { StretchClick(); });
    m_autoSizeItem = checkable(QStringLiteral("AutoSize"), [this] { AutoSizeClick(); });
    m_flipItem = checkable(QStringLiteral("Flip"), [this] { FlipClick(); });
    m_reverseItem = checkable(QStringLiteral("Reverse"), [this] { ReverseClick(); });
}

void TGImage::RefreshMenu()
{
    if (!m_borderItem)
        return;
    m_borderItem->setChecked(m_borderStyle == bsSingle);
    m_stretchItem->setChecked(m_stretch);
    m_autoSizeItem->setChecked(m_autoSize);
    m_flipItem->setChecked(m_flip);
    m_reverseItem->setChecked(m_reverse);
    const bool bitmap = m_picture.Bitmap() != nullptr;
    m_flipItem->setEnabled(bitmap);
    m_reverseItem->setEnabled(bitmap);
}

void TGImage::BorderClick() { SetBorderStyle(m_borderStyle == bsSingle ? bsNone : bsSingle); }

void TGImage::StretchClick()
{
    SetStretch(!m_stretch);
    Invalidate();
}

void TGImage::AutoSizeClick()
{
    SetAutoSize(!m_autoSize);
    Invalidate();
}

void TGImage::FlipClick() { SetFlip(!m_flip); }

void TGImage::ReverseClick() { SetReverse(!m_reverse); }

bool TGImage::LoadImageFromDisk()
{
    const QString folder = QDir::currentPath();
    {
        TGImageBrowser browser(Panel());
        browser.CBStretch()->setChecked(m_stretch);
        browser.CBAutoSize()->setChecked(m_autoSize);
        if (TextObjectsUi::RunDialog(browser) == QDialog::Accepted && !browser.FileName().isEmpty()) {
            if (browser.Preview().Empty()) {
                // The file could not be read: the object is left without a picture.
                Dialogs::Error(QStringLiteral("Error loading file!"), QString(), Panel());
                m_picture.Clear();
            } else {
                m_picture.Assign(browser.Preview());
            }
            m_stretch = browser.CBStretch()->isChecked();
            m_autoSize = browser.CBAutoSize()->isChecked();
            PictureChanged();
            NotifyChange();
        }
    }
    QDir::setCurrent(folder);
    return !m_picture.Empty();
}

// ---------------------------------------------------------------- drawing

QImage TGImage::MirroredCopy(const QImage& source, QSize box, bool flip, bool reverse)
{
    if (source.isNull() || box.isEmpty())
        return {};
    return AreaScale::Scaled(source, box).mirrored(reverse, flip);
}

QSize TGImage::WorkSize(QSize box)
{
    const qint64 pixels = qint64(box.width()) * box.height();
    if (box.isEmpty() || pixels <= kMaxWorkPixels)
        return box;
    // A box too large to hold as pixels (a damaged or hostile file) gets a smaller work bitmap, stretched.
    const double f = std::sqrt(double(kMaxWorkPixels) / double(pixels));
    qint64 w = std::max(1, int(box.width() * f));
    qint64 h = std::max(1, int(box.height() * f));
    // A side held at one pixel leaves the cap to the other side alone (a very thin box).
    if (w * h > kMaxWorkPixels)
        (w > h ? w : h) = kMaxWorkPixels / std::min(w, h);
    return QSize(int(w), int(h));
}

const QImage& TGImage::WorkBitmap() const
{
    const QSize box(Width(), Height());
    if (m_work.valid && m_work.generation == m_generation && m_work.size == box && m_work.flip == m_flip
        && m_work.reverse == m_reverse)
        return m_work.image;
    m_work = Cached{{}, m_generation, box, m_flip, m_reverse, true};
    const QSize size = WorkSize(box);
    if (size.isEmpty())
        return m_work.image;
    if (Mirrored()) {
        m_work.image = MirroredCopy(m_picture.Bitmap()->Image(), size, m_flip, m_reverse);
        return m_work.image;
    }
    if (const TBitmap* bitmap = m_picture.Bitmap()) {
        // Shrunk by area so that fine detail (the strokes of a 1-bit scan) stays visible; enlarged by whole pixels.
        m_work.image = AreaScale::Scaled(bitmap->Image(), size);
        if (!m_work.image.isNull())
            return m_work.image;
    }
    m_work.image = QImage(size, QImage::Format_RGB32);
    m_work.image.fill(Qt::white);
    if (!m_picture.Empty() && !m_picture.Bitmap()) {
        QPainter painter(&m_work.image);
        m_picture.Draw(painter, QRectF(0, 0, size.width(), size.height()));
    }
    return m_work.image;
}

void TGImage::Paint()
{
    if (Panel() && Panel()->PaintingSuspended())
        return;
    TCanvas& canvas = Canvas();
    const QImage& work = WorkBitmap();
    if (work.size() == QSize(Width(), Height()))
        canvas.Draw(0, 0, work);
    else
        canvas.StretchDraw(QRect(0, 0, Width(), Height()), work);
    if (m_picture.Empty()) {
        // An empty image shows as a framed white box.
        canvas.Pen().SetColor(clBlack);
        canvas.Pen().SetStyle(psSolid);
        canvas.Pen().SetWidth(1);
        canvas.Pen().SetMode(pmCopy);
        canvas.Brush().SetColor(clWhite);
        canvas.Brush().SetStyle(bsSolid);
        canvas.Rectangle(0, 0, Width(), Height());
    }
    if (m_borderStyle == bsSingle) {
        canvas.Pen().SetMode(pmCopy);
        DrawBorderFrame(canvas, Width(), Height());
    }
    if (IsOwnCanvas()) {
        DrawSelectionGrips();
        CheckBounds();
    }
}

void TGImage::PrintTo(TBaseReport& report, double x, double y)
{
    const TBitmap* bitmap = m_picture.Bitmap();
    const TMetafile* metafile = m_picture.Metafile();
    if (m_picture.Empty() || (!bitmap && !metafile) || Width() < 1 || Height() < 1)
        return;
    const double ppi = Screen::PixelsPerInch();
    const double x1 = x + Left() / ppi;
    const double y1 = y + Top() / ppi;
    const double x2 = x + (Left() + Width()) / ppi;
    const double y2 = y + (Top() + Height()) / ppi;
    if (bitmap) {
        // Unmirrored, the bitmap prints at its own size. Both images are the same image object on every call,
        // so a print job (and a PDF file) holds the picture once however many cards show it.
        report.StretchDraw(x1, y1, x2, y2, Mirrored() ? WorkBitmap() : bitmap->Image());
    } else {
        // Vector output: the metafile itself, recorded once per job and stretched into the box.
        PrintAsRecordedPicture(report, x, y, [this](TCanvas& canvas) {
            if (QPainter* painter = canvas.Painter())
                m_picture.Draw(*painter, QRectF(0, 0, Width(), Height()));
        });
    }
    if (m_borderStyle == bsSingle) {
        report.SetPen(clBlack, Qt::SolidLine, 1, QPainter::CompositionMode_SourceOver);
        report.SetBrush(clWhite, Qt::NoBrush);
        report.Rectangle(x1, y1, x2, y2);
    }
}
