#pragma once
// Two custom waits for routines: one that waits on several others, and one completed by hand.

#include <memory>
#include <vector>

#include "engine/core/Routine.h"

// Keeps waiting while at least one present element keeps waiting; asks them in order and stops at
// the first that does.
class CompositeYieldInstruction final : public engine::CustomYieldInstruction {
public:
    explicit CompositeYieldInstruction(std::vector<std::shared_ptr<engine::CustomYieldInstruction>> yield)
        : _yield(std::move(yield)) {}

    bool KeepWaiting() override {
        for (const auto& y : _yield) {
            if (y && y->KeepWaiting()) return true;
        }
        return false;
    }

private:
    std::vector<std::shared_ptr<engine::CustomYieldInstruction>> _yield;
};

// Waits until Complete() is called; the wait ends at the next poll.
class CustomYieldable final : public engine::CustomYieldInstruction {
public:
    void Complete() { _complete = true; }
    [[nodiscard]] bool IsComplete() const { return _complete; }
    bool KeepWaiting() override { return !_complete; }

private:
    bool _complete = false;
};
