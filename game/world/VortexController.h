#pragma once
// The warp cutscene between eras. Outside the first-run cutscene it shows the year counting from the
// era left to the era entered and ends after warpDuration with a white fade; in the first-run cutscene
// the cutscene's animation steps through the unit models (NextUnit) and ends the warp (End). Whatever
// ends it, the end callback runs once per Init.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/units/UnitEnums.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

class AreaManager;
class FTUEManager;
class UI_YearCounter;
class UnitMeshContainer;

class VortexController final : public engine::Component {
public:
    std::vector<engine::Handle<UnitMeshContainer>> units;
    engine::Handle<engine::ParticleSystem> flash;
    engine::Handle<engine::GameObject> unitsParent;
    float warpDuration = 0.5f;
    float warpFadeOutDuration = 0.1f;
    std::string warpLevelAudio;

    // Where the eras' years, the first-run state and the year counter come from; each falls back to
    // the registry's when left empty.
    engine::Handle<::AreaManager> areaManager;
    engine::Handle<::FTUEManager> ftueManager;
    engine::Handle<UI_YearCounter> yearCounter;

    void SetAreas(Areas fromArea, Areas toArea);
    // Starts the warp; a warp still running is replaced, its callback dropped.
    void Init(std::function<void()> endCallback);
    void NextUnit();
    void End();
    void EndCallback();
    engine::Routine EndAfterDelay(float time);

    [[nodiscard]] int CurrentIndex() const { return _currentIndex; }
    [[nodiscard]] Areas FromArea() const { return _fromArea; }
    [[nodiscard]] Areas ToArea() const { return _toArea; }
    [[nodiscard]] bool HasCallback() const { return static_cast<bool>(_callback); }

private:
    [[nodiscard]] ::AreaManager* Manager() const;
    [[nodiscard]] ::FTUEManager* Ftue() const;
    [[nodiscard]] UI_YearCounter* YearCounter() const;
    void StartYearCount();

    int _currentIndex = 0;
    std::function<void()> _callback;
    Areas _fromArea = Areas::Prehistoric;
    Areas _toArea = Areas::Prehistoric;
    engine::RoutineHandle _endRoutine;
};
