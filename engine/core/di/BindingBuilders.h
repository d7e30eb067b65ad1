#pragma once
// The fluent binding statements that Container::Bind starts:
//
//   container.Bind<IFoo>().To<Foo>().WithArguments<IBar, IBaz>().AsSingle();
//   container.Bind<IFoo, IFooEvents, Foo>().To<Foo>().AsSingle();    // one Foo behind three types
//   container.Bind<IFoo>().WithId("fast").FromMethod([](Container& c) { return MakeFoo(c); });
//   container.Bind<ITutorial>().FromSubContainerResolve<Tutorial>(InstallTutorial).WithKernel();
//
// A statement is made when Bind is called; each call on a builder changes it. Without As... a statement
// is transient (a new object on every resolve), except FromInstance and FromSubContainerResolve, which
// always give the same object.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/TypeName.h"
#include "engine/core/di/Arguments.h"
#include "engine/core/di/Binding.h"

namespace engine::di {

class Container;

// WithId, scope and NonLazy, shared by the builders that allow them.
template <typename Derived>
class ScopeOptions {
public:
    Derived& WithId(std::string id) {
        _binding->id = std::move(id);
        return Self();
    }
    // One instance, made on first resolve (or by InitializeAll when it is non-lazy or has lifecycle roles).
    Derived& AsSingle() {
        _binding->scope = detail::Scope::Single;
        return Self();
    }
    Derived& AsCached() { return AsSingle(); }
    Derived& AsTransient() {
        _binding->scope = detail::Scope::Transient;
        return Self();
    }
    // Made by InitializeAll even when nothing asks for it.
    Derived& NonLazy() {
        _binding->isNonLazy = true;
        return Self();
    }

protected:
    explicit ScopeOptions(std::shared_ptr<detail::Binding> binding) : _binding(std::move(binding)) {}
    [[nodiscard]] detail::Binding& Record() const { return *_binding; }

private:
    Derived& Self() { return static_cast<Derived&>(*this); }

    std::shared_ptr<detail::Binding> _binding;
};

// After To<Impl>(): the constructor arguments of Impl.
template <typename Impl>
class ConcreteBuilder final : public ScopeOptions<ConcreteBuilder<Impl>> {
public:
    explicit ConcreteBuilder(std::shared_ptr<detail::Binding> binding)
        : ScopeOptions<ConcreteBuilder<Impl>>(std::move(binding)) {}

    // WithArguments<IBar, IBaz>(): Impl(shared_ptr<IBar>, shared_ptr<IBaz>). Plain types stand for Inject<T>;
    // the other markers of Inject.h may be listed too.
    template <typename... Specs>
    ConcreteBuilder& WithArguments() {
        SetRecipe(std::tuple<detail::MarkerFor_t<Specs>...>{});
        return *this;
    }

    // WithArguments(Inject<IBar>{"id"}, 3, PanelId::Forge): markers are resolved, other values passed as given.
    template <typename... Values>
        requires(sizeof...(Values) > 0)
    ConcreteBuilder& WithArguments(Values&&... values) {
        SetRecipe(std::tuple<std::decay_t<Values>...>(std::forward<Values>(values)...));
        return *this;
    }

private:
    template <typename Tuple>
    void SetRecipe(Tuple specs) {
        this->Record().create = [specs = std::move(specs)](Container& owner) -> detail::ErasedPtr {
            return detail::Construct<Impl>(owner, specs);
        };
        this->Record().noProviderReason.clear();
    }
};

// After FromMethod or FromResolve.
class MethodBuilder final : public ScopeOptions<MethodBuilder> {
public:
    explicit MethodBuilder(std::shared_ptr<detail::Binding> binding) : ScopeOptions<MethodBuilder>(std::move(binding)) {}
};

// After FromInstance or FromReference: always the given object.
class InstanceBuilder final {
public:
    explicit InstanceBuilder(std::shared_ptr<detail::Binding> binding) : _binding(std::move(binding)) {}
    InstanceBuilder& WithId(std::string id) {
        _binding->id = std::move(id);
        return *this;
    }

private:
    std::shared_ptr<detail::Binding> _binding;
};

// After FromSubContainerResolve: the object comes from a sub-container made once, on first need.
class SubContainerBuilder final {
public:
    explicit SubContainerBuilder(std::shared_ptr<detail::Binding> binding) : _binding(std::move(binding)) {}
    SubContainerBuilder& WithId(std::string id) {
        _binding->id = std::move(id);
        return *this;
    }
    // The sub-container's own lifecycle services follow this container: they are initialised, ticked and
    // disposed when this container's InitializeAll, TickAll, LateTickAll and DisposeAll reach the binding.
    SubContainerBuilder& WithKernel() {
        _binding->hasKernel = true;
        return *this;
    }
    SubContainerBuilder& NonLazy() {
        _binding->isNonLazy = true;
        return *this;
    }

private:
    std::shared_ptr<detail::Binding> _binding;
};

template <typename... Contracts>
class BindBuilder final {
    using First = std::tuple_element_t<0, std::tuple<Contracts...>>;

public:
    explicit BindBuilder(std::shared_ptr<detail::Binding> binding) : _binding(std::move(binding)) {}

    BindBuilder& WithId(std::string id) {
        _binding->id = std::move(id);
        return *this;
    }

