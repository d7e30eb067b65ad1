/*
 * Puts popup requests through PopupManager's static calls and checks which popup is shown, what it
 * says and what its closing sets off. The queue and the active popup are static state that the
 * fixture clears around each test, while the popups themselves belong to the built scene. A
 * request opens its popup at once when nothing is open or closing, and otherwise waits in the
 * queue. Time moves only through Frames and Settle, so a check placed before them sees the effect
 * of the call alone, and one placed after them sees the finished clip.
 */
#include "game/ui/PopupManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/animation/Animator.h"
#include "engine/core/ui/Graphic.h"
#include "game/ui/UILocLabel.h"
#include "tests/game/ui/UiFixture.h"

namespace {

using testing_support::UiFixture;

// The scene is built and its managers have started before a test body runs, so requests there take
// effect immediately. Tests that need the time before the start use PopupManagerStartTest.
class PopupManagerTest : public UiFixture {
protected:
    // The base call has to come first: it clears the managers' static state and sets the screen
    // size before Build makes the tree. Settle then steps 18 frames, so that no start-up
    // transition is still playing when the test begins.
    void SetUp() override {
        UiFixture::SetUp();
        Build();
        Settle();
    }
    // Compares the state of animator layer 0 with the four names the tests use. On and Off are the
    // moving clips, OnIdle and OffIdle the states they come to rest in. An unknown state gives a
    // question mark, which makes the comparison fail with a readable value.
    static std::string DarkenatorState() {
        const auto* manager = engine::World::Current()->FindObjectOfType<PopupManager>();
        const auto info = manager->popupDarkenator.Get()->GetCurrentAnimatorStateInfo(0);
        for (const char* name : {"On", "OnIdle", "Off", "OffIdle"}) {
            if (info.IsName(name)) return name;
        }
        return "?";
    }
    // The title is left empty, so these requests change only the body. An absent darken value
    // differs from false: it states no wish, and a darkening that is already up stays up for it.
    static PopupInfo Request(PopupIDs id, std::string body, std::optional<bool> darken = std::nullopt) {
        PopupInfo info(id, "", std::move(body));
        info.showDarkenator = darken;
        return info;
    }
    // Reads the text from the label really drawn, not from the request, so it also proves that the
    // popup was filled in. It needs an active popup.
    static std::string Body() {
        const auto* label = PopupManager::CurrentActivePopup()->bodyText.Get();
        return dynamic_cast<const UILocLabelTextMesh*>(label)->textMesh()->text;
    }
    static engine::GameObject& ButtonObject(PopupIDs id, int i) {
        return Pop(id).popupButtonInfo[static_cast<std::size_t>(i)].button.Get()->GetGameObject();
    }
};

TEST_F(PopupManagerTest, OnePopupAtATimeInRequestOrder) {
    PopupManager::ShowOrEnqueuePopup(Request(PopupIDs::OkClose, "first"), false);
    PopupManager::ShowOrEnqueuePopup(Request(PopupIDs::YesNo, "second"), false);
    ASSERT_TRUE(PopupManager::IsPopupActive(PopupIDs::OkClose));
    EXPECT_EQ(Body(), "first");
    // The first request was shown directly and never counts as queued, so only the second is left
    // here.
    EXPECT_EQ(PopupManager::Queue().size(), 1u);

    PopupManager::CloseActivePopup();
    EXPECT_FALSE(PopupManager::PopupActive());
    // Closing has two stages. The popup stops being active at once, but the state stays PopupOpen
    // until the closing clip has ended, and that is what holds back the next request.
    EXPECT_EQ(PopupManager::CurrentPopupState(), PopupManager::PopupState::PopupOpen);
    // 12 of the clip's 15 frames, so 0.2 s of 0.25 s have played. The 4 frames after the check
    // bring it to 16, just past the end.
    Frames(ClipFrames - 3);
    EXPECT_FALSE(PopupManager::PopupActive());  // the next waits for the closing clip
    Frames(4);
    ASSERT_TRUE(PopupManager::IsPopupActive(PopupIDs::YesNo));
    EXPECT_EQ(Body(), "second");
    PopupManager::CloseActivePopup();
    Settle();
    EXPECT_EQ(PopupManager::CurrentPopupState(), PopupManager::PopupState::Idle);
    // A popup that has finished closing also has its canvas switched off, so it neither draws nor
    // covers the screen.
    EXPECT_FALSE(Pop(PopupIDs::YesNo).entityCanvas.Get()->Enabled());
}

TEST_F(PopupManagerTest, DuplicateRequests) {
    PopupManager::ShowOrEnqueuePopup(Request(PopupIDs::OkClose, "a"), false);
    PopupManager::ShowOrEnqueuePopup(Request(PopupIDs::OkClose, "dropped while shown"), false);
    PopupManager::ShowOrEnqueuePopup(Request(PopupIDs::YesNo, "b"), false);
    PopupManager::ShowOrEnqueuePopup(Request(PopupIDs::YesNo, "dropped while queued"), false);
    // Only "b" waits. With false as the second argument, a request is dropped when its popup is
    // already shown or already queued.
    EXPECT_EQ(PopupManager::Queue().size(), 1u);
    // True lets the same popup be queued again although it is on screen, so the queue grows from 1
    // to 2.
    PopupManager::ShowOrEnqueuePopup(Request(PopupIDs::OkClose, "again"), true);
    EXPECT_EQ(PopupManager::Queue().size(), 2u);

    // A request for the popup that is closing is queued and shown after the closing.
    PopupManager::CancelAllPopups();
    // The cancel has emptied the queue and left OkClose closing. A closing popup no longer counts
    // as shown, so this request is kept although duplicates are not allowed.
    PopupManager::ShowOrEnqueuePopup(Request(PopupIDs::OkClose, "after closing"), false);
    EXPECT_EQ(PopupManager::Queue().size(), 1u);
    Settle();
    ASSERT_TRUE(PopupManager::IsPopupActive(PopupIDs::OkClose));
    EXPECT_EQ(Body(), "after closing");
}

TEST_F(PopupManagerTest, TheDarkenatorStaysUpAcrossPopupsThatWantIt) {
    // Four requests with the wishes yes, none, yes and no. Duplicates are allowed because three of
    // them use the same popup.
    PopupManager::ShowOrEnqueuePopup(Request(PopupIDs::OkClose, "1", true), true);
    PopupManager::ShowOrEnqueuePopup(Request(PopupIDs::OkClose, "2"), true);
    PopupManager::ShowOrEnqueuePopup(Request(PopupIDs::OkClose, "3", true), true);
    PopupManager::ShowOrEnqueuePopup(Request(PopupIDs::YesNo, "4", false), true);
    EXPECT_EQ(DarkenatorState(), "On");
    // Closes "1" and then "2". Neither the popup without a wish nor the one that wants the
    // darkening lets it drop, so it rests in OnIdle both times.
    for (int i = 0; i < 2; ++i) {
        PopupManager::CloseActivePopup();
        Settle();
        EXPECT_EQ(DarkenatorState(), "OnIdle");
    }
    EXPECT_EQ(Body(), "3");
    PopupManager::CloseActivePopup();  // the next refuses the darkening: it goes as this one starts closing
    EXPECT_EQ(DarkenatorState(), "Off");
    Settle();
    EXPECT_EQ(Body(), "4");
    EXPECT_EQ(DarkenatorState(), "OffIdle");
}

TEST_F(PopupManagerTest, ButtonsRunTheirActionThenClose) {
    std::vector<std::string> ran;
    PopupInfo info(PopupIDs::Default, LocIDs::None, LocIDs::None,
                   std::vector<PopupInfo::Action>{[&] { ran.push_back("one"); }, [&] { ran.push_back("two"); }});
    // Set before the request because showing the popup decides which buttons are visible. The
    // request has two actions, so the button at index 2 is the one without.
    Pop(PopupIDs::Default).popupButtonInfo[2].behaviourWhenNull = Popup::NullActionBehaviours::ButtonTurnsOff;
    PopupManager::ShowOrEnqueuePopup(info, false);
    EXPECT_TRUE(ButtonObject(PopupIDs::Default, 0).ActiveSelf());
    EXPECT_TRUE(ButtonObject(PopupIDs::Default, 1).ActiveSelf());
    EXPECT_FALSE(ButtonObject(PopupIDs::Default, 2).ActiveSelf());
    PopupManager::PressButton(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"two"}));
    EXPECT_FALSE(PopupManager::PopupActive());
    // The closing must end first. Otherwise the next request for the same popup would only be
    // queued, and the button check would see the old state.
    Settle();

    // A third button without an action that stays on only closes.
    Pop(PopupIDs::Default).popupButtonInfo[2].behaviourWhenNull = Popup::NullActionBehaviours::ButtonStaysOn;
    PopupManager::ShowOrEnqueuePopup(info, false);
    EXPECT_TRUE(ButtonObject(PopupIDs::Default, 2).ActiveSelf());
    PopupManager::PressButton(2);
    // Still the single entry from the first round: the press ran no action.
    EXPECT_EQ(ran.size(), 1u);
    EXPECT_FALSE(PopupManager::PopupActive());
    Settle();

    // Only absent actions: an error, and every button just closes.
    PopupInfo empty(PopupIDs::Default, LocIDs::None, LocIDs::None, std::vector<PopupInfo::Action>{nullptr, nullptr});
    PopupManager::ShowOrEnqueuePopup(empty, false);
    EXPECT_TRUE(logs.Sink().Contains(
        "[Popup] Popup Default has been given all null actions. Ensure at least one action is valid or have no actions at all!"));
    PopupManager::PressButton(0);
    EXPECT_FALSE(PopupManager::PopupActive());
}

