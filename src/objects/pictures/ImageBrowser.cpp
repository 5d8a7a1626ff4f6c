// TGImageBrowser: the "Load Image File " dialog choosing a picture file, with a live preview.
#include "objects/pictures/ImageBrowser.h"
#include "graphics/PictureLoader.h"
#include "objects/text/TextObjectsUi.h"
#include "platform/Dialogs.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The dialog has a fixed size. The preview scroll box and the folder column have fixed sizes too,
// so the path label below has a known width.
constexpr QSize kClientSize(592, 300);
constexpr QSize kPreviewSize(232, 214);
constexpr int kFolderColumnWidth = 130;

// Extensions whose read errors are reported (the others just leave the preview empty).
bool ReportsErrors(const QString& suffix)
{
    // Expects an upper-case suffix; the caller upper-cases it.
    return suffix == QLatin1String("BMP") || suffix == QLatin1String("WMF") || suffix == QLatin1String("EMF");
}

// Restores the default cursor when a preview ends, whatever happens.
struct WaitCursor {
    // Sets the cursor when built and restores it when destroyed, so every exit from a preview,
    // including an error box, ends it.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Keeps the loader's order. Each extension is prefixed and upper-cased, so "png" becomes "*.PNG".
QStringList TGImageBrowser::FileMask()
{
    QStringList mask;
    for (const QString& extension : PictureLoader::SupportedExtensions())
        mask << QStringLiteral("*.") + extension.toUpper();
    return mask;
}

TGImageBrowser::TGImageBrowser(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Load Image File "));
    setFont(TextObjectsUi::DialogFont());
    setFixedSize(kClientSize);

    m_drives = new QComboBox(this);
    m_drives->setObjectName(QStringLiteral("DriveComboBox1"));
    for (const QFileInfo& drive : QDir::drives())
        m_drives->addItem(drive.absoluteFilePath());
    // The home folder follows the drive roots as one more entry.
    m_drives->addItem(QDir::homePath());
    m_path = new QLabel(this);
    // Plain text, so folder names are never read as markup.
    m_path->setTextFormat(Qt::PlainText);
    m_folders = new QListWidget(this);
    m_folders->setObjectName(QStringLiteral("DirectoryListBox1"));
    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("FileListBox1"));
    m_files->setToolTip(FileMask().join(QLatin1Char(';')));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("ScrollBox1"));
    m_scroll->setFixedSize(kPreviewSize);
    // Created without a parent. The scroll area takes it over through setWidget.
    m_image = new QLabel;
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scroll->setWidget(m_image);

    m_stretch = new QCheckBox(QStringLiteral("Stretch"), this);
    m_stretch->setToolTip(QStringLiteral("Stretch image to max display size"));
    m_autoSize = new QCheckBox(QStringLiteral("AutoSize"), this);
    m_autoSize->setToolTip(QStringLiteral("AutoSize TImage"));

    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setDefault(true);

    connect(m_drives, &QComboBox::activated, this, &TGImageBrowser::DriveComboBox1Change);
    connect(m_folders, &QListWidget::itemClicked, this, &TGImageBrowser::DirectoryListBox1Click);
    // Watches the selection rather than the current row, because FileName counts only a selected
    // item.
    connect(m_files, &QListWidget::itemSelectionChanged, this, &TGImageBrowser::FileListBox1Change);
    // A double click accepts the dialog. The click before it has already selected the file and
    // loaded its preview.
    connect(m_files, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(m_stretch, &QCheckBox::clicked, this, &TGImageBrowser::CBStretchClick);
    connect(m_autoSize, &QCheckBox::clicked, this, &TGImageBrowser::CBAutoSizeClick);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, &TGImageBrowser::HelpbuttonClick);

    auto* lists = new QVBoxLayout;
    // The fixed width is what the path label's elision at SetDirectory measures against.
    for (QWidget* w : std::initializer_list<QWidget*>{m_drives, m_path, m_folders})
        w->setFixedWidth(kFolderColumnWidth);
    lists->addWidget(m_drives);
    lists->addWidget(m_path);
    lists->addWidget(m_folders, 1);
    auto* preview = new QVBoxLayout;
    preview->addWidget(m_scroll);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(m_stretch);
    boxes->addWidget(m_autoSize);
    preview->addLayout(boxes);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {ok, help, cancel})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(m_files, 1);
    layout->addLayout(preview);
    layout->addLayout(buttons);

    SetDirectory(QDir::currentPath());
    m_files->setFocus();
    QApplication::restoreOverrideCursor();
}

