// Fuzz target: CSV merge sources (encodings, separators and sep= lines, header or data first row, quotes, line breaks, limits).
#include "MergeFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzMergeSource(data, size, MergeSource::Kind::Csv);
    return 0;
}
