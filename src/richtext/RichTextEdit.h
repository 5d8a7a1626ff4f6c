// TRichTextEdit: the rich text editor control, a page of a size in twips shown at a zoom, edited as RTF.
#pragma once
#include <QSize>
#include <QTextEdit>

class TLayoutDevice;
class TRichTextStorage;

// The document is laid out as the card lays it out, at 1440 dpi with design metrics, and painted scaled to the
// screen's pixels per inch times the zoom: lines break at the same words and are as high as on the card, so
// text that fits the editor's page fits the card. Mouse positions are scaled back to the layout's twips.
class TRichTextEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit TRichTextEdit(QWidget* parent = nullptr);
    ~TRichTextEdit() override;

    // Replaces the document (the caret goes to the start, undo starts afresh). A document the reader refuses
    // leaves the editor empty.
    void LoadRtf(const QByteArray& rtf);
    // The document as RTF; empty when it holds no text.
    QByteArray Rtf() const;
    void LoadFrom(const TRichTextStorage& storage);
    void SaveTo(TRichTextStorage& storage) const;

    // The page: its width is the width lines wrap at.
    void SetPageSize(int widthTwips, int heightTwips);
    QSize PageSize() const { return m_page; }
    // The page on screen in pixels at the current zoom.
    QSize PagePixels() const;
    void SetZoom(int percent);
    int Zoom() const { return m_zoom; }
    void CaretToStart();
    void Refresh();
    // The colour behind the text (the page panel's). Text of the automatic colour is black on it, whatever
    // the desktop's colours.
    void SetPageColor(const QColor& color);

    // True once the user changed the document loaded last.
    bool IsModified() const;
    // What the document loaded last held that an edited document no longer holds (TRtfUnmodelled flags).
    unsigned Unmodelled() const { return m_unmodelled; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    // Pasted HTML and rich text come in as what the RTF writer stores (sizes in points, our attributes).
    void insertFromMimeData(const QMimeData* source) override;

private:
    void ApplyResolution();
    double PixelsPerTwip() const;

    QSize m_page{1440, 1440};
    int m_zoom = 100;
    unsigned m_unmodelled = 0;
};
