// Card description files (templates): the ini text that describes a card by its shapes, lines, labels and logo.
#include "surface/CardDescription.h"
#include "graphics/Bitmap.h"
#include "graphics/Picture.h"
#include "platform/Profile.h"
#include "platform/Screen.h"
#include "surface/CardPanel.h"
#include "surface/ClassRegistry.h"
#include "surface/PropertyTable.h"
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSaveFile>
#include <array>
#include <cmath>
#include <memory>

namespace CardDescription {

namespace {

// String values are cut to this many characters; a default value passed in is returned
// untruncated.
constexpr int kMaxStringRead = 1023;   // the profile routines read at most this many characters
constexpr int kLogoFontSize = 10;
// The font used to write "YOUR LOGO" on the logo placeholder.
const QString kLogoFont = QStringLiteral("MS Sans Serif");

// Highest ordinals of the enumerations a description gives as numbers (shape type, line style, alignment,
// shadow and highlight direction).
constexpr int kLastShape = 5;
// Each of these is the upper bound Ranged checks for its key. The lower bound is 0.
constexpr int kLastLineStyle = 3;
constexpr int kLastAlignment = 2;
constexpr int kLastDirection = 5;

// The section holding the card's orientation and background file, read after every object section.
const QString kCardData = QStringLiteral("Card Data");
const QString kLogo = QStringLiteral("Logo");

// The registry names of the four object kinds. They are used both to create objects when building
// and to classify objects when writing.
struct ClassNames {
    QString label = QStringLiteral("TGBusinessCardLabel");
    QString shape = QStringLiteral("TBCShapes");
    QString line = QStringLiteral("TGLineShape");
    QString image = QStringLiteral("TGImage");
};
// Built on first use and shared from then on.
const ClassNames& Classes()
{
    static const ClassNames names;
    return names;
}

// Captions that send a label to a personal section when written (lower case, trimmed), per section.
struct CaptionRule {
    const char* section;
    const char* shortName;
    const char* longName;
};
// The order of these rules is the personal index. Parse, Placeholder and the panel's personal
// information all use that order.
constexpr std::array<CaptionRule, 10> kCaptionRules{{
    {"Name", "name", "your own name"},
    {"Company", "company", "your business name"},
    {"Title", "title", "title or qualifications"},
    {"Address1", "address1", "address line one"},
    {"Address2", "address2", "address line two"},
    {"Address3", "address3", "address line three"},
    {"Phone1", "phone1", "phone one"},
    {"Phone2", "phone2", "phone two"},
    {"Email", "email", "email address"},
    {"Fax", "fax", "fax number"},
}};

// Trimmed as the host trims: every character up to the space counts as blank.
QString TrimBlank(const QString& text)
{
    // Unlike QString::trimmed, this strips every character up to U+0020, control characters
    // included, and keeps U+00A0. For example "\x01Name " becomes "Name".
    qsizetype first = 0, last = text.size();
    while (first < last && text[first] <= QChar(u' '))
        ++first;
    while (last > first && text[last - 1] <= QChar(u' '))
        --last;
    return text.mid(first, last - first);
}

// value * num / den rounded to nearest, ties to even (den > 0).
qint64 MulDivHalfEven(qint64 value, qint64 num, qint64 den)
{
    // den must be positive.
    const qint64 product = value * num;
    qint64 quotient = product / den;
    qint64 remainder = product % den;
    // C++ division truncates toward zero. This moves the quotient down to the floor so that the
    // remainder lies in [0, den) before rounding.
    if (remainder < 0) {
        remainder += den;
        --quotient;
    }
    // Ties go to the even neighbour. For example 5/2 = 2.5 gives 2, 7/2 = 3.5 gives 4, and -5/2 =
    // -2.5 gives floor -3 with remainder 1, which rounds to -2.
    if (2 * remainder > den || (2 * remainder == den && (quotient & 1) != 0))
        ++quotient;
    return quotient;
}

// ---- Reading values -----------------------------------------------------------------------------------

class Reader {
public:
    // Every section name is read behind `prefix` (the back's sections), and named so in errors.
    Reader(const ValueLookup& lookup, int ppi, QString prefix = QString())
        : m_lookup(lookup), m_ppi(ppi), m_prefix(std::move(prefix)) {}

