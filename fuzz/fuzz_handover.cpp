// Fuzz target: the single-instance hand-over messages a running window reads from its socket.
#include "app/SingleInstance.h"
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The first byte sets the size of the pieces the rest arrives in, as a socket may split it anywhere.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t piece = std::size_t(data[0]) * 257 + 1;
    THandOverReader reader;
    for (std::size_t at = 1; at < size; at += piece) {
        const std::size_t length = std::min(piece, size - at);
        if (!reader.Append(QByteArrayView(reinterpret_cast<const char*>(data + at), qsizetype(length))))
            break;
        while (const auto path = reader.Next())
            if (!path->isEmpty() && !path->startsWith(QLatin1Char('/')))
                std::abort();   // only absolute paths or "come forward" may come out
    }
    return 0;
}
