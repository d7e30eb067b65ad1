/*
 * Turns one catalogue entry in JSON into a UnitData, or into nothing when a rule is broken. The
 * same templated code reads either a parsed value or a view over the raw text, through two small
 * adapters that offer the same functions. A Reader wraps one JSON object, checks each member as it
 * is fetched and throws at the first broken rule, naming the member by its path, such as
 * squad.unit.lookSpeed. The entry points at the end catch that throw, so a bad entry gives an
 * empty result and no half-filled data.
 */
#include "game/units/UnitDataJson.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/JsonView.h"
#include "engine/core/TypeName.h"
#include "game/core/Logger.h"

namespace {

// The first broken rule of an entry; caught once per entry and turned into its log line.
class EntryError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Checks rely on this not returning: the line after a failed test goes on to dereference the value
// that was tested.
[[noreturn]] void Fail(std::string reason) { throw EntryError(std::move(reason)); }

// How the reader below sees the two forms of a parsed file: the library's values, and a view over the text.
struct LibrarySource {
    using Value = engine::Json;
    static bool IsObject(const Value& v) { return v.is_object(); }
    static bool IsArray(const Value& v) { return v.is_array(); }
    static bool IsString(const Value& v) { return v.is_string(); }
    static bool IsNumber(const Value& v) { return v.is_number(); }
    // Goes by how the number was parsed: 3 is whole, while 3.0 is stored as floating point and is
    // refused.
    static bool IsWholeNumber(const Value& v) { return v.is_number_integer(); }
    static bool IsBoolean(const Value& v) { return v.is_boolean(); }
    static std::size_t Size(const Value& v) { return v.size(); }
    // The index is not checked by the library, so callers stay below Size. It is no static
    // function because the view's counterpart needs its object, and the shared code calls both
    // through an instance.
    const Value& Item(const Value& v, std::size_t i) const { return v[i]; }
    static std::string Text(const Value& v) { return v.get<std::string>(); }
    static float Float(const Value& v) { return v.get<float>(); }
    static bool Bool(const Value& v) { return v.get<bool>(); }
    static std::optional<int> Int(const Value& v) { return engine::JsonInt(v); }
    static engine::Json ToJson(const Value& v) { return v; }
    // Members by position (an object's members are unique in a parsed value).
    static std::size_t MemberCount(const Value& v) { return Members(v).size(); }
    static std::string_view MemberName(const Value& v, std::size_t i) { return Members(v)[i].first; }
    static const Value& MemberValue(const Value& v, std::size_t i) { return Members(v)[i].second; }

private:
    static const engine::Json::object_t::Container& Members(const Value& v) {
        // The object type derives from a sequence of name and value pairs. On the object itself []
        // looks up a key; the cast reaches the base, where [i] means position. A value that is not
        // an object makes get_ref throw, which the check in Reader's constructor rules out
        // beforehand.
        return static_cast<const engine::Json::object_t::Container&>(v.get_ref<const engine::Json::object_t&>());
    }
};

struct ViewSource {
    using Value = engine::JsonView::Node;
    // Held by reference, so the view must outlive this source and the readers made from it.
    const engine::JsonView& view;
    static bool IsObject(const Value& v) { return v.IsObject(); }
    static bool IsArray(const Value& v) { return v.IsArray(); }
    static bool IsString(const Value& v) { return v.IsString(); }
    static bool IsNumber(const Value& v) { return v.IsNumber(); }
    static bool IsWholeNumber(const Value& v) { return v.IsWholeNumber(); }
    static bool IsBoolean(const Value& v) { return v.IsBoolean(); }
    // One count serves both arrays and objects, as a node's children are either its items or its
    // members; a member's name is the key of the child node.
    static std::size_t Size(const Value& v) { return v.count; }
    const Value& Item(const Value& v, std::size_t i) const { return view.Child(v, i); }
    // Makes a string of its own, so the finished UnitData does not lean on the view.
    static std::string Text(const Value& v) { return std::string(v.text); }
    static float Float(const Value& v) { return engine::JsonView::Float(v); }
    static bool Bool(const Value& v) { return v.boolean; }
    static std::optional<int> Int(const Value& v) { return engine::JsonView::Int(v); }
    engine::Json ToJson(const Value& v) const { return view.ToJson(v); }
    static std::size_t MemberCount(const Value& v) { return v.count; }
    std::string_view MemberName(const Value& v, std::size_t i) const { return view.Child(v, i).key; }
    const Value& MemberValue(const Value& v, std::size_t i) const { return view.Child(v, i); }
};

// Reads the members of one JSON object with their checks.
template <typename Source>
class Reader final {
public:
    using Value = typename Source::Value;

