// TGLabelObjectFiler: writes card objects into the object stream and reads them back onto a design panel.
#include "surface/ObjectFiler.h"
#include "surface/ClassRegistry.h"
#include "surface/SelectionFrame.h"
#include "surface/DesignPanel.h"
#include "surface/CardObject.h"
#include "platform/FileRead.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <memory>

namespace {

// Far above any real card (a 12-megapixel photo is 36 MB); a larger file is refused before it is read whole.
constexpr qint64 kMaxCardFileBytes = 512LL * 1024 * 1024;

// Marks an object as being written for the lifetime of the guard.
class WritingGuard {
public:
    // Sets csWriting on construction and clears it in the destructor, so the flag is dropped even
    // when a write throws partway through an object; copying is deleted so the flag is never
    // cleared twice.
    explicit WritingGuard(TGGraphicControl& object) : m_object(object) { m_object.SetState(csWriting, true); }
    ~WritingGuard() { m_object.SetState(csWriting, false); }
    WritingGuard(const WritingGuard&) = delete;
    WritingGuard& operator=(const WritingGuard&) = delete;
private:
    TGGraphicControl& m_object;
};

// Writes a value in the form ReadValue expects for the same kind; an integer that has a name in
// Idents is written as that identifier and any other integer as a number.
void WriteValue(TStreamWriter& writer, const TPropertyInfo& info, const TPropValue& value)
{
    switch (info.Kind) {
    case TPropKind::Integer: {
        const qint32 v = std::get<qint32>(value);
        if (info.Idents)
            if (const auto ident = info.Idents->ToIdent(v)) {
                writer.WriteIdent(*ident);
                return;
            }
        writer.WriteInteger(v);
        return;
    }
    case TPropKind::Enumeration: {
        const qint32 v = std::get<qint32>(value);
        // An ordinal outside the enum's value list has no name, so it is written as a plain
        // integer.
        if (v >= 0 && v < info.Enum->Values.size())
            writer.WriteIdent(info.Enum->Values[v]);
        else
            writer.WriteInteger(v);
        return;
    }
    case TPropKind::Boolean:
        writer.WriteBoolean(std::get<qint32>(value) != 0);
        return;
    case TPropKind::Set: {
        const auto bits = quint32(std::get<qint32>(value));
        QStringList members;
        // Each set bit up to 32 names one enum value; for example, bits 5 with values {A, B, C}
        // writes [A, C], and bits beyond the value list are dropped.
        for (int i = 0; i < info.Enum->Values.size() && i < 32; ++i)
            if (bits & (1u << i))
                members.append(info.Enum->Values[i]);
        writer.WriteSet(members);
        return;
    }
    case TPropKind::Float:
        writer.WriteExtended(std::get<double>(value));
        return;
    case TPropKind::String:
        writer.WriteString(std::get<QString>(value));
        return;
    case TPropKind::Binary:
        writer.WriteBinary(std::get<QByteArray>(value));
        return;
    case TPropKind::StringList:
        writer.WriteStringList(std::get<QStringList>(value));
        return;
    }
}

qint32 ReadNamedInteger(TStreamReader& reader, const TPropertyInfo& info)
{
    // A number is read as is; an identifier is mapped back through Idents, and an identifier it
    // does not know is reported as InvalidValue.
    if (reader.PeekValueType() != TValueType::vaIdent || !info.Idents)
        return reader.ReadInteger();
    const auto value = info.Idents->FromIdent(reader.ReadIdent());
    if (!value)
        reader.Fail(StreamText::InvalidValue);
    return *value;
}

qint32 ReadOrdinal(TStreamReader& reader, const TEnumType& type)
{
    // The stream holds the value's name, so an identifier missing from the enum is reported as
    // InvalidValue.
    const auto ordinal = type.Ordinal(reader.ReadIdent());
    if (!ordinal)
        reader.Fail(StreamText::InvalidValue);
    return *ordinal;
}

qint32 ReadSetBits(TStreamReader& reader, const TEnumType& type)
{
    quint32 bits = 0;
    // Rebuilds the mask that WriteValue split up: [A, C] with values {A, B, C} gives bits 1|4 = 5;
    // an unknown member or one at ordinal 32 or above is reported.
    for (const QString& member : reader.ReadSet()) {
        const auto ordinal = type.Ordinal(member);
        if (!ordinal || *ordinal >= 32)
            reader.Fail(StreamText::InvalidValue);
        bits |= 1u << *ordinal;
    }
    return qint32(bits);
}

// An integer read from the stream, brought into the property's drawable range by the range's rule.
qint32 InRange(const TPropertyInfo& info, qint32 value)
{
    // Values with no range, or already inside it, pass unchanged.
    if (!info.Range || info.Range->Contains(value))
        return value;
    switch (info.Range->Rule) {
    case TRangeRule::Clamp: return info.Range->Clamped(value);
    // The Setter rule passes an out-of-range value on unchanged to the property's own setter.
    case TRangeRule::Setter: return value;
    case TRangeRule::Refuse: break;
    }
    // Offset -1 means the position is unknown here; ReadProperty replaces it with the position
    // where the value began.
    throw EStreamError(StreamText::InvalidValue, -1, QStringLiteral("%1 out of range").arg(info.Name));
}

// The value the writer stores: an integer is clamped into its drawable range, so that what is written
// reads back as itself.
TPropValue WritableValue(const TPropertyInfo& info, TPropValue value)
{
    // Clamp and Refuse ranges are clamped before writing, so a Refuse property never stores a
    // value that InRange would throw on when read back; Setter values are written as they are,
    // matching InRange.
    if (info.Kind == TPropKind::Integer && info.Range && info.Range->Rule != TRangeRule::Setter)
        value = info.Range->Clamped(std::get<qint32>(value));
    return value;
}

TPropValue ReadValue(TStreamReader& reader, const TPropertyInfo& info)
{
    switch (info.Kind) {
    case TPropKind::Integer:
        return InRange(info, ReadNamedInteger(reader, info));
    case TPropKind::Enumeration:
    case TPropKind::Boolean:
        return ReadOrdinal(reader, *info.Enum);
    case TPropKind::Set:
        return ReadSetBits(reader, *info.Enum);
    case TPropKind::Float:
        return reader.ReadFloat();
    case TPropKind::String:
        return reader.ReadString();
    case TPropKind::Binary:
        return reader.ReadBinary();
    case TPropKind::StringList:
        return reader.ReadStringList();
    }
    reader.Fail(StreamText::InvalidValue);
}

} // namespace

