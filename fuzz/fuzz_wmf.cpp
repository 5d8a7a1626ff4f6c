// Fuzz target: Windows metafile playback into a small image.
#include "MetafileFuzz.h"
#include "graphics/WmfPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzMetafile<WmfPlayer::Play, WmfPlayer::NaturalSize>(data, size);
}