    // Source and value are kept by reference and must outlive the reader; only the prefix is
    // owned. An empty prefix marks the entry itself.
    Reader(const Source& source, const Value& json, std::string prefix)
        : _source(source), _json(json), _prefix(std::move(prefix)) {
        // Checked once here, so the member functions can count and index members without asking
        // again.
        if (!Source::IsObject(_json)) Fail(fmt::format("{} must be an object", Where()));
    }

    [[nodiscard]] const Source& From() const { return _source; }

    // Members are mostly asked for in the order the files list them, so the search starts after the
    // member found last; names are unique within an object, so where it starts does not change what it finds.
    [[nodiscard]] const Value* Find(const char* name) const {
        const std::string_view wanted(name);
        const std::size_t count = _source.MemberCount(_json);
        for (std::size_t k = 0; k < count; ++k) {
            // With 5 members and _next at 3 the order is 3, 4, 0, 1, 2. _next is at most count and
            // k is below it, so one subtraction is enough to wrap around.
            std::size_t i = _next + k;
            if (i >= count) i -= count;
            if (_source.MemberName(_json, i) == wanted) {
                // May equal count after the last member; the next search then wraps to 0. A name
                // that is not found leaves the start where it was, after one full pass.
                _next = i + 1;
                return &_source.MemberValue(_json, i);
            }
        }
        return nullptr;
    }
    [[nodiscard]] const Value& Required(const char* name) const {
        const Value* value = Find(name);
        if (value == nullptr) Fail(fmt::format("{} is missing", Where(name)));
        return *value;
    }

    [[nodiscard]] int Int(const char* name, int minimum) const { return CheckInt(Required(name), name, minimum); }
    // The fallback is returned unchecked; the minimum applies only to a value in the file. A
    // member written as null counts as present, so it goes through the check and does not get the
    // fallback.
    [[nodiscard]] int IntOr(const char* name, int fallback, int minimum) const {
        const Value* value = Find(name);
        return value == nullptr ? fallback : CheckInt(*value, name, minimum);
    }
    // A finite number of at least `minimum` (above it when not inclusive).
    [[nodiscard]] float Float(const char* name, float minimum, bool inclusive = true) const {
        // The path is passed as a function, so no string is built for a value that passes.
        return CheckFloat(Required(name), [&] { return Where(name); }, minimum, inclusive);
    }
    [[nodiscard]] float FloatOr(const char* name, float fallback, float minimum, bool inclusive = true) const {
        const Value* value = Find(name);
        return value == nullptr ? fallback : CheckFloat(*value, [&] { return Where(name); }, minimum, inclusive);
    }
    [[nodiscard]] bool BoolOr(const char* name, bool fallback) const {
        const Value* value = Find(name);
        if (value == nullptr) return fallback;
        if (!Source::IsBoolean(*value)) Fail(fmt::format("{} must be true or false", Where(name)));
        return Source::Bool(*value);
    }
    // A missing text and an empty one give the same result, so a missing text is not reported.
    [[nodiscard]] std::string TextOr(const char* name) const {
        const Value* value = Find(name);
        if (value == nullptr) return {};
        return CheckText(*value, [&] { return Where(name); });
    }
    template <typename E>
    [[nodiscard]] E Enum(const char* name) const {
        return CheckEnum<E>(Required(name), [&] { return Where(name); });
    }
    template <typename E>
    [[nodiscard]] E EnumOr(const char* name, E fallback) const {
        const Value* value = Find(name);
        return value == nullptr ? fallback : CheckEnum<E>(*value, [&] { return Where(name); });
    }
    // Exactly one number per rank, each checked as by Float.
    [[nodiscard]] RankValues Ranks(const char* name, float minimum, bool inclusive) const {
        const Value& value = Required(name);
        RankValues values{};
        // The type is tested first, as the size of something else than an array says nothing about
        // ranks. A list that is too short or too long is refused whole, never padded or cut.
        if (!Source::IsArray(value) || Source::Size(value) != values.size()) {
            Fail(fmt::format("{} must hold {} numbers, one per rank", Where(name), values.size()));
        }
        for (std::size_t i = 0; i < values.size(); ++i) {
            // A bad third value of baseHealths is named squad.unit.baseHealths[2]: the index
            // counts from 0, so it is the rank minus 1.
            values[i] = CheckFloat(_source.Item(value, i), [&] { return fmt::format("{}[{}]", Where(name), i); },
                                   minimum, inclusive);
        }
        return values;
    }

