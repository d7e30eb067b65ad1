/*
 * Plays a unit's effects by looking up the slot for an effect kind, finding its pivot and emitting
 * through the shared pool. The last instance emitted for each kind is kept in localInstances,
 * which toggling, resetting and freeing all work on. Whether a kept instance is reused depends on
 * the behaviour of its pool.
 */
#include "game/units/UnitFXController.h"

#include "engine/core/GameObject.h"

namespace {

// Does no range check: a negative value would become a huge index, so callers test the range first
// or pass a fixed kind.
std::size_t IndexOf(AnimalPFX type) { return static_cast<std::size_t>(engine::ToUnderlying(type)); }

}  // namespace

void UnitFXController::ToggleFX(AnimalPFX type, bool on) {
    const int index = engine::ToUnderlying(type);
    if (index < 0 || index >= static_cast<int>(pfxContainers.size())) return;
    const PFXContainer& slot = pfxContainers[IndexOf(type)];
    if (slot.pfx == FXTypes::None || !effects) return;
    engine::GameObject* pivot = Pivot(slot.pivot);
    engine::Transform& at = pivot != nullptr ? pivot->GetTransform() : GetTransform();

    // Only effects of growing pools are looked up again: a recycling pool may have handed the object on.
    engine::GameObject* instance = nullptr;
    const bool expanding = effects->GetPoolBehaviourType(slot.pfx) == PoolBehaviourType::Expand;
    if (expanding) {
        auto it = localInstances.find(type);
        if (it != localInstances.end()) instance = it->second.Get();
    }
    // With a pool that doesn't expand, instance is still null here: switching on emits a new
    // effect each time, and switching off falls through to the return below and leaves the effect
    // running.
    if (on && instance == nullptr) {
        instance = effects->EmitFX(slot.pfx, at.Position(), &at, slot.attachToTransform);
        if (instance == nullptr) return;
        localInstances[type] = instance;
        // Scale is applied only on emission; a reused instance keeps the scale it had.
        if (slot.useScaling) instance->GetTransform().localScale = {pfxScale, pfxScale, pfxScale};
        return;
    }
    if (instance == nullptr) return;
    // Switching off before on makes an already active instance start over.
    instance->SetActive(false);
    if (on) instance->SetActive(true);
}

void UnitFXController::ResetFX() {
    for (auto& [type, instance] : localInstances) {
        if (engine::GameObject* live = instance.Get()) live->SetActive(false);
    }
}

void UnitFXController::FreeLocalInstances() {
    for (auto& [type, instance] : localInstances) {
        // The kind is read from the slot as it is now, not remembered from emission.
        if (effects) effects->FreeFXInstance(GetFXType(type), instance.Get());
    }
    localInstances.clear();
}

FXTypes UnitFXController::GetFXType(AnimalPFX type) const {
    const int index = engine::ToUnderlying(type);
    if (index < 0 || index >= static_cast<int>(pfxContainers.size())) return FXTypes::None;
    return pfxContainers[IndexOf(type)].pfx;
}

// Merge has value 2, so a shorter list grows to three slots, the new ones with default settings.
// Only the effect changes; pivot and flags stay.
void UnitFXController::SetRarity(AnimalRarity rarity) {
    if (pfxContainers.size() <= IndexOf(AnimalPFX::Merge)) pfxContainers.resize(IndexOf(AnimalPFX::Merge) + 1);
    FXTypes merge = FXTypes::AnimalMergeCommon;
    if (rarity == AnimalRarity::Epic) merge = FXTypes::AnimalMergeEpic;
    if (rarity == AnimalRarity::Legendary) merge = FXTypes::AnimalMergeLegendary;
    pfxContainers[IndexOf(AnimalPFX::Merge)].pfx = merge;
}

void UnitFXController::ToggleModifierFX(int index, bool on, bool buff) {
    const std::vector<AnimalPFX>& list = buff ? buffModifiers : debuffModifiers;
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    ToggleFX(list[static_cast<std::size_t>(index)], on);
}

engine::GameObject* UnitFXController::Pivot(PfxPivots pivot) const {
    const int index = engine::ToUnderlying(pivot);
    if (index < 0 || index >= static_cast<int>(pivots.size())) return nullptr;
    return pivots[static_cast<std::size_t>(index)].Get();
}

// An instance that was toggled off still counts, since its entry is kept until freed.
bool UnitFXController::HasInstance(AnimalPFX type) const {
    auto it = localInstances.find(type);
    return it != localInstances.end() && it->second.Get() != nullptr;
}
