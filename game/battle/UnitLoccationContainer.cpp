/*
 * Hashes placed-squad records and moves them to and from JSON, singly or as a list. The
 * single-record reader takes the members it finds, while the list reader first puts each element
 * through IsRecord, so a partial or malformed one is logged and dropped rather than filled with
 * defaults. The tile converters serve both paths.
 */
#include "game/battle/UnitLoccationContainer.h"

#include <cstdint>

#include "game/core/Logger.h"

namespace {

constexpr const char* kTag = "UnitLoccationContainer";

// The hash is computed on unsigned values because their overflow wraps, whereas signed overflow is
// undefined. An army id of -1 becomes 4294967295.
std::uint32_t Bits(int value) { return static_cast<std::uint32_t>(value); }

// Shifting y keeps swapped coordinates apart in simple cases: (1, 0) gives 1 and (0, 1) gives 4.
// Collisions remain, as (4, 0) also gives 4, so equality has the last word.
std::uint32_t TileHash(const GridTile& tile) { return Bits(tile.x) ^ (Bits(tile.y) << 2); }

bool IsInteger(const engine::Json& json, const char* name) { return engine::JsonIntMember(json, name).has_value(); }

// Far beyond any grid, and small enough that the grid's sums and differences of a few tiles stay in range.
constexpr int kTileCoordinateLimit = 1 << 20;

bool IsTileCoordinate(const engine::Json& json, const char* name) {
    const std::optional<int> value = engine::JsonIntMember(json, name);
    // Both ends count as valid, so coordinates run from -1048576 to 1048576.
    return value && *value >= -kTileCoordinateLimit && *value <= kTileCoordinateLimit;
}

bool IsTile(const engine::Json& json, const char* name) {
    auto it = json.find(name);
    return it != json.end() && it->is_object() && IsTileCoordinate(*it, "x") && IsTileCoordinate(*it, "y");
}

// Every member present and of its kind; a missing member would silently read as 0.
bool IsRecord(const engine::Json& json) {
    if (!json.is_object()) return false;
    auto boss = json.find("isBoss");
    return IsInteger(json, "unitID") && IsInteger(json, "armyID") && IsInteger(json, "unitRank") &&
           IsTile(json, "anchorTile") && IsTile(json, "pivotTile") && IsInteger(json, "GridType") &&
           boss != json.end() && boss->is_boolean();
}

}  // namespace

// Multiplying before each step makes the order of fields matter: after two steps, unit 1 with army
// 2 stands at 399, and unit 2 with army 1 at 795. A field added to the defaulted equality may be
// left out here, but one that equality ignores must not be mixed in.
std::size_t UnitLoccationContainer::Hash() const {
    std::uint32_t hash = Bits(unitID);
    hash = (hash * 397u) ^ Bits(armyID);
    hash = (hash * 397u) ^ Bits(unitRank);
    hash = (hash * 397u) ^ TileHash(anchorTile);
    hash = (hash * 397u) ^ TileHash(pivotTile);
    hash = (hash * 397u) ^ Bits(engine::ToUnderlying(GridType));
    hash = (hash * 397u) ^ (isBoss ? 1u : 0u);
    return hash;
}

void to_json(engine::Json& json, const GridTile& tile) { json = engine::Json{{"x", tile.x}, {"y", tile.y}}; }

void from_json(const engine::Json& json, GridTile& tile) {
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "type must be object", &json);
    engine::ReadJsonMember(json, "x", tile.x);
    engine::ReadJsonMember(json, "y", tile.y);
}

void to_json(engine::Json& json, const UnitLoccationContainer& record) {
    json = engine::Json::object();
    json["unitID"] = record.unitID;
    json["armyID"] = record.armyID;
    json["unitRank"] = record.unitRank;
    json["anchorTile"] = record.anchorTile;
    json["pivotTile"] = record.pivotTile;
    json["GridType"] = engine::ToUnderlying(record.GridType);
    json["isBoss"] = record.isBoss;
}

void from_json(const engine::Json& json, UnitLoccationContainer& record) {
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "type must be object", &json);
    engine::ReadJsonMember(json, "unitID", record.unitID);
    engine::ReadJsonMember(json, "armyID", record.armyID);
    engine::ReadJsonMember(json, "unitRank", record.unitRank);
    engine::ReadJsonMember(json, "anchorTile", record.anchorTile);
    engine::ReadJsonMember(json, "pivotTile", record.pivotTile);
    // Starts from the record's present grid, so the cast below gives the same value back when the
    // member is absent.
    int grid = engine::ToUnderlying(record.GridType);
    engine::ReadJsonMember(json, "GridType", grid);
    record.GridType = static_cast<::GridType>(grid);
    engine::ReadJsonMember(json, "isBoss", record.isBoss);
}

void engine::JsonSerializer<std::vector<UnitLoccationContainer>, void>::to_json(
    engine::Json& json, const std::vector<UnitLoccationContainer>& records) {
    // Set to an array up front so that an empty list is written as [] and not as null, which the
    // reader would refuse.
    json = engine::Json::array();
    for (const UnitLoccationContainer& record : records) json.push_back(record);
}

void engine::JsonSerializer<std::vector<UnitLoccationContainer>, void>::from_json(
    const engine::Json& json, std::vector<UnitLoccationContainer>& records) {
    if (!json.is_array()) throw nlohmann::json::type_error::create(302, "type must be array", &json);
    // Cleared only after the array check, so a throw leaves the caller's list untouched, and a
    // successful read replaces it instead of adding to it.
    records.clear();
    for (const engine::Json& element : json) {
        if (!IsRecord(element)) {
            Logger::DebugLogError(kTag, "Left a saved formation record out: it is not a record: " +
                                            engine::ToJsonText(element));
            continue;
        }
        records.push_back(element.get<UnitLoccationContainer>());
    }
}
