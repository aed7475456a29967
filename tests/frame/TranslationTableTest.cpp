/*
 * Keeps the translation table in step with the code: literal keys are collected from the source
 * tree and each is looked up in the English texts, then every English key is looked up in the
 * German ones. The key extraction has a test of its own, since a pattern that misses calls would
 * let gaps go unnoticed. The table and the chosen language are static, so a test reloads the table
 * and sets the language before it reads the content.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "frame/Localization.h"

using namespace qx::frame;

namespace {

// The literal keys a piece of code passes to GetText.
void KeysIn(const std::string& code, std::set<std::string>& keys) {
    // The closing parenthesis must follow the literal, so calls with a variable or a joined string
    // are passed over. Within the quotes a backslash takes the next character with it, so an
    // escaped quote does not end the key.
    static const std::regex call(R"re(GetText\s*\(\s*"((?:[^"\\]|\\.)*)"\s*\))re");
    for (std::sregex_iterator it(code.begin(), code.end(), call), end; it != end; ++it) {
        std::string key = (*it)[1];
        // The few escapes a key may hold.
        for (std::size_t at = key.find('\\'); at != std::string::npos; at = key.find('\\', at + 1)) {
            char next = at + 1 < key.size() ? key[at + 1] : '\\';
            // Two characters become one, and the search resumes after it. An escaped backslash
            // thus leaves a single backslash that is not read as the start of another escape.
            key.replace(at, 2, next == 'n' ? "\n" : next == 't' ? "\t" : std::string(1, next));
        }
        keys.insert(key);
    }
}

// Every literal key the game's code passes to GetText, gathered from the sources.
std::set<std::string> KeysInSources() {
    // The sources are expected beside the assets folder. The macro must not end in a slash, or
    // parent_path would give the assets folder itself.
    const std::filesystem::path src = std::filesystem::path(VEXLOR_SOURCE_ASSETS).parent_path() / "src";
    std::set<std::string> keys;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        KeysIn(text.str(), keys);
    }
    return keys;
}

}  // namespace

TEST(TranslationTable, KeysAreTakenFromTheCallsInTheCode) {
    std::set<std::string> keys;
    // Covers an escape outside a call, spaces inside the parentheses, a variable as the argument,
    // which gives no key, and escaped quotes.
    KeysIn("a = Localization::GetText(\"Loading...\") + \"\\n[\";\n"
           "Format(GetText( \"Made By {0}\" ), name); GetText(key); GetText(\"Say \\\"hi\\\"\")",
           keys);
    EXPECT_EQ(keys, (std::set<std::string>{"Loading...", "Made By {0}", "Say \"hi\""}));
}

TEST(TranslationTable, EveryKeyTheCodeAsksForHasAnEnglishText) {
    Localization::ReloadTable();
    Localization::SetLanguage("EN");
    const auto& english = Localization::Content();
    std::set<std::string> keys = KeysInSources();
    // Stops here when the table is empty, as otherwise every single key would be reported as
    // missing.
    ASSERT_FALSE(english.empty()) << "assets/Translate.tsv did not load";
    for (const std::string& key : keys) EXPECT_TRUE(english.count(key)) << "no \"EN\" text for \"" << key << "\"";
}

TEST(TranslationTable, GermanIsCompleteAndTheHeaderAndFactsAreInPlace) {
    Localization::ReloadTable();
    auto languages = Localization::GetAllLanguages();
    ASSERT_TRUE(languages);
    ASSERT_GE(languages->size(), 2u);
    EXPECT_EQ((*languages)[0], "EN");
    EXPECT_EQ((*languages)[1], "DE");
    for (const char* fact : {"*Language Translated", "*Language", "*Status", "*Translator", "*Version"}) {
        auto row = Localization::GetRow(fact);
        // The row is optional and is dereferenced next, so a missing fact has to end the test.
        ASSERT_TRUE(row) << fact;
        EXPECT_GE(row->size(), 2u) << fact;
    }
    EXPECT_EQ((*Localization::GetRow("*Language"))[1], "German");
    EXPECT_EQ((*Localization::GetRow("*Language Translated"))[1], "Deutsch");

    Localization::SetLanguage("EN");
    // Taken as a copy, because the content changes with the language and the English keys are
    // still needed after the switch to German.
    auto english = Localization::Content();
    Localization::SetLanguage("DE");
    const auto& german = Localization::Content();
    for (const auto& [key, text] : english) EXPECT_TRUE(german.count(key)) << "no \"DE\" text for \"" << key << "\"";
    Localization::ReloadTable();
}
