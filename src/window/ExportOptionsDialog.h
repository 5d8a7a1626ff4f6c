// TExportOptions: the picture export's options in one dialog: resolution (screen, 300 or 600 dpi) and border.
#pragma once
#include <QDialog>

class QCheckBox;
class QRadioButton;

class TExportOptions : public QDialog {
    Q_OBJECT
public:
    explicit TExportOptions(QWidget* parent = nullptr);

    // Dots per inch of the picture; 0 is the screen's (the card as it looks at zoom 1).
    int Resolution() const;
    void SetResolution(int dpi);
    bool Border() const;
    void SetBorder(bool border);

    // The choices as the dialog offers them, in order: 0 (screen), 300, 600.
    static const int kResolutions[3];

private:
    QRadioButton* m_choices[3] = {};
    QCheckBox* m_border = nullptr;
};
