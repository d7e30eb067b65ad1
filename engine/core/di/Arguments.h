#pragma once
// How the container turns argument markers into values and builds objects with them. The helpers are
// templates over the container type so that the builders can use them before Container is complete.

#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/di/Binding.h"
#include "engine/core/di/Inject.h"

namespace engine::di::detail {

// A type may list what its constructor takes after any runtime arguments, so that bindings and generic
// helpers need no WithArguments: `using Dependencies = std::tuple<IBar, InjectAllLocal<IGoal>>;`.
template <typename Impl>
concept HasDependencies = requires { typename Impl::Dependencies; };

template <typename Tuple>
struct MarkersOf;
template <typename... Specs>
struct MarkersOf<std::tuple<Specs...>> {
    using type = std::tuple<MarkerFor_t<Specs>...>;
};

template <typename Impl>
struct DependencyMarkers {
    using type = std::tuple<>;
};
template <HasDependencies Impl>
struct DependencyMarkers<Impl> {
    using type = typename MarkersOf<typename Impl::Dependencies>::type;
};
template <typename Impl>
using DependencyMarkers_t = typename DependencyMarkers<Impl>::type;

template <typename T, typename C>
std::shared_ptr<T> ResolveIn(C& container, const std::string& id, Lookup lookup = Lookup::Hierarchy) {
    return container.template Resolve<T>(id, lookup);
}

template <typename C>
std::shared_ptr<C> CreateSubContainerOf(C& container) {
    return container.CreateSubContainer();
}

template <typename C>
std::weak_ptr<C> WeakOf(C& container) {
    return container.weak_from_this();
}

template <typename C, typename T>
std::shared_ptr<T> ResolveMarker(C& c, const Inject<T>& marker) {
    return c.template Resolve<T>(marker.id);
}
template <typename C, typename T>
std::shared_ptr<T> ResolveMarker(C& c, const InjectOptional<T>& marker) {
    return c.template TryResolve<T>(marker.id);
}
template <typename C, typename T>
std::vector<std::shared_ptr<T>> ResolveMarker(C& c, const InjectAll<T>& marker) {
    return c.template ResolveAll<T>(marker.id, Lookup::Hierarchy);
}
template <typename C, typename T>
std::vector<std::shared_ptr<T>> ResolveMarker(C& c, const InjectAllLocal<T>& marker) {
    return c.template ResolveAll<T>(marker.id, Lookup::Local);
}
template <typename C>
C& ResolveMarker(C& c, const InjectContainer&) {
    return c;
}

// A marker becomes what it stands for; any other value is passed on as it is.
template <typename C, typename S>
decltype(auto) ResolveArgument(C& c, const S& spec) {
    if constexpr (IsMarker<S>::value) {
        return ResolveMarker(c, spec);
    } else {
        return (spec);
    }
}

// Builds Impl from the runtime arguments followed by the resolved specs. The specs are resolved left to
// right (braced initialisation fixes the order), so creation order, and with it dispose order, is stable.
template <typename Impl, typename C, typename... Specs, typename... Runtime>
std::shared_ptr<Impl> Construct(C& c, const std::tuple<Specs...>& specs, Runtime&&... runtime) {
    return std::apply(
        [&](const Specs&... spec) {
            std::tuple<decltype(ResolveArgument(c, spec))...> resolved{ResolveArgument(c, spec)...};
            return std::apply(
                [&](auto&&... arg) {
                    static_assert(std::is_constructible_v<Impl, Runtime&&..., decltype(arg)...>,
                                  "the bound type has no constructor taking these arguments");
                    return std::make_shared<Impl>(std::forward<Runtime>(runtime)...,
                                                  std::forward<decltype(arg)>(arg)...);
                },
                std::move(resolved));
        },
        specs);
}

}  // namespace engine::di::detail
