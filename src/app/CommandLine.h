// The program's command line: the designer with an optional document, or one of the batch modes.
#pragma once
#include <QString>
#include <QStringList>

struct CommandLine {
    enum class Mode { Designer, PrintPdf, Export, Resave, Demo, Help, FromTemplate };
    enum class Side { Front, Back };
    // How the sheet turns between a front and its back when backs are printed.
    enum class Duplex { None, LongEdge, ShortEdge };
    Mode mode = Mode::Designer;
    QString home;        // --home DIR
    QString document;    // FILE.QLF (the input of every mode that takes one)
    QString output;      // OUT.pdf / OUT.png|bmp|jpg / OUT.QLF / demo picture
    int sheets = 1;      // --sheets N
    bool outline = false;   // --outline
    bool border = false;    // --border
    QString templateFile;   // --from-template TEMPLATE.qlft
    QString font;           // --font NAME (with --from-template)
    QString merge;       // --merge SOURCE (with --print-pdf)
    int copies = 1;      // --copies N (with --merge)
    QStringList maps;    // --map FIELD=COLUMN, repeatable (with --merge)
    int dpi = 0;            // --dpi N (0: the screen's)
    double bleedMm = -1;    // --bleed MM (with --export OUT.pdf; negative: not given)
    bool cropMarks = false; // --crop-marks (with --export OUT.pdf or --print-pdf)
    Side side = Side::Front;         // --side front|back (with --export)
    bool sideGiven = false;
    Duplex duplex = Duplex::None;    // --duplex long|short (with --print-pdf)
    QString error;       // non-empty when the arguments are bad

    bool IsBatch() const { return mode != Mode::Designer; }
};

// Parses the arguments after the program name.
CommandLine ParseCommandLine(const QStringList& args);

// One-paragraph usage text.
QString CommandLineUsage();
