// Fuzz target of the RTF reader: read, then write what was read and read that again.
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray rtf(reinterpret_cast<const char*>(data), qsizetype(size));
    // One pair of documents serves every input: reading replaces a document's content.
    static QTextDocument document;
    static QTextDocument again;
    ReadRtf(rtf, document);
    const QByteArray written = WriteRtf(document);
    const TRtfReadResult result = ReadRtf(written, again);
    // What the writer writes is always read whole, with the same text.
    if (result.status != TRtfReadStatus::Complete || again.toPlainText() != document.toPlainText())
        std::abort();
    return 0;
}
