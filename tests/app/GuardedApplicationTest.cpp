// The last guard around event delivery: an exception from a handler is shown instead of ending the program.
#include "app/GuardedApplication.h"
#include "support/ScriptedDialogs.h"
#include <gtest/gtest.h>
#include <stdexcept>

TEST(GuardedApplication, AnEscapingExceptionIsShownAndTheEventCountsAsUnhandled)
{
    ScopedDialogs dialogs;
    bool result = true;
    EXPECT_NO_THROW(result = TGuardedApplication::Deliver([]() -> bool { throw std::runtime_error("Cannot write \"QLF.INI\""); }));
    EXPECT_FALSE(result);
    EXPECT_EQ(dialogs->Texts(ScriptedDialogs::Kind::Error), QStringList{QStringLiteral("Cannot write \"QLF.INI\"")});
    EXPECT_NO_THROW(result = TGuardedApplication::Deliver([]() -> bool { throw 42; }));
    EXPECT_EQ(dialogs->Count(ScriptedDialogs::Kind::Error), 2);
    EXPECT_TRUE(TGuardedApplication::Deliver([] { return true; }));
    EXPECT_EQ(dialogs->Count(ScriptedDialogs::Kind::Error), 2);
}
