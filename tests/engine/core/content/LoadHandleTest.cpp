/*
 * Drives content loads by hand through a fake loader and checks what their handles report. A test
 * registers an address as ready, failing or pending, starts loads on it, and then moves the
 * pending ones with SetProgress, Complete or Fail. Copies of a handle, typed or untyped, share one
 * load, so a result, a callback or a release made through one shows in the others. The last test
 * puts a content reference on top, which keeps hold of its own single load.
 */
#include "engine/core/content/LoadHandle.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/content/ContentReference.h"
#include "engine/core/content/FakeContentLoader.h"

namespace engine {
namespace {

struct Font {
    std::string name;
};

struct Sprite {};

class ContentLoading : public ::testing::Test {
protected:
    FakeContentLoader loader;
    // Shared with the loader, so the tests can compare results by pointer and prove that the
    // registered object itself comes back.
    std::shared_ptr<Font> font = std::make_shared<Font>(Font{"Japanese"});
};

TEST_F(ContentLoading, ReadyFailingUnknownAndWrongTypeAddressesFinishAtOnce) {
    loader.Register("Fonts/JP", font);
    loader.RegisterFailure("Fonts/KR", "connection lost");

    LoadHandle<Font> ready = loader.LoadAsync<Font>("Fonts/JP");
    EXPECT_EQ(ready.Status(), LoadStatus::Succeeded);
    EXPECT_EQ(ready.Result(), font);
    EXPECT_FLOAT_EQ(ready.Progress(), 1.0f);

    struct Case {
        LoadHandle<Font> handle;
        std::string error;
    };
    for (const Case& c : {Case{loader.LoadAsync<Font>("Fonts/KR"), "connection lost"},
                          Case{loader.LoadAsync<Font>("Fonts/XX"), "No content at address \"Fonts/XX\""}}) {
        SCOPED_TRACE(c.error);
        // Failing does not invalidate a handle, so its error stays readable. A released handle
        // also reports Failed, and IsValid is what tells the two apart.
        EXPECT_TRUE(c.handle.IsValid());
        EXPECT_EQ(c.handle.Status(), LoadStatus::Failed);
        EXPECT_EQ(c.handle.Result(), nullptr);
        EXPECT_EQ(c.handle.Error(), c.error);
    }
    // The address exists and holds a Font, so the failure comes from the requested type alone.
    LoadHandle<Sprite> wrongType = loader.LoadAsync<Sprite>("Fonts/JP");
    EXPECT_EQ(wrongType.Status(), LoadStatus::Failed);
    EXPECT_NE(wrongType.Error().find("not a"), std::string::npos);
}

TEST_F(ContentLoading, PendingLoadsMoveOnlyWhenTold) {
    loader.RegisterPending("Fonts/JP", font);
    LoadHandle<Font> handle = loader.LoadAsync<Font>("Fonts/JP");
    EXPECT_EQ(handle.Status(), LoadStatus::None);
    EXPECT_FALSE(handle.IsDone());
    EXPECT_EQ(handle.Result(), nullptr);

    loader.SetProgress("Fonts/JP", 0.4f);
    EXPECT_FLOAT_EQ(handle.Progress(), 0.4f);
    // Progress is capped at 1, and even full progress does not finish a load: that takes Complete
    // or Fail.
    loader.SetProgress("Fonts/JP", 7.0f);
    EXPECT_FLOAT_EQ(handle.Progress(), 1.0f);
    EXPECT_FALSE(handle.IsDone());

    loader.Fail("Fonts/JP", "timeout");
    EXPECT_EQ(handle.Status(), LoadStatus::Failed);
    EXPECT_EQ(handle.Error(), "timeout");

    // Fail ended only the load that was waiting; the address itself stays pending, so a new load
    // waits again.
    LoadHandle<Font> retry = loader.LoadAsync<Font>("Fonts/JP");
    EXPECT_EQ(retry.Status(), LoadStatus::None);
    loader.Complete("Fonts/JP");
    EXPECT_EQ(retry.Result(), font);
    EXPECT_EQ(handle.Status(), LoadStatus::Failed);  // a finished load stays as it finished
    // Complete also makes the address ready, so this third load succeeds at once.
    EXPECT_EQ(loader.LoadAsync<Font>("Fonts/JP").Status(), LoadStatus::Succeeded);
    EXPECT_EQ(loader.LoadCount("Fonts/JP"), 3);
}

TEST_F(ContentLoading, CompletionCallbacksRunOnceAndAtOnceWhenDone) {
    ScopedLogCapture capture;
    loader.RegisterPending("Fonts/JP", font);
    LoadHandle<Font> handle = loader.LoadAsync<Font>("Fonts/JP");
    std::vector<std::string> heard;
    // Registered first on purpose: the callbacks after it must still run, and its exception must
    // end up in the log.
    handle.OnCompleted([&](const LoadHandle<Font>&) { throw std::runtime_error("listener bug"); });
    handle.OnCompleted([&](const LoadHandle<Font>& done) { heard.push_back("typed " + done.Result()->name); });
    LoadHandleBase untyped = handle;
    untyped.OnCompleted([&](const LoadHandleBase& done) { heard.push_back(done.Address()); });
    EXPECT_TRUE(heard.empty());

    loader.Complete("Fonts/JP");
    EXPECT_EQ(heard, (std::vector<std::string>{"typed Japanese", "Fonts/JP"}));
    EXPECT_EQ(capture.Sink().Lines(LogLevel::Error),
              (std::vector<std::string>{"A completion callback of the load of \"Fonts/JP\" threw: listener bug"}));

    // Nothing is waiting any more, so the two earlier callbacks stay silent. The late one runs as
    // it is added, which makes three entries in all.
    loader.Complete("Fonts/JP");
    handle.OnCompleted([&](const LoadHandle<Font>&) { heard.push_back("late"); });
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard.back(), "late");
}

TEST_F(ContentLoading, ReleaseInvalidatesEveryCopyAndDropsPendingCallbacks) {
    loader.RegisterPending("Fonts/JP", font);
    LoadHandle<Font> handle = loader.LoadAsync<Font>("Fonts/JP");
    // Two separate loads of one address: the first entry is a copy of the handle above, the second
    // has a load of its own.
    std::vector<LoadHandleBase> list{handle, loader.LoadAsync<Font>("Fonts/JP")};
    bool called = false;
    handle.OnCompleted([&](const LoadHandle<Font>&) { called = true; });

    // Released through the untyped copy, yet the typed handle goes invalid too, while the other
    // load stays pending.
    loader.Release(list[0]);
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(handle.Status(), LoadStatus::Failed);
    EXPECT_TRUE(list[1].IsValid());
    EXPECT_EQ(loader.PendingCount("Fonts/JP"), 1);

    loader.Complete("Fonts/JP");
    EXPECT_FALSE(called);
    EXPECT_EQ(handle.Result(), nullptr);
    // Going back from untyped to typed checks the content type: Font gives the result, Sprite an
    // invalid handle.
    EXPECT_EQ(LoadHandle<Font>::From(list[1]).Result(), font);
    EXPECT_FALSE(LoadHandle<Sprite>::From(list[1]).IsValid());

    ScopedLogCapture capture;
    loader.Release(handle);  // twice: nothing more to release
    EXPECT_EQ(loader.ReleaseCount(), 1);
    EXPECT_FALSE(LoadHandle<Font>().IsValid());
}

TEST_F(ContentLoading, ReferenceStartsOneLoadAndForgetsItOnRelease) {
    loader.RegisterPending("Fonts/JP", font);
    ContentReference<Font> reference("Fonts/JP");
    EXPECT_FALSE(reference.OperationHandle().IsValid());

    LoadHandle<Font> first = reference.LoadAssetAsync(loader);
    // Asking again while the load is pending hands back the same handle, so the loader still
    // counts one load.
    EXPECT_EQ(reference.LoadAssetAsync(loader), first);
    EXPECT_EQ(loader.LoadCount("Fonts/JP"), 1);
    loader.Complete("Fonts/JP");
    EXPECT_EQ(reference.Asset(), font);

    reference.ReleaseAsset(loader);
    EXPECT_FALSE(reference.OperationHandle().IsValid());
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(loader.ReleaseCount(), 1);
}

}  // namespace
}  // namespace engine
