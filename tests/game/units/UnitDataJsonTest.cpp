/*
 * Checks how a unit entry becomes UnitData, and how AnimalsContainer builds a catalogue from such
 * entries. UnitDataFromJson reads parsed JSON and logs why it refuses an entry; UnitDataFromText
 * reads the text directly and refuses without logging, and both must agree on the result. Tests
 * start from ValidEntry and change what they are about. The catalogue tests register texts under
 * resource paths, load the list, call Initialise and then query the container.
 */
#include "game/units/UnitDataJson.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/content/Resources.h"
#include "game/units/AnimalsContainer.h"
#include "tests/support/WorldFixture.h"

namespace {

// A ranged entry that passes the rules, built anew on each call so that a test can alter its copy
// freely. The per-rank arrays hold 10 equal values, so a wrong rank index would not show in the
// stats; the sell prices do differ by rank.
engine::Json ValidEntry() {
    engine::Json unit = {{"baseHealths", std::vector<float>(10, 100.0f)},
                         {"baseDamages", std::vector<float>(10, 10.0f)},
                         {"baseAttackSpeeds", std::vector<float>(10, 1.0f)},
                         {"baseMoveSpeeds", std::vector<float>(10, 3.0f)},
                         {"baseAttackRange", 7.0},
                         {"lookSpeed", 360.0},
                         {"agentRadius", 0.5},
                         {"projectileType", "Arrow"},
                         {"projectileSpeed", 14.0}};
    engine::Json rewards = engine::Json::array();
    // Rank 1 sits at index 0 with 5 coins and rank 10 at index 9 with 50, which is the value the
    // first test looks up.
    for (int rank = 1; rank <= 10; ++rank) rewards.push_back({{"amount", rank * 5}, {"type", "Coins"}});
    return {{"id", 4},
            {"animalEnum", "CavemanArcher"},
            {"rarity", "Normal"},
            {"areas", {"Prehistoric", "Desert"}},
            {"unlockCondition", "Progression"},
            {"levelUnlockedAt", 1},
            {"weight", "Light"},
            {"animalType", "Ranged"},
            {"rankPerkUnlockedAt", 3},
            {"relativeProbability", 10},
            {"sellRewards", rewards},
            {"squad", {{"size", {1, 1}}, {"unitCount", 2}, {"unit", unit}}}};
}

TEST(UnitDataJson, ReadsAnEntryWithItsDefaults) {
    engine::ScopedLogCapture logs;
    std::optional<UnitData> data = UnitDataFromJson(ValidEntry(), "Units/CavemanArcher");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->animalEnum, Animals::CavemanArcher);
    // The names in the list are combined as bit flags, so two areas give one value with both bits
    // set.
    EXPECT_EQ(data->areas, AreasFlags::Prehistoric | AreasFlags::Desert);
    EXPECT_EQ(data->sellRewards[9], (CurrencyAndType{50, Currency::Coins}));
    EXPECT_EQ(data->animal.unitCount, 2);
    EXPECT_EQ(data->animal.unit.projectileType, ProjectileType::Arrow);
    // Damage 10 divided by an interval of 1 s gives 10 at rank 10, the last valid rank.
    EXPECT_FLOAT_EQ(data->animal.unit.DamagePerSecond(10), 10.0f);
    // ValidEntry names neither the preview size nor the boss size, so these two values come from
    // the defaults, and the empty log shows that leaving them out is not reported.
    EXPECT_EQ(data->previewSize, UnitData::PreviewSize::Medium);
    EXPECT_FLOAT_EQ(data->bossSizeMultiplier, 1.0f);
    EXPECT_TRUE(logs.Sink().Entries().empty());

    engine::Json everything = ValidEntry();
    // A single name stands for the whole flag set here, in place of a list of areas.
    everything["areas"] = {"Everything"};
    EXPECT_EQ(UnitDataFromJson(everything, "all")->areas, AreasFlags::Everything);
}

