#pragma once
// The records and kinds the reward economy hands around: card packs, ticket rewards, the last opened
// chest, the popup's reward kinds and the spin wheel's wedges.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Json.h"
#include "game/progression/ChestTypes.h"
#include "game/progression/Currency.h"
#include "game/units/UnitEnums.h"

#define THORNVALE_CARD_PACK_TYPES(X) X(Basic, 0) X(Super, 1)
THORNVALE_ENUM(CardPackTypes, int, THORNVALE_CARD_PACK_TYPES)

#define THORNVALE_REWARD_TYPES(X) X(Card, 0) X(Chest, 1) X(CardPack, 2) X(Currency, 3)
THORNVALE_ENUM(RewardTypes, int, THORNVALE_REWARD_TYPES)

// The generic reward popup's kinds; they index the popup's images.
#define THORNVALE_LEVEL_REWARDS(X) X(Coins, 0) X(Gems, 1) X(BasicChest, 2) X(EpicChest, 3)
THORNVALE_ENUM(LevelRewards, int, THORNVALE_LEVEL_REWARDS)

#define THORNVALE_SPIN_WHEEL_REWARD_TYPES(X) X(Currency, 0) X(Animal, 1)
THORNVALE_ENUM(SpinWheelRewardType, int, THORNVALE_SPIN_WHEEL_REWARD_TYPES)

// One of the day's ticket rewards, reached at a share of the day's tickets.
struct TicketRewardItem {
    int ticketUnlockThreshold = 0;  // percent of the day's total tickets
    RewardTypes reward = RewardTypes::Card;
    CardPackTypes cardPackType = CardPackTypes::Basic;
    ::Currency currencyType = ::Currency::Coins;
    int currencyAmount = 0;
    ChestTypes chestType = ChestTypes::BasicChest;
};

// The last chest opened: what the reveal and summary screens show.
struct ChestInfo {
    ChestTypes type = ChestTypes::BasicChest;
    std::vector<int> animals;
    int rank = 1;
};

// One wedge of the spin wheel.
struct SpinWheelReward {
    std::string ItemID;      // the wedge's name, in the award's log line
    float Chance = 0.0f;     // weight in the pick
    std::string Icon;        // picture, by sprite name
    SpinWheelRewardType RewardType = SpinWheelRewardType::Currency;
    ::Currency CurrencyType = ::Currency::Coins;
    std::vector<int> CurrencyAmounts;  // by the store's coin-reward stage
    ::AnimalRarity AnimalRarity = ::AnimalRarity::Normal;
    int AnimalRank = 1;
};

// The opened-packs history: each pack's type and its units in draw order.
using OpenedPack = std::pair<CardPackTypes, std::vector<int>>;

THORNVALE_JSON_TYPE(TicketRewardItem, ticketUnlockThreshold, reward, cardPackType, currencyType, currencyAmount,
                    chestType)
THORNVALE_JSON_TYPE(SpinWheelReward, ItemID, Chance, Icon, RewardType, CurrencyType, CurrencyAmounts, AnimalRarity,
                    AnimalRank)
