// TChangeFontAll: the dialog choosing one font family for every text label and multi-line text of the card.
#pragma once
#include <QDialog>
#include <array>

class QLabel;
class QListWidget;

class TChangeFontAll : public QDialog {
    Q_OBJECT
public:
    explicit TChangeFontAll(QWidget* parent = nullptr);

    QListWidget* FontListBox1() const { return m_fonts; }
    QString SelectedFont() const;
    // The four samples: plain, bold, italic, bold italic.
    QLabel* Sample(int index) const { return m_samples[index]; }

    void FontListBox1Click();
    void HelpButtonClick();

private:
    QListWidget* m_fonts = nullptr;
    std::array<QLabel*, 4> m_samples{};
};
