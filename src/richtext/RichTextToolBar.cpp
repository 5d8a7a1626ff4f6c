// TRichTextToolBar: the formatting tool bar of the rich text editor control.
#include "richtext/RichTextToolBar.h"
#include "richtext/RtfWriter.h"
#include "richtext/RichTextEdit.h"
#include "platform/Color.h"
#include "platform/Dialogs.h"
#include <QActionGroup>
#include <QComboBox>
#include <QFontComboBox>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>

namespace {

// One alignment button. kAlignButtons must stay in the order left, centre, right, justified:
// AlignAction pairs its rows with m_align by position, and SyncFromCursor picks buttons by the
// indexes 0 to 3.
struct AlignButton {
    Qt::Alignment alignment;
    const char* text;
    const char* tip;
};

constexpr AlignButton kAlignButtons[] = {
    {Qt::AlignLeft, "Left", "Align left"},
    {Qt::AlignHCenter, "Center", "Center"},
    {Qt::AlignRight, "Right", "Align right"},
    {Qt::AlignJustify, "Justify", "Justify"},
};

} // namespace

// The sizes the size box offers, in points. The first entry (6) is also the smallest size
// SetFontSize applies.
const QList<int>& TRichTextToolBar::FontSizes()
{
    static const QList<int> sizes{6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    return sizes;
}

TRichTextToolBar::TRichTextToolBar(QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("WPToolBar1"));
    m_font = new QFontComboBox(this);
    m_font->setToolTip(QStringLiteral("Font"));
    m_font->setMaximumWidth(140);
    addWidget(m_font);
    // The box also changes while SyncFromCursor shows the caret's font, and m_syncing keeps that
    // change from being written back into the text.
    connect(m_font, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) {
        if (!m_syncing)
            SetFontName(f.family());
    });
    m_size = new QComboBox(this);
    m_size->setEditable(true);
    m_size->setToolTip(QStringLiteral("Font size"));
    m_size->setMaximumWidth(56);
    for (int size : FontSizes())
        m_size->addItem(QString::number(size));
    addWidget(m_size);
    // textActivated fires on a pick from the list or on Enter in the editable box. Text that does
    // not parse as a number is ignored, and a number below 6 is raised to 6 in SetFontSize.
    connect(m_size, &QComboBox::textActivated, this, [this](const QString& text) {
        bool ok = false;
        const double points = text.toDouble(&ok);
        if (ok && !m_syncing)
            SetFontSize(points);
    });
    m_color = addAction(QStringLiteral("Color"), this, &TRichTextToolBar::ChooseColor);
    m_color->setToolTip(QStringLiteral("Text color"));
    addSeparator();
    m_bold = AddToggle(QStringLiteral("B"), QStringLiteral("Bold (Ctrl+B)"), &TRichTextToolBar::SetBold);
    m_italic = AddToggle(QStringLiteral("I"), QStringLiteral("Italic (Ctrl+I)"), &TRichTextToolBar::SetItalic);
    m_underline = AddToggle(QStringLiteral("U"), QStringLiteral("Underline (Ctrl+U)"), &TRichTextToolBar::SetUnderline);
    // The usual keys work wherever the focus is in the editor's window.
    for (auto [action, key] : {std::pair{m_bold, QKeySequence::Bold}, std::pair{m_italic, QKeySequence::Italic},
                               std::pair{m_underline, QKeySequence::Underline}}) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    // Normal clears bold, italic, underline and strike-out, but keeps the font, size and colour.
    m_normal = addAction(QStringLiteral("N"), this, &TRichTextToolBar::SetNormal);
    m_normal->setToolTip(QStringLiteral("Normal"));
    addSeparator();
    // The group makes the alignment buttons exclusive, so checking one unchecks the others.
    auto* group = new QActionGroup(this);
    for (const AlignButton& button : kAlignButtons) {
        QAction* action = addAction(QString::fromLatin1(button.text));
        action->setToolTip(QString::fromLatin1(button.tip));
        action->setCheckable(true);
        group->addAction(action);
        // The alignment is copied into a local so that the lambda captures its value for this
        // button.
        const Qt::Alignment alignment = button.alignment;
        connect(action, &QAction::triggered, this, [this, alignment] { SetAlignment(alignment); });
        m_align.append(action);
    }
    addSeparator();
    m_cut = addAction(QStringLiteral("Cut"), this, [this] { if (m_editor) m_editor->cut(); });
    m_copy = addAction(QStringLiteral("Copy"), this, [this] { if (m_editor) m_editor->copy(); });
    m_paste = addAction(QStringLiteral("Paste"), this, [this] { if (m_editor) m_editor->paste(); });
    // Each toggle shows its own effect in its label.
    QFont bold = m_bold->font();
    bold.setBold(true);
    m_bold->setFont(bold);
    QFont italic = m_italic->font();
    italic.setItalic(true);
    m_italic->setFont(italic);
    QFont underline = m_underline->font();
    underline.setUnderline(true);
    m_underline->setFont(underline);
}

