// TGLabelObjectFiler: writes card objects into the object stream and reads them back onto a design panel.
#pragma once
#include "surface/ObjectStreamOps.h"
#include "surface/PropertyTable.h"
#include "surface/StreamValues.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <optional>

class TGBasePanel;
class TGGraphicControl;
class TGHandle;

// One filer serves one operation. The owner is the component whose children the objects read become (and
// among whose children their names must be unique); with the paste flag every object read moves 15 pixels
// right and down.
class TGLabelObjectFiler {
public:
    explicit TGLabelObjectFiler(QObject* owner = nullptr, bool paste = false);

    // Memory level: list begin, one record per object, list end.
    static QByteArray WriteObjects(const QList<TGGraphicControl*>& objects);
    static void WriteObject(TStreamWriter& writer, TGGraphicControl& object);
    // Reads a whole stream, creating the objects with the filer's owner on parent (may be null). Throws
    // EStreamError; the objects read before the failing one stay and are completed.
    QList<TGGraphicControl*> ReadObjects(QByteArrayView data, TGBasePanel* parent);

    // File level. Files are replaced atomically: a failed save leaves the previous file as it was.
    void SaveAllObjects(TGBasePanel& panel, const QString& fileName);
    void LoadObjects(TGBasePanel& parent, const QString& fileName);     // nothing when the file is missing
    void SaveSelection(TGHandle& handle, const QString& fileName);      // nothing when nothing is selected
    void Paste(TGBasePanel& parent, const QString& fileName);           // as LoadObjects, moved by 15 pixels
    void SaveObject(TGGraphicControl& object, const QString& fileName);
    // A copy of the object through a memory stream, with the object's owner and panel.
    TGGraphicControl* CloneThroughMemory(TGGraphicControl& object);

    // Whole-file helpers: an atomic replace ("Cannot create file %s"), and a read that gives nothing for a
    // missing file ("Cannot open file %s" when it exists but cannot be read).
    static void WriteFile(const QString& fileName, const QByteArray& bytes);
    static std::optional<QByteArray> ReadFile(const QString& fileName);

    static constexpr int kPasteOffset = 15;
    static constexpr int kMaxNameNumber = 1000;

private:
    TGGraphicControl* ReadComponent(TStreamReader& reader, TGBasePanel* parent);
    void SkipComponent(TStreamReader& reader, int depth);
    void ReadProperty(TStreamReader& reader, TGGraphicControl& object);
    QString FreshName(const QString& storedName);
    void CollectOwnerNames();
    static void Complete(const QList<TGGraphicControl*>& objects);

    QPointer<QObject> m_owner;
    bool m_paste = false;
    QSet<QString> m_ownerNames;
    int m_nextNumber = 0;   // every number below it is taken
};

// Installs the filer as the panel's object stream operations and registers the base class's table.
void InstallObjectFiler();

// Reads a card document's objects and writes them to another file, without a window (the --resave batch mode).
// The object kinds and their tables must be registered. Throws EStreamError.
void ResaveDocument(const QString& in, const QString& out);
