/*
 * Gives a melee unit a chance to bite in place of its attack and heal itself by the bite.
 * UseSpecial starts two things that run side by side: the perk animation, whose TriggerPerkEvent
 * deals the damage and heals, and ChompRoutine, which only flies the heal effect from the target
 * to the unit. EndChomp brings the effect home and is shared by the routine's end, Deactivate and
 * OnDisable. The second class adds a bite sound to the same behaviour.
 */
#include "game/units/perks/Unit_SpartanArmy.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Time.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "engine/core/audio/AudioPlayer.h"
#include "game/units/AnimationEventRelay.h"
#include "game/units/perks/PerkSupport.h"

namespace {
constexpr int soundEventIndex = 2;
}  // namespace

void Unit_SpartanArmy::Awake() {
    chompFX = MakePerkEffect(*this, "ChompFX", {0.0f, 1.0f, 0.5f});
    healFX = MakePerkEffect(*this, "HealFX");
    engine::GameObject* destination = MakePerkEffect(*this, "HealFXDestination", {0.0f, 1.0f, 0.0f});
    destination->SetActive(true);
    healFXDestination = destination;
    Unit::Awake();
}

void Unit_SpartanArmy::GetReferences() {
    Unit::GetReferences();
    // Only while the effect hangs under its parent: during a flight it has none.
    const engine::GameObject* heal = healFX.Get();
    // Storing null here would leave EndChomp with no parent to hang the effect back under.
    if (heal != nullptr && heal->Parent() != nullptr) healParent = heal->Parent();
}

void Unit_SpartanArmy::ReadPerkValues(const engine::Json& values) {
    PerkValueReader reader(values, engine::DemangledTypeName(typeid(*this)));
    reader.Read("chanceToChomp", chanceToChomp);
    reader.Read("percentHealed", percentHealed, PerkValueReader::Range::NotNegative);
    reader.Read("healMoveTime", healMoveTime, PerkValueReader::Range::NotNegative);
    reader.Read("basedOnHealth", basedOnHealth);
    reader.Read("perkAudio", perkAudio);
    reader.ReportUnknownMembers();
}

void Unit_SpartanArmy::StartAttack() {
    if (CanUsePerk() && PerkChancePasses(chanceToChomp, false)) {
        UseSpecial();
        return;
    }
    Unit::StartAttack();
}

void Unit_SpartanArmy::UseSpecial() {
    if (IsBoss()) return;
    Unit::UseSpecial();
    PlayPerkAnimation(true);
    // An earlier flight still running goes on; only the latest is kept.
    if (GetGameObject().ActiveInHierarchy()) chompRoutine = StartRoutine(ChompRoutine(this));
}

engine::Routine Unit_SpartanArmy::ChompRoutine(Unit_SpartanArmy* self) {
    RestartEffect(self->chompFX);
    // Detached so that the unit's own movement does not drag the effect along while the routine
    // places it in world space.
    if (engine::GameObject* heal = self->healFX.Get()) heal->GetTransform().SetParent(nullptr);
    float timer = 0.0f;
    const Unit* target = self->TargetAnimal();
    if (target == nullptr) co_return;  // the heal effect stays off and away until EndChomp
    // The position is copied before the first wait, and the target is not touched afterwards,
    // since it may be gone by a later frame.
    const engine::Vector3 start = target->Position();
    if (engine::GameObject* heal = self->healFX.Get()) {
        heal->GetTransform().SetPosition(start);
        heal->SetActive(true);
    }
    co_await engine::NextFrame();
    while (timer < self->healMoveTime) {
        timer += engine::Time::DeltaTime();
        const engine::GameObject* destination = self->healFXDestination.Get();
        // Read anew every frame, so the effect homes in on a unit that moves.
        const engine::Vector3 end = destination != nullptr ? destination->GetTransform().Position() : self->Position();
        if (engine::GameObject* heal = self->healFX.Get()) {
            // The clamp stops the last frame from overshooting: 0.6 of 0.5 seconds would give 1.2.
            // A healMoveTime of 0 never enters the loop, so nothing is divided by it.
            heal->GetTransform().SetPosition(
                engine::Vector3::Lerp(start, end, std::clamp(timer / self->healMoveTime, 0.0f, 1.0f)));
        }
        co_await engine::NextFrame();
    }
    self->EndChomp();
}

void Unit_SpartanArmy::EndChomp() {
    engine::GameObject* heal = healFX.Get();
    // May be called with no flight under way or several times in a row; an effect already under
    // its parent is only switched off.
    if (heal == nullptr || heal->IsPendingDestroy()) return;
    heal->SetActive(false);
    engine::GameObject* parent = healParent.Get();
    if (parent == nullptr || parent->IsPendingDestroy() || heal->Parent() == parent) return;
    heal->GetTransform().SetParent(&parent->GetTransform());
    // The flight left it somewhere in the world; this puts it back at its parent's origin.
    heal->GetTransform().localPosition = engine::Vector3::Zero();
}

void Unit_SpartanArmy::TriggerPerkEvent() {
    Unit* target = LiveTargetOf(*this);
    if (target == nullptr) return;
    target->Damage(damage, this, UnitTypes::Meelee);
    const float base = basedOnHealth ? maxHealth : damage;
    // percentHealed is a fraction. With 0.5, maxHealth 100 and damage 20, the heal is 50 when
    // based on health and 10 otherwise; from 80 health the first stops at 100.
    health = std::clamp(health + percentHealed * base, 0.0f, maxHealth);
}

void Unit_SpartanArmy::Deactivate() {
    Unit::Deactivate();
    // Stopped before EndChomp, or the routine would go on moving the effect after it was put back.
    if (chompRoutine) StopRoutine(chompRoutine);
    chompRoutine = {};
    EndChomp();
}

void Unit_SpartanArmy::OnDisable() {
    Unit::OnDisable();
    SetEffectActive(chompFX, false);
    EndChomp();
}

void Unit_SpartanArmy::OnDestroy() {
    // A heal effect in flight hangs at the scene's root and would outlive the unit.
    if (engine::GameObject* heal = healFX.Get()) engine::World::Destroy(heal);
    healFX = nullptr;
    Unit::OnDestroy();
}

void Unit_TRex::SetMeshContainer(const engine::Prefab& meshTemplate) {
    Unit_SpartanArmy::SetMeshContainer(meshTemplate);
    AnimationEventRelay* relay = animationEventRelay.Get();
    if (relay == nullptr) return;
    // The callback holds a handle instead of a bare pointer, so an event that comes after the unit
    // is gone finds null and does nothing.
    engine::Handle<Unit_TRex> self = this;
    relay->SubcribeToEvent(soundEventIndex, [self] {
        Unit_TRex* trex = self.Get();
        if (trex == nullptr) return;
        // Noted when the sound plays, so that OnDisable knows what to stop; it stays empty until a
        // first bite event.
        trex->attackSfx = "SFX_TRex";
        engine::Audio::Player().Play(trex->attackSfx);
    });
}

void Unit_TRex::OnDisable() {
    Unit_SpartanArmy::OnDisable();
    if (!attackSfx.empty() && engine::Audio::Player().IsPlaying(attackSfx)) engine::Audio::Player().Stop(attackSfx);
    attackSfx.clear();
}
