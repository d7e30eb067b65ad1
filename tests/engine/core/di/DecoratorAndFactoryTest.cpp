/*
 * Checks how the container wraps services in decorators and builds objects through factories,
 * using small fakes whose Finish and Describe strings spell out which objects ran and how they
 * nest. Each test creates its own container, registers bindings, then resolves and compares
 * strings, pointers or counters. FreeFinishFlag is the shared state: bound as a single, the
 * instance a test resolves and sets is the same one the decorator or resource already holds.
 * Wiring errors are expected as ResolveError when something is resolved or created, not while it
 * is being registered.
 */
#include "engine/core/di/Container.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine::di {
namespace {

class IPurchases {
public:
    virtual ~IPurchases() = default;
    [[nodiscard]] virtual std::string Finish() = 0;
};

class Purchases final : public IPurchases {
public:
    [[nodiscard]] std::string Finish() override { return "paid"; }
};

struct FreeFinishFlag {
    bool isSet = false;
};

// Wraps the inner service: one free finish while the flag is set.
class FreeFinishDecorator final : public IPurchases, public IDisposableService {
public:
    FreeFinishDecorator(std::shared_ptr<IPurchases> inner, std::shared_ptr<FreeFinishFlag> flag)
        : _inner(std::move(inner)), _flag(std::move(flag)) {}
    // The flag is read on every call. A free finish clears it and leaves the inner service
    // uncalled, so the following call goes through to the inner service again.
    [[nodiscard]] std::string Finish() override {
        if (!_flag->isSet) return _inner->Finish();
        _flag->isSet = false;
        return "free";
    }
    // Counts calls instead of recording a bool, so a second disposal would show up as 2.
    void Dispose() override { ++disposed; }
    int disposed = 0;

private:
    std::shared_ptr<IPurchases> _inner;
    std::shared_ptr<FreeFinishFlag> _flag;
};

class Tagging final : public IPurchases {
public:
    Tagging(std::shared_ptr<IPurchases> inner, std::string tag) : _inner(std::move(inner)), _tag(std::move(tag)) {}
    // The outermost wrapper appears first in the text: tag "outer" around an inner "paid" gives
    // "outer(paid)".
    [[nodiscard]] std::string Finish() override { return _tag + "(" + _inner->Finish() + ")"; }

private:
    std::shared_ptr<IPurchases> _inner;
    std::string _tag;
};

TEST(Decorators, WrapInDeclarationOrderAndShareTheWrappedSingle) {
    auto container = Container::Create();
    // Declared before the binding it decorates: decorators apply when resolving.
    container->Decorate<IPurchases>().With<FreeFinishDecorator>().WithArguments<FreeFinishFlag>();
    container->Bind<IPurchases, Purchases>().To<Purchases>().AsSingle();
    container->Bind<FreeFinishFlag>().AsSingle();
    // Declared second, so it ends up outside: Tagging calls FreeFinishDecorator, which calls
    // Purchases.
    container->Decorate<IPurchases>().With<Tagging>().WithArguments(std::string("outer"));

    auto purchases = container->Resolve<IPurchases>();
    // Equal pointers mean the finished chain is kept as the single, not wrapped anew on each
    // resolve.
    EXPECT_EQ(container->Resolve<IPurchases>(), purchases);
    EXPECT_EQ(purchases->Finish(), "outer(paid)");
    // The chain already exists here, so the change reaches it only because the decorator holds
    // this same flag object.
    container->Resolve<FreeFinishFlag>()->isSet = true;
    EXPECT_EQ(purchases->Finish(), "outer(free)");
    EXPECT_EQ(purchases->Finish(), "outer(paid)");

    // Only the decorated contract is wrapped; the same single under another type is the plain object.
    EXPECT_EQ(container->Resolve<Purchases>()->Finish(), "paid");
    // A child sees the parent's decorated single.
    EXPECT_EQ(container->CreateSubContainer()->Resolve<IPurchases>(), purchases);
}

TEST(Decorators, TransientsAreWrappedEachTimeAndIdsAreRespected) {
    auto container = Container::Create();
    container->Bind<IPurchases>().To<Purchases>();
    container->Bind<IPurchases>().WithId("store").To<Purchases>();
    int wraps = 0;
    container->Decorate<IPurchases>().With([&wraps](std::shared_ptr<IPurchases> inner, Container&) {
        ++wraps;
        return std::make_shared<Tagging>(std::move(inner), "fn");
    });
    container->Decorate<IPurchases>().WithId("store").With<Tagging>().WithArguments(std::string("store"));

    EXPECT_EQ(container->Resolve<IPurchases>()->Finish(), "fn(paid)");
    // Both temporaries live until the comparison ends, so a reused address cannot make two
    // separate objects look equal.
    EXPECT_NE(container->Resolve<IPurchases>(), container->Resolve<IPurchases>());
    // One wrap comes from the Finish check and two from the inequality check.
    EXPECT_EQ(wraps, 3);
    EXPECT_EQ(container->Resolve<IPurchases>("store")->Finish(), "store(paid)");
}

class Audited final : public IPurchases {
public:
    // Both parameters have the same type, so position decides: the decorated service comes first,
    // then the one named in WithArguments.
    Audited(std::shared_ptr<IPurchases> inner, std::shared_ptr<IPurchases> other)
        : _inner(std::move(inner)), _other(std::move(other)) {}
    [[nodiscard]] std::string Finish() override { return _inner->Finish() + "/" + _other->Finish(); }

private:
    std::shared_ptr<IPurchases> _inner;
    std::shared_ptr<IPurchases> _other;
};

TEST(Decorators, AWrapperMayTakeTheSameSingleUnderAnotherTypeButNotItself) {
    auto container = Container::Create();
    container->Bind<IPurchases, Purchases>().To<Purchases>().AsSingle();
    // Asking for Purchases yields the undecorated single, so building the wrapper does not depend
    // on the wrapper itself.
    container->Decorate<IPurchases>().With<Audited>().WithArguments<Purchases>();
    EXPECT_EQ(container->Resolve<IPurchases>()->Finish(), "paid/paid");

    auto selfish = Container::Create();
    selfish->Bind<IPurchases>().To<Purchases>().AsSingle();
    // Here the extra argument is the decorated contract itself, so the wrapper would need its own
    // finished result; the cycle must end in ResolveError.
    selfish->Decorate<IPurchases>().With<Audited>().WithArguments<IPurchases>();
    EXPECT_THROW((void)selfish->Resolve<IPurchases>(), ResolveError);
}

TEST(Decorators, AWrapperWithoutItsArgumentsFailsLoudly) {
    auto container = Container::Create();
    container->Bind<IPurchases>().To<Purchases>().AsSingle();
    container->Decorate<IPurchases>().With<Tagging>();  // Tagging also needs its tag
    EXPECT_THROW((void)container->Resolve<IPurchases>(), ResolveError);
}

TEST(Decorators, TheContainerDisposesTheWrappersItMade) {
    auto container = Container::Create();
    container->Bind<IPurchases>().To<Purchases>().AsSingle();
    container->Bind<FreeFinishFlag>().AsSingle();
    container->Decorate<IPurchases>().With<FreeFinishDecorator>().WithArguments<FreeFinishFlag>();
    // With a single decorator, the resolved object is the wrapper itself, so the cast succeeds.
    // The pointer also keeps it alive, so its counter can be read after DisposeAll.
    auto decorator = std::dynamic_pointer_cast<FreeFinishDecorator>(container->Resolve<IPurchases>());
    ASSERT_NE(decorator, nullptr);
    container->DisposeAll();
    EXPECT_EQ(decorator->disposed, 1);
}

class IResource {
public:
    virtual ~IResource() = default;
    [[nodiscard]] virtual std::string Describe() const = 0;
};

struct ResourceData {
    std::string name;
};

class Resource final : public IResource {
public:
    // Parameter order matters: the runtime arguments of Create come first, in the factory's order,
    // followed by the services listed in WithArguments.
    Resource(std::shared_ptr<ResourceData> data, int count, std::shared_ptr<FreeFinishFlag> flag)
        : _data(std::move(data)), _count(count), _flag(std::move(flag)) {}
    [[nodiscard]] std::string Describe() const override {
        return _data->name + " x" + std::to_string(_count) + (_flag->isSet ? " flagged" : "");
    }

private:
    std::shared_ptr<ResourceData> _data;
    int _count;
    std::shared_ptr<FreeFinishFlag> _flag;
};

class ResourceFactory final : public Factory<IResource, std::shared_ptr<ResourceData>, int> {
public:
    using Factory::Factory;
};

TEST(Factories, CreateFromRuntimeArgumentsAndResolvedServices) {
    auto container = Container::Create();
    container->Bind<FreeFinishFlag>().AsSingle();
    container->BindFactory<ResourceFactory>().To<Resource>().WithArguments<FreeFinishFlag>();
    auto factory = container->Resolve<ResourceFactory>();
    // The extra parentheses stop the macro from splitting its arguments at the template's commas.
    EXPECT_EQ((container->Resolve<Factory<IResource, std::shared_ptr<ResourceData>, int>>()), factory);

    auto data = std::make_shared<ResourceData>(ResourceData{"wood"});
    auto first = factory->Create(data, 3);
    // Set between the two creations, yet `first` reports it too, because Describe reads the flag
    // when called.
    container->Resolve<FreeFinishFlag>()->isSet = true;
    auto second = factory->Create(data, 5);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Describe(), "wood x3 flagged");  // the flag is the container's shared one
    EXPECT_EQ(second->Describe(), "wood x5 flagged");
}

TEST(Factories, MethodsDefaultsAndAFactoryThatOutlivesItsContainer) {
    struct Slot {
        explicit Slot(int i) : index(i) {}
        int index;
    };
    auto container = Container::Create();
    // With neither To nor FromMethod, the factory constructs Slot directly from the int passed to
    // Create.
    container->BindFactory<Factory<Slot, int>>();
    container->BindFactory<Factory<IPurchases>>().WithId("method").FromMethod(
        [](Container& c) -> std::shared_ptr<IPurchases> { return c.Instantiate<Purchases>(); });

    auto slots = container->Resolve<Factory<Slot, int>>();
    EXPECT_EQ(slots->Create(4)->index, 4);
    EXPECT_EQ(container->Resolve<Factory<IPurchases>>("method")->Create()->Finish(), "paid");

    // `slots` keeps the factory alive after the container is released, and Create must then throw.
    container.reset();
    EXPECT_THROW((void)slots->Create(1), ResolveError);

    // Tests hand game code a factory made from a plain function.
    Factory<Slot, int> fake([](int i) { return std::make_shared<Slot>(i * 10); });
    EXPECT_EQ(fake.Create(2)->index, 20);
}

}  // namespace
}  // namespace engine::di
