// TPreviewForm: the window showing a recorded preview job page by page, with zoom and page navigation.
#pragma once
#include <QDialog>
#include <QByteArray>

class QLabel;
class QPushButton;
class QToolButton;
class TFilePreview;

class TPreviewForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 2039;

    explicit TPreviewForm(QWidget* parent = nullptr);

    // The recorded job to show (a TReportFiler stream). Throws TReportStreamError for a damaged stream.
    void SetSource(const QByteArray& stream);
    // A two-sided job whose pages alternate front and back: the bar names the side and sheet of the page shown.
    void SetTwoSided(bool twoSided);
    QString SideText() const;

    // First activation: placement restored, preview started at zoom 100.
    void FormActivate();
    void FormClose();

    void sbZoomInClick();
    void sbZoomOutClick();
    void sbZoomPageWidthClick();
    void sbZoomPageClick();
    void UpdatePageCaption();

    TFilePreview* FilePreview1;
    QToolButton* sbZoomIn;
    QToolButton* sbZoomOut;
    QToolButton* sbZoomPageWidth;
    QToolButton* sbZoomPage;
    QToolButton* sbPrevPage;
    QToolButton* sbNextPage;
    QPushButton* HelpButton;
    QPushButton* CloseButton;
    QLabel* SideLabel;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* CreateButtonBar();
    QToolButton* AddToolButton(QWidget* bar, const char* name, const QString& text, const QString& hint);

    bool m_twoSided = false;
    bool m_activated = false;
    bool m_closed = false;
};
