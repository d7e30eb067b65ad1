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

#include "engine/core/TypeName.h"
#include "game/core/Logger.h"

namespace {

// The first broken rule of an entry; caught once per entry and turned into its log line.
class EntryError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(std::string reason) { throw EntryError(std::move(reason)); }

// Reads the members of one JSON object with their checks.
class Reader final {
public:
    Reader(const engine::Json& json, std::string prefix) : _json(json), _prefix(std::move(prefix)) {
        if (!_json.is_object()) Fail(fmt::format("{} must be an object", Where()));
    }

    // Members are mostly asked for in the order the files list them, so the search starts after the
    // member found last; names are unique within an object, so where it starts does not change what it finds.
    [[nodiscard]] const engine::Json* Find(const char* name) const {
        using Members = engine::Json::object_t::Container;
        const auto& members = static_cast<const Members&>(_json.get_ref<const engine::Json::object_t&>());
        const std::string_view wanted(name);
        const std::size_t count = members.size();
        for (std::size_t k = 0; k < count; ++k) {
            std::size_t i = _next + k;
            if (i >= count) i -= count;
            if (members[i].first == wanted) {
                _next = i + 1;
                return &members[i].second;
            }
        }
        return nullptr;
    }
    [[nodiscard]] const engine::Json& Required(const char* name) const {
        const engine::Json* value = Find(name);
        if (value == nullptr) Fail(fmt::format("{} is missing", Where(name)));
        return *value;
    }

    [[nodiscard]] int Int(const char* name, int minimum) const { return CheckInt(Required(name), name, minimum); }
    [[nodiscard]] int IntOr(const char* name, int fallback, int minimum) const {
        const engine::Json* value = Find(name);
        return value == nullptr ? fallback : CheckInt(*value, name, minimum);
    }
    // A finite number of at least `minimum` (above it when not inclusive).
    [[nodiscard]] float Float(const char* name, float minimum, bool inclusive = true) const {
        return CheckFloat(Required(name), [&] { return Where(name); }, minimum, inclusive);
    }
    [[nodiscard]] float FloatOr(const char* name, float fallback, float minimum, bool inclusive = true) const {
        const engine::Json* value = Find(name);
        return value == nullptr ? fallback : CheckFloat(*value, [&] { return Where(name); }, minimum, inclusive);
    }
    [[nodiscard]] bool BoolOr(const char* name, bool fallback) const {
        const engine::Json* value = Find(name);
        if (value == nullptr) return fallback;
        if (!value->is_boolean()) Fail(fmt::format("{} must be true or false", Where(name)));
        return value->get<bool>();
    }
    [[nodiscard]] std::string TextOr(const char* name) const {
        const engine::Json* value = Find(name);
        if (value == nullptr) return {};
        return CheckText(*value, [&] { return Where(name); });
    }
    template <typename E>
    [[nodiscard]] E Enum(const char* name) const {
        return CheckEnum<E>(Required(name), [&] { return Where(name); });
    }
    template <typename E>
    [[nodiscard]] E EnumOr(const char* name, E fallback) const {
        const engine::Json* value = Find(name);
        return value == nullptr ? fallback : CheckEnum<E>(*value, [&] { return Where(name); });
    }
    // Exactly one number per rank, each checked as by Float.
    [[nodiscard]] RankValues Ranks(const char* name, float minimum, bool inclusive) const {
        const engine::Json& value = Required(name);
        RankValues values{};
        if (!value.is_array() || value.size() != values.size()) {
            Fail(fmt::format("{} must hold {} numbers, one per rank", Where(name), values.size()));
        }
        for (std::size_t i = 0; i < values.size(); ++i) {
            values[i] = CheckFloat(value[i], [&] { return fmt::format("{}[{}]", Where(name), i); }, minimum, inclusive);
        }
        return values;
    }

    [[nodiscard]] std::string Where(std::string_view name = {}) const {
        if (name.empty()) return _prefix.empty() ? std::string("the entry") : _prefix;
        return _prefix.empty() ? std::string(name) : fmt::format("{}.{}", _prefix, name);
    }

