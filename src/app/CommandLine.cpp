// The program's command line: the designer with an optional document, or one of the batch modes.
#include "app/CommandLine.h"
#include "app/BatchExport.h"
#include "document/CardPicture.h"
#include "report/PrintReadyPage.h"

namespace {

// Upper bounds checked by the parser: --sheets runs from 1 to 9999 and --copies from 1 to 999.
constexpr int kMaxSheets = 9999;
constexpr int kMaxCopies = 999;

// Holds the walk over the arguments. `i` is shared with ParseCommandLine's loop: takeValue
// advances it past a value, so the loop's increment then moves to the next option. `cl` collects
// the results and the first error, and `positional` keeps the non-option words until finish
// decides what they mean for the chosen mode.
struct Parser {
    explicit Parser(const QStringList& a) : args(a) {}
    const QStringList& args;
    int i = 0;
    CommandLine cl;
    QStringList positional;

    // Only the first message is kept, so a later, less useful message cannot hide the real cause.
    // Returning false lets every caller write `return fail(...)`.
    bool fail(const QString& message)
    {
        if (cl.error.isEmpty())
            cl.error = message;
        return false;
    }

    // The next argument is taken as is, even when it starts with "--": "--home --demo" sets home
    // to "--demo". A last argument with no value fails with "--home needs a value".
    bool takeValue(const QString& option, QString& into)
    {
        if (i + 1 >= args.size())
            return fail(QStringLiteral("%1 needs a value").arg(option));
        into = args[++i];
        return true;
    }

    // Designer is the default mode, so any second mode option fails, "--help" included. For
    // example, "--export a.png --resave" fails on --resave.
    bool setMode(CommandLine::Mode mode, const QString& option)
    {
        if (cl.mode != CommandLine::Mode::Designer)
            return fail(QStringLiteral("%1 cannot be combined with another mode").arg(option));
        cl.mode = mode;
        return true;
    }

    // toInt rejects "abc" and "3.5", and the range check rejects 0 or 1000 for --copies ("from 1
    // to 999"). `into` holds the parsed value even when the check fails, but parsing stops at that
    // failure anyway.
    bool takeNumber(const QString& option, int& into, int max)
    {
        QString v;
        if (!takeValue(option, v))
            return false;
        bool ok = false;
        into = v.toInt(&ok);
        if (!ok || into < 1 || into > max)
            return fail(QStringLiteral("%1 needs a number from 1 to %2").arg(option).arg(max));
        return true;
    }

