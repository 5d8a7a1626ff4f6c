// Stored-property tables of the card object classes: order, kinds, defaults, stored rules and accessors.
#pragma once
#include "graphics/Picture.h"
#include "platform/Canvas.h"
#include "surface/DrawableRanges.h"
#include "surface/ObjectStreamOps.h"
#include "platform/Color.h"
#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <variant>

// How a property's value travels in the stream.
enum class TPropKind : quint8 {
    Integer,      // int8/16/32, or an identifier when the value has a name (colours, cursors)
    Enumeration,  // identifier of the element
    Boolean,      // false / true tags
    Set,          // set of identifiers; the value is a bit mask of ordinals 0..31
    Float,        // extended; left out when 0
    String,       // string / long string; left out when empty
    Binary,       // a defined byte block ("Picture.Data"); left out when empty
    StringList,   // a defined list of strings ("Items.Strings"); left out when empty
};


// Element identifiers of an enumeration (or a set's member type), by ordinal.
struct TEnumType {
    QString Name;
    QStringList Values;
    std::optional<int> Ordinal(const QString& ident) const;  // case-insensitive, as identifiers are
};

// Named values of an integer type: colours by the colour table, cursors by the cursor names.
struct TIntIdents {
    std::optional<QString> (*ToIdent)(qint32 value);
    std::optional<qint32> (*FromIdent)(const QString& ident);
};
extern const TIntIdents kColorIdents;
extern const TIntIdents kCursorIdents;

// Shared enumerations of the stored sub-objects and of the text-like objects.
extern const TEnumType kBooleanType;
extern const TEnumType kPenStyleType;
extern const TEnumType kPenModeType;
extern const TEnumType kBrushStyleType;
extern const TEnumType kFontPitchType;
extern const TEnumType kFontStyleType;
extern const TEnumType kAlignmentType;
extern const TEnumType kBorderStyleType;

// A property value on its way between the stream and an object: integers, enumerations, booleans and
// set masks are qint32; floats double; strings QString; byte blocks QByteArray; string lists QStringList.
using TPropValue = std::variant<qint32, double, QString, QByteArray, QStringList>;

struct TPropertyInfo {
    QString Name;                           // "Left", or dotted for a sub-object's property ("Font.Color")
    TPropKind Kind = TPropKind::Integer;
    const TEnumType* Enum = nullptr;        // Enumeration and Set
    const TIntIdents* Idents = nullptr;     // Integer with named values
    std::optional<qint32> Default;          // none: always written (ordinal types)
    std::optional<TDrawableRange> Range;    // Integer: from the drawable ranges when the table is registered
    std::function<bool(const QObject&)> Stored;   // empty: stored
    std::function<TPropValue(const QObject&)> Get;
    std::function<void(QObject&, const TPropValue&)> Set;

    // The writer asks IsStored first, then leaves out a value equal to the default (ordinal kinds), 0 (floats)
    // or empty (strings, byte blocks, string lists).
    bool IsStored(const QObject& object) const { return !Stored || Stored(object); }
    bool IsDefault(const TPropValue& value) const;
    // True when the writer leaves the property out for this object (both checks above).
    bool Skipped(const QObject& object) const { return !IsStored(object) || IsDefault(Get(object)); }
};

// The stored properties one class adds to those of its ancestors, in writing order, and the names of the
// sub-objects ("Font", "Pen") whose dotted properties it holds.
struct TPropertyTable {
    QList<TPropertyInfo> Properties;
    QStringList SubObjects;
};

// Tables by class (metaobject). The properties of a class are those of each ancestor's table from the
// oldest one down, then its own; a class without a table of its own adds nothing.
namespace PropertyTables {
// Registers the table of a class. The same class again replaces its table; a different class with a
// name already registered throws EStreamError("A class named %s already exists").
// Each integer property takes its range from the drawable ranges (colours are any value) unless the builder
// gave one; one without either is a programming error (std::logic_error).
void Register(const QMetaObject& meta, TPropertyTable table);
bool IsRegistered(const QMetaObject& meta);
// All stored properties of a class in writing order.
const QList<const TPropertyInfo*>& PropertiesOf(const QMetaObject& meta);
// The property of that dotted name, or nullptr.
const TPropertyInfo* Find(const QMetaObject& meta, const QString& name);
// True when path ("Font") names a sub-object of the class.
bool IsSubObject(const QMetaObject& meta, const QString& path);
} // namespace PropertyTables

