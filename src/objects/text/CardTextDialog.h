// TGetBCLabelText: the card label's "Text" dialog, offering the owner's personal information.
#pragma once
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class TGetBCLabelText : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 40004;

    explicit TGetBCLabelText(QWidget* parent = nullptr);

    // Fills the combo with the non-empty values, in order; the combo is enabled only when it holds any.
    void SetPersonalInfo(const QStringList& values);
    // Picking a combo entry copies it into the edit box.
    void PersonalInfoComboChange(int index);

    QLineEdit* LabelText = nullptr;
    QComboBox* PersonalInfoCombo = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* Helpbutton = nullptr;
    QPushButton* Cancelbutton = nullptr;
};
