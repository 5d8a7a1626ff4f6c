// TSelectSpecificLabels: the "Print Cards" dialog choosing the card positions and the number of sheets to print.
#pragma once
#include "printing/BackOptionsBox.h"
#include "printing/CardLayout.h"
#include "printing/PositionSelection.h"
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class SheetMiniature;
class TReportPrinter;

class TSelectSpecificLabels : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 2020;
    static constexpr int MaxSheets = 99;

    // `report` (may be null) supplies the printer name and setup, and receives the orientation and
    // the number of sheets as its copies when Ok is pressed.
    TSelectSpecificLabels(const TCardLayout& layout, const PositionSelection& selection, TReportPrinter* report,
                          QWidget* parent = nullptr);

    // Runs the chooser; on Ok the chosen positions replace `selection` (fitted to the layout) and the
    // result is true.
    static bool Execute(const TCardLayout& layout, PositionSelection& selection, TReportPrinter* report,
                        QWidget* parent = nullptr);

    const PositionSelection& Selection() const;
    int Sheets() const;
    // "Crop marks": short marks in the sheet's margins at every cut line, for cutting plain paper.
    bool CropMarks() const;
    void SetCropMarks(bool marks);
    // The choices for the backs, shown only for a card that has a back.
    void ShowBackOptions(const DuplexChoice& choice);
    bool BackOptionsShown() const;
    DuplexChoice BackChoice() const;

    void OKButtonClick();
    void SelectAllClick();
    void SelectnoneClick();
    void PrinterSetupButtonClick();

    SheetMiniature* PaintBox1;
    QPushButton* SelectAll;
    QPushButton* Selectnone;
    QLabel* PrinterLabel;
    QPushButton* PrinterSetupButton;
    QSpinBox* pages;
    QCheckBox* CropMarksCheck;
    TBackOptionsBox* BackOptions;
    QPushButton* OKButton;
    QPushButton* Cancelbutton;
    QPushButton* Helpbutton;

private:
    QWidget* CreateSheetColumn(const TCardLayout& layout);
    QWidget* CreateSideColumn();
    QWidget* CreateButtonBar();
    void ShowPrinterName();

    TReportPrinter* m_report;
};
