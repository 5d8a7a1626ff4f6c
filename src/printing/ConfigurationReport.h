// TConfigurationInfo: the Configuration Information report (program, system, display, fonts, memory, locale,
// print queues, preferences) with Copy to Clipboard and Save As, for sending to technical support.
#pragma once
#include "platform/Printers.h"
#include "printing/DuplexSettings.h"
#include "printing/PrinterNudges.h"
#include <QDate>
#include <QDialog>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSize>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// What the program tells the report about itself.
struct ConfigurationFacts {
    QString program;
    QString version;
    QDate buildDate;
    QString preferencesFile;
    QString fontName;
    int fontSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    PrinterNudges nudges;
    QString dataFolder;
    // The back offset of the current printer and that printer's name (empty: printing without a printer).
    BackOffset backOffset;
    QString backOffsetPrinter;
};

namespace ConfigurationReport {

// Key/value lines of /proc/meminfo in bytes (the file gives kB).
QMap<QString, qint64> ParseMemInfo(const QByteArray& text);
// PRETTY_NAME of /etc/os-release (quotes removed), else NAME and VERSION.
QString ParseOsRelease(const QByteArray& text);
// The first "model name" of /proc/cpuinfo (or "Hardware"/"cpu model" on other processors).
QString ParseCpuModel(const QByteArray& text);
// A number with the locale's thousands separators and no decimals.
QString Grouped(qint64 value);
// Colours of a screen depth in bits per pixel: 1 -> 2, 4 -> 16, 8 -> 256, 15 -> 32768, 16 -> 65536,
// 24 or 32 -> 16777216; any other depth unchanged.
qint64 ColoursForDepth(int bitsPerPixel);
// What the report says about the machine, gathered once so that the lines can be built from any description.
struct SystemDescription {
    QString distribution;          // "Debian GNU/Linux 12 (bookworm)"
    QString kernel;                // "Linux 6.1.0"
    QString machine;               // "x86_64"
    QString cpuModel;
    int cores = 1;
    QString displayServer;         // "X11", "Wayland" or "none"
    QString platformPlugin;        // Qt's platform plugin: "xcb", "wayland", "offscreen"
    QString desktop;               // XDG_CURRENT_DESKTOP, or empty
    QSize screenPixels;            // the screen in device pixels
    qreal devicePixelRatio = 1;
    int colourDepth = 32;
    int logicalDpi = 96;           // the pixels per inch cards and template scaling use
    QList<QPair<QString, QString>> fonts;   // a font name cards use -> the family drawn on this machine
    qint64 memoryTotal = 0;
    qint64 memoryAvailable = 0;
    qint64 commitLimit = 0;
    qint64 committed = 0;
    QString path;
    QString programFolder;         // where the program file is
    QString dataFolder;            // where the preferences and the card folders are
};

// The font names stored cards and templates use, whose substitutes the report lists.
QStringList ReportedFontNames();
// This machine, as far as the report needs it.
SystemDescription DescribeThisSystem(const QString& dataFolder);
// The environment lines: system, processor, display, fonts, memory, locale, PATH, folders, libraries.
QStringList EnvironmentLines(const SystemDescription& system);
// The print queues and the default queue, each section after an empty line.
QStringList PrinterLines(const Printers::PrinterList& printers, const QMap<QString, QString>& descriptions = {});
// "Back Offset: \tHorz:H,Vert:V   {1/32 in; PRINTER}": the two-sided printing offset of the printer.
QString BackOffsetLine(const BackOffset& offset, const QString& printer);
// The whole report, line by line.
QStringList Build(const ConfigurationFacts& facts);

} // namespace ConfigurationReport

class TConfigurationInfo : public QDialog {
    Q_OBJECT
public:
    explicit TConfigurationInfo(QWidget* parent = nullptr);

    void SetLines(const QStringList& lines);
    QStringList Lines() const;

    // "Copy to Clipboard": the report to the clipboard, then the information box.
    void CopyToClipboardClick();
    // "Save As...": the save dialog in `folder`; the report written as text, then the information box.
    void SaveAsClick();
    void SetFolder(const QString& folder) { m_folder = folder; }

    QPlainTextEdit* Memo1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_folder;
};
