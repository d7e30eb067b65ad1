#pragma once
// Conditional decorators made from a function, with or without a state value handed to it.

#include <functional>
#include <memory>
#include <utility>

#include "game/units/DecorationRoot.h"

class AnonymousConditionalDecorator final {
public:
    AnonymousConditionalDecorator() = delete;

    template <typename T>
    class WithState final : public IConditionalDecorator {
    public:
        WithState(T state, std::function<bool(T&)> executeFunc)
            : _state(std::move(state)), _executeFunc(std::move(executeFunc)) {}
        [[nodiscard]] bool TryExecute() override { return _executeFunc ? _executeFunc(_state) : false; }

    private:
        T _state;
        std::function<bool(T&)> _executeFunc;
    };

    // TryExecute calls the function and returns its result (false for an empty function).
    [[nodiscard]] static std::shared_ptr<IConditionalDecorator> Create(std::function<bool()> executeFunc) {
        return std::make_shared<WithState<std::function<bool()>>>(
            std::move(executeFunc), [](std::function<bool()>& f) { return f ? f() : false; });
    }

    // TryExecute returns the function applied to the stored state.
    template <typename T>
    [[nodiscard]] static std::shared_ptr<WithState<T>> Create(T state, std::function<bool(T&)> executeFunc) {
        return std::make_shared<WithState<T>>(std::move(state), std::move(executeFunc));
    }
};
