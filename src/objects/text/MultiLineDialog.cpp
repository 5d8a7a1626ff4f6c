// TMultiLineTextEditor: the "Multi-line Text Editor" dialog, a memo of at most 254 characters.
#include "objects/text/MultiLineDialog.h"
#include "objects/text/TextObjectsUi.h"
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

// Without the customize hint's default buttons, the title bar shows only the title.
TMultiLineTextEditor::TMultiLineTextEditor(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Multi-line Text Editor"));
    setFont(TextObjectsUi::DialogFont());
    auto* layout = new QVBoxLayout(this);
    Memo = new QPlainTextEdit(this);
    // With wrapping off, each memo line is exactly one entry of Lines().
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(Memo, 1);
    const auto bar = TextObjectsUi::AddButtonBar(*this, *layout, true, HelpTopic);
    OKButton = bar.ok;
    Helpbutton = bar.help;
    Cancelbutton = bar.cancel;
    connect(Memo, &QPlainTextEdit::textChanged, this, &TMultiLineTextEditor::MemoChange);
    resize(334, 209);
    Memo->setFocus();
}

// An empty memo yields no lines rather than one empty line.
QStringList TMultiLineTextEditor::Lines() const
{
    const QString text = Memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TMultiLineTextEditor::SetLines(const QStringList& lines)
{
    Memo->setPlainText(lines.join(QLatin1Char('\n')));
}

// Input beyond the limit is refused: the text is cut back and the cursor kept where typing happened.
void TMultiLineTextEditor::MemoChange()
{
    // setPlainText below emits textChanged again; this flag stops that nested call from trimming a
    // second time.
    if (m_trimming)
        return;
    const QString text = Memo->toPlainText();
    if (text.size() <= MaxLength)
        return;
    m_trimming = true;
    QTextCursor cursor = Memo->textCursor();
    // For example, with 260 characters and the cursor at 100, excess is 6 and cut is 94.
    // Characters 94 to 99 are removed, and the cursor returns to 94. With the cursor at 3, only 3
    // characters can go from before it, so the remaining 257 characters are truncated to 254.
    const int excess = int(text.size()) - MaxLength;
    const int position = cursor.position();
    const int cut = std::max(0, position - excess);
    QString kept = text;
    kept.remove(cut, position - cut);
    if (kept.size() > MaxLength)
        kept.truncate(MaxLength);
    Memo->setPlainText(kept);
    cursor = Memo->textCursor();
    cursor.setPosition(std::min(cut, int(kept.size())));
    Memo->setTextCursor(cursor);
    m_trimming = false;
}
