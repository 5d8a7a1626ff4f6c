// TPrintMergeDialog: choosing a merge source, which column fills each field, copies per record and a preview of the first sheet.
#include "window/MergeDialog.h"
#include "platform/Wording.h"
#include "objects/qrcode/PersonalFields.h"
#include "platform/Dialogs.h"
#include "report/FilePreview.h"
#include "report/ReportFiler.h"
#include "surface/CardPanel.h"
#include <QBuffer>
#include <QCheckBox>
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
// Passed to the preview's SetZoomFactor after each preview is recorded.
constexpr double kPreviewZoom = 40.0;   // percent of the sheet's true size
} // namespace

// Builds a left column of controls and a preview on the right, with equal stretch. The panel is
// held by reference, so it must outlive the dialog, while the base sheet settings are kept as a
// copy. The closing UpdateSummary, with no source yet, disables Print and PDF and clears the sheet
// count.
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
    FirstRowCheck = new QCheckBox(QStringLiteral("First row is data"), this);
    // Hidden until SetSource loads a CSV source.
    FirstRowCheck->hide();
    left->addWidget(FirstRowCheck);
    connect(FirstRowCheck, &QCheckBox::toggled, this, &TPrintMergeDialog::SetFirstRowIsData);
    ProblemsList = new QListWidget(this);
    ProblemsList->setMaximumHeight(90);
    ProblemsList->hide();
    left->addWidget(ProblemsList);
    // One row per merge field: the field's name in column 0 and a column chooser in column 1.
    MappingTable = new QTableWidget(PersonalFields::kMergeCount, 2, this);
    MappingTable->setHorizontalHeaderLabels({QStringLiteral("Field"), QStringLiteral("Column")});
    MappingTable->horizontalHeader()->setStretchLastSection(true);
    MappingTable->verticalHeader()->hide();
    left->addWidget(MappingTable, 1);
    UnusedLabel = new QLabel(this);
    UnusedLabel->setWordWrap(true);
    left->addWidget(UnusedLabel);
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
    // Connected only after the range is set and every widget exists. The spin box starts below the
    // minimum of 1, and the clamp emits valueChanged, which at this point reaches nothing;
    // otherwise SetCopies would use the Preview pointer before it is created.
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
    // Read only: the path changes only through SetSource.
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
    // A cancelled dialog or an empty path leaves the current source unchanged.
    if (const std::optional<QString> path = Dialogs::Get().OpenFile(this, options); path && !path->isEmpty())
        SetSource(*path);
}

// Opening is the only step that can fail. If it throws, the error is shown and m_source is never
// reassigned, so the previous source and mapping remain. On success, both the working mapping and
// the remembered found mapping start from the source's default.
bool TPrintMergeDialog::SetSource(const QString& path)
{
    try {
        m_source = MergeSource::Open(path);
    } catch (const std::exception& e) {
        Dialogs::Error(QString::fromLocal8Bit(e.what()), QStringLiteral("Print Merge"), this);
        return false;
    }
    SourceEdit->setText(QDir::toNativeSeparators(path));
    // m_filling stops the checkbox update from reaching SetFirstRowIsData and re-reading the
    // source.
    m_filling = true;
    FirstRowCheck->setChecked(m_source->FirstRowIsData());
    FirstRowCheck->setVisible(m_source->SourceKind() == MergeSource::Kind::Csv);
    m_filling = false;
    m_found = m_mapping = m_source->DefaultMapping();
    FillMapping();
    MappingChanged();
    return true;
}

// Ignored while widgets are being filled or before a source is loaded. Changing the first-row
// setting can change the source's columns, so the default mapping is taken again and the table is
// rebuilt.
void TPrintMergeDialog::SetFirstRowIsData(bool data)
{
    if (m_filling || !m_source)
        return;
    if (FirstRowCheck->isChecked() != data) {
        FirstRowCheck->setChecked(data);   // comes back here through the signal
        return;
    }
    m_source->SetFirstRowIsData(data);
    m_found = m_mapping = m_source->DefaultMapping();
    FillMapping();
    MappingChanged();
}

