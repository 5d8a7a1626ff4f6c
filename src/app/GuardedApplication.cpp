// The application object with a last guard around event delivery: a failure that escapes a handler is shown,
// not allowed to end the program.
#include "app/GuardedApplication.h"
#include "platform/Dialogs.h"
#include <exception>

bool TGuardedApplication::notify(QObject* receiver, QEvent* event)
{
    return Deliver([&] { return QApplication::notify(receiver, event); });
}

bool TGuardedApplication::Deliver(const std::function<bool()>& delivery)
{
    try {
        return delivery();
    } catch (const std::exception& e) {
        Dialogs::Error(QString::fromStdString(e.what()), QStringLiteral("Error"));
    } catch (...) {
        Dialogs::Error(QStringLiteral("An unexpected error occurred."), QStringLiteral("Error"));
    }
    return false;
}
