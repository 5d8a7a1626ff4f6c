// Fuzz target: Enhanced metafile playback into a small image.
#include "MetafileFuzz.h"
#include "graphics/EmfPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzMetafile<EmfPlayer::Play, EmfPlayer::NaturalSize>(data, size);
}
