/*
 * Reads pack discounts and card counts from remote configuration. A pack type, with a rarity for
 * cards, selects a key or parameter, and the integer stored under it is returned.
 */
#include "game/core/Global.h"

#include <string>

#include "engine/core/EnumNames.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/RemoteParameter.h"
#include "game/liveops/RemoteSettingsManager.h"

namespace EnumsExtensions {
namespace {

// The key must spell a RemoteParameter member, because the lookup result is unwrapped with value()
// and no check.
int RemoteInt(std::string_view key) {
    return AnalyticsManager::RemoteConfig().GetInt(engine::EnumFromName<RemoteParameter>(key).value());
}

}  // namespace

int GetDiscount(PremiumPackTypes type) { return RemoteInt(GetDiscountKey(type)); }

int GetDiscount(FppBundleTypes type) { return RemoteInt(GetDiscountKey(type)); }

int GetCardsAmount(PremiumPackTypes type, AnimalRarity rarity) {
    switch (type) {
        case PremiumPackTypes::FPP:
        case PremiumPackTypes::PremiumPack: {
            // The key is joined from pack, rarity name and suffix: FPP with a rarity named "Epic"
            // gives "FPPEpicCards".
            const std::string key = std::string(type == PremiumPackTypes::FPP ? "FPP" : "Premium") +
                                    std::string(engine::EnumName(rarity)) + "Cards";
            return RemoteSettingsManager::GetInt(key, -1);
        }
        case PremiumPackTypes::UltimatePack:
            switch (rarity) {
                // Zero is a real answer here, no Normal cards, while -1 stands for a type or
                // rarity that has no case.
                case AnimalRarity::Normal: return 0;
                case AnimalRarity::Epic: return AnalyticsManager::RemoteConfig().GetInt(RemoteParameter::UltimatePack_EpicCardsCount);
                case AnimalRarity::Legendary:
                    return AnalyticsManager::RemoteConfig().GetInt(RemoteParameter::UltimatePack_LegendaryCardsCount);
            }
            return -1;
    }
    return -1;
}

}  // namespace EnumsExtensions
