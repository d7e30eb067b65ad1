#pragma once
// Keeping a stored text that could not be read, so that the fallback written over its key later loses
// nothing. Both save stores use it: the copy sits beside the key as "<key>_Unreadable_<yyyyMMddHHmmss>"
// (UTC), with "_2", "_3"... when that name already holds another text.

#include <string>
#include <string_view>

namespace engine {
class IPreferences;
}  // namespace engine

struct KeptPreference {
    std::string key;       // where the copy is
    bool flushed = false;  // false: the copy waits in the preferences for their next successful flush
};

// Copies the text under a new recovery key and flushes at once. A text already kept under a recovery key of
// this key is not copied again, so starts that meet the same unreadable text do not pile up copies.
KeptPreference KeepUnreadablePreference(engine::IPreferences& preferences, std::string_view key,
                                        std::string_view text);
