// TLoadBackGround: the dialog choosing the card's background art from a folder, with a live preview.
#pragma once
#include <QDialog>

class QLabel;
class QListWidget;

class TLoadBackGround : public QDialog {
    Q_OBJECT
public:
    static constexpr int NoneResult = 99;

    explicit TLoadBackGround(QWidget* parent = nullptr);

    // The folder listed (its "*.BMP" and "*.WMF" files, any case).
    void SetDirectory(const QString& folder);
    QString Directory() const { return m_folder; }
    // A vertical card previews the picture turned a quarter.
    void SetVertical(bool vertical) { m_vertical = vertical; }
    bool Vertical() const { return m_vertical; }

    // Selects a file of the list by its name; false when it is not listed.
    bool SelectFile(const QString& fileName);
    // The selected file's full path, empty when none.
    QString FileName() const;

    QListWidget* FileListBox1() const { return m_files; }
    QLabel* Image1() const { return m_preview; }
    bool PreviewEmpty() const;

    void FileListBox1Change();
    void OkButtonClick();
    void NoneButtonClick();
    void HelpButtonClick();

private:
    QString m_folder;
    bool m_vertical = false;
    QListWidget* m_files = nullptr;
    QString m_shownFile;   // the file the preview shows (or refused) last
    QLabel* m_preview = nullptr;
};
