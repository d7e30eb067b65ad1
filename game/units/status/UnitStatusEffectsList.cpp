/*
 * Adds a status only when absent, so a duplicate changes nothing.
 */
#include "game/units/status/UnitStatusEffectsList.h"

bool UnitStatusEffectsList::Add(StatusEffect status) {
    if (_activeStatuses.Contains(status)) return false;
    _activeStatuses.Add(status);
    return true;
}
