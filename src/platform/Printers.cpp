// Printer availability: is a printer installed and a default chosen; the printer list can be replaced in tests.
#include "platform/Printers.h"
#include "platform/Dialogs.h"
#include <QPrinterInfo>
#include <exception>

namespace Printers {
namespace {

// Holds the replacement printer list; it is empty by default, which means the system's printers
// are used.
Source& CurrentSource()
{
    static Source source;
    return source;
}

PrinterList SystemPrinters() { return {QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName()}; }

} // namespace

void SetSource(Source source) { CurrentSource() = std::move(source); }

// An empty source asks QPrinterInfo.
PrinterList Installed() { return CurrentSource() ? CurrentSource()() : SystemPrinters(); }

Status Check(const PrinterList& printers)
{
    // Having no printers takes priority, so an empty name list gives NoPrinters even when a
    // default name is set.
    if (printers.names.isEmpty())
        return Status::NoPrinters;
    if (printers.defaultName.isEmpty())
        return Status::NoDefault;
    return Status::Available;
}

QString Message(Status status)
{
    switch (status) {
    case Status::NoPrinters:
        return QStringLiteral("There are no installed printers.\nUnable to perform printer related operations");
    case Status::NoDefault:
        return QStringLiteral("There is no default printer selected.\nUnable to perform printer related operations");
    case Status::Available:
        break;
    }
    return QString();
}

PrinterList InstalledOrNone()
{
    try {
        // Any std::exception from the source gives an empty list, which Check then reports as
        // NoPrinters.
        return Installed();
    } catch (const std::exception&) {
        return {};
    }
}

QString StatusLine(const PrinterList& printers)
{
    switch (Check(printers)) {
    case Status::NoPrinters:
        return QStringLiteral("No printer installed: printing goes to PDF");
    case Status::NoDefault:
        return QStringLiteral("No default printer: printing goes to PDF");
    case Status::Available:
        break;
    }
    // Only an Available list reaches this line, e.g. "Printer: " followed by the default printer's
    // name.
    return QStringLiteral("Printer: ") + printers.defaultName;
}

bool Available(bool showMessages, QWidget* parent)
{
    Status status = Status::NoPrinters;
    try {
        status = Check(Installed());
    } catch (const std::exception&) {
        return false;   // the printing system failed: printing stays off, as without printers, but unannounced
    }
    // The information box appears only for a failed check, and only when asked for.
    if (status != Status::Available && showMessages)
        Dialogs::Information(Message(status), parent);
    return status == Status::Available;
}

} // namespace Printers