// The toggle reacts to toggled, which also fires when SyncFromCursor calls setChecked. The
// m_syncing guard keeps that programmatic change from applying formatting.
QAction* TRichTextToolBar::AddToggle(const QString& text, const QString& tip, void (TRichTextToolBar::*handler)(bool))
{
    QAction* action = addAction(text);
    action->setToolTip(tip);
    action->setCheckable(true);
    connect(action, &QAction::toggled, this, [this, handler](bool on) {
        if (!m_syncing)
            (this->*handler)(on);
    });
    return action;
}

// The match must be exact: an alignment with extra flags, for example AlignLeft | AlignVCenter,
// returns nullptr.
QAction* TRichTextToolBar::AlignAction(Qt::Alignment alignment) const
{
    for (qsizetype i = 0; i < m_align.size(); ++i)
        if (kAlignButtons[i].alignment == alignment)
            return m_align[i];
    return nullptr;
}

// All signals from the previously bound editor to this toolbar are cut, so only one editor drives
// it. After Bind(nullptr) the handlers do nothing.
void TRichTextToolBar::Bind(TRichTextEdit* editor)
{
    if (m_editor)
        disconnect(m_editor, nullptr, this, nullptr);
    m_editor = editor;
    if (!editor)
        return;
    connect(editor, &QTextEdit::cursorPositionChanged, this, &TRichTextToolBar::SyncFromCursor);
    connect(editor, &QTextEdit::currentCharFormatChanged, this, &TRichTextToolBar::SyncFromCursor);
    // Synchronising at once makes the controls show the new editor's caret before the caret first
    // moves.
    SyncFromCursor();
}

// Formatting goes to the selection or, without one, to the word under the caret. It is also merged
// into the editor's current format so that text typed next gets it too.
void TRichTextToolBar::Merge(const QTextCharFormat& format)
{
    if (!m_editor)
        return;
    QTextCursor cursor = m_editor->textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(format);
    m_editor->mergeCurrentCharFormat(format);
}

void TRichTextToolBar::SetFontName(const QString& family)
{
    QTextCharFormat format;
    format.setFontFamilies(QStringList{family});
    Merge(format);
}

void TRichTextToolBar::SetFontSize(double points)
{
    // Sizes below the smallest listed size are raised to it; larger sizes are not capped.
    if (points < FontSizes().first())
        points = FontSizes().first();
    QTextCharFormat format;
    format.setFontPointSize(points);
    Merge(format);
}

void TRichTextToolBar::ChooseColor()
{
    if (!m_editor)
        return;
    // The dialog starts from the colour at the caret, and a cancelled dialog (an empty result)
    // leaves the text unchanged.
    const QColor current = m_editor->currentCharFormat().foreground().color();
    const auto chosen = Dialogs::Get().ChooseColor(this, QColorToColor(current));
    if (!chosen)
        return;
    QTextCharFormat format;
    format.setForeground(ColorToQColor(*chosen));
    Merge(format);
}

void TRichTextToolBar::SetBold(bool on)
{
    QTextCharFormat format;
    format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    Merge(format);
}

void TRichTextToolBar::SetItalic(bool on)
{
    QTextCharFormat format;
    format.setFontItalic(on);
    Merge(format);
}

void TRichTextToolBar::SetUnderline(bool on)
{
    QTextCharFormat format;
    format.setFontUnderline(on);
    Merge(format);
}

void TRichTextToolBar::SetNormal()
{
    QTextCharFormat format;
    format.setFontWeight(QFont::Normal);
    format.setFontItalic(false);
    format.setFontUnderline(false);
    format.setFontStrikeOut(false);
    Merge(format);
    SyncFromCursor();
}

void TRichTextToolBar::SetAlignment(Qt::Alignment alignment)
{
    if (m_editor)
        m_editor->setAlignment(alignment);
    // The buttons are re-read from the editor, so the group shows the alignment the paragraph
    // actually got; with no editor this returns at once.
    SyncFromCursor();
}

void TRichTextToolBar::SyncFromCursor()
{
    if (!m_editor)
        return;
    // m_syncing stays set for the whole update so that the setters' signals are not taken as user
    // edits. It must be cleared at the end, or every control goes dead.
    m_syncing = true;
    const QTextCharFormat format = m_editor->currentCharFormat();
    const QStringList families = format.fontFamilies().toStringList();
    // When the format names no family, the document's default font is shown.
    m_font->setCurrentFont(QFont(families.isEmpty() ? m_editor->document()->defaultFont().family() : families.first()));
    // The size at the cursor in points, whatever way the text got its size (never Qt's "-1" for unset).
    m_size->setEditText(QString::number(PointsOf(format, *m_editor->document())));
    // Any weight above Medium counts as bold; for example DemiBold (600) checks B.
    m_bold->setChecked(format.fontWeight() > QFont::Medium);
    m_italic->setChecked(format.fontItalic());
    m_underline->setChecked(format.fontUnderline());
    const Qt::Alignment align = m_editor->alignment() & Qt::AlignHorizontal_Mask;
    // The horizontal alignment is mapped to an index in m_align. Justify, centre and right are
    // tested in that order, and anything else (left, leading or no flag) checks Left.
    const qsizetype checked = (align & Qt::AlignJustify) ? 3 : (align & Qt::AlignHCenter) ? 1 : (align & Qt::AlignRight) ? 2 : 0;
    // setChecked emits toggled, not triggered, so this does not call SetAlignment again.
    m_align[checked]->setChecked(true);
    m_syncing = false;
}
