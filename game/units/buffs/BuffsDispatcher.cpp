/*
 * Turns a buff id into a definition through the registry and a unit into its buff list through
 * UnitFacade, then leaves the change to that list. Applying and removing need both lookups to
 * succeed, and they try the definition first, so an unknown id returns before the unit is looked
 * at. Querying skips the registry and compares ids on the active entries.
 */
#include "game/units/buffs/BuffsDispatcher.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "game/core/Logger.h"
#include "game/units/IUnitBuffs.h"
#include "game/units/Unit.h"
#include "game/units/UnitFacade.h"
#include "game/units/buffs/IActiveBuffInfo.h"
#include "game/units/buffs/IBuffData.h"

namespace {

std::string NotFound(std::string_view buffId) { return fmt::format("Buff with id {} was not found", buffId); }

}  // namespace

IUnitBuffs* BuffsDispatcher::BuffsOf(const Unit& target) const {
    const UnitFacade* facade = target.GetComponent<UnitFacade>();
    IUnitBuffs* buffs = facade != nullptr ? facade->UnitBuffs().get() : nullptr;
    if (buffs == nullptr) {
        Logger::DebugLogError(*this, fmt::format("Unit {} has no buff list", target.GetGameObject().Name()));
    }
    return buffs;
}

void BuffsDispatcher::ApplyBuff(Unit& target, std::string_view buffId, std::optional<float> duration) {
    std::shared_ptr<const IBuffData> buff = _buffsRegistry->GetById(buffId);
    if (buff == nullptr) {
        Logger::DebugLogError(*this, NotFound(buffId), true);
        return;
    }
    IUnitBuffs* buffs = BuffsOf(target);
    if (buffs == nullptr) return;
    // A given duration, even 0, picks the overload that restarts the timer. Without one, a buff
    // already active keeps its timer: 5 seconds left stay 5 seconds.
    if (duration) {
        (void)buffs->AddBuff(std::move(buff), *duration);
    } else {
        (void)buffs->AddBuff(std::move(buff));
    }
}

bool BuffsDispatcher::RemoveBuff(Unit& target, std::string_view buffId) {
    const std::shared_ptr<const IBuffData> buff = _buffsRegistry->GetById(buffId);
    if (buff == nullptr) {
        Logger::DebugLog(*this, NotFound(buffId));
        return false;
    }
    IUnitBuffs* buffs = BuffsOf(target);
    // False also covers a known buff that was not active on the unit.
    return buffs != nullptr && buffs->RemoveBuff(*buff);
}

bool BuffsDispatcher::HasBuff(const Unit& target, std::string_view buffId) const {
    // Repeats the lookup instead of calling BuffsOf, which would log an error for a unit without a
    // list.
    const UnitFacade* facade = target.GetComponent<UnitFacade>();
    const IUnitBuffs* buffs = facade != nullptr ? facade->UnitBuffs().get() : nullptr;
    if (buffs == nullptr) return false;
    for (const auto& entry : buffs->ActiveBuffs()) {
        if (entry->Data()->Id() == buffId) return true;
    }
    return false;
}
