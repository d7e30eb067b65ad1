/*
 * Checks who sees a change to a material. Copying a Material gives separate properties, while
 * renderers holding the same shared pointer all read one object. Asking a renderer for its own
 * material swaps a copy into its first slot, and assigning a shared material again discards that
 * copy.
 */
#include "engine/core/render/Material.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/render/Renderer.h"
#include "tests/support/WorldFixture.h"

namespace engine {
namespace {

using MaterialTest = testing_support::WorldFixture;

TEST_F(MaterialTest, PropertiesAndCopies) {
    Material body("Body");
    // Properties that were never set still read as defaults: white for the main colour, 0 for
    // numbers and clear for other colours. Reading one does not create it, as HasProperty shows.
    EXPECT_EQ(body.MainColor(), Color::White());
    EXPECT_FLOAT_EQ(body.GetFloat("_SheenVal"), 0.0f);
    EXPECT_FALSE(body.HasProperty("_SheenVal"));
    body.SetFloat("_SheenVal", 0.4f);
    body.SetMainTextureOffset({0.5f, 0.0f});

    Material enemy(body);  // an independent copy
    enemy.SetName("enemyMaterial");
    enemy.SetInt("_EnemyToggle", 1);
    enemy.SetFloat("_SheenVal", 0.9f);
    EXPECT_EQ(body.GetInt("_EnemyToggle"), 0);
    EXPECT_FLOAT_EQ(body.GetFloat("_SheenVal"), 0.4f);
    EXPECT_EQ(enemy.GetInt("_EnemyToggle"), 1);
    EXPECT_EQ(enemy.MainTextureOffset(), (Vector2{0.5f, 0.0f}));
    EXPECT_EQ(body.GetColor("_Missing"), Color::Clear());
}

TEST_F(MaterialTest, SharedMaterialsChangeEveryHolderAndOwnCopiesDoNot) {
    auto shared = std::make_shared<Material>("Rank1");
    auto* a = world.CreateGameObject("A")->AddComponent<Renderer>();
    auto* b = world.CreateGameObject("B")->AddComponent<Renderer>();
    a->SetSharedMaterials({shared, shared});
    b->SetSharedMaterial(shared);
    shared->SetFloat("_Stealth", 1.0f);
    EXPECT_FLOAT_EQ(b->SharedMaterial()->GetFloat("_Stealth"), 1.0f);

    // The first GetMaterial call makes the copy and puts it in slot 0; the next call finds it
    // there and returns the same pointer.
    std::shared_ptr<Material> own = a->GetMaterial();
    EXPECT_EQ(own->Name(), "Rank1 (Instance)");
    EXPECT_EQ(a->GetMaterial(), own);
    EXPECT_EQ(a->SharedMaterial(), own);        // the first slot now holds the copy
    EXPECT_EQ(a->SharedMaterials()[1], shared);  // the second still shares
    own->SetMainColor(Color::Red());
    EXPECT_EQ(shared->MainColor(), Color::White());

    a->SetSharedMaterial(shared);
    EXPECT_NE(a->GetMaterial(), own);  // a fresh copy of the new shared material
    // With no material to copy, the result is null.
    EXPECT_EQ(world.CreateGameObject("C")->AddComponent<Renderer>()->GetMaterial(), nullptr);
}

}  // namespace
}  // namespace engine
