// TMRUFileList: the recent-files list, shown as numbered items at the end of a menu and kept in an ini section.
#include "document/RecentFiles.h"
#include "platform/Profile.h"
#include <QMenu>

TMRUMenuItem::TMRUMenuItem(const QString& caption, int number, QObject* parent)
    : QAction(caption, parent), m_number(number)
{
}

TMRUFileList::TMRUFileList(QObject* parent) : QObject(parent) {}

void TMRUFileList::SetMaximum(int maximum)
{
    // The maximum is clamped to 0..255. Shrinking drops entries from the end, the oldest, and 0
    // empties the list.
    m_maximum = qBound(0, maximum, 255);
    while (m_items.size() > m_maximum)
        m_items.removeLast();
    RebuildMenu();
}

void TMRUFileList::SetUseSubmenu(bool use)
{
    m_useSubmenu = use;
    RebuildMenu();
}

void TMRUFileList::SetSubmenuName(const QString& name)
{
    m_submenuName = name;
    // The submenu name is only shown when a submenu is used, so the menu is rebuilt only in that
    // case.
    if (m_useSubmenu)
        RebuildMenu();
}

void TMRUFileList::SetFileMenu(QMenu* menu)
{
    m_fileMenu = menu;
    RebuildMenu();
}

void TMRUFileList::AddItem(const QString& path)
{
    int existing = -1;
    // Paths match regardless of case. A known path moves to the top with its stored spelling, and
    // the list keeps its length.
    for (int i = 0; i < m_items.size() && existing < 0; ++i)
        if (m_items[i].compare(path, Qt::CaseInsensitive) == 0)
            existing = i;
    if (existing >= 0) {
        m_items.move(existing, 0);
    } else {
        m_items.prepend(path);
        // A new path goes first and the list is trimmed from the end. With a maximum of 0 it is
        // added and removed at once.
        while (m_items.size() > m_maximum)
            m_items.removeLast();
    }
    RebuildMenu();
}

bool TMRUFileList::Load()
{
    if (AutoSaveName.isEmpty() || AutoSaveKey.isEmpty())
        return false;
    const Profile profile(AutoSaveName);
    // Load replaces the whole list with the section's values in section order. The maximum is not
    // applied, so a longer section loads in full.
    m_items.clear();
    for (const auto& entry : profile.ReadSectionValues(AutoSaveKey))
        m_items << entry.second;
    RebuildMenu();
    return true;
}

void TMRUFileList::Save()
{
    if (AutoSaveName.isEmpty() || AutoSaveKey.isEmpty())
        return;
    Profile profile(AutoSaveName);
    profile.BeginUpdate();
    // Erasing first removes keys left over from a longer earlier list. For example, F5 stays gone
    // after the list shrinks to five.
    profile.EraseSection(AutoSaveKey);
    for (int i = 0; i < m_items.size(); ++i)
        profile.WriteString(AutoSaveKey, QStringLiteral("F%1").arg(i), m_items[i]);
    profile.EndUpdate();
}

void TMRUFileList::ClickItem(int number)
{
    // Numbers outside 1..count are ignored, such as a click that arrives after the list shrank.
    if (number < 1 || number > m_items.size())
        return;
    // The path is copied before removal, so the handler still receives it when RemoveOnClick takes
    // the entry out.
    const QString path = m_items[number - 1];
    if (RemoveOnClick) {
        m_items.removeAt(number - 1);
        RebuildMenu();
    }
    if (OnMRUItemClick)
        OnMRUItemClick(*this, path);
}

QMenu* TMRUFileList::EntryMenu() const { return m_fileMenu; }

void TMRUFileList::RebuildMenu()
{
    // Only actions this list added are deleted. A QPointer reads null once its action is gone with
    // the menu, and deleting null does nothing.
    for (const QPointer<QAction>& a : std::as_const(m_menuActions))
        delete a.data();
    m_menuActions.clear();
    QMenu* menu = EntryMenu();
    if (!menu || m_items.isEmpty())
        return;
    m_menuActions << menu->addSeparator();
    QMenu* target = menu;
    if (m_useSubmenu) {
        target = new QMenu(m_submenuName, menu);
        m_menuActions << menu->addMenu(target);
    }
    for (int i = 0; i < m_items.size(); ++i) {
        // The "&" makes the entry's number its keyboard accelerator: the first entry reads "&1
        // path". Each lambda captures its own number by value.
        auto* item = new TMRUMenuItem(QStringLiteral("&%1 %2").arg(i + 1).arg(m_items[i]), i + 1, target);
        connect(item, &QAction::triggered, this, [this, number = i + 1] { ClickItem(number); });
        target->addAction(item);
        m_menuActions << item;
    }
}
