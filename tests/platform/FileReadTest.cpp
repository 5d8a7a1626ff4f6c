// Capped whole-file reads: the whole of a small file, and a way to tell one that is too large.
#include "platform/FileRead.h"
#include <QBuffer>
#include <gtest/gtest.h>

TEST(ReadCapped, ReadsWholeFilesAndStopsJustPastTheCap)
{
    struct Case {
        qint64 size;
        qint64 cap;
        bool tooLarge;
    };
    for (const Case c : {Case{0, 10, false}, Case{10, 10, false}, Case{11, 10, true}, Case{200000, 150000, true},
                         Case{150000, 150000, false}}) {
        QByteArray data(c.size, 'x');
        for (qint64 i = 0; i < c.size; ++i)
            data[i] = char(i * 7);
        QBuffer buffer(&data);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        const QByteArray got = ReadCapped(buffer, c.cap);
        EXPECT_EQ(got.size() > c.cap, c.tooLarge) << c.size << " " << c.cap;
        EXPECT_LE(got.size(), c.cap + 64 * 1024);
        EXPECT_EQ(got, data.left(got.size()));
        if (!c.tooLarge) {
            EXPECT_EQ(got, data);
        }
    }
}
