// The panel's operations that go through the object stream; the stream layer installs the implementation.
#pragma once
#include <QString>
#include <stdexcept>

class TGBasePanel;
class TGGraphicControl;

// A failure of the object stream: the message is the user-visible text ("Invalid stream format",
// "Cannot open file %s", ...); offset is the byte where reading stopped, -1 when not a read.
class EStreamError : public std::runtime_error {
public:
    // `cause` says why a value was refused ("picture too large"); it follows the text and the offset.
    explicit EStreamError(const QString& message, qint64 offset = -1, QString cause = {})
        : std::runtime_error(message.toStdString()), m_offset(offset), m_cause(std::move(cause)) {}
    qint64 offset() const { return m_offset; }
    const QString& cause() const { return m_cause; }
private:
    qint64 m_offset;
    QString m_cause;
};

class IObjectStreamOps {
public:
    virtual ~IObjectStreamOps() = default;
    // All of the panel's objects, in child order, written to a file (the caller has reset the zoom).
    virtual void SaveAll(TGBasePanel& panel, const QString& fileName) = 0;
    // Objects read from a file onto the panel; objects read before an error stay.
    virtual void LoadObjects(TGBasePanel& panel, const QString& fileName) = 0;
    // The selected objects, in selection order, written to a file.
    virtual void SaveSelection(TGBasePanel& panel, const QString& fileName) = 0;
    // One object alone written to a file.
    virtual void SaveObject(TGGraphicControl& object, const QString& fileName) = 0;
    // Objects read from a file onto the panel, each moved 15 pixels right and down.
    virtual void Paste(TGBasePanel& panel, const QString& fileName) = 0;
    // A copy of the object made through a memory stream, with the same owner and parent; returns it.
    virtual TGGraphicControl* Clone(TGGraphicControl& object) = 0;
};

namespace ObjectStream {
// The installed implementation, or nullptr while none is installed.
IObjectStreamOps* Get();
void Install(IObjectStreamOps* ops);
} // namespace ObjectStream
