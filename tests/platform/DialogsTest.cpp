// Message boxes through the Qt implementation and the scripted double, and switching between them.
#include "platform/Dialogs.h"
#include "support/ScriptedDialogs.h"
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Runs `inspect` on the modal message box as soon as it is shown, then presses `button` on it.
void WhenBoxShows(std::function<void(QMessageBox&)> inspect, QMessageBox::StandardButton button)
{
    QTimer::singleShot(0, [inspect = std::move(inspect), button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        inspect(*box);
        box->button(button)->click();
    });
}

} // namespace

TEST(Dialogs, QtBoxesShowTheirCaptionsIconsAndButtons)
{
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
        EXPECT_EQ(Dialogs::Question(QStringLiteral("Cancel all changes?"), QStringLiteral("CANCEL")), a.expected);
    }

    WhenBoxShows([](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Information"));
        EXPECT_EQ(box.icon(), QMessageBox::Information);
        EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
        EXPECT_EQ(box.text(), QStringLiteral("line one\nline two"));
    }, QMessageBox::Ok);
    Dialogs::Information(QStringLiteral("line one\nline two"));
}

TEST(Dialogs, ScriptedDoubleRecordsAndAnswers)
{
    ScopedDialogs dialogs;
    dialogs->Answer(true).Answer(false).OpenWith(QStringLiteral("/tmp/a.qlf")).PickColor(clRed);

    EXPECT_TRUE(Dialogs::Question(QStringLiteral("Q1"), QStringLiteral("C1")));
    EXPECT_FALSE(Dialogs::Question(QStringLiteral("Q2"), QStringLiteral("C2")));
    EXPECT_FALSE(Dialogs::Question(QStringLiteral("Q3"), QStringLiteral("C3")));   // queue empty: default No
    Dialogs::Information(QStringLiteral("Info"));
    Dialogs::Error(QStringLiteral("Error loading file!"));
    Dialogs::Beep();

    FileDialogOptions options;
    options.title = QStringLiteral("Open");
    EXPECT_EQ(Dialogs::Get().OpenFile(nullptr, options), QStringLiteral("/tmp/a.qlf"));
    EXPECT_EQ(Dialogs::Get().OpenFile(nullptr, options), std::nullopt);   // Cancel
    EXPECT_EQ(Dialogs::Get().SaveFile(nullptr, options), std::nullopt);
    EXPECT_EQ(Dialogs::Get().ChooseColor(nullptr, clBlue), clRed);
    EXPECT_EQ(Dialogs::Get().ChooseFont(nullptr, FontChoice{}), std::nullopt);

    using K = ScriptedDialogs::Kind;
    EXPECT_EQ(dialogs->Texts(K::Question), (QStringList{"Q1", "Q2", "Q3"}));
    EXPECT_EQ(dialogs->Last(K::Question)->caption, QStringLiteral("C3"));
    EXPECT_EQ(dialogs->Last(K::Information)->caption, QStringLiteral("Information"));
    EXPECT_EQ(dialogs->Messages(), (QStringList{"Q1", "Q2", "Q3", "Info", "Error loading file!"}));
    EXPECT_EQ(dialogs->Count(K::OpenFile), 2);
    EXPECT_EQ(dialogs->Last(K::OpenFile)->options.title, QStringLiteral("Open"));
    EXPECT_EQ(dialogs->Last(K::Color)->color, clBlue);
    EXPECT_EQ(dialogs->Count(K::Beep), 1);
}

TEST(Dialogs, ScopedDoubleRestoresThePreviousOne)
{
    ScopedDialogs outer;
    {
        ScopedDialogs inner;
        Dialogs::Information(QStringLiteral("inner"));
        EXPECT_EQ(inner->Count(ScriptedDialogs::Kind::Information), 1);
    }
    Dialogs::Information(QStringLiteral("outer"));
    EXPECT_EQ(outer->Texts(ScriptedDialogs::Kind::Information), QStringList{"outer"});
}
