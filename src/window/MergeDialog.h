// TPrintMergeDialog: choosing a merge source, which column fills each field, copies per record and a preview of the first sheet.
#pragma once
#include "merge/MergePrint.h"
#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;
class TFilePreview;
class TGBusinessCardPanel32;

class TPrintMergeDialog : public QDialog {
    Q_OBJECT
public:
    // Results besides Rejected.
    enum Result { PrintResult = 1, PdfResult = 2 };

    // `base` holds the sheet settings of the card (layout, nudges, positions, background). The panel must
    // stay at zoom 1 while the dialog is open (the preview prints it).
    TPrintMergeDialog(TGBusinessCardPanel32& panel, SheetJobSettings base, QWidget* parent = nullptr);
    ~TPrintMergeDialog() override;

    // Handlers, callable without exec().
    void BrowseButtonClick();
    // Reads a source: its records are counted, its columns mapped, the first sheet previewed. False (with
    // the reason shown) when it cannot be opened.
    bool SetSource(const QString& path);
    // A field takes one column (-1: none; kFoundColumns: the columns found by their names).
    static constexpr int kFoundColumns = -2;
    void SetColumn(int field, int column);
    void SetFirstRowIsData(bool data);
    void SetCopies(int copies);
    void PrintButtonClick();
    void PdfButtonClick();

    MergeSource* Source() const { return m_source.get(); }
    const MergeMapping& Mapping() const { return m_mapping; }
    int Copies() const;
    int Records() const { return m_records; }
    // Records whose contact is too long for the card's QR code: listed, and left out when printing.
    const std::vector<MergeProblem>& TooLong() const { return m_tooLong; }
    QString SourcePath() const;
    // The merge as chosen, for the print job.
    MergePrint::MergeJob Job() const;

    QLineEdit* SourceEdit = nullptr;
    QPushButton* BrowseButton = nullptr;
    QLabel* RecordsLabel = nullptr;
    QCheckBox* FirstRowCheck = nullptr;
    QListWidget* ProblemsList = nullptr;
    QTableWidget* MappingTable = nullptr;   // one row per field: its label, the column it takes
    QLabel* UnusedLabel = nullptr;
    QSpinBox* CopiesEdit = nullptr;
    QLabel* SheetsLabel = nullptr;
    TFilePreview* Preview = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* PdfButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    QWidget* BuildSourceRow();
    QWidget* BuildButtons();
    void FillMapping();
    void MappingChanged();
    void ShowProblems();
    void UpdateSummary();
    void UpdatePreview();
    bool ReadyToPrint();

    TGBusinessCardPanel32& m_panel;
    SheetJobSettings m_base;
    std::unique_ptr<MergeSource> m_source;
    MergeMapping m_mapping;
    MergeMapping m_found;   // the mapping by the columns' names
    std::vector<MergeProblem> m_tooLong;
    int m_records = 0;
    bool m_filling = false;
};
