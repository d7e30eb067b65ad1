/*
 * Checks how a decoration root runs its decorators in the order they were added, stops at the
 * first that returns true, and drops each one according to its lifetime. Most tests feed it
 * decorators that write to a shared log, so both the order and the number of runs can be read
 * afterwards. The last test reaches a root through the overrider that wraps it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/units/AnonymousConditionalDecorator.h"
#include "game/units/DecorationRoot.h"
#include "game/units/UnitDeathDecorationRootOverrider.h"

namespace {

// A decorator that answers a fixed result and writes its name into a shared log when run.
std::shared_ptr<IConditionalDecorator> Answering(std::vector<std::string>& log, std::string name, bool result) {
    return AnonymousConditionalDecorator::Create([&log, name, result] {
        log.push_back(name);
        return result;
    });
}

TEST(DecorationRoot, EmptyRootReturnsFalse) {
    DecorationRoot root;
    EXPECT_FALSE(root.TryExecute());
}

TEST(DecorationRoot, StopsRunningAfterTheFirstThatTakesOverButDropsFiredDecoratorsAllTheSame) {
    std::vector<std::string> log;
    DecorationRoot root;
    root.AddOverrider(Answering(log, "first", true), DecorationLifetime::UntilManuallyRemoved);
    root.AddOverrider(Answering(log, "second", false), DecorationLifetime::UntilDecoratorFired);
    EXPECT_TRUE(root.TryExecute());
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    // The one left is "first". "second" was dropped although it did not run, because
    // UntilDecoratorFired ends with the root's run, not with the decorator's own.
    EXPECT_EQ(root.Count(), 1);
}

TEST(DecorationRoot, LifetimesAcrossRuns) {
    struct Case {
        DecorationLifetime lifetime;
        bool result;
        int runsSeen;  // how often the decorator runs over three root runs
    };
    // The result matters to UntilSuccessFullyExecutedOnce alone: true ends it after run 1, while
    // false keeps it for all 3. The two lifetimes below it end after run 1 even on false.
    for (const Case& c : {Case{DecorationLifetime::UntilManuallyRemoved, true, 3},
                          Case{DecorationLifetime::UntilManuallyRemoved, false, 3},
                          Case{DecorationLifetime::UntilSuccessFullyExecutedOnce, true, 1},
                          Case{DecorationLifetime::UntilSuccessFullyExecutedOnce, false, 3},
                          Case{DecorationLifetime::UntilExecutedOnce, false, 1},
                          Case{DecorationLifetime::UntilDecoratorFired, false, 1}}) {
        SCOPED_TRACE(std::string(engine::EnumName(c.lifetime)) + (c.result ? " true" : " false"));
        std::vector<std::string> log;
        DecorationRoot root;
        root.AddOverrider(Answering(log, "d", c.result), c.lifetime);
        for (int i = 0; i < 3; ++i) (void)root.TryExecute();
        EXPECT_EQ(static_cast<int>(log.size()), c.runsSeen);
    }
}

TEST(DecorationRoot, RemovalDuringTheWalkDoesNotSkipTheNextDecorator) {
    std::vector<std::string> log;
    DecorationRoot root;
    root.AddOverrider(Answering(log, "once", false), DecorationLifetime::UntilExecutedOnce);
    root.AddOverrider(Answering(log, "after", false), DecorationLifetime::UntilManuallyRemoved);
    EXPECT_FALSE(root.TryExecute());
    // "once" leaves the list while the root is still walking it; an index that moved on regardless
    // would step over "after".
    EXPECT_EQ(log, (std::vector<std::string>{"once", "after"}));
}

TEST(DecorationRoot, ADecoratorMayRemoveItselfWhileItRuns) {
    DecorationRoot root;
    std::shared_ptr<IConditionalDecorator> self;
    int runs = 0;
    self = AnonymousConditionalDecorator::Create([&] {
        ++runs;
        // The removal comes from inside the root's own walk, and the true result then asks for a
        // removal by lifetime as well, so the root has to cope with an entry that is already gone.
        root.RemoveOverrider(*self);
        return true;
    });
    root.AddOverrider(self, DecorationLifetime::UntilSuccessFullyExecutedOnce);
    EXPECT_TRUE(root.TryExecute());
    EXPECT_FALSE(root.TryExecute());
    EXPECT_EQ(runs, 1);
    self.reset();
}

TEST(DecorationRoot, AddingTheSameDecoratorTwiceFails) {
    DecorationRoot root;
    auto decorator = AnonymousConditionalDecorator::Create([] { return false; });
    root.AddOverrider(decorator, DecorationLifetime::UntilManuallyRemoved);
    try {
        // The lifetime differs from the first call, yet the add is refused: identity is the
        // decorator itself, not the pair.
        root.AddOverrider(decorator, DecorationLifetime::UntilExecutedOnce);
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Overrider is already added");
    }
    root.RemoveOverrider(*decorator);
    root.RemoveOverrider(*decorator);  // absent: nothing happens
    EXPECT_EQ(root.Count(), 0);
}

TEST(AnonymousConditionalDecorator, StateIsHandedToTheFunctionAndKept) {
    // The state starts at 0 and lives in the decorator: the first call makes it 1 and returns
    // false, the second makes it 2 and returns true.
    auto counter = AnonymousConditionalDecorator::Create<int>(0, [](int& n) { return ++n >= 2; });
    EXPECT_FALSE(counter->TryExecute());
    EXPECT_TRUE(counter->TryExecute());
}

TEST(UnitDeathDecorationRootOverrider, ForwardsToItsInnerRoot) {
    auto inner = std::make_shared<DecorationRoot>();
    UnitDeathDecorationRootOverrider overrider(inner);
    EXPECT_FALSE(overrider.TryExecuteOverride());
    auto resurrect = AnonymousConditionalDecorator::Create([] { return true; });
    overrider.AddOverrider(resurrect, DecorationLifetime::UntilSuccessFullyExecutedOnce);
    EXPECT_EQ(inner->Count(), 1);
    EXPECT_TRUE(overrider.TryExecuteOverride());
    // The success above used up the decorator's lifetime, so the inner root is empty again and
    // answers false.
    EXPECT_FALSE(overrider.TryExecute());
}

}  // namespace
