// TGBusinessCardPanel32: the design panel for business cards, with its tool state and object creation.
#pragma once
#include "surface/DesignPanel.h"
#include <QImage>
#include <QStringList>

// Drawing tools, in ordinal order.
enum TLPanelState : quint8 {
    psPointing, psLabel, psSymbolLabel, psMultiLineLabel, psRectangle, psEllipse, psRoundRectangle, psLine,
    psImage, psRurevArara, psRichLabel, psSuperText, psCircleText,
    psQRCode
};

class TGBusinessCardPanel32 : public TGBasePanel {
    Q_OBJECT
public:
    static constexpr int kMinDrawnWidth = 25;    // a narrower drawn rectangle becomes kDefaultWidth wide
    static constexpr int kDefaultWidth = 50;
    static constexpr int kMinDrawnHeight = 15;   // a lower one becomes this high

    explicit TGBusinessCardPanel32(QWidget* parent = nullptr);

    TLPanelState PanelState() const { return m_panelState; }
    void SetPanelState(TLPanelState state);

    // Creates an object of the current tool's kind in the drawn rectangle (through the class registry),
    // places it and opens its editor.
    void CreateObject(const TRect& r) override;

    // The card owner's personal information: name, company, title, address 1-3, phone 1-2, e-mail, fax.
    static constexpr int kPersonalCount = 10;
    const QStringList& PersonalInformation() const { return m_personal; }
    void SetPersonalInformation(const QStringList& values);

    // Sets the font name of every card text label and multi-line text (at most 255 characters).
    void SetTextFontName(const QString& name);
    // True when the card holds a RurevArara or a SuperText object.
    bool HasEffectObjects() const;
    // The card as a picture of the panel's size: background art stretched over white, then every object
    // without grips; no grid, outline or Picture.
    QImage RenderToBitmap();

    // Card description files (CardDescription.cpp). Building adds the described objects to the cleared
    // card, sets the vertical-card flag and returns the background file name; a bad value throws
    // EDescriptionError after the objects before it were built. Writing describes the card front to back
    // at 96 pixels per inch and zoom 1 and replaces the file whole (EProfileError when it cannot).
    QString BuildFromDescription(const QString& fileName);
    void WriteDescription(const QString& fileName, const QString& backgroundFileName);

private:
    TLPanelState m_panelState = psPointing;
    QStringList m_personal;
};
