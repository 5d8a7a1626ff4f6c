// TGBusinessCardLabel: the card text label, with the "Personal Information" submenu and the card text dialog.
#pragma once
#include "objects/text/TextLabel.h"

class TGBusinessCardLabel : public TGPLabel {
    Q_OBJECT
public:
    explicit TGBusinessCardLabel(QObject* owner);

    void BuildMenu() override;
    void RefreshMenu() override;
    bool EditText() override;

    // Picks personal-information entry `index` (0..9) of the submenu.
    void PersonalInfoClick(int index);
    QMenu* PersonalInfoMenu() const { PopupMenu(); return m_personalInfoMenu; }

private:
    void RebuildPersonalInfoItems();

    QMenu* m_personalInfoMenu = nullptr;
};
