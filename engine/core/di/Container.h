#pragma once
// The dependency-injection container: services bound by type (and an optional string id), resolved on
// demand, with sub-containers that see their parents' bindings. A context (the scene context, a unit, a
// tutorial) owns a container, runs its installers and then drives its lifecycle services:
//
//   auto scene = engine::di::Container::Create();
//   scene->Bind<IBuffsDispatcher>().To<BuffsDispatcher>().WithArguments<IBuffsDataRegistry>().AsSingle();
//   auto unit = scene->CreateSubContainer();       // sees the scene's bindings; the scene never sees its own
//   unit->Install(unitInstaller);
//   unit->InitializeAll();                          // once, after installing
//   unit->TickAll();                                // every frame, by the owner
//   unit->DisposeAll();                             // or when the last reference goes
//
// Constructor arguments come from WithArguments, or from a type's own list: `using Dependencies =
// std::tuple<IBar, InjectAllLocal<IHandler>>;` makes Bind<IFoo>().To<Foo>() build Foo(bar, handlers).
//
// Lifecycle roles (IInitializable, ITickable, ILateTickable, IDisposableService) are taken from the concrete
// type of a shared binding, so C++ needs no "bind interfaces" reflection: Bind<IFoo>().To<Foo>().AsSingle()
// of a Foo that is also ITickable is ticked. Transient bindings take no part in the lifecycle.
//
// Dependencies of a binding are resolved in the container that owns the binding, never in the child that
// asked. Everything runs on the main thread; the container does no locking.

#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/TypeName.h"
#include "engine/core/di/Arguments.h"
#include "engine/core/di/Binding.h"
#include "engine/core/di/BindingBuilders.h"
#include "engine/core/di/DecoratorBuilder.h"
#include "engine/core/di/Factory.h"
#include "engine/core/di/FactoryBuilder.h"
#include "engine/core/di/Inject.h"
#include "engine/core/di/Installer.h"
#include "engine/core/di/Lifecycle.h"
#include "engine/core/di/Lookup.h"
#include "engine/core/di/ResolveError.h"

namespace engine::di {

class Container final : public std::enable_shared_from_this<Container> {
    struct PassKey {
        explicit PassKey() = default;
    };

public:
    Container(Container* parent, PassKey);
    // Disposes what DisposeAll would, when nobody did.
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    [[nodiscard]] static std::shared_ptr<Container> Create();
    // A child that sees this container's bindings. The child does not keep its parent alive: the parent
    // disposes its live children when it is disposed or dropped, and a disposed child resolves nothing.
    [[nodiscard]] std::shared_ptr<Container> CreateSubContainer();
    [[nodiscard]] Container* Parent() const { return _isDisposed ? nullptr : _parent; }

    // --- Binding -------------------------------------------------------------------------------------------

    // One statement for one or more contract types; a shared statement gives every contract the same object.
    template <typename... Contracts>
    BindBuilder<Contracts...> Bind();

    // Impl declares `using Interfaces = std::tuple<IFoo, IBar>;`: binds those (and, for the second form,
    // Impl itself) to one Impl.
    template <typename Impl>
    ConcreteBuilder<Impl> BindInterfacesTo() {
        return BindTuple<Impl>(static_cast<typename Impl::Interfaces*>(nullptr));
    }
    template <typename Impl>
    ConcreteBuilder<Impl> BindInterfacesAndSelfTo() {
        return BindTupleAndSelf<Impl>(static_cast<typename Impl::Interfaces*>(nullptr));
    }

    template <typename T>
    InstanceBuilder BindInstance(std::shared_ptr<T> instance) {
        return Bind<T>().FromInstance(std::move(instance));
    }

    // F is Factory<T, Args...> or a type derived from it.
    template <typename F>
    FactoryBuilder<F> BindFactory();

    template <typename T>
    DecoratorBuilder<T> Decorate();

    void Install(IInstaller& installer);
    // Runs the installers in list order.
    void Install(const std::vector<IInstaller*>& installers);

    // --- Resolving -----------------------------------------------------------------------------------------
    // The nearest container with a binding of T (and id) answers: a child's bindings shadow its parent's.
    // An empty id matches only bindings without an id.

    // Throws ResolveError naming the type and id when nothing is bound, or when one container binds it twice.
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> Resolve(std::string_view id = {}, Lookup lookup = Lookup::Hierarchy) {
        return std::static_pointer_cast<T>(ResolveErased(detail::TypeKey<T>(), engine::TypeName<T>(), id, lookup, true));
    }

