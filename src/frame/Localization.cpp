/*
 * Looks up texts in a tab-separated table whose header names the languages and whose first column
 * holds the keys. The table is loaded on first use and kept, and CreateContent extracts the column
 * of the current language into a map that GetText searches. SetLanguage rebuilds that map before
 * it tells the subscribers. GetAllLanguages and GetRow read the raw table instead, so their
 * results don't depend on the current language. All of this shares one State.
 */
#include "frame/Localization.h"

#include <array>

#include "platform/core/Log.h"
#include "platform/scene/Resources.h"
#include "platform/storage/SettingsStore.h"

namespace qx::frame {

using platform::SystemLanguage;

namespace {

// The two flags record that work was tried, not that it succeeded: a missing table or an unknown
// language leaves the content empty, and without the flags each lookup would try again.
struct State {
    std::string language = "EN";
    std::unordered_map<std::string, std::string> content;
    bool built = false;
    std::optional<std::string> table;
    bool tableLoaded = false;
    platform::Event<> languageChanged;
};

State& S() {
    // Created on first use, so callers during static initialization find it ready.
    static State state;
    return state;
}

// The table's text, read from the resource once.
const std::optional<std::string>& Table() {
    State& s = S();
    if (!s.tableLoaded) {
        // Set before loading, so a missing resource is looked for and logged once, not at every
        // lookup.
        s.tableLoaded = true;
        s.table = platform::Resources::LoadText("Translate");
        if (!s.table) platform::Log::Error("the translation table \"Translate\" is missing: texts show their keys");
    }
    return s.table;
}

// Lines end with "\n" or "\r\n".
std::vector<std::string_view> Lines(std::string_view text) {
    // The views point into the text passed in, so they last as long as that text stays unchanged.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        // The end of the text closes the last line. A final newline yields one more, empty line:
        // "a\nb\n" gives "a", "b" and "". Even an empty text gives one line, so front() is valid
        // for callers.
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

// Empty cells are kept so that the columns stay aligned: "A\t\tB" gives "A", "" and "B". There is
// at least one cell even for an empty line, which front() and begin() + 1 in the callers rely on.
std::vector<std::string_view> Cells(std::string_view line) {
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    while (true) {
        std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            cells.push_back(line.substr(start));
            return cells;
        }
        cells.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

bool Empty(const std::optional<std::string>& table) { return !table || table->empty(); }

}  // namespace

void Localization::CreateContent() {
    State& s = S();
    s.content.clear();
    // Set ahead of the early returns, so an empty result counts as built too.
    s.built = true;
    const std::optional<std::string>& table = Table();
    if (Empty(table)) return;
    std::vector<std::string_view> lines = Lines(*table);
    std::vector<std::string_view> header = Cells(lines.front());
    // Column 0 holds the keys and can't be a language, so 0 doubles as "not found".
    std::size_t column = 0;
    for (std::size_t i = 1; i < header.size(); ++i) {
        if (header[i] == s.language) {
            column = i;
            break;
        }
    }
    if (column == 0) return;  // a language without a column: every text shows its key
    for (std::size_t l = 1; l < lines.size(); ++l) {
        std::vector<std::string_view> cells = Cells(lines[l]);
        std::string key(cells.front());
        // The first stored text wins. A key whose earlier cell was empty was never stored, so a
        // later row may still supply it without an error.
        if (s.content.count(key)) {
            platform::Log::Error(key + " has been found multiple times!");
            continue;
        }
        // Skips blank lines, such as the one after a final newline, and the "*Version" row, which
        // therefore can't be looked up as a text.
        if (key.empty() || key == "*Version") continue;
        // A short row or an empty cell stores nothing, so GetText shows the key for it.
        if (column < cells.size() && !cells[column].empty()) s.content.emplace(std::move(key), std::string(cells[column]));
    }
}

const std::unordered_map<std::string, std::string>& Localization::Content() {
    if (!S().built) CreateContent();
    // Refers to the shared map, which a language change clears and refills; iterators into it
    // don't survive that.
    return S().content;
}

std::string Localization::GetText(std::string_view key) {
    const auto& content = Content();
    auto it = content.find(std::string(key));
    // A key without a text comes back unchanged, so a label shows the key rather than nothing.
    return it == content.end() ? std::string(key) : it->second;
}

const std::string& Localization::GetLanguage() { return S().language; }

void Localization::SetLanguage(const std::string& language) {
    State& s = S();
    // Choosing the current language again neither rebuilds the map nor raises the event.
    if (language == s.language) return;
    s.language = language;
    // Rebuilt before the event, because subscribers call GetText and would otherwise read the
    // previous language.
    CreateContent();
    s.languageChanged.Raise();
}

std::optional<std::vector<std::string>> Localization::GetAllLanguages() {
    const std::optional<std::string>& table = Table();
    if (Empty(table)) return std::nullopt;
    std::vector<std::string_view> header = Cells(Lines(*table).front());
    // Leaves out the key column. A header of "Key\tEN\tDE" gives "EN" and "DE", with the indexes
    // that GetRow uses for its cells.
    return std::vector<std::string>(header.begin() + 1, header.end());
}

std::optional<std::vector<std::string>> Localization::GetRow(std::string_view key) {
    const std::optional<std::string>& table = Table();
    if (Empty(table)) return std::nullopt;
    std::vector<std::string_view> lines = Lines(*table);
    for (std::size_t l = 1; l < lines.size(); ++l) {
        if (lines[l].substr(0, key.size()) != key) continue;
        std::vector<std::string_view> cells = Cells(lines[l]);
        // Dropping the key puts cell 0 under the first language. The row may be shorter than the
        // list of languages, so callers must check the index.
        return std::vector<std::string>(cells.begin() + 1, cells.end());
    }
    return std::nullopt;
}

platform::Event<>& Localization::LanguageChanged() { return S().languageChanged; }

// The result has to match a header cell of the table exactly, as CreateContent compares the two
// literally; a code without a column makes every text show its key.
std::string Localization::CodeForSystemLanguage(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Arabic: return "AR";
        case SystemLanguage::Belarusian: return "BRL";
        case SystemLanguage::Bulgarian: return "BG";
        case SystemLanguage::Catalan: return "CAT";
        case SystemLanguage::Czech: return "CS";
        case SystemLanguage::Dutch: return "NL";
        case SystemLanguage::Estonian: return "ET";
        case SystemLanguage::Finnish: return "FI";
        case SystemLanguage::French: return "FR-CA";
        case SystemLanguage::German: return "DE";
        case SystemLanguage::Greek: return "GR";
        case SystemLanguage::Hungarian: return "HU";
        case SystemLanguage::Indonesian: return "ID";
        case SystemLanguage::Italian: return "IT";
        case SystemLanguage::Japanese: return "JP";
        case SystemLanguage::Korean: return "KR";
        case SystemLanguage::Latvian: return "LV";
        case SystemLanguage::Lithuanian: return "LT";
        case SystemLanguage::Norwegian: return "NO";
        case SystemLanguage::Polish: return "PL";
        case SystemLanguage::Portuguese: return "PT-BR";
        case SystemLanguage::Romanian: return "RO";
        case SystemLanguage::Russian: return "RU";
        case SystemLanguage::SerboCroatian: return "SR";
        case SystemLanguage::Slovak: return "SK";
        case SystemLanguage::Spanish: return "ES";
        case SystemLanguage::Swedish: return "SW";
        case SystemLanguage::Turkish: return "TR";
        case SystemLanguage::Ukrainian: return "UA";
        case SystemLanguage::Vietnamese: return "VN";
        case SystemLanguage::ChineseSimplified: return "ZH-CN";
        case SystemLanguage::ChineseTraditional: return "ZH-TW";
        default: return "EN";  // English, and every language without a translation of its own
    }
}

std::string Localization::StartupLanguage() {
    // Checks the kind as well as the presence: a value stored as something other than a string
    // falls through to the device's language. The code is just returned; the caller has to pass it
    // to SetLanguage.
    if (platform::SettingsStore::KindOf("Language") == "string") return platform::SettingsStore::GetString("Language");
    return CodeForSystemLanguage(platform::DeviceLanguage());
}

// Replaces the table and returns to "EN" without raising LanguageChanged; existing subscriptions
// stay. The map is rebuilt at the next lookup. Passing nullopt acts as a missing table, without
// the error message.
void Localization::SetTableForTesting(std::optional<std::string> table) {
    State& s = S();
    s.table = std::move(table);
    s.tableLoaded = true;
    s.language = "EN";
    s.content.clear();
    s.built = false;
}

void Localization::ReloadTable() {
    SetTableForTesting(std::nullopt);
    // Cleared after the reset, which sets it, so the next lookup reads the resource again.
    S().tableLoaded = false;
}

}  // namespace qx::frame
