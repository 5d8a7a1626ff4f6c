// TMRUFileList: the recent-files list, shown as numbered items at the end of a menu and kept in an ini section.
#pragma once
#include <QAction>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

#include <QMenu>

// A menu item of the list; Number is 1 for the first entry.
class TMRUMenuItem : public QAction {
    Q_OBJECT
public:
    TMRUMenuItem(const QString& caption, int number, QObject* parent);
    int Number() const { return m_number; }

private:
    int m_number;
};

class TMRUFileList : public QObject {
    Q_OBJECT
public:
    using TMRUClick = std::function<void(TMRUFileList& sender, const QString& path)>;

    explicit TMRUFileList(QObject* parent = nullptr);

    int Maximum() const { return m_maximum; }
    void SetMaximum(int maximum);
    bool RemoveOnClick = true;
    bool UseSubmenu() const { return m_useSubmenu; }
    void SetUseSubmenu(bool use);
    QString SubmenuName() const { return m_submenuName; }
    void SetSubmenuName(const QString& name);
    TMRUClick OnMRUItemClick;
    QMenu* FileMenu() const { return m_fileMenu; }
    void SetFileMenu(QMenu* menu);
    bool AutoSave = true;
    QString AutoSaveName = QStringLiteral("\\Software\\My Application");
    QString AutoSaveKey = QStringLiteral("MRU Items");

    const QStringList& Items() const { return m_items; }
    void AddItem(const QString& path);
    // Reads the list from section AutoSaveKey of file AutoSaveName; false when either name is empty.
    bool Load();
    // Replaces the section with the entries as F0, F1, ...; nothing when either name is empty.
    void Save();
    // Runs the click on entry `number` (1-based), as a click on its menu item does.
    void ClickItem(int number);
    void RebuildMenu();

private:
    QMenu* EntryMenu() const;

    int m_maximum = 5;
    bool m_useSubmenu = false;
    QString m_submenuName = QStringLiteral("Reopen");
    QPointer<QMenu> m_fileMenu;
    QStringList m_items;
    QList<QPointer<QAction>> m_menuActions;   // our separator, submenu and entries
};