    // `where` names the value in a failure; it is only worked out for one.
    template <typename Where>
    static std::string CheckText(const engine::Json& value, const Where& where) {
        if (!value.is_string()) Fail(fmt::format("{} must be a text", Describe(where)));
        return value.get<std::string>();
    }
    template <typename E, typename Where>
    static E CheckEnum(const engine::Json& value, const Where& where) {
        std::optional<E> parsed;
        if (value.is_string()) parsed = engine::EnumFromName<E>(value.get<std::string>());
        if (!parsed) Fail(fmt::format("{} names no {}", Describe(where), engine::TypeName<E>()));
        return *parsed;
    }
    template <typename Where>
    static float CheckFloat(const engine::Json& value, const Where& where, float minimum, bool inclusive) {
        if (!value.is_number()) Fail(fmt::format("{} must be a number", Describe(where)));
        const float number = value.get<float>();
        const bool inRange = inclusive ? number >= minimum : number > minimum;
        if (!std::isfinite(number) || !inRange) {
            Fail(fmt::format("{} must be a number {} {}", Describe(where), inclusive ? "of at least" : "above", minimum));
        }
        return number;
    }

private:
    static std::string_view Describe(std::string_view where) { return where; }
    template <typename Where>
        requires std::is_invocable_r_v<std::string, const Where&>
    static std::string Describe(const Where& where) {
        return where();
    }

    int CheckInt(const engine::Json& value, const char* name, int minimum) const {
        if (!value.is_number_integer()) Fail(fmt::format("{} must be a whole number", Where(name)));
        const std::optional<int> number = engine::JsonInt(value);
        if (!number || *number < minimum) {
            Fail(fmt::format("{} must be a whole number of at least {}", Where(name), minimum));
        }
        return *number;
    }

    const engine::Json& _json;
    std::string _prefix;
    mutable std::size_t _next = 0;  // where the next search starts
};

AreasFlags ReadAreas(const Reader& entry) {
    const engine::Json& value = entry.Required("areas");
    if (!value.is_array()) Fail("areas must be a list of era names");
    AreasFlags flags = AreasFlags::None;
    for (std::size_t i = 0; i < value.size(); ++i) {
        flags = flags | Reader::CheckEnum<AreasFlags>(value[i], [&] { return fmt::format("areas[{}]", i); });
    }
    return flags;
}

std::vector<CurrencyAndType> ReadSellRewards(const Reader& entry) {
    const engine::Json& value = entry.Required("sellRewards");
    if (!value.is_array() || value.size() != static_cast<std::size_t>(Global::maxRank)) {
        Fail(fmt::format("sellRewards must hold {} prices, one per rank", Global::maxRank));
    }
    std::vector<CurrencyAndType> rewards;
    rewards.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        Reader price(value[i], fmt::format("sellRewards[{}]", i));
        rewards.push_back({price.Int("amount", 0), price.Enum<Currency>("type")});
    }
    return rewards;
}

std::vector<std::string> ReadTexts(const Reader& entry, const char* name) {
    const engine::Json* value = entry.Find(name);
    if (value == nullptr) return {};
    if (!value->is_array()) Fail(fmt::format("{} must be a list of texts", name));
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < value->size(); ++i)
        texts.push_back(Reader::CheckText((*value)[i], [&] { return fmt::format("{}[{}]", name, i); }));
    return texts;
}

// Totems stand still and do not fight; every other unit must move and deal damage, or battles could stall.
UnitTemplate ReadUnitTemplate(const engine::Json& json, UnitTypes type) {
    const Reader unit(json, "squad.unit");
    const bool fights = type != UnitTypes::Totem;
    UnitTemplate t;
    t.meshContainerNameBase = unit.TextOr("meshContainerNameBase");
    t.enemyStatDampener = unit.FloatOr("enemyStatDampener", 0.0f, 0.0f);
    if (t.enemyStatDampener >= 1.0f) Fail("squad.unit.enemyStatDampener must be below 1");
    t.baseHealths = unit.Ranks("baseHealths", 0.0f, false);
    t.baseDamages = unit.Ranks("baseDamages", 0.0f, !fights);
    t.baseAttackSpeeds = unit.Ranks("baseAttackSpeeds", 0.0f, false);
    t.baseMoveSpeeds = unit.Ranks("baseMoveSpeeds", 0.0f, !fights);
    t.baseAttackRange = unit.Float("baseAttackRange", 0.0f);
    t.knockbackImmunityLength = unit.FloatOr("knockbackImmunityLength", 0.0f, 0.0f);
    t.stunImmunityLength = unit.FloatOr("stunImmunityLength", 0.0f, 0.0f);
    t.baseCurrencyReward = unit.IntOr("baseCurrencyReward", 0, 0);
    t.baseTargetSelectionRange = unit.FloatOr("baseTargetSelectionRange", 0.0f, 0.0f);
    t.attackAngle = unit.FloatOr("attackAngle", 0.0f, 0.0f);
    if (t.attackAngle > 180.0f) Fail("squad.unit.attackAngle must be at most 180 degrees");
    t.lookSpeed = unit.FloatOr("lookSpeed", 0.0f, 0.0f);
    t.inAngleLookSpeed = unit.FloatOr("inAngleLookSpeed", 0.0f, 0.0f);
    t.canAttackAnyFacing = unit.BoolOr("canAttackAnyFacing", false);
    t.movesDuringSpecial = unit.BoolOr("movesDuringSpecial", false);
    t.agentRadius = unit.Float("agentRadius", 0.0f, false);
    if (fights && t.lookSpeed <= 0.0f && !t.canAttackAnyFacing) {
        Fail("squad.unit.lookSpeed must be above 0 unless the unit can attack facing any way");
    }
    if (const engine::Json* projectile = unit.Find("projectileType")) {
        t.projectileType = Reader::CheckEnum<ProjectileType>(*projectile, "squad.unit.projectileType");
        t.projectileSpeed = unit.Float("projectileSpeed", 0.0f, false);
    } else if (type == UnitTypes::Ranged) {
        Fail("squad.unit.projectileType is missing for a ranged unit");
    }
    if (const engine::Json* perk = unit.Find("perk")) {
        if (!perk->is_object()) Fail("squad.unit.perk must be an object");
        t.perk = *perk;
    }
    return t;
}