    // A missing key yields def. A present value is cut to kMaxStringRead characters.
    QString String(const QString& section, const QString& key, const QString& def) const
    {
        const std::optional<QString> v = m_lookup(m_prefix + section, key);
        return v ? v->left(kMaxStringRead) : def;
    }
    int Integer(const QString& section, const QString& key, int def) const
    {
        const std::optional<QString> v = m_lookup(m_prefix + section, key);
        if (!v)
            return def;
        // A value that is present but not an integer silently yields the default.
        return Profile::ParseInteger(*v).value_or(def);
    }
    bool Boolean(const QString& section, const QString& key, bool def) const
    {
        // Any non-zero integer is true. A non-numeric value falls back to the default.
        return Integer(section, key, def ? 1 : 0) != 0;
    }
    // An integer that must lie in [low, high]; anything else is an error of the description.
    int Ranged(const QString& section, const QString& key, int def, int low, int high) const
    {
        // The default also passes the range check, so a default outside [low, high] would fail as
        // well.
        const int v = Integer(section, key, def);
        if (v < low || v > high)
            Fail(section, key, QStringLiteral("%1 is not between %2 and %3").arg(v).arg(low).arg(high));
        return v;
    }
    TColor Color(const QString& section, const QString& key, const QString& def) const
    {
        // A missing key sends the default's colour name through ParseColor too.
        const QString text = String(section, key, def);
        const std::optional<TColor> color = ParseColor(text);
        if (!color)
            Fail(section, key, QStringLiteral("'%1' is not a color").arg(text));
        // Fail is [[noreturn]], so *color is reached only when a colour was parsed.
        return *color;
    }
    // The section's box on this screen; nothing when its Width comes out 0 (a missing section).
    std::optional<QRect> Bounds(const QString& section) const
    {
        // Each coordinate is checked in stored units against ±kMaxCoordinate, then scaled to this
        // screen's ppi.
        auto coordinate = [&](const char* key) {
            const int v = Ranged(section, QString::fromLatin1(key), 0, -kMaxCoordinate, kMaxCoordinate);
            return ScaleFromStored(v, m_ppi);
        };
        const int width = coordinate("Width");   // first: most sections a description names are missing
        // A stored width small enough to scale to 0 also counts as a missing section. A negative
        // width is kept.
        if (width == 0)
            return std::nullopt;
        // Left, Top and Height are read only when Width is non-zero, and any of them can still
        // throw.
        return QRect(coordinate("Left"), coordinate("Top"), width, coordinate("Height"));
    }
    int Ppi() const { return m_ppi; }

