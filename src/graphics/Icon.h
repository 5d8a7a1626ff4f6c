// TIcon: an icon file kept as read, with its standard-size entry decoded for drawing.
#pragma once
#include "graphics/Graphic.h"
#include <QList>
#include <QSize>

class TIcon : public TImageGraphic {
public:
    // One image of the icon file, as its directory and its own header describe it.
    struct Entry {
        QSize size;
        int bitCount = 0;
        bool png = false;
        quint32 offset = 0;
        quint32 length = 0;
    };

    // The size the standard entry is chosen for.
    static constexpr int kStandardSize = 32;

    QString ClassName() const override { return QStringLiteral("TIcon"); }
    std::unique_ptr<TGraphic> Clone() const override;

    // The icon's data is the icon file itself.
    QByteArray SaveData() const override { return m_file; }
    bool LoadData(const QByteArray& data, QString* error) override;

    const QList<Entry>& Entries() const { return m_entries; }
    // Index of the entry drawn: closest to 32 x 32, then most colours, then the first.
    int StandardEntry() const { return m_standard; }
    // Decodes any entry (BMP-based or PNG) with its transparency; a null image on failure.
    QImage EntryImage(int index, QString* error = nullptr) const;

private:
    QByteArray m_file;
    QList<Entry> m_entries;
    int m_standard = -1;
};
