// TGBusinessCardLabel: the card text label, with the "Personal Information" submenu and the card text dialog.
#include "objects/text/CardTextLabel.h"
#include "objects/text/CardTextDialog.h"
#include "objects/text/TextObjects.h"
#include <QLineEdit>
#include <QMenu>

TGBusinessCardLabel::TGBusinessCardLabel(QObject* owner)
    : TGPLabel(owner)
{
}

// The submenu appears only when the panel supplies personal information. It goes before the menu's
// first action, followed by a separator, so it sits at the top. On an empty menu, the null
// position appends it instead.
void TGBusinessCardLabel::BuildMenu()
{
    TGPLabel::BuildMenu();
    QMenu* menu = PopupMenu();
    if (!menu || !TextObjects::PersonalInfoOf(Panel()))
        return;
    m_personalInfoMenu = new QMenu(QStringLiteral("Personal Information"), menu);
    const QList<QAction*> items = menu->actions();
    QAction* first = items.isEmpty() ? nullptr : items.first();
    menu->insertMenu(first, m_personalInfoMenu);
    QAction* separator = new QAction(menu);
    separator->setSeparator(true);
    menu->insertAction(first, separator);
    RebuildPersonalInfoItems();
    SyncTransparentItem();
}

// Adds one item per label, captioned "label<TAB>value". A label with no corresponding value gets
// an empty value. RefreshMenu calls this each time, so the items show the current values.
void TGBusinessCardLabel::RebuildPersonalInfoItems()
{
    if (!m_personalInfoMenu)
        return;
    m_personalInfoMenu->clear();
    const QStringList values = TextObjects::PersonalInfoOf(Panel()).value_or(QStringList());
    const QStringList& labels = TextObjects::PersonalInfoLabels();
    for (int i = 0; i < labels.size(); ++i) {
        const QString value = i < values.size() ? values[i] : QString();
        m_personalInfoMenu->addAction(labels[i] + QLatin1Char('\t') + value, [this, i] { PersonalInfoClick(i); });
    }
}

void TGBusinessCardLabel::RefreshMenu()
{
    TGPLabel::RefreshMenu();
    RebuildPersonalInfoItems();
}

// The value is read back from the action text after the first tab. With no tab, indexOf gives -1
// and the whole caption is used. The result is capped at 255 characters, and the label grows to
// fit it before the change is reported.
void TGBusinessCardLabel::PersonalInfoClick(int index)
{
    if (!m_personalInfoMenu || index < 0 || index >= m_personalInfoMenu->actions().size())
        return;
    const QString caption = m_personalInfoMenu->actions()[index]->text();
    const qsizetype tab = caption.indexOf(QLatin1Char('\t'));
    SetCaption(caption.mid(tab + 1).left(255));
    GrowToFit();
    NotifyChange();
    RequestRepaint();
}

// With no personal information the dialog gets an empty list, so its combo stays disabled.
bool TGBusinessCardLabel::EditText()
{
    TGetBCLabelText dialog;
    dialog.SetPersonalInfo(TextObjects::PersonalInfoOf(Panel()).value_or(QStringList()));
    return RunTextDialog(dialog, *dialog.LabelText);
}
