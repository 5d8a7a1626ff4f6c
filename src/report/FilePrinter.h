// TFilePrinter: prints a recorded report job on a report printer (print queue or PDF).
#pragma once
#include "ReportRecording.h"
#include <QObject>

class TReportPrinter;

// Replays each recorded page, in its recorded size, onto the printer's whole paper. The page range
// FirstPage .. LastPage (1-based, clipped to the recording) selects what is printed.
class TFilePrinter : public QObject {
    Q_OBJECT
public:
    explicit TFilePrinter(QObject* parent = nullptr);

    int FirstPage = 1;
    int LastPage = 9999;

    // Prints the recording; false when the printer is busy with another job. Errors propagate.
    bool Execute(const TReportRecording& recording, TReportPrinter& printer);
    // Reads the stream first (TReportStreamError when it cannot be read).
    bool Execute(const QByteArray& stream, TReportPrinter& printer);
};
