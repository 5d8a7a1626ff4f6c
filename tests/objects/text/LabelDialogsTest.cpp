// The text objects' small dialogs: card text dialog with personal information, plain text dialog, multi-line editor.
#include "objects/text/CardTextDialog.h"
#include "objects/text/TextDialog.h"
#include "objects/text/MultiLineDialog.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(LabelDialogs, CardTextDialogListsOnlyFilledPersonalInformation)
{
    TGetBCLabelText dialog;
    EXPECT_EQ(dialog.windowTitle(), "Text");
    // SetPersonalInfo takes ten values; the combo lists only the non-empty ones in order, so the
    // first and third values give two entries and "Owner" sits at index 1.
    dialog.SetPersonalInfo({"Ann Lee", "", "Owner", "", "", "", "", "", "", ""});
    ASSERT_EQ(dialog.PersonalInfoCombo->count(), 2);
    EXPECT_TRUE(dialog.PersonalInfoCombo->isEnabled());
    EXPECT_EQ(dialog.PersonalInfoCombo->itemText(1), "Owner");
    // Choosing a combo entry copies its text into the text field.
    dialog.PersonalInfoComboChange(1);
    EXPECT_EQ(dialog.LabelText->text(), "Owner");
}

TEST(LabelDialogs, CardTextDialogWithoutPersonalInformationDisablesTheCombo)
{
    TGetBCLabelText dialog;
    // With all ten values empty the combo has no entries and is disabled.
    dialog.SetPersonalInfo(QStringList(10, QString()));
    EXPECT_EQ(dialog.PersonalInfoCombo->count(), 0);
    EXPECT_FALSE(dialog.PersonalInfoCombo->isEnabled());
}

TEST(LabelDialogs, OkIsTheDefaultButtonOnlyInThePlainTextDialog)
{
    TGetLabelText plain;
    TGetBCLabelText card;
    // Only the plain text dialog makes OK the default button, so Enter accepts it.
    EXPECT_TRUE(plain.OKButton->isDefault());
    EXPECT_FALSE(card.OKButton->isDefault());
    plain.LabelText->setText("Hello");
    plain.OKButton->click();
    EXPECT_EQ(plain.result(), QDialog::Accepted);
    card.Cancelbutton->click();
    EXPECT_EQ(card.result(), QDialog::Rejected);
}

TEST(LabelDialogs, EditorRefusesInputBeyond254Characters)
{
    TMultiLineTextEditor editor;
    EXPECT_EQ(editor.windowTitle(), "Multi-line Text Editor");
    editor.SetLines({QString(250, 'a')});
    editor.Memo->moveCursor(QTextCursor::End);
    // Starting from 250 characters, only 4 of the 7 typed characters are accepted, which stops the
    // text at 254.
    QTest::keyClicks(editor.Memo, "bcdefgh");
    EXPECT_EQ(editor.Memo->toPlainText(), QString(250, 'a') + "bcde");
    // A trailing empty line survives SetLines and Lines.
    editor.SetLines({"one", "two", ""});
    EXPECT_EQ(editor.Lines(), QStringList({"one", "two", ""}));
}
