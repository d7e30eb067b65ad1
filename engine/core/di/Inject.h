#pragma once
// Markers for constructor arguments in bindings. Each marker stands for a service that the container
// resolves when it builds the object; any other argument value is passed as given.
//
//   container.Bind<IFoo>().To<Foo>().WithArguments<IBar, InjectAll<IHandler>>().AsSingle();
//   container.Bind<IFoo>().To<Foo>().WithArguments(Inject<IBar>{"fast"}, 3.5f).AsSingle();

#include <string>
#include <type_traits>

namespace engine::di {

class Container;

// std::shared_ptr<T>; the build fails with ResolveError when T is not bound.
template <typename T>
struct Inject {
    std::string id;
};

// std::shared_ptr<T>, null when T is not bound.
template <typename T>
struct InjectOptional {
    std::string id;
};

// std::vector<std::shared_ptr<T>>: every binding of T in the container, then in its parents.
template <typename T>
struct InjectAll {
    std::string id;
};

// std::vector<std::shared_ptr<T>>: only the bindings of T in the binding's own container.
template <typename T>
struct InjectAllLocal {
    std::string id;
};

// Container&: the container that owns the binding.
struct InjectContainer {};

namespace detail {

template <typename S>
struct IsMarker : std::false_type {};
template <typename T>
struct IsMarker<Inject<T>> : std::true_type {};
template <typename T>
struct IsMarker<InjectOptional<T>> : std::true_type {};
template <typename T>
struct IsMarker<InjectAll<T>> : std::true_type {};
template <typename T>
struct IsMarker<InjectAllLocal<T>> : std::true_type {};
template <>
struct IsMarker<InjectContainer> : std::true_type {};

// In the type-list form WithArguments<IBar, IBaz>(), a plain type T stands for Inject<T>.
template <typename S>
struct MarkerFor {
    using type = std::conditional_t<IsMarker<S>::value, S, Inject<S>>;
};
template <>
struct MarkerFor<Container> {
    using type = InjectContainer;
};
template <typename S>
using MarkerFor_t = typename MarkerFor<S>::type;

}  // namespace detail
}  // namespace engine::di
