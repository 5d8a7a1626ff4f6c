// TPicture: the picture container of image objects, holding one bitmap, metafile or icon (or none).
#include "graphics/Picture.h"
#include "graphics/Bitmap.h"
#include "graphics/Icon.h"
#include "graphics/Metafile.h"
#include <functional>

namespace {

// The graphic kinds a stored picture may name.
struct GraphicKind {
    const char* name;
    std::function<std::unique_ptr<TGraphic>()> make;
};

// LoadData looks up the stored class name in this table and SaveData writes ClassName(), so a
// graphic reads back only when its ClassName() equals one of these three names.
const GraphicKind kKinds[] = {
    {"TBitmap", [] { return std::make_unique<TBitmap>(); }},
    {"TMetafile", [] { return std::make_unique<TMetafile>(); }},
    {"TIcon", [] { return std::make_unique<TIcon>(); }},
};

std::unique_ptr<TGraphic> MakeGraphic(const QByteArray& className)
{
    // The match is exact and case-sensitive, so a name differing only in case finds nothing. No
    // match gives null, which LoadData turns into an empty picture rather than an error.
    for (const GraphicKind& kind : kKinds)
        if (className == kind.name)
            return kind.make();
    return nullptr;
}

} // namespace

// The copy deep-copies the graphic through Clone but not m_onChange or m_generation, so a copy
// starts at generation 0 with no callback.
TPicture::TPicture(const TPicture& other)
    : m_graphic(other.m_graphic ? other.m_graphic->Clone() : nullptr)
{
}

TPicture& TPicture::operator=(const TPicture& other)
{
    if (this != &other)
        Assign(other);
    return *this;
}

TPicture::TPicture(TPicture&& other) noexcept
    : m_graphic(std::move(other.m_graphic))
{
}

TPicture& TPicture::operator=(TPicture&& other) noexcept
{
    // Goes through SetGraphic, so this picture's callback fires and its generation rises. The move
    // constructor calls neither.
    if (this != &other)
        SetGraphic(std::move(other.m_graphic));
    return *this;
}

TPicture::~TPicture() = default;

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic)
{
    m_graphic = std::move(graphic);
    Changed();
}

void TPicture::Assign(const TPicture& other)
{
    SetGraphic(other.m_graphic ? other.m_graphic->Clone() : nullptr);
}

void TPicture::Clear()
{
    SetGraphic(nullptr);
}

void TPicture::Changed()
{
    ++m_generation;
    if (m_onChange)
        m_onChange();
}

const TBitmap* TPicture::Bitmap() const { return dynamic_cast<const TBitmap*>(m_graphic.get()); }
TBitmap* TPicture::Bitmap() { return dynamic_cast<TBitmap*>(m_graphic.get()); }
const TMetafile* TPicture::Metafile() const { return dynamic_cast<const TMetafile*>(m_graphic.get()); }
const TIcon* TPicture::Icon() const { return dynamic_cast<const TIcon*>(m_graphic.get()); }

void TPicture::Draw(QPainter& painter, const QRectF& target) const
{
    if (m_graphic)
        m_graphic->Draw(painter, target);
}

QByteArray TPicture::SaveData() const
{
    if (!m_graphic)
        return {};
    // The name is cut to kMaxClassNameLength (63) so its length fits the single length byte
    // written next.
    const QByteArray name = m_graphic->ClassName().toLatin1().left(kMaxClassNameLength);
    QByteArray out;
    out.append(char(name.size()));
    out.append(name);
    out.append(m_graphic->SaveData());
    return out;
}

bool TPicture::LoadData(const QByteArray& data, QString* error)
{
    // Empty data gives -1 and is refused. For "\x07TBitmap" plus data, nameLength is 7, and at
    // least 8 bytes are needed.
    const int nameLength = data.isEmpty() ? -1 : uchar(data[0]);
    if (nameLength < 0 || 1 + nameLength > data.size()) {
        if (error)
            *error = StoredPictureRefusal(QString());
        return false;
    }
    // An unknown name yields null, so LoadData on the graphic is skipped and SetGraphic(nullptr)
    // below empties the picture while still returning true.
    std::unique_ptr<TGraphic> graphic = MakeGraphic(data.mid(1, nameLength));
    QString detail;
    // SetGraphic runs only after the graphic has loaded, so a failure here leaves the held graphic
    // and generation as they were.
    if (graphic && !graphic->LoadData(data.mid(1 + nameLength), &detail)) {
        if (error)
            *error = StoredPictureRefusal(detail);
        return false;
    }
    SetGraphic(std::move(graphic));
    return true;
}
