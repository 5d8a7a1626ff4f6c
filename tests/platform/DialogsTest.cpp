// Message boxes through the Qt implementation and the scripted double, and switching between them.
#include "platform/Dialogs.h"
#include "platform/FontColorDialog.h"
#include "support/ScriptedDialogs.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Runs `inspect` on the modal message box as soon as it is shown, then presses `button` on it.
void WhenBoxShows(std::function<void(QMessageBox&)> inspect, QMessageBox::StandardButton button)
{
    // The zero-delay timer only fires once the modal box's own event loop is running, so it must
    // be armed before the blocking Dialogs call; without it that call would wait for a real user.
    QTimer::singleShot(0, [inspect = std::move(inspect), button] {
        // The modal widget should be the box just opened by the call under test; the cast gives
        // null for anything else, and ASSERT_NE then leaves the lambda early.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        inspect(*box);
        // Clicking a standard button closes the box and ends its event loop, so the waiting
        // Dialogs call returns with that button's answer.
        box->button(button)->click();
    });
}

} // namespace

TEST(Dialogs, QtBoxesShowTheirCaptionsIconsAndButtons)
{
    // The checks below inspect real QMessageBox widgets, so the test stops unless Install(nullptr)
    // reports null, meaning no scripted double is in place.
    ASSERT_EQ(Dialogs::Install(nullptr), nullptr);   // Qt's boxes are the default
    const struct {
        QMessageBox::StandardButton press;
        bool expected;
    } answers[] = {{QMessageBox::Yes, true}, {QMessageBox::No, false}};
    for (const auto& a : answers) {
        WhenBoxShows([](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), QStringLiteral("CANCEL"));
            EXPECT_EQ(box.text(), QStringLiteral("Cancel all changes?"));
            EXPECT_EQ(box.icon(), QMessageBox::Question);
            EXPECT_EQ(box.standardButtons(), QMessageBox::Yes | QMessageBox::No);
        }, a.press);
        // Question takes the text first and the caption second, and the caption becomes the box's
        // window title.
        EXPECT_EQ(Dialogs::Question(QStringLiteral("Cancel all changes?"), QStringLiteral("CANCEL")), a.expected);
    }

    WhenBoxShows([](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Information"));
        EXPECT_EQ(box.icon(), QMessageBox::Information);
        EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
        EXPECT_EQ(box.text(), QStringLiteral("line one\nline two"));
    }, QMessageBox::Ok);
    // Given no caption, Information titles the box "Information", and the newline is kept in the
    // box text as it is.
    Dialogs::Information(QStringLiteral("line one\nline two"));
}

