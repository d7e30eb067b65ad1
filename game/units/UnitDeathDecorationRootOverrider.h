#pragma once
// A unit's death overrider: its own decoration root, asked before the unit dies (a resurrection totem
// heals the unit back to full instead).

#include <memory>
#include <tuple>

#include "game/units/DecorationRoot.h"

// The decoration root under the name a unit's death root is bound with.
class IUnitDeathDecorationRoot : public IDecorationRoot {};

class IUnitDeathOverrider {
public:
    virtual ~IUnitDeathOverrider() = default;
    // True when something took the death over; the unit then lives on.
    [[nodiscard]] virtual bool TryExecuteOverride() = 0;
};

class UnitDeathDecorationRootOverrider final : public IUnitDeathDecorationRoot, public IUnitDeathOverrider {
public:
    using Interfaces = std::tuple<IUnitDeathDecorationRoot, IUnitDeathOverrider>;

    explicit UnitDeathDecorationRootOverrider(std::shared_ptr<IDecorationRoot> innerRoot)
        : _innerRoot(std::move(innerRoot)) {}

    [[nodiscard]] bool TryExecuteOverride() override { return _innerRoot->TryExecute(); }
    [[nodiscard]] bool TryExecute() override { return _innerRoot->TryExecute(); }
    void AddOverrider(std::shared_ptr<IConditionalDecorator> decorator, DecorationLifetime lifetime) override {
        _innerRoot->AddOverrider(std::move(decorator), lifetime);
    }
    void RemoveOverrider(const IConditionalDecorator& decorator) override { _innerRoot->RemoveOverrider(decorator); }

private:
    std::shared_ptr<IDecorationRoot> _innerRoot;
};
