// Reading whole files with an upper bound on their size.
#include "platform/FileRead.h"
#include <QIODevice>

QByteArray ReadCapped(QIODevice& device, qint64 cap)
{
    QByteArray bytes;
    char chunk[64 * 1024];
    while (bytes.size() <= cap) {
        const qint64 got = device.read(chunk, sizeof chunk);
        if (got <= 0)
            break;
        bytes.append(chunk, got);
    }
    return bytes;
}
