// Stored-property tables of the card object classes: order, kinds, defaults, stored rules and accessors.
#include "surface/PropertyTable.h"
#include "surface/DesignPanel.h"
#include "surface/CardObject.h"
#include "surface/StreamValues.h"
#include <QHash>
#include <QVariant>
#include <array>
#include <stdexcept>

namespace {

// Pairs a cursor identifier with the integer stored for it.
struct NamedCursor {
    const char* ident;
    qint32 value;
};

// Lookups scan this table linearly and take the first match. Each value and each identifier
// appears once, so the two conversions round-trip.
constexpr std::array<NamedCursor, 20> kCursorNames{{
    {"crDefault", 0}, {"crArrow", -2}, {"crCross", -3}, {"crIBeam", -4}, {"crSize", -5},
    {"crSizeNESW", -6}, {"crSizeNS", -7}, {"crSizeNWSE", -8}, {"crSizeWE", -9}, {"crUpArrow", -10},
    {"crHourGlass", -11}, {"crDrag", -12}, {"crNoDrop", -13}, {"crHSplit", -14}, {"crVSplit", -15},
    {"crMultiDrag", -16}, {"crSQLWait", -17}, {"crNo", -18}, {"crAppStart", -19}, {"crHelp", -20},
}};

// For example, -3 gives "crCross". A value outside the table gives nullopt.
std::optional<QString> CursorToIdent(qint32 value)
{
    for (const NamedCursor& c : kCursorNames)
        if (c.value == value)
            return QString::fromLatin1(c.ident);
    return std::nullopt;
}

// The comparison is case-sensitive, unlike TEnumType::Ordinal, so "crcross" is not found.
std::optional<qint32> IdentToCursor(const QString& ident)
{
    for (const NamedCursor& c : kCursorNames)
        if (ident == QLatin1String(c.ident))
            return c.value;
    return std::nullopt;
}

// These wrappers give the colour conversions the function-pointer form that TIntIdents takes.
std::optional<QString> ColorIdent(qint32 value) { return ColorToIdent(value); }
std::optional<qint32> IdentColor(const QString& ident) { return IdentToColor(ident); }

// What the registry knows of a class: its own table and, once asked, its whole property list.
struct ClassEntry {
    // The meta object that registered this class name. Lookups compare it so that another class
    // with the same name is not mistaken for this one.
    const QMetaObject* meta = nullptr;
    TPropertyTable table;
};

// classes holds the registered tables. The other three hashes are per-class caches that BuildLists
// fills on demand and Register clears.
struct Registry {
    QHash<QString, ClassEntry> classes;
    QHash<const QMetaObject*, QList<const TPropertyInfo*>> lists;   // cache, cleared on registration
    QHash<const QMetaObject*, QHash<QString, const TPropertyInfo*>> byName;
    QHash<const QMetaObject*, QStringList> subObjects;
};

// The function-local static is created on first use, so registration works from any initialization
// order.
Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

// Builds the cached lookups of a class from its ancestors' tables, oldest first.
void BuildLists(const QMetaObject& meta)
{
    Registry& r = TheRegistry();
    // Prepending while walking up the superclasses puts the root class first, so base properties
    // precede derived ones in the list.
    QList<const QMetaObject*> chain;
    for (const QMetaObject* m = &meta; m; m = m->superClass())
        chain.prepend(m);
    QList<const TPropertyInfo*> list;
    QHash<QString, const TPropertyInfo*> byName;
    QStringList subs;
    for (const QMetaObject* m : chain) {
        const auto it = r.classes.constFind(QString::fromLatin1(m->className()));
        // Ancestors with no table, or whose name belongs to another meta object, add nothing.
        if (it == r.classes.cend() || it->meta != m)
            continue;
        for (const TPropertyInfo& p : it->table.Properties) {
            list.append(&p);
            // Names are keyed in lower case. A derived property with an ancestor's name replaces
            // it in byName, while the list keeps both.
            byName.insert(p.Name.toLower(), &p);
        }
        subs += it->table.SubObjects;
    }
    // Sub-object paths are lowered once here so that IsSubObject compares case-insensitively.
    for (QString& s : subs)
        s = s.toLower();
    r.lists.insert(&meta, list);
    r.byName.insert(&meta, byName);
    r.subObjects.insert(&meta, subs);
}

// The drawable range of an integer property; colours are any 32-bit value.
void AttachRange(const QString& className, TPropertyInfo& p)
{
    // Only Integer properties that have no range yet get one.
    if (p.Kind != TPropKind::Integer || p.Range)
        return;
    // A property using the colour identifiers gets a default range, which takes any 32-bit colour.
    if (p.Idents == &kColorIdents) {
        p.Range = TDrawableRange{};
        return;
    }
    // Every other integer needs an entry under its class and property name. A missing entry is a
    // programming error, so it throws logic_error rather than a stream error.
    p.Range = DrawableRanges::Find(className, p.Name);
    if (!p.Range)
        throw std::logic_error(QStringLiteral("%1.%2 has no drawable range").arg(className, p.Name).toStdString());
}

} // namespace

