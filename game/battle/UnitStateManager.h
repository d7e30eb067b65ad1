#pragma once
// Where each owned unit is, by army id: free in the barracks, placed on the field or working in the forge.
// The states are not saved: the frame after start-up they are rebuilt from the saved army and formation,
// and what was asked for before then (a forge slot re-assigning its saved worker) is applied on top.

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/core/di/Lifecycle.h"
#include "game/battle/IUnitStateManager.h"

class ArmyManager;
class ISaveManager;

class UnitStateManager final : public IUnitStateManager, public engine::di::IInitializable {
public:
    using Interfaces = std::tuple<IUnitStateManager>;
    using Dependencies = std::tuple<ISaveManager>;

    // Follows the army's additions and removals: the given army, else the registry's.
    explicit UnitStateManager(std::shared_ptr<ISaveManager> saveManager, ArmyManager* army = nullptr);
    ~UnitStateManager() override;
    UnitStateManager(const UnitStateManager&) = delete;
    UnitStateManager& operator=(const UnitStateManager&) = delete;

    // Starts the initialisation, which ends on the next frame, and returns at once.
    void Initialize() override;

    // Before initialisation the request is kept (a later one for the same army id replaces it).
    void SetUnitState(int armyId, UnitInArmyState state) override;
    // An army id the map does not hold is Free; before initialisation, the state asked for, else Free.
    [[nodiscard]] UnitInArmyState GetUnitState(int armyId) const override;

    void OnAddedToArmy(int armyId);
    void OnRemovedFromArmy(int armyId);

    [[nodiscard]] bool IsInitialized() const { return _isInitialized; }

private:
    static engine::Task<void> InitializeAsync(UnitStateManager* self, engine::CancellationToken token);
    void BuildStates();

    std::shared_ptr<ISaveManager> _saveManager;
    bool _isInitialized = false;
    std::map<int, UnitInArmyState> _unitsStates;
    // In the order first asked for; a later request for the same army id overwrites in place.
    std::vector<std::pair<int, UnitInArmyState>> _preInitRequests;
    engine::Handle<ArmyManager> _army;
    int _addedHandler = 0;
    int _removedHandler = 0;
    engine::CancellationTokenSource _lifetime;
};
