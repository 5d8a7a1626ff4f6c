// TConfigurationInfo: the Configuration Information report (program, system, memory, locale, print queues,
// preferences) with Copy to Clipboard and Save As, for sending to technical support.
#include "printing/ConfigurationReport.h"
#include "platform/Dialogs.h"
#include "platform/FileRead.h"
#include "platform/Fonts.h"
#include "platform/Screen.h"
#include <QClipboard>
#include <QCoreApplication>
#include <QFontInfo>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <jpeglib.h>
#include <sys/utsname.h>
#include <algorithm>

namespace {

// The macro stringifies in two levels so that LIBJPEG_TURBO_VERSION is expanded to its value
// before # turns it into text. A single level would print the macro's name.
#define KESTRION_STRINGIFY2(x) #x
#define KESTRION_STRINGIFY(x) KESTRION_STRINGIFY2(x)

// Separates the fields of one report line, as in "Total: 1,024;    Available: 512".
const QString kSep = QStringLiteral(";    ");
constexpr qint64 kKiB = 1024;
const QString kCaption = QStringLiteral("Configuration Information");

QByteArray ReadSmallFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, and each parser turns that into an empty
    // map or string.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The cap passed is 1 << 20 bytes, that is 1 MiB.
    return ReadCapped(file, 1 << 20);   // these files are small; a bound keeps a strange one harmless
}

QString TotalAvailable(qint64 total, qint64 available)
{
    using ConfigurationReport::Grouped;
    return QStringLiteral("Total: ") + Grouped(total) + kSep + QStringLiteral("Available: ") + Grouped(available);
}

QString SystemLine(const ConfigurationReport::SystemDescription& system)
{
    // When os-release gave nothing, the line still names the system, as "Linux (kernel ...,
    // x86_64)".
    const QString distribution = system.distribution.isEmpty() ? QStringLiteral("Linux") : system.distribution;
    return distribution + QStringLiteral(" (kernel ") + system.kernel + QStringLiteral(", ") + system.machine + QLatin1Char(')');
}

QString CpuLine(const ConfigurationReport::SystemDescription& system)
{
    // Uses the singular wording when exactly one core is reported.
    return QStringLiteral("Processor:  ") + system.machine + QLatin1Char(' ') + system.cpuModel
           + (system.cores == 1 ? QStringLiteral(", 1 core") : QStringLiteral(", %1 cores").arg(system.cores));
}

QString VideoLine(const ConfigurationReport::SystemDescription& system)
{
    // At depth 24 or 32 with English grouping, this reads "1920 x 1080 x 16,777,216 colors".
    return QStringLiteral("%1 x %2 x ").arg(system.screenPixels.width()).arg(system.screenPixels.height())
           + ConfigurationReport::Grouped(ConfigurationReport::ColoursForDepth(system.colourDepth)) + QStringLiteral(" colors");
}

QString DisplayLine(const ConfigurationReport::SystemDescription& system)
{
    QString line = system.displayServer + QStringLiteral(" (Qt platform ") + system.platformPlugin + QLatin1Char(')');
    if (!system.desktop.isEmpty())
        line += kSep + QStringLiteral("Desktop: ") + system.desktop;
    return line;
}

QString ScaleLine(const ConfigurationReport::SystemDescription& system)
{
    // Uses the C locale so the ratio always prints with a dot, to four significant digits; for
    // example, 1.25 prints as "1.25".
    return QStringLiteral("Device pixel ratio: ") + QLocale::c().toString(system.devicePixelRatio, 'g', 4) + kSep
           + QStringLiteral("Logical DPI: ") + QString::number(system.logicalDpi);
}

QString FontsLine(const ConfigurationReport::SystemDescription& system)
{
    QStringList pairs;
    for (const auto& [name, family] : system.fonts)
        pairs << name + QStringLiteral(" -> ") + family;
    return pairs.join(kSep);
}