QString TPrintMergeDialog::SourcePath() const { return SourceEdit->text(); }

// Rebuilds every row. Each combo lists "(nothing)" (data -1). It adds a found entry (data
// kFoundColumns) when the field was matched by several columns rather than one, then lists each
// column with its index as data. For example, with columns Name and Email and a field mapped to
// column 1, the items are (nothing), Name, Email, and index 2 is selected.
void TPrintMergeDialog::FillMapping()
{
    m_filling = true;
    const QStringList columns = m_source ? m_source->Columns() : QStringList();
    for (int field = 0; field < PersonalFields::kMergeCount; ++field) {
        auto* name = new QTableWidgetItem(PersonalFields::Label(field));
        // Enabled only, so the field name can be neither selected nor edited.
        name->setFlags(Qt::ItemIsEnabled);
        MappingTable->setItem(field, 0, name);
        auto* combo = new QComboBox(MappingTable);
        combo->addItem(QStringLiteral("(nothing)"), -1);
        const bool composed = !m_found.WaysOf(field).empty() && m_found.ColumnOf(field) < 0;
        if (composed)
            combo->addItem(m_found.Describe(field, columns), kFoundColumns);
        for (int c = 0; c < columns.size(); ++c)
            combo->addItem(columns[c], c);
        const int current = m_mapping.ColumnOf(field);
        const bool found = composed && current < 0 && !m_mapping.WaysOf(field).empty();
        // findData returns -1 when the value is not listed, and std::max turns that into index 0,
        // which is "(nothing)".
        combo->setCurrentIndex(std::max(0, combo->findData(found ? kFoundColumns : current)));
        // The connection is made after the selection is set, so filling the row does not call
        // SetColumn.
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, field, combo](int index) { SetColumn(field, combo->itemData(index).toInt()); });
        // QTableWidget deletes the combo that was in this cell before, along with its connection.
        MappingTable->setCellWidget(field, 1, combo);
    }
    m_filling = false;
}

// Ignored while filling and for out-of-range fields. When called from code rather than from the
// combo, it also moves the combo to the chosen entry. If the value has no entry there, the combo
// is left as it is.
void TPrintMergeDialog::SetColumn(int field, int column)
{
    if (m_filling || field < 0 || field >= PersonalFields::kMergeCount)
        return;
    if (column == kFoundColumns)
        m_mapping.SetWays(field, m_found.WaysOf(field));   // back to what the columns' names gave
    else
        m_mapping.SetColumn(field, column);
    if (auto* combo = qobject_cast<QComboBox*>(MappingTable->cellWidget(field, 1))) {
        const int index = combo->findData(column);
        if (index >= 0 && combo->currentIndex() != index) {
            // Guards the signal from the combo's own change, so SetColumn does not run a second
            // time.
            m_filling = true;
            combo->setCurrentIndex(index);
            m_filling = false;
        }
    }
    MappingChanged();
}

// The mapping decides which records are blank and which are too long for the QR code: count again.
void TPrintMergeDialog::MappingChanged()
{
    if (m_source) {
        m_source->SetMapping(m_mapping);
        {
            MergeBinding binding(m_panel);
            std::optional<MergeBinding> back;
            if (m_base.BackPanel)
                back.emplace(*m_base.BackPanel);
            m_tooLong = MergePrint::FindTooLong(*m_source, m_mapping, binding, back ? &*back : nullptr);
        }
        MergePrint::LeaveOut(*m_source, m_tooLong);
        m_records = m_source->CountRecords();
        QStringList unused;
        for (int column : m_mapping.UnusedColumns(int(m_source->Columns().size())))
            unused << m_source->Columns()[column];
        UnusedLabel->setText(unused.isEmpty() ? QString() : QStringLiteral("Columns not used: ") + unused.join(QStringLiteral(", ")));
    }
    // These run even with no source, so the problems list, summary and preview are cleared too.
    ShowProblems();
    UpdateSummary();
    UpdatePreview();
}