// Builds a table for class T from getters and setters (member function pointers or lambdas taking
// const T& / T&). A sub-object builder writes dotted names and applies its stored rule to every entry.
template <class T>
class TPropertyTableBuilder {
public:
    using StoredRule = std::function<bool(const T&)>;

    explicit TPropertyTableBuilder(TPropertyTable& table, QString prefix = {}, StoredRule stored = {})
        : m_table(table), m_prefix(std::move(prefix)), m_stored(std::move(stored)) {}

    template <class G, class S>
    TPropertyTableBuilder& Integer(const QString& name, G get, S set, std::optional<qint32> def = std::nullopt,
                                   const TIntIdents* idents = nullptr)
    {
        TPropertyInfo& p = Add(name, TPropKind::Integer, def);
        p.Idents = idents;
        BindOrdinal<int>(p, get, set);
        return *this;
    }
    template <class G, class S>
    TPropertyTableBuilder& Color(const QString& name, G get, S set, std::optional<TColor> def = std::nullopt)
    {
        return Integer(name, get, set, def, &kColorIdents);
    }
    template <class E, class G, class S>
    TPropertyTableBuilder& Enumeration(const QString& name, const TEnumType& type, G get, S set,
                                       std::optional<E> def = std::nullopt)
    {
        TPropertyInfo& p = Add(name, TPropKind::Enumeration, def ? std::optional<qint32>(qint32(*def)) : std::nullopt);
        p.Enum = &type;
        BindOrdinal<E>(p, get, set);
        return *this;
    }
    template <class G, class S>
    TPropertyTableBuilder& Boolean(const QString& name, G get, S set, std::optional<bool> def = std::nullopt)
    {
        TPropertyInfo& p = Add(name, TPropKind::Boolean, def ? std::optional<qint32>(*def ? 1 : 0) : std::nullopt);
        p.Enum = &kBooleanType;
        BindOrdinal<bool>(p, get, set);
        return *this;
    }
    // get returns and set takes the bit mask of member ordinals.
    template <class G, class S>
    TPropertyTableBuilder& Set(const QString& name, const TEnumType& memberType, G get, S set,
                               std::optional<qint32> def = std::nullopt)
    {
        TPropertyInfo& p = Add(name, TPropKind::Set, def);
        p.Enum = &memberType;
        BindOrdinal<qint32>(p, get, set);
        return *this;
    }
    template <class G, class S>
    TPropertyTableBuilder& Float(const QString& name, G get, S set)
    {
        return Bind<double>(Add(name, TPropKind::Float, std::nullopt), get, set);
    }
    template <class G, class S>
    TPropertyTableBuilder& String(const QString& name, G get, S set)
    {
        return Bind<QString>(Add(name, TPropKind::String, std::nullopt), get, set);
    }
    template <class G, class S>
    TPropertyTableBuilder& Binary(const QString& name, G get, S set)
    {
        return Bind<QByteArray>(Add(name, TPropKind::Binary, std::nullopt), get, set);
    }
    template <class G, class S>
    TPropertyTableBuilder& StringList(const QString& name, G get, S set)
    {
        return Bind<QStringList>(Add(name, TPropKind::StringList, std::nullopt), get, set);
    }

    // The range of the last added integer, for a class outside the card objects (a test's probe); the card
    // object classes take theirs from the drawable-range table when they are registered.
    TPropertyTableBuilder& Within(TDrawableRange range)
    {
        m_table.Properties.last().Range = range;
        return *this;
    }

    // A sub-object: its properties are added through the returned builder under "name.".
    TPropertyTableBuilder SubObject(const QString& name, StoredRule stored = {})
    {
        m_table.SubObjects.append(m_prefix + name);
        StoredRule combined = stored;
        if (m_stored && stored)
            combined = [outer = m_stored, stored](const T& o) { return outer(o) && stored(o); };
        else if (m_stored)
            combined = m_stored;
        return TPropertyTableBuilder(m_table, m_prefix + name + u'.', std::move(combined));
    }

private:
    static const T& Of(const QObject& o) { return static_cast<const T&>(o); }
    static T& Of(QObject& o) { return static_cast<T&>(o); }

