// TGImageBrowser: the "Load Image File " dialog choosing a picture file, with a live preview.
#pragma once
#include "graphics/Picture.h"
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QScrollArea;

class TGImageBrowser : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 40003;

    // Starts in the process's current folder.
    explicit TGImageBrowser(QWidget* parent = nullptr);

    // Lists a folder: its subfolders and its picture files. The folder becomes the process's current folder.
    void SetDirectory(const QString& folder);
    QString Directory() const { return m_folder; }
    // Selects a listed file by name (previewing it); false when it is not listed.
    bool SelectFile(const QString& fileName);
    // The selected file's full path, empty when none is selected.
    QString FileName() const;
    // The picture of the selected file as previewed (empty when none or when it could not be read).
    const TPicture& Preview() const { return m_preview; }

    // File name patterns listed, in the order shown ("*.BMP", "*.JPG", ...).
    static QStringList FileMask();

    // Handlers.
    void FileListBox1Change();
    void DirectoryListBox1Click(QListWidgetItem* item);
    void DriveComboBox1Change(int index);
    void CBStretchClick();
    void CBAutoSizeClick();
    void HelpbuttonClick();

    QCheckBox* CBStretch() const { return m_stretch; }
    QCheckBox* CBAutoSize() const { return m_autoSize; }
    QListWidget* FileListBox1() const { return m_files; }
    QListWidget* DirectoryListBox1() const { return m_folders; }
    QLabel* Image1() const { return m_image; }

private:
    void ShowPreview();

    QString m_folder;
    TPicture m_preview;
    bool m_loading = false;
    QComboBox* m_drives = nullptr;
    QLabel* m_path = nullptr;   // the folder listed
    QListWidget* m_folders = nullptr;
    QListWidget* m_files = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_image = nullptr;
    QCheckBox* m_stretch = nullptr;
    QCheckBox* m_autoSize = nullptr;
};