void TPrintMergeDialog::ShowProblems()
{
    ProblemsList->clear();
    if (!m_source)
        return;
    for (const MergeProblem& problem : m_source->Problems())
        ProblemsList->addItem(MergeSource::Describe(problem));
    // The source may store fewer problems than it counted. For example, 25 counted and 20 stored
    // gives a final line of "5 more problems".
    const int more = m_source->ProblemCount() - int(m_source->Problems().size());
    if (more > 0)
        ProblemsList->addItem(QStringLiteral("%1 more problems").arg(more));
    for (const MergeProblem& problem : m_tooLong)
        ProblemsList->addItem(MergeSource::Describe(problem));
    if (m_source->BlankRecords() > 0)
        ProblemsList->addItem(QStringLiteral("Blank records passed over: %1").arg(m_source->BlankRecords()));
    // The list takes up no space unless there is something to report.
    ProblemsList->setVisible(ProblemsList->count() > 0);
}

int TPrintMergeDialog::Copies() const { return CopiesEdit->value(); }

// Same pattern as SetFirstRowIsData. A call whose value differs from the spin box sets the spin
// box, and the work is done once, by the call that comes back through valueChanged.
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
    // The job points at the dialog's current source rather than holding it, so it is tied to that
    // source's lifetime.
    job.Source = m_source.get();
    job.Mapping = m_mapping;
    job.Copies = Copies();
    job.Records = m_records;
    return job;
}

// Printing needs a source, at least one record and at least one mapped field. The card count is
// computed in 64 bits, so records times copies cannot overflow; for example, 120 records and 3
// copies give 360 cards. The sheet count comes from MergePrint::SheetsFor, using the number of
// card positions selected on the sheet.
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
    QString text = QStringLiteral("%1 (%2, %3)")
                       .arg(Wording::Counted(m_records, QStringLiteral("record"), QStringLiteral("records")), kind,
                            m_source->Encoding());
    if (!m_mapping.AnyField())
        text += QStringLiteral(". No column fills a field yet: choose what each column fills.");
    // Setting the text here also removes any preview error appended earlier, because
    // MappingChanged and SetCopies call this before UpdatePreview.
    RecordsLabel->setText(text);
    const SheetJobSettings settings = MergePrint::Settings(m_base, Job());
    const qint64 cards = qint64(m_records) * Copies();
    const qint64 sheets = MergePrint::SheetsFor(m_records, Copies(), settings.Selection.SelectedCount());
    SheetsLabel->setText(Wording::Counted(cards, QStringLiteral("card"), QStringLiteral("cards")) + QStringLiteral(" on ")
                         + Wording::Counted(sheets, QStringLiteral("sheet"), QStringLiteral("sheets")));
}

// Runs the real sheet job with one sheet, recording what it draws into an in-memory buffer that
// the preview then plays back. If anything throws, the preview is cleared and the message is
// appended below the record summary.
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
        std::optional<MergeBacks> backs;
        if (settings.BackPanel)
            backs.emplace(*settings.BackPanel);
        SheetJob job(m_panel, settings);
        job.LoadBackGround();
        MergePrint::Connect(job, cards, binding, problems, backs ? &*backs : nullptr);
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

// Uses the Print button's enabled state, which UpdateSummary sets, as the readiness test. Too-long
// records require confirmation. The message lists at most 10 of them, so 13 give 10 lines followed
// by "...".
bool TPrintMergeDialog::ReadyToPrint()
{
    if (!PrintButton->isEnabled()) {
        Dialogs::Information(QStringLiteral("Choose a file with at least one record and a column that fills a field."),
                             this);
        return false;
    }
    if (m_tooLong.empty())
        return true;
    QStringList names;
    for (const MergeProblem& problem : m_tooLong)
        names << MergeSource::Describe(problem);
    const QString text = QStringLiteral("%1 records are too long for the card's QR code:\r\n%2\r\n\r\nLeave them out and print the others?")
                             .arg(m_tooLong.size())
                             .arg(names.mid(0, 10).join(QStringLiteral("\r\n")) + (names.size() > 10 ? QStringLiteral("\r\n...") : QString()));
    return Dialogs::Question(text, QStringLiteral("Print Merge"), this);
}

// The custom result code tells the caller of exec which output was chosen; Cancel returns through
// reject.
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