    // Example message: [Shape1] "Shape": 7 is not between 0 and 5. With a prefix the section reads
    // "Back Shape1".
    [[noreturn]] void Fail(const QString& section, const QString& key, const QString& what) const
    {
        throw EDescriptionError(QStringLiteral("[%1] \"%2\": %3").arg(m_prefix + section, key, what).toStdString());
    }

private:
    // A reference: the Reader must not outlive the lookup it was given.
    const ValueLookup& m_lookup;
    int m_ppi;
    QString m_prefix;
};

// ---- Properties through the stored-property tables ----------------------------------------------------

// Object kinds are known here only by class name; their properties are set by their stored names, so a
// kind that is not registered (or lacks a property) is simply left out.
void SetProp(TGGraphicControl& object, const char* name, const TPropValue& value)
{
    // Properties are looked up by stored name on the object's meta-object. An unknown name, or one
    // without a setter, is ignored.
    const TPropertyInfo* p = PropertyTables::Find(*object.metaObject(), QString::fromLatin1(name));
    if (p && p->Set)
        p->Set(object, value);
}

// Gives def when the property is missing, has no getter or does not hold a qint32.
qint32 GetInt(const TGGraphicControl& object, const char* name, qint32 def = 0)
{
    const TPropertyInfo* p = PropertyTables::Find(*object.metaObject(), QString::fromLatin1(name));
    if (!p || !p->Get)
        return def;
    const TPropValue v = p->Get(object);
    return std::holds_alternative<qint32>(v) ? std::get<qint32>(v) : def;
}

QString GetString(const TGGraphicControl& object, const char* name)
{
    // Gives an empty string when the property is missing, has no getter or does not hold a string.
    const TPropertyInfo* p = PropertyTables::Find(*object.metaObject(), QString::fromLatin1(name));
    if (!p || !p->Get)
        return {};
    const TPropValue v = p->Get(object);
    return std::holds_alternative<QString>(v) ? std::get<QString>(v) : QString();
}

// Creates an object of a kind on the panel as a description does: owner, parent, bounds, load-completed
// step, then placed with its own bounds. Nothing when the kind is not registered.
TGGraphicControl* Create(TGBusinessCardPanel32& panel, const QString& className, const QRect& box,
                         const std::function<void(TGGraphicControl&)>& beforeLoaded = {})
{
    TGGraphicControl* object = TGClassRegistry::Instance().Create(className, panel.ObjectOwner());
    if (!object)
        return nullptr;
    // Runs on the newly created object before it gets its parent, bounds and Loaded call.
    if (beforeLoaded)
        beforeLoaded(*object);
    object->SetParentPanel(&panel);
    object->SetBounds(box.x(), box.y(), box.width(), box.height());
    object->Loaded();
    // TRect takes right and bottom edges, here computed as left + width and top + height.
    panel.PlaceObject(object, TRect{box.x(), box.y(), box.x() + box.width(), box.y() + box.height()}, true);
    return object;
}

// ---- Sections -------------------------------------------------------------------------------------------

std::optional<ShapeEntry> ReadShape(const Reader& r, const QString& s)
{
    // A missing section yields nothing. A bad value throws EDescriptionError, which Parse catches.
    const std::optional<QRect> box = r.Bounds(s);
    if (!box)
        return std::nullopt;
    ShapeEntry e{};
    e.box = *box;
    e.shape = r.Ranged(s, QStringLiteral("Shape"), 0, 0, kLastShape);
    e.transparent = r.Boolean(s, QStringLiteral("Transparent"), true);
    e.brushColor = r.Color(s, QStringLiteral("Brush Color"), QStringLiteral("clWhite"));
    e.penColor = r.Color(s, QStringLiteral("Pen Color"), QStringLiteral("clBlack"));
    e.penWidth = r.Ranged(s, QStringLiteral("Pen Width"), 1, 0, kMaxPenWidth);
    // Brush styles run from 0 up to bsDiagCross.
    e.brushStyle = r.Ranged(s, QStringLiteral("Brush Style"), 1, 0, bsDiagCross);
    return e;
}

void BuildEntry(TGBusinessCardPanel32& panel, const ShapeEntry& e)
{
    // If the shape class is not registered, the entry leaves nothing on the panel.
    TGGraphicControl* o = Create(panel, Classes().shape, e.box);
    if (!o)
        return;
    SetProp(*o, "Shape", e.shape);
    SetProp(*o, "Transparent", e.transparent ? 1 : 0);
    SetProp(*o, "Brush.Color", e.brushColor);
    SetProp(*o, "Pen.Color", e.penColor);
    SetProp(*o, "Pen.Width", e.penWidth);
    SetProp(*o, "Brush.Style", e.brushStyle);
}

std::optional<LineEntry> ReadLine(const Reader& r, const QString& s)
{
    const std::optional<QRect> box = r.Bounds(s);
    if (!box)
        return std::nullopt;
    LineEntry e{};
    e.box = *box;
    e.penColor = r.Color(s, QStringLiteral("Pen Color"), QStringLiteral("clBlack"));
    e.penWidth = r.Ranged(s, QStringLiteral("Pen Width"), 1, 0, kMaxPenWidth);
    e.lineStyle = r.Ranged(s, QStringLiteral("Line Style"), 0, 0, kLastLineStyle);
    return e;
}

void BuildEntry(TGBusinessCardPanel32& panel, const LineEntry& e)
{
    TGGraphicControl* o = Create(panel, Classes().line, e.box);
    if (!o)
        return;
    SetProp(*o, "Pen.Color", e.penColor);
    SetProp(*o, "Pen.Width", e.penWidth);
    SetProp(*o, "LineStyle", e.lineStyle);
}

std::optional<LabelEntry> ReadLabel(const Reader& r, const QString& s)
{
    const std::optional<QRect> box = r.Bounds(s);
    if (!box)
        return std::nullopt;
    auto key = [](const char* k) { return QString::fromLatin1(k); };
    LabelEntry e{};
    e.box = *box;
    e.caption = r.String(s, key("Caption"), QStringLiteral("<blank>"));
    // The size may be negative, down to -kMaxFontSize. Angle below is the only label number read
    // without a range.
    e.fontSize = r.Ranged(s, key("Font Size"), 10, -kMaxFontSize, kMaxFontSize);
    e.fontName = r.String(s, key("Font Name"), QStringLiteral("Arial"));
    e.fontColor = r.Color(s, key("Font Color"), QStringLiteral("clBlack"));
    // Styles are found by substring, so "[fsBold,fsItalic]" gives bold and italic, and an empty
    // value gives no style.
    e.fontStyle = ParseFontStyle(r.String(s, key("Font Style"), QString()));
    e.alignment = r.Ranged(s, key("Alignment"), 0, 0, kLastAlignment);
    e.depthHighlight = r.Ranged(s, key("Highlight Depth"), 0, -kMaxDepth, kMaxDepth);
    e.depthShadow = r.Ranged(s, key("Shadow Depth"), 0, -kMaxDepth, kMaxDepth);
    e.directionHighlight = r.Ranged(s, key("Highlight Direction"), 4, 0, kLastDirection);
    e.directionShadow = r.Ranged(s, key("Shadow Direction"), 4, 0, kLastDirection);
    e.colorHighlight = r.Color(s, key("Highlight Color"), QStringLiteral("clWhite"));
    e.colorShadow = r.Color(s, key("Shadow Color"), QStringLiteral("clGray"));
    e.angle = r.Integer(s, key("Angle"), 0);
    e.transparent = r.Boolean(s, key("Transparent"), true);
    e.backColor = r.Color(s, key("Background Color"), QStringLiteral("clWhite"));
    e.borderStyle = r.Ranged(s, key("Border Style"), 0, 0, 1);
    return e;
}

// The caption a label gets: a personal section shows the owner's value when set, else its "Caption"; a
// blank result becomes the section's placeholder. A free-text label keeps its "Caption" as it is.
QString LabelCaption(const LabelEntry& e, int personalIndex, const QStringList& personal)
{
    // Example: a personal section whose owner value is blank and whose Caption is " " gets
    // "<Name>" for index 0. A non-blank owner value is used untrimmed.
    if (personalIndex < 0)
        return e.caption;
    const QString value = personal.value(personalIndex);
    const QString caption = TrimBlank(value).isEmpty() ? e.caption : value;
    return TrimBlank(caption).isEmpty() ? Placeholder(personalIndex) : caption;
}

void BuildEntry(TGBusinessCardPanel32& panel, const LabelEntry& e)
{
    TGGraphicControl* o = Create(panel, Classes().label, e.box,
                                 [](TGGraphicControl& label) { SetProp(label, "Caption", QString()); });
    if (!o)
        return;
    SetProp(*o, "Caption", LabelCaption(e, e.personalIndex, panel.PersonalInformation()));
    // Font values are set on the object's TFont directly, not through the property tables.
    TFont& font = o->Font();
    font.SetSize(e.fontSize);
    font.SetName(e.fontName);
    font.SetColor(e.fontColor);
    font.SetStyle(e.fontStyle);
    SetProp(*o, "Alignment", e.alignment);
    SetProp(*o, "DepthHighlight", e.depthHighlight);
    SetProp(*o, "DepthShadow", e.depthShadow);
    SetProp(*o, "DirectionHighlight", e.directionHighlight);
    SetProp(*o, "DirectionShadow", e.directionShadow);
    SetProp(*o, "colorHighlight", e.colorHighlight);
    SetProp(*o, "colorShadow", e.colorShadow);
    SetProp(*o, "Angle", e.angle);
    SetProp(*o, "Transparent", e.transparent ? 1 : 0);
    SetProp(*o, "BackColor", e.backColor);
    SetProp(*o, "BorderStyle", e.borderStyle);
}

void BuildEntry(TGBusinessCardPanel32& panel, const LogoEntry& e)
{
    // The logo is square with side e.side, which Parse sets to half an inch at screen resolution:
    // 48 pixels at 96 ppi.
    TGGraphicControl* o = Create(panel, Classes().image, QRect(e.topLeft, QSize(e.side, e.side)));
    if (!o)
        return;
    SetProp(*o, "BorderStyle", 0);
    TPicture picture;
    // A drawn placeholder is stored rather than any image, since a description keeps only the
    // logo's bounds.
    picture.SetGraphic(std::make_unique<TBitmap>(LogoPlaceholder(e.side, Screen::PixelsPerInch())));
    SetProp(*o, "Picture.Data", picture.SaveData());
}

// ---- Writing ----------------------------------------------------------------------------------------------

class Writer {
public:
    Writer(ProfileText& text, int ppi, float zoom, QString prefix)
        : m_text(text), m_ppi(ppi), m_zoom(zoom), m_prefix(std::move(prefix)) {}

