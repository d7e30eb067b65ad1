#pragma once
// The on-screen tag over a dragged squad: the unit's name and rank stars (none for a totem); a stand-in
// until the menu screens land. It keeps what it was last told to show.

#include "engine/core/Component.h"
#include "game/units/UnitEnums.h"

class AnimalInfoPreviewOnScreen final : public engine::Component {
public:
    AnimalInfoPreviewOnScreen() { SkipFrameCallbacks(); }

    void UpdateInfo(int unitID, int rank, UnitTypes type) {
        shownUnitID = unitID;
        shownRank = rank;
        showsStars = type != UnitTypes::Totem;
    }

    int shownUnitID = -1;
    int shownRank = 0;
    bool showsStars = false;
};
