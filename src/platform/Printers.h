// Printer availability: is a printer installed and a default chosen; the printer list can be replaced in tests.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace Printers {

struct PrinterList {
    QStringList names;      // installed printers
    QString defaultName;    // empty when no default printer is set
};

// Where the printer list comes from; an empty function restores the system's (QPrinterInfo).
using Source = std::function<PrinterList()>;
void SetSource(Source source);
PrinterList Installed();

enum class Status { Available, NoPrinters, NoDefault };
Status Check(const PrinterList& printers);
// The information box text of a failed check (line breaks as "\n"); empty for Available.
QString Message(Status status);

// The installed printers; an empty list when the printing system fails.
PrinterList InstalledOrNone();
// The status bar's line: the default queue, or that printing goes to PDF (no printer is not an error).
QString StatusLine(const PrinterList& printers);

// True when at least one printer is installed and a default printer is set. With `showMessages` a failed
// check tells the user why in an information box. A check that fails with an error gives false silently.
bool Available(bool showMessages, QWidget* parent = nullptr);

} // namespace Printers
