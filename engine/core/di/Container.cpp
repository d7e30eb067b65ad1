#include "engine/core/di/Container.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine::di {

namespace {

// The contracts being made right now, outermost first, for circular-dependency and missing-binding texts.
thread_local std::vector<const std::string*> t_resolveChain;

std::string Describe(std::string_view name, std::string_view id) {
    if (id.empty()) return std::string(name);
    return fmt::format("{} with id \"{}\"", name, id);
}

std::string ChainText(std::string_view last) {
    std::string text;
    for (const std::string* name : t_resolveChain) {
        text += *name;
        text += " -> ";
    }
    text += last;
    return text;
}

class ChainGuard {
public:
    ChainGuard(detail::Binding& binding, const std::string& name) : _binding(binding) {
        _binding.isCreating = true;
        t_resolveChain.push_back(&name);
    }
    ~ChainGuard() {
        _binding.isCreating = false;
        t_resolveChain.pop_back();
    }
    ChainGuard(const ChainGuard&) = delete;
    ChainGuard& operator=(const ChainGuard&) = delete;

private:
    detail::Binding& _binding;
};

class DecorationGuard {
public:
    DecorationGuard(detail::Binding& binding, const detail::Contract& contract)
        : _binding(binding), _previous(binding.decorating) {
        _binding.decorating = &contract;
        t_resolveChain.push_back(contract.name);
    }
    ~DecorationGuard() {
        _binding.decorating = _previous;
        t_resolveChain.pop_back();
    }
    DecorationGuard(const DecorationGuard&) = delete;
    DecorationGuard& operator=(const DecorationGuard&) = delete;

private:
    detail::Binding& _binding;
    const detail::Contract* _previous;
};

[[noreturn]] void ThrowDisposed(std::string_view name, std::string_view id) {
    throw ResolveError(fmt::format("engine::di: cannot resolve {}: the container has been disposed", Describe(name, id)),
                       std::string(name), std::string(id));
}

// About the statements of a unit's container.
constexpr std::size_t FirstBindingRoom = 16;

const std::string& SubContainerName() {
    static const std::string name = "a sub-container";
    return name;
}

}  // namespace

namespace detail {

int InternType(const std::type_info& type) {
    static std::mutex guard;
    static std::unordered_map<std::type_index, int> keys;
    const std::lock_guard<std::mutex> lock(guard);
    return keys.try_emplace(std::type_index(type), static_cast<int>(keys.size())).first->second;
}

}  // namespace detail

Container::Container(Container* parent, PassKey) : _parent(parent) {}

Container::~Container() { DisposeAll(); }

std::shared_ptr<Container> Container::Create() { return std::make_shared<Container>(nullptr, PassKey{}); }

std::shared_ptr<Container> Container::CreateSubContainer() {
    if (_isDisposed || _isDisposing) {
        throw ResolveError("engine::di: cannot make a sub-container of a disposed container", "", "");
    }
    auto child = std::make_shared<Container>(this, PassKey{});
    // Units come and go with their sub-containers; the ones already gone are forgotten when the list is
    // full. When that frees less than half of it, the list grows, so a sweep comes only after as many new
    // entries as it walks (one sweep per sub-container made a battle's set-up quadratic in the units).
    // Entries of gone sub-containers are passed over by DisposeAll; the others keep their order.
    if (_owned.size() == _owned.capacity()) {
        std::erase_if(_owned, [](const Owned& o) { return !o.service && o.child.expired(); });
        if (_owned.size() * 2 > _owned.capacity()) _owned.reserve(_owned.capacity() * 2);
    }
    _owned.push_back(Owned{nullptr, child, &SubContainerName(), {}});
    return child;
}

std::shared_ptr<detail::Binding> Container::AddBinding(std::vector<detail::Contract> contracts) {
    auto binding = std::make_shared<detail::Binding>();
    binding->contracts = std::move(contracts);
    if (_bindings.empty()) {
        // Room for a unit's statements at once, rather than growing one statement at a time.
        _bindings.reserve(FirstBindingRoom);
        _index.reserve(2 * FirstBindingRoom);
    }
    for (const detail::Contract& contract : binding->contracts) {
        _index.push_back(IndexEntry{contract.key, binding.get(), &contract});
    }
    _bindings.push_back(binding);
    return binding;
}

std::shared_ptr<detail::Decorator> Container::AddDecorator(std::type_index type, std::string name, std::string id) {
    auto decorator = std::make_shared<detail::Decorator>(detail::Decorator{type, std::move(id), std::move(name), {}});
    _decorators.push_back(decorator);
    return decorator;
}

