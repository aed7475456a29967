#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/SystemLanguage.h"

namespace qx::frame {

// Every text the player reads is looked up here by key, in the translation table (the text
// resource "Translate": tab-separated, a header "Key" followed by language codes, then one row per
// key). A key without a text in the current language shows as itself.
class Localization {
public:
    // The current language's text for the key, or the key unchanged.
    static std::string GetText(std::string_view key);
    static const std::string& GetLanguage();
    // Nothing happens for the language already in use; otherwise the dictionary is rebuilt for
    // it and LanguageChanged is raised.
    static void SetLanguage(const std::string& language);
    // The header's language codes in table order; none when the table is missing or empty.
    static std::optional<std::vector<std::string>> GetAllLanguages();
    // The cells after the key of the first row whose line starts with `key` (a prefix test on the
    // whole line: "*Language" finds "*Language Translated" when that row comes first); none when
    // the table is missing or empty or no row matches.
    static std::optional<std::vector<std::string>> GetRow(std::string_view key);
    // The key-to-text dictionary of the current language, built on first use.
    static const std::unordered_map<std::string, std::string>& Content();
    // Raised after the dictionary was rebuilt for a new language.
    static platform::Event<>& LanguageChanged();

    // The table code for the device's language ("EN" for languages the game does not know).
    static std::string CodeForSystemLanguage(platform::SystemLanguage language);
    // The stored "Language" setting, or the device's language when nothing is stored.
    static std::string StartupLanguage();

    // Uses this text as the table instead of the resource (tests); nullopt is a missing table.
    // The language goes back to "EN" and the dictionary is built afresh on next use.
    static void SetTableForTesting(std::optional<std::string> table);
    // Goes back to the resource "Translate", read again on next use, in "EN".
    static void ReloadTable();

private:
    static void CreateContent();
};

}  // namespace qx::frame
