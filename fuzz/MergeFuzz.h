// Shared body of the merge source fuzz targets: dialect detection, both header choices, every record read twice (count, then read) and mapped.
#pragma once
#include "merge/MergeSource.h"
#include "merge/VCardReader.h"
#include <QBuffer>
#include <cstddef>
#include <cstdint>

inline void ReadTwice(MergeSource& source)
{
    const MergeMapping mapping = source.DefaultMapping();
    source.SetMapping(mapping);
    (void)mapping.UnusedColumns(int(source.Columns().size()));
    const int count = source.CountRecords();
    MergeRecord record;
    int again = 0;
    while (source.Next(record)) {
        (void)mapping.Apply(record.Values);
        ++again;
    }
    if (again != count)
        __builtin_trap();   // reading is repeatable
}

inline void FuzzMergeSource(const std::uint8_t* data, std::size_t size, MergeSource::Kind kind)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(reinterpret_cast<const char*>(data), qsizetype(size));
    buffer->open(QIODevice::ReadOnly);
    MergeSource source(std::move(buffer), kind);
    ReadTwice(source);
    if (kind == MergeSource::Kind::Csv) {
        source.SetFirstRowIsData(true);
        ReadTwice(source);
    } else {
        (void)VCardReader::DecodeQuotedPrintable(QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)),
                                                 QStringLiteral("utf-8"));
    }
}