// Qt's platform name decides first; the prefix test also covers plugin names such as
// "wayland-egl". For any other plugin, for example offscreen, WAYLAND_DISPLAY is checked before
// DISPLAY, and "none" is returned when neither is set.
QString DisplayServer()
{
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland")))
        return QStringLiteral("Wayland");
    if (platform == QLatin1String("xcb"))
        return QStringLiteral("X11");
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QStringLiteral("Wayland");
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        return QStringLiteral("X11");
    return QStringLiteral("none");
}

// The language/country pair of a locale, as "User: ...;    System: ...".
QString LocalePair(QString (*part)(const QLocale&))
{
    // The user part comes from the default QLocale, which the program may have changed, and the
    // system part from the operating system's locale.
    return QStringLiteral("User: ") + part(QLocale()) + kSep + QStringLiteral("System: ") + part(QLocale::system());
}

QString LanguageOf(const QLocale& locale) { return QLocale::languageToString(locale.language()); }

// Takes the text after the first underscore of the locale name, so "en_US" gives "US". A name
// without an underscore gives an empty country.
QString CountryOf(const QLocale& locale) { return locale.name().section(QLatin1Char('_'), 1, 1); }

} // namespace

namespace ConfigurationReport {

// For example, "MemTotal:  16318480 kB" gives the key MemTotal and the value 16318480 * 1024. A
// line without the kB unit, such as a count of huge pages, keeps its bare number. A repeated key
// keeps its last value.
QMap<QString, qint64> ParseMemInfo(const QByteArray& text)
{
    QMap<QString, qint64> values;
    for (const QByteArray& line : text.split('\n')) {
        const int colon = line.indexOf(':');
        // Skips lines with no colon and lines with no name before the colon.
        if (colon <= 0)
            continue;
        const QList<QByteArray> fields = line.mid(colon + 1).simplified().split(' ');
        bool ok = false;
        const qint64 number = fields.value(0).toLongLong(&ok);
        // Drops values that are unparsable, negative or above 2^50. Because of this bound, the
        // multiplication by 1024 stays below 2^60, well within qint64.
        if (!ok || number < 0 || number > (qint64(1) << 50))
            continue;
        const bool kilobytes = fields.value(1) == "kB";
        values.insert(QString::fromLatin1(line.left(colon)), kilobytes ? number * kKiB : number);
    }
    return values;
}

// Each KEY=value line is split at its first '='. A repeated key keeps its last value.
QString ParseOsRelease(const QByteArray& text)
{
    QMap<QByteArray, QString> values;
    for (const QByteArray& line : text.split('\n')) {
        const int eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        QByteArray value = line.mid(eq + 1).trimmed();
        // Removes one pair of matching quotes, single or double, so NAME="Foo" gives Foo.
        // Mismatched quotes stay in the value.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        values.insert(line.left(eq).trimmed(), QString::fromUtf8(value));
    }
    if (!values.value("PRETTY_NAME").isEmpty())
        return values.value("PRETTY_NAME");
    // Trimming removes the stray space when NAME or VERSION is missing, so NAME="Foo" with no
    // VERSION gives "Foo". When both are missing the result is empty, which SystemLine shows as
    // "Linux".
    return (values.value("NAME") + QLatin1Char(' ') + values.value("VERSION")).trimmed();
}

QString ParseCpuModel(const QByteArray& text)
{
    // The keys are tried in order of priority over the whole text, so a "model name" line anywhere
    // beats an earlier "Hardware" line. Because the name must match exactly after trimming, "cpu
    // MHz" never matches "cpu".
    for (const char* key : {"model name", "Hardware", "cpu model", "cpu"}) {
        for (const QByteArray& line : text.split('\n')) {
            const int colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed() == key)
                return QString::fromUtf8(line.mid(colon + 1).simplified());
        }
    }
    return QString();
}

// Uses the default locale, so the grouping separator follows the user's locale rather than the
// report's English labels.
QString Grouped(qint64 value) { return QLocale().toString(value); }

