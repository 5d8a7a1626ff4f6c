// A numeric edit for lengths: shows its value with the "#0.0##" mask at a number of decimals and reports leaving it.
#pragma once
#include <QLineEdit>

class QRegularExpressionValidator;

class LengthEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit LengthEdit(QWidget* parent = nullptr);

    // Decimals shown (at least one is always shown, trailing zeros beyond it are dropped).
    void SetDecimals(int decimals);
    int Decimals() const { return m_decimals; }

    // The value shown; text that is no number reads as 0. While the text is still the one SetValue
    // showed, the value given there comes back unrounded, so showing a value at fewer decimals than it
    // has never changes it unless the user edits it.
    double Value() const;
    void SetValue(double value);

    // Text of `value` at `decimals` decimals with at least one decimal shown ("#0.0##" for 3).
    static QString Format(double value, int decimals);

signals:
    // The edit lost the focus.
    void Exited();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void UpdateValidator();
    int m_decimals = 3;
    double m_exactValue = 0.0;   // the value SetValue was given
    QString m_exactText;         // and the text it showed for it
    QRegularExpressionValidator* m_validator;
};