    void Put(const QString& section, const char* key, const QString& value)
    {
        m_text.SetValue(m_prefix + section, QString::fromLatin1(key), value);
    }
    void Put(const QString& section, const char* key, int value) { Put(section, key, QString::number(value)); }
    void PutBool(const QString& section, const char* key, bool value) { Put(section, key, value ? 1 : 0); }
    void PutColor(const QString& section, const char* key, TColor value) { Put(section, key, ColorText(value)); }
    void PutBounds(const QString& section, const TGGraphicControl& o)
    {
        // Converts screen pixels back to stored units, undoing both the screen's ppi and the
        // panel's zoom.
        Put(section, "Left", ScaleToStored(o.Left(), m_ppi, m_zoom));
        Put(section, "Top", ScaleToStored(o.Top(), m_ppi, m_zoom));
        Put(section, "Width", ScaleToStored(o.Width(), m_ppi, m_zoom));
        Put(section, "Height", ScaleToStored(o.Height(), m_ppi, m_zoom));
    }

    void Label(const TGGraphicControl& o)
    {
        const QString caption = GetString(o, "Caption");
        // A caption that matches a personal rule goes to that section; any other caption gets the
        // next LabelN. Two labels with the same personal caption both write into one section.
        QString section = PersonalSectionForCaption(caption);
        if (section.isEmpty())
            section = QStringLiteral("Label") + QString::number(++m_labels);
        Put(section, "Type", QStringLiteral("psLabel"));
        Put(section, "Caption", caption);
        PutBounds(section, o);
        Put(section, "Font Name", o.Font().Name());
        Put(section, "Font Size", o.Font().Size());
        PutColor(section, "Font Color", o.Font().Color());
        Put(section, "Font Style", FontStyleText(o.Font().Style()));
        Put(section, "Alignment", GetInt(o, "Alignment"));
        Put(section, "Highlight Depth", GetInt(o, "DepthHighlight"));
        Put(section, "Shadow Depth", GetInt(o, "DepthShadow"));
        Put(section, "Highlight Direction", GetInt(o, "DirectionHighlight"));
        Put(section, "Shadow Direction", GetInt(o, "DirectionShadow"));
        // Colours are read as plain integers and written as TColor, by name when one exists.
        PutColor(section, "Highlight Color", GetInt(o, "colorHighlight"));
        PutColor(section, "Shadow Color", GetInt(o, "colorShadow"));
        Put(section, "Angle", GetInt(o, "Angle"));
        PutBool(section, "Transparent", GetInt(o, "Transparent") != 0);
        PutColor(section, "Background Color", GetInt(o, "BackColor"));
        Put(section, "Border Style", GetInt(o, "BorderStyle"));
    }

