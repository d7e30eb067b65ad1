/*
 * Checks how short-lived labels for coins, damage and merge stars are taken from pools, shown,
 * animated and hidden again. Coin and star flyouts stay in fixed lists used as rings, whose index
 * moves on before it picks; damage flyouts leave their pool while shown and come back when they
 * finish. The fixture builds small pools, so a handful of calls is enough to wrap round or run
 * dry. Flyouts age only when frames are stepped, so each timing check steps the world first.
 */
#include "game/ui/FlyoutManager.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/ui/RectTransform.h"
#include "game/units/UnitData.h"
#include "tests/support/WorldFixture.h"

namespace {

class FlyoutManagerTest : public testing_support::WorldFixture {
protected:
    static constexpr float Frame = 1.0f / 60.0f;
    FlyoutManager* flyouts = nullptr;
    engine::GameObject* enemy = nullptr;

    void SetUp() override {
        engine::GameObject* ui = world.CreateGameObject("UI");
        ui->AddComponent<engine::RectTransform>();
        ui->AddComponent<engine::UICanvas>();
        flyouts = world.CreateGameObject("FlyoutManager", ui)->AddComponent<FlyoutManager>();
        // The sizes must be set before Initialise, which fills the pools from them.
        flyouts->currencyFlyoutPoolSize = 5;
        flyouts->damageFlyoutsPoolSize = 2;
        flyouts->mergeStarsPoolSize = 2;
        flyouts->Initialise();
        enemy = world.CreateGameObject("Enemy");
    }
    // Gives the lowest slot that is showing, or -1 when none is. The tests use it only to see that
    // every coin flyout is hidden.
    [[nodiscard]] int ShownCoinSlot() const {
        for (std::size_t i = 0; i < flyouts->currencyFlyoutPool.size(); ++i) {
            if (flyouts->currencyFlyoutPool[i].Get()->GetGameObject().ActiveSelf()) return static_cast<int>(i);
        }
        return -1;
    }
};

TEST_F(FlyoutManagerTest, CoinFlyoutsUseTheirSlotsInARingStartingAtOne) {
    ASSERT_EQ(flyouts->currencyFlyoutPool.size(), 5u);
    std::vector<int> slots;
    // Six kills over five slots show the wrap: the index goes 1, 2, 3, 4, 0 and back to 1, so slot
    // 0 is used fifth and not first.
    for (int kill = 1; kill <= 6; ++kill) {
        flyouts->ShowCurrencyFlyout(enemy->GetTransform(), Currency::Coins, kill);
        slots.push_back(flyouts->currencyFlyoutIndex);
        // Slot 1 is aged by ten frames, about 0.17 seconds. Otherwise its time would be zero
        // anyway, and the restart on the sixth kill would prove nothing.
        if (kill == 1) {
            StepFrames(10, Frame);
            EXPECT_GT(flyouts->currencyFlyoutPool[1].Get()->timeAlive, 0.1f);
        }
    }
    EXPECT_EQ(slots, (std::vector<int>{1, 2, 3, 4, 0, 1}));
    // The sixth kill restarts slot 1's rise with its own amount.
    CurrencyFlyout& reused = *flyouts->currencyFlyoutPool[1].Get();
    EXPECT_FLOAT_EQ(reused.timeAlive, 0.0f);
    EXPECT_EQ(reused.amountField.Get()->text, "6");
    EXPECT_FLOAT_EQ(reused.group.Get()->alpha, 1.0f);
    StepFrames(120, Frame);  // past every lifespan: all hidden
    EXPECT_EQ(ShownCoinSlot(), -1);
}

TEST_F(FlyoutManagerTest, DamageFlyoutsArePooledOnceAndMadeWhenThePoolIsEmpty) {
    ASSERT_EQ(flyouts->damageFlyoutsPool.size(), 2u);
    UI_DamageFlyout& a = flyouts->GetNewDamageFlyout();
    UI_DamageFlyout& b = flyouts->GetNewDamageFlyout();
    EXPECT_TRUE(flyouts->damageFlyoutsPool.empty());
    UI_DamageFlyout& c = flyouts->GetNewDamageFlyout();  // the pool is dry: a new one
    EXPECT_NE(&c, &a);
    EXPECT_NE(&c, &b);
    EXPECT_TRUE(c.GetGameObject().ActiveSelf());
    flyouts->ReturnDamageFlyout(a);
    // The same flyout is handed back twice and must be stored once. Stored twice, it would later
    // be given to two callers, who would overwrite each other's number.
    flyouts->ReturnDamageFlyout(a);
    EXPECT_EQ(flyouts->damageFlyoutsPool.size(), 1u);
    EXPECT_FALSE(a.GetGameObject().ActiveSelf());

    // A shown number rises, fades and goes back to the pool by itself.
    b.Initialize({10.0f, 20.0f}, "25", engine::Color{1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(b.damageText.Get()->text, "25");
    const float startY = b.GetComponent<engine::RectTransform>()->anchoredPosition.y;
    StepFrames(5, Frame);
    EXPECT_GT(b.GetComponent<engine::RectTransform>()->anchoredPosition.y, startY);
    EXPECT_LT(b.damageText.Get()->color.a, 1.0f);
    StepFrames(120, Frame);
    EXPECT_FALSE(b.GetGameObject().ActiveSelf());
    // The pool holds `a`, returned by hand, and `b`, which came back when its animation ended. The
    // extra one, `c`, is still out.
    EXPECT_EQ(flyouts->damageFlyoutsPool.size(), 2u);
}

TEST_F(FlyoutManagerTest, StarsShowTheRankOrAShieldAndThePerkText) {
    UnitData unit;
    unit.rankPerkUnlockedAt = 5;
    unit.perkName = "PerkName_Bear";
    flyouts->ShowStarsFlyout(enemy->GetTransform(), 3, 1, unit);
    // Slot 1 is used first, then slot 0, then slot 1 again, as the pool has two entries.
    StarsFlyout* shown = flyouts->starsFlyoutPool[1].Get();  // the index moves before it picks
    ASSERT_TRUE(shown->GetGameObject().ActiveSelf());
    int lit = 0;
    for (const auto& star : shown->stars) lit += star.Get()->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(lit, 3);
    EXPECT_FALSE(shown->starShield.Get()->ActiveSelf());
    EXPECT_FALSE(shown->perkUnlockedText.Get()->ActiveSelf());

    flyouts->ShowStarsFlyout(enemy->GetTransform(), 12, 1, unit);  // ten stars: the shield
    StarsFlyout* shield = flyouts->starsFlyoutPool[0].Get();
    EXPECT_TRUE(shield->starShield.Get()->ActiveSelf());
    EXPECT_EQ(shield->starShieldText.Get()->text, "12");
    for (const auto& star : shield->stars) EXPECT_FALSE(star.Get()->ActiveSelf());

    // Rank 5 equals `rankPerkUnlockedAt`. It reuses the flyout that showed rank 3 with this text
    // hidden, so the text must be set on every show.
    flyouts->ShowStarsFlyout(enemy->GetTransform(), 5, 1, unit);  // the perk-unlock rank
    EXPECT_TRUE(flyouts->starsFlyoutPool[1].Get()->perkUnlockedText.Get()->ActiveSelf());

    StepFrames(200, 0.02f);  // they fade and hide after their lifespan
    for (const auto& flyout : flyouts->starsFlyoutPool) EXPECT_FALSE(flyout.Get()->GetGameObject().ActiveSelf());
}

TEST_F(FlyoutManagerTest, MergePreviewsPulseUntilCleared) {
    UnitData unit;
    unit.rankPerkUnlockedAt = 9;
    flyouts->ShowMergePreview(enemy->GetTransform(), 2, 1, unit);
    ASSERT_EQ(flyouts->currentMergePreviewFlyouts.size(), 1u);
    StarsFlyout* preview = flyouts->currentMergePreviewFlyouts[0].Get();
    // A preview of rank 2 pulses only the star that the merge would add; the first one stays
    // steady.
    ASSERT_EQ(preview->fadeImages.size(), 1u);  // the second star
    // Four seconds, the same time after which the merge flyouts in the previous test have all
    // gone.
    StepFrames(200, 0.02f);
    EXPECT_TRUE(preview->GetGameObject().ActiveSelf());  // a preview does not fade away
    const float alpha = preview->fadeImages[0].Get()->color.a;
    EXPECT_GE(alpha, preview->fadeRange.x);
    EXPECT_LE(alpha, preview->fadeRange.y);
    // A flyout showing a preview is never taken for a merge.
    for (int i = 0; i < 4; ++i) {
        // Four requests go round the pool of two twice, so the preview's slot comes up and has to
        // be passed over.
        EXPECT_NE(&flyouts->GetStarsFlyout(), preview);
    }
    flyouts->ClearMergeFlyouts();
    EXPECT_TRUE(flyouts->currentMergePreviewFlyouts.empty());
    EXPECT_FALSE(preview->GetGameObject().ActiveSelf());
}

TEST_F(FlyoutManagerTest, ClearingHidesEveryPooledFlyoutAndTogglingHidesTheParent) {
    UnitData unit;
    flyouts->ShowCurrencyFlyout(enemy->GetTransform(), Currency::Coins, 3);
    flyouts->ShowStarsFlyout(enemy->GetTransform(), 2, 1, unit);
    // This flyout is out of its pool when everything is cleared, so the clearing must reach the
    // ones in use and put them back, which the count of 2 confirms.
    UI_DamageFlyout& damage = flyouts->GetNewDamageFlyout();
    damage.Initialize({}, "5", engine::Color::White());
    flyouts->ClearAllFlyouts();
    EXPECT_EQ(ShownCoinSlot(), -1);
    EXPECT_FALSE(damage.GetGameObject().ActiveSelf());
    EXPECT_EQ(flyouts->damageFlyoutsPool.size(), 2u);
    // Toggling switches the common parent, so every flyout disappears together without its own
    // state being changed.
    flyouts->ToggleAllFlyouts(false);
    EXPECT_FALSE(flyouts->flyoutParent.Get()->ActiveSelf());
    flyouts->ToggleAllFlyouts(true);
    EXPECT_TRUE(flyouts->flyoutParent.Get()->ActiveSelf());
}

}  // namespace
