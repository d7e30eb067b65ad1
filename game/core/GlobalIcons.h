#pragma once
// The shared icon set: the names of the pictures that screens show for currencies, chests, rarities,
// card packs and store tiles, as lists by enumeration value where the name says so. Loaded from the JSON
// text asset "ScriptableObjects/Global Icons" by Global::Initialise.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"

struct GlobalIcons {
    std::vector<std::string> currencyIcons;          // by Currency
    std::vector<std::string> chestIcons;             // by ChestTypes
    std::vector<std::string> rarityCardBackgrounds;  // by AnimalRarity
    std::vector<std::string> rewardsChestIcons;      // by ChestTypes
    std::vector<std::string> rewardsChestBackIcons;  // by ChestTypes
    std::vector<std::string> rewardTypeIcons;
    std::vector<std::string> cardPackIcons;          // by CardPackTypes
    std::vector<std::string> rarityCardPackIcons;    // by AnimalRarity
    std::vector<std::string> coinPackIcons;          // by store tile index
    std::vector<std::string> gemPackIcons;           // by store tile index
    std::string bossSprite;
    std::string comingSoonSprite;
    std::string portalSprite;

    // The set of a text asset; an empty set, after an error line, when it is missing or unreadable.
    [[nodiscard]] static GlobalIcons Load(std::string_view resourcePath);
    // The name at the index; the empty text (no picture) outside the list.
    [[nodiscard]] static const std::string& At(const std::vector<std::string>& icons, int index);
};
THORNVALE_JSON_TYPE(GlobalIcons, currencyIcons, chestIcons, rarityCardBackgrounds, rewardsChestIcons,
                    rewardsChestBackIcons, rewardTypeIcons, cardPackIcons, rarityCardPackIcons, coinPackIcons,
                    gemPackIcons, bossSprite, comingSoonSprite, portalSprite)
