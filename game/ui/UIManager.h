#pragma once
// The screen registry; a stand-in until the UI framework lands.

#include "engine/core/Object.h"
#include "game/core/StandIn.h"
#include "game/screens/UI_BattlefieldSetUp.h"
#include "game/screens/UI_CurrencyPanel.h"
#include "game/screens/UI_HUD.h"
#include "game/screens/UI_NewCard.h"
#include "game/screens/UI_YearCounter.h"

class UIManager final : public StandInManager {
public:
    void Initialise() { Record("Initialise"); }
    engine::Handle<UI_CurrencyPanel> currencyPanel;

    // --- added for battle flow ---
    engine::Handle<UI_HUD> hud;
    engine::Handle<UI_BattlefieldSetUp> battlefieldSetUp;
    // --- added for areas and warp ---
    engine::Handle<UI_YearCounter> yearCounter;  // may be absent
    // --- added for rewards ---
    engine::Handle<UI_NewCard> newCard;  // may be absent
};
