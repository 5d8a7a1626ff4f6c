// TGetSymbol: the "Symbol Selector" dialog, a grid of the characters 32 to 255 of a symbol font.
#pragma once
#include "platform/Canvas.h"
#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

class TGetSymbol : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 40005;
    static constexpr int FirstCode = 32;
    static constexpr int SymbolCount = 224;

    explicit TGetSymbol(QWidget* parent = nullptr);

    // The object's font: SelectedChar takes all of it, the grid its name and style.
    void SetFromObjectFont(const TFont& font);
    // The font chosen in the dialog (SelectedChar's).
    const TFont& SelectedFont() const { return m_selectedFont; }
    int SelectedIndex() const;
    void SetSelectedIndex(int index);

    // Columns from the grid font size and the font button caption.
    void FormActivate();
    // "&Font": the font dialog starts with SelectedChar's font; the grid takes name, colour and style.
    void FontbuttonClick();

    int Columns() const { return m_columns; }
    const TFont& GridFont() const { return m_gridFont; }

    QLabel* Label1 = nullptr;
    QPushButton* Fontbutton = nullptr;
    QLabel* SelectedChar = nullptr;
    QListWidget* SymbolList = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* Helpbutton = nullptr;
    QPushButton* Cancelbutton = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplyGridFont();
    void ApplyColumns();

    TFont m_selectedFont;
    TFont m_gridFont;
    int m_columns = 1;
};
