/*
 * Lists the popup ids once, as name and value pairs, and turns the list into the PopupIDs enum,
 * whose names the log messages print through engine::EnumName.
 */
#pragma once
// The game's popups, by id.

#include "engine/core/EnumNames.h"

// Each value is also the popup's slot in PopupManager's array, so values must be unique,
// non-negative and below PopupManager::PopupCount. MergeFail, for example, uses slot 23. A popup
// with a value outside that range is skipped at start, and requests for it are dropped.
#define THORNVALE_POPUP_IDS(X)                                                                                  \
    X(Default, 0) X(Rate, 1) X(VIPRewards, 2) X(ChestOpen, 3) X(IdleRewards, 4) X(LockedAnimal, 5)              \
    X(LocalNotifications, 6) X(YesNo, 7) X(NotEnoughCurrency, 8) X(SellConfirmation, 9) X(NewChallenge, 10)     \
    X(VIPPurchase, 11) X(LockedChallenge, 12) X(AdWarning, 13) X(LockedTree, 14) X(WhatsNew, 15)                \
    X(CurrentBonuses, 16) X(AcornSources, 17) X(SalePopup, 18) X(OfferwallRewards, 19) X(MiniStore, 20)         \
    X(StableExpansion, 21) X(IdleFull, 22) X(MergeFail, 23) X(MergeAll, 24) X(ErrorCompensation, 25)            \
    X(NewVersion, 26) X(GenericReward, 27) X(Credits, 28) X(FppBundle, 29) X(BeginnerPack, 30) X(PremiumPack, 31) \
    X(RewardRates, 32) X(WouldYouRather, 33) X(PurchaseEnergy, 34) X(OkClose, 35) X(DebugPassword, 36)          \
    X(Account, 37) X(SaveGameConflict, 38) X(CloudSaveOffer, 39) X(LanguageChoose, 40) X(ConnectionIssues, 41)  \
    X(Loading, 42) X(ResourceReady, 43) X(BlockedResource, 44) X(ResourceDescription, 45)                       \
    X(ResourceChangeWarning, 46) X(NewResourceUnlocked, 47) X(Aug2023IapErrorApology, 48)                       \
    X(Aug2023IapErrorCompensation, 49)
THORNVALE_ENUM(PopupIDs, int, THORNVALE_POPUP_IDS)
#undef THORNVALE_POPUP_IDS