TEST(Dialogs, ScriptedDoubleRecordsAndAnswers)
{
    // ScopedDialogs puts a ScriptedDialogs in place for this scope; operator-> reaches that double
    // both to script answers and to read back what was recorded.
    ScopedDialogs dialogs;
    // Answers queue up and are used in call order: the two Answer values go to the first two
    // Questions, OpenWith to the first OpenFile and PickColor to the first ChooseColor.
    dialogs->Answer(true).Answer(false).OpenWith(QStringLiteral("/tmp/a.qlf")).PickColor(clRed);

    EXPECT_TRUE(Dialogs::Question(QStringLiteral("Q1"), QStringLiteral("C1")));
    EXPECT_FALSE(Dialogs::Question(QStringLiteral("Q2"), QStringLiteral("C2")));
    EXPECT_FALSE(Dialogs::Question(QStringLiteral("Q3"), QStringLiteral("C3")));   // queue empty: default No
    Dialogs::Information(QStringLiteral("Info"));
    Dialogs::Error(QStringLiteral("Error loading file!"));
    Dialogs::Beep();

    FileDialogOptions options;
    options.title = QStringLiteral("Open");
    // The first OpenFile takes the queued path; the next one finds nothing queued.
    EXPECT_EQ(Dialogs::Get().OpenFile(nullptr, options), QStringLiteral("/tmp/a.qlf"));
    EXPECT_EQ(Dialogs::Get().OpenFile(nullptr, options), std::nullopt);   // Cancel
    // Nothing was queued for SaveFile or ChooseFont, so both answer nullopt as a cancelled dialog
    // would.
    EXPECT_EQ(Dialogs::Get().SaveFile(nullptr, options), std::nullopt);
    // The queued colour is returned whatever the initial colour is, but the initial clBlue is
    // still recorded with the call.
    EXPECT_EQ(Dialogs::Get().ChooseColor(nullptr, clBlue), clRed);
    EXPECT_EQ(Dialogs::Get().ChooseFont(nullptr, FontChoice{}), std::nullopt);

    using K = ScriptedDialogs::Kind;
    EXPECT_EQ(dialogs->Texts(K::Question), (QStringList{"Q1", "Q2", "Q3"}));
    // Last gives the newest record of a kind; Q3 is recorded even though it got the default
    // answer.
    EXPECT_EQ(dialogs->Last(K::Question)->caption, QStringLiteral("C3"));
    // The double records the same default caption the Qt box shows as its title.
    EXPECT_EQ(dialogs->Last(K::Information)->caption, QStringLiteral("Information"));
    // Messages gathers the texts of questions, information and errors in call order; Beep and the
    // file and colour dialogs add nothing to it.
    EXPECT_EQ(dialogs->Messages(), (QStringList{"Q1", "Q2", "Q3", "Info", "Error loading file!"}));
    // The cancelled OpenFile is counted as well as the answered one.
    EXPECT_EQ(dialogs->Count(K::OpenFile), 2);
    EXPECT_EQ(dialogs->Last(K::OpenFile)->options.title, QStringLiteral("Open"));
    EXPECT_EQ(dialogs->Last(K::Color)->color, clBlue);
    EXPECT_EQ(dialogs->Count(K::Beep), 1);
}

TEST(Dialogs, ScopedDoubleRestoresThePreviousOne)
{
    ScopedDialogs outer;
    {
        // The inner double replaces the outer one while it lives, and its destruction puts the
        // outer one back, so "inner" never reaches the outer record.
        ScopedDialogs inner;
        Dialogs::Information(QStringLiteral("inner"));
        EXPECT_EQ(inner->Count(ScriptedDialogs::Kind::Information), 1);
    }
    Dialogs::Information(QStringLiteral("outer"));
    EXPECT_EQ(outer->Texts(ScriptedDialogs::Kind::Information), QStringList{"outer"});
}

TEST(Dialogs, FontDialogKeepsFontAndColour)
{
    // italic is left at FontChoice's default, which the dialog must hand back as false.
    FontChoice initial;
    initial.name = QStringLiteral("Liberation Serif");
    initial.size = 14;
    initial.bold = true;
    initial.underline = true;
    initial.color = clNavy;
    const struct {
        TColor color;
        const char* shown;
    } colours[] = {{clNavy, "Navy"}, {RGBColor(1, 2, 3), "Custom"}};
    for (const auto& c : colours) {
        // The same initial choice is reused on each pass, with only its colour changed.
        initial.color = c.color;
        FontColorDialog dialog(initial);
        EXPECT_EQ(dialog.ColorList()->currentText(), QString::fromLatin1(c.shown));
        // Choice reads the dialog's state without running it, so an untouched dialog must give
        // back exactly what it was built from.
        const FontChoice chosen = dialog.Choice();
        EXPECT_EQ(chosen.name, initial.name);
        EXPECT_EQ(chosen.size, 14);
        EXPECT_TRUE(chosen.bold);
        EXPECT_FALSE(chosen.italic);
        EXPECT_TRUE(chosen.underline);
        EXPECT_EQ(chosen.color, c.color);
    }

    ASSERT_EQ(Dialogs::Install(nullptr), nullptr);
    // Same queued-callback pattern as WhenBoxShows, but the modal widget here is the
    // FontColorDialog that ChooseFont opens.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<FontColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // findText gives the index of the "Red" entry in the colour combo, and accept() ends the
        // dialog so that ChooseFont returns the edited choice.
        dialog->ColorList()->setCurrentIndex(dialog->ColorList()->findText(QStringLiteral("Red")));
        dialog->accept();
    });
    const auto result = Dialogs::Get().ChooseFont(nullptr, initial);
    ASSERT_TRUE(result.has_value());
    // Only the colour was changed, so the size still comes from the initial choice.
    EXPECT_EQ(result->color, clRed);
    EXPECT_EQ(result->size, 14);
}