TGLabelObjectFiler::TGLabelObjectFiler(QObject* owner, bool paste) : m_owner(owner), m_paste(paste) {}

// --- writing ---------------------------------------------------------------------------------

void TGLabelObjectFiler::WriteObject(TStreamWriter& writer, TGGraphicControl& object)
{
    WritingGuard guard(object);
    writer.WriteSignature();
    writer.WriteShortString(object.ClassName());
    writer.WriteShortString(object.Name());
    // Properties are written by name in table order; those not stored and those equal to their
    // default after clamping are left out, so reading leaves them at the new object's defaults.
    for (const TPropertyInfo* info : PropertyTables::PropertiesOf(*object.metaObject())) {
        if (!info->IsStored(object))
            continue;
        const TPropValue value = WritableValue(*info, info->Get(object));
        if (info->IsDefault(value))
            continue;
        writer.WriteShortString(info->Name);
        WriteValue(writer, *info, value);
    }
    // The two list ends mirror ReadComponent's two loops: one closes the property list, the other
    // closes an empty child list.
    writer.WriteListEnd();   // end of properties
    writer.WriteListEnd();   // no children
}

QByteArray TGLabelObjectFiler::WriteObjects(const QList<TGGraphicControl*>& objects)
{
    TStreamWriter writer;
    // The objects are framed as one list; ReadObjects expects this list begin, a signature before
    // each object and the closing list end.
    writer.WriteListBegin();
    for (TGGraphicControl* object : objects)
        WriteObject(writer, *object);
    writer.WriteListEnd();
    return writer.TakeBytes();
}

