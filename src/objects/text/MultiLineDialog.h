// TMultiLineTextEditor: the "Multi-line Text Editor" dialog, a memo of at most 254 characters.
#pragma once
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TMultiLineTextEditor : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 40001;
    static constexpr int MaxLength = 254;

    explicit TMultiLineTextEditor(QWidget* parent = nullptr);

    // The memo's lines, one entry per line, and the reverse.
    QStringList Lines() const;
    void SetLines(const QStringList& lines);

    QPlainTextEdit* Memo = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* Helpbutton = nullptr;
    QPushButton* Cancelbutton = nullptr;

private:
    void MemoChange();
    bool m_trimming = false;
};
