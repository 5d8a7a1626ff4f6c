// The help viewer: a browser over the HTML help pages with Back, Forward, Home and a search field.
#pragma once
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;
class QToolButton;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(const QString& folder, QWidget* parent = nullptr);

    // Shows a page of the help folder (a file name such as "1041.html").
    void ShowPage(const QString& fileName);
    // Selects the next occurrence of the text in the page, wrapping to the top; false when there is none.
    bool FindInPage(const QString& text);
    // Titles and file names of the pages holding the text (case-insensitive), in file name order.
    struct Match {
        QString title;
        QString fileName;
    };
    QList<Match> SearchPages(const QString& text) const;
    // Runs the search field: finds in the page and lists the matching pages below it.
    void Search(const QString& text);

    QTextBrowser* Browser() const { return m_browser; }
    QListWidget* Results() const { return m_results; }
    QString CurrentPage() const;
    // The window title for a page's title.
    static QString TitleFor(const QString& pageTitle);

private:
    void BuildToolBar(class QHBoxLayout* bar);
    void OpenResult(int row);

    QString m_folder;
    QTextBrowser* m_browser = nullptr;
    QLineEdit* m_search = nullptr;
    QListWidget* m_results = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_forward = nullptr;
};
