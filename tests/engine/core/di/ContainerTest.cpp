/*
 * Checks how the container picks a binding, makes the object and reports failure. Small interfaces
 * and classes stand in for services; a Bar carries a name, so a test can tell which binding
 * produced it, and Foo exposes the Bar it was given. The tests bind contracts, resolve them from a
 * parent, child or grandchild, and compare names, addresses or whole error messages. Bindings are
 * only recorded at first: objects are made, and missing or circular dependencies found, when
 * something is resolved.
 */
#include "engine/core/di/Container.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/TypeName.h"

namespace engine::di {
namespace {

class IBar {
public:
    virtual ~IBar() = default;
    [[nodiscard]] virtual std::string Name() const = 0;
};

class Bar final : public IBar {
public:
    // Used by bindings that give no arguments; such a Bar is called "bar".
    Bar() = default;
    explicit Bar(std::string name) : _name(std::move(name)) {}
    [[nodiscard]] std::string Name() const override { return _name; }

private:
    std::string _name = "bar";
};

class IFoo {
public:
    virtual ~IFoo() = default;
    // A raw pointer, good enough to compare identity or read the name while the owning Foo is
    // alive.
    [[nodiscard]] virtual IBar* BarOf() const = 0;
};

class IFooEvents {
public:
    virtual ~IFooEvents() = default;
    virtual int Count() const = 0;
};

// Two bases, so that the second one sits at another address than the object.
class Foo final : public IFoo, public IFooEvents {
public:
    explicit Foo(std::shared_ptr<IBar> bar) : _bar(std::move(bar)) {}
    [[nodiscard]] IBar* BarOf() const override { return _bar.get(); }
    int Count() const override { return 7; }

private:
    std::shared_ptr<IBar> _bar;
};

// Declared ahead because the two classes hold each other; a shared_ptr member may point to a type
// that is still incomplete.
class Cycle1;
class Cycle2 {
public:
    explicit Cycle2(std::shared_ptr<Cycle1> other) : _other(std::move(other)) {}

private:
    std::shared_ptr<Cycle1> _other;
};
class Cycle1 {
public:
    explicit Cycle1(std::shared_ptr<Cycle2> other) : _other(std::move(other)) {}

private:
    std::shared_ptr<Cycle2> _other;
};

// Runs the action and returns the message of the ResolveError it throws. Other exception types
// pass through and fail the test, and a run without an error returns a text that matches no
// expected message.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ResolveError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(Container, ChildSeesParentShadowsItAndStaysInvisibleToIt) {
    auto parent = Container::Create();
    parent->Bind<IBar>().To<Bar>().WithArguments(std::string("parent")).AsSingle();
    // The form with only a type asks the container for an IBar when the Foo is made; no value is
    // passed here.
    parent->Bind<IFoo>().To<Foo>().WithArguments<IBar>().AsSingle();
    auto child = parent->CreateSubContainer();
    auto grandchild = child->CreateSubContainer();

    // Neither the grandchild nor the child has an IBar yet, so the lookup climbs two levels.
    EXPECT_EQ(grandchild->Resolve<IBar>()->Name(), "parent");
    EXPECT_EQ(child->Resolve<IBar>(), parent->Resolve<IBar>());

    // Bound after the lookups above. The grandchild's answer then changes from "parent" to
    // "child", so an earlier result from a parent must not be remembered.
    child->Bind<IBar>().To<Bar>().WithArguments(std::string("child")).AsSingle();
    child->Bind<IFooEvents>().To<Foo>().WithArguments<IBar>().AsSingle();
    EXPECT_EQ(child->Resolve<IBar>()->Name(), "child");
    EXPECT_EQ(grandchild->Resolve<IBar>()->Name(), "child");
    EXPECT_EQ(parent->Resolve<IBar>()->Name(), "parent");

    // A parent's binding takes its dependencies from the parent, whoever asks for it.
    EXPECT_EQ(child->Resolve<IFoo>()->BarOf()->Name(), "parent");