// --- reading ---------------------------------------------------------------------------------

void TGLabelObjectFiler::CollectOwnerNames()
{
    // Names are gathered afresh for each read; the counter restarts at 0, so FreshName's search
    // begins at Component0.
    m_ownerNames.clear();
    m_nextNumber = 0;
    if (!m_owner)
        return;
    for (const QObject* child : m_owner->children())
        if (!child->objectName().isEmpty())
            m_ownerNames.insert(child->objectName());
}

// "Component" with the lowest free number 0 ... 1000; the stored name only when all are taken.
QString TGLabelObjectFiler::FreshName(const QString& storedName)
{
    // m_nextNumber persists between calls in one read, so the search resumes where the last name
    // was found; with Component0 and Component1 taken, two objects get Component2 and Component3.
    for (; m_nextNumber <= kMaxNameNumber; ++m_nextNumber) {
        const QString candidate = QStringLiteral("Component") + QString::number(m_nextNumber);
        if (!m_ownerNames.contains(candidate))
            return candidate;
    }
    // A name that is taken too would break the owner's unique names: the object stays unnamed then.
    return m_ownerNames.contains(storedName) ? QString() : storedName;
}

void TGLabelObjectFiler::ReadProperty(TStreamReader& reader, TGGraphicControl& object)
{
    // The start of the property name is kept as the offset for path and unknown-property errors.
    const qint64 start = reader.Position();
    const QString name = reader.ReadShortString();
    const QMetaObject& meta = *object.metaObject();
    // Every dotted prefix must be a sub-object: for "A.B.C", both "A" and "A.B" are checked before
    // the full name is looked up.
    for (qsizetype dot = name.indexOf(u'.'); dot >= 0; dot = name.indexOf(u'.', dot + 1))
        if (!PropertyTables::IsSubObject(meta, name.left(dot)))
            throw EStreamError(StreamText::InvalidPath, start);
    const TPropertyInfo* info = PropertyTables::Find(meta, name);
    if (!info)
        throw EStreamError(StreamText::NoProperty, start);
    const qint64 valueStart = reader.Position();
    try {
        // Errors thrown while reading or setting the value that carry no position of their own get
        // the value's start position, so every error points into the stream.
        info->Set(object, ReadValue(reader, *info));
    } catch (const EStreamError& e) {
        // A setter or a range refuses a value (picture bytes, rich text) without knowing where it lay.
        throw EStreamError(QString::fromStdString(e.what()), e.offset() >= 0 ? e.offset() : valueStart, e.cause());
    }
}

// Child records of a component: card objects never have any; they are read over without creating anything.
void TGLabelObjectFiler::SkipComponent(TStreamReader& reader, int depth)
{
    // The depth limit stops deeply nested child records from recursing without bound.
    if (depth > kMaxValueNesting)
        reader.Fail(StreamText::InvalidFormat);
    reader.ReadPrefix();
    reader.ReadShortString();
    reader.ReadShortString();
    // Property names and values are consumed without being looked up, so unknown classes or
    // properties inside child records never cause errors.
    while (!reader.EndOfList()) {
        reader.ReadShortString();
        reader.SkipValue();
    }
    while (!reader.EndOfList())
        SkipComponent(reader, depth + 1);
}

