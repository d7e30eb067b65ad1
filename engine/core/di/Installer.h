#pragma once
// An installer adds a group of bindings to a container; contexts run their installers in list order.

#include <functional>
#include <utility>

namespace engine::di {

class Container;

class IInstaller {
public:
    virtual ~IInstaller() = default;
    virtual void InstallBindings(Container& container) = 0;
};

// An installer made from a function, for sub-containers filled by an install method.
class MethodInstaller final : public IInstaller {
public:
    explicit MethodInstaller(std::function<void(Container&)> install) : _install(std::move(install)) {}
    void InstallBindings(Container& container) override {
        if (_install) _install(container);
    }

private:
    std::function<void(Container&)> _install;
};

}  // namespace engine::di
