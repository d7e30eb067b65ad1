/*
 * Checks how a disposable owner releases the subscriptions tied to it: through Dispose, through
 * its destructor, or at once when something is added after disposal. The view model subscribes in
 * its constructor and records the values it receives, so the tests can see from the property's
 * side and from the list whether the link is gone.
 */
#include "game/core/DisposableObject.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/reactive/ReactiveProperty.h"
#include "engine/core/reactive/SerialDisposable.h"
#include "game/core/RxDisposableObjectExtensions.h"

namespace {

using engine::rx::Disposable;
using RxDisposableObjectExtensions::AddTo;

class CoinsViewModel final : public DisposableObject {
public:
    // Subscribing calls the handler at once with the current value, so a property holding 1 leaves
    // Shown as {1}. Shown is a member and is therefore built before this body runs.
    explicit CoinsViewModel(const engine::rx::ReactiveProperty<int>& coins) {
        AddTo(coins.Subscribe([this](int value) { Shown.push_back(value); }), *this);
    }
    std::vector<int> Shown;
};

TEST(DisposableObject, DisposeReleasesEverySubscriptionOnce) {
    engine::rx::ReactiveProperty<int> coins{1};
    CoinsViewModel viewModel(coins);
    int released = 0;
    viewModel.Add(Disposable::Create([&released] { ++released; }));
    viewModel.Dispose();
    viewModel.Dispose();
    // Sent after disposal, so 2 must not reach Shown.
    coins.SetValue(2);
    EXPECT_TRUE(viewModel.IsDisposed());
    EXPECT_EQ(released, 1);
    EXPECT_EQ(viewModel.Shown, (std::vector<int>{1}));
    EXPECT_FALSE(coins.HasObservers());
}

TEST(DisposableObject, AddingAfterDisposeReleasesAtOnce) {
    CoinsViewModel viewModel(engine::rx::ReactiveProperty<int>{0});
    viewModel.Dispose();
    int released = 0;
    // The owner is already disposed, so the count rises inside this call, with no second Dispose.
    AddTo(Disposable::Create([&released] { ++released; }), viewModel);
    EXPECT_EQ(released, 1);
}

TEST(DisposableObject, DestructionReleasesTheSubscriptions) {
    engine::rx::ReactiveProperty<int> coins{1};
    {
        CoinsViewModel viewModel(coins);
        EXPECT_TRUE(coins.HasObservers());
    }
    EXPECT_FALSE(coins.HasObservers());
    coins.SetValue(3);  // a handler left behind would write into the destroyed view model
}

TEST(DisposableObject, AddToReturnsTheDisposableWithItsOwnType) {
    int released = 0;
    std::shared_ptr<engine::rx::SerialDisposable> serial;
    {
        CoinsViewModel viewModel(engine::rx::ReactiveProperty<int>{0});
        // The returned pointer keeps its SerialDisposable type, which is what lets Set be called
        // on it below.
        serial = AddTo(std::make_shared<engine::rx::SerialDisposable>(), viewModel);
        serial->Set(Disposable::Create([&released] { ++released; }));
    }
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(serial->IsDisposed());
}

}  // namespace