// Always throws. The message is InvalidValue with no offset, and the cause depends on whether the
// error text contains "too large" in any case.
void RefusePictureData(const QString& error)
{
    const bool tooLarge = error.contains(QLatin1String("too large"), Qt::CaseInsensitive);
    throw EStreamError(StreamText::InvalidValue, -1,
                       tooLarge ? QStringLiteral("picture too large") : QStringLiteral("damaged picture data"));
}

const TIntIdents kColorIdents{&ColorIdent, &IdentColor};
const TIntIdents kCursorIdents{&CursorToIdent, &IdentToCursor};

// An identifier's ordinal is its index in the list, so the order of these lists fixes the numbers
// they stand for.
const TEnumType kBooleanType{QStringLiteral("Boolean"), {QStringLiteral("False"), QStringLiteral("True")}};
const TEnumType kPenStyleType{QStringLiteral("TPenStyle"),
    {QStringLiteral("psSolid"), QStringLiteral("psDash"), QStringLiteral("psDot"), QStringLiteral("psDashDot"),
     QStringLiteral("psDashDotDot"), QStringLiteral("psClear"), QStringLiteral("psInsideFrame")}};
const TEnumType kPenModeType{QStringLiteral("TPenMode"),
    {QStringLiteral("pmBlack"), QStringLiteral("pmWhite"), QStringLiteral("pmNop"), QStringLiteral("pmNot"),
     QStringLiteral("pmCopy"), QStringLiteral("pmNotCopy"), QStringLiteral("pmMergePenNot"),
     QStringLiteral("pmMaskPenNot"), QStringLiteral("pmMergeNotPen"), QStringLiteral("pmMaskNotPen"),
     QStringLiteral("pmMerge"), QStringLiteral("pmNotMerge"), QStringLiteral("pmMask"), QStringLiteral("pmNotMask"),
     QStringLiteral("pmXor"), QStringLiteral("pmNotXor")}};
const TEnumType kBrushStyleType{QStringLiteral("TBrushStyle"),
    {QStringLiteral("bsSolid"), QStringLiteral("bsClear"), QStringLiteral("bsHorizontal"),
     QStringLiteral("bsVertical"), QStringLiteral("bsFDiagonal"), QStringLiteral("bsBDiagonal"),
     QStringLiteral("bsCross"), QStringLiteral("bsDiagCross")}};
const TEnumType kFontPitchType{QStringLiteral("TFontPitch"),
    {QStringLiteral("fpDefault"), QStringLiteral("fpVariable"), QStringLiteral("fpFixed")}};
const TEnumType kFontStyleType{QStringLiteral("TFontStyle"),
    {QStringLiteral("fsBold"), QStringLiteral("fsItalic"), QStringLiteral("fsUnderline"), QStringLiteral("fsStrikeOut")}};
const TEnumType kAlignmentType{QStringLiteral("TAlignment"),
    {QStringLiteral("taLeftJustify"), QStringLiteral("taRightJustify"), QStringLiteral("taCenter")}};
const TEnumType kBorderStyleType{QStringLiteral("TBorderStyle"), {QStringLiteral("bsNone"), QStringLiteral("bsSingle")}};

// The match is case-insensitive and the first hit wins. For example, "psclear" in kPenStyleType
// gives 5.
std::optional<int> TEnumType::Ordinal(const QString& ident) const
{
    for (int i = 0; i < Values.size(); ++i)
        if (Values[i].compare(ident, Qt::CaseInsensitive) == 0)
            return i;
    return std::nullopt;
}

// The integer-like kinds count as default only when a Default is set and equal, so a property
// without one is never default. The other kinds are default when zero or empty, whatever Default
// holds.
bool TPropertyInfo::IsDefault(const TPropValue& value) const
{
    switch (Kind) {
    case TPropKind::Integer:
    case TPropKind::Enumeration:
    case TPropKind::Boolean:
    case TPropKind::Set:
        return Default && std::get<qint32>(value) == *Default;
    case TPropKind::Float:
        return std::get<double>(value) == 0.0;
    case TPropKind::String:
        return std::get<QString>(value).isEmpty();
    case TPropKind::Binary:
        return std::get<QByteArray>(value).isEmpty();
    case TPropKind::StringList:
        return std::get<QStringList>(value).isEmpty();
    }
    return false;
}

