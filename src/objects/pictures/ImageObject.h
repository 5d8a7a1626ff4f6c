// TGImage: a clip-art picture (bitmap or metafile) on the card, with border, stretch/autosize and mirroring.
#pragma once
#include "graphics/Picture.h"
#include "objects/text/TextLabelBase.h"   // TBorderStyle
#include "surface/CardObject.h"
#include <QImage>

class QAction;

class TGImage : public TGGraphicControl {
    Q_OBJECT
public:
    static constexpr int kInitialSize = 105;
    // Largest work bitmap, in pixels; larger boxes get a smaller one, stretched over the box.
    static constexpr qint64 kMaxWorkPixels = 16LL * 1024 * 1024;

    Q_INVOKABLE explicit TGImage(QObject* owner);

    // Published properties.
    TPicture& Picture() { return m_picture; }
    const TPicture& Picture() const { return m_picture; }
    void SetPicture(const TPicture& picture) { m_picture.Assign(picture); }
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool stretch);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle style);
    bool Flip() const { return m_flip; }
    void SetFlip(bool flip);
    bool Reverse() const { return m_reverse; }
    void SetReverse(bool reverse);

    // True when the held bitmap covers the box exactly, so nothing behind the object shows through.
    bool Opaque() const { return m_opaque; }

    // Card-object operations.
    void BuildMenu() override;
    void RefreshMenu() override;
    void CheckBounds() override;
    void Paint() override;
    void PrintTo(TBaseReport& report, double x, double y) override;

    // "Load Image From Disk": the image browser; true when the object holds a picture afterwards.
    bool LoadImageFromDisk();
    // Context menu commands.
    void BorderClick();
    void StretchClick();
    void AutoSizeClick();
    void FlipClick();
    void ReverseClick();

    QAction* BorderItem() const { PopupMenu(); return m_borderItem; }
    QAction* StretchItem() const { PopupMenu(); return m_stretchItem; }
    QAction* AutoSizeItem() const { PopupMenu(); return m_autoSizeItem; }
    QAction* FlipItem() const { PopupMenu(); return m_flipItem; }
    QAction* ReverseItem() const { PopupMenu(); return m_reverseItem; }

    // The work bitmap of the box: the picture drawn into Width x Height over white (bitmaps mirrored as
    // Flip and Reverse say). Kept until the picture, the box or the mirroring changes.
    const QImage& WorkBitmap() const;
    // A stretching copy of source onto a bitmap of the box size (shrunk by area, enlarged by whole pixels), mirrored left-right (reverse) and/or
    // upside down (flip).
    static QImage MirroredCopy(const QImage& source, QSize box, bool flip, bool reverse);
    // The work bitmap's size for a box: the box itself up to kMaxWorkPixels, else scaled down to that.
    static QSize WorkSize(QSize box);

private:
    // Runs after every change of the picture and after AutoSize is set.
    void PictureChanged();
    bool Mirrored() const { return m_picture.Bitmap() && (m_flip || m_reverse); }

    QAction* m_stretchItem = nullptr;
    QAction* m_autoSizeItem = nullptr;
    QAction* m_flipItem = nullptr;
    QAction* m_reverseItem = nullptr;
    TPicture m_picture;
    bool m_autoSize = false;
    bool m_stretch = true;
    TBorderStyle m_borderStyle = bsNone;
    QAction* m_borderItem = nullptr;
    bool m_flip = false;
    bool m_reverse = false;
    bool m_opaque = false;
    bool m_inAutoSize = false;

    struct Cached {
        QImage image;
        quint64 generation = 0;
        QSize size;
        bool flip = false;
        bool reverse = false;
        bool valid = false;
    };
    quint64 m_generation = 1;   // counts picture changes
    mutable Cached m_work;
};
