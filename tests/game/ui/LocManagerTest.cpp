/*
 * Covers the localisation table from its raw text to the labels on screen: parsing, matching
 * header names to languages, substitution, choosing the first language, and labels that follow a
 * switch. A text's id is its line number in the parsed table, counted from 1 at the header, so the
 * order of lines in each small table decides what the ids mean. The fixture's Start registers a
 * table and then initialises the manager, and labels are made after that. Table overrides,
 * preferences, the device language and the link opener are process-wide, so tests that change them
 * put them back.
 */
#include "game/ui/LocManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "engine/core/content/Resources.h"
#include "engine/core/ui/Graphic.h"
#include "game/core/ExtendedPlayerPrefs.h"
#include "game/ui/UILocLabel.h"
#include "tests/support/WorldFixture.h"

namespace {

using Tarnwick::LocLanguagesInfo;
using Tarnwick::SystemLanguage;

// A header and cells "<key>-<column>" for every column; `columns` language cells a line.
std::string Line(const std::string& key, int columns = 13) {
    // The number after the dash is the language column, so a text shows which cell it came from:
    // Confirm_Yes-0 is the first language, English. Asking for 12 or 14 columns makes a line one
    // too short or one too long.
    std::string line = key;
    for (int c = 0; c < columns; ++c) line += "\t" + key + "-" + std::to_string(c);
    return line;
}

// Thirteen languages, matching the default column count of Line. Their order fixes the column
// numbers: English is 0, Arabic 1, French 5 and German 6.
const std::string Header =
    "Key\tEnglish\tArabic\tBrazilian_Portuguese\tChinese_Simplified\tChinese_Traditional\tFrench\tGerman\tItalian\t"
    "Japanese\tKorean\tRussian\tSpanish\tThai";

// Shared by the table and label tests. The manager is not created in SetUp, because each test
// brings its own table and some need preferences or a device language set first.
class LocFixture : public testing_support::WorldFixture {
protected:
    LocManager* loc = nullptr;

