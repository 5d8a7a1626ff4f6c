// TGQRCode: the QR code card object, carrying a vCard of the personal information (or a merge record) or a fixed text.
#pragma once
#include "objects/qrcode/QrSymbol.h"
#include "surface/CardObject.h"
#include "surface/DesignPanel.h"   // Panel() needs the complete panel type
#include <QStringList>
#include <optional>

class QAction;

enum TQRContentMode : quint8 { qcPersonalVCard, qcFixedText };

class TGQRCode : public TGGraphicControl {
    Q_OBJECT
public:
    static constexpr int kDefaultSide = 96;   // a new code is one inch square at 96 pixels per inch

    explicit TGQRCode(QObject* owner);

    // Published properties.
    TQRContentMode ContentMode() const { return m_contentMode; }
    void SetContentMode(TQRContentMode mode);
    QString Text() const { return m_text; }
    void SetText(const QString& text);
    TQRLevel Level() const { return m_level; }
    void SetLevel(TQRLevel level);
    TColor DarkColor() const { return m_darkColor; }
    void SetDarkColor(TColor color);
    TColor LightColor() const { return m_lightColor; }   // clNone: the light modules are not painted
    void SetLightColor(TColor color);

    // A merge record's values (PersonalFields order) in place of the panel's personal information while
    // merging; nothing gives the panel's back. Only a personal vCard code changes with them.
    void SetMergeValues(const std::optional<QStringList>& values);
    // The text the code encodes: the vCard of the personal values, or the fixed text.
    QString Content() const;
    // The symbol for Content() at Level() (kept until either changes); invalid when the text is too long.
    const QrSymbol& Symbol() const;
    bool ContentFits() const { return Symbol().Valid(); }
    // What the object shows in place of a code that cannot be made.
    QString ProblemText() const;

    // Draws the code filling a square of the object's box: on whole pixels for the screen and pictures,
    // at exact fractions for print (the drawing is recorded as vectors and scaled).
    void DrawCode(TCanvas& canvas, bool wholePixels) const;

    void BuildMenu() override;
    void RefreshMenu() override;
    void Paint() override;
    void CheckBounds() override;
    void PrintTo(TBaseReport& report, double x, double y) override;

    // Context menu commands.
    bool EditContent();   // the QR code dialog; true on Ok
    void LevelClick(TQRLevel level) { SetLevel(level); }
    void DarkColorClick();
    void LightColorClick();
    const QList<QAction*>& LevelItems() const { PopupMenu(); return m_levelItems; }

    // Level captions ("L - 7%", ...) and their letters.
    static QString LevelCaption(TQRLevel level);
    static QChar LevelLetter(TQRLevel level);

private:
    void Changed();

    TQRContentMode m_contentMode = qcPersonalVCard;
    QString m_text;
    TQRLevel m_level = qlMedium;
    TColor m_darkColor = clBlack;
    TColor m_lightColor = clWhite;
    std::optional<QStringList> m_mergeValues;
    QList<QAction*> m_levelItems;
    int m_lastSide = 0;
    mutable QString m_symbolText;
    mutable TQRLevel m_symbolLevel = qlMedium;
    mutable bool m_symbolMade = false;
    mutable QrSymbol m_symbol;
};

namespace QrCodeObjects {

// Registers TGQRCode with its stored properties and the QR code tool (panel state `toolState`).
void Register(int toolState);

} // namespace QrCodeObjects
