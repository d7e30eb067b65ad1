/*
 * Follows one content reference through its load states and checks when NeedToLoad asks for a new
 * load.
 */
#include "game/core/ContentExtensions.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/content/ContentReference.h"
#include "engine/core/content/FakeContentLoader.h"

namespace {

struct Font {};

TEST(NeedToLoad, OnlyAMissingOrFailedLoadNeedsLoading) {
    engine::FakeContentLoader loader;
    // A pending load ends only when the test calls Fail or Complete, so the running state can be
    // observed.
    loader.RegisterPending("Fonts/JP", std::make_shared<Font>());
    engine::ContentReference<Font> reference("Fonts/JP");

    EXPECT_TRUE(NeedToLoad(reference, loader));  // never loaded

    (void)reference.LoadAssetAsync(loader);
    EXPECT_FALSE(NeedToLoad(reference, loader));  // running: no second load
    EXPECT_EQ(loader.LoadCount("Fonts/JP"), 1);

    loader.Fail("Fonts/JP", "offline");
    // Taken before NeedToLoad, which releases the failed load; this handle then shows the release.
    engine::LoadHandle<Font> failed = reference.Handle();
    EXPECT_TRUE(NeedToLoad(reference, loader));
    EXPECT_FALSE(failed.IsValid());  // released, so a fresh load can start
    EXPECT_EQ(loader.ReleaseCount(), 1);

    (void)reference.LoadAssetAsync(loader);
    loader.Complete("Fonts/JP");
    EXPECT_FALSE(NeedToLoad(reference, loader));  // loaded
    EXPECT_EQ(loader.LoadCount("Fonts/JP"), 2);
}

}  // namespace