    [[nodiscard]] std::string Where(std::string_view name = {}) const {
        // Prefix "squad" with name "size" gives "squad.size"; without a prefix the name stands
        // alone, and with neither the text is "the entry".
        if (name.empty()) return _prefix.empty() ? std::string("the entry") : _prefix;
        return _prefix.empty() ? std::string(name) : fmt::format("{}.{}", _prefix, name);
    }

    // `where` names the value in a failure; it is only worked out for one.
    template <typename Where>
    static std::string CheckText(const Value& value, const Where& where) {
        if (!Source::IsString(value)) Fail(fmt::format("{} must be a text", Describe(where)));
        return Source::Text(value);
    }
    template <typename E, typename Where>
    static E CheckEnum(const Value& value, const Where& where) {
        std::optional<E> parsed;
        // A value that is not a string leaves parsed empty, so it ends in the same message as an
        // unknown name.
        if (Source::IsString(value)) parsed = engine::EnumFromName<E>(Source::Text(value));
        if (!parsed) Fail(fmt::format("{} names no {}", Describe(where), engine::TypeName<E>()));
        return *parsed;
    }
    template <typename Where>
    static float CheckFloat(const Value& value, const Where& where, float minimum, bool inclusive) {
        if (!Source::IsNumber(value)) Fail(fmt::format("{} must be a number", Describe(where)));
        const float number = Source::Float(value);
        // With a minimum of 0, the value 0 passes when inclusive and fails when not.
        const bool inRange = inclusive ? number >= minimum : number > minimum;
        // Infinity would pass the minimum, so finiteness needs its own test.
        if (!std::isfinite(number) || !inRange) {
            Fail(fmt::format("{} must be a number {} {}", Describe(where), inclusive ? "of at least" : "above", minimum));
        }
        return number;
    }

private:
    // Takes a fixed path as it is; the overload below calls a function to build one. A string
    // literal cannot be called, so the constraint leaves it to this overload.
    static std::string_view Describe(std::string_view where) { return where; }
    template <typename Where>
        requires std::is_invocable_r_v<std::string, const Where&>
    static std::string Describe(const Where& where) {
        return where();
    }

    int CheckInt(const Value& value, const char* name, int minimum) const {
        // Tested before the conversion, so a text or a fraction gets the plainer message without a
        // minimum.
        if (!Source::IsWholeNumber(value)) Fail(fmt::format("{} must be a whole number", Where(name)));
        const std::optional<int> number = Source::Int(value);
        // An empty result means the number could not be had as an int; it shares the message with
        // one that is too small.
        if (!number || *number < minimum) {
            Fail(fmt::format("{} must be a whole number of at least {}", Where(name), minimum));
        }
        return *number;
    }

