/*
 * Checks the text table from three sides: looking up keys and rows in it, choosing a language for
 * the device, and labels that keep themselves translated. The table, the active language and the
 * change event are static and shared by the tests, so the fixture loads its own table before a
 * test and reloads the regular one afterwards. Switching the language rebuilds the lookup and then
 * raises the event, and that is how labels already on screen get their new text.
 */
#include <gtest/gtest.h>

#include <string>

#include "frame/Localization.h"
#include "frame/LocalizationText.h"
#include "platform/core/Log.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/World.h"

using namespace qx::frame;
using namespace qx::platform;

namespace {

// Rows in the table's own layout: tab-separated, the header first.
const char* kTable =
    "Key\tEN\tDE\tFR-CA\r\n"
    "*Version\t3\t3\t3\n"
    "*Language\tEnglish\tGerman\tFrench\n"
    "*Language Translated\tEnglish\tDeutsch\tFrançais\n"
    "Open\tOpen\tÖffnen\tOuvrir\n"
    "Settings\tSettings\tEinstellungen\n"
    "\tempty key\tleerer Schlüssel\n"
    "NoGerman\tEnglish only\t\tseul\n";

// Each test starts from its own table, in English.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override { Localization::SetTableForTesting(std::string(kTable)); }
    void TearDown() override { Localization::ReloadTable(); }
};

}  // namespace

TEST_F(LocalizationTest, LooksKeysUpAndShowsMissingOnesAsThemselves) {
    struct Case {
        const char* language;
        const char* key;
        const char* text;
    };
    // Lookups fall back to the key itself, so a failed one shows up as an unchanged key.
    // "Settings" in FR-CA is such a case: its row has cells for EN and DE, and the third column is
    // absent.
    const Case cases[] = {
        {"EN", "Open", "Open"},
        {"DE", "Open", "Öffnen"},
        {"FR-CA", "Open", "Ouvrir"},
        {"FR-CA", "Settings", "Settings"},  // the row stops before the language's cell
        {"DE", "NoGerman", "NoGerman"},      // an empty cell falls back to the key
        {"DE", "Missing key", "Missing key"},
        {"DE", "*Version", "*Version"},      // never a text
        {"DE", "", ""},                      // rows with an empty key are skipped
        {"DE", "*Language Translated", "Deutsch"},
        {"RU", "Open", "Open"},              // a language without a column shows keys
    };
    for (const Case& c : cases) {
        Localization::SetLanguage(c.language);
        EXPECT_EQ(Localization::GetText(c.key), c.text) << c.language << " " << c.key;
    }
}

TEST_F(LocalizationTest, TheFirstOfDuplicateKeysWinsAndEachRebuildReportsIt) {
    // The two "Dup" rows have another row between them, so the duplicate has to be found across
    // the whole table and not just among neighbours.
    Localization::SetTableForTesting(std::string(kTable) + "Dup\tfirst\terst\nOther\t1\t1\nDup\tsecond\tzweit\n");
    LogRecorder log;
    // The recorder was created after the table was set, so the error it counts comes from this
    // first lookup, which builds the index.
    EXPECT_EQ(Localization::GetText("Dup"), "first");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Dup has been found multiple times!"));

    int raised = 0;
    Subscription s = Localization::LanguageChanged().Subscribe([&] { ++raised; });
    Localization::SetLanguage("EN");  // already active: nothing is rebuilt or raised
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    Localization::SetLanguage("DE");
    EXPECT_EQ(raised, 1);
    // The switch to DE builds the index again and meets the same duplicate, which makes one error
    // for EN plus one for DE.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(Localization::GetText("Dup"), "erst");
    EXPECT_EQ(Localization::GetLanguage(), "DE");
}

TEST_F(LocalizationTest, RowsAreFoundByTheBeginningOfTheirLine) {
    // The header line ends in "\r\n", yet the last code has to come out as "FR-CA" with no
    // carriage return attached. The "Key" column is not a language and is left out.
    EXPECT_EQ(Localization::GetAllLanguages(), (std::vector<std::string>{"EN", "DE", "FR-CA"}));
    // "*Language" comes before "*Language Translated", so each finds its own row.
    EXPECT_EQ(Localization::GetRow("*Language"), (std::vector<std::string>{"English", "German", "French"}));
    EXPECT_EQ(Localization::GetRow("*Language Translated"), (std::vector<std::string>{"English", "Deutsch", "Français"}));
    EXPECT_EQ(Localization::GetRow("*Vers"), (std::vector<std::string>{"3", "3", "3"}));
    // A prefix is enough to find a row. This one has two cells where the header names three
    // languages, and it is returned short, not padded, so a caller must check the size before
    // indexing by language.
    EXPECT_EQ(Localization::GetRow("Sett"), (std::vector<std::string>{"Settings", "Einstellungen"}));
    EXPECT_EQ(Localization::GetRow("Nothing like it"), std::nullopt);

    // Swapped, the shorter key finds the longer key's row: the first line that starts with it.
    Localization::SetTableForTesting(std::string("Key\tEN\n*Language Translated\tEnglish\n*Language\tEnglish (US)\n"));
    EXPECT_EQ(Localization::GetRow("*Language"), (std::vector<std::string>{"English"}));
}

