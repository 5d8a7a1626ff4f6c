// Printer availability with an injected printer list, including the messages shown.
#include "platform/Printers.h"
#include "support/ScriptedDialogs.h"
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Resets the printer source when the test scope ends, even after a failed assertion, so later
// tests do not see an injected list.
struct PrinterSourceGuard {
    ~PrinterSourceGuard() { Printers::SetSource({}); }
};

} // namespace

TEST(Printers, AvailabilityAndMessages)
{
    PrinterSourceGuard guard;
    // Each list pairs printer names with the default's name; with no printers, the no-printers
    // message wins even when a default name is given.
    const struct {
        Printers::PrinterList printers;
        bool expected;
        const char* message;
    } cases[] = {
        {{{"Office"}, "Office"}, true, nullptr},
        {{{"Office", "PDF"}, "PDF"}, true, nullptr},
        {{{}, ""}, false, "There are no installed printers.\nUnable to perform printer related operations"},
        {{{}, "Ghost"}, false, "There are no installed printers.\nUnable to perform printer related operations"},
        {{{"Office"}, ""}, false, "There is no default printer selected.\nUnable to perform printer related operations"},
    };
    for (const auto& c : cases) {
        // c is captured by reference, which holds because each source is only called within its
        // own pass.
        Printers::SetSource([&c] { return c.printers; });
        // A fresh double per pass makes the recorded calls start empty for each case.
        ScopedDialogs dialogs;
        // Without reporting, a failed check shows nothing; with reporting, exactly one message
        // names the reason.
        EXPECT_EQ(Printers::Available(false), c.expected);
        EXPECT_TRUE(dialogs->calls.empty());
        EXPECT_EQ(Printers::Available(true), c.expected);
        const QStringList expectedTexts = c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{};
        EXPECT_EQ(dialogs->Texts(ScriptedDialogs::Kind::Information), expectedTexts);
    }
}

TEST(Printers, FailingCheckIsSilent)
{
    PrinterSourceGuard guard;
    // A source that throws gives false, and no message is shown even when reporting was asked for.
    Printers::SetSource([]() -> Printers::PrinterList { throw std::runtime_error("printing system down"); });
    ScopedDialogs dialogs;
    EXPECT_FALSE(Printers::Available(true));
    EXPECT_TRUE(dialogs->calls.empty());
}
