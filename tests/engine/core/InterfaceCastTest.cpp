/*
 * Checks the cast from a component to an interface that is not part of Component itself. Three
 * component types are held as Component pointers and asked in two rounds, so both fresh and
 * remembered answers are compared.
 */
#include "engine/core/InterfaceCast.h"

#include <gtest/gtest.h>

#include "tests/support/WorldFixture.h"

namespace engine {
namespace {

struct IPinged {
    virtual ~IPinged() = default;
    virtual int Ping() = 0;
};
struct Plain : Component {};
struct Pinged : Component, IPinged {
    int Ping() override { return 7; }
};
// Its base Plain lacks the interface, so an answer remembered for Plain must not be used for this
// type.
struct PingedLater final : Plain, IPinged {
    int Ping() override { return 9; }
};

using InterfaceCastTest = testing_support::WorldFixture;

// Asked twice each, so the second answers come from what the first ones remembered per type.
TEST_F(InterfaceCastTest, AnswersForEachComponentTypeAlone) {
    GameObject* go = world.CreateGameObject("A");
    Component* plain = go->AddComponent<Plain>();
    Component* pinged = go->AddComponent<Pinged>();
    Component* later = go->AddComponent<PingedLater>();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(InterfaceCast<IPinged>(*plain), nullptr);
        // Stops the test before the next line would call through a null pointer.
        ASSERT_NE(InterfaceCast<IPinged>(*pinged), nullptr);
        EXPECT_EQ(InterfaceCast<IPinged>(*pinged)->Ping(), 7);
        ASSERT_NE(InterfaceCast<IPinged>(*later), nullptr);
        EXPECT_EQ(InterfaceCast<IPinged>(*later)->Ping(), 9);
    }
}

}  // namespace
}  // namespace engine
