// TPrintMergeDialog: choosing a merge source, fixing which column fills which field, copies per record and a preview of the first sheet.
#include "window/MergeDialog.h"
#include "objects/qrcode/PersonalFields.h"
#include "platform/Dialogs.h"
#include "report/FilePreview.h"
#include "report/ReportFiler.h"
#include "surface/CardPanel.h"
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <exception>

namespace {
constexpr double kPreviewZoom = 40.0;   // percent of the sheet's true size
} // namespace

TPrintMergeDialog::TPrintMergeDialog(TGBusinessCardPanel32& panel, SheetJobSettings base, QWidget* parent)
    : QDialog(parent), m_panel(panel), m_base(std::move(base))
{
    setWindowTitle(QStringLiteral("Print Merge"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(BuildSourceRow());
    RecordsLabel = new QLabel(QStringLiteral("Choose a CSV or vCard file with one record per card."), this);
    RecordsLabel->setWordWrap(true);
    left->addWidget(RecordsLabel);
    ProblemsList = new QListWidget(this);
    ProblemsList->setMaximumHeight(90);
    ProblemsList->hide();
    left->addWidget(ProblemsList);
    MappingTable = new QTableWidget(0, 2, this);
    MappingTable->setHorizontalHeaderLabels({QStringLiteral("Column"), QStringLiteral("Fills")});
    MappingTable->horizontalHeader()->setStretchLastSection(true);
    MappingTable->verticalHeader()->hide();
    left->addWidget(MappingTable, 1);
    auto* form = new QFormLayout;
    CopiesEdit = new QSpinBox(this);
    CopiesEdit->setRange(1, MergePrint::kMaxCopies);
    form->addRow(QStringLiteral("Copies of each card"), CopiesEdit);
    left->addLayout(form);
    SheetsLabel = new QLabel(this);
    left->addWidget(SheetsLabel);
    left->addWidget(BuildButtons());
    layout->addLayout(left, 1);
    Preview = new TFilePreview(this);
    Preview->setMinimumSize(360, 440);
    layout->addWidget(Preview, 1);
    connect(CopiesEdit, &QSpinBox::valueChanged, this, &TPrintMergeDialog::SetCopies);
    UpdateSummary();
}

TPrintMergeDialog::~TPrintMergeDialog() = default;

QWidget* TPrintMergeDialog::BuildSourceRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Records from"), row));
    SourceEdit = new QLineEdit(row);
    SourceEdit->setReadOnly(true);
    layout->addWidget(SourceEdit, 1);
    BrowseButton = new QPushButton(QStringLiteral("Browse..."), row);
    layout->addWidget(BrowseButton);
    connect(BrowseButton, &QPushButton::clicked, this, &TPrintMergeDialog::BrowseButtonClick);
    return row;
}

QWidget* TPrintMergeDialog::BuildButtons()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    PrintButton = new QPushButton(QStringLiteral("Print"), row);
    PdfButton = new QPushButton(QStringLiteral("Print to PDF..."), row);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), row);
    for (QPushButton* b : {PrintButton, PdfButton, CancelButton})
        layout->addWidget(b);
    connect(PrintButton, &QPushButton::clicked, this, &TPrintMergeDialog::PrintButtonClick);
    connect(PdfButton, &QPushButton::clicked, this, &TPrintMergeDialog::PdfButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    return row;
}

void TPrintMergeDialog::BrowseButtonClick()
{
    FileDialogOptions options;
    options.title = QStringLiteral("Print Merge");
    options.filter = QStringLiteral("Contacts (*.csv *.vcf *.vcard *.txt);;All files (*)");
    options.fileName = SourcePath();
    if (const std::optional<QString> path = Dialogs::Get().OpenFile(this, options); path && !path->isEmpty())
        SetSource(*path);
}

bool TPrintMergeDialog::SetSource(const QString& path)
{
    try {
        std::unique_ptr<MergeSource> source = MergeSource::Open(path);
        m_records = source->CountRecords();
        m_mapping = MergeMapping::FromColumns(source->Columns());
        m_source = std::move(source);
    } catch (const std::exception& e) {
        Dialogs::Error(QString::fromLocal8Bit(e.what()), QStringLiteral("Print Merge"), this);
        return false;
    }
    SourceEdit->setText(QDir::toNativeSeparators(path));
    FillMapping();
    ShowProblems();
    UpdateSummary();
    UpdatePreview();
    return true;
}

QString TPrintMergeDialog::SourcePath() const { return SourceEdit->text(); }

