// TSelectPreviewTemplate: the template chooser with its live card preview and font choice, and the template folder.
#pragma once
#include "document/CardSide.h"
#include <optional>
#include <QDialog>
#include <functional>
#include <QString>
#include <QStringList>

class QListWidget;
class QScrollArea;
class TGBusinessCardPanel32;

namespace Templates {

// The program folder's "qlft" folder (found in any case), without a trailing "/".
QString Folder();
// The template files of a folder ("*.qlft" in any case), sorted by name, as full paths.
QStringList Files(const QString& folder = Folder());
// The background art a description names: the file of that name (any folder part dropped) in the program
// folder's "BG" folder; empty when the name, trimmed, is empty.
QString BackgroundPath(const QString& name);
// Builds a template onto a cleared panel as a new card gets it: the description, then, when a font name is
// given, that font on every text line. Returns the background art's path (empty for none). Throws when a
// value of the description is bad; what was built before it stays.
QString Build(TGBusinessCardPanel32& panel, const QString& templatePath, const QString& fontName);
// The back a template describes, built as its front is (the owner's details, the font, the art from "BG")
// on a panel of its own whose scratch files live in `temporaries`; nothing when it describes no back.
std::optional<TCardSide> BuildBack(const QString& templatePath, const QString& fontName, const QStringList& personal,
                                   const QString& temporaries);

} // namespace Templates

class TSelectPreviewTemplate : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 2201;

    explicit TSelectPreviewTemplate(QWidget* parent = nullptr);

    // The card's size in inches, as the main window's layout gives it.
    void SetCardSize(float widthInches, float heightInches);
    // The card owner's personal information, shown in the preview where it is set.
    void SetPersonalInformation(const QStringList& values);

    QString FontName() const { return m_fontName; }
    // Full path of the selected template; empty when the folder holds none.
    QString SelectedFile() const;
    // The template last built into the preview, and how many times the preview was rebuilt.
    QString PreviewedFile() const { return m_previewedFile; }
    int PreviewBuilds() const { return m_previewBuilds; }

    QListWidget* FileListBox1() const { return m_files; }
    QListWidget* FontListBox1() const { return m_fonts; }
    TGBusinessCardPanel32* BusinessCardPanel() const { return m_preview; }

    // Handlers.
    void FormActivate();
    void FileListBox1Click();
    void FontListBox1Click();
    void FileListBox1KeyDown() { m_fileKeyHeld = true; }
    void FileListBox1KeyUp();
    void FontListBox1KeyDown() { m_fontKeyHeld = true; }
    void FontListBox1KeyUp();
    // Clears a key-held flag whose key release will not come (focus or window left) and reloads.
    void ReleaseHeldKeys();
    void LoadFromIni();
    void RedrawWithFont();
    void SavebuttonClick() { accept(); }
    void CancelbuttonClick() { reject(); }
    void HelpbuttonClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FormCreate();
    void BuildControls();
    void SizePreview();
    // Runs a preview reload with the busy cursor, ignoring a click while one is running.
    void Reload(bool& busy, const std::function<void()>& before);

    QListWidget* m_files = nullptr;
    QListWidget* m_fonts = nullptr;
    QScrollArea* m_scrollBox = nullptr;
    QWidget* m_previewHost = nullptr;
    TGBusinessCardPanel32* m_preview = nullptr;
    QString m_fontName;
    float m_cardWidth = 3.5f;
    float m_cardHeight = 2.0f;
    bool m_filesBusy = false;
    bool m_fontsBusy = false;
    bool m_fileKeyHeld = false;
    bool m_fontKeyHeld = false;
    bool m_activated = false;
    QString m_previewedFile;
    int m_previewBuilds = 0;
};
