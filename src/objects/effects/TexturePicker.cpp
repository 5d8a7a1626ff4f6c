// TGBrushImageBrowser: the "Load Texture Image" file chooser with an example that shows the chosen texture.
#include "objects/effects/TexturePicker.h"
#include "graphics/PictureLoader.h"
#include "objects/effects/EffectShape.h"
#include "objects/ObjectPreview.h"
#include "objects/text/TextObjectsUi.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace TextureFiles {

QStringList Mask()
{
    return {QStringLiteral("*.BMP"), QStringLiteral("*.JPG"), QStringLiteral("*.JIF"), QStringLiteral("*.ICO")};
}

bool Load(const QString& path, TBitmap* texture, QString* error)
{
    // The upper-cased suffix is compared, so "wood.jpg" and "WOOD.JPG" both pass. Any other
    // extension fails here with the error set, before the loader is called.
    const QString ext = QFileInfo(path).suffix().toUpper();
    if (ext != u"BMP" && ext != u"ICO" && ext != u"JPG" && ext != u"JIF") {
        *error = QStringLiteral("Not a texture file");
        return false;
    }
    // The loader is asked to decode JPEGs in its texture mode and to hand icons back as bitmaps.
    PictureLoader::Options options;
    options.jpeg = Jpeg::DecodeMode::Texture;
    options.iconsAsBitmaps = true;
    TPicture picture;
    if (!PictureLoader::LoadFile(path, &picture, error, options))
        return false;
    // A bitmap graphic is copied as it is. Any other non-empty graphic is converted through its
    // image. A missing or empty graphic ends in the "Empty picture" error.
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(picture.Graphic())) {
        *texture = *bitmap;
        return true;
    }
    if (picture.Graphic() && !picture.Graphic()->Empty()) {
        *texture = TBitmap(picture.Graphic()->ToImage());
        return true;
    }
    *error = QStringLiteral("Empty picture");
    return false;
}

namespace {

// The first of the folders under the program folder that exists, else the program folder.
QString StartFolder(const QStringList& folders)
{
    const QString home = ProgramFolder::Path();
    for (const QString& name : folders) {
        const QString folder = ProgramFolder::FindNoCase(home, name);
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return home;
}

} // namespace

bool Choose(TTextureBrowser& picker, TTextureMemory& memory, const QStringList& folders,
            const std::function<void()>& copySample, const std::function<int()>& run)
{
    // The scope guard puts the process's current directory back on both return paths, including
    // the early return on cancel.
    const QString current = QDir::currentPath();
    const auto restore = qScopeGuard([&] { QDir::setCurrent(current); });
    // The remembered file is used only when its name is non-empty and the file is still on disk.
    // Selecting it loads it into the example. Otherwise the start folder opens with no file
    // selected.
    if (!memory.fileName.isEmpty() && QFileInfo::exists(memory.fileName))
        picker.SelectFile(memory.fileName);
    else
        picker.OpenFolder(StartFolder(folders));
    // The opened texture is read before copySample runs. ShowTexture then puts it, or the last
    // used image when nothing was loaded, onto the example after the sample has been copied in.
    const TBitmap opened = picker.Texture();
    copySample();
    picker.ShowTexture(opened.Empty() ? memory.LastUsedImage : opened);
    // Any result other than Accepted leaves the memory untouched.
    if (run() != QDialog::Accepted)
        return false;
    // The memory takes whatever the example shows. If no file is selected, the image is kept but
    // the file name becomes empty.
    memory.LastUsedImage = picker.Texture();
    memory.fileName = picker.FileName();
    return true;
}

} // namespace TextureFiles

namespace {
constexpr int kHelpTopic = 40012;
} // namespace

// The preview is the example size plus 18 by 20, leaving the 9 by 10 offset as a margin on both
// sides. For example, 142 by 73 gives a 160 by 93 preview.
TTextureBrowser::TTextureBrowser(QWidget* parent, TGGraphicControl* example, QSize exampleSize,
                                 std::function<void(const TBitmap&)> setExampleImage)
    : QDialog(parent), m_setExampleImage(std::move(setExampleImage))
{
    setWindowTitle(QStringLiteral("Load Texture Image"));
    setFont(TextObjectsUi::DialogFont());
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    ExamplePreview = new TObjectPreview(this);
    ExamplePreview->SetObject(example);
    ExamplePreview->SetOffset(QPoint(9, 10));
    ExamplePreview->setFixedSize(exampleSize + QSize(18, 20));
    row->addWidget(ExamplePreview, 0, Qt::AlignTop);
    auto* lists = new QVBoxLayout;
    DriveComboBox1 = new QComboBox(this);
    for (const QFileInfo& drive : QDir::drives())
        DriveComboBox1->addItem(drive.absoluteFilePath());
    lists->addWidget(DriveComboBox1);
    auto* twoLists = new QHBoxLayout;
    DirListBox = new QListWidget(this);
    FileListBox1 = new QListWidget(this);
    twoLists->addWidget(DirListBox);
    twoLists->addWidget(FileListBox1);
    lists->addLayout(twoLists);
    row->addLayout(lists, 1);
    layout->addLayout(row);
    TextObjectsUi::AddButtonBar(*this, *layout, true, kHelpTopic);
    resize(596, 286);
    // A current-row change loads the file at once. A folder is entered only on activation (double
    // click or Enter), not on a single click.
    connect(FileListBox1, &QListWidget::currentRowChanged, this, [this] { FileListBox1Change(); });
    connect(DirListBox, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { DirListBoxChange(DirListBox->row(item)); });
    connect(DriveComboBox1, &QComboBox::activated, this, &TTextureBrowser::DriveComboBox1Change);
    FileListBox1->setFocus();
    // Runs last, after the lists exist and are connected. The file list is filled with signals
    // blocked and no current row, so no texture is loaded during construction.
    OpenFolder(QDir::currentPath());
}

