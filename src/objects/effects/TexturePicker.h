// TGBrushImageBrowser: the "Load Texture Image" file chooser with an example that shows the chosen texture.
#pragma once
#include "graphics/Bitmap.h"
#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QListWidget;
class TGGraphicControl;
class TObjectPreview;
class TRurevArara;

namespace TextureFiles {
// The file list's mask.
QStringList Mask();
// Reads a texture by its upper-case extension: ".BMP" as is, ".ICO" drawn on a bitmap of its size,
// ".JPG"/".JIF" decoded to 256 colours with dithering. False with a reason when it cannot be read.
bool Load(const QString& path, TBitmap* texture, QString* error);
} // namespace TextureFiles

// The chooser, shared by both effect objects: each gives its own example and how the example takes a texture.
class TTextureBrowser : public QDialog {
    Q_OBJECT
public:
    TTextureBrowser(QWidget* parent, TGGraphicControl* example, QSize exampleSize,
                    std::function<void(const TBitmap&)> setExampleImage);

    // Opens a folder in the folder and file lists.
    void OpenFolder(const QString& dir);
    // Opens the file's folder and selects it (which loads it into the example).
    void SelectFile(const QString& path);
    QString Directory() const { return m_dir; }
    // The selected file with its full path; empty when none.
    QString FileName() const;
    // The texture the example shows, and showing one.
    const TBitmap& Texture() const { return m_texture; }
    void ShowTexture(const TBitmap& texture);

    // Handlers.
    void FileListBox1Change();
    void DirListBoxChange(int row);
    void DriveComboBox1Change(int index);

    QComboBox* DriveComboBox1 = nullptr;
    QListWidget* DirListBox = nullptr;
    QListWidget* FileListBox1 = nullptr;
    TObjectPreview* ExamplePreview = nullptr;

private:
    void FillFiles();
    QString m_dir;
    TBitmap m_texture;
    std::function<void(const TBitmap&)> m_setExampleImage;
};

// What an effect dialog keeps between texture choices: the picture the Texture surface takes (the design's
// hidden holder `LastUsedImage`) and the file it came from.
struct TTextureMemory {
    TBitmap LastUsedImage;
    QString fileName;
};

namespace TextureFiles {
// "Load Texture" of both effect dialogs. The picker opens the remembered file when it still exists, else the
// first of `folders` under the program folder that exists (else the program folder itself); `copySample`
// gives the picker's example the dialog's sample; the example shows the texture the picker opened with, else
// the last one used. `run` shows the picker (tests answer it instead). On Ok the memory takes the texture and
// its file and the result is true. The current directory is the same afterwards.
bool Choose(TTextureBrowser& picker, TTextureMemory& memory, const QStringList& folders,
            const std::function<void()>& copySample, const std::function<int()>& run);
} // namespace TextureFiles

class TGBrushImageBrowser : public TTextureBrowser {
    Q_OBJECT
public:
    explicit TGBrushImageBrowser(QWidget* parent = nullptr);
    ~TGBrushImageBrowser() override;
    TRurevArara* ExampleRurevArara() const { return m_example.get(); }

private:
    TGBrushImageBrowser(QWidget* parent, std::unique_ptr<TRurevArara> example);
    std::unique_ptr<TRurevArara> m_example;
};