void TPrintMergeDialog::FillMapping()
{
    m_filling = true;
    const QStringList columns = m_source ? m_source->Columns() : QStringList();
    MappingTable->setRowCount(int(columns.size()));
    for (int row = 0; row < columns.size(); ++row) {
        auto* name = new QTableWidgetItem(columns[row]);
        name->setFlags(Qt::ItemIsEnabled);
        MappingTable->setItem(row, 0, name);
        auto* combo = new QComboBox(MappingTable);
        combo->addItem(QStringLiteral("(nothing)"));
        for (int f = 0; f < PersonalFields::kMergeCount; ++f)
            combo->addItem(PersonalFields::Label(f));
        combo->setCurrentIndex(m_mapping.FieldOf(row) + 1);
        connect(combo, &QComboBox::currentIndexChanged, this, [this, row](int index) { SetField(row, index - 1); });
        MappingTable->setCellWidget(row, 1, combo);
    }
    m_filling = false;
}

void TPrintMergeDialog::ShowProblems()
{
    ProblemsList->clear();
    if (!m_source)
        return;
    for (const MergeProblem& problem : m_source->Problems())
        ProblemsList->addItem(MergeSource::Describe(problem));
    const int more = m_source->ProblemCount() - int(m_source->Problems().size());
    if (more > 0)
        ProblemsList->addItem(QStringLiteral("%1 more problems").arg(more));
    ProblemsList->setVisible(ProblemsList->count() > 0);
}

int TPrintMergeDialog::Copies() const { return CopiesEdit->value(); }

void TPrintMergeDialog::SetField(int column, int field)
{
    if (m_filling)
        return;
    m_mapping.SetField(column, field);
    if (auto* combo = qobject_cast<QComboBox*>(MappingTable->cellWidget(column, 1)); combo && combo->currentIndex() != field + 1) {
        m_filling = true;
        combo->setCurrentIndex(field + 1);
        m_filling = false;
    }
    UpdateSummary();
    UpdatePreview();
}

void TPrintMergeDialog::SetCopies(int copies)
{
    if (CopiesEdit->value() != copies) {
        CopiesEdit->setValue(copies);   // comes back here through the signal
        return;
    }
    UpdateSummary();
    UpdatePreview();
}

MergePrint::MergeJob TPrintMergeDialog::Job() const
{
    MergePrint::MergeJob job;
    job.Source = m_source.get();
    job.Mapping = m_mapping;
    job.Copies = Copies();
    job.Records = m_records;
    return job;
}

void TPrintMergeDialog::UpdateSummary()
{
    const bool ready = m_source && m_records > 0 && m_mapping.AnyField();
    PrintButton->setEnabled(ready);
    PdfButton->setEnabled(ready);
    if (!m_source) {
        SheetsLabel->clear();
        return;
    }
    const QString kind = m_source->SourceKind() == MergeSource::Kind::Csv ? QStringLiteral("CSV") : QStringLiteral("vCard");
    QString text = QStringLiteral("%1 %2 (%3, %4)")
                       .arg(m_records)
                       .arg(m_records == 1 ? QStringLiteral("record") : QStringLiteral("records"), kind,
                            m_source->Encoding());
    if (!m_mapping.AnyField())
        text += QStringLiteral(". No column fills a field yet: choose what each column fills.");
    RecordsLabel->setText(text);
    const SheetJobSettings settings = MergePrint::Settings(m_base, Job());
    SheetsLabel->setText(QStringLiteral("%1 cards on %2 sheets")
                             .arg(qint64(m_records) * Copies())
                             .arg(MergePrint::SheetsFor(m_records, Copies(), settings.Selection.SelectedCount())));
}

void TPrintMergeDialog::UpdatePreview()
{
    if (!m_source || m_records == 0) {
        Preview->Finish();
        return;
    }
    // The first sheet of the merge, recorded as the print job draws it.
    SheetJobSettings settings = MergePrint::Settings(m_base, Job());
    settings.Sheets = 1;
    QByteArray recorded;
    QBuffer stream(&recorded);
    stream.open(QIODevice::WriteOnly);
    TReportFiler filer;
    filer.Stream = &stream;
    std::vector<MergeProblem> problems;
    try {
        MergeBinding binding(m_panel);
        MergeCards cards(*m_source, m_mapping, Copies());
        SheetJob job(m_panel, settings);
        job.LoadBackGround();
        MergePrint::Connect(job, cards, binding, problems);
        job.Run(filer);
        stream.close();
        Preview->SetStream(recorded);
        Preview->SetZoomFactor(kPreviewZoom);
        Preview->Start();
    } catch (const std::exception& e) {
        Preview->Finish();
        RecordsLabel->setText(RecordsLabel->text() + QStringLiteral("\nThe preview cannot be shown: ")
                              + QString::fromLocal8Bit(e.what()));
    }
}

bool TPrintMergeDialog::ReadyToPrint()
{
    if (PrintButton->isEnabled())
        return true;
    Dialogs::Information(QStringLiteral("Choose a file with at least one record and a column that fills a field."),
                         this);
    return false;
}

void TPrintMergeDialog::PrintButtonClick()
{
    if (ReadyToPrint())
        done(PrintResult);
}

void TPrintMergeDialog::PdfButtonClick()
{
    if (ReadyToPrint())
        done(PdfResult);
}
