// TQrCodeDialog: what a QR code carries (personal vCard or fixed text) and its error-correction level, with a fit check.
#include "objects/qrcode/QrCodeDialog.h"
#include "objects/qrcode/QrCodeObject.h"
#include "objects/text/TextObjectsUi.h"
#include "platform/Dialogs.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TQrCodeDialog::TQrCodeDialog(const QString& personalVCard, QWidget* parent)
    : QDialog(parent), m_personalVCard(personalVCard)
{
    setWindowTitle(QStringLiteral("QR Code"));
    setFont(TextObjectsUi::DialogFont());
    auto* layout = new QVBoxLayout(this);
    PersonalButton = new QRadioButton(QStringLiteral("Personal information as a contact (vCard)"), this);
    FixedButton = new QRadioButton(QStringLiteral("Fixed text"), this);
    FixedText = new QPlainTextEdit(this);
    FixedText->setTabChangesFocus(true);
    LevelCombo = new QComboBox(this);
    // Items are added in enum order, so a combo index equals its TQRLevel value; SetValues and
    // Level() both rely on this.
    for (TQRLevel level : {qlLow, qlMedium, qlQuartile, qlHigh})
        LevelCombo->addItem(TGQRCode::LevelCaption(level));
    StatusLabel = new QLabel(this);
    StatusLabel->setWordWrap(true);
    layout->addWidget(PersonalButton);
    layout->addWidget(FixedButton);
    layout->addWidget(FixedText, 1);
    auto* levelRow = new QHBoxLayout;
    levelRow->addWidget(new QLabel(QStringLiteral("Error correction"), this));
    levelRow->addWidget(LevelCombo, 1);
    layout->addLayout(levelRow);
    layout->addWidget(StatusLabel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKButton = new QPushButton(QStringLiteral("Ok"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &TQrCodeDialog::OkButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Both radio buttons share this dialog as parent, so they are auto-exclusive. Choosing either
    // one toggles PersonalButton, so this single connection catches every mode change.
    connect(PersonalButton, &QRadioButton::toggled, this, &TQrCodeDialog::UpdateStatus);
    connect(FixedText, &QPlainTextEdit::textChanged, this, &TQrCodeDialog::UpdateStatus);
    connect(LevelCombo, &QComboBox::currentIndexChanged, this, &TQrCodeDialog::UpdateStatus);
    resize(380, 300);
    // The defaults are personal vCard, no fixed text and level M. The signals are already
    // connected, so these calls also update the status.
    SetValues(false, QString(), qlMedium);
}

void TQrCodeDialog::SetValues(bool fixedText, const QString& text, TQRLevel level)
{
    (fixedText ? FixedButton : PersonalButton)->setChecked(true);
    FixedText->setPlainText(text);
    LevelCombo->setCurrentIndex(int(level));
    // Called directly, because setting values that equal the current ones emits no signal, and the
    // status line must still match them.
    UpdateStatus();
}

bool TQrCodeDialog::FixedTextChosen() const { return FixedButton->isChecked(); }

QString TQrCodeDialog::Text() const { return FixedText->toPlainText(); }

// An index of -1 (no current item) clamps to 0, giving qlLow.
TQRLevel TQrCodeDialog::Level() const { return TQRLevel(qBound(0, LevelCombo->currentIndex(), int(qlHigh))); }

QString TQrCodeDialog::Content() const { return FixedTextChosen() ? Text() : m_personalVCard; }

QString TQrCodeDialog::TooLongMessage(TQRLevel level)
{
    return QStringLiteral("The text is too long for a QR code at level %1. Shorten it or choose a lower level of "
                          "error correction.")
        .arg(TGQRCode::LevelLetter(level));
}

void TQrCodeDialog::UpdateStatus()
{
    // The text box is editable only in fixed-text mode, but it keeps its text while personal mode
    // is chosen.
    FixedText->setEnabled(FixedTextChosen());
    const QString content = Content();
    if (content.isEmpty()) {
        StatusLabel->setText(QStringLiteral("Enter the text the code carries."));
        return;
    }
    // Every keystroke encodes a whole symbol, and a valid symbol means the content fits at the
    // chosen level.
    const QrSymbol symbol = QrCode::Encode(content.toUtf8(), Level());
    // The count is in UTF-8 bytes, so "é" counts as 2.
    StatusLabel->setText(symbol.Valid() ? QStringLiteral("%1 bytes in a symbol of %2 × %2 modules.")
                                              .arg(content.toUtf8().size())
                                              .arg(symbol.Size)
                                        : TooLongMessage(Level()));
}

void TQrCodeDialog::OkButtonClick()
{
    // The checks are repeated here because the status line only informs. The dialog is accepted
    // only with non-empty content that encodes at the chosen level.
    const QString content = Content();
    if (content.isEmpty()) {
        Dialogs::Information(QStringLiteral("Enter the text the code carries."), this);
        return;
    }
    if (!QrCode::Encode(content.toUtf8(), Level()).Valid()) {
        Dialogs::Information(TooLongMessage(Level()), this);
        return;
    }
    accept();
}
