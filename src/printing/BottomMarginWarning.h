// TWarnBottomMargin: the "ALERT" shown before printing when the printer cannot reach the bottom cards.
#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class TWarnBottomMargin : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 2105;

    explicit TWarnBottomMargin(QWidget* parent = nullptr);

    // Appends the printer's bottom margin and how much of the cards it cuts off (inches) to the labels.
    void SetMargins(double bottomMargin, double cutOff);

    // Shows the warning. Returns false when the user chose "Cancel Printing"; clears `showWarning`
    // when "Don't show this warning again" was checked.
    static bool Confirm(double bottomMargin, double cutOff, bool& showWarning, QWidget* parent = nullptr);

    QLabel* BotMarg;
    QLabel* Difference;
    QLabel* Label3;
    QLabel* Label1;
    QCheckBox* DontShowCheck;
    QPushButton* ContinueButton;
    QPushButton* HelpButton;
    QPushButton* CancelButton;

private:
    QWidget* CreateButtonBar();
};