    const Source& _source;
    const Value& _json;
    std::string _prefix;
    // Mutable because the const lookups move it. That makes even reading a change of state, so one
    // Reader must not be used by two threads at once.
    mutable std::size_t _next = 0;  // where the next search starts
};

// Joins the listed eras into one set of flags. The list itself is required but may be empty, which
// gives None.
template <typename Source>
AreasFlags ReadAreas(const Reader<Source>& entry) {
    const auto& value = entry.Required("areas");
    if (!Source::IsArray(value)) Fail("areas must be a list of era names");
    AreasFlags flags = AreasFlags::None;
    for (std::size_t i = 0; i < Source::Size(value); ++i) {
        // Since the flags are or-ed together, the order of the names has no effect.
        flags = flags | Reader<Source>::template CheckEnum<AreasFlags>(entry.From().Item(value, i),
                                                                       [&] { return fmt::format("areas[{}]", i); });
    }
    return flags;
}

// Reads the price list, where index i is the price at rank i + 1. Exactly one price per rank is
// demanded, so later code can index by rank without a gap.
template <typename Source>
std::vector<CurrencyAndType> ReadSellRewards(const Reader<Source>& entry) {
    const auto& value = entry.Required("sellRewards");
    if (!Source::IsArray(value) || Source::Size(value) != static_cast<std::size_t>(Global::maxRank)) {
        Fail(fmt::format("sellRewards must hold {} prices, one per rank", Global::maxRank));
    }
    std::vector<CurrencyAndType> rewards;
    rewards.reserve(Source::Size(value));
    for (std::size_t i = 0; i < Source::Size(value); ++i) {
        // The prefix names a price in an error text only; put together by hand, as the formatter would.
        Reader<Source> price(entry.From(), entry.From().Item(value, i), "sellRewards[" + std::to_string(i) + "]");
        // Braces evaluate from left to right, so a price with both members wrong is reported for
        // its amount. A missing amount in the fourth price reads "sellRewards[3].amount is
        // missing".
        rewards.push_back({price.Int("amount", 0), price.template Enum<Currency>("type")});
    }
    return rewards;
}

// Reads an optional list of texts. A missing list comes back empty, but one item that is not a
// text fails the whole entry.
template <typename Source>
std::vector<std::string> ReadTexts(const Reader<Source>& entry, const char* name) {
    const auto* value = entry.Find(name);
    if (value == nullptr) return {};
    if (!Source::IsArray(*value)) Fail(fmt::format("{} must be a list of texts", name));
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < Source::Size(*value); ++i) {
        texts.push_back(Reader<Source>::CheckText(entry.From().Item(*value, i),
                                                  [&] { return fmt::format("{}[{}]", name, i); }));
    }
    return texts;
}

