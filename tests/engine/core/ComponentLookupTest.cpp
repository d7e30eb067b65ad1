/*
 * Compares component lookup by type with a plain dynamic_cast over the same components. Three
 * objects each receive 150 components of different types, and two rounds of searches ask for
 * interfaces, shared bases and exact types. The cast gives the reference answer, and fixed counts
 * guard against both ways being wrong together.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// An interface some components have as a second base, so that finding it moves the pointer.
class IMarked {
public:
    virtual ~IMarked() = default;
    [[nodiscard]] virtual int Mark() const = 0;
};

class Padding {
public:
    virtual ~Padding() = default;
    // The data gives this base a size of its own, which pushes the IMarked part further into the
    // object.
    long long filler[3] = {1, 2, 3};
};

template <int N>
class Numbered : public Component {
public:
    static constexpr int Number = N;
};

// The IMarked part does not sit at the start of the object, so a lookup that reused the
// component's address unchanged would return a wrong pointer.
template <int N>
class Marked final : public Numbered<N>, public Padding, public IMarked {
public:
    [[nodiscard]] int Mark() const override { return N; }
};

template <int N>
class Derived final : public Numbered<N> {};

// Many more component types than the lookups remember at once, so that their memos are overwritten and
// filled again while the same objects are searched.
template <int... N>
void AddMany(GameObject& object, std::integer_sequence<int, N...>) {
    ((N % 3 == 0 ? static_cast<Component*>(object.AddComponent<Marked<N>>())
                 : static_cast<Component*>(object.AddComponent<Derived<N>>())),
     ...);
}

// Keeps the order of Components(), so comparing vectors also checks the order of the lookup's
// results.
template <typename T>
std::vector<T*> ByDynamicCast(const GameObject& object) {
    std::vector<T*> found;
    for (const auto& component : object.Components()) {
        if (auto* t = dynamic_cast<T*>(component.get())) found.push_back(t);
    }
    return found;
}

TEST(ComponentLookup, FindsWhatADynamicCastFindsAcrossManyTypes) {
    World world;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 3; ++i) {
        GameObject* object = world.CreateGameObject("Many " + std::to_string(i));
        AddMany(*object, std::make_integer_sequence<int, 150>{});
        objects.push_back(object);
    }
    for (int round = 0; round < 2; ++round) {
        for (GameObject* object : objects) {
            const std::vector<IMarked*> marked = object->GetComponents<IMarked>();
            EXPECT_EQ(marked, ByDynamicCast<IMarked>(*object));
            // Of the numbers 0 to 149, the 50 multiples of 3 become Marked. Stopping here on a
            // mismatch also protects the front() call below.
            ASSERT_EQ(marked.size(), 50U);
            for (std::size_t i = 0; i < marked.size(); ++i) EXPECT_EQ(marked[i]->Mark(), static_cast<int>(i) * 3);
            EXPECT_EQ(object->GetComponent<IMarked>(), marked.front());
            EXPECT_EQ(object->GetComponents<Padding>(), ByDynamicCast<Padding>(*object));
            // 7 is not a multiple of 3, so Numbered<7> is found as the base of Derived<7>. For 9
            // the object holds Marked<9>, hence no Derived<9>.
            EXPECT_EQ(object->GetComponent<Numbered<7>>(), ByDynamicCast<Numbered<7>>(*object).front());
            EXPECT_EQ(object->GetComponent<Marked<9>>(), ByDynamicCast<Marked<9>>(*object).front());
            EXPECT_EQ(object->GetComponent<Derived<9>>(), nullptr);
            EXPECT_EQ(object->GetComponents<Component>().size(), 150U);
        }
    }
    // Three objects with 50 marked components each.
    EXPECT_EQ(world.FindObjectsOfType<IMarked>().size(), 150U);
}

}  // namespace
}  // namespace engine