    // Null when nothing is bound.
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> TryResolve(std::string_view id = {}, Lookup lookup = Lookup::Hierarchy) {
        return std::static_pointer_cast<T>(ResolveErased(detail::TypeKey<T>(), engine::TypeName<T>(), id, lookup, false));
    }

    // Every binding of T (and id), in binding order: this container's first, then each parent's (Hierarchy).
    template <typename T>
    [[nodiscard]] std::vector<std::shared_ptr<T>> ResolveAll(std::string_view id = {},
                                                             Lookup lookup = Lookup::Hierarchy) {
        std::vector<detail::ErasedPtr> erased = ResolveAllErased(detail::TypeKey<T>(), engine::TypeName<T>(), id, lookup);
        std::vector<std::shared_ptr<T>> result;
        result.reserve(erased.size());
        for (detail::ErasedPtr& p : erased) result.push_back(std::static_pointer_cast<T>(std::move(p)));
        return result;
    }

    template <typename T>
    [[nodiscard]] bool HasBinding(std::string_view id = {}, Lookup lookup = Lookup::Hierarchy) const {
        return HasBindingErased(detail::TypeKey<T>(), id, lookup);
    }

    // Makes an unbound object with its constructor arguments resolved here (the object creator that
    // components use for what they spawn). The container does not keep it.
    // With no Specs, Impl's Dependencies list is used when it has one.
    template <typename Impl, typename... Specs>
    [[nodiscard]] std::shared_ptr<Impl> Instantiate() {
        if constexpr (sizeof...(Specs) == 0 && detail::HasDependencies<Impl>) {
            return detail::Construct<Impl>(*this, detail::DependencyMarkers_t<Impl>{});
        } else {
            return detail::Construct<Impl>(*this, std::tuple<detail::MarkerFor_t<Specs>...>{});
        }
    }
    template <typename Impl, typename... Values>
    [[nodiscard]] std::shared_ptr<Impl> InstantiateWith(Values&&... values) {
        return detail::Construct<Impl>(*this, std::tuple<std::decay_t<Values>...>(std::forward<Values>(values)...));
    }

    // --- Lifecycle, driven by the owning context -----------------------------------------------------------

    // Makes the non-lazy bindings and the shared ones with lifecycle roles, in binding order, then calls
    // Initialize on each in binding order; a sub-container with a kernel is initialised at its binding's place.
    // Bindings added later are handled by the next call.
    void InitializeAll();
    // Tick (LateTick) of every initialised service, in binding order, and of the kernels' sub-containers.
    // An idle tickable is skipped; one that keeps an idle span has the span moved on in its place.
    void TickAll() {
        // With every tickable idle the walk would only move the idle spans on, in binding order: no tick
        // runs, so nothing can wake or add in between. Most unit containers are in this state most frames.
        if (_tickingSettled &&
            (!_awakeTickables || (_awakeTickables->awake == 0 && Time::TimeSinceStart() < _awakeTickables->wakeAt))) {
            if (!_idleSpans.empty()) {
                const float deltaTime = Time::DeltaTime();
                for (ITickable* tickable : _idleSpans) tickable->AdvanceIdleSpan(deltaTime);
            }
            return;
        }
        TickWalk();
    }
    void LateTickAll();
    // Disposes the services this container made and its sub-containers in reverse creation order, then
    // releases every binding. Resolving afterwards throws. Runs once.
    void DisposeAll();
    [[nodiscard]] bool IsDisposed() const { return _isDisposed; }

private:
    void TickWalk();
    void EndTick();
    struct Owned {
        std::shared_ptr<IDisposableService> service;
        std::weak_ptr<Container> child;
        const std::string* name = nullptr;  // a type's name, or else ownName
        std::string ownName;
        [[nodiscard]] const std::string& Name() const { return name != nullptr ? *name : ownName; }
    };

    // One per contract of every binding, in binding order; a container holds few enough that a walk
    // comparing type keys beats hashing the type.
    struct IndexEntry {
        int key = -1;
        detail::Binding* binding = nullptr;
        const detail::Contract* contract = nullptr;
    };

    template <typename Impl, typename... Interfaces>
    ConcreteBuilder<Impl> BindTuple(std::tuple<Interfaces...>*) {
        return Bind<Interfaces...>().template To<Impl>();
    }
    template <typename Impl, typename... Interfaces>
    ConcreteBuilder<Impl> BindTupleAndSelf(std::tuple<Interfaces...>*) {
        return Bind<Interfaces..., Impl>().template To<Impl>();
    }

