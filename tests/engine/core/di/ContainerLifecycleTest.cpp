#include "engine/core/di/Container.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine::di {
namespace {

using Journal = std::vector<std::string>;

// A service that writes each lifecycle call to a shared journal.
class Recorder : public IInitializable, public ITickable, public ILateTickable, public IDisposableService {
public:
    Recorder(std::shared_ptr<Journal> journal, std::string name) : _journal(std::move(journal)), _name(std::move(name)) {
        Write("made");
    }
    void Initialize() override { Write("init"); }
    void Tick() override { Write("tick"); }
    void LateTick() override { Write("late"); }
    void Dispose() override { Write("dispose"); }

protected:
    void Write(const std::string& what) { _journal->push_back(_name + " " + what); }

private:
    std::shared_ptr<Journal> _journal;
    std::string _name;
};

class RecorderA final : public Recorder {
public:
    using Recorder::Recorder;
};

// Depends on A, so A is made first whatever the binding order.
class RecorderB final : public Recorder {
public:
    RecorderB(std::shared_ptr<Journal> journal, std::string name, std::shared_ptr<RecorderA> a)
        : Recorder(std::move(journal), std::move(name)), _a(std::move(a)) {}

private:
    std::shared_ptr<RecorderA> _a;
};

class Plain final {
public:
    Plain(std::shared_ptr<Journal> journal, std::string name) : _journal(std::move(journal)), _name(std::move(name)) {
        _journal->push_back(_name + " made");
    }

private:
    std::shared_ptr<Journal> _journal;
    std::string _name;
};

class ThrowingDispose final : public IDisposableService {
public:
    void Dispose() override { throw std::runtime_error("boom"); }
};

// Disposes the container that ticks it, from inside its tick.
class DisposesOnTick final : public ITickable {
public:
    void Tick() override { owner->DisposeAll(); }
    Container* owner = nullptr;
};

// Idle until it is given work; a tick does the work and, on its last piece, wakes the named neighbour.
class IdleWorker final : public ITickable {
public:
    IdleWorker(std::shared_ptr<Journal> journal, std::string name) : _journal(std::move(journal)), _name(std::move(name)) {
        SetTickIdle(true);
    }
    void Give(int pieces) {
        _pieces += pieces;
        SetTickIdle(_pieces == 0);
    }
    void Tick() override {
        _journal->push_back(_name + " tick");
        if (--_pieces == 0) {
            SetTickIdle(true);
            if (next != nullptr) next->Give(1);
        }
    }
    IdleWorker* next = nullptr;

private:
    std::shared_ptr<Journal> _journal;
    std::string _name;
    int _pieces = 0;
};

// A span that every tick moves on by the frame's time and that starts over once past a second; it has
// work (and is awake) only while it holds pieces, and writes its ticks to the journal.
class SpanWorker final : public ITickable {
public:
    SpanWorker(std::shared_ptr<Journal> journal, std::string name)
        : ITickable(1.0f), _journal(std::move(journal)), _name(std::move(name)) {
        SetTickIdle(true);
    }
    void Give(int pieces) {
        _pieces += pieces;
        SetTickIdle(_pieces == 0);
    }
    void Tick() override {
        _journal->push_back(_name + " tick");
        float& span = IdleSpan();
        span += Time::DeltaTime();
        if (span > 1.0f) span = 0.0f;
        if (--_pieces == 0) SetTickIdle(true);
    }
    [[nodiscard]] float Span() const { return IdleSpan(); }

private:
    std::shared_ptr<Journal> _journal;
    std::string _name;
    int _pieces = 0;
};

// Runs its action on a tick while awake.
class Hook final : public ITickable {
public:
    void Tick() override {
        if (action) action();
    }
    void SetIdle(bool idle) { SetTickIdle(idle); }
    std::function<void()> action;
};

// Has work only from a game time on, and its Tick begins by testing it; after each piece of work it
// waits `pause` seconds. Told so, it lets its container skip the Tick until then.
class Sleeper final : public ITickable {
public:
    Sleeper(std::shared_ptr<Journal> journal, std::string name, bool idleUntil)
        : _journal(std::move(journal)), _name(std::move(name)), _idleUntil(idleUntil) {}
    void WaitUntil(float gameTime) {
        _until = gameTime;
        if (_idleUntil) SetTickIdleUntil(_until);
    }
    void Tick() override {
        ++ticks;
        if (Time::TimeSinceStart() < _until) return;
        _journal->push_back(_name + " tick");
        WaitUntil(Time::TimeSinceStart() + pause);
    }
    float pause = 0.1f;
    int ticks = 0;

private:
    std::shared_ptr<Journal> _journal;
    std::string _name;
    bool _idleUntil;
    float _until = 0.0f;
};

class Lifecycle : public ::testing::Test {
protected:
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::shared_ptr<Container> container = Container::Create();

