#pragma once

#include <optional>
#include <string_view>

namespace qx::platform {

// The language the device's user chose for the system.
enum class SystemLanguage {
    Unknown,
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, ChineseSimplified, ChineseTraditional,
    Czech, Danish, Dutch, English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian,
    Icelandic, Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese,
    Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese,
};

// From the environment's locale (LC_ALL, then LC_MESSAGES, then LANG), such as "de_DE.UTF-8".
SystemLanguage DeviceLanguage();
// One locale name: "pt_BR.UTF-8" is Portuguese, "zh_TW" Chinese Traditional; "C" and "" Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);
// Tests pretend to be on another device; nullopt goes back to the environment.
void SetDeviceLanguageForTesting(std::optional<SystemLanguage> language);

}  // namespace qx::platform