TEST_F(PopupManagerTest, TextsFromTheRecordOrLeftAsTheyWere) {
    PopupInfo first(PopupIDs::OkClose, "Title", "Body");
    PopupManager::ShowOrEnqueuePopup(first, false);
    auto* title = dynamic_cast<UILocLabelTextMesh*>(Pop(PopupIDs::OkClose).titleText.Get());
    EXPECT_EQ(title->textMesh()->text, "Title");
    PopupManager::CloseActivePopup();
    Settle();
    // Hidden by hand so that the next request can show that an empty title changes neither the
    // text nor the object's active state.
    title->GetGameObject().SetActive(false);
    PopupInfo second(PopupIDs::OkClose, "", "Other body");
    PopupManager::ShowOrEnqueuePopup(second, false);
    EXPECT_EQ(title->textMesh()->text, "Title");
    EXPECT_FALSE(title->GetGameObject().ActiveSelf());
    EXPECT_EQ(Body(), "Other body");
}

TEST_F(PopupManagerTest, TheBackKeyClosesThePopupAndRunsOnlyItsCloseCallback) {
    // With no popup open the key is not used up, and the false result lets the caller pass it on
    // to the screens.
    EXPECT_FALSE(PopupManager::AndroidBackButton());
    int actions = 0;
    int closes = 0;
    PopupInfo info(PopupIDs::YesNo, LocIDs::None, LocIDs::None,
                   std::vector<PopupInfo::Action>{[&] { ++actions; }, [&] { ++actions; }});
    info.closePopupCallback = [&] { ++closes; };
    PopupManager::ShowOrEnqueuePopup(info, false);
    EXPECT_TRUE(PopupManager::AndroidBackButton());
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(PopupManager::PopupActive());
}

