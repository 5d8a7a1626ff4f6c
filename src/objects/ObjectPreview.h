// TObjectPreview: a widget that shows one card object painted on white (the dialogs' samples and examples).
#pragma once
#include <QWidget>

class TGGraphicControl;

class TObjectPreview : public QWidget {
    Q_OBJECT
public:
    explicit TObjectPreview(QWidget* parent = nullptr);

    void SetObject(TGGraphicControl* object) { m_object = object; update(); }
    TGGraphicControl* Object() const { return m_object; }
    // Where the object's corner lies in the widget.
    void SetOffset(QPoint offset) { m_offset = offset; update(); }
    // The picture the widget shows.
    QImage Render() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TGGraphicControl* m_object = nullptr;
    QPoint m_offset;
};
