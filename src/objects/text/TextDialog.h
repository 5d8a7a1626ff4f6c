// TGetLabelText: the "Text" dialog that asks for the single line of a text label.
#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

class TGetLabelText : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 40004;

    explicit TGetLabelText(QWidget* parent = nullptr);

    QLineEdit* LabelText = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* Helpbutton = nullptr;
    QPushButton* Cancelbutton = nullptr;
};
