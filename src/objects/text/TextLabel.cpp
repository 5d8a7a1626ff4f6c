// TGPLabel: the text label with the "Text" item, the plain text dialog, the rotation submenu and grow-to-fit.
#include "objects/text/TextLabel.h"
#include "objects/text/TextDialog.h"
#include "objects/text/TextObjectsUi.h"
#include <QLineEdit>
#include <QMenu>

namespace {
constexpr std::array<int, 4> kAngles{0, 90, 180, 270};
}

TGPLabel::TGPLabel(QObject* owner)
    : TGBaseLabel(owner)
{
}

void TGPLabel::BuildMenu()
{
    TGBaseLabel::BuildMenu();
    QMenu* menu = PopupMenu();
    if (!menu)
        return;
    AddMenuSeparator();
    m_textItem = AddMenuItem(QStringLiteral("Text"), [this] { TextClick(); });
    m_textItem->setData(TextItemTag);
    AddMenuSeparator();
    m_rotationMenu = menu->addMenu(QStringLiteral("Rotation"));
    const char* captions[] = {"No Rotation", "90 Degrees", "180 Degrees", "270 Degrees"};
    for (size_t i = 0; i < kAngles.size(); ++i) {
        const int angle = kAngles[i];
        m_rotationItems[i] = m_rotationMenu->addAction(QString::fromLatin1(captions[i]), [this, angle] { RotateClick(angle); });
        m_rotationItems[i]->setCheckable(true);
    }
    m_rotationMenuPresent = true;
}

void TGPLabel::RefreshMenu()
{
    TGBaseLabel::RefreshMenu();
    if (!m_rotationMenuPresent)
        return;
    for (size_t i = 0; i < kAngles.size(); ++i)
        m_rotationItems[i]->setChecked(Angle() == kAngles[i]);
}

void TGPLabel::FontDialog()
{
    TGBaseLabel::FontDialog();
    GrowToFit();
}

bool TGPLabel::RunTextDialog(QDialog& dialog, QLineEdit& edit)
{
    edit.setText(Caption());
    if (TextObjectsUi::RunDialog(dialog) != QDialog::Accepted)
        return false;
    // Ok on the text as it was changes nothing: the box is not grown to a text nobody edited.
    if (edit.text() == Caption())
        return true;
    SetCaption(edit.text());
    GrowToFit();
    RequestRepaint();
    return true;
}

bool TGPLabel::EditText()
{
    TGetLabelText dialog;
    return RunTextDialog(dialog, *dialog.LabelText);
}
