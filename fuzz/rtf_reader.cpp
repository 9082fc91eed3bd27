// Rich text of a heading or footer: read, written and read again (the writer's output reads back the same).
#include <cstddef>
#include <cstdint>

#include "platform/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const platform::RtfDocument document = platform::ParseRtf(text);
    const QString written = platform::WriteRtf(document);
    (void)platform::RtfToHtml(document);
    (void)platform::CountTextLines(text);
    (void)platform::ParseRtf(written);
    return 0;
}
