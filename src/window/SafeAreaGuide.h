// TSafeAreaGuide: the dashed safe-area guide 1/8 inch inside the card's edge, drawn over the card panel only.
#pragma once
#include <QStringList>
#include <QWidget>

class TGBasePanel;
class TGGraphicControl;

// A see-through child of the panel: it paints the guide on screen and takes no mouse input. Pictures,
// prints and exports draw the card's objects themselves, so the guide never reaches them.
class TSafeAreaGuide : public QWidget {
    Q_OBJECT
public:
    static constexpr double kInsetInches = 0.125;

    explicit TSafeAreaGuide(TGBasePanel* panel);

    // The safe area in the panel's pixels at its present zoom.
    static QRect SafeRect(const TGBasePanel& panel);
    // Whether an object holds text (labels, multi-line, symbol, rich, circle and effect text).
    static bool IsTextObject(const TGGraphicControl& object);
    // The text objects whose box leaves the safe area, in z-order.
    static QList<TGGraphicControl*> TextCrossing(const TGBasePanel& panel);
    // The status bar's warning for them; empty when every text object is inside.
    static QString Warning(const TGBasePanel& panel);

    // Checks the card again and emits Warn with the warning (empty when all is well).
    void Check();

signals:
    void Warn(const QString& warning);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TGBasePanel& m_panel;
};
