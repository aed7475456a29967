// What the web service reads from an upload before it stores anything: the gzip-packed save
// (inflated within its cap, its header's version read) and the texts that come with it.
#include <cstddef>
#include <string_view>

#include "SaveInspector.h"
#include "Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qx::server;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const SaveSummary summary = InspectSave(bytes, 1u << 20);
    if (summary.valid && summary.inflatedBytes > (1u << 20)) __builtin_trap();
    if (IsCleanText(bytes, true)) (void)Utf16Length(bytes);
    (void)IsValidUsername(bytes);
    (void)IsValidEmail(bytes);
    return 0;
}
