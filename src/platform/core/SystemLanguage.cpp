/*
 * Works out which language the system is set to by reducing a locale name to its language code and
 * looking that up in a fixed table. DeviceLanguage picks the source, a test override first and
 * then the environment, and hands the text to SystemLanguageFromLocale. Chinese is decided by
 * territory or script, other languages by the code alone, and whatever has no match becomes
 * Unknown.
 */
#include "platform/core/SystemLanguage.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <string>

namespace qx::platform {
namespace {

// Kept in a function-local static, so it is built on first use and does not depend on the
// initialisation order of other files.
std::optional<SystemLanguage>& Override() {
    static std::optional<SystemLanguage> language;
    return language;
}

struct Code {
    const char* code;  // ISO 639-1 (or -3 where there is no two-letter code)
    SystemLanguage language;
};

// Several codes may lead to one language, such as "he" and the older "iw" for Hebrew. Codes must
// be lower case, because the name is lowered before it is compared.
constexpr std::array kCodes{
    Code{"af", SystemLanguage::Afrikaans},  Code{"ar", SystemLanguage::Arabic},     Code{"eu", SystemLanguage::Basque},
    Code{"be", SystemLanguage::Belarusian}, Code{"bg", SystemLanguage::Bulgarian},  Code{"ca", SystemLanguage::Catalan},
    Code{"cs", SystemLanguage::Czech},      Code{"da", SystemLanguage::Danish},     Code{"nl", SystemLanguage::Dutch},
    Code{"en", SystemLanguage::English},    Code{"et", SystemLanguage::Estonian},   Code{"fo", SystemLanguage::Faroese},
    Code{"fi", SystemLanguage::Finnish},    Code{"fr", SystemLanguage::French},     Code{"de", SystemLanguage::German},
    Code{"el", SystemLanguage::Greek},      Code{"he", SystemLanguage::Hebrew},     Code{"iw", SystemLanguage::Hebrew},
    Code{"hu", SystemLanguage::Hungarian},  Code{"is", SystemLanguage::Icelandic},  Code{"id", SystemLanguage::Indonesian},
    Code{"in", SystemLanguage::Indonesian}, Code{"it", SystemLanguage::Italian},    Code{"ja", SystemLanguage::Japanese},
    Code{"ko", SystemLanguage::Korean},     Code{"lv", SystemLanguage::Latvian},    Code{"lt", SystemLanguage::Lithuanian},
    Code{"no", SystemLanguage::Norwegian},  Code{"nb", SystemLanguage::Norwegian},  Code{"nn", SystemLanguage::Norwegian},
    Code{"pl", SystemLanguage::Polish},     Code{"pt", SystemLanguage::Portuguese}, Code{"ro", SystemLanguage::Romanian},
    Code{"ru", SystemLanguage::Russian},    Code{"sr", SystemLanguage::SerboCroatian}, Code{"hr", SystemLanguage::SerboCroatian},
    Code{"bs", SystemLanguage::SerboCroatian}, Code{"sh", SystemLanguage::SerboCroatian}, Code{"sk", SystemLanguage::Slovak},
    Code{"sl", SystemLanguage::Slovenian},  Code{"es", SystemLanguage::Spanish},    Code{"sv", SystemLanguage::Swedish},
    Code{"th", SystemLanguage::Thai},       Code{"tr", SystemLanguage::Turkish},    Code{"uk", SystemLanguage::Ukrainian},
    Code{"vi", SystemLanguage::Vietnamese}, Code{"zh", SystemLanguage::Chinese},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for non-ASCII bytes.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    // "language[_territory][.codeset][@modifier]"
    std::string name = Lower(locale.substr(0, locale.find_first_of(".@")));
    std::string language = name.substr(0, name.find_first_of("_-"));
    // Without a separator both strings have equal length and the territory stays empty; the check
    // keeps substr from starting past the end.
    std::string territory = language.size() < name.size() ? name.substr(language.size() + 1) : std::string();
    if (language == "zh") {
        // "hant" and "hans" are script tags, as in "zh-Hant", and stand where a territory would.
        if (territory == "tw" || territory == "hk" || territory == "mo" || territory == "hant") return SystemLanguage::ChineseTraditional;
        if (territory == "cn" || territory == "sg" || territory == "hans") return SystemLanguage::ChineseSimplified;
        return SystemLanguage::Chinese;
    }
    for (const Code& c : kCodes) {
        if (language == c.code) return c.language;
    }
    return SystemLanguage::Unknown;
}

SystemLanguage DeviceLanguage() {
    if (Override()) return *Override();
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable that is set and not empty decides, even if it gives Unknown: LC_ALL=C
        // hides LANG=de_DE.
        if (value && *value) return SystemLanguageFromLocale(value);
    }
    return SystemLanguage::Unknown;
}

void SetDeviceLanguageForTesting(std::optional<SystemLanguage> language) { Override() = language; }

}  // namespace qx::platform