void TTextureBrowser::OpenFolder(const QString& dir)
{
    // absolutePath also removes "..", so "/pics/wood" plus ".." becomes "/pics". The blocker keeps
    // clearing the list from reaching the handlers, and ".." is offered everywhere except at a
    // root.
    m_dir = QDir(dir).absolutePath();
    const QSignalBlocker block(DirListBox);
    DirListBox->clear();
    QDir folder(m_dir);
    if (!folder.isRoot())
        DirListBox->addItem(QStringLiteral(".."));
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        DirListBox->addItem(name);
    FillFiles();
}

void TTextureBrowser::FillFiles()
{
    // Blocked so that clearing the list does not run FileListBox1Change. The refilled list has no
    // current row, so the shown texture stays until a file is picked.
    const QSignalBlocker block(FileListBox1);
    FileListBox1->clear();
    QDir folder(m_dir);
    for (const QString& name : folder.entryList(TextureFiles::Mask(), QDir::Files, QDir::Name | QDir::IgnoreCase))
        FileListBox1->addItem(name);
}

void TTextureBrowser::SelectFile(const QString& path)
{
    const QFileInfo info(path);
    OpenFolder(info.absolutePath());
    // MatchFixedString compares the whole name without regard to case. A name that is not listed
    // leaves the folder open with nothing selected.
    const QList<QListWidgetItem*> found = FileListBox1->findItems(info.fileName(), Qt::MatchFixedString);
    if (!found.isEmpty())
        FileListBox1->setCurrentItem(found.first());   // loads it through the selection change
}

QString TTextureBrowser::FileName() const
{
    const QListWidgetItem* item = FileListBox1->currentItem();
    // Joined with the listed folder, not the process's current directory.
    return item ? QDir(m_dir).filePath(item->text()) : QString();
}

void TTextureBrowser::ShowTexture(const TBitmap& texture)
{
    m_texture = texture;
    // The stored texture and the example change together, and then the preview repaints.
    m_setExampleImage(texture);
    ExamplePreview->update();
}

void TTextureBrowser::DirListBoxChange(int row)
{
    // Guards against -1 and rows that are out of range.
    if (row < 0 || row >= DirListBox->count())
        return;
    OpenFolder(QDir(m_dir).filePath(DirListBox->item(row)->text()));
}

void TTextureBrowser::DriveComboBox1Change(int index)
{
    OpenFolder(DriveComboBox1->itemText(index));
}

void TTextureBrowser::FileListBox1Change()
{
    const QString file = FileName();
    if (file.isEmpty())
        return;
    // The guard restores the cursor on every exit, including an error box.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    TBitmap texture;
    QString error;
    if (TextureFiles::Load(file, &texture, &error)) {
        ShowTexture(texture);
    } else {
        const QString ext = QFileInfo(file).suffix().toUpper();
        // Only BMP and WMF extensions show an error box. For other failures the example just goes
        // blank, because an empty bitmap is shown.
        if (ext == u"BMP" || ext == u"WMF")
            Dialogs::Error(QStringLiteral("Error loading file!"), QString(), this);
        ShowTexture(TBitmap());
    }
    // Focus goes back to the list only when it is enabled and the dialog is shown.
    if (FileListBox1->isEnabled() && isVisible())
        FileListBox1->setFocus();
}

TGBrushImageBrowser::TGBrushImageBrowser(QWidget* parent)
    : TGBrushImageBrowser(parent, std::make_unique<TRurevArara>(nullptr))
{
}

TGBrushImageBrowser::TGBrushImageBrowser(QWidget* parent, std::unique_ptr<TRurevArara> example)
    : TTextureBrowser(parent, example.get(), QSize(75, 75),
                      [shape = example.get()](const TBitmap& t) { shape->SetImage(t); }),
      m_example(std::move(example))
{
    // Set after ownership has moved, to match the 75 by 75 example size given to the base.
    m_example->SetBounds(0, 0, 75, 75);
}

TGBrushImageBrowser::~TGBrushImageBrowser() = default;