    void Shape(const TGGraphicControl& o)
    {
        // Shapes are numbered from 1 in the order visited, matching the Shape1..kMaxNumbered
        // sections Parse reads.
        const QString section = QStringLiteral("Shape") + QString::number(++m_shapes);
        const int shape = GetInt(o, "Shape");
        // Type is only a name, and is empty for shape numbers other than 0, 2 and 4. Reading uses
        // the numeric "Shape" value written below.
        Put(section, "Type", ShapeTypeText(shape));
        PutBounds(section, o);
        PutBool(section, "Transparent", GetInt(o, "Transparent") != 0);
        Put(section, "Round Percent", GetInt(o, "RoundPerc"));
        Put(section, "Shape", shape);
        Put(section, "Brush Style", GetInt(o, "Brush.Style"));
        PutColor(section, "Brush Color", GetInt(o, "Brush.Color"));
        PutColor(section, "Pen Color", GetInt(o, "Pen.Color"));
        Put(section, "Pen Width", GetInt(o, "Pen.Width"));
    }

    void Line(const TGGraphicControl& o)
    {
        const QString section = QStringLiteral("Line") + QString::number(++m_lines);
        Put(section, "Type", QStringLiteral("psLine"));
        PutBounds(section, o);
        Put(section, "Line Style", GetInt(o, "LineStyle"));
        PutColor(section, "Pen Color", GetInt(o, "Pen.Color"));
        Put(section, "Pen Width", GetInt(o, "Pen.Width"));
    }

    void Logo(const TGGraphicControl& o)
    {
        // Only the bounds are written. Every image object writes into the single Logo section, and
        // reading draws a placeholder in its place.
        Put(kLogo, "Type", QStringLiteral("psImage"));
        PutBounds(kLogo, o);
    }

private:
    static QString ShapeTypeText(int shape)
    {
        // Only shape numbers 0, 2 and 4 have type names; the rest give an empty string.
        switch (shape) {
        case 0: return QStringLiteral("stRectangle");
        case 2: return QStringLiteral("stRoundRect");
        case 4: return QStringLiteral("stEllipse");
        default: return QString();
        }
    }