    // Mode options that take a value set the mode first; if setMode fails, the value is not
    // consumed, which does not matter because ParseCommandLine stops at the first false.
    bool option(const QString& a)
    {
        using M = CommandLine::Mode;
        if (a == QLatin1String("--home"))
            return takeValue(a, cl.home);
        if (a == QLatin1String("--print-pdf"))
            return setMode(M::PrintPdf, a) && takeValue(a, cl.output);
        if (a == QLatin1String("--export"))
            return setMode(M::Export, a) && takeValue(a, cl.output);
        if (a == QLatin1String("--resave"))
            return setMode(M::Resave, a);
        if (a == QLatin1String("--demo"))
            return setMode(M::Demo, a) && takeValue(a, cl.output);
        if (a == QLatin1String("--from-template"))
            return setMode(M::FromTemplate, a) && takeValue(a, cl.templateFile);
        if (a == QLatin1String("--font"))
            return takeValue(a, cl.font);
        if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            return setMode(M::Help, a);
        if (a == QLatin1String("--outline")) {
            cl.outline = true;
            return true;
        }
        if (a == QLatin1String("--border")) {
            cl.border = true;
            return true;
        }
        // --merge does not set a mode; finish checks that --print-pdf goes with it.
        if (a == QLatin1String("--merge"))
            return takeValue(a, cl.merge);
        if (a == QLatin1String("--map")) {
            QString v;
            // When takeValue has already failed, this message is dropped because fail keeps the
            // first one. Beyond containing '=', the choice is checked only later, against the
            // source.
            if (!takeValue(a, v) || !v.contains(QLatin1Char('=')))
                return fail(QStringLiteral("--map needs FIELD=COLUMN"));
            cl.maps << v;
            return true;
        }
        if (a == QLatin1String("--copies"))
            return takeNumber(a, cl.copies, kMaxCopies);
        if (a == QLatin1String("--dpi")) {
            QString v;
            if (!takeValue(a, v))
                return false;
            bool ok = false;
            cl.dpi = v.toInt(&ok);
            // A given --dpi must lie within CardPicture's range; the member's default 0 means the
            // screen's resolution and cannot be given on the command line.
            if (!ok || cl.dpi < CardPicture::kMinDpi || cl.dpi > CardPicture::kMaxDpi)
                return fail(QStringLiteral("--dpi needs a number from %1 to %2").arg(CardPicture::kMinDpi).arg(CardPicture::kMaxDpi));
            return true;
        }
        if (a == QLatin1String("--crop-marks")) {
            cl.cropMarks = true;
            return true;
        }
        if (a == QLatin1String("--bleed")) {
            QString v;
            bool ok = false;
            // When the value is missing, `ok` stays false and fail runs, but the earlier "needs a
            // value" message is the one kept.
            if (takeValue(a, v))
                cl.bleedMm = v.toDouble(&ok);
            if (!ok || !PrintReadyPage::ValidBleed(cl.bleedMm))
                return fail(QStringLiteral("--bleed needs millimetres from 0 to %1").arg(PrintReadyPage::kMaxBleedMm));
            return true;
        }
        if (a == QLatin1String("--side")) {
            QString v;
            if (!takeValue(a, v))
                return false;
            // The words are matched exactly and with case, so "Back" is refused.
            if (v != QLatin1String("front") && v != QLatin1String("back"))
                return fail(QStringLiteral("--side needs front or back"));
            cl.side = v == QLatin1String("back") ? CommandLine::Side::Back : CommandLine::Side::Front;
            // Needed because Front is also the default: "--side front" with another mode must
            // still be rejected in finish.
            cl.sideGiven = true;
            return true;
        }
        if (a == QLatin1String("--duplex")) {
            QString v;
            if (!takeValue(a, v))
                return false;
            if (v != QLatin1String("long") && v != QLatin1String("short"))
                return fail(QStringLiteral("--duplex needs long or short"));
            // Only a given --duplex leaves None, which finish uses to tell it apart from no
            // choice.
            cl.duplex = v == QLatin1String("long") ? CommandLine::Duplex::LongEdge : CommandLine::Duplex::ShortEdge;
            return true;
        }
        if (a == QLatin1String("--sheets")) {
            QString v;
            if (!takeValue(a, v))
                return false;
            bool ok = false;
            cl.sheets = v.toInt(&ok);
            if (!ok || cl.sheets < 1 || cl.sheets > kMaxSheets)
                return fail(QStringLiteral("--sheets needs a number from 1 to %1").arg(kMaxSheets));
            return true;
        }
        // Any other word starting with "--", such as "--Help" or a misspelling, ends the parse
        // here.
        return fail(QStringLiteral("unknown option %1").arg(a));
    }

