// Fuzz target: ini text parsing, reads of every section and key, a write and a re-parse.
#include "platform/Profile.h"
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ProfileText text = ProfileText::Parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const QString& section : text.Sections())
        for (const auto& [key, value] : text.Values(section))
            if (text.Value(section, key) != value)
                __builtin_trap();   // a listed key must read back as listed
    text.SetValue(QStringLiteral("Fuzz"), QStringLiteral("Key"), QStringLiteral("1"));
    if (!text.Sections().isEmpty())
        text.EraseSection(text.Sections().first());
    const ProfileText again = ProfileText::Parse(text.Serialize());
    (void)Profile::ParseInteger(again.Value(QStringLiteral("Fuzz"), QStringLiteral("Key")).value_or(QString()));
    return 0;
}
