// TBackOptionsBox: the print dialog's choices for a card with a back: print the backs, how the sheet turns, the back offset.
#pragma once
#include "printing/DuplexSettings.h"
#include <QGroupBox>

class QCheckBox;
class QRadioButton;
class QSpinBox;

// What the user chose for the backs of a job.
struct DuplexChoice {
    bool PrintBacks = true;
    DuplexFlip Flip = DuplexFlip::LongEdge;
    BackOffset Offset;

    bool operator==(const DuplexChoice&) const = default;
};

class TBackOptionsBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TBackOptionsBox(QWidget* parent = nullptr);

    void SetChoice(const DuplexChoice& choice);
    DuplexChoice Choice() const;

    QCheckBox* PrintBacksCheck;
    QRadioButton* LongEdgeRadio;
    QRadioButton* ShortEdgeRadio;
    QRadioButton* ManualRadio;
    QSpinBox* HorizontalOffset;
    QSpinBox* VerticalOffset;

private:
    void EnableChoices();
};
