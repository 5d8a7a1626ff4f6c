// TLoadBackGround: the dialog choosing the card's background art from a folder, with a live preview.
#include "surface/BackgroundArtDialog.h"
#include "graphics/Picture.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "surface/BackgroundArt.h"
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kHelpTopic = 2101;
// The preview label has a fixed 300 × 300 size. FileListBox1Change fits each picture inside it,
// leaving a 2-pixel margin on each side.
constexpr QSize kPreviewSize(300, 300);
} // namespace

TLoadBackGround::TLoadBackGround(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Load  Business Card Background Art "));
    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("FileListBox1"));
    m_files->setMinimumWidth(180);
    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("Image1"));
    m_preview->setFixedSize(kPreviewSize);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFrameShape(QFrame::StyledPanel);
    connect(m_files, &QListWidget::currentRowChanged, this, &TLoadBackGround::FileListBox1Change);
    // A mouse click makes the item current before it is selected: the preview follows the selection too.
    connect(m_files, &QListWidget::itemSelectionChanged, this, &TLoadBackGround::FileListBox1Change);
    // A double-click goes through the same check as Ok, so it closes the dialog only when an item
    // is selected.
    connect(m_files, &QListWidget::itemDoubleClicked, this, &TLoadBackGround::OkButtonClick);

    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* none = new QPushButton(QStringLiteral("None"), this);
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    // Makes Enter trigger Ok.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TLoadBackGround::OkButtonClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(none, &QPushButton::clicked, this, &TLoadBackGround::NoneButtonClick);
    connect(help, &QPushButton::clicked, this, &TLoadBackGround::HelpButtonClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {ok, cancel, none, help})
        buttons->addWidget(b);
    auto* top = new QHBoxLayout;
    top->addWidget(m_files, 1);
    top->addWidget(m_preview);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
}

// Replaces the list with the folder's .bmp and .wmf files, sorted by name with case ignored.
void TLoadBackGround::SetDirectory(const QString& folder)
{
    m_folder = folder;
    m_files->clear();
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.bmp"), QStringLiteral("*.wmf")});
    dir.setFilter(QDir::Files | QDir::CaseSensitive);
    const QStringList names = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names)
        m_files->addItem(name);
    // Leaves no current row, so nothing is previewed until a file is picked or SelectFile is
    // called.
    m_files->setCurrentRow(-1);
}

bool TLoadBackGround::SelectFile(const QString& fileName)
{
    // MatchFixedString compares whole names without regard to case. When several items match, the
    // first one is used.
    const auto found = m_files->findItems(fileName, Qt::MatchFixedString);
    if (found.isEmpty())
        return false;
    // Making the item current fires the signals connected in the constructor, so the preview
    // follows.
    m_files->setCurrentItem(found.first());
    return true;
}

QString TLoadBackGround::FileName() const
{
    const QListWidgetItem* item = m_files->currentItem();
    // An item counts only when it is both current and selected. Its name is joined to the listed
    // folder to give the full path.
    return item && item->isSelected() ? QDir(m_folder).filePath(item->text()) : QString();
}

// True when no picture is shown, for example after a file failed to load.
bool TLoadBackGround::PreviewEmpty() const { return m_preview->pixmap().isNull(); }

void TLoadBackGround::FileListBox1Change()
{
    const QString file = FileName();
    // Both the current item and the selection report a change: the file is shown (or refused) once.
    if (file.isEmpty() || file == m_shownFile)
        return;
    // Recorded before loading, so a file that fails reports its error once even though two signals
    // fire.
    m_shownFile = file;
    TPicture picture;
    // Loading uses the vertical flag, so a vertical card's preview shows the picture already
    // turned.
    if (!LoadBackgroundArt(file, m_vertical, picture) || picture.Empty()) {
        m_preview->setPixmap(QPixmap());
        Dialogs::Error(QStringLiteral("Error loading file!"), QString(), this);
        return;
    }
    // Drawn at the preview's size, never at the picture's own (which a file may make huge).
    const QSize fitted = QSize(picture.Width(), picture.Height()).scaled(m_preview->size() - QSize(4, 4), Qt::KeepAspectRatio);
    // expandedTo keeps the pixmap at least 1 × 1 when a degenerate picture size scales to zero.
    QPixmap shown(fitted.expandedTo(QSize(1, 1)));
    shown.fill(Qt::white);
    {
        QPainter painter(&shown);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        picture.Draw(painter, QRectF(0, 0, shown.width(), shown.height()));
    }
    m_preview->setPixmap(shown);
}

void TLoadBackGround::OkButtonClick()
{
    // With no selected file the dialog beeps and stays open.
    if (FileName().isEmpty()) {
        Dialogs::Beep();
        return;
    }
    accept();
}

// Closes with NoneResult (99), a result distinct from QDialog's Accepted and Rejected.
void TLoadBackGround::NoneButtonClick() { done(NoneResult); }

void TLoadBackGround::HelpButtonClick() { Help::ShowTopic(kHelpTopic); }
