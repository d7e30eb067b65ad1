#pragma once
// The container's record of one binding statement, type-erased. A statement binds one or more contract
// types to one provider; a cached statement keeps one concrete instance that every contract shares.
// Builders fill it in; only the container reads it.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/TypeName.h"
#include "engine/core/di/Lifecycle.h"
#include "engine/core/di/Lookup.h"

namespace engine::di {

class Container;

namespace detail {

// An instance as std::shared_ptr<void> pointing at the object as the type it was made as (the concrete
// type) or, after a contract cast, as the contract type.
using ErasedPtr = std::shared_ptr<void>;
using ContractCast = ErasedPtr (*)(const ErasedPtr& concrete);

template <typename Impl, typename C>
ErasedPtr CastToContract(const ErasedPtr& concrete) {
    std::shared_ptr<C> asContract = std::static_pointer_cast<Impl>(concrete);
    return asContract;
}

template <typename Impl, typename Role>
Role* RoleOf(const ErasedPtr& concrete) {
    return static_cast<Impl*>(concrete.get());
}

// A small number per type, the same for every record of one type (type records can be duplicated across
// libraries), so that the container's lookups compare numbers rather than hash and compare type names.
int InternType(const std::type_info& type);

template <typename T>
int TypeKey() {
    static const int key = InternType(typeid(T));
    return key;
}

struct Contract {
    std::type_index type;
    const std::string* name;  // TypeName's, which lives as long as the program
    int key;
    ContractCast cast = nullptr;
};

// The lifecycle roles of the concrete type, found at compile time.
struct Roles {
    IInitializable* (*initializable)(const ErasedPtr&) = nullptr;
    ITickable* (*tickable)(const ErasedPtr&) = nullptr;
    ILateTickable* (*lateTickable)(const ErasedPtr&) = nullptr;
    IDisposableService* (*disposable)(const ErasedPtr&) = nullptr;

    [[nodiscard]] bool Any() const {
        return initializable != nullptr || tickable != nullptr || lateTickable != nullptr || disposable != nullptr;
    }
};

template <typename Impl>
Roles RolesOf() {
    Roles roles;
    if constexpr (std::is_convertible_v<Impl*, IInitializable*>) roles.initializable = &RoleOf<Impl, IInitializable>;
    if constexpr (std::is_convertible_v<Impl*, ITickable*>) roles.tickable = &RoleOf<Impl, ITickable>;
    if constexpr (std::is_convertible_v<Impl*, ILateTickable*>) roles.lateTickable = &RoleOf<Impl, ILateTickable>;
    if constexpr (std::is_convertible_v<Impl*, IDisposableService*>) {
        roles.disposable = &RoleOf<Impl, IDisposableService>;
    }
    return roles;
}

enum class Scope : int {
    Transient = 0,  // a new instance on every resolve
    Single = 1,     // made on first resolve, then shared
    Instance = 2,   // given from outside; shared, never disposed by the container
};

[[nodiscard]] inline const std::string& NoName() {
    static const std::string empty;
    return empty;
}

struct Binding {
    std::vector<Contract> contracts;  // fixed once the statement is made
    std::string id;
    Scope scope = Scope::Transient;
    bool isNonLazy = false;
    bool hasKernel = false;  // a sub-container whose lifecycle follows this container's
    bool isOwned = true;     // a single that the container made, so it disposes it
    const std::string* concreteName = &NoName();  // TypeName's
    // Why the binding cannot make anything while it has no provider; empty for the plain "give a provider".
    std::string noProviderReason;
    std::function<ErasedPtr(Container& owner)> create;
    Roles roles;

    ErasedPtr instance;
    std::vector<std::pair<std::type_index, ErasedPtr>> decorated;  // per contract, when decorators apply
    std::shared_ptr<Container> subContainer;
    bool isCreating = false;
    const Contract* decorating = nullptr;  // the contract whose decorators are being made
    bool hasStarted = false;  // InitializeAll has reached it

    [[nodiscard]] bool IsCached() const { return scope != Scope::Transient; }
};

template <typename... Contracts>
std::vector<Contract> MakeContracts() {
    return {Contract{std::type_index(typeid(Contracts)), &engine::TypeName<Contracts>(), TypeKey<Contracts>(), nullptr}...};
}

// Sets the concrete type of a statement: the casts to each contract and the lifecycle roles.
template <typename Impl, typename... Contracts>
void SetConcrete(Binding& binding) {
    static_assert((std::is_convertible_v<Impl*, Contracts*> && ...),
                  "the bound type must derive publicly from every contract type of the binding");
    std::size_t index = 0;
    ((binding.contracts[index++].cast = &CastToContract<Impl, Contracts>), ...);
    binding.concreteName = &engine::TypeName<Impl>();
    binding.roles = RolesOf<Impl>();
}

// One decorator: wraps the instance of a contract (as the contract type) in a new object.
struct Decorated {
    ErasedPtr asContract;
    std::shared_ptr<IDisposableService> disposable;  // the wrapper, when it is one
    std::string name;
};

struct Decorator {
    std::type_index type;
    std::string id;
    std::string name;
    std::function<Decorated(const ErasedPtr& inner, Container& owner)> wrap;
};

}  // namespace detail
}  // namespace engine::di
