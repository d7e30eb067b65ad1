/*
 * Defines the visual getters out of line, because `Data()->Id()` needs the full buff data type
 * included here.
 */
#include "game/screens/ActiveBuffViewModel.h"

#include "game/units/buffs/IBuffData.h"

std::string ActiveBuffViewModel::Icon() const { return _visuals->GetIcon(_info->Data()->Id()); }

engine::Color ActiveBuffViewModel::IconColor() const { return _visuals->GetIconColor(_info->Data()->Id()); }

std::string ActiveBuffViewModel::VfxPrefab() const { return _visuals->GetVfxPrefab(_info->Data()->Id()); }
