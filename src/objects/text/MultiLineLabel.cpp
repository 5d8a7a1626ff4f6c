// TGMultiLineLabel: the multi-line text the card panel creates, with the "Text" editor and "Word Wrap" items.
#include "objects/text/MultiLineLabel.h"
#include "objects/text/MultiLineDialog.h"
#include "objects/text/TextObjectsUi.h"
#include <QMenu>
#include <QPlainTextEdit>

TGMultiLineLabel::TGMultiLineLabel(QObject* owner)
    : TGMultiLineBaseLabel(owner)
{
}

// The "Text" and "Word Wrap" items follow the base menu. Nothing is added if the base built no
// popup menu.
void TGMultiLineLabel::BuildMenu()
{
    TGMultiLineBaseLabel::BuildMenu();
    if (!PopupMenu())
        return;
    AddMenuSeparator();
    AddMenuItem(QStringLiteral("Text"), [this] { TextClick(); });
    m_wordWrapItem = AddMenuItem(QStringLiteral("Word Wrap"), [this] { WordWrapClick(); });
    m_wordWrapItem->setCheckable(true);
    m_wordWrapItem->setChecked(WordWrap());
}

void TGMultiLineLabel::RefreshMenu()
{
    TGMultiLineBaseLabel::RefreshMenu();
    if (m_wordWrapItem)
        m_wordWrapItem->setChecked(WordWrap());
}

// SetWordWrap rewraps and reports the change itself. Here only the check mark is kept in step.
void TGMultiLineLabel::WordWrapClick()
{
    SetWordWrap(!WordWrap());
    if (m_wordWrapItem)
        m_wordWrapItem->setChecked(WordWrap());
}

// The memo shows the label's own font. On Cancel, false is returned and nothing changes. On OK,
// the new lines replace the old ones and are rewrapped only while word wrap is on, because
// SetItems leaves the wrapped copy stale.
bool TGMultiLineLabel::EditText()
{
    TMultiLineTextEditor editor;
    editor.Memo->setFont(Font().ToQFont());
    editor.SetLines(Items());
    if (TextObjectsUi::RunDialog(editor) != QDialog::Accepted)
        return false;
    SetItems(editor.Lines());
    Invalidate();
    if (WordWrap())
        Rewrap();
    NotifyChange();
    return true;
}