void Container::Install(IInstaller& installer) { installer.InstallBindings(*this); }

void Container::Install(const std::vector<IInstaller*>& installers) {
    for (IInstaller* installer : installers) {
        if (installer != nullptr) Install(*installer);
    }
}

detail::ErasedPtr Container::ResolveErased(int key, const std::string& name, std::string_view id, Lookup lookup,
                                           bool required) {
    for (Container* container = this; container != nullptr; container = container->_parent) {
        if (container->_isDisposed) ThrowDisposed(name, id);
        IndexEntry found;
        int count = 0;
        for (const IndexEntry& entry : container->_index) {
            if (entry.key != key || entry.binding->id != id) continue;
            if (count == 0) found = entry;
            ++count;
        }
        if (count > 1) {
            throw ResolveError(fmt::format("engine::di: {} bindings for {} in one container; use ResolveAll", count,
                                           Describe(name, id)),
                               name, std::string(id));
        }
        if (count == 1) return container->Provide(*found.binding, *found.contract);
        if (lookup == Lookup::Local) break;
    }
    if (!required) return nullptr;
    std::string message = fmt::format("engine::di: no binding for {} in this container{}", Describe(name, id),
                                      lookup == Lookup::Local ? "" : " or its parents");
    if (!t_resolveChain.empty()) message += fmt::format(" (resolving {})", ChainText(name));
    throw ResolveError(message, name, std::string(id));
}

std::vector<detail::ErasedPtr> Container::ResolveAllErased(int key, const std::string& name, std::string_view id,
                                                          Lookup lookup) {
    std::vector<detail::ErasedPtr> result;
    for (Container* container = this; container != nullptr; container = container->_parent) {
        if (container->_isDisposed) ThrowDisposed(name, id);
        // Gathered first: providing may bind more (a sub-container's install never binds here, but a method
        // could), which moves the index.
        std::vector<IndexEntry> entries;
        for (const IndexEntry& entry : container->_index) {
            if (entry.key == key && entry.binding->id == id) entries.push_back(entry);
        }
        for (const IndexEntry& entry : entries) result.push_back(container->Provide(*entry.binding, *entry.contract));
        if (lookup == Lookup::Local) break;
    }
    return result;
}

bool Container::HasBindingErased(int key, std::string_view id, Lookup lookup) const {
    for (const Container* container = this; container != nullptr; container = container->_parent) {
        if (container->_isDisposed) return false;
        for (const IndexEntry& entry : container->_index) {
            if (entry.key == key && entry.binding->id == id) return true;
        }
        if (lookup == Lookup::Local) break;
    }
    return false;
}

detail::ErasedPtr Container::Make(detail::Binding& binding, const detail::Contract& contract) {
    if (!binding.create) {
        const std::string_view reason = binding.noProviderReason.empty()
                                            ? "the binding has no provider: give To<T>(), FromInstance, FromMethod or "
                                              "FromSubContainerResolve"
                                            : std::string_view(binding.noProviderReason);
        throw ResolveError(fmt::format("engine::di: cannot make {}: {}", Describe(*contract.name, binding.id), reason),
                           *contract.name, binding.id);
    }
    if (binding.isCreating) {
        throw ResolveError(fmt::format("engine::di: circular dependency: {}", ChainText(*contract.name)),
                           *contract.name, binding.id);
    }
    ChainGuard guard(binding, *contract.name);
    detail::ErasedPtr made = binding.create(*this);
    if (!made) {
        throw ResolveError(fmt::format("engine::di: the provider of {} gave null", Describe(*contract.name, binding.id)),
                           *contract.name, binding.id);
    }
    return made;
}

bool Container::HasDecorators(const detail::Contract& contract, const std::string& id) const {
    return std::any_of(_decorators.begin(), _decorators.end(), [&](const std::shared_ptr<detail::Decorator>& d) {
        return d->type == contract.type && d->id == id && d->wrap;
    });
}

