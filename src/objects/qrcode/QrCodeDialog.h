// TQrCodeDialog: what a QR code carries (personal vCard or fixed text) and its error-correction level, with a fit check.
#pragma once
#include "objects/qrcode/QrSymbol.h"
#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TQrCodeDialog : public QDialog {
    Q_OBJECT
public:
    // `personalVCard` is the text the personal mode encodes, shown so the user sees what a phone receives.
    TQrCodeDialog(const QString& personalVCard, QWidget* parent = nullptr);

    void SetValues(bool fixedText, const QString& text, TQRLevel level);
    bool FixedTextChosen() const;
    QString Text() const;
    TQRLevel Level() const;

    // The text the chosen mode encodes.
    QString Content() const;
    // Refreshes the status line: the symbol size, or that the content is too long for the level.
    void UpdateStatus();
    // Ok: accepts when the content fits; otherwise tells the user and stays open.
    void OkButtonClick();

    QRadioButton* PersonalButton = nullptr;
    QRadioButton* FixedButton = nullptr;
    QPlainTextEdit* FixedText = nullptr;
    QComboBox* LevelCombo = nullptr;
    QLabel* StatusLabel = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // "The text is too long for a QR code at level M. ..."
    static QString TooLongMessage(TQRLevel level);

private:
    QString m_personalVCard;
};
