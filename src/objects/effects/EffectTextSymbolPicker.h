// TSuperTextGetSymbol: the "Symbol Selector" of the effect text: a symbol font and one of its 224 characters.
#pragma once
#include <QChar>
#include <QDialog>
#include <QString>

class QComboBox;
class QListWidget;
class QPushButton;

class TSuperTextGetSymbol : public QDialog {
    Q_OBJECT
public:
    static constexpr int FirstCode = 0x20;
    static constexpr int SymbolCount = 224;

    explicit TSuperTextGetSymbol(QWidget* parent = nullptr);

    // False when no symbol font is installed (the message has been shown; the selector is not to be run).
    bool HasFonts() const;
    QString FontName() const { return m_fontName; }
    // The remembered character code, 0 when none.
    int Character() const { return m_character; }

    // Handlers.
    void SymbolSetsChange(int index);
    void SymbolListClick(int row);
    void CopyCharButtonClick();   // "Ok": closes with Ok when a font or a character is remembered

    QComboBox* SymbolSets = nullptr;
    QListWidget* SymbolList = nullptr;
    QPushButton* CopyCharButton = nullptr;
    QPushButton* OKButton = nullptr;   // captioned "Cancel"

private:
    QString m_fontName;
    int m_character = 0;
};
