// TSelectPreviewTemplate: the template chooser with its live card preview and font choice, and the template folder.
#include "window/TemplateChooser.h"
#include "surface/CardDescription.h"
#include "document/CardDocument.h"
#include "platform/Fonts.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/ProgramFolder.h"
#include "platform/Screen.h"
#include "surface/CardPanel.h"
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <cmath>
#include <exception>

namespace {

const QString kCaption = QStringLiteral("Select Business Card Template");
const QString kInitialFont = QStringLiteral("Times New Roman");
const QString kNote = QStringLiteral(
    "Note: templates are for use with standard size cards of 3.5 x 2 inches, and are not suitable for odd sized cards");
constexpr int kClientWidth = 589;
constexpr int kClientHeight = 424;
constexpr int kPreviewMargin = 8;
constexpr int kListWidth = 180;   // leaves the preview room for a whole 3.5-inch card

bool IsBlank(const QString& text) { return text.trimmed().isEmpty(); }

// Busy cursor for the length of a reload, restored whatever happens.
struct BusyCursor {
    // The cursor is restored in the destructor, so an exception thrown during a reload still puts
    // it back.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// ---- The template folder ------------------------------------------------------------------------------

namespace Templates {

QString Folder() { return ProgramFolder::FindNoCase(ProgramFolder::Path(), QStringLiteral("qlft")); }

// Only regular files that match *.qlft are returned, as absolute paths sorted by name without
// regard to case. A missing or empty folder gives an empty list.
QStringList Files(const QString& folder)
{
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.qlft")});
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList paths;
    for (const QFileInfo& info : dir.entryInfoList())
        paths << info.absoluteFilePath();
    return paths;
}

QString BackgroundPath(const QString& name)
{
    // Only the file name counts: a description cannot reach outside "BG" ("../../x.bmp", "C:\\x.bmp").
    QString file = name.trimmed();
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "..\\BG\\logo.bmp " becomes "../BG/logo.bmp", and the text after the last '/' gives
    // "logo.bmp". With no '/', lastIndexOf returns -1 and mid(0) keeps the whole name.
    file = file.mid(file.lastIndexOf(QLatin1Char('/')) + 1).trimmed();
    // "." or ".." alone would name the BG folder itself or its parent. An empty result tells
    // callers the card has no background.
    if (IsBlank(file) || file == QLatin1String(".") || file == QLatin1String(".."))
        return {};
    return ProgramFolder::FindNoCase(ProgramFolder::Path(), QStringLiteral("BG/") + file);
}

QString Build(TGBusinessCardPanel32& panel, const QString& templatePath, const QString& fontName)
{
    const QString background = panel.BuildFromDescription(templatePath);
    // The font is applied after the build, so it reaches the objects the description created. An
    // empty name skips it and leaves the fonts the description set.
    if (!fontName.isEmpty())
        panel.SetTextFontName(fontName);
    return BackgroundPath(background);
}

// The back is built on a separate panel. Its temporary folder and personal information are set
// before the build so the description can use them. Returns nullopt when the template has no back,
// otherwise the side's bytes and its background path, which is empty when there is none.
std::optional<TCardSide> BuildBack(const QString& templatePath, const QString& fontName, const QStringList& personal,
                                   const QString& temporaries)
{
    if (!CardDescription::DescriptionHasBack(templatePath))
        return std::nullopt;
    TGBusinessCardPanel32 back;
    back.UseTemporaryFolder(temporaries);
    back.SetPersonalInformation(personal);
    const QString background = BackgroundPath(CardDescription::BuildBackFromDescription(back, templatePath));
    if (!fontName.isEmpty())
        back.SetTextFontName(fontName);
    return TCardSide{CardDocument::SideBytes(back), background};
}

} // namespace Templates

// ---- The chooser --------------------------------------------------------------------------------------------

TSelectPreviewTemplate::TSelectPreviewTemplate(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(kCaption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(kClientWidth, kClientHeight);
    // BuildControls must run first: FormCreate fills the lists it creates.
    BuildControls();
    FormCreate();
}

void TSelectPreviewTemplate::BuildControls()
{
    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("FileListBox1"));
    m_fonts = new QListWidget(this);
    m_fonts->setObjectName(QStringLiteral("FontListBox1"));
    // Both lists pass their events through eventFilter before handling them, which lets a held key
    // postpone the rebuild.
    for (QListWidget* list : {m_files, m_fonts})
        list->installEventFilter(this);

    m_scrollBox = new QScrollArea(this);
    m_scrollBox->setObjectName(QStringLiteral("ScrollBox1"));
    m_scrollBox->setBackgroundRole(QPalette::Dark);
    m_scrollBox->setAlignment(Qt::AlignCenter);
    // The preview sits on a plain host widget inside the scroll area. SizePreview sizes the host
    // to the card plus margins, so scroll bars appear only when the card is larger than the view.
    m_previewHost = new QWidget;
    m_previewHost->setBackgroundRole(QPalette::Dark);
    m_preview = new TGBusinessCardPanel32(m_previewHost);
    m_preview->setObjectName(QStringLiteral("BusinessCardPanel"));
    // This size is only a placeholder; SizePreview replaces it at the end of FormCreate.
    m_preview->resize(343, 191);
    m_preview->SetGridSize(gs4x4);
    m_preview->SetShowGrid(false);
    m_preview->SetSnapToGrid(false);
    m_preview->SetShape(lsRectangle);
    // Disabled, the sample takes no mouse or keyboard input, so it cannot be edited.
    m_preview->setEnabled(false);
    m_scrollBox->setWidget(m_previewHost);

    auto* note = new QLabel(kNote, this);
    note->setWordWrap(true);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("Savebutton"));
    cancel->setObjectName(QStringLiteral("Cancelbutton"));
    ok->setDefault(true);
    connect(help, &QPushButton::clicked, this, &TSelectPreviewTemplate::HelpbuttonClick);
    connect(cancel, &QPushButton::clicked, this, &TSelectPreviewTemplate::CancelbuttonClick);
    connect(ok, &QPushButton::clicked, this, &TSelectPreviewTemplate::SavebuttonClick);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Select Template"), this), 0, 0);
    grid->addWidget(m_files, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Select Font"), this), 2, 0);
    grid->addWidget(m_fonts, 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("Sample"), this), 0, 1);
    grid->addWidget(m_scrollBox, 1, 1, 3, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(note, 1);
    bottom->addWidget(help);
    bottom->addWidget(cancel);
    bottom->addWidget(ok);
    grid->addLayout(bottom, 4, 0, 1, 2);
    for (QListWidget* list : {m_files, m_fonts})
        list->setFixedWidth(kListWidth);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    grid->setRowStretch(3, 1);
}

void TSelectPreviewTemplate::FormCreate()
{
    for (const QString& path : Templates::Files()) {
        // completeBaseName drops only the last suffix, so "Card.v2.qlft" is listed as "Card.v2".
        // The full path stays in UserRole for SelectedFile.
        auto* item = new QListWidgetItem(QFileInfo(path).completeBaseName(), m_files);
        item->setData(Qt::UserRole, path);
    }
    if (m_files->count() > 0)
        m_files->setCurrentRow(0);
    m_fontName = kInitialFont;
    m_fonts->addItems(Fonts::FamilyList());
    // The list shows the font the preview uses; the first family when it is not installed.
    const QList<QListWidgetItem*> current = m_fonts->findItems(m_fontName, Qt::MatchFixedString);
    if (!current.isEmpty())
        m_fonts->setCurrentItem(current.first());
    else if (m_fonts->count() > 0)
        m_fonts->setCurrentRow(0);
    // Connected after filling, so that only the user's choices (and FormActivate) rebuild the preview.
    connect(m_files, &QListWidget::currentRowChanged, this, &TSelectPreviewTemplate::FileListBox1Click);
    connect(m_fonts, &QListWidget::currentRowChanged, this, &TSelectPreviewTemplate::FontListBox1Click);
    SizePreview();
}

void TSelectPreviewTemplate::SetCardSize(float widthInches, float heightInches)
{
    m_cardWidth = widthInches;
    m_cardHeight = heightInches;
    SizePreview();
}

void TSelectPreviewTemplate::SetPersonalInformation(const QStringList& values)
{
    m_preview->SetPersonalInformation(values);
}

QString TSelectPreviewTemplate::SelectedFile() const
{
    const QListWidgetItem* item = m_files->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void TSelectPreviewTemplate::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_activated is set by FormActivate, so only the first show builds the preview.
    if (!m_activated)
        FormActivate();
}

void TSelectPreviewTemplate::FormActivate()
{
    m_activated = true;
    FileListBox1Click();
}

void TSelectPreviewTemplate::Reload(bool& busy, const std::function<void()>& before)
{
    // Each list has its own busy flag. The processEvents calls in a reload can deliver another
    // click, and that nested call returns here without doing anything.
    if (busy)
        return;
    busy = true;
    struct Clear {
        bool& flag;
        // The flag is cleared on every way out of Reload, including an exception thrown by before
        // or LoadFromIni.
        ~Clear() { flag = false; }
    } clear{busy};
    BusyCursor cursor;
    if (before)
        before();
    LoadFromIni();
    // Pending paints and input run while the flag is still set, so a click on the same list that
    // arrives now is dropped instead of starting a second build.
    QApplication::processEvents();
}

void TSelectPreviewTemplate::FileListBox1Click() { Reload(m_filesBusy, {}); }

void TSelectPreviewTemplate::FontListBox1Click()
{
    // The family is read before the reload so LoadFromIni uses it. It is read again afterwards
    // because a busy Reload returns without calling it; m_fontName is then still current for the
    // next rebuild.
    auto selectedFamily = [this] {
        const QListWidgetItem* item = m_fonts->currentItem();
        if (item)
            m_fontName = item->text();
    };
    Reload(m_fontsBusy, selectedFamily);
    selectedFamily();
}

void TSelectPreviewTemplate::FileListBox1KeyUp()
{
    // The held flag is cleared first, because LoadFromIni does nothing while either flag is set.
    m_fileKeyHeld = false;
    FileListBox1Click();
}

void TSelectPreviewTemplate::FontListBox1KeyUp()
{
    m_fontKeyHeld = false;
    FontListBox1Click();
}

namespace {

bool IsModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

} // namespace

void TSelectPreviewTemplate::ReleaseHeldKeys()
{
    // Only a list whose key is still marked held rebuilds; if both are marked, both rebuild in
    // turn.
    if (m_fileKeyHeld)
        FileListBox1KeyUp();
    if (m_fontKeyHeld)
        FontListBox1KeyUp();
}

// A key held in a list keeps the preview as it is until the key is released: the list's own selection moves
// with each repeat, and the release rebuilds the preview once. Modifier keys hold nothing; a key whose
// release goes elsewhere (focus moved by Tab, the window left by Alt+Tab) counts as released.
bool TSelectPreviewTemplate::eventFilter(QObject* watched, QEvent* event)
{
    const bool files = watched == m_files;
    const QEvent::Type type = event->type();
    if ((files || watched == m_fonts) && (type == QEvent::KeyPress || type == QEvent::KeyRelease)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (IsModifierKey(key->key()))
            return QDialog::eventFilter(watched, event);
        if (type == QEvent::KeyPress)
            files ? FileListBox1KeyDown() : FontListBox1KeyDown();
        else if (!key->isAutoRepeat())
            files ? FileListBox1KeyUp() : FontListBox1KeyUp();
    } else if ((files || watched == m_fonts) && type == QEvent::FocusOut) {
        ReleaseHeldKeys();
    }
    // The filter never consumes an event, so the list still moves its selection on every key
    // press.
    return QDialog::eventFilter(watched, event);
}

void TSelectPreviewTemplate::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // ActivationChange arrives both when the dialog gains activation and when it loses it; only
    // the loss releases the keys.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        ReleaseHeldKeys();
}

void TSelectPreviewTemplate::LoadFromIni()
{
    // While a key is held, the preview stays as it was; the key's release calls this again.
    if (m_fileKeyHeld || m_fontKeyHeld)
        return;
    m_preview->ClearAll();
    m_preview->ClearColorPicture();
    m_preview->update();
    // The card is cleared and repainted before a build that may be slow, so the old template does
    // not stay on screen meanwhile.
    QApplication::processEvents();
    const QString file = SelectedFile();
    QString background;
    if (!file.isEmpty()) {
        try {
            // The description gives a background name, which BackgroundPath resolves inside the BG
            // folder. If the build throws, the error is shown and background stays empty.
            background = Templates::BackgroundPath(m_preview->BuildFromDescription(file));
        } catch (const std::exception& e) {
            Dialogs::Error(QString::fromStdString(e.what()), kCaption, this);
        }
        // These are set whether or not the build threw, because the exception is caught above.
        m_previewedFile = file;
        ++m_previewBuilds;
    }
    // The chosen font is applied after every build, so switching templates keeps the font picked
    // in the list.
    RedrawWithFont();
    if (!background.isEmpty()) {
        m_preview->LoadColorPicture(background);
        m_preview->update();
    }
    // The preview is sized last because VerticalCard depends on the template just built.
    SizePreview();
}

void TSelectPreviewTemplate::RedrawWithFont() { m_preview->SetTextFontName(m_fontName); }

void TSelectPreviewTemplate::SizePreview()
{
    const int ppi = Screen::PixelsPerInch();
    const bool vertical = m_preview->VerticalCard();
    // At 96 pixels per inch, a 3.5 × 2 inch card gives 336 × 192 pixels, or 192 × 336 when the
    // card is vertical. The host is then 352 × 208, since it adds an 8-pixel margin on each side.
    const int height = int(std::nearbyint(double(ppi) * (vertical ? m_cardWidth : m_cardHeight)));
    const int width = int(std::nearbyint(double(ppi) * (vertical ? m_cardHeight : m_cardWidth)));
    m_preview->resize(width, height);
    m_preview->move(kPreviewMargin, kPreviewMargin);
    m_previewHost->resize(width + 2 * kPreviewMargin, height + 2 * kPreviewMargin);
    m_preview->update();
}

void TSelectPreviewTemplate::HelpbuttonClick() { Help::ShowTopic(kHelpTopic); }
