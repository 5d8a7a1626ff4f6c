// TColorComboBox: a colour drop-down with the sixteen standard colours and a "Custom..." entry.
#pragma once
#include "platform/Color.h"
#include <QComboBox>

class TColorComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TColorComboBox(QWidget* parent = nullptr);

    TColor Selected() const { return m_selected; }
    // Shows the colour; a colour that is not listed gets an entry of its own. No ColorChanged is sent.
    void SetSelected(TColor color);

signals:
    // The user chose a colour (from the list or through the colour dialog).
    void ColorChanged(TColor color);

private:
    void ItemChosen(int index);
    int IndexOf(TColor color) const;
    void AddColorItem(TColor color, const QString& name);

    TColor m_selected = clBlack;
    bool m_filling = false;
};
