#pragma once
// A unit's active buffs: one entry per buff id, in order of addition. Timed entries expire in the frame
// their end time is reached; every addition and removal runs the unit's effect handlers in binding order
// (damage, healing, stats, status). The unit's container makes it with the unit, initialises it once,
// ticks it every frame while the unit's object is active and disposes it with the unit.

#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/di/Inject.h"
#include "engine/core/di/Lifecycle.h"
#include "engine/core/reactive/ReactiveCollection.h"
#include "engine/core/reactive/ReactiveProperty.h"
#include "game/core/DisposableObject.h"
#include "game/units/IUnitBuffs.h"
#include "game/units/buffs/IActiveBuffInfo.h"
#include "game/units/buffs/IBuffEffectsHandler.h"
#include "game/units/buffs/TimerInfo.h"

class UnitBuffs final : public DisposableObject,
                        public IUnitBuffs,
                        public engine::di::IInitializable,
                        public engine::di::ITickable,
                        public engine::di::IDisposableService {
public:
    using Interfaces = std::tuple<IUnitBuffs>;
    using Dependencies = std::tuple<engine::di::InjectAllLocal<IBuffEffectsHandler>>;

    class ActiveBuff final : public IActiveBuffInfo {
    public:
        ActiveBuff(std::shared_ptr<const IBuffData> data, TimerInfo timer)
            : _data(std::move(data)), _durationTimer(timer) {}

        [[nodiscard]] const std::shared_ptr<const IBuffData>& Data() const override { return _data; }
        [[nodiscard]] const engine::rx::IReadOnlyReactiveProperty<TimerInfo>& DurationTimer() const override {
            return _durationTimer;
        }
        void SetTimer(TimerInfo timer) { _durationTimer.SetValue(timer); }

    private:
        std::shared_ptr<const IBuffData> _data;
        engine::rx::ReactiveProperty<TimerInfo> _durationTimer;
    };

    explicit UnitBuffs(std::vector<std::shared_ptr<IBuffEffectsHandler>> effectsHandlers);
    ~UnitBuffs() override;

    [[nodiscard]] const engine::rx::IReadOnlyReactiveCollection<std::shared_ptr<IActiveBuffInfo>>& ActiveBuffs()
        const override {
        return _activeBuffsView;
    }
    std::shared_ptr<IActiveBuffInfo> AddBuff(std::shared_ptr<const IBuffData> buff) override;
    std::shared_ptr<IActiveBuffInfo> AddBuff(std::shared_ptr<const IBuffData> buff, float duration) override;
    bool RemoveBuff(const IBuffData& buff) override;
    void RemoveAllBuffs() override;

    // Subscribes the handlers to additions and removals; once.
    void Initialize() override;
    // Removes every finite entry whose end time is at or before now.
    void Tick() override;
    void Dispose() override;

private:
    [[nodiscard]] std::shared_ptr<ActiveBuff> Find(const IBuffData& buff) const;
    void RefreshTickIdle();

    // The mirror that ActiveBuffs shows, kept in step with _activeBuffs by a one-way binding.
    engine::rx::ReactiveCollection<std::shared_ptr<IActiveBuffInfo>> _activeBuffsView;
    engine::rx::ReactiveCollection<std::shared_ptr<ActiveBuff>> _activeBuffs;
    std::vector<std::shared_ptr<IBuffEffectsHandler>> _effectsHandlers;
    float _earliestEnd = 0.0f;  // no timed entry ends before this game time
    bool _isInitialized = false;
};
