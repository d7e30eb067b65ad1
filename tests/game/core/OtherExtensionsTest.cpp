/*
 * Checks null tests for engine objects, whose handles can outlive them, and the splitting of a
 * pair into two outputs. Objects are held in a unique_ptr, so reset destroys one at a chosen point
 * while its handle stays in use.
 */
#include "game/core/OtherExtensions.h"

#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/Object.h"

namespace {

TEST(OtherExtensions, IsSceneObjectNullTreatsADestroyedObjectAsNull) {
    auto object = std::make_unique<engine::Object>("unit");
    const engine::Handle<engine::Object> handle(object.get());
    const auto shared = std::make_shared<int>(1);

    EXPECT_FALSE(OtherExtensions::IsSceneObjectNull(handle));
    EXPECT_FALSE(OtherExtensions::IsSceneObjectNull(object.get()));
    EXPECT_FALSE(OtherExtensions::IsSceneObjectNull(shared));
    EXPECT_TRUE(OtherExtensions::IsSceneObjectNull(engine::Handle<engine::Object>()));
    EXPECT_TRUE(OtherExtensions::IsSceneObjectNull(static_cast<engine::Object*>(nullptr)));
    EXPECT_TRUE(OtherExtensions::IsSceneObjectNull(std::shared_ptr<int>()));

    // The handle itself is unchanged by this, yet it must now count as null, just like one that
    // was never set.
    object.reset();
    EXPECT_TRUE(OtherExtensions::IsSceneObjectNull(handle));
}

TEST(OtherExtensions, NullableGivesAPlainNullOnceDestroyed) {
    auto object = std::make_unique<engine::Object>("unit");
    const engine::Handle<engine::Object> handle = OtherExtensions::Nullable(object.get());
    EXPECT_EQ(OtherExtensions::Nullable(handle).Get(), object.get());
    object.reset();
    // A dead handle comes back as one without the destroyed mark, so code further on sees one kind
    // of null instead of two.
    const engine::Handle<engine::Object> nulled = OtherExtensions::Nullable(handle);
    EXPECT_TRUE(nulled.IsNull());
    EXPECT_FALSE(nulled.WasDestroyed());
    EXPECT_TRUE(OtherExtensions::Nullable<engine::Object>(nullptr).IsNull());
}

TEST(OtherExtensions, DeconstructSplitsAPair) {
    std::string key;
    int value = 0;
    OtherExtensions::Deconstruct(std::pair<std::string, int>{"coins", 5}, key, value);
    EXPECT_EQ(key, "coins");
    EXPECT_EQ(value, 5);
}

}  // namespace
