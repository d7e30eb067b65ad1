/*
 * Lists the panel IDs once, as pairs of name and number, and hands them to THORNVALE_ENUM for
 * PanelID.
 */
#pragma once
// The game's screens, one member per panel.

#include "engine/core/EnumNames.h"

// The numbers run from 0 to 39 without a gap, and PanelManager uses them as array positions:
// Store, 12, takes slot 12. Each must be unique and below PanelManager::PanelCount.
#define THORNVALE_PANEL_IDS(X)                                                                                     \
    X(HUD, 0) X(MainMenu, 1) X(Settings, 2) X(Popups, 3) X(BattlefieldSetUp, 4) X(Currency, 5) X(Collection, 6)    \
    X(CollectionDetails, 7) X(EOR_Win, 8) X(EOR_Lose, 9) X(Nav, 10) X(Pregame, 11) X(Store, 12) X(Unlock, 13)      \
    X(Upgrade, 14) X(Challenges, 15) X(NewCard, 16) X(Splash, 17) X(Pause, 18) X(Flyouts, 19) X(Missions, 20)      \
    X(DailyQuestProgress, 21) X(VIP, 22) X(Loading, 23) X(OpeningPack, 24) X(TotalPacks, 25)                       \
    X(NewAnimalUnlock, 26) X(IdleRewards, 27) X(Debug, 28) X(EOR_WinBoss, 29) X(StageSelect, 30)                   \
    X(YearCounter, 31) X(Callouts, 32) X(FutureChallenges, 33) X(MergeFtue, 34) X(LuckyBoost, 35)                  \
    X(SpinWheel, 36) X(ToyPreview, 37) X(TouchEffects, 38) X(Forge, 39)
THORNVALE_ENUM(PanelID, int, THORNVALE_PANEL_IDS)
