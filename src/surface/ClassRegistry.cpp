// TGClassRegistry: card object kinds by class name (factories, ancestry) and the drawing tools that create them.
#include "surface/ClassRegistry.h"

// A function-local static, so the one registry is built on the first call and lives until the
// program ends.
TGClassRegistry& TGClassRegistry::Instance()
{
    static TGClassRegistry registry;
    return registry;
}

void TGClassRegistry::Register(const QMetaObject& meta, Factory factory)
{
    const QString name = QString::fromLatin1(meta.className());
    // Only the first registration of a name appends it to m_order, so registering a class again
    // keeps its place in ClassNames while the insert below replaces its factory.
    if (!m_kinds.contains(name))
        m_order << name;
    m_kinds.insert(name, Kind{&meta, std::move(factory)});
}

QStringList TGClassRegistry::ClassNames() const { return m_order; }

TGGraphicControl* TGClassRegistry::Create(const QString& className, QObject* owner) const
{
    const auto it = m_kinds.constFind(className);
    // Returns nullptr both for an unknown name and for a registered kind whose factory is empty.
    return it == m_kinds.cend() || !it->factory ? nullptr : it->factory(owner);
}

bool TGClassRegistry::InheritsFrom(const QString& className, const QString& ancestorName) const
{
    const auto it = m_kinds.constFind(className);
    // For an unregistered class there is no metaobject to follow, so the answer is only whether
    // the two names are equal.
    if (it == m_kinds.cend())
        return className == ancestorName;
    // The walk starts at the class itself, so InheritsFrom("X", "X") is true for a registered X,
    // and it ends after the root class, whose superClass() is null.
    for (const QMetaObject* meta = it->meta; meta; meta = meta->superClass())
        if (QLatin1String(meta->className()) == ancestorName)
            return true;
    return false;
}

bool TGClassRegistry::InheritsFrom(const QObject& object, const QString& ancestorName)
{
    // Uses the object's own metaobject chain, so the answer does not depend on what has been
    // registered.
    return object.inherits(ancestorName.toLatin1().constData());
}

void TGClassRegistry::RegisterTool(int panelState, Tool tool) { m_tools.insert(panelState, std::move(tool)); }

const TGClassRegistry::Tool* TGClassRegistry::ToolFor(int panelState) const
{
    const auto it = m_tools.constFind(panelState);
    // The pointer refers into m_tools, so Clear destroys what it points to.
    return it == m_tools.cend() ? nullptr : &*it;
}

void TGClassRegistry::Clear()
{
    m_kinds.clear();
    m_order.clear();
    m_tools.clear();
}