TGGraphicControl* TGLabelObjectFiler::ReadComponent(TStreamReader& reader, TGBasePanel* parent)
{
    const qint64 start = reader.Position();
    // The fields are read in the order WriteObject writes them: class name, then stored name, then
    // the property list, then the child list.
    reader.ReadPrefix();   // flags and child position concern nested forms, not card objects
    const QString className = reader.ReadShortString();
    const QString storedName = reader.ReadShortString();
    const TGClassRegistry& classes = TGClassRegistry::Instance();
    if (!classes.IsRegistered(className))
        throw EStreamError(StreamText::ClassNotFound.arg(className), start);
    // The unique_ptr destroys the object if a property read throws, so a half-read object is never
    // handed back; it is released only after the whole record has been read.
    std::unique_ptr<TGGraphicControl> object(classes.Create(className, m_owner));
    if (!object)
        throw EStreamError(StreamText::ClassNotFound.arg(className), start);
    // csLoading stays set past this method and is cleared in Complete; csReading covers only the
    // property reads.
    object->SetState(csLoading, true);
    // The stored name is kept only when every numbered name is taken, so read objects are normally
    // renamed.
    const QString name = FreshName(storedName);
    object->SetName(name);
    object->SetState(csReading, true);
    object->SetParentPanel(parent);
    while (!reader.EndOfList())
        ReadProperty(reader, *object);
    while (!reader.EndOfList())
        SkipComponent(reader, 1);
    object->SetState(csReading, false);
    // Pasted objects are shifted by kPasteOffset on both axes once their stored bounds have been
    // read, so a paste does not exactly cover its source.
    if (m_paste) {
        object->SetTop(object->Top() + kPasteOffset);
        object->SetLeft(object->Left() + kPasteOffset);
    }
    // Recording the name makes later objects in the same read avoid it; an unnamed object reserves
    // nothing.
    if (!name.isEmpty())
        m_ownerNames.insert(name);
    return object.release();
}

// Completion step: each object leaves the loading state and builds what it builds once loaded.
void TGLabelObjectFiler::Complete(const QList<TGGraphicControl*>& objects)
{
    // Loaded runs before the zoom is adopted, so an object builds its parts from the stored
    // bounds; objects without a panel keep their zoom-1 geometry.
    for (TGGraphicControl* object : objects) {
        object->SetState(csLoading, false);
        object->Loaded();
        // The stream holds bounds at zoom 1: this is the one place where objects read onto a panel (open,
        // paste, clone, undo) take the panel's zoom, once they are whole.
        if (TGBasePanel* panel = object->Panel())
            object->AdoptStoredGeometry(panel->ZoomFactor());
    }
}

QList<TGGraphicControl*> TGLabelObjectFiler::ReadObjects(QByteArrayView data, TGBasePanel* parent)
{
    // Owner names are collected before any object is created, so names given during this read are
    // added on top of them.
    CollectOwnerNames();
    TStreamReader reader(data);
    QList<TGGraphicControl*> read;
    try {
        reader.ReadListBegin();
        while (!reader.EndOfList()) {
            reader.ReadSignature();
            read.append(ReadComponent(reader, parent));
        }
    } catch (const EStreamError&) {
        // The objects read before the error stay on the panel; they are completed so that they work
        // like any other (context menu, notifications), instead of staying half-loaded.
        Complete(read);
        throw;
    }
    Complete(read);
    return read;
}

// --- files -----------------------------------------------------------------------------------

void TGLabelObjectFiler::WriteFile(const QString& fileName, const QByteArray& bytes)
{
    QSaveFile file(fileName);
    // QSaveFile replaces the target only on commit, so a failed open, a short write or a failed
    // commit leaves any earlier file untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EStreamError(StreamText::CannotCreate.arg(fileName));
}

std::optional<QByteArray> TGLabelObjectFiler::ReadFile(const QString& fileName)
{
    // A missing file is not an error here: LoadObjects then does nothing, while ResaveDocument
    // reports CannotOpen.
    if (!QFile::exists(fileName))
        return std::nullopt;
    // Only a regular file: a device or a pipe could block or never end.
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
        throw EStreamError(StreamText::CannotOpen.arg(fileName));
    // A result longer than the cap is taken as a file that is too large, and nothing is parsed.
    QByteArray bytes = ReadCapped(file, kMaxCardFileBytes);
    if (bytes.size() > kMaxCardFileBytes)
        throw EStreamError(StreamText::TooLarge.arg(fileName));
    return bytes;
}

void TGLabelObjectFiler::SaveAllObjects(TGBasePanel& panel, const QString& fileName)
{
    // Objects are written in the panel's Objects() order, and reading appends them in that same
    // order.
    WriteFile(fileName, WriteObjects(panel.Objects()));
}

