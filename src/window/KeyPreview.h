// Key preview for a window: its key handlers see every key meant for one of its controls before the control.
#pragma once
#include <QObject>
#include <functional>

class QWidget;

class TKeyPreview : public QObject {
public:
    // Handlers return true when they used the key; the control with the focus then does not get it.
    using KeyHandler = std::function<bool(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat)>;

    // Watches the application's key events for `window` (and is owned by it).
    TKeyPreview(QWidget* window, KeyHandler keyDown, KeyHandler keyUp);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    KeyHandler m_keyDown;
    KeyHandler m_keyUp;
};
