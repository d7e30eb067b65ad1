/*
 * Runs text steps through UIScriptDriver against the full UI tree and compares what it prints and
 * which screens remain open. The driver steps the world itself, so waiting is part of the script,
 * as "frames" or "seconds" lines. A BackKey component stands in for the battlefield's key
 * handling.
 */
#include "game/ui/UIScriptDriver.h"

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PopupManager.h"
#include "tests/game/ui/UiFixture.h"

namespace {

using testing_support::UiFixture;

// The back key as the battlefield input applies it: the popup first, then the screens.
class BackKey final : public engine::Component {
public:
    void Update() override {
        if (!GetWorld().Input().GetKeyDown(engine::KeyCode::Escape)) return;
        // While the loading screen is up the key is swallowed: neither a popup nor a screen reacts
        // to it.
        if (PanelManager::IsPanelEnabled(PanelID::Loading)) return;
        if (PopupManager::AndroidBackButton()) return;
        PanelManager::AndroidBackButton();
    }
};

// A file that cannot be opened gives an empty string, so a missing golden file shows up as a
// failed comparison.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class UIScriptDriverTest : public UiFixture {};

TEST_F(UIScriptDriverTest, AScriptOfStepsMatchesItsGoldenOutput) {
    ui = UIScene::Build(world);
    world.CreateGameObject("BackKey")->AddComponent<BackKey>();
    const std::string folder = std::string(THORNVALE_SOURCE_DIR) + "/tests/game/ui/scripts/";
    std::ifstream script(folder + "screen_popup_back.txt");
    ASSERT_TRUE(script.good());
    std::ostringstream out;
    UIScriptDriver driver(world, out);
    EXPECT_EQ(driver.Run(script), 1);  // the last tap: the screen is not shown
    EXPECT_EQ(out.str(), ReadFile(folder + "screen_popup_back.golden"));
}

TEST_F(UIScriptDriverTest, TapsReachTheTopmostElementOnly) {
    ui = UIScene::Build(world);
    world.CreateGameObject("BackKey")->AddComponent<BackKey>();
    std::ostringstream out;
    UIScriptDriver driver(world, out);
    // Each wait of 0.5 s is twice the length of a 0.25 s clip, so a screen has finished opening or
    // closing before the next step.
    for (const char* line : {"frames 20", "open Store", "seconds 0.5", "tap UI/Panels/Store/Back", "seconds 0.5"}) {
        EXPECT_TRUE(driver.RunLine(line)) << line;
    }
    EXPECT_EQ(UIScriptDriver::DescribePanels(), "panels: MainMenu");
    // A popup over the screen swallows the tap on the screen's button beneath it.
    for (const char* line : {"open Store", "seconds 0.5", "popup OkClose", "frames 2", "tap UI/Panels/Store/Back",
                             "seconds 0.5"}) {
        EXPECT_TRUE(driver.RunLine(line)) << line;
    }
    EXPECT_EQ(UIScriptDriver::DescribePanels(), "panels: MainMenu, Store");
    EXPECT_TRUE(driver.RunLine("tap UI/Popups/OkClose/Frame/Button0"));
    EXPECT_FALSE(PopupManager::PopupActive());
    // An unknown step returns false and is named in the output, and the driver carries on without
    // throwing.
    EXPECT_FALSE(driver.RunLine("jump"));
    EXPECT_NE(out.str().find("unknown step: jump"), std::string::npos);
}

}  // namespace