TEST(UnitDataJson, AMalformedEntryIsOneLineNamingItAndTheRule) {
    // The change is the label in a failure trace, apply damages a fresh entry in place, and reason
    // is the text expected after the entry's name in the log line.
    struct Case {
        std::string change;
        std::function<void(engine::Json&)> apply;
        std::string reason;
    };
    // Each case breaks one rule, so the reason logged can come from that rule alone. Reasons give
    // the path to the member with indexes from 0: baseHealths[4] is rank 5. Attack speeds are
    // seconds between attacks, which is why zero is refused there.
    const std::vector<Case> cases = {
        {"no id", [](engine::Json& j) { j.erase("id"); }, "id is missing"},
        {"negative id", [](engine::Json& j) { j["id"] = -1; }, "id must be a whole number of at least 0"},
        {"unknown kind", [](engine::Json& j) { j["animalEnum"] = "Dodo"; }, "animalEnum names no Animals"},
        {"rarity as number", [](engine::Json& j) { j["rarity"] = 1; }, "rarity names no AnimalRarity"},
        {"unknown era", [](engine::Json& j) { j["areas"] = {"Jurassic"}; }, "areas[0] names no AreasFlags"},
        {"nine prices", [](engine::Json& j) { j["sellRewards"].erase(9); },
         "sellRewards must hold 10 prices, one per rank"},
        {"bad currency", [](engine::Json& j) { j["sellRewards"][3]["type"] = "Gold"; },
         "sellRewards[3].type names no Currency"},
        {"short stats", [](engine::Json& j) { j["squad"]["unit"]["baseHealths"].erase(0); },
         "squad.unit.baseHealths must hold 10 numbers, one per rank"},
        {"zero health", [](engine::Json& j) { j["squad"]["unit"]["baseHealths"][4] = 0; },
         "squad.unit.baseHealths[4] must be a number above 0"},
        {"no damage", [](engine::Json& j) { j["squad"]["unit"]["baseDamages"][0] = 0; },
         "squad.unit.baseDamages[0] must be a number above 0"},
        {"zero interval", [](engine::Json& j) { j["squad"]["unit"]["baseAttackSpeeds"][9] = 0.0; },
         "squad.unit.baseAttackSpeeds[9] must be a number above 0"},
        {"text stat", [](engine::Json& j) { j["squad"]["unit"]["baseMoveSpeeds"][2] = "fast"; },
         "squad.unit.baseMoveSpeeds[2] must be a number"},
        {"ranged without projectile", [](engine::Json& j) { j["squad"]["unit"].erase("projectileType"); },
         "squad.unit.projectileType is missing for a ranged unit"},
        {"unknown projectile", [](engine::Json& j) { j["squad"]["unit"]["projectileType"] = "Rock"; },
         "squad.unit.projectileType names no ProjectileType"},
        {"no radius", [](engine::Json& j) { j["squad"]["unit"]["agentRadius"] = 0; },
         "squad.unit.agentRadius must be a number above 0"},
        {"never turns", [](engine::Json& j) { j["squad"]["unit"]["lookSpeed"] = 0; },
         "squad.unit.lookSpeed must be above 0 unless the unit can attack facing any way"},
        {"bad footprint",
         [](engine::Json& j) {
             // One bad number is enough: the row count of 1 is valid, and the pair is still
             // refused for its 0 columns.
             j["squad"]["size"] = {0, 1};
         },
         "squad.size must be two whole numbers of at least 1 (columns, rows)"},
        {"no template", [](engine::Json& j) { j["squad"].erase("unit"); }, "squad.unit is missing"},
        {"entry not an object", [](engine::Json& j) { j = engine::Json::array(); }, "the entry must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // A capture per case keeps the errors of earlier cases out of the comparison below.
        engine::ScopedLogCapture logs;
        engine::Json json = ValidEntry();
        c.apply(json);
        EXPECT_FALSE(UnitDataFromText(json.dump()).has_value());  // quietly, for the line below
        EXPECT_FALSE(UnitDataFromJson(json, "Units/CavemanArcher").has_value());
        // The whole list of error lines is compared, so a second complaint about the same entry,
        // or one logged by the text reading above, fails the case too.
        EXPECT_EQ(
            logs.Sink().Lines(engine::LogLevel::Error),
            std::vector<std::string>{"[AnimalsContainer] Skipped unit entry \"Units/CavemanArcher\": " + c.reason});
    }
}

TEST(UnitDataJson, TotemsMayStandStillAndDealNoDamage) {
    engine::Json json = ValidEntry();
    // The type decides which rules apply. As a totem the entry may have zero damage, zero move
    // speed, zero look speed and no projectile.
    json["animalType"] = "Totem";
    json["squad"]["unit"]["baseDamages"] = std::vector<float>(10, 0.0f);
    json["squad"]["unit"]["baseMoveSpeeds"] = std::vector<float>(10, 0.0f);
    json["squad"]["unit"]["lookSpeed"] = 0;
    json["squad"]["unit"].erase("projectileType");
    json["squad"]["unit"].erase("projectileSpeed");
    std::optional<UnitData> totem = UnitDataFromJson(json, "totem");
    ASSERT_TRUE(totem.has_value());
    // A projectile left out stays an empty optional and does not turn into some default kind.
    EXPECT_FALSE(totem->animal.unit.projectileType.has_value());
    // The same values under a melee type are refused, since zero damage breaks the rule that
    // damages lie above 0. This shows that the exemption hangs on the type and not on the numbers.
    json["animalType"] = "Meelee";
    EXPECT_FALSE(UnitDataFromJson(json, "melee").has_value());
}

// Compares two entries member by member and goes on after a difference, so one run lists them all.
// A member added to UnitData or UnitTemplate has to be added here too, or the two readings could
// differ in it unnoticed.
void ExpectSameEntry(const UnitData& a, const UnitData& b) {
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.animalEnum, b.animalEnum);
    EXPECT_EQ(a.rarity, b.rarity);
    EXPECT_EQ(a.animalName, b.animalName);
    EXPECT_EQ(a.animalDescription, b.animalDescription);
    EXPECT_EQ(a.animalStoreDescription, b.animalStoreDescription);
    EXPECT_EQ(a.areas, b.areas);
    EXPECT_EQ(a.animal.size, b.animal.size);
    EXPECT_EQ(a.animal.unitCount, b.animal.unitCount);
    const UnitTemplate& x = a.animal.unit;
    const UnitTemplate& y = b.animal.unit;
    EXPECT_EQ(x.meshContainerNameBase, y.meshContainerNameBase);
    // Floats are compared exactly here and below, without a tolerance: both readings start from
    // the same digits and must round them to the same value.
    EXPECT_EQ(x.enemyStatDampener, y.enemyStatDampener);
    EXPECT_EQ(x.baseHealths, y.baseHealths);
    EXPECT_EQ(x.baseDamages, y.baseDamages);
    EXPECT_EQ(x.baseAttackSpeeds, y.baseAttackSpeeds);
    EXPECT_EQ(x.baseMoveSpeeds, y.baseMoveSpeeds);
    EXPECT_EQ(x.baseAttackRange, y.baseAttackRange);
    EXPECT_EQ(x.knockbackImmunityLength, y.knockbackImmunityLength);
    EXPECT_EQ(x.stunImmunityLength, y.stunImmunityLength);
    EXPECT_EQ(x.baseCurrencyReward, y.baseCurrencyReward);
    EXPECT_EQ(x.baseTargetSelectionRange, y.baseTargetSelectionRange);
    EXPECT_EQ(x.attackAngle, y.attackAngle);
    EXPECT_EQ(x.lookSpeed, y.lookSpeed);
    EXPECT_EQ(x.inAngleLookSpeed, y.inAngleLookSpeed);
    EXPECT_EQ(x.canAttackAnyFacing, y.canAttackAnyFacing);
    EXPECT_EQ(x.movesDuringSpecial, y.movesDuringSpecial);
    EXPECT_EQ(x.agentRadius, y.agentRadius);
    EXPECT_EQ(x.projectileType, y.projectileType);
    EXPECT_EQ(x.projectileSpeed, y.projectileSpeed);
    // Same members in the same order, each of the same type and value.
    EXPECT_EQ(x.perk.dump(), y.perk.dump());
    // JSON numbers compare by value, so a signed and an unsigned 4 are equal and also print alike.
    // The loop below therefore compares the stored types. It may stop at the shorter object,
    // because a difference in length already fails here.
    EXPECT_EQ(x.perk, y.perk);
    for (auto i = x.perk.begin(), j = y.perk.begin(); i != x.perk.end() && j != y.perk.end(); ++i, ++j) {
        EXPECT_EQ(i->type(), j->type()) << i.key();
    }
    EXPECT_EQ(a.canBeBoss, b.canBeBoss);
    EXPECT_EQ(a.bossSizeMultiplier, b.bossSizeMultiplier);
    EXPECT_EQ(a.relativeProbability, b.relativeProbability);
    EXPECT_EQ(a.blendIndex, b.blendIndex);
    EXPECT_EQ(a.sellRewards, b.sellRewards);
    EXPECT_EQ(a.unlockCondition, b.unlockCondition);
    EXPECT_EQ(a.unlockDescription, b.unlockDescription);
    EXPECT_EQ(a.levelUnlockedAt, b.levelUnlockedAt);
    EXPECT_EQ(a.weight, b.weight);
    EXPECT_EQ(a.rankPerkUnlockedAt, b.rankPerkUnlockedAt);
    EXPECT_EQ(a.animalType, b.animalType);
    EXPECT_EQ(a.animalSound, b.animalSound);
    EXPECT_EQ(a.bossNames, b.bossNames);
    EXPECT_EQ(a.perkName, b.perkName);
    EXPECT_EQ(a.perkDescription, b.perkDescription);
    EXPECT_EQ(a.perkComingSoon, b.perkComingSoon);
    EXPECT_EQ(a.isNew, b.isNew);
    EXPECT_EQ(a.previewSize, b.previewSize);
    EXPECT_EQ(a.isPreviewTilted, b.isPreviewTilted);
}

