// Fuzz target: vCard merge sources (folding, quoted-printable soft breaks and character sets, skipped long properties, parameters, escapes, structured values, limits).
#include "MergeFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzMergeSource(data, size, MergeSource::Kind::VCard);
    return 0;
}
