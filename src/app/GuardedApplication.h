// The application object with a last guard around event delivery: a failure that escapes a handler is shown,
// not allowed to end the program.
#pragma once
#include <QApplication>
#include <functional>

class TGuardedApplication : public QApplication {
public:
    TGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs one delivery; an exception it throws is shown in an error box and the event counts as not
    // handled. Used by notify and by tests.
    static bool Deliver(const std::function<bool()>& delivery);
};
