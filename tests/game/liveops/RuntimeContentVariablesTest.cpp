/*
 * Checks how the content version is chosen at start-up, using the real curl client against a local
 * server. Each test fills a map from path to answer, and Boot creates the component and steps
 * frames until it is ready. The chosen version lives in static state and in the preferences, so
 * both are reset between cases.
 */
#include "game/liveops/RuntimeContentVariables.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "game/core/MasterManager.h"
#include "services/LiveServices.h"
#include "services/http/CurlHttpClient.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/WorldFixture.h"

namespace {

class RuntimeContentVariablesTest : public testing_support::WorldFixture {
protected:
    testing_support::LocalHttpServer server;
    std::shared_ptr<engine::InMemoryPreferences> prefs = std::make_shared<engine::InMemoryPreferences>();
    std::map<std::string, std::pair<int, std::string>> files;  // path to status and body

    void SetUp() override {
        MasterManager::ResetProcessState();
        engine::PlayerPrefs::Set(prefs);
        RuntimeContentVariables::Init();
        // The handler looks in the map at each request, so a test can swap the files while the
        // server runs. A path that is not listed answers 404.
        server.Server().Get(R"(/content/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            auto it = files.find(req.path);
            res.status = it == files.end() ? 404 : it->second.first;
            if (it != files.end()) res.set_content(it->second.second, "text/plain");
        });
        server.Start();
        services::http::HttpClients::SetCurrent(std::make_shared<services::http::CurlHttpClient>());
    }
    void TearDown() override {
        services::http::HttpClients::SetCurrent(nullptr);
        server.Stop();
        services::LiveServices::Reset();
        // BuildVersion is static and outlives the component; Init puts the built-in version back
        // for whichever test runs next.
        RuntimeContentVariables::Init();
        MasterManager::ResetProcessState();
    }
    void Boot() {
        auto* manager = world.CreateGameObject("Content")->AddComponent<RuntimeContentVariables>();
        manager->Initialise();
        for (int i = 0; i < 2000 && !manager->HasInitialised(); ++i) {
            // The transfer takes real time while Step advances game time, so each frame pauses
            // briefly. 2000 rounds of 5 ms allow at least 10 s before the check below fails.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Step();
        }
        EXPECT_TRUE(manager->HasInitialised());
        engine::World::Destroy(&manager->GetGameObject());
        Step();
    }
};

TEST_F(RuntimeContentVariablesTest, AnEmptyAddressAsksNoServerAndTouchesNoPreference) {
    Boot();
    // Without a base address start-up still completes, but it stores nothing and the built-in
    // version 14 stays.
    EXPECT_FALSE(prefs->HasKey("LastContentVersion"));
    EXPECT_EQ(RuntimeContentVariables::BuildVersion, 14);
}

TEST_F(RuntimeContentVariablesTest, PlaceholdersResolveToTheVersionWithoutTheBuildSegment) {
    // The build placeholder disappears together with its slash, leaving "/x" and not "//x".
    EXPECT_EQ(RuntimeContentVariables::ResolveContentUrl(
                  "https://cdn.example/{CurrentBundleVersion.Version}/{RuntimeContentVariables.BuildVersionStr}/x"),
              "https://cdn.example/1.3.335/x");
}

TEST_F(RuntimeContentVariablesTest, TheVersionFilesDecideTheVersionAndTheHighestOneStays) {
    services::LiveServices::Settings().contentBaseUrl = server.BaseUrl() + "/content";
    struct Case { std::string name; std::map<std::string, std::pair<int, std::string>> files; bool debug; int saved;
                  int buildVersion; };
    // Debug mode asks for latest-dev.txt first and turns to latest.txt on a 404. The file's number
    // is then weighed against the saved one and the higher stays: 18 against a saved 20 gives 20.
    // The line break after 21 does no harm, while "v2" counts as no version and leaves the
    // built-in 14.
    for (const Case& c : {
             Case{"released file", {{"/content/latest.txt", {200, "21\n"}}}, false, -1, 21},
             Case{"developer file", {{"/content/latest-dev.txt", {200, "30"}}, {"/content/latest.txt", {200, "21"}}}, true, -1, 30},
             Case{"404 falls back once", {{"/content/latest.txt", {200, "19"}}}, true, -1, 19},
             Case{"saved version higher", {{"/content/latest.txt", {200, "18"}}}, false, 20, 20},
             Case{"a zero keeps the saved one", {{"/content/latest.txt", {200, "0"}}}, false, 17, 17},
             Case{"not a number", {{"/content/latest.txt", {200, "v2"}}}, false, -1, 14},
             Case{"both files missing", {}, false, -1, 14},
         }) {
        SCOPED_TRACE(c.name);
        RuntimeContentVariables::Init();
        prefs->DeleteAll();
        // A saved value of -1 means that no version was stored, so the key is left absent instead
        // of holding -1.
        if (c.saved >= 0) prefs->SetInt("LastContentVersion", c.saved);
        MasterManager::SaveManager().SetBool(SavedValueName::InDebugMode, c.debug);
        files = c.files;
        Boot();
        EXPECT_EQ(RuntimeContentVariables::BuildVersion, c.buildVersion);
        // The getter must agree with the chosen version in each case, including those where no
        // file could be read and 14 remains.
        EXPECT_EQ(RuntimeContentVariables::LastContentVersion(), c.buildVersion);
    }
}

}  // namespace