// The save question of the Qt boxes: three buttons; Escape and closing the box answer Cancel.
TEST(Dialogs, SaveQuestionOffersCancelAndEscapeMeansCancel)
{
    ASSERT_EQ(Dialogs::Install(nullptr), nullptr);
    // The four ways of ending the box are paired by index with the answers in expected.
    const std::function<void(QMessageBox&)> actions[] = {
        [](QMessageBox& box) { box.button(QMessageBox::Save)->click(); },
        [](QMessageBox& box) { box.button(QMessageBox::Discard)->click(); },
        [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); },
        [](QMessageBox& box) { box.close(); },
    };
    // The Discard button answers DontSave, and both Escape and closing the window answer Cancel.
    const SaveAnswer expected[] = {SaveAnswer::Save, SaveAnswer::DontSave, SaveAnswer::Cancel, SaveAnswer::Cancel};
    for (int i = 0; i < 4; ++i) {
        QTimer::singleShot(0, [action = actions[i]] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Save"));
            // Discard is a standard button relabelled "Don't Save", so it is found by its role,
            // not by its text.
            EXPECT_EQ(box->button(QMessageBox::Discard)->text(), QStringLiteral("Don't Save"));
            EXPECT_NE(box->button(QMessageBox::Cancel), nullptr);
            action(*box);
        });
        EXPECT_EQ(Dialogs::AskSave(QStringLiteral("Save changes?"), QStringLiteral("Save")), expected[i]) << i;
    }
}

// A question with its own answers: each button gives its index, Return the default, Escape and closing the
// escape answer.
TEST(Dialogs, ChoiceQuestionAnswersByItsOwnButtons)
{
    ASSERT_EQ(Dialogs::Install(nullptr), nullptr);
    const QStringList answers{QStringLiteral("Recover"), QStringLiteral("Discard"), QStringLiteral("Later")};
    // Looks up a button by its caption and gives null when none matches.
    const auto button = [](QMessageBox& box, const QString& text) {
        for (QAbstractButton* b : box.buttons())
            if (b->text() == text)
                return b;
        return static_cast<QAbstractButton*>(nullptr);
    };
    const std::function<void(QMessageBox&)> actions[] = {
        [&](QMessageBox& box) { button(box, answers[1])->click(); },
        [&](QMessageBox& box) { button(box, answers[2])->click(); },
        [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); },
        [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); },
        [](QMessageBox& box) { box.close(); },
    };
    // Return picks the default index 0, while Escape and closing the box give the escape index 2,
    // the same as clicking "Later".
    const int expected[] = {1, 2, 0, 2, 2};
    for (int i = 0; i < 5; ++i) {
        // answers and the button helper are captured by reference; both outlive the blocking
        // AskChoice call.
        QTimer::singleShot(0, [&, action = actions[i]] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Recovery"));
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            EXPECT_EQ(box->buttons().size(), 3);
            // defaultButton returns a QPushButton pointer, so it is cast before being compared
            // with the helper's QAbstractButton result.
            EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), button(*box, answers[0]));
            action(*box);
        });
        // The arguments after the answer list are the default index 0 and the escape index 2.
        EXPECT_EQ(Dialogs::AskChoice(QStringLiteral("Recover?"), QStringLiteral("Recovery"), answers, 0, 2), expected[i]) << i;
    }
    ScopedDialogs dialogs;
    // Choose queues one index for the first AskChoice; the second call finds nothing queued and
    // falls back to the escape index.
    dialogs->Choose(1);
    EXPECT_EQ(Dialogs::AskChoice(QStringLiteral("Q"), QStringLiteral("C"), answers, 0, 2), 1);
    EXPECT_EQ(Dialogs::AskChoice(QStringLiteral("Q"), QStringLiteral("C"), answers, 0, 2), 2) << "Escape when unscripted";
    // The answer list offered is recorded with the call.
    EXPECT_EQ(dialogs->Last(ScriptedDialogs::Kind::Choice)->answers, answers);
}
