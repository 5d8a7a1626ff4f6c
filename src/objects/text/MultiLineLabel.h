// TGMultiLineLabel: the multi-line text the card panel creates, with the "Text" editor and "Word Wrap" items.
#pragma once
#include "objects/text/MultiLineLabelBase.h"

class QDialog;

class TGMultiLineLabel : public TGMultiLineBaseLabel {
    Q_OBJECT
public:
    explicit TGMultiLineLabel(QObject* owner);

    void BuildMenu() override;
    void RefreshMenu() override;

    // Opens the multi-line editor; true when it ended with OK.
    bool EditText();
    void TextClick() { EditText(); }
    void WordWrapClick();
    QAction* WordWrapItem() const { PopupMenu(); return m_wordWrapItem; }

private:
    QAction* m_wordWrapItem = nullptr;
};