    EXPECT_FALSE(parent->HasBinding<IFooEvents>());
    EXPECT_TRUE(child->HasBinding<IFooEvents>());
    EXPECT_TRUE(grandchild->HasBinding<IBar>());
    // Local stops the lookup at the container itself. The empty id has to be written out to reach
    // the second parameter.
    EXPECT_FALSE(grandchild->HasBinding<IBar>("", Lookup::Local));
    // The same missing binding gives null from TryResolve and an exception from Resolve.
    EXPECT_EQ(parent->TryResolve<IFooEvents>(), nullptr);
    EXPECT_THROW((void)parent->Resolve<IFooEvents>(), ResolveError);
    EXPECT_EQ(grandchild->TryResolve<IBar>("", Lookup::Local), nullptr);
}

TEST(Container, SingleIsSharedByAllContractsAndTransientIsNewEachTime) {
    auto container = Container::Create();
    // One binding with three contracts, so AsSingle means one Foo for all of them, not one per
    // contract.
    container->Bind<IFoo, IFooEvents, Foo>().To<Foo>().WithArguments<IBar>().AsSingle();
    container->Bind<IBar>().To<Bar>();  // transient by default

    auto foo = container->Resolve<Foo>();
    EXPECT_EQ(container->Resolve<IFoo>().get(), static_cast<IFoo*>(foo.get()));
    // The IFooEvents part lies at an offset inside Foo, so the expected address is made with a
    // cast. A pointer passed on without that adjustment would fail here, and the call of Count
    // below would go astray.
    EXPECT_EQ(container->Resolve<IFooEvents>().get(), static_cast<IFooEvents*>(foo.get()));
    EXPECT_EQ(container->Resolve<IFooEvents>()->Count(), 7);
    EXPECT_EQ(container->Resolve<Foo>(), foo);

    // Both results stay alive until the comparison is done, so different addresses really mean two
    // objects.
    EXPECT_NE(container->Resolve<IBar>(), container->Resolve<IBar>());
    // The single Foo keeps the transient Bar it received when it was made; a later resolve gives
    // another one.
    EXPECT_NE(container->Resolve<IBar>().get(), foo->BarOf());
}

TEST(Container, SingleIsMadeOnFirstResolve) {
    int made = 0;
    auto container = Container::Create();
    container->Bind<IBar>()
        .FromMethod([&made] {
            ++made;
            return std::make_shared<Bar>();
        })
        .AsSingle();
    // Binding alone must not run the method; the two resolves that follow run it once.
    EXPECT_EQ(made, 0);
    (void)container->Resolve<IBar>();
    (void)container->Resolve<IBar>();
    EXPECT_EQ(made, 1);
}

TEST(Container, IdsSelectBindingsAndAnEmptyIdMatchesOnlyUnnamedOnes) {
    auto container = Container::Create();
    container->Bind<IBar>().WithId("fast").To<Bar>().WithArguments(std::string("fast")).AsSingle();
    // The marker is passed as a value here because it has to carry the id "fast"; the form with
    // only a type would ask for the unnamed IBar, which isn't bound yet.
    container->Bind<IFoo>().To<Foo>().WithArguments(Inject<IBar>{"fast"}).AsSingle();

    EXPECT_EQ(container->Resolve<IBar>("fast")->Name(), "fast");
    // A named binding doesn't answer a request without an id, even when it is the only one for the
    // type.
    EXPECT_FALSE(container->HasBinding<IBar>());
    EXPECT_EQ(container->Resolve<IFoo>()->BarOf()->Name(), "fast");

    container->Bind<IBar>().To<Bar>().AsSingle();
    EXPECT_EQ(container->Resolve<IBar>()->Name(), "bar");
    EXPECT_EQ(container->Resolve<IBar>("fast")->Name(), "fast");
}

TEST(Container, ErrorsNameTheTypeAndTheId) {
    const std::string bar = engine::TypeName<IBar>();
    const std::string foo = engine::TypeName<IFoo>();
    auto container = Container::Create();
    // Foo needs an IBar that isn't bound yet. Binding it is no error; the lack shows when IFoo is
    // resolved below.
    container->Bind<IFoo>().To<Foo>().WithArguments<IBar>();
    auto child = container->CreateSubContainer();

    EXPECT_EQ(ErrorOf([&] { (void)child->Resolve<IBar>("slow"); }),
              "engine::di: no binding for " + bar + " with id \"slow\" in this container or its parents");
    // IFoo is bound in the parent only, so the local lookup fails, and the message leaves out the
    // parents because they were not searched.
    EXPECT_EQ(ErrorOf([&] { (void)child->Resolve<IFoo>("", Lookup::Local); }),
              "engine::di: no binding for " + foo + " in this container");
    // IFoo itself is found in the parent. The message names IBar, the type that is missing, and
    // the chain shows that IFoo led there.
    EXPECT_EQ(ErrorOf([&] { (void)child->Resolve<IFoo>(); }),
              "engine::di: no binding for " + bar + " in this container or its parents (resolving " + foo + " -> " +
                  bar + ")");

    // The type and the id can also be read from the exception, without taking the message apart.
    try {
        (void)container->Resolve<IBar>("slow");
        FAIL();
    } catch (const ResolveError& e) {
        EXPECT_EQ(e.TypeName(), bar);
        EXPECT_EQ(e.Id(), "slow");
    }

    container->Bind<IBar>().To<Bar>();
    // A second unnamed binding in the same container is accepted; only resolving a single IBar
    // reports the ambiguity, with the count.
    container->Bind<IBar>().To<Bar>();
    EXPECT_EQ(ErrorOf([&] { (void)container->Resolve<IBar>(); }),
              "engine::di: 2 bindings for " + bar + " in one container; use ResolveAll");
    // One binding in the child is no ambiguity: the nearest container answers.
    child->Bind<IBar>().To<Bar>().WithArguments(std::string("child"));
    EXPECT_EQ(child->Resolve<IBar>()->Name(), "child");

    // Concrete classes such as Cycle1 are bound without To and made as themselves. IFooEvents is
    // abstract, so its binding has nothing to make until a provider is given.
    container->Bind<IFooEvents>();
    EXPECT_EQ(ErrorOf([&] { (void)container->Resolve<IFooEvents>(); }),
              "engine::di: cannot make " + engine::TypeName<IFooEvents>() +
                  ": the binding has no provider: give To<T>(), FromInstance, FromMethod or FromSubContainerResolve");
}

TEST(Container, CircularDependencyIsReportedWithItsChain) {
    auto container = Container::Create();
    container->Bind<Cycle1>().WithArguments<Cycle2>().AsSingle();
    container->Bind<Cycle2>().WithArguments<Cycle1>().AsSingle();
    const std::string c1 = engine::TypeName<Cycle1>();
    const std::string c2 = engine::TypeName<Cycle2>();
    // The chain starts at the type asked for and ends when it comes up again: Cycle1 needs Cycle2,
    // which needs Cycle1.
    EXPECT_EQ(ErrorOf([&] { (void)container->Resolve<Cycle1>(); }),
              "engine::di: circular dependency: " + c1 + " -> " + c2 + " -> " + c1);
    // The failed attempt leaves nothing half made behind.
    EXPECT_EQ(ErrorOf([&] { (void)container->Resolve<Cycle2>(); }),
              "engine::di: circular dependency: " + c2 + " -> " + c1 + " -> " + c2);
}

TEST(Container, ResolveAllListsOwnBindingsThenParentsInBindingOrder) {
    auto parent = Container::Create();
    parent->Bind<IBar>().To<Bar>().WithArguments(std::string("p1"));
    // Left out of each list below, since they ask for the empty id and this binding has another.
    parent->Bind<IBar>().WithId("other").To<Bar>().WithArguments(std::string("id"));
    auto child = parent->CreateSubContainer();
    child->Bind<IBar>().To<Bar>().WithArguments(std::string("c1"));
    child->Bind<IBar>().To<Bar>().WithArguments(std::string("c2"));

    auto names = [](const std::vector<std::shared_ptr<IBar>>& bars) {
        std::vector<std::string> out;
        for (const auto& bar : bars) out.push_back(bar->Name());
        return out;
    };
    // The nearest container comes first, each in its own binding order: c1 and c2 from the child,
    // then p1. Two bindings in one container are no error here, unlike in Resolve.
    EXPECT_EQ(names(child->ResolveAll<IBar>()), (std::vector<std::string>{"c1", "c2", "p1"}));
    EXPECT_EQ(names(child->ResolveAll<IBar>("", Lookup::Local)), (std::vector<std::string>{"c1", "c2"}));
    EXPECT_EQ(names(parent->ResolveAll<IBar>()), (std::vector<std::string>{"p1"}));
    // Nothing found gives an empty list, not an exception.
    EXPECT_TRUE(child->CreateSubContainer()->ResolveAll<IBar>("", Lookup::Local).empty());

    struct Collector {
        Collector(std::vector<std::shared_ptr<IBar>> all, std::vector<std::shared_ptr<IBar>> local)
            : allBars(std::move(all)), localBars(std::move(local)) {}
        std::vector<std::shared_ptr<IBar>> allBars;
        std::vector<std::shared_ptr<IBar>> localBars;
    };
    // Makes an object that has no binding. The markers stand in the order of the constructor's
    // parameters, one for each, and bring in the full and the local list.
    auto collector = child->Instantiate<Collector, InjectAll<IBar>, InjectAllLocal<IBar>>();
    EXPECT_EQ(names(collector->allBars), (std::vector<std::string>{"c1", "c2", "p1"}));
    EXPECT_EQ(names(collector->localBars), (std::vector<std::string>{"c1", "c2"}));
}

TEST(Container, ArgumentsMixMarkersAndValues) {
    struct Made {
        // The container arrives as a reference and is kept as an address, so the test can check
        // which container was passed in.
        Made(std::shared_ptr<IBar> b, int n, std::shared_ptr<IFoo> f, Container& c)
            : bar(std::move(b)), number(n), foo(std::move(f)), container(&c) {}
        std::shared_ptr<IBar> bar;
        int number;
        std::shared_ptr<IFoo> foo;
        Container* container;
    };
    auto parent = Container::Create();
    parent->Bind<IBar>().To<Bar>().AsSingle();
    // Markers are replaced when the object is made, while the plain 42 goes through as it is.
    parent->Bind<Made>().WithArguments(Inject<IBar>{}, 42, InjectOptional<IFoo>{}, InjectContainer{});
    auto child = parent->CreateSubContainer();

    auto made = child->Resolve<Made>();
    EXPECT_EQ(made->bar, parent->Resolve<IBar>());
    EXPECT_EQ(made->number, 42);
    // IFoo has no binding, and an optional request turns that into null instead of an error.
    EXPECT_EQ(made->foo, nullptr);
    EXPECT_EQ(made->container, parent.get());  // the binding's own container

    auto instantiated = child->InstantiateWith<Made>(Inject<IBar>{}, 1, InjectOptional<IFoo>{}, InjectContainer{});
    // No binding is involved, so the container passed in is the one InstantiateWith was called on,
    // unlike the parent above.
    EXPECT_EQ(instantiated->container, child.get());
    // The lookup must be local: the parent does have a binding for Made, and a normal lookup from
    // the child would find it.
    EXPECT_FALSE(child->HasBinding<Made>("", Lookup::Local));
}

TEST(Container, InstancesReferencesMethodsAndForwardedBindings) {
    auto container = Container::Create();
    auto shared = std::make_shared<Bar>("shared");
    Bar owned("owned elsewhere");
    container->BindInstance<IBar>(shared);
    // The address check below shows that no copy is made. The object lives on the stack, so the
    // container must not delete it.
    container->Bind<IBar>().WithId("ref").FromReference(owned);
    container->Bind<IFoo, IFooEvents, Foo>().To<Foo>().WithArguments<IBar>().AsSingle();
    // Forwards to the Foo binding, so this id shares its single object instead of making a second
    // Foo.
    container->Bind<IFoo>().WithId("same foo").FromResolve<Foo>();
    // The method asks for the unnamed IBar, which is "shared", and adds "+". Its own binding has
    // an id, so it doesn't call itself.
    container->Bind<IBar>().WithId("method").FromMethod([](Container& c) {
        return std::make_shared<Bar>(c.Resolve<IBar>()->Name() + "+");
    });

    EXPECT_EQ(container->Resolve<IBar>(), shared);
    EXPECT_EQ(container->Resolve<IBar>("ref").get(), &owned);
    EXPECT_EQ(container->Resolve<IFoo>("same foo"), container->Resolve<IFoo>());
    EXPECT_EQ(container->Resolve<IBar>("method")->Name(), "shared+");
    // A null instance is refused while binding, with another exception type than a failed resolve.
    EXPECT_THROW(container->Bind<IBar>().FromInstance(std::shared_ptr<Bar>()), std::invalid_argument);
}

// Interfaces lists the contracts that BindInterfacesTo and BindInterfacesAndSelfTo bind, so the
// calls needn't repeat them.
class Service final : public IFoo, public IFooEvents {
public:
    using Interfaces = std::tuple<IFoo, IFooEvents>;
    [[nodiscard]] IBar* BarOf() const override { return nullptr; }
    int Count() const override { return 1; }
};

TEST(Container, BindInterfacesToUsesTheDeclaredInterfaceList) {
    auto container = Container::Create();
    container->BindInterfacesTo<Service>().AsSingle();
    // Service isn't a contract here, so the object is reached from its IFooEvents side: down to
    // Service, then up to IFoo. Equal addresses prove that both contracts share it.
    EXPECT_EQ(container->Resolve<IFoo>().get(), static_cast<IFoo*>(dynamic_cast<Service*>(
                                                     container->Resolve<IFooEvents>().get())));
    EXPECT_FALSE(container->HasBinding<Service>());

    auto other = Container::Create();
    other->BindInterfacesAndSelfTo<Service>().AsSingle();
    EXPECT_EQ(other->Resolve<IFooEvents>().get(), static_cast<IFooEvents*>(other->Resolve<Service>().get()));
}

// Declares its constructor arguments, as generic binding helpers need.
class Kernel final {
public:
    using Dependencies = std::tuple<IBar, InjectAllLocal<IFooEvents>>;
    // The parameters follow the order of Dependencies: a plain type arrives as one shared pointer,
    // the list marker as a vector.
    Kernel(std::shared_ptr<IBar> bar, std::vector<std::shared_ptr<IFooEvents>> handlers)
        : barName(bar->Name()), handlerCount(handlers.size()) {}
    std::string barName;
    std::size_t handlerCount;
};

TEST(Container, ADependenciesListStandsInForWithArguments) {
    auto parent = Container::Create();
    parent->Bind<IBar>().To<Bar>().AsSingle();
    parent->BindInterfacesTo<Service>();
    auto unit = parent->CreateSubContainer();
    // Two equal bindings count as two handlers. With the parent's one included the count would be
    // 3, while the IBar does come from the parent.
    unit->BindInterfacesTo<Service>();
    unit->BindInterfacesTo<Service>();
    unit->Bind<Kernel>().AsSingle();

    auto kernel = unit->Resolve<Kernel>();
    EXPECT_EQ(kernel->barName, "bar");
    EXPECT_EQ(kernel->handlerCount, 2u);  // the unit's own handlers, not the parent's
    // Instantiate without a list of arguments also reads Dependencies, and the local list belongs
    // to the container it is called on: 2 for the unit, 1 for the parent.
    EXPECT_EQ(unit->Instantiate<Kernel>()->handlerCount, 2u);
    EXPECT_EQ(parent->Instantiate<Kernel>()->handlerCount, 1u);
}

class CountingInstaller final : public IInstaller {
public:
    explicit CountingInstaller(std::string name) : _name(std::move(name)) {}
    // Adds one unnamed IBar that carries the installer's name, so the bindings show who made them.
    void InstallBindings(Container& container) override {
        container.Bind<IBar>().To<Bar>().WithArguments(_name).AsSingle();
    }

private:
    std::string _name;
};

TEST(Container, InstallersRunInListOrder) {
    CountingInstaller first("first");
    CountingInstaller second("second");
    MethodInstaller third([](Container& c) { c.Bind<IBar>().To<Bar>().WithArguments(std::string("third")); });
    auto container = Container::Create();
    // All three installers bind the same unnamed contract. ResolveAll lists bindings in the order
    // they were made, so the names below give the order in which the installers ran.
    container->Install({&first, &second, &third});
    std::vector<std::string> names;
    for (const auto& bar : container->ResolveAll<IBar>()) names.push_back(bar->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"first", "second", "third"}));
}

}  // namespace
}  // namespace engine::di