TEST_F(PopupManagerTest, AMissingPopupIsDroppedAndTheQueueGoesOn) {
    PopupManager::ShowOrEnqueuePopup(Request(PopupIDs::Rate, "missing"), false);
    PopupManager::ShowOrEnqueuePopup(Request(PopupIDs::OkClose, "next"), false);
    EXPECT_TRUE(logs.Sink().Contains("[PopupManager] Popup 'Rate' is not in the scene; its request is dropped."));
    // No frame has been stepped since the requests, so the dropped one never occupied the popup
    // slot.
    ASSERT_TRUE(PopupManager::IsPopupActive(PopupIDs::OkClose));
    EXPECT_EQ(Body(), "next");
}

TEST_F(PopupManagerTest, APopupThatCannotReportItsClosingClosesAtOnce) {
    // Without its notifier the popup cannot tell when its closing clip ends, and waiting for that
    // would block the queue for good. The step after it gives the removal a frame to take effect.
    engine::World::Destroy(Pop(PopupIDs::OkClose).GetGameObject().GetComponent<PopupTransitionNotifier>());
    Frames(1);
    PopupManager::ShowOrEnqueuePopup(Request(PopupIDs::OkClose, "1"), false);
    PopupManager::ShowOrEnqueuePopup(Request(PopupIDs::YesNo, "2"), false);
    PopupManager::CloseActivePopup();
    // The second popup is active with no frame stepped in between, where a normal closing would
    // take about 15.
    ASSERT_TRUE(PopupManager::IsPopupActive(PopupIDs::YesNo));
    EXPECT_EQ(DarkenatorState(), "On");
    EXPECT_TRUE(logs.Sink().Contains("[Popup] Popup 'OkClose' has no closing animation that reports its end; it closes at once."));
}

// Has no SetUp of its own, so the scene is not built yet and a test can place requests before the
// managers' first frame.
class PopupManagerStartTest : public UiFixture {};

TEST_F(PopupManagerStartTest, RequestsMadeBeforeStartUpAreShownInOrderOnceItHasStarted) {
    // Called directly instead of through Build, which would also step the frame that starts the
    // managers.
    ui = UIScene::Build(world);
    PopupManager::ShowOrEnqueuePopup(PopupInfo(PopupIDs::OkClose, "", "early"), false);
    PopupManager::ShowOrEnqueuePopup(PopupInfo(PopupIDs::YesNo, "", "later"), false);
    EXPECT_FALSE(PopupManager::PopupActive());
    Frames(1);
    ASSERT_TRUE(PopupManager::IsPopupActive(PopupIDs::OkClose));
    PopupManager::CloseActivePopup();
    Settle();
    EXPECT_TRUE(PopupManager::IsPopupActive(PopupIDs::YesNo));
}

}  // namespace
