#pragma once
// The floating numbers over the battlefield: pooled coin amounts, damage and heal numbers and merge stars,
// and the rank stars over the player's units (made and destroyed each time), all under one parent object
// of the UI. World points are mapped into the reference rectangle through the battle-area camera.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/ui/Canvas.h"
#include "game/ui/CurrencyFlyout.h"
#include "game/ui/StarsFlyout.h"
#include "game/ui/UI_AnimalRankFlyout.h"
#include "game/ui/UI_DamageFlyout.h"
#include "game/units/CurrencyAndType.h"

class UnitData;

class FlyoutManager final : public engine::Component {
public:
    FlyoutManager() { SkipFrameCallbacks(); }

    static inline engine::Handle<FlyoutManager> instance;

    // Editor data. Empty templates take the built-in ones; an unset parent is an object of the manager's own.
    engine::Handle<engine::GameObject> flyoutParent;
    engine::Prefab currencyFlyoutPrefab;
    engine::Prefab damageFlyoutPrefab;
    engine::Prefab animalRankFlyoutPrefab;
    engine::Prefab mergeStarsPrefab;
    int currencyFlyoutPoolSize = 5;
    int damageFlyoutsPoolSize = 20;
    int mergeStarsPoolSize = 3;

    std::vector<engine::Handle<CurrencyFlyout>> currencyFlyoutPool;
    std::vector<engine::Handle<engine::GameObject>> currencyFlyoutTargets;
    int currencyFlyoutIndex = 0;
    std::vector<engine::Handle<StarsFlyout>> starsFlyoutPool;
    std::map<const StarsFlyout*, engine::Handle<engine::GameObject>> starsFlyoutTargets;
    int starsFlyoutIndex = 0;
    std::vector<engine::Handle<UI_DamageFlyout>> damageFlyoutsPool;  // a stack: the back is the top
    bool damageAndLevelsIsOn = false;
    engine::Handle<engine::UICanvas> parentCanvas;
    std::vector<engine::Handle<StarsFlyout>> currentMergePreviewFlyouts;
    engine::Vector2 CurrencySpawnPoint{};

    void Awake() override;

    void Initialise();
    StarsFlyout& AddToStarsPool();
    UI_DamageFlyout& GetNewDamageFlyout();
    void ReturnDamageFlyout(UI_DamageFlyout& flyout);
    UI_AnimalRankFlyout& GetNewAnimalRankFlyout();
    StarsFlyout& GetStarsFlyout();
    void ShowCurrencyFlyout(const engine::Transform& target, Currency type, int amount);
    void ShowStarsFlyout(const engine::Transform& target, int rank, int unitId, const UnitData& data);
    void ShowMergePreview(const engine::Transform& target, int rank, int unitId, const UnitData& data);
    void ClearMergeFlyouts();
    void ToggleAllFlyouts(bool isActive);
    void ClearAllFlyouts();
    void UpdateFlyoutPositions();

    // A world point as a position in the flyout parent (the reference rectangle, its centre at 0).
    [[nodiscard]] static engine::Vector3 CanvasPosition(engine::Vector3 world);

    // What the manager was asked to do, for diagnostics: "ShowCurrencyFlyout <target> Coins 5", ...
    [[nodiscard]] const std::vector<std::string>& Calls() const { return _calls; }
    [[nodiscard]] int CallCount(const std::string& call) const;
    // Every damage flyout handed out since the last ClearAllFlyouts, in order.
    [[nodiscard]] const std::vector<engine::Handle<UI_DamageFlyout>>& DamageFlyouts() const { return _handedOut; }

private:
    engine::GameObject& Parent();
    engine::GameObject& Make(const engine::Prefab& prefab, const engine::Prefab& fallback);
    UI_DamageFlyout& MakeDamageFlyout();
    void Note(std::string call);

    std::vector<std::string> _calls;
    std::vector<engine::Handle<UI_DamageFlyout>> _handedOut;
};
