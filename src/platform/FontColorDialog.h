// The font dialog: Qt's font chooser with the colour list of the host's font dialog below it.
#pragma once
#include "platform/Dialogs.h"
#include <QDialog>

class QComboBox;
class QFontDialog;

class FontColorDialog : public QDialog {
    Q_OBJECT
public:
    explicit FontColorDialog(const FontChoice& initial, QWidget* parent = nullptr);

    // The font and colour as currently chosen.
    FontChoice Choice() const;

    QFontDialog* FontChooser() const { return m_font; }
    QComboBox* ColorList() const { return m_color; }

private:
    QFontDialog* m_font = nullptr;
    QComboBox* m_color = nullptr;
    QString m_initialName;     // the font the object has, installed or not
    QString m_shownFamily;     // the family the chooser showed for it at first
};
