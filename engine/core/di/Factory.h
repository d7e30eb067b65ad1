#pragma once
// A factory the container can bind: Create(args...) makes a new T from the runtime arguments and the
// services of the factory's container. Games derive named factories from it:
//
//   class GameResourceFactory final : public engine::di::Factory<IGameResource, std::shared_ptr<IGameResourceData>, int> {
//   public:
//       using Factory::Factory;
//   };
//   container.BindFactory<GameResourceFactory>().To<GameResource>();  // GameResource(data, count)

#include <functional>
#include <memory>
#include <utility>

namespace engine::di {

template <typename T, typename... Args>
class Factory {
public:
    using Product = T;
    using Creator = std::function<std::shared_ptr<T>(Args...)>;

    // Tests may build a factory from a plain function.
    explicit Factory(Creator creator) : _creator(std::move(creator)) {}
    virtual ~Factory() = default;
    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    [[nodiscard]] virtual std::shared_ptr<T> Create(Args... args) const {
        return _creator(std::forward<Args>(args)...);
    }

private:
    Creator _creator;
};

namespace detail {

template <typename T, typename... Args>
Factory<T, Args...>* FactoryBasePointer(Factory<T, Args...>*);

// The Factory<T, Args...> that a factory type derives from.
template <typename F>
using FactoryBase_t = std::remove_pointer_t<decltype(FactoryBasePointer(static_cast<F*>(nullptr)))>;

}  // namespace detail
}  // namespace engine::di
