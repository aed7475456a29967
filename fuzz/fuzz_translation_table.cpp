// The translation table as the game reads it: tab-separated rows under a header of language
// codes. Any text builds a dictionary in every language it names without throwing.
#include <optional>
#include <string>

#include "frame/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using qx::frame::Localization;
    Localization::SetTableForTesting(std::string(reinterpret_cast<const char*>(data), size));
    (void)Localization::Content();
    if (auto languages = Localization::GetAllLanguages()) {
        for (const std::string& language : *languages) {
            Localization::SetLanguage(language);
            (void)Localization::GetText("Key");
        }
    }
    (void)Localization::GetRow("*Language");
    return 0;
}
