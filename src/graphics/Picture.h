// TPicture: the picture container of image objects, holding one bitmap, metafile or icon (or none).
#pragma once
#include "graphics/Graphic.h"
#include <functional>

class TBitmap;
class TIcon;
class TMetafile;

class TPicture {
public:
    // Longest graphic class name a stored picture may carry.
    static constexpr int kMaxClassNameLength = 63;

    TPicture() = default;
    TPicture(const TPicture& other);
    TPicture& operator=(const TPicture& other);
    TPicture(TPicture&& other) noexcept;
    TPicture& operator=(TPicture&& other) noexcept;
    ~TPicture();

    const TGraphic* Graphic() const { return m_graphic.get(); }
    TGraphic* Graphic() { return m_graphic.get(); }
    void SetGraphic(std::unique_ptr<TGraphic> graphic);
    // Copies the other picture's graphic (or empties this one).
    void Assign(const TPicture& other);
    void Clear();

    // The graphic as a given kind, or null when it is another kind or there is none.
    const TBitmap* Bitmap() const;
    TBitmap* Bitmap();
    const TMetafile* Metafile() const;
    const TIcon* Icon() const;

    int Width() const { return m_graphic ? m_graphic->Width() : 0; }
    int Height() const { return m_graphic ? m_graphic->Height() : 0; }
    // True when there is no graphic or the graphic has no picture.
    bool Empty() const { return !m_graphic || m_graphic->Empty(); }
    void Draw(QPainter& painter, const QRectF& target) const;

    // Called after every change of the held graphic (set, assign, clear, load); copies of a
    // picture do not share it.
    void SetOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }
    // Counts those changes, for whoever keeps a drawing of the picture and must know when to redo it.
    quint64 Generation() const { return m_generation; }

    // "Picture.Data": the class name as a short string followed by the graphic's data; empty when
    // the picture holds no graphic. An unchanged picture gives back exactly the bytes it was read from.
    QByteArray SaveData() const;
    // Reads "Picture.Data". An unknown class name leaves the picture empty and is not an error;
    // malformed data is, and leaves the picture unchanged.
    bool LoadData(const QByteArray& data, QString* error);

private:
    void Changed();

    std::unique_ptr<TGraphic> m_graphic;
    std::function<void()> m_onChange;
    quint64 m_generation = 0;
};
