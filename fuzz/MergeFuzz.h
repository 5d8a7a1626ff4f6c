// Shared body of the merge source fuzz targets: every record read twice (count, then read) and mapped.
#pragma once
#include "merge/MergeSource.h"
#include <QBuffer>
#include <cstddef>
#include <cstdint>

inline void FuzzMergeSource(const std::uint8_t* data, std::size_t size, MergeSource::Kind kind)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(reinterpret_cast<const char*>(data), qsizetype(size));
    buffer->open(QIODevice::ReadOnly);
    MergeSource source(std::move(buffer), kind);
    const int count = source.CountRecords();
    const MergeMapping mapping = MergeMapping::FromColumns(source.Columns());
    MergeRecord record;
    int again = 0;
    while (source.Next(record)) {
        (void)mapping.Apply(record.Values);
        ++again;
    }
    if (again != count)
        __builtin_trap();   // reading is repeatable
}