    // Impl is made from its Dependencies list, or else with its default constructor, unless WithArguments
    // follows.
    template <typename Impl>
    ConcreteBuilder<Impl> To() {
        detail::SetConcrete<Impl, Contracts...>(*_binding);
        if constexpr (detail::HasDependencies<Impl>) {
            _binding->create = [](auto& owner) -> detail::ErasedPtr {
                return detail::Construct<Impl>(owner, detail::DependencyMarkers_t<Impl>{});
            };
            _binding->noProviderReason.clear();
        } else if constexpr (std::is_default_constructible_v<Impl>) {
            _binding->create = [](Container&) -> detail::ErasedPtr { return std::make_shared<Impl>(); };
            _binding->noProviderReason.clear();
        } else {
            _binding->create = nullptr;
            _binding->noProviderReason =
                engine::TypeName<Impl>() + " has no default constructor: give WithArguments or use FromMethod";
        }
        return ConcreteBuilder<Impl>(_binding);
    }

    template <typename R>
    InstanceBuilder FromInstance(std::shared_ptr<R> instance) {
        if (!instance) {
            throw std::invalid_argument("engine::di: FromInstance of a null " + engine::TypeName<R>() + " for " +
                                        *_binding->contracts.front().name);
        }
        detail::SetConcrete<R, Contracts...>(*_binding);
        _binding->scope = detail::Scope::Instance;
        _binding->isOwned = false;
        _binding->create = [instance = std::move(instance)](Container&) -> detail::ErasedPtr { return instance; };
        _binding->noProviderReason.clear();
        return InstanceBuilder(_binding);
    }

    // An object owned elsewhere (a scene component, a field of the installer); it must outlive the container.
    template <typename R>
    InstanceBuilder FromReference(R& object) {
        return FromInstance(std::shared_ptr<R>(std::shared_ptr<R>(), &object));
    }

    // method(Container&) or method() returning std::shared_ptr of a type derived from every contract.
    template <typename Fn>
    MethodBuilder FromMethod(Fn method) {
        if constexpr (std::is_invocable_v<Fn&, Container&>) {
            using Result = std::invoke_result_t<Fn&, Container&>;
            detail::SetConcrete<typename Result::element_type, Contracts...>(*_binding);
            _binding->create = [method = std::move(method)](Container& owner) mutable -> detail::ErasedPtr {
                return method(owner);
            };
        } else {
            using Result = std::invoke_result_t<Fn&>;
            detail::SetConcrete<typename Result::element_type, Contracts...>(*_binding);
            _binding->create = [method = std::move(method)](Container&) mutable -> detail::ErasedPtr {
                return method();
            };
        }
        _binding->noProviderReason.clear();
        return MethodBuilder(_binding);
    }

    // Gives whatever the binding of R (with id) gives; that binding keeps the lifecycle roles.
    template <typename R>
    MethodBuilder FromResolve(std::string id = {}) {
        detail::SetConcrete<R, Contracts...>(*_binding);
        _binding->roles = {};
        _binding->isOwned = false;
        _binding->create = [id = std::move(id)](Container& owner) -> detail::ErasedPtr {
            return detail::ResolveIn<R>(owner, id);
        };
        _binding->noProviderReason.clear();
        return MethodBuilder(_binding);
    }

    // On first need, makes a sub-container of this one, fills it with install and resolves R (with
    // idInSubContainer) from the sub-container's own bindings.
    template <typename R>
    SubContainerBuilder FromSubContainerResolve(std::function<void(Container&)> install,
                                                std::string idInSubContainer = {}) {
        detail::SetConcrete<R, Contracts...>(*_binding);
        _binding->roles = {};
        _binding->isOwned = false;
        _binding->scope = detail::Scope::Single;
        detail::Binding* record = _binding.get();
        _binding->create = [install = std::move(install), id = std::move(idInSubContainer),
                            record](auto& owner) -> detail::ErasedPtr {
            auto sub = detail::CreateSubContainerOf(owner);
            record->subContainer = sub;
            if (install) install(*sub);
            return detail::ResolveIn<R>(*sub, id, Lookup::Local);
        };
        _binding->noProviderReason.clear();
        return SubContainerBuilder(_binding);
    }

    // Self-binding: Bind<Foo>().AsSingle() is Bind<Foo>().To<Foo>().AsSingle().
    ConcreteBuilder<First> AsSingle() { return Self().AsSingle(); }
    ConcreteBuilder<First> AsTransient() { return Self().AsTransient(); }
    ConcreteBuilder<First> NonLazy() { return Self().NonLazy(); }
    template <typename... Specs>
    ConcreteBuilder<First> WithArguments() {
        return Self().template WithArguments<Specs...>();
    }
    template <typename... Values>
        requires(sizeof...(Values) > 0)
    ConcreteBuilder<First> WithArguments(Values&&... values) {
        return Self().WithArguments(std::forward<Values>(values)...);
    }

private:
    ConcreteBuilder<First> Self() {
        static_assert(!std::is_abstract_v<First>,
                      "an interface cannot be bound to itself: give To<T>(), FromInstance or FromMethod");
        return To<First>();
    }

    std::shared_ptr<detail::Binding> _binding;
};

}  // namespace engine::di
