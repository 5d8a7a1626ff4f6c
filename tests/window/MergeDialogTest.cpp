// The "Print Merge" dialog: a source's count, problems and mapping, copies and sheets, and the first sheet previewed.
#include "window/MergeDialog.h"
#include "objects/CardObjects.h"
#include "objects/text/CardTextLabel.h"
#include "objects/qrcode/QrCodeObject.h"
#include "report/FilePreview.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"
#include "surface/CardPanel.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class MergeDialogTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the object classes are registered before any test creates
    // a card object.
    static void SetUpTestSuite() { RegisterCardObjects(); }
    // Each test gets a fresh 336 by 192 card panel holding one card text label whose caption is
    // the merge placeholder "<Name>", which the merge tests expect to find unchanged after
    // previews.
    void SetUp() override
    {
        panel = new TGBusinessCardPanel32(&owner);
        panel->resize(336, 192);
        label = new TGBusinessCardLabel(&owner);
        label->SetParentPanel(panel);
        // Loaded() is called before the caption is set, the same order the other tests use for a
        // newly created object.
        label->Loaded();
        label->SetCaption(QStringLiteral("<Name>"));
    }

    // Writes a source file into the temporary folder. The write is checked with EXPECT rather than
    // ASSERT, so a failed write is reported but the path is still returned, and SetSource then
    // fails on it.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(testsupport::writeFile(path, bytes));
        return path;
    }

    // The panel and label are Qt children of owner and are deleted with it. The pointers are only
    // borrowed.
    QWidget owner;
    TGBusinessCardPanel32* panel = nullptr;
    TGBusinessCardLabel* label = nullptr;
    // Each test gets its own temporary folder, which is removed with its contents when the fixture
    // is destroyed.
    QTemporaryDir dir;
};

TEST_F(MergeDialogTest, SourceCountMappingCopiesAndPreview)
{
    TPrintMergeDialog dialog(*panel, SheetJobSettings());
    // With no source loaded yet, Print stays disabled.
    EXPECT_FALSE(dialog.PrintButton->isEnabled());
    ASSERT_TRUE(dialog.SetSource(Write(QStringLiteral("team.csv"), "Who,Colour\nAda,red\n\"x\"y,blue\nGrace,green\n")));
    EXPECT_EQ(dialog.Records(), 2);
    EXPECT_TRUE(dialog.RecordsLabel->text().startsWith(QStringLiteral("2 records (CSV, UTF-8)")));
    ASSERT_EQ(dialog.ProblemsList->count(), 1);
    EXPECT_EQ(dialog.ProblemsList->item(0)->text(), QStringLiteral("line 3: text follows a closing quote (record left out)"));
    // "Who" names no field: nothing can be printed until the user maps it.
    EXPECT_FALSE(dialog.PrintButton->isEnabled());
    ASSERT_EQ(dialog.MappingTable->rowCount(), 11);   // one row per field
    EXPECT_EQ(dialog.UnusedLabel->text(), QStringLiteral("Columns not used: Who, Colour"));
    // Row 0 is the Name field, and column 1 of each row holds the combo box that picks its source
    // column.
    auto* combo = qobject_cast<QComboBox*>(dialog.MappingTable->cellWidget(0, 1));
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(combo->findText(QStringLiteral("Who")));   // Name takes "Who"
    // Field 0 now reads column index 0, "Who", so that column drops out of the unused list.
    EXPECT_EQ(dialog.Mapping().ColumnOf(0), 0);
    EXPECT_EQ(dialog.UnusedLabel->text(), QStringLiteral("Columns not used: Colour"));
    EXPECT_TRUE(dialog.PrintButton->isEnabled());
    // Six copies of each of the two records make 12 cards, and the sheets label reports how many
    // sheets they fill.
    dialog.SetCopies(6);
    EXPECT_EQ(dialog.SheetsLabel->text(), QStringLiteral("12 cards on 2 sheets"));
    // The preview shows the first sheet only, and the card is given back afterwards.
    EXPECT_EQ(dialog.Preview->Pages(), 1);
    EXPECT_EQ(label->Caption(), QStringLiteral("<Name>"));
    int result = -1;
    QObject::connect(&dialog, &QDialog::finished, [&result](int r) { result = r; });
    // The PDF button finishes the dialog with PdfResult, which the finished signal carries into
    // result.
    dialog.PdfButtonClick();
    EXPECT_EQ(result, int(TPrintMergeDialog::PdfResult));
}

TEST_F(MergeDialogTest, ComposedFieldsFirstRowAsDataAndRecordsTooLongForTheCode)
{
    // A QR code on the card lets the dialog find records whose text cannot fit in the code.
    auto* code = new TGQRCode(&owner);
    code->SetParentPanel(panel);
    code->Loaded();
    // Scripts the message boxes the dialog raises, so the questions below are answered without
    // user input.
    ScopedDialogs dialogs;
    TPrintMergeDialog dialog(*panel, SheetJobSettings());
    ASSERT_TRUE(dialog.SetSource(Write(QStringLiteral("people.csv"),
                                       "First Name,Last Name,Address\nAda,Lovelace,1 Sq\n,,\nLong,Person,"
                                           + QByteArray(2400, 'x') + "\n")));
    EXPECT_FALSE(dialog.FirstRowCheck->isChecked());
    auto* name = qobject_cast<QComboBox*>(dialog.MappingTable->cellWidget(0, 1));
    ASSERT_NE(name, nullptr);
    // The two name columns are offered together as one composed choice for the Name field.
    EXPECT_EQ(name->currentText(), QStringLiteral("First Name + Last Name"));
    // Of the three data lines, only Ada remains a record. The blank line is counted separately
    // from the one record that is too long.
    EXPECT_EQ(dialog.Records(), 1);
    ASSERT_EQ(dialog.TooLong().size(), 1u);
    QStringList listed;
    for (int i = 0; i < dialog.ProblemsList->count(); ++i)
        listed << dialog.ProblemsList->item(i)->text();
    EXPECT_EQ(listed, QStringList({"line 4: Long Person: the contact is too long for the QR code at level M (record left out)",
                                   "Blank records passed over: 1"}));
    // Printing asks: No keeps the dialog open, Yes prints the others.
    int result = -1;
    QObject::connect(&dialog, &QDialog::finished, [&result](int r) { result = r; });
    // A No answer to the question leaves the dialog open, so finished is never emitted and result
    // stays -1.
    dialogs->Answer(false);
    dialog.PrintButtonClick();
    EXPECT_EQ(result, -1);
    dialogs->Answer(true);
    dialog.PrintButtonClick();
    EXPECT_EQ(result, int(TPrintMergeDialog::PrintResult));
    // The first row as data: the column names become a record.
    dialog.SetFirstRowIsData(true);
    EXPECT_EQ(dialog.MappingTable->rowCount(), 11);
    EXPECT_EQ(dialog.Source()->Columns().first(), QStringLiteral("Column 1"));
}

TEST_F(MergeDialogTest, AFileThatCannotBeOpenedIsTold)
{
    ScopedDialogs dialogs;
    TPrintMergeDialog dialog(*panel, SheetJobSettings());
    // A file that cannot be opened makes SetSource return false and raises one error box.
    EXPECT_FALSE(dialog.SetSource(dir.filePath(QStringLiteral("missing.csv"))));
    EXPECT_EQ(dialogs->Count(ScriptedDialogs::Kind::Error), 1);
    // With no source, Print only gives an information message.
    dialog.PrintButtonClick();
    EXPECT_EQ(dialogs->Count(ScriptedDialogs::Kind::Information), 1);
}

} // namespace