    std::shared_ptr<detail::Binding> AddBinding(std::vector<detail::Contract> contracts);
    std::shared_ptr<detail::Decorator> AddDecorator(std::type_index type, std::string name, std::string id);

    detail::ErasedPtr ResolveErased(int key, const std::string& name, std::string_view id, Lookup lookup,
                                    bool required);
    std::vector<detail::ErasedPtr> ResolveAllErased(int key, const std::string& name, std::string_view id,
                                                    Lookup lookup);
    bool HasBindingErased(int key, std::string_view id, Lookup lookup) const;

    detail::ErasedPtr Provide(detail::Binding& binding, const detail::Contract& contract);
    detail::ErasedPtr Make(detail::Binding& binding, const detail::Contract& contract);
    bool HasDecorators(const detail::Contract& contract, const std::string& id) const;
    detail::ErasedPtr Decorate(detail::Binding& binding, const detail::Contract& contract, detail::ErasedPtr inner,
                               bool keepWrappers);

    Container* _parent = nullptr;  // alive while this container is not disposed
    std::vector<std::shared_ptr<detail::Binding>> _bindings;
    std::vector<IndexEntry> _index;
    std::vector<std::shared_ptr<detail::Decorator>> _decorators;
    std::vector<Owned> _owned;  // in creation order
    // A started binding that ticks, late-ticks or owns a kernel, with the instance's roles and the
    // kernel read from the binding once they exist (neither changes after): a unit's container is
    // walked every frame, and reaching into each binding's record cost more than the ticks.
    struct Ticking {
        std::size_t binding = 0;  // its index in _bindings
        bool complete = false;    // every role and kernel the binding has is read
        bool tracked = false;     // the tickable counts in _awakeTickables
        ITickable* tickable = nullptr;
        ILateTickable* lateTickable = nullptr;
        Container* kernel = nullptr;
    };
    // Reads what the binding has made so far into the entry; false when the binding is gone.
    bool Refresh(Ticking& entry);
    // Once every entry is complete, tracked and without a kernel, a walk in which every tickable is idle
    // does nothing but move the idle spans on: the short form of TickAll.
    void SettleTicking();
    std::vector<Ticking> _ticking;  // in binding order
    // Of the tickables this container counts, those awake, and the earliest time one idle until a time is due.
    std::shared_ptr<ITickable::TickCounts> _awakeTickables;
    std::vector<ITickable*> _idleSpans;    // the settled entries' tickables that keep an idle span, in order
    bool _tickingSettled = false;
    int _tickDepth = 0;
    std::vector<std::shared_ptr<detail::Binding>> _retired;  // disposed during a tick, freed after it
    bool _isDisposing = false;
    bool _isDisposed = false;
};

template <typename... Contracts>
BindBuilder<Contracts...> Container::Bind() {
    static_assert(sizeof...(Contracts) > 0, "Bind needs at least one contract type");
    using First = std::tuple_element_t<0, std::tuple<Contracts...>>;
    std::shared_ptr<detail::Binding> binding = AddBinding(detail::MakeContracts<Contracts...>());
    BindBuilder<Contracts...> builder(binding);
    // Bind<Foo>() alone binds Foo to itself, as in the self-binding shortcuts.
    if constexpr (std::is_class_v<First> && !std::is_abstract_v<First> &&
                  (std::is_default_constructible_v<First> || detail::HasDependencies<First>) &&
                  (std::is_convertible_v<First*, Contracts*> && ...)) {
        builder.template To<First>();
    }
    return builder;
}

template <typename F>
FactoryBuilder<F> Container::BindFactory() {
    using Base = detail::FactoryBase_t<F>;
    std::shared_ptr<detail::Binding> binding;
    if constexpr (std::is_same_v<F, Base>) {
        binding = AddBinding(detail::MakeContracts<F>());
        detail::SetConcrete<F, F>(*binding);
    } else {
        binding = AddBinding(detail::MakeContracts<F, Base>());
        detail::SetConcrete<F, F, Base>(*binding);
    }
    binding->scope = detail::Scope::Single;
    return FactoryBuilder<F>(binding);
}

template <typename T>
DecoratorBuilder<T> Container::Decorate() {
    return DecoratorBuilder<T>([this](std::string id) {
        return AddDecorator(std::type_index(typeid(T)), engine::TypeName<T>(), std::move(id));
    });
}

}  // namespace engine::di