// Reading straight from the text gives what reading the library's values gives, for every shipped unit file
// and for entries with escapes, whole and signed numbers where floats are read, and no optional members.
TEST(UnitDataJson, ReadsTheSameEntryStraightFromTheText) {
    engine::ScopedLogCapture logs;
    std::vector<std::string> texts;
    engine::Json odd = ValidEntry();
    // Writing this out turns the tab and the quotes into escapes, which the text reading has to
    // undo by itself.
    odd["animalName"] = "Tab\t \"quoted\" caf\u00e9";
    odd["bossNames"] = {"A\nB", ""};
    odd["squad"]["unit"]["baseAttackRange"] = -0.0;
    // The perk is kept as free JSON, so it gets a negative, a whole and a fractional number and a
    // nested list with null and false, to cover the value kinds the text reading must rebuild with
    // the right type.
    odd["squad"]["unit"]["perk"] = {{"n", -3}, {"m", 4}, {"f", 2.5}, {"list", {1, "x", nullptr, false}}};
    texts.push_back(ValidEntry().dump());
    texts.push_back(odd.dump());
    // The same entry with line breaks and indentation, so blanks between the tokens are covered as
    // well.
    texts.push_back(odd.dump(2));
    const std::filesystem::path units = engine::Resources::DataRoot() / "Units";
    for (const auto& file : std::filesystem::directory_iterator(units)) {
        if (file.path().extension() != ".json") continue;
        // Binary mode keeps the bytes as they are on disk, with no translation of line endings.
        std::ifstream in(file.path(), std::ios::binary);
        texts.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Three texts are made by hand, so this demands at least 38 unit files. Without it, a nearly
    // empty data folder would pass while checking almost nothing.
    ASSERT_GT(texts.size(), 40u);
    for (const std::string& text : texts) {
        // The order of a directory listing is not specified, so the start of the text identifies
        // the entry in a failure.
        SCOPED_TRACE(text.substr(0, 60));
        // The expected entry comes from parsing this same text and not from the JSON value it was
        // written from, so both readings see identical input.
        const std::optional<engine::Json> json = engine::TryParseJson(text, "the entry");
        ASSERT_TRUE(json.has_value());
        const std::optional<UnitData> expected = UnitDataFromJson(*json, "the entry");
        ASSERT_TRUE(expected.has_value());
        const std::optional<UnitData> quick = UnitDataFromText(text);
        ASSERT_TRUE(quick.has_value());
        ExpectSameEntry(*quick, *expected);
    }
    EXPECT_TRUE(logs.Sink().Lines(engine::LogLevel::Error).empty());
    // Text the quick reading leaves alone is not read (the catalogue then reads it the long way).
    EXPECT_FALSE(UnitDataFromText("{oops").has_value());
    EXPECT_FALSE(UnitDataFromText(R"({"id": 1, "id": 2})").has_value());
}

// Feeds AnimalsContainer from texts registered under made-up resource paths instead of the shipped
// files.
class CatalogueLoadTest : public testing_support::WorldFixture {
protected:
    // Registered texts are held by Resources itself and not by the fixture, so they would reach
    // later tests if they were not cleared.
    void TearDown() override { engine::Resources::ClearOverrides(); }
    void Register(const std::string& path, const engine::Json& json) {
        engine::Resources::Register(path, engine::ToJsonText(json));
    }
    // The world's game object holds the component, so the reference is good for as long as that
    // object exists.
    AnimalsContainer& Catalogue() { return *world.CreateGameObject("Catalogue")->AddComponent<AnimalsContainer>(); }
};

TEST_F(CatalogueLoadTest, SkipsBadDuplicateAndMissingEntriesAndKeepsTheRest) {
    engine::Json second = ValidEntry();
    second["id"] = 7;
    second["animalEnum"] = "Tank";
    // The kind is changed to a free one, so the id 4 alone clashes with Test/A. The next entry is
    // the mirror case: id 8 is free and its kind clashes.
    engine::Json sameId = ValidEntry();
    sameId["animalEnum"] = "Cowboy";
    engine::Json sameKind = ValidEntry();
    sameKind["id"] = 8;
    engine::Json broken = ValidEntry();
    broken["weight"] = "Huge";
    Register("Test/A", ValidEntry());
    Register("Test/B", second);
    Register("Test/SameId", sameId);
    Register("Test/SameKind", sameKind);
    Register("Test/Broken", broken);
    // Goes past the helper, which takes a JSON value and so could not register broken text.
    engine::Resources::Register("Test/NotJson", "{oops");
    // Order matters: Test/A comes first and claims id 4 and its kind, so the later claimants are
    // the ones refused. Test/B stands last to show that loading goes on after six refusals. Of the
    // default units, 7 is loaded and 99 is not.
    Register("Test/Catalogue",
             {{"animals",
               {"Test/A", "Test/Broken", "Test/SameId", "Test/Missing", "Test/SameKind", 5, "Test/NotJson", "Test/B"}},
              {"defaultRewardUnits", {7, 99}}});

    AnimalsContainer& catalogue = Catalogue();
    catalogue.LoadCatalogue("Test/Catalogue");
    catalogue.Initialise();
    EXPECT_EQ(catalogue.GetAnimalIDs(), (std::vector<int>{4, 7}));
    EXPECT_EQ(catalogue.GetIDFromEnum(Animals::Tank), 7);
    EXPECT_EQ(catalogue.GetDefaultUnit(AnimalRarity::Normal)->id, 7);
    // The empty slot still yields a loaded unit and not null, so a caller asking for a default
    // gets something to use.
    EXPECT_EQ(catalogue.GetDefaultUnit(AnimalRarity::Epic)->id, 4);  // slot named no loaded unit
    // Paths appear in quotes, while the entry 5 appears bare because it is a number and not a
    // path.
    for (const std::string line :
         {"[AnimalsContainer] Skipped unit entry \"Test/Broken\": weight names no UnitWeights",
          "[AnimalsContainer] Skipped unit entry \"Test/SameId\": id 4 is already in use",
          "[AnimalsContainer] Skipped unit entry \"Test/Missing\": the file could not be read",
          "[AnimalsContainer] Skipped unit entry \"Test/SameKind\": kind CavemanArcher is already in the catalogue",
          "[AnimalsContainer] Skipped unit entry 5: it must be the resource path of a unit file",
          "[AnimalsContainer] Skipped unit entry \"Test/NotJson\": the file is not JSON",
          "[AnimalsContainer] \"Test/Catalogue\": default reward unit 1 names no loaded unit; the slot stays empty"}) {
        EXPECT_TRUE(logs.Sink().Contains(line)) << line;
    }
}

TEST_F(CatalogueLoadTest, AnUnreadableListLeavesAnEmptyCatalogueThatStillAnswers) {
    // The text is valid JSON but has no animals list, so the refusal comes from its shape and not
    // from a parse error.
    engine::Resources::Register("Test/Catalogue", R"({"units": []})");
    AnimalsContainer& catalogue = Catalogue();
    catalogue.LoadCatalogue("Test/Catalogue");
    catalogue.Initialise();
    EXPECT_TRUE(catalogue.AllAnimals().empty());
    EXPECT_TRUE(logs.Sink().Contains(
        "[AnimalsContainer] The unit catalogue \"Test/Catalogue\" could not be read; it stays empty"));
    // One report covers the failed load; Initialise and the queries on the empty catalogue must
    // not add more.
    EXPECT_EQ(logs.Crashes().Reports().size(), 1u);
    EXPECT_EQ(catalogue.GetAnimalUnit(0), nullptr);
    EXPECT_EQ(catalogue.GetMenuAnimal(true, 0.5f, 3), -1);
    // The order by chronology keeps one place per kind of Animals, even when no unit is loaded.
    EXPECT_EQ(catalogue.UnitIDsByChronology().size(), engine::EnumCount<Animals>());
}

}  // namespace
