#pragma once
// Base of the boot-time service managers: each reports the end of its (possibly asynchronous)
// start-up through HasInitialised, which the boot loader waits on. ManagerBase<T> keeps one static
// instance per manager type, found in the loaded scenes on first use.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "game/core/Logger.h"

namespace Tarnwick {

class Manager : public engine::Component {
public:
    template <typename T>
    class ManagerBase;

    // Starts the manager's work. Safe to call more than once: only the first call does anything.
    virtual void Initialise() = 0;
    virtual void Save() = 0;
    [[nodiscard]] bool HasInitialised() const { return hasInitialised; }

protected:
    // True on the first call only; an Initialise that starts with it runs its work once.
    bool BeginInitialise() {
        if (_initialiseStarted) return false;
        _initialiseStarted = true;
        return true;
    }
    bool hasInitialised = false;

private:
    bool _initialiseStarted = false;
};

// The type's name without its namespace, as the instance messages give it.
std::string ShortTypeName(const std::string& fullName);

template <typename T>
class Manager::ManagerBase : public Manager {
public:
    // The stored instance; when absent, the loaded active objects are searched. A manager found
    // this way is asked for before its turn: it is initialised at once (and only once).
    static T* Instance() {
        if (T* stored = instance.Get()) return stored;
        engine::World* world = engine::World::Current();
        T* found = world != nullptr ? world->FindObjectOfType<T>() : nullptr;
        const std::string name = ShortTypeName(engine::TypeName<T>());
        if (found == nullptr) {
            Logger::DebugLogError("Manager", "You are trying to call upon the instance of " + name +
                                                 ", but it does not exist in the scene. You'll need to add it "
                                                 "manually first.");
            return nullptr;
        }
        instance = found;
        Logger::DebugLogError("Manager", "You are trying to call upon the instance of " + name +
                                             " too early. It has not been initialised yet.");
        found->Initialise();
        return found;
    }
    [[nodiscard]] static bool HasInstance() { return instance.Get() != nullptr; }
    [[nodiscard]] static bool Initialised() {
        T* i = Instance();
        return i != nullptr && i->HasInitialised();
    }

    void Save() override {}

protected:
    void SetInstance() { instance = static_cast<T*>(this); }
    void SetInitialised() { hasInitialised = true; }
    void DontDestroy() {
        if (GetGameObject().Parent() == nullptr && instance.Get() == static_cast<T*>(this)) {
            GetWorld().DontDestroyOnLoad(&GetGameObject());
        }
    }

private:
    static inline engine::Handle<T> instance;
};

}  // namespace Tarnwick

// Keeps one object alive across scene loads; a newer keeper destroys the older one's object.
class DontDestroy final : public engine::Component {
public:
    void Awake() override;
    [[nodiscard]] static DontDestroy* Current() { return _instance.Get(); }

private:
    static inline engine::Handle<DontDestroy> _instance;
};
