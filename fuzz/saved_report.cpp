// A saved report's bytes into the report grid: a refusal is a RuntimeError, anything else (a crash, a sanitizer
// report, memory beyond the limit) is a finding.
#include <cstddef>
#include <cstdint>

#include "platform/ErrorBox.h"
#include "platform/ReportGrid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::ReportGrid grid;
    try {
        grid.deserialize(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
        // What loaded saves and loads again the same.
        platform::ReportGrid back;
        back.deserialize(grid.serialize());
        if (back.serialize() != grid.serialize()) __builtin_trap();
    } catch (const platform::RuntimeError&) {
    }
    return 0;
}