    // First rejects options that belong to another mode, then gives the positional words their
    // meaning. Options are detected by differing from their defaults, so "--sheets 1" or "--copies
    // 1" passes with any mode, being indistinguishable from leaving them out.
    bool finish()
    {
        using M = CommandLine::Mode;
        const bool pdfOnly = cl.outline || cl.sheets != 1;
        if (pdfOnly && cl.mode != M::PrintPdf)
            return fail(QStringLiteral("--sheets and --outline belong to --print-pdf"));
        if ((cl.border || cl.dpi != 0) && cl.mode != M::Export)
            return fail(QStringLiteral("--border and --dpi belong to --export"));
        // bleedMm starts at -1, and ValidBleed only lets through non-negative values, so any
        // accepted --bleed counts as given here.
        if (cl.bleedMm >= 0 && cl.mode != M::Export)
            return fail(QStringLiteral("--bleed belongs to --export OUT.pdf"));
        if (cl.cropMarks && cl.mode != M::Export && cl.mode != M::PrintPdf)
            return fail(QStringLiteral("--crop-marks belongs to --export OUT.pdf or --print-pdf"));
        if (cl.sideGiven && cl.mode != M::Export)
            return fail(QStringLiteral("--side belongs to --export"));
        if (cl.duplex != CommandLine::Duplex::None && cl.mode != M::PrintPdf)
            return fail(QStringLiteral("--duplex belongs to --print-pdf"));
        if (!cl.font.isEmpty() && cl.mode != M::FromTemplate)
            return fail(QStringLiteral("--font belongs to --from-template"));
        if ((!cl.merge.isEmpty() || cl.copies != 1) && cl.mode != M::PrintPdf)
            return fail(QStringLiteral("--merge and --copies belong to --print-pdf"));
        // This check also runs in --print-pdf mode, so "--print-pdf x.pdf --copies 2 FILE.QLF"
        // without --merge fails.
        if ((cl.copies != 1 || !cl.maps.isEmpty()) && cl.merge.isEmpty())
            return fail(QStringLiteral("--copies and --map need --merge"));
        if (!cl.merge.isEmpty() && (cl.outline || cl.sheets != 1))
            return fail(QStringLiteral("--merge cannot be combined with --sheets or --outline"));
        // Resave takes both files from positionals; FromTemplate takes only the output, because
        // its template came with the option; PrintPdf and Export need exactly one document;
        // Designer and Demo accept none or one, and value(0) gives an empty document when none is
        // named.
        switch (cl.mode) {
        case M::Resave:
            if (positional.size() != 2)
                return fail(QStringLiteral("--resave needs IN.QLF and OUT.QLF"));
            cl.document = positional[0];
            cl.output = positional[1];
            return true;
        case M::FromTemplate:
            if (positional.size() != 1)
                return fail(QStringLiteral("--from-template needs TEMPLATE.qlft and OUT.QLF"));
            cl.output = positional[0];
            return true;
        case M::PrintPdf:
        case M::Export:
            if (positional.size() != 1)
                return fail(QStringLiteral("name one card document (FILE.QLF)"));
            cl.document = positional[0];
            return true;
        case M::Designer:
        case M::Demo:
            if (positional.size() > 1)
                return fail(QStringLiteral("name at most one card document"));
            cl.document = positional.value(0);
            return true;
        case M::Help:
            return true;
        }
        return true;
    }
};

} // namespace

// Words starting with "--", plus "-h", are options; everything else, "-x" included, is positional.
// The first bad option returns at once with `error` set, skipping finish. finish's result is not
// needed because its failure is also recorded in `cl.error`, which callers must check.
CommandLine ParseCommandLine(const QStringList& args)
{
    Parser p(args);
    for (; p.i < args.size(); ++p.i) {
        const QString& a = args[p.i];
        if (a.startsWith(QLatin1String("--")) || a == QLatin1String("-h")) {
            if (!p.option(a))
                return p.cl;
        } else {
            p.positional << a;
        }
    }
    p.finish();
    return p.cl;
}

QString CommandLineUsage()
{
    return QStringLiteral(
        "Usage:\n"
        "  kestrion [--home DIR] [FILE.QLF]\n"
        "  kestrion [--home DIR] --print-pdf OUT.pdf [--sheets N] [--outline] [--crop-marks] [--duplex long|short] FILE.QLF\n"
        "  kestrion [--home DIR] --merge SOURCE --print-pdf OUT.pdf [--copies N] [--map FIELD=COLUMN]... [--duplex long|short] FILE.QLF\n"
        "  kestrion [--home DIR] --export OUT.png|bmp|jpg [--border] [--dpi N] [--side front|back] FILE.QLF\n"
        "  kestrion [--home DIR] --export OUT.pdf|svg [--side front|back] FILE.QLF\n"
        "  kestrion [--home DIR] --export OUT.pdf --bleed MM [--crop-marks] [--side front|back] FILE.QLF\n"
        "  kestrion [--home DIR] --resave IN.QLF OUT.QLF\n"
        "  kestrion [--home DIR] --from-template TEMPLATE.qlft [--font NAME] OUT.QLF\n"
        "  kestrion [--home DIR] --demo OUT.png [FILE.QLF]\n");
}
