/*
 * Exercises one-shot release handles and the containers that hold them: a set released in order of
 * addition, a slot that swaps its content and a slot that takes one item. The container tests use
 * handles that append a name to a shared log when released, then compare the whole log, so a
 * missing, doubled or misordered release shows in one assertion. Once disposed, these containers
 * release whatever is handed to them at once and do not keep it.
 */
#include "engine/core/reactive/Disposable.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/reactive/CompositeDisposable.h"
#include "engine/core/reactive/SerialDisposable.h"

namespace engine::rx {
namespace {

// A disposable that records its releases under a name.
struct ReleaseLog {
    std::vector<std::string> Released;
    Disposable Make(std::string name) {
        // The release captures this, so the log must stay at one address and outlive the handles
        // that may still be released. The tests declare it before the container for that reason.
        return Disposable::Create([this, name = std::move(name)] { Released.push_back(name); });
    }
};

TEST(Disposable, ReleaseRunsOnceThroughEveryCopy) {
    int released = 0;
    const Disposable first = Disposable::Create([&released] { ++released; });
    const Disposable copy = first;
    first.Dispose();
    copy.Dispose();
    first.Dispose();
    EXPECT_EQ(released, 1);
    EXPECT_EQ(first, copy);
}

TEST(Disposable, ReleaseThatDropsTheLastHandleIsSafe) {
    // The handle lives inside holder and its own release resets holder, so the object whose
    // Dispose is on the stack disappears midway. Dispose can only survive that if it does not
    // touch the handle after the release has started.
    auto holder = std::make_unique<Disposable>();
    int released = 0;
    *holder = Disposable::Create([&holder, &released] {
        ++released;
        holder.reset();  // destroys the handle whose Dispose is running
    });
    holder->Dispose();
    EXPECT_EQ(released, 1);
    EXPECT_EQ(holder, nullptr);
}

TEST(Disposable, EmptyDoesNothing) {
    Disposable::Empty().Dispose();
    EXPECT_TRUE(Disposable().IsEmpty());
}

TEST(CompositeDisposable, ReleasesItemsInOrderOfAdditionAndOnlyOnce) {
    ReleaseLog log;
    CompositeDisposable composite;
    composite.Add(log.Make("a"));
    composite.Add(log.Make("b"));
    composite.Dispose();
    composite.Dispose();
    EXPECT_EQ(log.Released, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(composite.IsDisposed());
    EXPECT_EQ(composite.Count(), 0);
}

TEST(CompositeDisposable, AddAfterReleaseReleasesAtOnce) {
    ReleaseLog log;
    CompositeDisposable composite;
    composite.Dispose();
    composite.Add(log.Make("late"));
    EXPECT_EQ(log.Released, (std::vector<std::string>{"late"}));
    EXPECT_EQ(composite.Count(), 0);
}

TEST(CompositeDisposable, RemoveReleasesOnlyThatItemAndClearKeepsTheSetOpen) {
    ReleaseLog log;
    CompositeDisposable composite;
    const Disposable a = log.Make("a");
    composite.Add(a);
    composite.Add(log.Make("b"));
    EXPECT_TRUE(composite.Remove(a));
    // The first Remove took the item out, so the second finds nothing, returns false and does not
    // release it again.
    EXPECT_FALSE(composite.Remove(a));
    EXPECT_EQ(log.Released, (std::vector<std::string>{"a"}));

    // Clear releases the remaining "b" but leaves the set open, so "c" added next is held until
    // Dispose.
    composite.Clear();
    EXPECT_FALSE(composite.IsDisposed());
    composite.Add(log.Make("c"));
    EXPECT_EQ(log.Released, (std::vector<std::string>{"a", "b"}));
    composite.Dispose();
    EXPECT_EQ(log.Released, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(CompositeDisposable, ItemReleaseMayAddToTheSetItIsReleasedFrom) {
    ReleaseLog log;
    CompositeDisposable composite;
    // The nested Add arrives while the set is in the middle of its own Dispose. The new item must
    // be released by the time Dispose returns, not left behind in a set that nobody will release
    // again.
    composite.Add(Disposable::Create([&] { composite.Add(log.Make("added while releasing")); }));
    composite.Dispose();
    EXPECT_EQ(log.Released, (std::vector<std::string>{"added while releasing"}));
}

TEST(SerialDisposable, SettingReleasesThePreviousAndAfterReleaseReleasesAtOnce) {
    ReleaseLog log;
    SerialDisposable serial;
    serial.Set(log.Make("a"));
    serial.Set(log.Make("b"));
    EXPECT_EQ(log.Released, (std::vector<std::string>{"a"}));
    serial.Dispose();
    EXPECT_EQ(log.Released, (std::vector<std::string>{"a", "b"}));
    serial.Set(log.Make("c"));
    EXPECT_EQ(log.Released, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(SingleAssignmentDisposable, AcceptsOneAndReleasesLateOnesAtOnce) {
    ReleaseLog log;
    SingleAssignmentDisposable single;
    single.Set(log.Make("a"));
    // The rejected "b" never reaches the log: the throwing Set does not release it, and dropping
    // its handle does not run the release either. After Dispose the same call no longer throws and
    // releases "c" at once.
    EXPECT_THROW(single.Set(log.Make("b")), std::logic_error);
    single.Dispose();
    single.Set(log.Make("c"));
    EXPECT_EQ(log.Released, (std::vector<std::string>{"a", "c"}));
}

}  // namespace
}  // namespace engine::rx
