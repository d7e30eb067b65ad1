/*
 * Loads the shared icon set from a JSON text asset and reads names out of its lists by index,
 * falling back to empty results instead of failing.
 */
#include "game/core/GlobalIcons.h"

#include <optional>

#include <fmt/format.h>

#include "engine/core/content/Resources.h"
#include "game/core/Logger.h"

GlobalIcons GlobalIcons::Load(std::string_view resourcePath) {
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(resourcePath);
    if (!asset) {
        Logger::DebugLogError("GlobalIcons",
                              fmt::format("No icon set at {}; screens show no shared icons.", resourcePath), true);
        return {};
    }
    // A bad text is logged by the reader, naming the asset.
    return engine::ReadJsonOr<GlobalIcons>(asset->text, GlobalIcons(), resourcePath);
}

const std::string& GlobalIcons::At(const std::vector<std::string>& icons, int index) {
    // Static because the function returns a reference, which must outlive the call. Otherwise the
    // reference points into the caller's list and lasts only as long as that element.
    static const std::string none;
    if (index < 0 || static_cast<std::size_t>(index) >= icons.size()) return none;
    return icons[static_cast<std::size_t>(index)];
}