qint64 ColoursForDepth(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    case 15: return 32768;
    case 16: return 65536;
    case 24:
    case 32: return 16777216;
    // A depth not listed is returned as it is, so a depth of 30 reports 30 colors.
    default: return bitsPerPixel;
    }
}

QStringList ReportedFontNames()
{
    return {QStringLiteral("Arial"), QStringLiteral("Times New Roman"), QStringLiteral("Courier New"),
            QStringLiteral("MS Sans Serif"), QStringLiteral("WingDings")};
}

SystemDescription DescribeThisSystem(const QString& dataFolder)
{
    SystemDescription system;
    // When uname fails, kernel and machine stay empty strings.
    utsname names{};
    if (uname(&names) == 0) {
        system.kernel = QString::fromLocal8Bit(names.sysname) + QLatin1Char(' ') + QString::fromLocal8Bit(names.release);
        system.machine = QString::fromLocal8Bit(names.machine);
    }
    system.distribution = ParseOsRelease(ReadSmallFile(QStringLiteral("/etc/os-release")));
    system.cpuModel = ParseCpuModel(ReadSmallFile(QStringLiteral("/proc/cpuinfo")));
    system.cores = QThread::idealThreadCount();
    system.displayServer = DisplayServer();
    system.platformPlugin = QGuiApplication::platformName();
    system.desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        system.devicePixelRatio = screen->devicePixelRatio();
        // The logical size is scaled to device pixels; for example, 1280 x 720 at a ratio of 1.5
        // gives 1920 x 1080.
        system.screenPixels = (QSizeF(screen->size()) * system.devicePixelRatio).toSize();
        system.colourDepth = screen->depth();
    } else {
        // Without a primary screen, the size comes from the Screen helpers, and the ratio and
        // depth keep the struct's defaults of 1 and 32.
        system.screenPixels = QSize(Screen::Width(), Screen::Height());
    }
    system.logicalDpi = Screen::PixelsPerInch();
    for (const QString& name : ReportedFontNames())
        system.fonts.append({name, QFontInfo(QFont(Fonts::Resolve(name))).family()});
    const QMap<QString, qint64> mem = ParseMemInfo(ReadSmallFile(QStringLiteral("/proc/meminfo")));
    system.memoryTotal = mem.value(QStringLiteral("MemTotal"));
    // Falls back to MemFree when MemAvailable is missing. When both are missing the value is 0.
    system.memoryAvailable = mem.value(QStringLiteral("MemAvailable"), mem.value(QStringLiteral("MemFree")));
    system.commitLimit = mem.value(QStringLiteral("CommitLimit"));
    system.committed = mem.value(QStringLiteral("Committed_AS"));
    system.path = qEnvironmentVariable("PATH");
    system.programFolder = QCoreApplication::applicationDirPath();
    system.dataFolder = dataFolder;
    return system;
}

