// The position chooser's miniature: the sheet at one fifth of its size, a click toggling a card position.
#pragma once
#include "printing/PositionSelection.h"
#include "printing/SheetGeometry.h"
#include <QWidget>

class SheetMiniature : public QWidget {
    Q_OBJECT
public:
    SheetMiniature(const TCardLayout& layout, QWidget* parent = nullptr);

    // The positions shown, fitted to the layout (new positions start selected).
    void SetSelection(const PositionSelection& selection);
    const PositionSelection& Selection() const { return m_selection; }
    void SelectAll();
    void SelectNone();

    const SheetGeometry& Geometry() const { return m_geometry; }
    // A position's rectangle in the widget, as the chooser draws it.
    QRect PositionRect(int index) const;

signals:
    void SelectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    SheetGeometry m_geometry;
    QSizeF m_paper;
    PositionSelection m_selection;
};
