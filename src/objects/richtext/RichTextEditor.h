// TRichTextLabelEditor: the "Rich Text Editor" dialog: formatting tool bar, the page panel and zoom buttons.
#pragma once
#include <QDialog>
#include <QSize>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class TRichTextEdit;
class TRichTextToolBar;

class TRichTextLabelEditor : public QDialog {
    Q_OBJECT
public:
    explicit TRichTextLabelEditor(QWidget* parent = nullptr);

    TRichTextToolBar* WPToolBar1 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QFrame* WPPanel = nullptr;
    TRichTextEdit* WPRichText1 = nullptr;
    QToolButton* ZoomPlusButton = nullptr;
    QToolButton* ZoomMinusButton = nullptr;
    QPushButton* Helpbutton = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* Cancelbutton = nullptr;

    // The page panel's colour (the object's background when it is not transparent).
    void SetPanelColor(const QColor& color);

    // Shown when the document holds content the editor does not keep (pictures, tables, ...).
    QLabel* DropNotice = nullptr;

    // Ok closes only when the edited document can be stored: within the size limit, and, where the edit
    // drops content the editor does not keep, after the user agreed. An unmodified document always closes.
    void accept() override;
    bool CheckOk();
    // The largest document Ok stores (the reader's limit).
    qsizetype MaxBytes = 0;
    // True (after saying so) when the edited document's RTF is larger than MaxBytes.
    bool ReportTooLarge(QWidget* parent, qsizetype bytes) const;

    // Handlers.
    void FormActivate();
    void ZoomPlusButtonClick();
    void ZoomMinusButtonClick();

    QSize ReferenceSize() const { return m_referenceSize; }
    int ReferenceZoom() const { return m_referenceZoom; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowDropNotice();
    void ZoomTo(int zoom);
    void FitPanelContents();

    QWidget* m_pageArea = nullptr;
    QSize m_referenceSize;
    int m_referenceZoom = 100;
    bool m_activated = false;
};
