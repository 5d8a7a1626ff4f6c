// The help viewer: a browser over the HTML help pages with Back, Forward, Home and a search field.
#include "platform/HelpWindow.h"
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Page the Home button opens; ShowPage resolves it inside the help folder.
const QString HomePage = QStringLiteral("index.html");
}

HelpWindow::HelpWindow(const QString& folder, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_folder(folder)
{
    setWindowTitle(QStringLiteral("Kestrion Help"));
    resize(720, 560);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    layout->addLayout(bar);
    // BuildToolBar has to run before the browser connections below, because it creates m_back and
    // m_forward, which those connections use; its click lambdas touch m_browser only when clicked,
    // after it exists.
    BuildToolBar(bar);

    // Search results list, hidden until a search runs; Search shows it again for any non-blank
    // text.
    m_results = new QListWidget(this);
    m_results->setMaximumHeight(110);
    m_results->hide();
    layout->addWidget(m_results);
    // Activation (Enter or double-click) and a single click both open the row; OpenResult ignores
    // rows that carry no file name, such as the "No pages found." item.
    connect(m_results, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { OpenResult(m_results->row(item)); });
    connect(m_results, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { OpenResult(m_results->row(item)); });

    m_browser = new QTextBrowser(this);
    // Relative links and images in a page resolve against the help folder.
    m_browser->setSearchPaths({m_folder});
    m_browser->setOpenExternalLinks(true);
    layout->addWidget(m_browser, 1);
    // The buttons follow the browser's own history, so they stay disabled until there is a page to
    // go back or forward to.
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QToolButton::setEnabled);
    // Runs after every navigation, including Back and Forward, and takes the new page's title.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] { setWindowTitle(TitleFor(m_browser->documentTitle())); });
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

// "<page> - Kestrion Help"; the contents page, itself titled "Kestrion Help", does not repeat it.
QString HelpWindow::TitleFor(const QString& pageTitle)
{
    const QString help = QStringLiteral("Kestrion Help");
    // Example: "Printing" gives "Printing - " plus the help title; an empty page title, or one
    // already holding the help title in any letter case, gives the help title alone.
    if (pageTitle.isEmpty() || pageTitle.contains(help, Qt::CaseInsensitive))
        return help;
    return pageTitle + QStringLiteral(" - ") + help;
}

void HelpWindow::BuildToolBar(QHBoxLayout* bar)
{
    // Creates each button as a child of the window and appends it to the bar, so buttons appear
    // left to right in call order.
    const auto button = [this, bar](const QString& text) {
        auto* b = new QToolButton(this);
        b->setText(text);
        bar->addWidget(b);
        return b;
    };
    m_back = button(QStringLiteral("Back"));
    m_forward = button(QStringLiteral("Forward"));
    QToolButton* home = button(QStringLiteral("Home"));
    // Disabled at first; the browser's backwardAvailable and forwardAvailable signals enable them.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(m_back, &QToolButton::clicked, this, [this] { m_browser->backward(); });
    connect(m_forward, &QToolButton::clicked, this, [this] { m_browser->forward(); });
    connect(home, &QToolButton::clicked, this, [this] { ShowPage(HomePage); });

    // The stretch pushes the search field to the right edge of the bar.
    bar->addStretch(1);
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(QStringLiteral("Search"));
    m_search->setClearButtonEnabled(true);
    m_search->setMaximumWidth(240);
    bar->addWidget(m_search);
    // Searching runs only when Enter is pressed, not on every keystroke.
    connect(m_search, &QLineEdit::returnPressed, this, [this] { Search(m_search->text()); });
}

void HelpWindow::ShowPage(const QString& fileName)
{
    // Joins the file name to the help folder and loads it as a local file URL, which also enters
    // it in the browser history for Back.
    m_browser->setSource(QUrl::fromLocalFile(QDir(m_folder).filePath(fileName)));
}

// Only the file name part, e.g. "1041.html" for a page in the help folder; empty when no page is
// loaded.
QString HelpWindow::CurrentPage() const { return QFileInfo(m_browser->source().toLocalFile()).fileName(); }

bool HelpWindow::FindInPage(const QString& text)
{
    if (text.isEmpty())
        return false;
    // find searches forward from the current cursor or selection.
    if (m_browser->find(text))
        return true;
    // On a miss, move the cursor to the start and search once more, so a match above the cursor is
    // still found.
    QTextCursor top = m_browser->textCursor();
    top.movePosition(QTextCursor::Start);
    m_browser->setTextCursor(top);
    return m_browser->find(text);
}

QList<HelpWindow::Match> HelpWindow::SearchPages(const QString& text) const
{
    QList<Match> matches;
    // Whitespace-only text matches nothing.
    if (text.trimmed().isEmpty())
        return matches;
    // Only files, sorted by name, so the results come in file-name order; unreadable files are
    // skipped below.
    const QStringList pages = QDir(m_folder).entryList({QStringLiteral("*.html"), QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
    for (const QString& page : pages) {
        QFile file(QDir(m_folder).filePath(page));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QTextDocument document;
        // Parsed as HTML so that tags and attributes never match; only the visible text is
        // searched.
        document.setHtml(QString::fromUtf8(file.readAll()));
        if (document.toPlainText().contains(text.trimmed(), Qt::CaseInsensitive)) {
            const QString title = document.metaInformation(QTextDocument::DocumentTitle);
            // Pages without a title are listed under their file name.
            matches.append({title.isEmpty() ? page : title, page});
        }
    }
    return matches;
}

void HelpWindow::Search(const QString& text)
{
    // Searching also selects the next match in the current page, with the untrimmed text.
    FindInPage(text);
    m_results->clear();
    const QList<Match> matches = SearchPages(text);
    for (const Match& match : matches) {
        auto* item = new QListWidgetItem(match.title, m_results);
        // OpenResult reads the page's file name back from UserRole.
        item->setData(Qt::UserRole, match.fileName);
    }
    m_results->setVisible(!text.trimmed().isEmpty());
    // This placeholder item stores no file name, so clicking it does nothing.
    if (matches.isEmpty() && !text.trimmed().isEmpty())
        new QListWidgetItem(QStringLiteral("No pages found."), m_results);
}

void HelpWindow::OpenResult(int row)
{
    const QListWidgetItem* item = m_results->item(row);
    // An out-of-range row gives no item and so an empty page name, which returns early.
    const QString page = item ? item->data(Qt::UserRole).toString() : QString();
    if (page.isEmpty())
        return;
    ShowPage(page);
    // Selects the search text in the newly opened page.
    FindInPage(m_search->text());
}