QStringList EnvironmentLines(const SystemDescription& system)
{
    const qint64 total = system.memoryTotal;
    // Memory load is the used share in whole percent: a total of 16 GiB with 4 GiB available gives
    // 75. A total of 0 reports 0 instead of dividing by zero. On the virtual memory line, the
    // available amount is floored at 0 because Committed_AS can exceed CommitLimit.
    const qint64 load = total > 0 ? (total - system.memoryAvailable) * 100 / total : 0;
    const QLocale locale;
    return {
        QStringLiteral("System:      \t") + SystemLine(system),
        QStringLiteral("CPU:         \t") + CpuLine(system),
        QStringLiteral("Video:       \t") + VideoLine(system),
        QStringLiteral("Display:     \t") + DisplayLine(system),
        QStringLiteral("Scale:       \t") + ScaleLine(system),
        QStringLiteral("Fonts:       \t") + FontsLine(system),
        QStringLiteral("Memory Load: \t") + QString::number(load),
        QStringLiteral("Phys Memory: \t") + TotalAvailable(total, system.memoryAvailable),
        QStringLiteral("Virt Memory: \t")
            + TotalAvailable(system.commitLimit, std::max<qint64>(0, system.commitLimit - system.committed)),
        QStringLiteral("Language:    \t") + LocalePair(&LanguageOf),
        QStringLiteral("Country:     \t") + LocalePair(&CountryOf),
        QStringLiteral("Date Format: \tShort: ") + locale.dateFormat(QLocale::ShortFormat) + kSep + QStringLiteral("Long: ")
            + locale.dateFormat(QLocale::LongFormat),
        QStringLiteral("Time Format: \tShort: ") + locale.timeFormat(QLocale::ShortFormat) + kSep + QStringLiteral("Long: ")
            + locale.timeFormat(QLocale::LongFormat),
        QStringLiteral("Path:        \t") + system.path,
        QStringLiteral("Program:     \t") + system.programFolder,
        QStringLiteral("Data:        \t") + system.dataFolder,
        QStringLiteral("Qt:          \t") + QString::fromLatin1(qVersion()) + QStringLiteral(" (built with ")
            + QStringLiteral(QT_VERSION_STR) + QLatin1Char(')'),
        QStringLiteral("Libraries:   \tlibjpeg ") + QString::number(JPEG_LIB_VERSION)
#ifdef LIBJPEG_TURBO_VERSION
            + QStringLiteral(" (libjpeg-turbo ") + QStringLiteral(KESTRION_STRINGIFY(LIBJPEG_TURBO_VERSION)) + QLatin1Char(')')
#endif
        ,
    };
}

QStringList PrinterLines(const Printers::PrinterList& printers, const QMap<QString, QString>& descriptions)
{
    // Each section starts with an empty line to separate it from the block before. A queue without
    // a description prints as "name=".
    QStringList lines{QString(), QStringLiteral("[Print Queues]")};
    for (const QString& name : printers.names)
        lines << name + QLatin1Char('=') + descriptions.value(name);
    lines << QString() << QStringLiteral("[Default Queue]");
    lines << QStringLiteral("Default=") + printers.defaultName;
    return lines;
}

QString BackOffsetLine(const BackOffset& offset, const QString& printer)
{
    // An empty printer name prints as "no printer"; otherwise the queue the offset belongs to is
    // named.
    return QStringLiteral("Back Offset: \tHorz:%1,Vert:%2   {1/32 in; %3}")
        .arg(offset.Horizontal)
        .arg(offset.Vertical)
        .arg(printer.isEmpty() ? QStringLiteral("no printer") : printer);
}

// The report runs in this order: the date in the locale's long format, product, environment, print
// queues, two-sided printing, and finally the preferences block.
QStringList Build(const ConfigurationFacts& facts)
{
    const QLocale locale;
    QStringList lines{
        locale.toString(QDate::currentDate(), QLocale::LongFormat),
        QString(),
        QStringLiteral("[Product]"),
        QStringLiteral("Program:     \t") + facts.program,
        QStringLiteral("Version:     \t") + facts.version,
        QStringLiteral("Build Date:  \t") + locale.toString(facts.buildDate, QLocale::ShortFormat),
        QString(),
        QStringLiteral("[Environment]"),
    };
    lines << EnvironmentLines(DescribeThisSystem(facts.dataFolder));
    const Printers::PrinterList printers = Printers::InstalledOrNone();
    QMap<QString, QString> descriptions;
    for (const QString& name : printers.names)
        descriptions.insert(name, QPrinterInfo::printerInfo(name).makeAndModel());
    lines << PrinterLines(printers, descriptions);
    // Before the preferences' block, which ends the report with the nudges.
    lines << QString() << QStringLiteral("[Two-Sided Printing]") << BackOffsetLine(facts.backOffset, facts.backOffsetPrinter);
    // Writes the font flags as 1 or 0, so the DeFFont line reads like "Arial,10,0,1,0": name,
    // size, bold, italic, underline.
    const auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    const PrinterNudges& n = facts.nudges;
    lines << QString() << QLatin1Char('[') + facts.preferencesFile + QLatin1Char(']') << QString()
          << QStringLiteral("DeFFont      \t") + QStringList{facts.fontName, QString::number(facts.fontSize), flag(facts.bold),
                                                             flag(facts.italic), flag(facts.underline)}.join(QLatin1Char(','))
          << QStringLiteral("Nudges:      \tTop:%1,Left:%2,Vert:%3,Horz:%4   {1/1000ths}")
                 .arg(n.TopMarginNudge).arg(n.LeftMarginNudge).arg(n.VerticalSpacing).arg(n.HorizontalSpacing);
    return lines;
}

} // namespace ConfigurationReport

