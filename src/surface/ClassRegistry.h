// TGClassRegistry: card object kinds by class name (factories, ancestry) and the drawing tools that create them.
#pragma once
#include "surface/CardObject.h"
#include <QHash>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <type_traits>

// Object kinds register themselves through an explicit call made by the application and the tests
// (a static library would drop self-registering units). A kind is known by its metaobject, so its class
// name and ancestors come from Q_OBJECT.
class TGClassRegistry {
public:
    using Factory = std::function<TGGraphicControl*(QObject* owner)>;

    // What a drawing tool creates: the kind, an optional set-up of the new object (before the
    // load-completed step; the panel gives e.g. its font) and an optional editor opened after placing it
    // (returning false discards the object).
    struct Tool {
        QString className;
        std::function<void(TGGraphicControl&, TGBasePanel&)> prepare;
        std::function<bool(TGGraphicControl&, TGBasePanel&)> openEditor;
        bool parentBeforeLoaded = false;   // the panel becomes the parent before the load-completed step
    };

    static TGClassRegistry& Instance();

    // Registers a kind. Registering the same class again replaces its factory.
    void Register(const QMetaObject& meta, Factory factory);
    template <class T>
    void Register()
    {
        static_assert(std::is_base_of_v<TGGraphicControl, T>, "card objects derive from TGGraphicControl");
        static_assert(QtPrivate::HasQ_OBJECT_Macro<T>::Value, "card object classes need Q_OBJECT");
        Register(T::staticMetaObject, [](QObject* owner) -> TGGraphicControl* { return new T(owner); });
    }

    bool IsRegistered(const QString& className) const { return m_kinds.contains(className); }
    QStringList ClassNames() const;   // in registration order
    // A new object of the kind, owned by owner; nullptr for an unknown class.
    TGGraphicControl* Create(const QString& className, QObject* owner) const;
    // True when className names ancestorName or a class derived from it (known through registered kinds).
    bool InheritsFrom(const QString& className, const QString& ancestorName) const;
    static bool InheritsFrom(const QObject& object, const QString& ancestorName);

    // Drawing tools by panel state (an ordinal of the card panel's tool enumeration).
    void RegisterTool(int panelState, Tool tool);
    const Tool* ToolFor(int panelState) const;

    // Forgets everything (tests).
    void Clear();

private:
    struct Kind {
        const QMetaObject* meta = nullptr;
        Factory factory;
    };
    QHash<QString, Kind> m_kinds;
    QStringList m_order;
    QHash<int, Tool> m_tools;
};
