/*
 * Runs the warp from Init to the caller's callback. SetAreas must come before Init, because the
 * year count started there reads both eras. Init then either shows the first unit model and waits
 * for outside calls to NextUnit and End, or starts a timer that calls End itself. Both ways meet
 * in End, which fades the screen to white and hands over to EndCallback, where the stored callback
 * is run and the white is cleared.
 */
#include "game/world/VortexController.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/audio/AudioPlayer.h"
#include "engine/core/render/Color.h"
#include "engine/core/render/ParticleSystem.h"
#include "game/battle/AreaManager.h"
#include "game/core/MasterManager.h"
#include "game/progression/FTUEManager.h"
#include "game/screens/UI_YearCounter.h"
#include "game/ui/FullscreenTransition.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UIManager.h"
#include "game/units/UnitMeshContainer.h"
#include "game/world/EnvironmentAreaContainer.h"

namespace {

void SetShown(const engine::Handle<UnitMeshContainer>& model, bool shown) {
    if (UnitMeshContainer* mesh = model.Get()) mesh->GetGameObject().SetActive(shown);
}

}  // namespace

void VortexController::SetAreas(Areas fromArea, Areas toArea) {
    _fromArea = fromArea;
    _toArea = toArea;
}

void VortexController::Init(std::function<void()> endCallback) {
    _callback = std::move(endCallback);
    // A timer left from an earlier warp would otherwise end the new one early.
    StopRoutine(_endRoutine);
    _endRoutine = {};
    const FTUEManager* ftue = Ftue();
    if (ftue != nullptr && ftue->IsInFTUECutscene()) {
        if (engine::GameObject* parent = unitsParent.Get()) parent->SetActive(true);
        _currentIndex = 0;
        for (std::size_t i = 0; i < units.size(); ++i) {
            UnitMeshContainer* mesh = units[i].Get();
            if (mesh == nullptr) continue;
            if (engine::GameObject* crown = mesh->crown.Get()) crown->SetActive(false);
            mesh->SetShadowVisible(false);
            mesh->GetGameObject().SetActive(i == 0);
        }
        // No timer is started on this path, so the warp lasts until something calls End.
        return;
    }
    if (engine::GameObject* parent = unitsParent.Get()) parent->SetActive(false);
    _endRoutine = StartRoutine(EndAfterDelay(warpDuration));
    PanelManager::EnablePanel(PanelID::YearCounter, false, false);
    StartYearCount();
    if (!warpLevelAudio.empty()) engine::Audio::Player().Play(warpLevelAudio);
}

void VortexController::StartYearCount() {
    UI_YearCounter* counter = YearCounter();
    ::AreaManager* areas = Manager();
    if (counter == nullptr || areas == nullptr) return;
    const EnvironmentAreaContainer* from = areas->GetEnvironmentAreaContainer(_fromArea);
    const EnvironmentAreaContainer* to = areas->GetEnvironmentAreaContainer(_toArea);
    if (from == nullptr || to == nullptr) return;
    // The starting year is set and drawn before the counter is shown, so it does not appear with
    // the year of an earlier warp.
    counter->currentYear = from->year;
    counter->UpdateCounterText();
    counter->GetGameObject().SetActive(true);
    // The count spans the delay and the fade to white: with the default durations, 0.1 + 0.5 = 0.6
    // seconds.
    counter->ChangeYear(to->year, warpFadeOutDuration + warpDuration);
}

engine::Routine VortexController::EndAfterDelay(float time) {
    co_await engine::WaitForSeconds(time);
    // Cleared before the call because End stops whatever routine this handle names, and here that
    // would be the one now running.
    _endRoutine = {};
    End();
}

void VortexController::End() {
    StopRoutine(_endRoutine);
    _endRoutine = {};
    // The fade can outlast this component, so the lambda holds a handle and checks it instead of
    // keeping a raw pointer.
    engine::Handle<VortexController> self(this);
    FullscreenTransition::TransitionIn(
        engine::Color::White(), 0.0f,
        [self] {
            if (VortexController* vortex = self.Get()) vortex->EndCallback();
        },
        warpFadeOutDuration);
}

void VortexController::EndCallback() {
    // Taken before it runs: a second end of the same warp (the delay and an animation event, say)
    // must not take the player through twice.
    std::function<void()> callback = std::exchange(_callback, nullptr);
    // Runs before TransitionOut is started, so what the callback changes is in place before the
    // white begins to clear.
    if (callback) callback();
    PanelManager::DisablePanel(PanelID::YearCounter, false, false);
    FullscreenTransition::TransitionOut(0.02f, nullptr, 0.1f);
}

void VortexController::NextUnit() {
    const int count = static_cast<int>(units.size());
    if (_currentIndex < 0 || _currentIndex >= count) return;
    SetShown(units[static_cast<std::size_t>(_currentIndex)], false);
    // The index may reach the unit count: with 3 units the third call hides the last model, sets
    // the index to 3 and returns without a flash, and later calls stop at the range check above.
    ++_currentIndex;
    if (_currentIndex >= count) return;
    if (engine::ParticleSystem* effect = flash.Get()) effect->Play();
    const engine::Handle<UnitMeshContainer>& next = units[static_cast<std::size_t>(_currentIndex)];
    SetShown(next, true);
    if (UnitMeshContainer* mesh = next.Get()) mesh->SetShadowVisible(false);
}

::AreaManager* VortexController::Manager() const {
    // A manager set on the component takes precedence over the registry's; the result can still be
    // null, which StartYearCount checks.
    if (::AreaManager* given = areaManager.Get()) return given;
    return MasterManager::AreaManager();
}

::FTUEManager* VortexController::Ftue() const {
    if (::FTUEManager* given = ftueManager.Get()) return given;
    return MasterManager::FTUEManager();
}

UI_YearCounter* VortexController::YearCounter() const {
    if (UI_YearCounter* given = yearCounter.Get()) return given;
    const UIManager* ui = MasterManager::UIManager();
    // The UI manager itself may be absent, and then there is no counter and the year count is
    // skipped.
    return ui != nullptr ? ui->yearCounter.Get() : nullptr;
}
