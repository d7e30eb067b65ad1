/*
 * Both builders write into one shared Binding, so the last recipe set wins: FactoryBuilder's
 * constructor puts in a default or a reason for failure, and To, WithArguments and FromMethod then
 * replace it. A recipe runs in two stages. Resolving the factory calls binding.create, which makes
 * F around a creator that holds the container weakly; each later call of the creator locks that
 * container and builds one product.
 */
#pragma once
// Binding statements for factories, started by Container::BindFactory<F>():
//
//   container.BindFactory<Factory<ActiveBuffViewModel, std::shared_ptr<IActiveBuffInfo>>>()
//       .To<ActiveBuffViewModel>().WithArguments<IBuffsVisualsDataRegistry>();
//
// Create(args...) then builds ActiveBuffViewModel(args..., resolved services...); without WithArguments the
// services are the made type's Dependencies list, if it has one. The factory itself is one
// shared instance of its container, bound as F and, when F is a derived factory, as its Factory<T, Args...>.

#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/TypeName.h"
#include "engine/core/di/Arguments.h"
#include "engine/core/di/Binding.h"
#include "engine/core/di/Factory.h"
#include "engine/core/di/ResolveError.h"

namespace engine::di {

class Container;

namespace detail {

// The container a factory builds in; a factory that outlives its container fails with a clear error.
template <typename C>
C& LockFactoryOwner(const std::weak_ptr<C>& owner, const std::string& factoryName, std::shared_ptr<C>& keep) {
    // The caller owns keep, so the container stays alive until its build ends; with a local
    // pointer here the returned reference could dangle.
    keep = owner.lock();
    if (!keep) {
        throw ResolveError("engine::di: the container of factory " + factoryName + " is gone", factoryName, "");
    }
    return *keep;
}

// Stores the first stage in the binding. The lambda takes auto& because Container is only declared
// here: the WeakOf call then depends on the argument's type and is looked up on instantiation.
template <typename F, typename Base, typename... Args>
void SetFactoryCreator(Binding& binding,
                       std::function<typename Base::Creator(const std::weak_ptr<Container>&)> makeCreator) {
    static_assert(std::is_constructible_v<F, typename Base::Creator>,
                  "a derived factory must take the creator in its constructor: add `using Factory::Factory;`");
    binding.create = [makeCreator = std::move(makeCreator)](auto& owner) -> ErasedPtr {
        return std::make_shared<F>(makeCreator(WeakOf(owner)));
    };
    // Drops the reason a builder's constructor may have left, since the binding now has a
    // provider.
    binding.noProviderReason.clear();
}

}  // namespace detail

// Base is left to its default; it exists so that the specialization below can take T and Args
// apart even when F is a derived factory.
template <typename F, typename Base = detail::FactoryBase_t<F>>
class FactoryBuilder;

// After To<Impl>(): the services Impl takes after the runtime arguments.
template <typename F, typename Impl, typename Base = detail::FactoryBase_t<F>>
class FactoryToBuilder;

template <typename F, typename Impl, typename T, typename... Args>
class FactoryToBuilder<F, Impl, Factory<T, Args...>> final {
    using Base = Factory<T, Args...>;

public:
    // A Dependencies list comes first, even if Impl could also be built from the runtime arguments
    // alone.
    explicit FactoryToBuilder(std::shared_ptr<detail::Binding> binding) : _binding(std::move(binding)) {
        if constexpr (detail::HasDependencies<Impl>) {
            SetRecipe(detail::DependencyMarkers_t<Impl>{});
        } else if constexpr (std::is_constructible_v<Impl, Args&&...>) {
            SetRecipe(std::tuple<>{});
        } else {
            // FactoryBuilder's constructor may already have stored a recipe that makes T itself.
            // Without this reset, To<Impl>() would leave that recipe active and the factory would
            // go on making T.
            _binding->create = nullptr;
            _binding->noProviderReason = engine::TypeName<Impl>() +
                                         " needs more than the factory's arguments: give WithArguments or FromMethod";
        }
    }

    FactoryToBuilder& WithId(std::string id) {
        _binding->id = std::move(id);
        return *this;
    }
    template <typename... Specs>
    FactoryToBuilder& WithArguments() {
        SetRecipe(std::tuple<detail::MarkerFor_t<Specs>...>{});
        return *this;
    }
    template <typename... Values>
        requires(sizeof...(Values) > 0)
    FactoryToBuilder& WithArguments(Values&&... values) {
        // decay_t makes the tuple hold its own copies rather than references to the caller's
        // variables, because the recipe is used long after this statement ends. A string literal
        // is held as a const char*.
        SetRecipe(std::tuple<std::decay_t<Values>...>(std::forward<Values>(values)...));
        return *this;
    }

private:
    template <typename Tuple>
    void SetRecipe(Tuple specs) {
        static_assert(std::is_convertible_v<Impl*, T*>, "the factory's product type must be a base of the made type");
        detail::SetFactoryCreator<F, Base, Args...>(
            *_binding, [specs = std::move(specs)](const std::weak_ptr<Container>& owner) -> typename Base::Creator {
                // The creator copies specs and reuses them on every Create. The owner stays weak
                // because the container shares the factory instance, and a strong pointer back
                // would keep both alive.
                return [owner, specs](Args... args) -> std::shared_ptr<T> {
                    std::shared_ptr<Container> keep;
                    Container& container = detail::LockFactoryOwner(owner, engine::TypeName<F>(), keep);
                    return detail::Construct<Impl>(container, specs, std::forward<Args>(args)...);
                };
            });
    }

    std::shared_ptr<detail::Binding> _binding;
};

template <typename F, typename T, typename... Args>
class FactoryBuilder<F, Factory<T, Args...>> final {
    using Base = Factory<T, Args...>;

public:
    explicit FactoryBuilder(std::shared_ptr<detail::Binding> binding) : _binding(std::move(binding)) {
        // To<T>() is called for its side effect: the temporary builder's constructor writes the
        // recipe into the shared binding. Abstractness is tested separately because an abstract T
        // can still have a Dependencies list.
        if constexpr (!std::is_abstract_v<T> && (detail::HasDependencies<T> || std::is_constructible_v<T, Args&&...>)) {
            To<T>();
        } else {
            _binding->noProviderReason = "factory " + engine::TypeName<F>() + " needs To<T>() or FromMethod";
        }
    }

    FactoryBuilder& WithId(std::string id) {
        _binding->id = std::move(id);
        return *this;
    }

    template <typename Impl>
    FactoryToBuilder<F, Impl> To() {
        return FactoryToBuilder<F, Impl>(_binding);
    }

    // method(Container&, Args...) returning std::shared_ptr of a type derived from T.
    template <typename Fn>
    FactoryBuilder& FromMethod(Fn method) {
        detail::SetFactoryCreator<F, Base, Args...>(
            *_binding, [method = std::move(method)](const std::weak_ptr<Container>& owner) -> typename Base::Creator {
                // The lambda is not mutable, so method must be callable as const; each creator
                // carries its own copy of it.
                return [owner, method](Args... args) -> std::shared_ptr<T> {
                    std::shared_ptr<Container> keep;
                    Container& container = detail::LockFactoryOwner(owner, engine::TypeName<F>(), keep);
                    return method(container, std::forward<Args>(args)...);
                };
            });
        return *this;
    }

private:
    std::shared_ptr<detail::Binding> _binding;
};

}  // namespace engine::di