TEST_F(LocalizationTest, AMissingOrEmptyTableLeavesEveryTextAsItsKey) {
    // The first round is a table that exists but is empty, the second no table at all. Both must
    // give the same answers.
    for (std::optional<std::string> table : {std::optional<std::string>(""), std::optional<std::string>()}) {
        Localization::SetTableForTesting(table);
        EXPECT_EQ(Localization::GetText("Open"), "Open");
        EXPECT_EQ(Localization::GetAllLanguages(), std::nullopt);
        EXPECT_EQ(Localization::GetRow("*Language"), std::nullopt);
        EXPECT_TRUE(Localization::Content().empty());
    }
}

TEST(LocalizationDevice, SystemLanguagesMapToTheTableCodes) {
    struct Case {
        SystemLanguage language;
        const char* code;
    };
    // Codes follow the table's column names, which differ from the usual language codes in places,
    // such as "UA" for Ukrainian. Languages without a column of their own end at "EN", and so does
    // Chinese when the script is not known.
    const Case cases[] = {
        {SystemLanguage::German, "DE"},         {SystemLanguage::French, "FR-CA"},
        {SystemLanguage::Portuguese, "PT-BR"},  {SystemLanguage::Belarusian, "BRL"},
        {SystemLanguage::ChineseSimplified, "ZH-CN"}, {SystemLanguage::ChineseTraditional, "ZH-TW"},
        {SystemLanguage::Chinese, "EN"},        {SystemLanguage::Swedish, "SW"},
        {SystemLanguage::Danish, "EN"},         {SystemLanguage::Hebrew, "EN"},
        {SystemLanguage::Unknown, "EN"},        {SystemLanguage::Afrikaans, "EN"},
        {SystemLanguage::Ukrainian, "UA"},      {SystemLanguage::SerboCroatian, "SR"},
    };
    for (const Case& c : cases) EXPECT_EQ(Localization::CodeForSystemLanguage(c.language), c.code);
    // Encoding and modifier after the language are ignored, as in "nb_NO.utf8@euro". The region
    // does count for Chinese, where TW selects the traditional script.
    EXPECT_EQ(SystemLanguageFromLocale("de_AT.UTF-8"), SystemLanguage::German);
    EXPECT_EQ(SystemLanguageFromLocale("zh_TW"), SystemLanguage::ChineseTraditional);
    EXPECT_EQ(SystemLanguageFromLocale("nb_NO.utf8@euro"), SystemLanguage::Norwegian);
    EXPECT_EQ(SystemLanguageFromLocale("C"), SystemLanguage::Unknown);
}

TEST(LocalizationDevice, TheStoredChoiceWinsOverTheDevice) {
    // Russian is used because its code differs from the "EN" fallback, so the first check can pass
    // only if the device language was really consulted.
    SetDeviceLanguageForTesting(SystemLanguage::Russian);
    SettingsStore::DeleteKey("Language");
    EXPECT_EQ(Localization::StartupLanguage(), "RU");
    SettingsStore::SetString("Language", "DE");
    EXPECT_EQ(Localization::StartupLanguage(), "DE");
    SettingsStore::DeleteKey("Language");
    // Passing no value removes the override, so later tests do not see a Russian device.
    SetDeviceLanguageForTesting(std::nullopt);
}

TEST_F(LocalizationTest, LabelsTranslateTheirTextAndFollowTheLanguage) {
    qx::test::World world;
    struct Case {
        const char* authored;
        bool bracket;
        const char* english;
        const char* german;
    };
    // With the bracket component, the text between "[" and "]" is the key and the rest of the
    // label stays as written. "[Settings] 2" looks up "Settings" and becomes "[Einstellungen] 2".
    // Empty brackets give no key, so "[] Open" stays unchanged although "Open" has a translation.
    const Case cases[] = {
        {"Open", false, "Open", "Öffnen"},
        {"[Open] file", true, "[Open] file", "[Öffnen] file"},
        {"[Settings] 2", true, "[Settings] 2", "[Einstellungen] 2"},
        {"Settings", true, "Settings", "Einstellungen"},        // no brackets: the whole label
        {"[Open] Open", true, "[Open] Open", "[Öffnen] Öffnen"},  // every occurrence of the key
        {"Open] [x", true, "Open] [x", "Open] [x"},              // "]" before "[": as without
        {"[] Open", true, "[] Open", "[] Open"},
    };
    std::vector<Text*> labels;
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create<RectTransform>("Label");
        Text& text = go->AddComponent<Text>();
        text.SetText(c.authored);
        if (c.bracket) go->AddComponent<LocalizationTextBracket>();
        else go->AddComponent<LocalizationText>();
        labels.push_back(&text);
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(labels[i]->text(), cases[i].english) << cases[i].authored;
    // No frame runs between the switch and the checks, so the labels must have changed by the time
    // SetLanguage returns.
    Localization::SetLanguage("DE");
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(labels[i]->text(), cases[i].german) << cases[i].authored;
    // Going back works only if a label remembers its authored text: by now it reads "[Öffnen]
    // file", and "Öffnen" is not a key in the table.
    Localization::SetLanguage("EN");
    EXPECT_EQ(labels[1]->text(), "[Open] file");
}
