/*
 * Expands the saved-value list into a constant table and answers attribute lookups from it. A
 * value's number is its index there, which the compile-time checks enforce, so Find needs a range
 * check and no search. Exclusion from the cloud is kept in a separate list.
 */
#include "game/core/SavedValueName.h"

#include <array>

namespace {

struct SavedValueRecord {
    SavedValueName name;
    SavedValueMetaAttribute meta;
    bool sentFirst;
};

#define THORNVALE_SAVED_VALUE_RECORD_(Name, Value, Meta, SentFirst) SavedValueRecord{SavedValueName::Name, Meta, SentFirst},

constexpr std::array kRecords{THORNVALE_SAVED_VALUES(THORNVALE_SAVED_VALUE_RECORD_)};

#undef THORNVALE_SAVED_VALUE_RECORD_

// Adding or removing a member means changing this count as well.
static_assert(kRecords.size() == 117);

constexpr bool ValuesAreDense() {
    for (std::size_t i = 0; i < kRecords.size(); ++i) {
        // If 5 were followed by 7, index 6 would hold 7 and the build would stop.
        if (static_cast<std::size_t>(kRecords[i].name) != i) return false;
    }
    return true;
}
static_assert(ValuesAreDense(), "saved values are numbered 0 to 116 in order");

// Secret or personal values that must stay on the device.
constexpr std::array kExcludedFromCloud{SavedValueName::AppleAuthCredentials};

// A number cast from outside the table, such as -1 or 117, gives null instead of an out-of-range
// read.
const SavedValueRecord* Find(SavedValueName value) {
    const int index = static_cast<int>(value);
    if (index < 0 || index >= static_cast<int>(kRecords.size())) return nullptr;
    return &kRecords[static_cast<std::size_t>(index)];
}

}  // namespace

namespace EnumAttributeExtensions {

template <>
std::optional<SavedValueMetaAttribute> GetAttributeOfType<SavedValueMetaAttribute>(SavedValueName value) {
    const SavedValueRecord* record = Find(value);
    if (record == nullptr) return std::nullopt;
    return record->meta;
}

template <>
std::optional<CloudSavePriorityAttribute> GetAttributeOfType<CloudSavePriorityAttribute>(SavedValueName value) {
    const SavedValueRecord* record = Find(value);
    if (record == nullptr || !record->sentFirst) return std::nullopt;
    return CloudSavePriorityAttribute{};
}

template <>
std::optional<CloudSaveExcludedAttribute> GetAttributeOfType<CloudSaveExcludedAttribute>(SavedValueName value) {
    for (SavedValueName excluded : kExcludedFromCloud) {
        if (excluded == value) return CloudSaveExcludedAttribute{};
    }
    return std::nullopt;
}

}  // namespace EnumAttributeExtensions
