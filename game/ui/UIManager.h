/*
 * Holds a handle for each main screen and offers it as a plain pointer through an accessor. The
 * handles are public, so they can be assigned by hand as well as by Initialise, which overwrites
 * just those whose panel yields the component. Running Initialise again therefore refreshes what
 * it finds and never clears a reference. A handle that was not filled yields no screen, so callers
 * have to check the pointer before using it.
 */
#pragma once
// The screen registry: at start-up it takes the main screen components from their panels, so that other
// code reaches them as properties named after the screen type.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/menu/UI_MissionNotifier.h"
#include "game/screens/UI_AnimalInfoPanel.h"
#include "game/screens/UI_BattlefieldSetUp.h"
#include "game/screens/UI_CollectionScreen.h"
#include "game/screens/UI_CurrencyPanel.h"
#include "game/screens/UI_Debug.h"
#include "game/screens/UI_HUD.h"
#include "game/screens/UI_MainMenuScreen.h"
#include "game/screens/UI_MissionsScreen.h"
#include "game/screens/UI_Nav.h"
#include "game/screens/UI_NewAnimalUnlock.h"
#include "game/screens/UI_NewCard.h"
#include "game/screens/UI_RewardScreen.h"
#include "game/screens/UI_StageSelect.h"
#include "game/screens/UI_StoreScreen.h"
#include "game/screens/UI_ToyPreview.h"
#include "game/screens/UI_VIPInfo.h"
#include "game/screens/UI_YearCounter.h"

// Each accessor bears the name of the type it returns, and inside the class that name hides the
// global type. The leading :: on the fields and return types is therefore needed: without it,
// UI_HUD would mean the member function.
class UIManager final : public engine::Component {
public:
    // There is no per-frame work here: the references change only when Initialise runs or other
    // code assigns them.
    UIManager() { SkipFrameCallbacks(); }

    // Fills every reference from the panels of the screen manager, in the registry's order. A panel that is
    // missing, or lacks its screen component, leaves what was set before and is named in one error line.
    void Initialise();

    // The field names do not always follow the panel ids they are filled from: animalInfoPanel
    // comes from CollectionDetails, rewardMoment from Unlock and missionNotifier from
    // DailyQuestProgress.
    engine::Handle<::UI_CurrencyPanel> currencyPanel;
    engine::Handle<::UI_AnimalInfoPanel> animalInfoPanel;
    engine::Handle<::UI_RewardScreen> rewardMoment;
    engine::Handle<::UI_MainMenuScreen> mainMenuScreen;
    engine::Handle<::UI_HUD> uiHud;
    engine::Handle<::UI_BattlefieldSetUp> battleFieldSetup;
    engine::Handle<::UI_CollectionScreen> collectionScreen;
    engine::Handle<::UI_MissionsScreen> missionsScreen;
    engine::Handle<::UI_MissionNotifier> missionNotifier;
    engine::Handle<::UI_NewAnimalUnlock> newAnimalUnlock;
    engine::Handle<::UI_NewCard> newCard;
    engine::Handle<::UI_Nav> nav;
    engine::Handle<::UI_StageSelect> stageSelect;
    engine::Handle<::UI_StoreScreen> storeScreen;
    engine::Handle<::UI_ToyPreview> toyPreview;
    engine::Handle<::UI_YearCounter> yearCounter;
    engine::Handle<::UI_VIPInfo> vipInfo;
    engine::Handle<::UI_Debug> debugPanel;

    // The accessors resolve the handle anew on each call, so they reflect the current assignment;
    // a pointer kept by the caller does not follow later changes.
    [[nodiscard]] ::UI_CurrencyPanel* UI_CurrencyPanel() const { return currencyPanel.Get(); }
    [[nodiscard]] ::UI_AnimalInfoPanel* UI_AnimalInfoPanel() const { return animalInfoPanel.Get(); }
    [[nodiscard]] ::UI_RewardScreen* UI_RewardScreen() const { return rewardMoment.Get(); }
    [[nodiscard]] ::UI_MainMenuScreen* UI_MainMenuScreen() const { return mainMenuScreen.Get(); }
    [[nodiscard]] ::UI_HUD* UI_HUD() const { return uiHud.Get(); }
    [[nodiscard]] ::UI_BattlefieldSetUp* UI_BattlefieldSetUp() const { return battleFieldSetup.Get(); }
    [[nodiscard]] ::UI_CollectionScreen* UI_CollectionScreen() const { return collectionScreen.Get(); }
    [[nodiscard]] ::UI_MissionsScreen* UI_MissionsScreen() const { return missionsScreen.Get(); }
    [[nodiscard]] ::UI_MissionNotifier* UI_MissionNotifier() const { return missionNotifier.Get(); }
    [[nodiscard]] ::UI_NewAnimalUnlock* UI_NewAnimalUnlock() const { return newAnimalUnlock.Get(); }
    [[nodiscard]] ::UI_NewCard* UI_NewCard() const { return newCard.Get(); }
    [[nodiscard]] ::UI_Nav* UI_Nav() const { return nav.Get(); }
    [[nodiscard]] ::UI_StageSelect* UI_StageSelect() const { return stageSelect.Get(); }
    [[nodiscard]] ::UI_StoreScreen* UI_StoreScreen() const { return storeScreen.Get(); }
    [[nodiscard]] ::UI_ToyPreview* UI_ToyPreview() const { return toyPreview.Get(); }
    [[nodiscard]] ::UI_YearCounter* UI_YearCounter() const { return yearCounter.Get(); }
    [[nodiscard]] ::UI_VIPInfo* UI_VIPInfo() const { return vipInfo.Get(); }
    [[nodiscard]] ::UI_Debug* UI_Debug() const { return debugPanel.Get(); }
};