    void BindA(Container& c, const std::string& name) {
        c.Bind<RecorderA>().WithArguments(journal, name).AsSingle();
    }
    void BindB(Container& c, const std::string& name) {
        c.Bind<RecorderB>().WithArguments(journal, name, Inject<RecorderA>{}).AsSingle();
    }
    Journal Take() {
        Journal out = *journal;
        journal->clear();
        return out;
    }
};

TEST_F(Lifecycle, InitializeMakesInCreationOrderAndInitializesInBindingOrder) {
    BindB(*container, "b");
    BindA(*container, "a");
    container->Bind<Plain>().WithArguments(journal, std::string("lazy")).AsSingle();
    container->Bind<Plain>().WithId("eager").WithArguments(journal, std::string("eager")).AsSingle().NonLazy();
    EXPECT_TRUE(Take().empty());

    container->InitializeAll();
    EXPECT_EQ(Take(), (Journal{"a made", "b made", "eager made", "b init", "a init"}));

    container->InitializeAll();  // once only
    EXPECT_TRUE(Take().empty());

    container->Bind<RecorderA>().WithId("late").WithArguments(journal, std::string("late")).AsSingle();
    container->InitializeAll();
    EXPECT_EQ(Take(), (Journal{"late made", "late init"}));
}

TEST_F(Lifecycle, TicksFollowBindingOrderOnlyAfterInitialize) {
    BindA(*container, "a");
    BindB(*container, "b");
    container->Bind<RecorderA>().WithId("transient").WithArguments(journal, std::string("t"));
    auto instance = std::make_shared<RecorderA>(journal, "given");
    container->BindInstance(instance).WithId("given");
    (void)container->Resolve<RecorderA>();
    (void)Take();

    container->TickAll();
    EXPECT_TRUE(Take().empty());

    container->InitializeAll();
    (void)Take();
    container->TickAll();
    container->LateTickAll();
    EXPECT_EQ(Take(), (Journal{"a tick", "b tick", "given tick", "a late", "b late", "given late"}));
}

TEST_F(Lifecycle, IdleTickablesAreSkippedAndTheOthersKeepTheirOrder) {
    container->Bind<IdleWorker>().WithId("first").WithArguments(journal, std::string("first")).AsSingle();
    BindA(*container, "a");
    container->Bind<IdleWorker>().WithId("second").WithArguments(journal, std::string("second")).AsSingle();
    container->InitializeAll();
    (void)Take();
    const auto first = container->Resolve<IdleWorker>("first");
    const auto second = container->Resolve<IdleWorker>("second");

    container->TickAll();
    EXPECT_EQ(Take(), (Journal{"a tick"}));

    second->Give(1);
    first->Give(2);
    container->TickAll();
    EXPECT_EQ(Take(), (Journal{"first tick", "a tick", "second tick"}));

    // Woken by the tick before it in the same walk, a tickable ticks in that walk, at its place.
    first->next = second.get();
    container->TickAll();
    EXPECT_EQ(Take(), (Journal{"first tick", "a tick", "second tick"}));

    // Woken by the tick after it, it waits for the next walk.
    second->next = first.get();
    second->Give(1);
    container->TickAll();
    EXPECT_EQ(Take(), (Journal{"a tick", "second tick"}));
    container->TickAll();
    EXPECT_EQ(Take(), (Journal{"first tick", "a tick", "second tick"}));
}

TEST_F(Lifecycle, AnIdleSpanMovesOnAsIfEveryTickHadRun) {
    auto before = std::make_shared<Hook>();
    container->BindInstance(before);
    container->Bind<SpanWorker>().WithArguments(journal, std::string("span")).AsSingle();
    container->Bind<IdleWorker>().WithArguments(journal, std::string("worker")).AsSingle();
    auto after = std::make_shared<Hook>();
    container->BindInstance(after);
    container->InitializeAll();
    const auto span = container->Resolve<SpanWorker>();
    const auto worker = container->Resolve<IdleWorker>();

    // The span as a tick in every walk would leave it, with the same float additions.
    World world;
    float expected = 0.0f;
    const auto walk = [&](float seconds) {
        world.Step(seconds);
        expected += Time::DeltaTime();
        if (expected > 1.0f) expected = 0.0f;
        container->TickAll();
        EXPECT_EQ(span->Span(), expected);
    };
    const float frames[] = {0.1f, 0.37f, 0.013f, 0.29f, 0.61f, 0.0333f, 0.25f, 0.1f, 0.7f, 0.05f, 0.017f};
    before->SetIdle(true);
    after->SetIdle(true);
    for (float seconds : frames) walk(seconds);  // every tickable idle
    EXPECT_TRUE(Take().empty());

    worker->Give(3);  // another tickable awake: the span is moved on in its place
    for (float seconds : frames) walk(seconds);
    EXPECT_EQ(Take(), (Journal{"worker tick", "worker tick", "worker tick"}));

    span->Give(2);  // awake, it moves itself on, once a walk
    for (int k = 0; k < 4; ++k) walk(frames[k]);
    EXPECT_EQ(Take(), (Journal{"span tick", "span tick"}));

    // Woken by a tick before its place, it ticks in that walk; by one after it, from the next walk.
    before->SetIdle(false);
    before->action = [&] {
        span->Give(1);
        before->SetIdle(true);
    };
    walk(0.45f);
    EXPECT_EQ(Take(), (Journal{"span tick"}));
    after->SetIdle(false);
    after->action = [&] {
        span->Give(1);
        after->SetIdle(true);
    };
    walk(0.45f);
    EXPECT_TRUE(Take().empty());
    walk(0.3f);
    EXPECT_EQ(Take(), (Journal{"span tick"}));
    for (float seconds : frames) walk(seconds);
    EXPECT_TRUE(Take().empty());
}

// A tickable idle until a game time: its container skips the Tick only while the Tick would return at
// once, so the walks do what walks that tick it every frame do, beside the neighbours that move its time
// (before its place: it ticks in that walk; after it: from the next), in a short walk too.
TEST_F(Lifecycle, ATickableIdleUntilAGameTimeTicksOnTheFramesAnEveryFrameTickWould) {
    struct Side {
        std::shared_ptr<Journal> journal = std::make_shared<Journal>();
        std::shared_ptr<Container> container = Container::Create();
        std::shared_ptr<Hook> before = std::make_shared<Hook>();
        std::shared_ptr<Sleeper> sleeper;
        std::shared_ptr<Hook> after = std::make_shared<Hook>();
        explicit Side(bool idleUntil) : sleeper(std::make_shared<Sleeper>(journal, "sleeper", idleUntil)) {
            container->BindInstance(before).WithId("before");
            container->BindInstance(sleeper);
            container->BindInstance(after).WithId("after");
            container->InitializeAll();
            before->SetIdle(true);
            after->SetIdle(true);
        }
    };
    Side skipping(true);
    Side ticking(false);
    World world;
    int frame = 0;
    const float frames[] = {0.02f, 0.013f, 0.037f, 0.02f, 0.0333f, 0.001f, 0.05f};
    const auto walk = [&] {
        world.Step(frames[frame++ % 7]);
        for (Side* side : {&skipping, &ticking}) {
            side->container->TickAll();
            side->journal->push_back("walk");
        }
        EXPECT_EQ(*skipping.journal, *ticking.journal) << "frame " << frame;
    };
    for (int k = 0; k < 30; ++k) walk();
    // Moved to now by a neighbour before its place, and by one after it.
    for (Side* side : {&skipping, &ticking}) {
        side->sleeper->pause = 10.0f;
        side->sleeper->WaitUntil(Time::TimeSinceStart() + 10.0f);
    }
    walk();
    for (Side* side : {&skipping, &ticking}) {
        Side& s = *side;
        s.before->SetIdle(false);
        s.before->action = [&s] {
            s.sleeper->WaitUntil(Time::TimeSinceStart());
            s.before->SetIdle(true);
        };
    }
    skipping.journal->clear();
    ticking.journal->clear();
    walk();
    walk();
    EXPECT_EQ(*skipping.journal, (Journal{"sleeper tick", "walk", "walk"}));
    for (Side* side : {&skipping, &ticking}) {
        Side& s = *side;
        s.after->SetIdle(false);
        s.after->action = [&s] {
            s.sleeper->WaitUntil(Time::TimeSinceStart());
            s.after->SetIdle(true);
        };
    }
    skipping.journal->clear();
    ticking.journal->clear();
    walk();
    walk();
    walk();
    EXPECT_EQ(*skipping.journal, (Journal{"walk", "sleeper tick", "walk", "walk"}));
    // Put later while asleep, it waits for the later time.
    for (Side* side : {&skipping, &ticking}) {
        side->sleeper->pause = 0.05f;
        side->sleeper->WaitUntil(Time::TimeSinceStart() + 0.02f);
        side->sleeper->WaitUntil(Time::TimeSinceStart() + 0.2f);
    }
    for (int k = 0; k < 40; ++k) walk();
    EXPECT_LT(skipping.sleeper->ticks, ticking.sleeper->ticks);
    EXPECT_GT(skipping.sleeper->ticks, 5);
}

TEST_F(Lifecycle, ATickThatDisposesItsContainerEndsTheWalk) {
    BindA(*container, "a");
    auto stopper = std::make_shared<DisposesOnTick>();
    stopper->owner = container.get();
    container->BindInstance(stopper);
    BindB(*container, "b");
    container->InitializeAll();
    (void)Take();

    container->TickAll();
    EXPECT_EQ(Take(), (Journal{"a tick", "b dispose", "a dispose"}));
    container->TickAll();
    EXPECT_TRUE(Take().empty());
}

TEST_F(Lifecycle, DisposeRunsOnceInReverseCreationOrderIncludingChildren) {
    BindB(*container, "b");
    BindA(*container, "a");
    container->BindInstance(std::make_shared<RecorderA>(journal, "given")).WithId("given");
    container->InitializeAll();
    auto child = container->CreateSubContainer();
    child->Bind<RecorderA>().WithArguments(journal, std::string("child")).AsSingle();
    (void)child->Resolve<RecorderA>();
    container->Bind<RecorderA>().WithId("last").WithArguments(journal, std::string("last")).AsSingle();
    (void)container->Resolve<RecorderA>("last");
    (void)Take();

    container->DisposeAll();
    // Things given from outside belong to whoever gave them.
    EXPECT_EQ(Take(), (Journal{"last dispose", "child dispose", "b dispose", "a dispose"}));
    EXPECT_TRUE(child->IsDisposed());

    container->DisposeAll();
    child.reset();
    EXPECT_TRUE(Take().empty());
    EXPECT_THROW((void)container->Resolve<RecorderA>(), ResolveError);
    EXPECT_THROW((void)container->CreateSubContainer(), ResolveError);
}

TEST_F(Lifecycle, DroppingTheLastReferenceDisposes) {
    BindA(*container, "a");
    (void)container->Resolve<RecorderA>();
    container.reset();
    EXPECT_EQ(Take(), (Journal{"a made", "a dispose"}));
}

TEST_F(Lifecycle, DroppingAParentDisposesItsChildrenAndItsSubContainerBindings) {
    container->Bind<RecorderA>()
        .FromSubContainerResolve<RecorderA>([this](Container& sub) { BindA(sub, "tutorial"); })
        .WithKernel();
    container->InitializeAll();
    auto unit = container->CreateSubContainer();
    BindA(*unit, "unit");
    (void)unit->Resolve<RecorderA>();
    (void)Take();

    container.reset();
    EXPECT_EQ(Take(), (Journal{"unit dispose", "tutorial dispose"}));
    EXPECT_TRUE(unit->IsDisposed());
    EXPECT_EQ(unit->Parent(), nullptr);
    EXPECT_FALSE(unit->HasBinding<RecorderA>());
    EXPECT_THROW((void)unit->Resolve<RecorderA>(), ResolveError);
}

TEST_F(Lifecycle, ManySubContainersComeAndGoAndTheLiveOnesAreDisposedInReverseOrder) {
    // Units make and drop sub-containers all through a session: the dropped ones are disposed as they go,
    // the ones still held are disposed by the parent, the latest first, with its own services between.
    std::vector<std::shared_ptr<Container>> kept;
    Journal expected;
    for (int i = 0; i < 300; ++i) {
        auto unit = container->CreateSubContainer();
        const std::string name = "unit " + std::to_string(i);
        BindA(*unit, name);
        (void)unit->Resolve<RecorderA>();
        if (i % 7 == 3) {
            kept.push_back(unit);
            expected.insert(expected.begin(), name + " dispose");
        }
        if (i == 150) {
            BindA(*container, "a");
            BindB(*container, "middle");
            (void)container->Resolve<RecorderB>();
        }
    }
    Journal made = Take();
    EXPECT_EQ(std::count_if(made.begin(), made.end(), [](const std::string& line) { return line.ends_with("dispose"); }),
              300 - static_cast<std::ptrdiff_t>(kept.size()));
    const auto middle = std::find_if(expected.begin(), expected.end(), [](const std::string& line) {
        return std::stoi(line.substr(5)) <= 150;
    });
    expected.insert(middle, {"middle dispose", "a dispose"});

    container->DisposeAll();
    EXPECT_EQ(Take(), expected);
    for (const auto& unit : kept) EXPECT_TRUE(unit->IsDisposed());
}

TEST_F(Lifecycle, AThrowingDisposeIsLoggedAndTheOthersStillRun) {
    ScopedLogCapture capture;
    BindA(*container, "a");
    container->Bind<ThrowingDispose>().AsSingle();
    BindB(*container, "b");
    (void)container->Resolve<ThrowingDispose>();
    (void)container->Resolve<RecorderB>();
    (void)Take();

    container->DisposeAll();
    EXPECT_EQ(Take(), (Journal{"b dispose", "a dispose"}));
    EXPECT_EQ(capture.Sink().Lines(LogLevel::Error),
              (std::vector<std::string>{"engine::di: Dispose of " + engine::TypeName<ThrowingDispose>() +
                                        " threw: boom"}));
}

TEST_F(Lifecycle, SubContainerWithKernelFollowsItsParentAtItsBindingPlace) {
    BindA(*container, "save manager");
    container->Bind<RecorderB>()
        .FromSubContainerResolve<RecorderB>([this](Container& sub) {
            BindB(sub, "tutorial");
            sub.Bind<RecorderA>().WithArguments(journal, std::string("unlocker")).AsSingle();
        })
        .WithKernel();
    container->Bind<RecorderB>().WithId("no kernel").FromSubContainerResolve<RecorderB>([this](Container& sub) {
        BindA(sub, "quiet a");
        BindB(sub, "quiet b");
    });
    container->Bind<RecorderA>().WithId("after").WithArguments(journal, std::string("after")).AsSingle();

    container->InitializeAll();
    EXPECT_EQ(Take(), (Journal{"save manager made", "unlocker made", "tutorial made", "after made",
                               "save manager init", "tutorial init", "unlocker init", "after init"}));

    auto tutorial = container->Resolve<RecorderB>();
    EXPECT_EQ(container->Resolve<RecorderB>(), tutorial);
    (void)container->Resolve<RecorderB>("no kernel");
    EXPECT_EQ(Take(), (Journal{"quiet a made", "quiet b made"}));

    container->TickAll();
    EXPECT_EQ(Take(), (Journal{"save manager tick", "tutorial tick", "unlocker tick", "after tick"}));

    container->DisposeAll();
    EXPECT_EQ(Take(), (Journal{"quiet b dispose", "quiet a dispose", "after dispose", "tutorial dispose",
                               "unlocker dispose", "save manager dispose"}));
}

}  // namespace
}  // namespace engine::di
