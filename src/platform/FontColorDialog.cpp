// The font dialog: Qt's font chooser with the colour list of the host's font dialog below it.
#include "platform/FontColorDialog.h"
#include "platform/Fonts.h"
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

struct NamedColor {
    const char* name;
    TColor color;
};
constexpr NamedColor ColorChoices[] = {
    {"Black", clBlack}, {"Maroon", clMaroon}, {"Green", clGreen}, {"Olive", clOlive},
    {"Navy", clNavy}, {"Purple", clPurple}, {"Teal", clTeal}, {"Gray", clGray},
    {"Silver", clSilver}, {"Red", clRed}, {"Lime", clLime}, {"Yellow", clYellow},
    {"Blue", clBlue}, {"Fuchsia", clFuchsia}, {"Aqua", clAqua}, {"White", clWhite},
};

QIcon Swatch(TColor color)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(ColorToQColor(color));
    return QIcon(pixmap);
}

// The installed family of that name, found whatever its letter case or foundry, so that the chooser
// shows it selected; the name itself when none is installed.
QString InstalledFamily(const QString& name)
{
    for (const QString& family : QFontDatabase::families())
        if (Fonts::WithoutFoundry(family).compare(name, Qt::CaseInsensitive) == 0)
            return family;
    return name;
}

QFont ToQFont(const FontChoice& choice)
{
    QFont font(InstalledFamily(choice.name), choice.size);
    font.setBold(choice.bold);
    font.setItalic(choice.italic);
    font.setUnderline(choice.underline);
    font.setStrikeOut(choice.strikeOut);
    return font;
}

// Shows family names without the foundry Qt appends when two foundries share a name; the list's own
// entries stay as they are, so the font dialog still finds the face it lists.
class FamilyNameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        return Fonts::WithoutFoundry(QStyledItemDelegate::displayText(value, locale));
    }
};

} // namespace

FontColorDialog::FontColorDialog(const FontChoice& initial, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Font"));
    auto* layout = new QVBoxLayout(this);

    m_font = new QFontDialog(ToQFont(initial), this);
    m_font->setWindowFlags(Qt::Widget);
    QFontDialog::FontDialogOptions options = QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog;
    if (initial.scalableOnly)
        options |= QFontDialog::ScalableFonts;
    m_font->setOptions(options);
    // The first list of Qt's font chooser is the families' list.
    if (auto* families = m_font->findChild<QListView*>())
        families->setItemDelegate(new FamilyNameDelegate(families));
    layout->addWidget(m_font);
    m_initialName = initial.name;
    m_shownFamily = Fonts::WithoutFoundry(m_font->currentFont().family());

    auto* colorRow = new QHBoxLayout;
    auto* colorLabel = new QLabel(QStringLiteral("&Color:"), this);
    colorRow->addWidget(colorLabel);
    m_color = new QComboBox(this);
    colorLabel->setBuddy(m_color);
    for (const NamedColor& c : ColorChoices)
        m_color->addItem(Swatch(c.color), QString::fromLatin1(c.name), c.color);
    int index = m_color->findData(initial.color);
    if (index < 0) {   // keep a colour that is not in the list
        m_color->addItem(Swatch(initial.color), QStringLiteral("Custom"), initial.color);
        index = m_color->count() - 1;
    }
    m_color->setCurrentIndex(index);
    colorRow->addWidget(m_color, 1);
    colorRow->addStretch(2);
    layout->addLayout(colorRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

FontChoice FontColorDialog::Choice() const
{
    const QFont font = m_font->currentFont();
    FontChoice choice;
    choice.name = Fonts::WithoutFoundry(font.family());
    // The face was left as shown (only the size or style changed): the object keeps its own font name,
    // also when the chooser showed a stand-in because that font is not installed.
    if (choice.name == m_shownFamily && !m_initialName.isEmpty())
        choice.name = m_initialName;
    choice.size = font.pointSize() > 0 ? font.pointSize() : qRound(font.pointSizeF());
    choice.bold = font.bold();
    choice.italic = font.italic();
    choice.underline = font.underline();
    choice.strikeOut = font.strikeOut();
    choice.color = m_color->currentData().value<TColor>();
    return choice;
}
