// TPrintFineTune: the "Printer Fine-Tuning" dialog moving the four printer nudges in 1/32 inch steps.
#pragma once
#include "printing/PrinterNudges.h"
#include <QDialog>
#include <array>

class QLabel;
class QPushButton;
class QToolButton;

class TPrintFineTune : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 2103;

    // Copies the program-wide nudges into the dialog's working values.
    explicit TPrintFineTune(const PrinterNudges& nudges, QWidget* parent = nullptr);

    // Runs the dialog; on Ok the working values replace `nudges` and the result is true (the caller
    // then saves the preferences).
    static bool Execute(PrinterNudges& nudges, QWidget* parent = nullptr);

    const PrinterNudges& Values() const { return m_values; }

    // Label text of a nudge: "None", "Increase by n/32"" or "Decrease by n/32""; empty outside -8 .. 8.
    static QString NudgeText(int nudge);

    void RestoreDefaultClick();
    void RefreshLabels();

    // The four spin button pairs ("up" moves printing up or left) and value labels, named as in the form.
    QWidget* TopMarginSpinner;
    QWidget* LeftMarginSpinner;
    QWidget* VerticalSpacingSpinner;
    QWidget* HorizontalSpacingSpinner;
    QLabel* lTopMarginNudge;
    QLabel* LLeftMarginNudge;
    QLabel* LVerticalSpacing;
    QLabel* LHorizontalSpacing;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    QPushButton* RestoreDefaultButton;
    QPushButton* HelpButton;

    // The arrow buttons of a spinner.
    static QToolButton* UpButton(QWidget* spinner);
    static QToolButton* DownButton(QWidget* spinner);

private:
    struct Nudge {
        int PrinterNudges::*value;
        QLabel* label;
    };
    QWidget* CreatePanel(int index);
    QWidget* CreateButtonBar();
    void Step(int index, int delta);

    PrinterNudges m_values;
    std::array<Nudge, 4> m_nudges{};
};
