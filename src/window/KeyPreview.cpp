// Key preview for a window: its key handlers see every key meant for one of its controls before the control.
#include "window/KeyPreview.h"
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

TKeyPreview::TKeyPreview(QWidget* window, KeyHandler keyDown, KeyHandler keyUp)
    : QObject(window), m_window(window), m_keyDown(std::move(keyDown)), m_keyUp(std::move(keyUp))
{
    qApp->installEventFilter(this);
}

bool TKeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    // Only keys for this window's own controls: dialogs are windows of their own.
    const auto* target = qobject_cast<QWidget*>(watched);
    if (!target || target->window() != m_window)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const KeyHandler& handler = type == QEvent::KeyPress ? m_keyDown : m_keyUp;
    return handler && handler(key->key(), key->modifiers(), key->isAutoRepeat());
}