void TGLabelObjectFiler::LoadObjects(TGBasePanel& parent, const QString& fileName)
{
    if (const auto bytes = ReadFile(fileName))
        ReadObjects(*bytes, &parent);
}

void TGLabelObjectFiler::SaveSelection(TGHandle& handle, const QString& fileName)
{
    // With nothing selected, no file is written, so an existing file keeps its contents.
    if (handle.SelectedCount() > 0)
        WriteFile(fileName, WriteObjects(handle.Selection()));
}

void TGLabelObjectFiler::Paste(TGBasePanel& parent, const QString& fileName)
{
    // The flag is set here as well, so Paste shifts objects even on a filer built without the
    // paste flag.
    m_paste = true;
    LoadObjects(parent, fileName);
}

void TGLabelObjectFiler::SaveObject(TGGraphicControl& object, const QString& fileName)
{
    WriteFile(fileName, WriteObjects({&object}));
}

TGGraphicControl* TGLabelObjectFiler::CloneThroughMemory(TGGraphicControl& object)
{
    // The object goes through the same byte format as a file, read under the source's owner and
    // onto its panel, with no paste offset, so the clone sits on top of the original under a fresh
    // name.
    const QByteArray bytes = WriteObjects({&object});
    m_owner = object.Owner();
    m_paste = false;
    const QList<TGGraphicControl*> read = ReadObjects(bytes, object.Panel());
    // The clone is the last object read, and nullptr when the read produced none.
    return read.isEmpty() ? nullptr : read.last();
}

// --- the panel's stream operations -----------------------------------------------------------

namespace {

class TObjectFilerOps final : public IObjectStreamOps {
public:
    void SaveAll(TGBasePanel& panel, const QString& fileName) override
    {
        // Each operation builds a fresh filer, so collected names and the paste flag never carry
        // over from one operation to the next.
        TGLabelObjectFiler(panel.ObjectOwner()).SaveAllObjects(panel, fileName);
    }
    void LoadObjects(TGBasePanel& panel, const QString& fileName) override
    {
        TGLabelObjectFiler(panel.ObjectOwner()).LoadObjects(panel, fileName);
    }
    void SaveSelection(TGBasePanel& panel, const QString& fileName) override
    {
        // A panel without a handle has no selection, so nothing is saved.
        if (panel.Handle())
            TGLabelObjectFiler(panel.ObjectOwner()).SaveSelection(*panel.Handle(), fileName);
    }
    void SaveObject(TGGraphicControl& object, const QString& fileName) override
    {
        TGLabelObjectFiler(object.Owner()).SaveObject(object, fileName);
    }
    void Paste(TGBasePanel& panel, const QString& fileName) override
    {
        TGLabelObjectFiler(panel.ObjectOwner(), true).Paste(panel, fileName);
    }
    TGGraphicControl* Clone(TGGraphicControl& object) override
    {
        return TGLabelObjectFiler(object.Owner()).CloneThroughMemory(object);
    }
};

} // namespace

void InstallObjectFiler()
{
    // The static object outlives every use of the pointer handed to ObjectStream, and base
    // properties are registered only if no table exists for the base class yet.
    static TObjectFilerOps ops;
    if (!PropertyTables::IsRegistered(TGGraphicControl::staticMetaObject))
        RegisterBaseProperties();
    ObjectStream::Install(&ops);
}

void ResaveDocument(const QString& in, const QString& out)
{
    // The objects are read under a new, empty owner and with no panel, so they are named
    // Component0, Component1 and so on, and never take a panel's zoom.
    QObject owner;
    TGLabelObjectFiler reader(&owner);
    const auto bytes = TGLabelObjectFiler::ReadFile(in);
    if (!bytes)
        throw EStreamError(StreamText::CannotOpen.arg(in));
    // Writing goes back through WritableValue, so out-of-range integers are clamped and properties
    // at their defaults are dropped from the output.
    TGLabelObjectFiler::WriteFile(out, TGLabelObjectFiler::WriteObjects(reader.ReadObjects(*bytes, nullptr)));
}
