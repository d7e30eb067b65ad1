#pragma once
// Decorators, started by Container::Decorate<IFoo>():
//
//   container.Decorate<IForgePurchases>().With<TutorialForgePurchases>().WithArguments<TutorialFlags>();
//   container.Decorate<IFoo>().With([](std::shared_ptr<IFoo> inner, Container&) { return Wrap(inner); });
//
// A decorator wraps the object that a binding of the same container gives for that type (and id): the
// wrapper's constructor takes the inner object first, then its WithArguments (or its Dependencies). Several decorators apply in
// the order they were declared, the last one outermost. A shared binding is decorated once and the wrapper
// is shared too; a transient one is decorated on every resolve.

#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/TypeName.h"
#include "engine/core/di/Arguments.h"
#include "engine/core/di/Binding.h"
#include "engine/core/di/ResolveError.h"

namespace engine::di {

class Container;

template <typename T, typename D>
class DecoratorWithBuilder final {
public:
    explicit DecoratorWithBuilder(std::shared_ptr<detail::Decorator> decorator) : _decorator(std::move(decorator)) {
        if constexpr (detail::HasDependencies<D>) {
            SetRecipe(detail::DependencyMarkers_t<D>{});
        } else if constexpr (std::is_constructible_v<D, std::shared_ptr<T>>) {
            SetRecipe(std::tuple<>{});
        } else {
            _decorator->name = engine::TypeName<D>();
            _decorator->wrap = [](const detail::ErasedPtr&, Container&) -> detail::Decorated {
                throw ResolveError("engine::di: decorator " + engine::TypeName<D>() +
                                       " needs more than the inner object: give WithArguments",
                                   engine::TypeName<T>(), "");
            };
        }
    }

    template <typename... Specs>
    DecoratorWithBuilder& WithArguments() {
        SetRecipe(std::tuple<detail::MarkerFor_t<Specs>...>{});
        return *this;
    }
    template <typename... Values>
        requires(sizeof...(Values) > 0)
    DecoratorWithBuilder& WithArguments(Values&&... values) {
        SetRecipe(std::tuple<std::decay_t<Values>...>(std::forward<Values>(values)...));
        return *this;
    }

private:
    template <typename Tuple>
    void SetRecipe(Tuple specs) {
        static_assert(std::is_convertible_v<D*, T*>, "a decorator must derive from the type it decorates");
        _decorator->name = engine::TypeName<D>();
        _decorator->wrap = [specs = std::move(specs)](const detail::ErasedPtr& inner,
                                                      Container& owner) -> detail::Decorated {
            std::shared_ptr<D> wrapper = detail::Construct<D>(owner, specs, std::static_pointer_cast<T>(inner));
            detail::Decorated result;
            result.asContract = std::shared_ptr<T>(wrapper);
            if constexpr (std::is_convertible_v<D*, IDisposableService*>) result.disposable = wrapper;
            result.name = engine::TypeName<D>();
            return result;
        };
    }

    std::shared_ptr<detail::Decorator> _decorator;
};

template <typename T>
class DecoratorBuilder final {
public:
    using Registrar = std::function<std::shared_ptr<detail::Decorator>(std::string id)>;

    explicit DecoratorBuilder(Registrar registrar) : _registrar(std::move(registrar)) {}

    // Decorates only the bindings of T with this id.
    DecoratorBuilder& WithId(std::string id) {
        _id = std::move(id);
        return *this;
    }

    template <typename D>
    DecoratorWithBuilder<T, D> With() {
        return DecoratorWithBuilder<T, D>(_registrar(_id));
    }

    // method(std::shared_ptr<T> inner, Container&) returning the std::shared_ptr<T> to give instead.
    template <typename Fn>
    void With(Fn method) {
        std::shared_ptr<detail::Decorator> decorator = _registrar(_id);
        decorator->name = "a decorator function of " + engine::TypeName<T>();
        decorator->wrap = [method = std::move(method)](const detail::ErasedPtr& inner,
                                                       Container& owner) mutable -> detail::Decorated {
            detail::Decorated result;
            result.asContract = std::shared_ptr<T>(method(std::static_pointer_cast<T>(inner), owner));
            return result;
        };
    }

private:
    Registrar _registrar;
    std::string _id;
};

}  // namespace engine::di
