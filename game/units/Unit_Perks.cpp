/*
 * Decides whether a unit may use its perk, repeats the perk on a timer and plays its animation,
 * sounds and effects. The repeating routine calls UseSpecial after each wait until the unit is
 * Dead, and its handle is kept so that a restart can stop the earlier loop.
 */
#include "game/units/Unit.h"

#include <algorithm>

#include "engine/core/animation/Animator.h"
#include "engine/core/audio/AudioPlayer.h"
#include "game/battle/UnitPrefabContainer.h"
#include "game/progression/MissionManager.h"
#include "game/units/UnitEnvironment.h"
#include "game/units/UnitFXController.h"

// Player units qualify at any rank; enemies need the unlock rank or higher, so with
// rankPerkUnlockedAt at 3, rank 3 passes and rank 2 does not.
bool Unit::CanUsePerk() const {
    if (IsBoss() || isMenuAnimal()) return false;
    if (isPlayer) return true;
    return Rank() >= rankPerkUnlockedAt;
}

float Unit::ModifiedChanceForPerk(float chance) { return std::clamp(chance, 0.0f, 1.0f); }

void Unit::UseSpecial() {
    AddToMission(engine::ToUnderlying(Missions::TriggerPerks), 1);
    // Releases the agent so that a unit whose special allows movement keeps walking.
    if (movesDuringSpecial) PauseNavMeshAgent(false);
}

void Unit::StartUseSpecialRepeating(float seconds) {
    // Stopping the old loop first keeps two from running at once. On an inactive object the handle
    // stays empty.
    if (useSpecialRoutine) StopRoutine(useSpecialRoutine);
    useSpecialRoutine = {};
    if (GetGameObject().ActiveInHierarchy()) useSpecialRoutine = StartRoutine(RepeatSpecial(this, seconds));
}

engine::Routine Unit::RepeatSpecial(Unit* self, float seconds) {
    while (!self->Dead) {
        // A period of no time would repeat without end inside one frame: wait a frame at least.
        if (seconds > 0.0f) {
            co_await engine::WaitForSeconds(seconds);
        } else {
            co_await engine::NextFrame();
        }
        // The unit may have died during the wait, so Dead is tested again before the special
        // fires.
        if (self->Dead) break;
        self->UseSpecial();
    }
    self->useSpecialRoutine = {};
}

void Unit::PlayPerkAnimation(bool playAudio) {
    if (engine::Animator* animator = animalAnimator.Get()) animator->SetTrigger(PerkHash);
    if (playAudio) PlayPerkAudio();
}

void Unit::PlayPerkAudio() { PlaySound(perkAudio); }

void Unit::PlayPerkSecondaryAudio() { PlaySound(perkSecondaryAudio); }

void Unit::TogglePerkAudioLoop(bool on) {
    if (!perkLoopAudio.empty()) {
        if (on) {
            engine::Audio::Player().Play(perkLoopAudio);
        } else {
            engine::Audio::Player().Stop(perkLoopAudio);
        }
    }
    PlaySound(perkLoopEndAudio);
}

void Unit::PlayCharmPFX() {
    if (GetGameObject().ActiveInHierarchy()) (void)StartRoutine(CharmEffect(this));
}

engine::Routine Unit::CharmEffect(Unit* self) {
    self->ToggleFXOrWarn(AnimalPFX::Charm, true);
    co_await engine::WaitForSeconds(1.0f);
    self->ToggleFXOrWarn(AnimalPFX::Charm, false);
}

void Unit::PlayTauntPFX() { ToggleFX(AnimalPFX::Taunt, true); }