// Totems stand still and do not fight; every other unit must move and deal damage, or battles could stall.
template <typename Source>
UnitTemplate ReadUnitTemplate(const Source& source, const typename Source::Value& json, UnitTypes type) {
    const Reader<Source> unit(source, json, "squad.unit");
    // Passed below as the inclusive flag, negated: a fighter's damage and speed must be above 0,
    // while a totem's may be exactly 0. A totem must still list a number for each rank.
    const bool fights = type != UnitTypes::Totem;
    UnitTemplate t;
    t.meshContainerNameBase = unit.TextOr("meshContainerNameBase");
    t.enemyStatDampener = unit.FloatOr("enemyStatDampener", 0.0f, 0.0f);
    // The range is 0 up to but not including 1: 0.25 takes a quarter off an enemy's damage, and 1
    // would leave none.
    if (t.enemyStatDampener >= 1.0f) Fail("squad.unit.enemyStatDampener must be below 1");
    t.baseHealths = unit.Ranks("baseHealths", 0.0f, false);
    t.baseDamages = unit.Ranks("baseDamages", 0.0f, !fights);
    // Above 0 for totems too: this is a time between attacks, and the damage per second divides by
    // it.
    t.baseAttackSpeeds = unit.Ranks("baseAttackSpeeds", 0.0f, false);
    t.baseMoveSpeeds = unit.Ranks("baseMoveSpeeds", 0.0f, !fights);
    t.baseAttackRange = unit.Float("baseAttackRange", 0.0f);
    t.knockbackImmunityLength = unit.FloatOr("knockbackImmunityLength", 0.0f, 0.0f);
    t.stunImmunityLength = unit.FloatOr("stunImmunityLength", 0.0f, 0.0f);
    t.baseCurrencyReward = unit.IntOr("baseCurrencyReward", 0, 0);
    t.baseTargetSelectionRange = unit.FloatOr("baseTargetSelectionRange", 0.0f, 0.0f);
    t.attackAngle = unit.FloatOr("attackAngle", 0.0f, 0.0f);
    // Together with the minimum of 0 this keeps the angle within 0 to 180, both ends allowed.
    if (t.attackAngle > 180.0f) Fail("squad.unit.attackAngle must be at most 180 degrees");
    t.lookSpeed = unit.FloatOr("lookSpeed", 0.0f, 0.0f);
    t.inAngleLookSpeed = unit.FloatOr("inAngleLookSpeed", 0.0f, 0.0f);
    t.canAttackAnyFacing = unit.BoolOr("canAttackAnyFacing", false);
    t.movesDuringSpecial = unit.BoolOr("movesDuringSpecial", false);
    // Required, so the struct's default of 0.5 never stands in for a value the file left out.
    t.agentRadius = unit.Float("agentRadius", 0.0f, false);
    // A missing lookSpeed has become 0 by now, so leaving it out fails here as well. A fighter
    // that cannot turn and must face its target might never get to attack. Totems are let through
    // because they do not fight.
    if (fights && t.lookSpeed <= 0.0f && !t.canAttackAnyFacing) {
        Fail("squad.unit.lookSpeed must be above 0 unless the unit can attack facing any way");
    }
    // Depends on the member and not on the unit type: a unit of another type may carry a
    // projectile too. Once the type is given, the speed becomes required and must be above 0.
    if (const auto* projectile = unit.Find("projectileType")) {
        t.projectileType =
            Reader<Source>::template CheckEnum<ProjectileType>(*projectile, "squad.unit.projectileType");
        t.projectileSpeed = unit.Float("projectileSpeed", 0.0f, false);
    } else if (type == UnitTypes::Ranged) {
        // Only a ranged unit needs a projectile. For the others projectileType stays empty, and a
        // projectileSpeed written without a type is not looked at.
        Fail("squad.unit.projectileType is missing for a ranged unit");
    }
    if (const auto* perk = unit.Find("perk")) {
        if (!Source::IsObject(*perk)) Fail("squad.unit.perk must be an object");
        // Stored as a JSON value of its own for either source, so it outlives the parsed input.
        // Its members are not checked here; without a perk the template keeps its empty object.
        t.perk = source.ToJson(*perk);
    }
    return t;
}

// Reads the footprint, the number of units and the one template they share. The type is handed on
// because the template's rules depend on it.
template <typename Source>
SquadTemplate ReadSquad(const Reader<Source>& entry, UnitTypes type) {
    const Source& source = entry.From();
    const Reader<Source> squad(source, entry.Required("squad"), "squad");
    SquadTemplate result;
    const auto& size = squad.Required("size");
    // Settled before the items are touched, so item 1 is not asked for in a list of one. A wrong
    // shape leaves both numbers empty and ends in the same message as a size below 1.
    const bool pair = Source::IsArray(size) && Source::Size(size) == 2;
    const std::optional<int> columns = pair ? Source::Int(source.Item(size, 0)) : std::nullopt;
    const std::optional<int> rows = pair ? Source::Int(source.Item(size, 1)) : std::nullopt;
    if (!columns || !rows || *columns < 1 || *rows < 1) {
        Fail("squad.size must be two whole numbers of at least 1 (columns, rows)");
    }
    result.size = {*columns, *rows};
    result.unitCount = squad.Int("unitCount", 1);
    result.unit = ReadUnitTemplate(source, squad.Required("unit"), type);
    return result;
}

