// TPersonalInformation: the dialog for the card owner's ten personal values.
#pragma once
#include <QDialog>
#include <QStringList>
#include <array>

class QLineEdit;

class TPersonalInformation : public QDialog {
    Q_OBJECT
public:
    static constexpr int kFieldCount = 10;

    explicit TPersonalInformation(QWidget* parent = nullptr);

    // The ten values in order: name, company, title, address 1-3, phone 1-2, e-mail, fax.
    void SetValues(const QStringList& values);
    QStringList Values() const;
    QLineEdit* Field(int index) const { return m_fields[index]; }

    void HelpButtonClick();

private:
    std::array<QLineEdit*, kFieldCount> m_fields{};
};