SquadTemplate ReadSquad(const Reader& entry, UnitTypes type) {
    const Reader squad(entry.Required("squad"), "squad");
    SquadTemplate result;
    const engine::Json& size = squad.Required("size");
    const bool pair = size.is_array() && size.size() == 2;
    const std::optional<int> columns = pair ? engine::JsonInt(size[0]) : std::nullopt;
    const std::optional<int> rows = pair ? engine::JsonInt(size[1]) : std::nullopt;
    if (!columns || !rows || *columns < 1 || *rows < 1) {
        Fail("squad.size must be two whole numbers of at least 1 (columns, rows)");
    }
    result.size = {*columns, *rows};
    result.unitCount = squad.Int("unitCount", 1);
    result.unit = ReadUnitTemplate(squad.Required("unit"), type);
    return result;
}

UnitData ReadEntry(const engine::Json& json) {
    const Reader entry(json, "");
    UnitData data;
    data.id = entry.Int("id", 0);
    data.animalEnum = entry.Enum<Animals>("animalEnum");
    data.rarity = entry.Enum<AnimalRarity>("rarity");
    data.animalName = entry.TextOr("animalName");
    data.animalDescription = entry.TextOr("animalDescription");
    data.animalStoreDescription = entry.TextOr("animalStoreDescription");
    data.areas = ReadAreas(entry);
    data.animalType = entry.Enum<UnitTypes>("animalType");
    data.animal = ReadSquad(entry, data.animalType);
    data.canBeBoss = entry.BoolOr("canBeBoss", false);
    data.bossSizeMultiplier = entry.FloatOr("bossSizeMultiplier", 1.0f, 0.0f, false);
    data.relativeProbability = entry.Int("relativeProbability", 0);
    data.blendIndex = entry.IntOr("blendIndex", 0, 0);
    data.sellRewards = ReadSellRewards(entry);
    data.unlockCondition = entry.Enum<AnimalUnlockConditions>("unlockCondition");
    data.unlockDescription = entry.TextOr("unlockDescription");
    data.levelUnlockedAt = entry.Int("levelUnlockedAt", 0);
    data.weight = entry.Enum<UnitWeights>("weight");
    data.rankPerkUnlockedAt = entry.Int("rankPerkUnlockedAt", 0);
    data.animalSound = entry.TextOr("animalSound");
    data.bossNames = ReadTexts(entry, "bossNames");
    data.perkName = entry.TextOr("perkName");
    data.perkDescription = entry.TextOr("perkDescription");
    data.perkComingSoon = entry.BoolOr("perkComingSoon", false);
    data.isNew = entry.BoolOr("isNew", false);
    data.previewSize = entry.EnumOr<UnitData::PreviewSize>("previewSize", UnitData::PreviewSize::Medium);
    data.isPreviewTilted = entry.BoolOr("isPreviewTilted", false);
    return data;
}

}  // namespace

std::optional<UnitData> UnitDataFromJson(const engine::Json& json, std::string_view entryName) {
    try {
        return ReadEntry(json);
    } catch (const EntryError& error) {
        Logger::DebugLogError("AnimalsContainer",
                              fmt::format("Skipped unit entry \"{}\": {}", entryName, error.what()));
    } catch (const engine::Json::exception& error) {
        Logger::DebugLogError("AnimalsContainer",
                              fmt::format("Skipped unit entry \"{}\": {}", entryName, error.what()));
    }
    return std::nullopt;
}