    TPropertyInfo& Add(const QString& name, TPropKind kind, std::optional<qint32> def)
    {
        TPropertyInfo p;
        p.Name = m_prefix + name;
        p.Kind = kind;
        p.Default = def;
        if (m_stored)
            p.Stored = [rule = m_stored](const QObject& o) { return rule(Of(o)); };
        m_table.Properties.append(std::move(p));
        return m_table.Properties.last();
    }
    template <class V, class G, class S>
    void BindOrdinal(TPropertyInfo& p, G get, S set)
    {
        p.Get = [get](const QObject& o) { return TPropValue(qint32(std::invoke(get, Of(o)))); };
        p.Set = [set](QObject& o, const TPropValue& v) { std::invoke(set, Of(o), static_cast<V>(std::get<qint32>(v))); };
    }
    template <class V, class G, class S>
    TPropertyTableBuilder& Bind(TPropertyInfo& p, G get, S set)
    {
        p.Get = [get](const QObject& o) { return TPropValue(V(std::invoke(get, Of(o)))); };
        p.Set = [set](QObject& o, const TPropValue& v) { std::invoke(set, Of(o), std::get<V>(v)); };
        return *this;
    }

    TPropertyTable& m_table;
    QString m_prefix;
    StoredRule m_stored;
};

// The stored properties of the shared sub-objects. access gives the sub-object of an object (T&).
template <class T, class Access>
void AddFontProperties(TPropertyTableBuilder<T> font, Access access)
{
    auto of = [access](const T& o) -> TFont& { return access(const_cast<T&>(o)); };
    font.Color("Color", [of](const T& o) { return of(o).Color(); }, [of](T& o, TColor c) { of(o).SetColor(c); })
        .Integer("Height", [of](const T& o) { return of(o).Height(); }, [of](T& o, int h) { of(o).SetHeight(h); })
        .String("Name", [of](const T& o) { return of(o).Name(); }, [of](T& o, const QString& n) { of(o).SetName(n); })
        .template Enumeration<TFontPitch>("Pitch", kFontPitchType, [of](const T& o) { return of(o).Pitch(); },
                                          [of](T& o, TFontPitch p) { of(o).SetPitch(p); }, fpDefault)
        .Set("Style", kFontStyleType, [of](const T& o) { return qint32(of(o).Style().Bits()); },
             [of](T& o, qint32 bits) { of(o).SetStyle(TFontStyles::FromBits(quint8(bits))); });
}

template <class T, class Access>
void AddPenProperties(TPropertyTableBuilder<T> pen, Access access)
{
    auto of = [access](const T& o) -> TPen& { return access(const_cast<T&>(o)); };
    pen.Color("Color", [of](const T& o) { return of(o).Color(); }, [of](T& o, TColor c) { of(o).SetColor(c); }, clBlack)
        .template Enumeration<TPenMode>("Mode", kPenModeType, [of](const T& o) { return of(o).Mode(); },
                                        [of](T& o, TPenMode m) { of(o).SetMode(m); }, pmCopy)
        .template Enumeration<TPenStyle>("Style", kPenStyleType, [of](const T& o) { return of(o).Style(); },
                                         [of](T& o, TPenStyle s) { of(o).SetStyle(s); }, psSolid)
        .Integer("Width", [of](const T& o) { return of(o).Width(); }, [of](T& o, int w) { of(o).SetWidth(w); }, 1);
}

template <class T, class Access>
void AddBrushProperties(TPropertyTableBuilder<T> brush, Access access)
{
    auto of = [access](const T& o) -> TBrush& { return access(const_cast<T&>(o)); };
    brush.Color("Color", [of](const T& o) { return of(o).Color(); }, [of](T& o, TColor c) { of(o).SetColor(c); }, clWhite)
        .template Enumeration<TBrushStyle>("Style", kBrushStyleType, [of](const T& o) { return of(o).Style(); },
                                           [of](T& o, TBrushStyle s) { of(o).SetStyle(s); }, bsSolid);
}

// Refuses picture data that could not be read, naming the cause after the stream's error text.
[[noreturn]] void RefusePictureData(const QString& error);

// "Data" of a picture sub-object: the graphic's class name and data; malformed data is a read error.
template <class T, class Access>
void AddPictureProperties(TPropertyTableBuilder<T> picture, Access access)
{
    auto of = [access](const T& o) -> TPicture& { return access(const_cast<T&>(o)); };
    picture.Binary("Data", [of](const T& o) { return of(o).SaveData(); }, [of](T& o, const QByteArray& data) {
        QString error;
        if (!of(o).LoadData(data, &error))
            RefusePictureData(error);
    });
}

// Registers the table of the card object base (the properties every stored class starts with).
void RegisterBaseProperties();