    ProfileText& m_text;
    int m_ppi;
    float m_zoom;
    QString m_prefix;   // before every section name: empty for the front
    // Counters for numbered section names, each starting at 1 for every Writer, so front and back
    // number separately.
    int m_shapes = 0;
    int m_lines = 0;
    int m_labels = 0;
};

} // namespace

// ---- Public helpers ---------------------------------------------------------------------------------------

const QStringList& PersonalSections()
{
    // Built once, in the order of kCaptionRules.
    static const QStringList sections = [] {
        QStringList list;
        for (const CaptionRule& rule : kCaptionRules)
            list << QString::fromLatin1(rule.section);
        return list;
    }();
    return sections;
}

QString Placeholder(int personalIndex)
{
    // An index outside the list yields "<>", because value() returns an empty string.
    return QStringLiteral("<%1>").arg(PersonalSections().value(personalIndex));
}

// Every section a description reads, in reading order.
static const QStringList& SectionNames()
{
    // The same order Parse reads in: shapes, lines, personal sections, numbered labels, then Logo
    // and Card Data.
    static const QStringList names = [] {
        QStringList list;
        for (const char* kind : {"Shape", "Line"})
            for (int n = 1; n <= kMaxNumbered; ++n)
                list << QString::fromLatin1(kind) + QString::number(n);
        list << PersonalSections();
        for (int n = 1; n <= kMaxNumbered; ++n)
            list << QStringLiteral("Label") + QString::number(n);
        return list << kLogo << kCardData;
    }();
    return names;
}

const QString kBackSectionPrefix = QStringLiteral("Back ");

// The lower-case names of every section a description reads, the back's included.
static const QSet<QString>& KnownSections()
{
    // Lower-cased so lookups ignore case, with each name also present behind the "Back " prefix.
    static const QSet<QString> known = [] {
        QSet<QString> set;
        for (const QString& name : SectionNames()) {
            set.insert(name.toLower());
            set.insert((kBackSectionPrefix + name).toLower());
        }
        return set;
    }();
    return known;
}

ValueLookup LookupIn(const ProfileText& text)
{
    // A description is asked for some nine hundred keys, so the values of the sections it reads are indexed
    // once; the first occurrence of a key wins, as in the profile text.
    const QSet<QString>& known = KnownSections();
    auto index = std::make_shared<QHash<QString, QString>>();
    for (const QString& section : text.Sections()) {
        const QString name = section.toLower();
        // Sections no description reads are skipped, as are later repeats of a section already
        // indexed.
        if (!known.contains(name) || index->contains(name))
            continue;
        index->insert(name, QString());   // marks the section as indexed
        for (const auto& [key, value] : text.Values(section))
            index->insert(name + u'\n' + key.toLower(), value);
    }
    // The lambda holds the index by shared pointer, so every copy of the lookup keeps it alive.
    // Both names are lowered before the search.
    return [index](const QString& section, const QString& key) -> std::optional<QString> {
        const auto it = index->constFind(section.toLower() + u'\n' + key.toLower());
        return it == index->cend() ? std::nullopt : std::optional<QString>(*it);
    };
}

QString ColorText(TColor color)
{
    if (const std::optional<QString> ident = ColorToIdent(color))
        return *ident;
    // With no name, the colour is written as "$" plus 8 lowercase hex digits. For example
    // 0x00FF8000 becomes "$00ff8000".
    return QStringLiteral("$%1").arg(quint32(color), 8, 16, QLatin1Char('0'));
}

std::optional<TColor> ParseColor(const QString& text)
{
    const QString t = text.trimmed();
    // Colour names are matched without regard to case, before any numeric form is tried.
    if (const std::optional<TColor> named = IdentToColorNoCase(t))
        return named;
    bool ok = false;
    // "$" must be followed by 1 to 8 hex digits, so "$FF" gives 255 and a 9-digit value falls
    // through to the integer parse and fails.
    if (t.startsWith(u'$') && t.size() > 1 && t.size() <= 9) {
        const QString digits = t.mid(1);
        if (digits.startsWith(u'+') || digits.startsWith(u'-'))
            return std::nullopt;
        const quint32 v = digits.toUInt(&ok, 16);
        return ok ? std::optional<TColor>(TColor(v)) : std::nullopt;
    }
    // Otherwise a plain integer. A negative one becomes a TColor as it is.
    if (const std::optional<int> v = Profile::ParseInteger(t))
        return TColor(*v);
    return std::nullopt;
}

QString FontStyleText(TFontStyles styles)
{
    QStringList names;
    if (styles.Contains(fsBold))
        names << QStringLiteral("fsBold");
    if (styles.Contains(fsItalic))
        names << QStringLiteral("fsItalic");
    if (styles.Contains(fsUnderline))
        names << QStringLiteral("fsUnderline");
    // Example: bold and italic give "[fsBold,fsItalic]", and no style gives "[]". Strike-out is
    // not written.
    return u'[' + names.join(u',') + u']';
}

TFontStyles ParseFontStyle(const QString& text)
{
    TFontStyles styles;
    // Matching is by case-sensitive substring, so "fsbold" is not recognised.
    if (text.contains(QLatin1String("fsBold")))
        styles.Include(fsBold);
    if (text.contains(QLatin1String("fsItalic")))
        styles.Include(fsItalic);
    if (text.contains(QLatin1String("fsUnderline")))
        styles.Include(fsUnderline);
    return styles;
}

QString PersonalSectionForCaption(const QString& caption)
{
    // Example: "  Phone One " lowers and trims to "phone one" and returns "Phone1". A caption
    // matching no rule returns an empty string.
    const QString key = TrimBlank(caption).toLower();
    for (const CaptionRule& rule : kCaptionRules) {
        const QString section = QString::fromLatin1(rule.section);
        // The placeholder itself ("<Name>") also stays in its section, so a card made from a template
        // gives that template back.
        if (key == QLatin1String(rule.shortName) || key == QLatin1String(rule.longName)
            || key == QStringLiteral("<%1>").arg(section.toLower()))
            return section;
    }
    return {};
}

int ScaleFromStored(int value, int ppi)
{
    // At the stored resolution values pass unchanged. Otherwise value × ppi / kStoredPixelsPerInch
    // is rounded, with an exact .5 going to the even neighbour.
    if (ppi == kStoredPixelsPerInch)
        return value;
    return int(MulDivHalfEven(value, ppi, kStoredPixelsPerInch));
}

int ScaleToStored(int value, int ppi, float zoom)
{
    if (ppi == kStoredPixelsPerInch && zoom == 1.0f)
        return value;
    // Divides by both ppi and zoom. nearbyint follows the current rounding mode, which by default
    // takes ties to even: at the stored ppi with zoom 2, 101 gives 50.5 and then 50.
    const double scaled = double(value) * kStoredPixelsPerInch / (double(ppi) * double(zoom));
    return int(std::nearbyint(scaled));
}

QImage LogoPlaceholder(int side, int ppi)
{
    QImage image(side, side, QImage::Format_RGB32);
    // A white square with an ellipse drawn over it using the canvas's pen and brush.
    image.fill(Qt::white);
    TCanvas canvas(&image);
    canvas.Ellipse(0, 0, side, side);
    TFont font;
    // Giving the font the screen's ppi makes the 10-point text scale with it.
    font.SetPixelsPerInch(ppi);
    font.SetName(kLogoFont);
    font.SetSize(kLogoFontSize);
    font.SetColor(clBlack);
    canvas.Font().Assign(font);
    // A clear brush keeps the text from painting a background box over the ellipse.
    canvas.Brush().SetStyle(bsClear);
    // Both words start 5 pixels in, at a fifth and at half of the side.
    canvas.TextOut(5, side / 5, QStringLiteral("YOUR"));
    canvas.TextOut(5, side / 2, QStringLiteral("LOGO"));
    return image;
}

Parsed Parse(const ValueLookup& lookup, int ppi, const QString& sectionPrefix)
{
    Parsed parsed;
    const Reader r(lookup, ppi, sectionPrefix);
    auto numbered = [](const char* kind, int n) { return QString::fromLatin1(kind) + QString::number(n); };
    // The first bad value throws and ends reading. Entries read before it stay in parsed.entries,
    // and portrait and background are then left at their defaults.
    try {
        for (int n = 1; n <= kMaxNumbered; ++n)
            if (const auto e = ReadShape(r, numbered("Shape", n)))
                parsed.entries.emplace_back(*e);
        for (int n = 1; n <= kMaxNumbered; ++n)
            if (const auto e = ReadLine(r, numbered("Line", n)))
                parsed.entries.emplace_back(*e);
        for (int i = 0; i < PersonalSections().size(); ++i)
            if (auto e = ReadLabel(r, PersonalSections()[i])) {
                e->personalIndex = i;
                parsed.entries.emplace_back(*e);
            }
        for (int n = 1; n <= kMaxNumbered; ++n)
            if (const auto e = ReadLabel(r, numbered("Label", n)))
                parsed.entries.emplace_back(*e);
        if (const auto logo = r.Bounds(kLogo))
            parsed.entries.emplace_back(LogoEntry{logo->topLeft(), ppi / 2});
        parsed.portrait = r.Boolean(kCardData, QStringLiteral("Portrait Mode"), false);
        parsed.background = r.String(kCardData, QStringLiteral("Background File"), QString());
    } catch (const EDescriptionError& e) {
        parsed.error = QString::fromStdString(e.what());
    }
    return parsed;
}

QString BuildParsed(TGBusinessCardPanel32& panel, const Parsed& parsed)
{
    struct Resume {
        TGBusinessCardPanel32& panel;
        // The destructor resumes painting and repaints even when building throws.
        ~Resume()
        {
            panel.SetPaintingSuspended(false);
            panel.update();
        }
    } resume{panel};
    panel.SetPaintingSuspended(true);
    // Every parsed entry is built before the stored error is thrown, so a failing description
    // still leaves its earlier objects on the panel.
    for (const Entry& entry : parsed.entries)
        std::visit([&panel](const auto& e) { BuildEntry(panel, e); }, entry);
    if (!parsed.error.isEmpty())
        throw EDescriptionError(parsed.error.toStdString());
    // Orientation is set only when the description had no error.
    panel.SetVerticalCard(parsed.portrait);
    return parsed.background;
}

QString Build(TGBusinessCardPanel32& panel, const ValueLookup& lookup)
{
    // The front side: no section prefix.
    return BuildParsed(panel, Parse(lookup, Screen::PixelsPerInch()));
}

bool HasBackSection(const QStringList& sections)
{
    const QSet<QString>& known = KnownSections();
    for (const QString& section : sections) {
        // A back exists only when some section name starts with "Back " (any case) and is one a
        // description reads.
        if (section.startsWith(kBackSectionPrefix, Qt::CaseInsensitive) && known.contains(section.toLower()))
            return true;
    }
    return false;
}

ProfileText Describe(TGBusinessCardPanel32& panel, const QString& backgroundFileName)
{
    ProfileText text;
    DescribeInto(text, panel, backgroundFileName, QString());
    return text;
}

void DescribeInto(ProfileText& text, TGBusinessCardPanel32& panel, const QString& backgroundFileName,
                  const QString& sectionPrefix)
{
    Writer w(text, Screen::PixelsPerInch(), panel.ZoomFactor(), sectionPrefix);
    const QList<TGGraphicControl*> objects = panel.Objects();
    // Objects are visited from last to first, so numbering, and which of two same-section labels
    // writes last, follow that order.
    for (auto it = objects.crbegin(); it != objects.crend(); ++it) {
        const TGGraphicControl& o = **it;
        // The kinds are tested in this order, so an object inheriting from several classes is
        // written as the first one that matches.
        if (TGClassRegistry::InheritsFrom(o, Classes().label))
            w.Label(o);
        else if (TGClassRegistry::InheritsFrom(o, Classes().shape))
            w.Shape(o);
        else if (TGClassRegistry::InheritsFrom(o, Classes().line))
            w.Line(o);
        else if (TGClassRegistry::InheritsFrom(o, Classes().image))
            w.Logo(o);
    }
    w.PutBool(kCardData, "Portrait Mode", panel.VerticalCard());
    // Only the background's file name is stored; its folder is dropped.
    w.Put(kCardData, "Background File", backgroundFileName.isEmpty() ? QString() : QFileInfo(backgroundFileName).fileName());
}

namespace {

ValueLookup ProfileLookup(const Profile& profile)
{
    // Captures the profile by reference, so the lookup may be used only while that profile exists.
    return [&profile](const QString& section, const QString& key) {
        return profile.ValueExists(section, key) ? std::optional<QString>(profile.ReadString(section, key)) : std::nullopt;
    };
}

// Builds through `build`; a bad value's error names the file.
QString BuildNamingFile(const QString& fileName, const std::function<QString()>& build)
{
    try {
        return build();
    } catch (const EDescriptionError& e) {
        // Prefixes the file name, as in "card.ini: [Shape1] ...".
        throw EDescriptionError(QStringLiteral("%1: %2").arg(fileName, QString::fromStdString(e.what())).toStdString());
    }
}

void WriteText(const QString& fileName, const ProfileText& text)
{
    const QByteArray bytes = text.Serialize();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EProfileError(QStringLiteral("cannot write %1: %2").arg(fileName, file.errorString()).toStdString());
}

} // namespace

bool DescriptionHasBack(const QString& fileName)
{
    // Only the section names are read; no values are parsed.
    return HasBackSection(Profile(fileName).ReadSections());
}

QString BuildBackFromDescription(TGBusinessCardPanel32& back, const QString& fileName)
{
    const Profile profile(fileName);
    const ValueLookup lookup = ProfileLookup(profile);
    return BuildNamingFile(fileName, [&] {
        Parsed parsed = Parse(lookup, Screen::PixelsPerInch(), kBackSectionPrefix);
        // Both sides of a card have one orientation: the front's.
        parsed.portrait = Reader(lookup, Screen::PixelsPerInch()).Boolean(kCardData, QStringLiteral("Portrait Mode"), false);
        return BuildParsed(back, parsed);
    });
}

void WriteDescriptionWithBack(const QString& fileName, TGBusinessCardPanel32& front, const QString& frontBackground,
                              TGBusinessCardPanel32* back, const QString& backBackground)
{
    // The front is always described. The back is written into the same text, behind the "Back "
    // prefix.
    ProfileText text = Describe(front, frontBackground);
    // An empty back (no objects, no art) is no back: the card is described as a one-sided card.
    if (back && (back->ObjectCount() > 0 || !backBackground.trimmed().isEmpty()))
        DescribeInto(text, *back, backBackground, kBackSectionPrefix);
    WriteText(fileName, text);
}

} // namespace CardDescription

// ---- The card panel's description operations -------------------------------------------------------------

QString TGBusinessCardPanel32::BuildFromDescription(const QString& fileName)
{
    const Profile profile(fileName);
    // The profile lives on this stack frame for the whole build, which the lookup's reference
    // requires. Returns the description's background file name.
    return CardDescription::BuildNamingFile(fileName, [&] { return CardDescription::Build(*this, CardDescription::ProfileLookup(profile)); });
}

void TGBusinessCardPanel32::WriteDescription(const QString& fileName, const QString& backgroundFileName)
{
    // Writes the front only, with no back sections.
    CardDescription::WriteDescriptionWithBack(fileName, *this, backgroundFileName, nullptr, QString());
}