void TGImageBrowser::SetDirectory(const QString& folder)
{
    QDir dir(folder);
    // A folder that does not exist changes nothing, and the lists keep the previous folder.
    if (!dir.exists())
        return;
    m_folder = dir.absolutePath();
    // Changes the process's current folder. TGImage::LoadImageFromDisk saves it and restores it
    // once the browser is gone.
    QDir::setCurrent(m_folder);
    // Eliding from the left keeps the end of the path, the folder itself, in view within the
    // label's width.
    m_path->setText(QFontMetrics(m_path->font()).elidedText(m_folder, Qt::ElideLeft, m_path->width()));
    m_path->setToolTip(m_folder);
    m_folders->clear();
    if (!dir.isRoot())
        m_folders->addItem(QStringLiteral(".."));
    m_folders->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    QStringList patterns;
    for (const QString& pattern : FileMask())
        patterns << pattern.toLower();
    dir.setNameFilters(patterns);   // matched without regard to case
    // Signals are blocked while refilling, and row -1 leaves nothing selected. FileName() is
    // therefore empty after a folder change, while m_preview still holds the last picture loaded.
    const QSignalBlocker block(m_files);
    m_files->clear();
    m_files->addItems(dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
    m_files->setCurrentRow(-1);
}

bool TGImageBrowser::SelectFile(const QString& fileName)
{
    // The whole name is compared without regard to case.
    const auto found = m_files->findItems(fileName, Qt::MatchFixedString);
    if (found.isEmpty())
        return false;
    m_files->setCurrentItem(found.first());
    // Selected explicitly because FileName requires a selected item. The selection change loads
    // the preview.
    found.first()->setSelected(true);
    return true;
}

QString TGImageBrowser::FileName() const
{
    const QListWidgetItem* item = m_files->currentItem();
    // A current item that has been deselected counts as no file.
    return item && item->isSelected() ? QDir(m_folder).filePath(item->text()) : QString();
}

void TGImageBrowser::FileListBox1Change()
{
    const QString file = FileName();
    // m_loading drops any selection change that arrives while a load is under way.
    if (m_loading || file.isEmpty())
        return;
    m_loading = true;
    WaitCursor wait;
    const QString suffix = QFileInfo(file).suffix().toUpper();
    TPicture picture;
    QString error;
    // A file that reads without error but gives an empty picture counts as a failure and clears
    // the preview.
    if (PictureLoader::LoadFile(file, &picture, &error) && !picture.Empty()) {
        m_preview.Assign(picture);
    } else {
        m_preview.Clear();
        if (ReportsErrors(suffix))
            Dialogs::Error(QStringLiteral("Error loading file!"), QString(), this);
    }
    ShowPreview();
    m_loading = false;
}

void TGImageBrowser::DirectoryListBox1Click(QListWidgetItem* item)
{
    // ".." is joined as it is; SetDirectory's absolutePath resolves it. For example,
    // "/cards/art/.." lists "/cards".
    if (item)
        SetDirectory(QDir(m_folder).absoluteFilePath(item->text()));
}

void TGImageBrowser::DriveComboBox1Change(int index)
{
    // Index -1 (no item) is ignored.
    if (index >= 0)
        SetDirectory(m_drives->itemText(index));
}

void TGImageBrowser::CBStretchClick()
{
    // The boxes exclude each other: checking one unchecks the other, but both may be left
    // unchecked.
    if (m_stretch->isChecked())
        m_autoSize->setChecked(false);
    ShowPreview();
}

void TGImageBrowser::CBAutoSizeClick()
{
    if (m_autoSize->isChecked())
        m_stretch->setChecked(false);
    ShowPreview();
}

void TGImageBrowser::HelpbuttonClick() { TextObjectsUi::ShowHelpTopic(HelpTopic); }

void TGImageBrowser::ShowPreview()
{
    // With nothing to show, the label is cleared and sized to the viewport, so no scroll bars
    // remain.
    if (m_preview.Empty()) {
        m_image->setPixmap(QPixmap());
        m_image->resize(m_scroll->viewport()->size());
        return;
    }
    // In autosize mode the picture keeps its size and scrolls; stretched it fills the scroll box; else it
    // shows at its own size in the box's corner.
    const QSize own(m_preview.Width(), m_preview.Height());
    // For example, a 400 by 300 picture in AutoSize mode gives a 400 by 300 pixmap that scrolls.
    // With Stretch it is drawn into the viewport's size. With neither, it is drawn at 400 by 300
    // onto a viewport-sized pixmap and clipped.
    const QSize size = m_autoSize->isChecked() ? own : m_scroll->viewport()->size();
    QPixmap shown(size);
    // White shows through transparent parts and any area the picture does not cover.
    shown.fill(Qt::white);
    {
        // The painter is scoped so that it finishes before the pixmap is handed to the label.
        QPainter painter(&shown);
        m_preview.Draw(painter, QRectF(QPointF(0, 0), m_stretch->isChecked() ? size : own));
    }
    m_image->setPixmap(shown);
    // The label takes the pixmap's size, so the scroll area's range follows the picture.
    m_image->resize(size);
}
