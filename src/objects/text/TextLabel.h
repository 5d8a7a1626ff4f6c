// TGPLabel: the text label with the "Text" item, the plain text dialog, the rotation submenu and grow-to-fit.
#pragma once
#include "objects/text/TextLabelBase.h"
#include <array>

class QDialog;
class QLineEdit;

class TGPLabel : public TGBaseLabel {
    Q_OBJECT
public:
    // Tag of the "Text" menu item (the action's data), by which descendants find it.
    static constexpr int TextItemTag = 1000;

    explicit TGPLabel(QObject* owner);

    void BuildMenu() override;
    void RefreshMenu() override;
    void FontDialog() override;

    // Opens the text dialog; true when it ended with OK.
    virtual bool EditText();
    void TextClick() { EditText(); }
    void RotateClick(int angle) { SetAngle(angle); }

    bool RotationMenuPresent() const { return m_rotationMenuPresent; }
    QAction* TextItem() const { PopupMenu(); return m_textItem; }
    QAction* RotationItem(int index) const { PopupMenu(); return m_rotationItems[size_t(index)]; }

protected:
    // Runs a text dialog whose edit box starts with the caption; on OK the caption takes the edited text
    // and the box grows to fit it. True when it ended with OK.
    bool RunTextDialog(QDialog& dialog, QLineEdit& edit);

private:
    QAction* m_textItem = nullptr;
    QMenu* m_rotationMenu = nullptr;
    std::array<QAction*, 4> m_rotationItems{};
    bool m_rotationMenuPresent = false;
};