namespace PropertyTables {

// Ranges are attached before the registry is touched, so a missing range leaves it unchanged.
// Registering the same meta object again replaces its table, while a different class under the
// same name throws. Every cache is cleared, because any class's list may include this table.
void Register(const QMetaObject& meta, TPropertyTable table)
{
    Registry& r = TheRegistry();
    const QString name = QString::fromLatin1(meta.className());
    for (TPropertyInfo& p : table.Properties)
        AttachRange(name, p);
    const auto it = r.classes.constFind(name);
    if (it != r.classes.cend() && it->meta != &meta)
        throw EStreamError(StreamText::ClassExists.arg(name));
    r.classes.insert(name, ClassEntry{&meta, std::move(table)});
    r.lists.clear();
    r.byName.clear();
    r.subObjects.clear();
}

// The name alone is not enough; it must be registered by this same meta object.
bool IsRegistered(const QMetaObject& meta)
{
    const auto it = TheRegistry().classes.constFind(QString::fromLatin1(meta.className()));
    return it != TheRegistry().classes.cend() && it->meta == &meta;
}

// The returned reference lives in the cache, so the next Register, which clears the cache, ends
// its life.
const QList<const TPropertyInfo*>& PropertiesOf(const QMetaObject& meta)
{
    Registry& r = TheRegistry();
    if (!r.lists.contains(&meta))
        BuildLists(meta);
    return r.lists[&meta];
}

// Case-insensitive. Returns null when neither the class nor its ancestors define the name.
const TPropertyInfo* Find(const QMetaObject& meta, const QString& name)
{
    Registry& r = TheRegistry();
    if (!r.byName.contains(&meta))
        BuildLists(meta);
    return r.byName[&meta].value(name.toLower());
}

bool IsSubObject(const QMetaObject& meta, const QString& path)
{
    Registry& r = TheRegistry();
    if (!r.subObjects.contains(&meta))
        BuildLists(meta);
    return r.subObjects[&meta].contains(path.toLower());
}

} // namespace PropertyTables

namespace {

// Toolkit properties the card objects carry without using them: kept as dynamic properties so that
// they survive a load and save.
qint32 DynamicInt(const QObject& o, const char* name) { return o.property(name).toInt(); }
// A missing dynamic property converts to an empty string, just as DynamicInt gives 0.
QString DynamicString(const QObject& o, const char* name) { return o.property(name).toString(); }

} // namespace

// Builder calls add properties in order, and that order becomes the base class's position in every
// derived list.
void RegisterBaseProperties()
{
    using T = TGGraphicControl;
    TPropertyTable table;
    // Tag and Cursor default to 0 and Hint to empty. Left, Top, Width and Height have no default,
    // so IsDefault never treats their values as default.
    TPropertyTableBuilder<T>(table)
        .Integer("Tag", [](const T& o) { return DynamicInt(o, "Tag"); }, [](T& o, int v) { o.setProperty("Tag", v); }, 0)
        // The stream holds the bounds at zoom 1 whatever the zoom on screen; objects read onto a panel are
        // brought to its zoom by the reader.
        .Integer("Left", [](const T& o) { return o.StoredBounds().left(); }, &T::SetLeft)
        .Integer("Top", [](const T& o) { return o.StoredBounds().top(); }, &T::SetTop)
        .Integer("Width", [](const T& o) { return o.StoredBounds().width(); }, &T::SetWidth)
        .Integer("Height", [](const T& o) { return o.StoredBounds().height(); }, &T::SetHeight)
        .Integer("Cursor", [](const T& o) { return DynamicInt(o, "Cursor"); },
                 [](T& o, int v) { o.setProperty("Cursor", v); }, 0, &kCursorIdents)
        .String("Hint", [](const T& o) { return DynamicString(o, "Hint"); },
                [](T& o, const QString& v) { o.setProperty("Hint", v); })
        .Boolean("Locked", &T::Locked, &T::SetLocked)
        .Boolean("Unselectable", &T::Unselectable, &T::SetUnselectable);
    // Call this once per program. A second call replaces the table and clears the caches again.
    PropertyTables::Register(T::staticMetaObject, std::move(table));
}