detail::ErasedPtr Container::Decorate(detail::Binding& binding, const detail::Contract& contract,
                                      detail::ErasedPtr inner, bool keepWrappers) {
    if (!HasDecorators(contract, binding.id)) return inner;
    // A wrapper that asks for what it wraps would wrap itself for ever.
    DecorationGuard guard(binding, contract);
    const std::vector<std::shared_ptr<detail::Decorator>> decorators = _decorators;
    for (const std::shared_ptr<detail::Decorator>& decorator : decorators) {
        if (decorator->type != contract.type || decorator->id != binding.id || !decorator->wrap) continue;
        detail::Decorated wrapped = decorator->wrap(inner, *this);
        if (!wrapped.asContract) {
            throw ResolveError(fmt::format("engine::di: decorator {} of {} gave null", decorator->name,
                                           Describe(*contract.name, binding.id)),
                               *contract.name, binding.id);
        }
        if (keepWrappers && wrapped.disposable) {
            _owned.push_back(Owned{std::move(wrapped.disposable), {}, nullptr, std::move(wrapped.name)});
        }
        inner = std::move(wrapped.asContract);
    }
    return inner;
}

detail::ErasedPtr Container::Provide(detail::Binding& binding, const detail::Contract& contract) {
    if (binding.isCreating || binding.decorating == &contract) {
        throw ResolveError(fmt::format("engine::di: circular dependency: {}", ChainText(*contract.name)),
                           *contract.name, binding.id);
    }
    if (!binding.IsCached()) return Decorate(binding, contract, contract.cast(Make(binding, contract)), false);

    for (const auto& [type, decorated] : binding.decorated) {
        if (type == contract.type) return decorated;
    }
    if (!binding.instance) {
        binding.instance = Make(binding, contract);
        if (binding.scope == detail::Scope::Single && binding.isOwned && binding.roles.disposable != nullptr) {
            std::shared_ptr<IDisposableService> service(binding.instance, binding.roles.disposable(binding.instance));
            _owned.push_back(Owned{std::move(service), {}, binding.concreteName, {}});
        }
    }
    detail::ErasedPtr asContract = contract.cast(binding.instance);
    if (!HasDecorators(contract, binding.id)) return asContract;
    detail::ErasedPtr decorated = Decorate(binding, contract, std::move(asContract), true);
    binding.decorated.emplace_back(contract.type, decorated);
    return decorated;
}

void Container::InitializeAll() {
    if (_isDisposed || _isDisposing) return;
    // A binding is held only around what may run outside the container (making, Initialize): that may
    // dispose this container, which lets go of its bindings.
    for (std::size_t i = 0; i < _bindings.size(); ++i) {
        const detail::Binding& next = *_bindings[i];
        if (next.hasStarted) continue;
        const bool isWanted = next.isNonLazy || (next.IsCached() && (next.roles.Any() || next.hasKernel));
        if (!isWanted) continue;
        const std::shared_ptr<detail::Binding> binding = _bindings[i];
        (void)Provide(*binding, binding->contracts.front());
    }
    for (std::size_t i = 0; i < _bindings.size(); ++i) {
        detail::Binding& next = *_bindings[i];
        if (next.hasStarted) continue;
        next.hasStarted = true;
        if (next.roles.tickable != nullptr || next.roles.lateTickable != nullptr || next.hasKernel) {
            _ticking.push_back({i});
            _tickingSettled = false;
        }
        const bool initializes = next.roles.initializable != nullptr && next.instance;
        if (!initializes && !(next.hasKernel && next.subContainer)) continue;
        const std::shared_ptr<detail::Binding> binding = _bindings[i];
        if (initializes) {
            detail::ErasedPtr instance = binding->instance;
            binding->roles.initializable(instance)->Initialize();
        }
        if (binding->hasKernel && binding->subContainer) {
            std::shared_ptr<Container> sub = binding->subContainer;
            sub->InitializeAll();
        }
    }
}

bool Container::Refresh(Ticking& entry) {
    if (entry.binding >= _bindings.size()) return false;
    const detail::Binding& binding = *_bindings[entry.binding];
    const bool ticks = binding.roles.tickable != nullptr;
    const bool lateTicks = binding.roles.lateTickable != nullptr;
    if (ticks && binding.instance && entry.tickable == nullptr) {
        entry.tickable = binding.roles.tickable(binding.instance);
        // Counted here when no other container counts it; a tickable that another container counts
        // keeps this container on the long walk.
        ITickable& tickable = *entry.tickable;
        if (!_awakeTickables) _awakeTickables = std::make_shared<ITickable::TickCounts>();
        if (!tickable._awakeCount) {
            tickable._awakeCount = _awakeTickables;
            if (!tickable._isTickIdle && !tickable._isTickAsleep) ++_awakeTickables->awake;
            if (tickable._isTickAsleep) _awakeTickables->Sleeps(tickable._wakeAt);
        }
        entry.tracked = tickable._awakeCount == _awakeTickables;
    }
    if (lateTicks && binding.instance) entry.lateTickable = binding.roles.lateTickable(binding.instance);
    if (binding.hasKernel && binding.subContainer) entry.kernel = binding.subContainer.get();
    entry.complete = (!ticks || entry.tickable != nullptr) && (!lateTicks || entry.lateTickable != nullptr) &&
                     (!binding.hasKernel || entry.kernel != nullptr);
    return true;
}

