#pragma once
// A loaded scene: its root objects. Scenes are registered by name and build index and built by a
// function that creates their objects.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class World;

class Scene final {
public:
    Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] int BuildIndex() const { return _buildIndex; }
    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& RootObjects() const { return _roots; }

private:
    friend class World;
    friend class GameObject;
    friend class Transform;

    std::string _name;
    int _buildIndex;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

struct SceneDefinition {
    std::string name;
    int buildIndex = -1;
    std::function<void(World&, Scene&)> build;  // creates the scene's objects
};

// An asynchronous scene load. Progress reaches 0.9 when loading is over; with activation held back
// it stays there until AllowSceneActivation is set, then the scene activates and IsDone() is true.
class SceneLoadOperation final : public IAsyncOperation {
public:
    [[nodiscard]] bool IsDone() const override { return _done; }
    [[nodiscard]] float Progress() const { return _progress; }
    [[nodiscard]] bool AllowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }
    [[nodiscard]] const std::string& SceneName() const { return _sceneName; }

private:
    friend class World;
    std::string _sceneName;
    int _framesLeft = 0;
    float _progress = 0.0f;
    bool _allowActivation = true;
    bool _done = false;
};

}  // namespace engine
