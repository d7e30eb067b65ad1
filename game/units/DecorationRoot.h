#pragma once
// An ordered chain of conditional actions. The root runs them in turn until one takes over, and drops
// each by the lifetime rule it was added with. A unit's death asks such a chain before it goes ahead.

#include <memory>
#include <vector>

#include "engine/core/EnumNames.h"

// A small action that reports whether it acted (true: the decorated operation is taken over).
class IConditionalDecorator {
public:
    virtual ~IConditionalDecorator() = default;
    [[nodiscard]] virtual bool TryExecute() = 0;
};

#define THORNVALE_DECORATION_LIFETIMES(X) \
    X(UntilManuallyRemoved, 0) X(UntilSuccessFullyExecutedOnce, 1) X(UntilExecutedOnce, 2) X(UntilDecoratorFired, 3)
THORNVALE_ENUM(DecorationLifetime, int, THORNVALE_DECORATION_LIFETIMES)

class IDecorationRoot {
public:
    virtual ~IDecorationRoot() = default;
    // True when one of the decorators took the operation over.
    [[nodiscard]] virtual bool TryExecute() = 0;
    // Throws std::invalid_argument "Overrider is already added" for a decorator already present.
    virtual void AddOverrider(std::shared_ptr<IConditionalDecorator> decorator, DecorationLifetime lifetime) = 0;
    // Nothing when the decorator is absent.
    virtual void RemoveOverrider(const IConditionalDecorator& decorator) = 0;
};

class DecorationRoot final : public IDecorationRoot {
public:
    [[nodiscard]] bool TryExecute() override;
    void AddOverrider(std::shared_ptr<IConditionalDecorator> decorator, DecorationLifetime lifetime) override;
    void RemoveOverrider(const IConditionalDecorator& decorator) override;

    [[nodiscard]] int Count() const { return static_cast<int>(_overriders.size()); }

private:
    struct Entry {
        std::shared_ptr<IConditionalDecorator> decorator;
        DecorationLifetime lifetime = DecorationLifetime::UntilManuallyRemoved;
    };

    // In order of addition; each decorator at most once.
    std::vector<Entry> _overriders;
};
