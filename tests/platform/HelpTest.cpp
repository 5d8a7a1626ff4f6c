// Help: pages by context number, the one reused window, its navigation and search, and the shipped pages.
#include "platform/Help.h"
#include "platform/HelpWindow.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

class HelpFixture : public ::testing::Test {
protected:
    // The temporary folder is removed when the fixture is destroyed, so every test starts from the
    // three pages written in SetUp.
    QTemporaryDir dir;
    void SetUp() override
    {
        testsupport::writeFile(dir.filePath(QStringLiteral("index.html")), "<html><head><title>Contents</title></head><body>Start here</body></html>");
        testsupport::writeFile(dir.filePath(QStringLiteral("911.html")), "<html><head><title>FAQ</title></head><body>Printers and <b>margins</b></body></html>");
        testsupport::writeFile(dir.filePath(QStringLiteral("1041.html")), "<html><head><title>Support</title></head><body>Margins again</body></html>");
        // TearDown clears the folder again so that later tests do not look into the deleted
        // directory.
        Help::SetFolder(dir.path());
    }
    void TearDown() override { Help::SetFolder(QString()); }
};

} // namespace

TEST_F(HelpFixture, PageForContextFallsBackToTheContents)
{
    // A context with its own page gives that file name; 2101 has none and falls back to the
    // contents page.
    EXPECT_EQ(Help::PageFor(911), QStringLiteral("911.html"));
    EXPECT_EQ(Help::PageFor(2101), QStringLiteral("index.html"));
    QFile::remove(dir.filePath(QStringLiteral("index.html")));
    // With the contents page removed as well, there is no page at all and an empty string comes
    // back.
    EXPECT_EQ(Help::PageFor(2101), QString());
}

TEST_F(HelpFixture, OneWindowIsReusedAndNavigates)
{
    Help::ShowTopic(911);
    HelpWindow* window = Help::Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->CurrentPage(), QStringLiteral("911.html"));
    Help::ShowTopic(1041);
    // A second ShowTopic reuses the window from the first instead of opening another.
    EXPECT_EQ(Help::Window(), window);
    EXPECT_EQ(window->CurrentPage(), QStringLiteral("1041.html"));
    // Going back through the browser's history returns to the earlier page, and CurrentPage
    // follows it.
    window->Browser()->backward();
    EXPECT_EQ(window->CurrentPage(), QStringLiteral("911.html"));
    Help::ShowContents();
    EXPECT_EQ(window->CurrentPage(), QStringLiteral("index.html"));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(HelpFixture, SearchFindsInPageAndAcrossPages)
{
    Help::ShowTopic(911);
    HelpWindow* window = Help::Window();
    ASSERT_NE(window, nullptr);
    // The search ignores case: "MARGINS" finds the page's "margins", and the selection keeps the
    // page's own spelling.
    EXPECT_TRUE(window->FindInPage(QStringLiteral("MARGINS")));
    EXPECT_EQ(window->Browser()->textCursor().selectedText(), QStringLiteral("margins"));
    // Searching again from after the only match wraps around and finds it once more.
    EXPECT_TRUE(window->FindInPage(QStringLiteral("margins")));   // wraps to the same one
    EXPECT_FALSE(window->FindInPage(QStringLiteral("nowhere")));

    // index.html lacks the word, so only two pages match; 1041.html comes before 911.html, which
    // is text order rather than numeric order, and each match carries its page's title.
    const auto matches = window->SearchPages(QStringLiteral("margins"));
    ASSERT_EQ(matches.size(), 2);
    EXPECT_EQ(matches[0].fileName, QStringLiteral("1041.html"));
    EXPECT_EQ(matches[0].title, QStringLiteral("Support"));
    EXPECT_EQ(matches[1].fileName, QStringLiteral("911.html"));

    // Search fills the results list with page titles; "start" matches "Start here" on the contents
    // page only.
    window->Search(QStringLiteral("start"));
    ASSERT_EQ(window->Results()->count(), 1);
    EXPECT_EQ(window->Results()->item(0)->text(), QStringLiteral("Contents"));
}

TEST(Help, MissingHelpReportsNothing)
{
    QTemporaryDir empty;
    Help::SetFolder(empty.path());
    ScopedDialogs dialogs;
    // With no pages present, neither call creates a window or raises any dialog.
    Help::ShowTopic(1041);
    Help::ShowContents();
    EXPECT_EQ(Help::Window(), nullptr);
    EXPECT_TRUE(dialogs->calls.empty());
    // No fixture runs here, so the folder is reset by hand.
    Help::SetFolder(QString());
}

TEST(Help, ShippedPagesExistAndLinkToExistingPages)
{
    const QString folder = testsupport::dataPath(QStringLiteral("help"));
    for (const char* page : {"index.html", "getting-started.html", "designing.html", "1041.html", "911.html", "style.css"})
        EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QString::fromLatin1(page)))) << page;

    const QStringList pages = QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files);
    // Hrefs holding '#' or ':' never match, so anchors and links with a scheme are skipped and
    // only plain relative files are checked.
    static const QRegularExpression link(QStringLiteral("href=\"([^\"#:]+)\""));
    for (const QString& page : pages) {
        const QString html = QString::fromUtf8(testsupport::readFile(QDir(folder).filePath(page)));
        EXPECT_TRUE(html.contains(QStringLiteral("<title>"))) << page.toStdString();
        for (const auto& m : link.globalMatch(html))
            EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(m.captured(1)))) << page.toStdString() << " -> " << m.captured(1).toStdString();
    }
}

TEST(HelpWindowPlacement, OpensBesideTheMainWindowAndNamesItselfOnce)
{
    const QRect screen(0, 0, 1600, 1200);
    const QSize help(720, 560);
    // With 8 pixels between the windows, the right side fits: 100+700+8 = 808, and 808+720 = 1528
    // is within 1600; on the left it gives 800-8-720 = 72.
    EXPECT_EQ(Help::BesidePosition(QRect(100, 100, 700, 500), help, screen), QPoint(808, 100));    // right
    EXPECT_EQ(Help::BesidePosition(QRect(800, 100, 700, 500), help, screen), QPoint(72, 100));     // left
    // Neither side fits, so the window is centred over the main one: 200+(1200-720)/2 = 440, and
    // 900+(280-560)/2 = 760, pulled up to 1200-560 = 640 to stay on the screen.
    EXPECT_EQ(Help::BesidePosition(QRect(200, 900, 1200, 280), help, screen), QPoint(440, 640));  // over it
    // TitleFor adds the window's name to a page title unless the page title already is that name,
    // so the name never appears twice.
    EXPECT_EQ(HelpWindow::TitleFor(QStringLiteral("Kestrion Help")), QStringLiteral("Kestrion Help"));
    EXPECT_EQ(HelpWindow::TitleFor(QStringLiteral("Getting started")), QStringLiteral("Getting started - Kestrion Help"));
}

TEST(HelpWindowPlacement, EscapeClosesTheWindow)
{
    HelpWindow window(testsupport::dataPath(QStringLiteral("help")));
    window.show();
    // Waiting until the window is exposed and active makes sure the Escape key reaches a shown
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}