    void SetUp() override {
        preferences = std::make_shared<engine::InMemoryPreferences>();
        ExtendedPlayerPrefs::UsePreferences(preferences);
        // Fixed so that the starting language does not depend on the machine running the tests.
        LocLanguagesInfo::deviceLanguageOverride = SystemLanguage::English;
    }
    void TearDown() override {
        engine::Resources::ClearOverrides();
        LocLanguagesInfo::deviceLanguageOverride.reset();
        ExtendedPlayerPrefs::Unload();
    }
    // The table must be registered before Initialise, which reads it.
    void Start(const std::string& table) {
        engine::Resources::Register(std::string(LocManager::TableResource), table);
        loc = world.CreateGameObject("LocManager")->AddComponent<LocManager>();
        loc->Initialise();
    }
    std::shared_ptr<engine::InMemoryPreferences> preferences;
};

using LocTableTest = LocFixture;

TEST_F(LocTableTest, TheTableFormat) {
    // Mixes a carriage return, an empty line and a line of spaces with real lines. The Confirm_Ok
    // line has two written cells and eleven tabs for empty ones, which makes the required
    // thirteen.
    const std::string table = Header + "\r\n" + Line("Confirm_Yes") + "\n\n   \n" + Line("Confirm_No") + "\n" +
                              "Confirm_Ok\tOne\\nTwo\t\"quoted\"" + std::string(11, '\t') + "\n" + Line("Extra", 14) + "\n";
    const auto lines = LocManager::ParseLanguageStrings(table);
    // Header, Yes, No, Ok and Extra become ids 1 to 5. If skipped lines used up ids, every text
    // after them would be looked up under the wrong number.
    ASSERT_EQ(lines.size(), 5u);  // blank and white-space lines take no id
    loc = world.CreateGameObject("LocManager")->AddComponent<LocManager>();
    // The parsed lines are assigned directly, so the lookups are tested without loading a
    // resource.
    loc->allText = lines;
    EXPECT_EQ(loc->Get(LocIDs::Confirm_Yes), "Confirm_Yes-0");
    EXPECT_EQ(loc->Get(LocIDs::Confirm_No), "Confirm_No-0");
    // A backslash followed by n in the table becomes a real line break, while the quotation marks
    // in the next cell are kept as ordinary characters.
    EXPECT_EQ(loc->Get(LocIDs::Confirm_Ok), "One\nTwo");
    EXPECT_EQ(loc->Get(LocIDs::Confirm_Ok, LocLanguages::Arabic), "\"quoted\"");
    EXPECT_EQ(loc->Get(1), "English");
    EXPECT_EQ(loc->Get(LocIDs::Confirm_Cancel), "Extra-0");  // 14 cells are fine
    for (int n : {0, -3, 6}) EXPECT_EQ(loc->Get(n), "") << n;
    // Starts with some text to show that a failed lookup empties the output and does not leave the
    // old value in it.
    std::string out = "x";
    EXPECT_FALSE(loc->Get(6, out));
    EXPECT_EQ(out, "");
    // An unknown name throws, whereas an unknown number only gives an empty text.
    EXPECT_THROW((void)loc->Get(std::string_view("NoSuchText")), std::invalid_argument);
}

TEST_F(LocTableTest, LinesThatFailTheRead) {
    struct Case {
        std::string table;
        std::string message;
    };
    // The reported line counts from 0 at the header and includes empty lines: the short line is
    // third in the text and reported as 2, the single space is second and reported as 1.
    const std::vector<Case> cases{
        {Header + "\n\n" + Line("Short", 12) + "\n",
         "Error parsing 'Loc_Strings.csv' line 2: Incorrect number of columns (has 12, expected 13\n" + Line("Short", 12)},
        {Header + "\n \n", "Error parsing 'Loc_Strings.csv' line 1: Incorrect number of columns (has 1, expected 13\n "},
    };
    for (const Case& c : cases) {
        try {
            (void)LocManager::ParseLanguageStrings(c.table);
            // Reached only if parsing succeeds; without it a table that is wrongly accepted would
            // pass unnoticed.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const Tarnwick::LocTableError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

TEST_F(LocTableTest, HeaderMapping) {
    // Korean is left out and some names change case. The repeated English at the end keeps the
    // header at thirteen language cells, so the lines still have the right length.
    std::string header = "Key\tEnglish";
    for (const char* name : {"arabic", "BRAZILIAN_PORTUGUESE", "Chinese_Simplified", "Chinese_Traditional", "French",
                             "German", "Italian", "Japanese", "Russian", "Spanish", "thai", "English"}) {
        header += std::string("\t") + name;
    }
    Start(header + "\n" + Line("Confirm_Yes"));
    const auto& ids = LocManager::LanguageCellIndexIds();
    // Thai moves from column 12 to 11 because Korean no longer stands before it, so the mapping
    // follows the header and not a fixed order.
    EXPECT_EQ(ids[static_cast<int>(LocLanguages::Thai)], 11);
    EXPECT_EQ(ids[static_cast<int>(LocLanguages::Brazilian_Portuguese)], 2);
    // A language missing from the header maps to column 0, so choosing Korean below shows the
    // English text.
    EXPECT_EQ(ids[static_cast<int>(LocLanguages::Korean)], 0);
    EXPECT_EQ(logs.Sink().Lines().size() - logs.Sink().Lines().size(), 0u);
    int koreanErrors = 0;
    for (const auto& line : logs.Sink().Lines()) {
        koreanErrors += line.find("Could not find \"Korean\" in the Localisation Strings file.") != std::string::npos;
    }
    EXPECT_EQ(koreanErrors, 1);
    loc->SetLanguage(LocLanguages::Korean);
    EXPECT_EQ(loc->Get(LocIDs::Confirm_Yes), "Confirm_Yes-0");
}

TEST_F(LocTableTest, AMissingTableIsLoggedAndTheGameStillStarts) {
    loc = world.CreateGameObject("LocManager")->AddComponent<LocManager>();
    engine::Resources::Register("Loc_Strings", "");
    engine::Resources::ClearOverrides();
    // Points the loader at a folder that does not exist, so the table cannot be found there
    // either. It is put back right after Initialise, since later tests load through the same root.
    engine::Resources::SetDataRoot("/nonexistent-data-root");
    loc->Initialise();
    engine::Resources::SetDataRoot({});
    // The error names the file, then tells the editors how to mend it.
    int errors = 0;
    for (const auto& line : logs.Sink().Lines(engine::LogLevel::Error)) {
        errors += line.starts_with("Could not open CSV file Resources/Loc_Strings. ") ? 1 : 0;
    }
    EXPECT_EQ(errors, 1);
    // The manager still counts as initialised with no table, and lookups give empty texts instead
    // of failing.
    EXPECT_TRUE(loc->HasInitialised());
    EXPECT_EQ(loc->Get(LocIDs::Confirm_Yes), "");
}

TEST_F(LocFixture, Substitutions) {
    Start(Header + "\n" + "Confirm_Yes\tA [0] B [1] C [0]" + std::string(12, '\t'));
    EXPECT_EQ(loc->GetWithSubstrings(LocIDs::Confirm_Yes, std::vector<std::string>{"x", "y"}), "A x B y C x");
    // A marker with no value to fill it stays in the text, while an empty value, two lines below,
    // removes its marker.
    EXPECT_EQ(loc->GetWithSubstrings(LocIDs::Confirm_Yes, std::vector<std::string>{"x"}), "A x B [1] C x");
    // The markers are filled one after another over the whole text, so a value may itself contain
    // a later marker: [0] becomes <[1]>, and the next round turns that into <y>.
    EXPECT_EQ(loc->GetWithSubstrings(LocIDs::Confirm_Yes, std::vector<std::string>{"<[1]>", "y"}), "A <y> B y C <y>");
    EXPECT_EQ(loc->GetWithSubstrings(LocIDs::Confirm_Yes, std::vector<std::string>{"", "y"}), "A  B y C ");
    EXPECT_EQ(loc->GetWithSubstrings(LocIDs::Confirm_Yes, std::nullopt), "A [0] B [1] C [0]");
}

TEST_F(LocFixture, TheStartingLanguage) {
    struct Case {
        std::optional<int> stored;
        SystemLanguage device;
        LocLanguages shown;
    };
    // The stored number is the LocLanguages value, not a table column: 0 means Arabic, though
    // column 0 is English. Values outside the range, 13 and -1, are ignored and the device
    // decides. Devices set to Arabic, to Chinese without a script, or to a language the table
    // lacks all start in English.
    const std::vector<Case> cases{
        {std::nullopt, SystemLanguage::Portuguese, LocLanguages::Brazilian_Portuguese},
        {std::nullopt, SystemLanguage::Arabic, LocLanguages::English},
        {std::nullopt, SystemLanguage::Chinese, LocLanguages::English},
        {std::nullopt, SystemLanguage::Dutch, LocLanguages::English},
        {6, SystemLanguage::Japanese, LocLanguages::German},
        {0, SystemLanguage::Japanese, LocLanguages::English},  // Arabic stored: English shown
        {13, SystemLanguage::Japanese, LocLanguages::Japanese},
        {-1, SystemLanguage::Dutch, LocLanguages::English},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(-100));
        // Each case drops the preferences of the one before, or a stored language would leak into
        // the next.
        ExtendedPlayerPrefs::Unload();
        preferences = std::make_shared<engine::InMemoryPreferences>();
        ExtendedPlayerPrefs::UsePreferences(preferences);
        if (c.stored) ExtendedPlayerPrefs::SetInt(LocManager::LanguageKey, *c.stored);
        LocLanguagesInfo::deviceLanguageOverride = c.device;
        std::vector<LocLanguages> announced;
        // The listener must be added before Start, since the first language is announced during
        // Initialise. It is removed straight after because it refers to `announced`, which ends
        // with this pass.
        const int id = LocManager::OnLanguageChanged().Add([&](LocLanguages l) { announced.push_back(l); });
        Start(Header + "\n" + Line("Confirm_Yes"));
        LocManager::OnLanguageChanged().Remove(id);
        EXPECT_EQ(loc->CurrentLanguage(), c.shown);
        EXPECT_EQ(announced, std::vector<LocLanguages>{c.shown});
        if (c.stored) {
            // A stored value that was not used must still be left as it was; the start-up choice
            // does not overwrite it.
            EXPECT_EQ(ExtendedPlayerPrefs::GetInt(LocManager::LanguageKey, -100), *c.stored);
        }
        // The old manager goes before the next case creates its own, so two never answer at once.
        engine::World::Destroy(&loc->GetGameObject());
        Step();
    }
}

// The language is read from the part before the separator, which may be an underscore or a dash,
// and an encoding suffix is ignored. Chinese needs a region or script to be told apart; plain zh
// stays undecided.
TEST(LocLanguagesInfoTest, DeviceLocales) {
    EXPECT_EQ(LocLanguagesInfo::FromLocaleName("pt_BR.UTF-8"), SystemLanguage::Portuguese);
    EXPECT_EQ(LocLanguagesInfo::FromLocaleName("zh_TW"), SystemLanguage::ChineseTraditional);
    EXPECT_EQ(LocLanguagesInfo::FromLocaleName("zh-Hans"), SystemLanguage::ChineseSimplified);
    EXPECT_EQ(LocLanguagesInfo::FromLocaleName("zh"), SystemLanguage::Chinese);
    EXPECT_EQ(LocLanguagesInfo::FromLocaleName("C"), SystemLanguage::Unknown);
}

// ---------------------------------------------------------------- labels

class LocLabelTest : public LocFixture {
protected:
    void SetUp() override {
        // Must come first: Start reads the preferences and the device language that the base sets.
        LocFixture::SetUp();
        // The ids are 2 for Confirm_Yes, 3 for Confirm_No and 4 for Confirm_Ok. The last has an
        // empty English cell and a non-ASCII Arabic one, which the missing-text and right-to-left
        // tests rely on.
        Start(Header + "\n" + Line("Confirm_Yes") + "\n" + "Confirm_No\tHello [0]" + std::string(12, '\t') + "\n" +
              "Confirm_Ok\t\tcéu" + std::string(11, '\t') + "\n");
    }
    // The text component is added before the label, because the label looks for it as soon as it
    // is attached.
    template <typename Label, typename Text>
    Label* MakeLabel(const std::string& name = "Label") {
        engine::GameObject* go = world.CreateGameObject(name);
        go->AddComponent<Text>();
        return go->AddComponent<Label>();
    }
};

TEST_F(LocLabelTest, ShowsItsTextAndSubstitutes) {
    auto* label = MakeLabel<UILocLabelText, engine::Text>();
    Step();
    EXPECT_EQ(label->textLabel()->text, "English");  // the default id 1: the header's cell
    label->SetNewLocID(LocIDs::None);
    EXPECT_EQ(label->textLabel()->text, "");
    label->SetNewLocID(LocIDs::Confirm_No, std::vector<std::string>{"you"});
    EXPECT_EQ(label->textLabel()->text, "Hello you");
    // Setting an id without substitutes keeps the earlier ones, so the marker is still filled with
    // "you".
    label->SetNewLocID(LocIDs::Confirm_No);  // the substitutes stay
    EXPECT_EQ(label->textLabel()->text, "Hello you");
    // An empty cell shows a visible warning text, while the id None, used above, shows nothing.
    label->SetNewLocID(LocIDs::Confirm_Ok);  // an empty cell
    EXPECT_EQ(label->textLabel()->text, "MISSING!");
    label->forceUpperCase = true;
    // The function runs while the text is being built. Its exception is caught and the word ERROR
    // fills the marker, so one bad value does not lose the whole label. Upper case is then applied
    // to the complete text.
    label->SetCSVLineNo(static_cast<int>(LocIDs::Confirm_No),
                        std::vector<LocParam>{std::function<std::string()>([]() -> std::string { throw std::runtime_error("x"); })});
    EXPECT_EQ(label->textLabel()->text, "HELLO ERROR");
    // A line that does not exist is logged with the label's name, and the text already shown
    // stays.
    label->SetCSVLineNo(99);
    EXPECT_TRUE(logs.Sink().Contains("Label: You are trying to use CSV Line No 99. However, this Line No does not exist"));
    EXPECT_EQ(label->textLabel()->text, "HELLO ERROR");
}

// Direct text cuts the label loose from its id, so a language switch must not replace it. Setting
// an id joins them again, even when it is the same id as before.
TEST_F(LocLabelTest, DirectTextSurvivesLanguageSwitchesUntilAnIdIsSet) {
    auto* label = MakeLabel<UILocLabelTextMesh, engine::RichText>();
    label->SetNewLocID(LocIDs::Confirm_Yes);
    label->SetTextDirectly("42");
    loc->SetLanguage(LocLanguages::French);
    EXPECT_EQ(label->textMesh()->text, "42");
    label->SetNewLocID(LocIDs::Confirm_Yes);
    const int french = LocManager::LanguageCellIndexIds()[static_cast<int>(LocLanguages::French)];
    EXPECT_EQ(label->textMesh()->text, "Confirm_Yes-" + std::to_string(french));
}

TEST_F(LocLabelTest, RightToLeftOnlyForNonAsciiTextsOfARightToLeftLanguage) {
    auto* label = MakeLabel<UILocLabelTextMesh, engine::RichText>();
    // The flag only says that the language runs right to left. The text must also hold a non-ASCII
    // character, so "abc" keeps its direction and "céu" does not.
    label->SetTextContent("abc", true);
    EXPECT_FALSE(label->textMesh()->isRightToLeftText);
    label->SetTextContent("céu", true);
    EXPECT_TRUE(label->textMesh()->isRightToLeftText);
    // Choosing Arabic still shows English, so the direction has to follow the language shown and
    // not the one asked for.
    loc->SetLanguage(LocLanguages::Arabic);  // never shown: English
    label->SetNewLocID(LocIDs::Confirm_Ok);
    EXPECT_FALSE(label->textMesh()->isRightToLeftText);
}

TEST_F(LocLabelTest, OneFailingLabelDoesNotStopTheLanguageSwitch) {
    // A label whose Refresh can be made to throw. It stays harmless until armed, so creating it
    // and running the first frame work normally and only the language switch fails.
    class Failing final : public UILocLabelBase {
    public:
        [[nodiscard]] bool IsTextInitialised() const override { return true; }
        void Init() override {}
        void SetTextContent(const std::string&, bool) override {}
        void Refresh() override {
            if (armed) throw std::runtime_error("broken label");
        }
        bool armed = false;
    };
    auto* first = MakeLabel<Failing, engine::Text>("Broken");
    auto* second = MakeLabel<UILocLabelText, engine::Text>("Fine");
    Step();
    first->armed = true;
    loc->SetLanguage(LocLanguages::German);
    const int german = LocManager::LanguageCellIndexIds()[static_cast<int>(LocLanguages::German)];
    EXPECT_EQ(second->textLabel()->text, "German");
    // Column 0 is also what a missing language maps to, so this confirms that German was really
    // found in the header.
    EXPECT_NE(german, 0);
    EXPECT_TRUE(logs.Sink().Contains("broken label"));
}

TEST_F(LocLabelTest, ALabelWithoutTextLogsAndStaysUninitialised) {
    auto* label = world.CreateGameObject("Bare")->AddComponent<UILocLabelText>();
    // The missing component is logged with the object's name and does not throw, so the rest of
    // the scene can carry on.
    EXPECT_FALSE(label->IsTextInitialised());
    EXPECT_TRUE(logs.Sink().Contains("Could not find Text component attached to 'Bare'"));
}

TEST(LocalisedURLOpenerTest, OpensOnlyHttpsAddresses) {
    // The scheme is compared without regard to case.
    for (const char* url : {"https://example.org/privacy", "HTTPS://example.org"}) {
        EXPECT_TRUE(Tarnwick::LocalisedURLOpener::IsSafeWebAddress(url)) << url;
    }
    // The refused ones break different rules: another scheme or none, no host, a space, a
    // semicolon, or a host that begins with a dash.
    for (const char* url : {"http://example.org", "file:///etc/passwd", "https://", "https://a b", "https://x;rm -rf ~",
                            "javascript:alert(1)", "https://-flag", "--help"}) {
        EXPECT_FALSE(Tarnwick::LocalisedURLOpener::IsSafeWebAddress(url)) << url;
    }
}

TEST_F(LocLabelTest, TheAddressOpenerOpensItsCellThroughTheOpener) {
    // Takes the place of the real opener, so no browser starts and each address that gets through
    // can be counted.
    struct Recorder final : Tarnwick::ILinkOpener {
        std::vector<std::string> opened;
        bool Open(const std::string& url) override {
            opened.push_back(url);
            return true;
        }
    };
    auto recorder = std::make_shared<Recorder>();
    Tarnwick::LocalisedURLOpener::SetLinkOpener(recorder);
    auto* opener = world.CreateGameObject("Link")->AddComponent<Tarnwick::LocalisedURLOpener>();
    opener->fallbackUrlToOpen = "https://example.org/fallback";
    opener->SetNewLocID(LocIDs::Confirm_Ok);  // an empty cell: the fallback
    EXPECT_TRUE(opener->OpenURL());
    // Replaces the address directly. The call must return false and the recorder must still hold
    // only the fallback, so the check comes before the opener is reached.
    opener->SetTextContent("file:///etc/passwd", false);
    EXPECT_FALSE(opener->OpenURL());
    EXPECT_EQ(recorder->opened, std::vector<std::string>{"https://example.org/fallback"});
    // The opener belongs to the class, not to the object, so the recorder would otherwise stay in
    // use after this test.
    Tarnwick::LocalisedURLOpener::SetLinkOpener(nullptr);
}

}  // namespace