void Container::SettleTicking() {
    _idleSpans.clear();
    for (const Ticking& entry : _ticking) {
        if (!entry.complete || entry.kernel != nullptr || (entry.tickable != nullptr && !entry.tracked)) {
            _idleSpans.clear();
            return;
        }
        if (entry.tickable != nullptr && entry.tickable->_hasIdleSpan) _idleSpans.push_back(entry.tickable);
    }
    _tickingSettled = true;
}

void Container::TickWalk() {
    // Only the started bindings that can tick or own a kernel, in binding order (a unit's container is
    // walked every frame, and most of its bindings do neither). No reference counts change here: a
    // container disposed during the walk keeps its bindings, and so their instances, until the walk is
    // over. A tick may add entries, so each one is copied before it runs.
    ++_tickDepth;
    bool walkedAll = true;
    for (std::size_t k = 0; k < _ticking.size(); ++k) {
        Ticking& entry = _ticking[k];
        if (!entry.complete && !Refresh(entry)) {
            walkedAll = false;
            break;
        }
        // Read before the tick, which may add entries (and so move them).
        Container* const kernel = entry.kernel;
        if (ITickable* const tickable = entry.tickable; tickable != nullptr) {
            if (tickable->IsTickIdle()) {
                if (tickable->_hasIdleSpan) tickable->AdvanceIdleSpan(Time::DeltaTime());
            } else if (!tickable->AsleepAt(Time::TimeSinceStart())) {
                tickable->Tick();
            }
        }
        if (kernel != nullptr) kernel->TickAll();
    }
    EndTick();
    // The earliest due time again, now that the ticks have run: it only ever moved earlier meanwhile.
    if (walkedAll && _tickDepth == 0 && _awakeTickables) {
        ITickable::TickCounts& counts = *_awakeTickables;
        counts.wakeAt = std::numeric_limits<float>::infinity();
        for (const Ticking& e : _ticking) {
            if (e.tracked && e.tickable->_isTickAsleep) counts.Sleeps(e.tickable->_wakeAt);
        }
    }
    if (walkedAll && !_tickingSettled && _tickDepth == 0 && !_isDisposed && !_isDisposing) SettleTicking();
}

void Container::LateTickAll() {
    ++_tickDepth;
    for (std::size_t k = 0; k < _ticking.size(); ++k) {
        Ticking& entry = _ticking[k];
        if (!entry.complete && !Refresh(entry)) break;
        Container* const kernel = entry.kernel;
        if (ILateTickable* const lateTickable = entry.lateTickable) lateTickable->LateTick();
        if (kernel != nullptr) kernel->LateTickAll();
    }
    EndTick();
}

void Container::EndTick() {
    if (--_tickDepth == 0 && !_retired.empty()) _retired.clear();
}

void Container::DisposeAll() {
    if (_isDisposed || _isDisposing) return;
    _isDisposing = true;
    // Popping one at a time also disposes whatever a Dispose makes on its way out.
    while (!_owned.empty()) {
        Owned entry = std::move(_owned.back());
        _owned.pop_back();
        if (entry.service) {
            try {
                entry.service->Dispose();
            } catch (const std::exception& e) {
                // Teardown goes on: the other services still have to release what they hold.
                EngineLog::Error(fmt::format("engine::di: Dispose of {} threw: {}", entry.Name(), e.what()));
            }
        } else if (std::shared_ptr<Container> child = entry.child.lock()) {
            child->DisposeAll();
        }
    }
    _isDisposed = true;
    _isDisposing = false;
    _index.clear();
    _decorators.clear();
    // Released last, so that destructors that look back at the container find it disposed, not half-empty.
    std::vector<std::shared_ptr<detail::Binding>> bindings = std::move(_bindings);
    _bindings.clear();
    _ticking.clear();
    _idleSpans.clear();
    _tickingSettled = false;
    if (_tickDepth > 0) {
        // A tick of this container is still on the stack: it lets go of them when it ends.
        _retired.insert(_retired.end(), std::make_move_iterator(bindings.begin()),
                        std::make_move_iterator(bindings.end()));
    }
    bindings.clear();
}

}  // namespace engine::di
