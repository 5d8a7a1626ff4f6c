// TRichTextToolBar: the formatting tool bar of the rich text editor control.
#pragma once
#include <QPointer>
#include <QToolBar>

class QAction;
class QComboBox;
class QFontComboBox;
class QTextCharFormat;
class TRichTextEdit;

// Font name, size (from 6 points) and colour; bold, italic, underline, normal; left, centre, right,
// justified; cut, copy, paste. The controls follow the attributes at the editor's caret.
class TRichTextToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit TRichTextToolBar(QWidget* parent = nullptr);

    void Bind(TRichTextEdit* editor);
    TRichTextEdit* Editor() const { return m_editor; }

    QFontComboBox* FontBox() const { return m_font; }
    QComboBox* SizeBox() const { return m_size; }
    QAction* ColorAction() const { return m_color; }
    QAction* BoldAction() const { return m_bold; }
    QAction* ItalicAction() const { return m_italic; }
    QAction* UnderlineAction() const { return m_underline; }
    QAction* NormalAction() const { return m_normal; }
    QAction* AlignAction(Qt::Alignment alignment) const;
    QAction* CutAction() const { return m_cut; }
    QAction* CopyAction() const { return m_copy; }
    QAction* PasteAction() const { return m_paste; }

    // Handlers (also what the controls call).
    void SetFontName(const QString& family);
    void SetFontSize(double points);
    void ChooseColor();
    void SetBold(bool on);
    void SetItalic(bool on);
    void SetUnderline(bool on);
    void SetNormal();
    void SetAlignment(Qt::Alignment alignment);
    // Shows the attributes at the caret.
    void SyncFromCursor();

    static const QList<int>& FontSizes();

private:
    QAction* AddToggle(const QString& text, const QString& tip, void (TRichTextToolBar::*handler)(bool));
    void Merge(const QTextCharFormat& format);

    QPointer<TRichTextEdit> m_editor;
    QFontComboBox* m_font = nullptr;
    QComboBox* m_size = nullptr;
    QAction* m_color = nullptr;
    QAction* m_bold = nullptr;
    QAction* m_italic = nullptr;
    QAction* m_underline = nullptr;
    QAction* m_normal = nullptr;
    QList<QAction*> m_align;   // left, centre, right, justified
    QAction* m_cut = nullptr;
    QAction* m_copy = nullptr;
    QAction* m_paste = nullptr;
    bool m_syncing = false;
};