// ---- The dialog ------------------------------------------------------------------------------------------------

TConfigurationInfo::TConfigurationInfo(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setWordWrap(true);
    label->setText(QStringLiteral(
        "If you are sending a message to Kestrion Technical Support, the following\ninformation can be very helpful.\n\n"
        "Press the Copy to Clipboard button below to copy this information to the\nclipboard.  You may then use the Paste "
        "command  (or CTRL+V) to\npaste the information into your email program."));
    layout->addWidget(label);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(11);
    Memo1->setFont(mono);
    // Sets the tab stops to eight spaces, so the tab after each padded label lines up all values
    // in one column.
    Memo1->setTabStopDistance(QFontMetricsF(mono).horizontalAdvance(QLatin1Char(' ')) * 8);
    Memo1->setMinimumSize(560, 320);
    layout->addWidget(Memo1, 1);
    auto* buttons = new QHBoxLayout;
    // Creates each button with the dialog as its parent, adds it to the row and returns it for
    // connecting. The call order sets the button order in the row.
    const auto addButton = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    connect(addButton("Button1", QStringLiteral("Copy to Clipboard")), &QPushButton::clicked, this,
            &TConfigurationInfo::CopyToClipboardClick);
    connect(addButton("Button3", QStringLiteral("Save As...")), &QPushButton::clicked, this, &TConfigurationInfo::SaveAsClick);
    // The stretch pushes Close to the right of the row, apart from Copy and Save As.
    buttons->addStretch(1);
    QPushButton* close = addButton("Button2", QStringLiteral("Close"));
    // Making Close the default button lets Enter close the dialog.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addLayout(buttons);
}

// Lines() splits the text on the same '\n', so the list set here comes back line for line.
void TConfigurationInfo::SetLines(const QStringList& lines) { Memo1->setPlainText(lines.join(QLatin1Char('\n'))); }

QStringList TConfigurationInfo::Lines() const { return Memo1->toPlainText().split(QLatin1Char('\n')); }

void TConfigurationInfo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // After the base event, the cursor is moved to the start so the report opens showing its first
    // line.
    QTextCursor start = Memo1->textCursor();
    start.movePosition(QTextCursor::Start);
    Memo1->setTextCursor(start);
    Memo1->ensureCursorVisible();
}

void TConfigurationInfo::CopyToClipboardClick()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(Memo1->toPlainText());
    Dialogs::Get().Information(this, QStringLiteral("Information copied to clipboard"));
}

void TConfigurationInfo::SaveAsClick()
{
    FileDialogOptions options;
    options.filter = QStringLiteral("Text files (*.TXT *.txt)");
    options.defaultSuffix = QStringLiteral("TXT");
    options.fileName = QStringLiteral("ConfigInfo.txt");
    options.initialDir = m_folder;
    const std::optional<QString> path = Dialogs::Get().SaveFile(this, options);
    // Returns silently when the save dialog is cancelled.
    if (!path)
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves any existing file unchanged.
    QSaveFile file(*path);
    // Writes the report as UTF-8 text with a newline after the last line.
    const QByteArray bytes = (Lines().join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    // A short write counts as a failure, the same as a failed open or commit. The error box then
    // reports the path and the file's error string.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        Dialogs::Error(QStringLiteral("Unable to save ") + *path + QStringLiteral(": ") + file.errorString(), kCaption, this);
        return;
    }
    Dialogs::Get().Information(this, QStringLiteral("Information was saved as: ") + *path);
}
