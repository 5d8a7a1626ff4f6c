// Prints one sheet through the main window's real print path to the throw-away print queue of the test run.
#include "MainWindowFixture.h"
#include "printing/PrintStatusWindow.h"
#include "report/ReportPrinter.h"
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QTest>
#include <cstdlib>

namespace {

TEST_F(MainScreenTest, PrintJobReachesTheTestQueueAsPdf)
{
    // The variable names the file the test queue writes each job into; without it, or with no
    // printer installed at all, the test is skipped rather than failed.
    const char* output = std::getenv("KESTRION_TEST_QUEUE_OUTPUT");
    if (!output || QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "no test print queue (scripts/test.sh starts one when run as root)";
    const QString file = QString::fromLocal8Bit(output);
    const QString queue = QPrinterInfo::defaultPrinterName();
    // Gives the fixture the installed queue names together with the default queue, so the window's
    // printer list holds the test queue.
    printers = {QPrinterInfo::availablePrinterNames(), queue};
    // Output left by an earlier run is removed, so the wait at the end can only be satisfied by
    // this run's job.
    QFile::remove(file);

    int jobs = 0;
    // Only the print status dialog is driven: FormActivate is called on it as showing it would be,
    // and each one counts as one job; every other dialog is rejected.
    dialogRunner = [&jobs](QDialog& d) {
        if (auto* status = qobject_cast<TLabelPrinter*>(&d)) {
            status->FormActivate();
            EXPECT_FALSE(status->Aborted());
            ++jobs;
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    };
    TMainScreen& w = Start();
    w.ReportPrinter().SetPrinterName(queue);
    w.ReportPrinter().SetCopies(1);
    w.PrintToPrinter = true;
    w.OutlineOnly = false;
    w.DoPrint();
    ASSERT_EQ(jobs, 1);
    EXPECT_EQ(dialogs->Count(ScriptedDialogs::Kind::Error), 0) << dialogs->Messages().join('\n').toStdString();

    // The queue writes its file on its own time, so the file is polled for up to 60 seconds until
    // it holds both the PDF header and the end marker; a file cut off mid-write lacks the end
    // marker.
    const auto holdsPdf = [&file] {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = f.readAll();
        return bytes.contains("%PDF-") && bytes.contains("%%EOF");
    };
    EXPECT_TRUE(QTest::qWaitFor(holdsPdf, 60000)) << file.toStdString();
}

} // namespace
