// TChangeFontAll: the dialog choosing one font family for every text label and multi-line text of the card.
#include "window/ChangeAllFontsDialog.h"
#include "platform/Fonts.h"
#include "platform/Help.h"
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The topic number that HelpButtonClick passes to Help::ShowTopic.
constexpr int kHelpTopic = 2200;

// A small glyph in front of each family: "Tt" drawn in a neutral font, marking a scalable font.
QIcon FamilyGlyph()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A fixed family rather than the listed one, so the glyph looks the same on every row.
    QFont f(QStringLiteral("Liberation Serif"));
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(40, 90, 170));
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("Tt"));
    return QIcon(pm);
}

} // namespace

TChangeFontAll::TChangeFontAll(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select A Font"));
    setFixedSize(436, 290);
    // The dialog's own small font, inherited by its controls; the four samples later get fonts of
    // their own.
    QFont ui(QStringLiteral("MS Sans Serif"));
    ui.setPointSize(8);
    setFont(ui);

    auto* caption = new QLabel(QStringLiteral("Select A Font - All text items will be changed to this font"), this);
    m_fonts = new QListWidget(this);
    m_fonts->setObjectName(QStringLiteral("FontListBox1"));
    // Built once and shared by every row.
    const QIcon glyph = FamilyGlyph();
    for (const QString& family : Fonts::FamilyList())
        m_fonts->addItem(new QListWidgetItem(glyph, family));
    // Set before the connect, so no handler runs yet; an empty family list leaves no current row.
    m_fonts->setCurrentRow(0);
    connect(m_fonts, &QListWidget::currentRowChanged, this, &TChangeFontAll::FontListBox1Click);

    // The index fixes the style: FontListBox1Click makes 1 and 3 bold and 2 and 3 italic.
    const char* names[] = {"Sample", "Sample Bold", "Sample Italic", "Sample Bold Italic"};
    auto* samples = new QVBoxLayout;
    for (int i = 0; i < 4; ++i) {
        m_samples[i] = new QLabel(QString::fromLatin1(names[i]), this);
        samples->addWidget(m_samples[i]);
    }
    samples->addStretch(1);

    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    ok->setDefault(true);
    cancel->setShortcut(Qt::Key_Escape);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, &TChangeFontAll::HelpButtonClick);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    buttons->addStretch(1);

    // The caption spans three columns on row 0; the list, samples and buttons share row 1, and
    // only the list column stretches.
    auto* grid = new QGridLayout(this);
    grid->addWidget(caption, 0, 0, 1, 3);
    grid->addWidget(m_fonts, 1, 0);
    grid->addLayout(samples, 1, 1);
    grid->addLayout(buttons, 1, 2);
    grid->setColumnStretch(0, 1);
    // Called directly because the first row was selected before currentRowChanged was connected.
    FontListBox1Click();
}

QString TChangeFontAll::SelectedFont() const
{
    const QListWidgetItem* item = m_fonts->currentItem();
    // Empty when no row is current; the samples then get a QFont with an empty family.
    return item ? item->text() : QString();
}

void TChangeFontAll::FontListBox1Click()
{
    const QString family = SelectedFont();
    for (int i = 0; i < 4; ++i) {
        // E.g. i = 3 gives bold and italic, at 10 points in the chosen family.
        QFont f(family);
        f.setPointSize(10);
        f.setBold(i == 1 || i == 3);
        f.setItalic(i >= 2);
        m_samples[i]->setFont(f);
    }
}

void TChangeFontAll::HelpButtonClick() { Help::ShowTopic(kHelpTopic); }