// Reads one whole entry in a fixed order. As the first broken rule throws, that order decides
// which of several mistakes is reported. Members that no call asks for are passed over without a
// word.
template <typename Source>
UnitData ReadEntry(const Source& source, const typename Source::Value& json) {
    // The empty prefix makes top-level members appear in messages by their bare names, such as "id
    // is missing".
    const Reader<Source> entry(source, json, "");
    UnitData data;
    data.id = entry.Int("id", 0);
    data.animalEnum = entry.template Enum<Animals>("animalEnum");
    data.rarity = entry.template Enum<AnimalRarity>("rarity");
    data.animalName = entry.TextOr("animalName");
    data.animalDescription = entry.TextOr("animalDescription");
    data.animalStoreDescription = entry.TextOr("animalStoreDescription");
    data.areas = ReadAreas(entry);
    data.animalType = entry.template Enum<UnitTypes>("animalType");
    // Must come after animalType: read earlier, the squad would be checked by the default type's
    // rules, and a totem with 0 damage would be refused.
    data.animal = ReadSquad(entry, data.animalType);
    data.canBeBoss = entry.BoolOr("canBeBoss", false);
    // Above 0 when given, and 1 when left out, which keeps a boss at its normal size.
    data.bossSizeMultiplier = entry.FloatOr("bossSizeMultiplier", 1.0f, 0.0f, false);
    data.relativeProbability = entry.Int("relativeProbability", 0);
    data.blendIndex = entry.IntOr("blendIndex", 0, 0);
    data.sellRewards = ReadSellRewards(entry);
    data.unlockCondition = entry.template Enum<AnimalUnlockConditions>("unlockCondition");
    data.unlockDescription = entry.TextOr("unlockDescription");
    data.levelUnlockedAt = entry.Int("levelUnlockedAt", 0);
    data.weight = entry.template Enum<UnitWeights>("weight");
    data.rankPerkUnlockedAt = entry.Int("rankPerkUnlockedAt", 0);
    data.animalSound = entry.TextOr("animalSound");
    data.bossNames = ReadTexts(entry, "bossNames");
    data.perkName = entry.TextOr("perkName");
    data.perkDescription = entry.TextOr("perkDescription");
    data.perkComingSoon = entry.BoolOr("perkComingSoon", false);
    data.isNew = entry.BoolOr("isNew", false);
    data.previewSize = entry.template EnumOr<UnitData::PreviewSize>("previewSize", UnitData::PreviewSize::Medium);
    data.isPreviewTilted = entry.BoolOr("isPreviewTilted", false);
    return data;
}

}  // namespace

std::optional<UnitData> UnitDataFromJson(const engine::Json& json, std::string_view entryName) {
    try {
        // The temporary source lives until this statement ends, which is longer than the readers
        // that refer to it.
        return ReadEntry(LibrarySource{}, json);
    } catch (const EntryError& error) {
        // Uses the entry name from the caller, since a broken entry may have no readable name or
        // id of its own.
        Logger::DebugLogError("AnimalsContainer",
                              fmt::format("Skipped unit entry \"{}\": {}", entryName, error.what()));
    } catch (const engine::Json::exception& error) {
        // Covers an error thrown by the JSON library itself, so it too costs this one entry and
        // does not end the caller's loop.
        Logger::DebugLogError("AnimalsContainer",
                              fmt::format("Skipped unit entry \"{}\": {}", entryName, error.what()));
    }
    return std::nullopt;
}

// Reads straight from the text and stays silent on failure: text that gives no view and an entry
// that breaks a rule both return an empty result. UnitDataFromJson is the form that logs the
// reason.
std::optional<UnitData> UnitDataFromText(std::string_view text) {
    const std::optional<engine::JsonView> view = engine::JsonView::Read(text);
    if (!view) return std::nullopt;
    try {
        // Refers to the local view, which stays alive until the function returns; the result holds
        // its own copies of the texts.
        const ViewSource source{*view};
        return ReadEntry(source, view->Root());
    } catch (const EntryError&) {
    } catch (const engine::Json::exception&) {
    }
    // Reached only after one of the empty handlers above has swallowed the error.
    return std::nullopt;
}
