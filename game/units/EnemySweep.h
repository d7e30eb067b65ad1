#pragma once
// Sweeps over a list of enemies that read only where each one stands. Where the processor has four-wide
// floats, four enemies at the root of the scene are taken at a time; each lane subtracts, squares, adds and
// takes the root of the same floats in the same order as Vector3::Distance ((x * x + y * y) + z * z), so
// every distance has the same bits as the one-at-a-time loop's. A group with an enemy under a parent, and
// the last few enemies, go one at a time through Unit::Position.

#include <bit>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/units/Unit.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace unit_sweep {

#if defined(__SSE2__)
// The squared distances from `own` (given lane by lane) of the four enemies four[0..3], as
// Vector3::SqrMagnitude of `own - position` works them out; false, and nothing worked out, when one of
// them is not at the root of the scene (its place is then not its local position).
// Each lane takes `position - own`, the exact negation of `own - position` (a rounded difference changes
// only its sign when its operands swap), so every square, and the sum ((x * x + y * y) + z * z), has the
// same bits. The x and y of two enemies come in one eight-byte load.
inline bool SquaredDistancesOfFour(__m128 ownX, __m128 ownY, __m128 ownZ, Unit* const* four, __m128& squared) {
    const engine::GameObject& o0 = four[0]->GetGameObject();
    const engine::GameObject& o1 = four[1]->GetGameObject();
    const engine::GameObject& o2 = four[2]->GetGameObject();
    const engine::GameObject& o3 = four[3]->GetGameObject();
    if ((o0.Parent() != nullptr) | (o1.Parent() != nullptr) | (o2.Parent() != nullptr) | (o3.Parent() != nullptr)) {
        return false;
    }
    const engine::Vector3& p0 = o0.GetTransform().localPosition;
    const engine::Vector3& p1 = o1.GetTransform().localPosition;
    const engine::Vector3& p2 = o2.GetTransform().localPosition;
    const engine::Vector3& p3 = o3.GetTransform().localPosition;
    static_assert(sizeof(engine::Vector3) == 3 * sizeof(float), "x, y and z lie next to each other");
    const __m128 xy01 = _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&p0.x)),
                                     reinterpret_cast<const __m64*>(&p1.x));
    const __m128 xy23 = _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&p2.x)),
                                     reinterpret_cast<const __m64*>(&p3.x));
    const __m128 dx = _mm_sub_ps(_mm_shuffle_ps(xy01, xy23, _MM_SHUFFLE(2, 0, 2, 0)), ownX);
    const __m128 dy = _mm_sub_ps(_mm_shuffle_ps(xy01, xy23, _MM_SHUFFLE(3, 1, 3, 1)), ownY);
    const __m128 dz = _mm_sub_ps(_mm_setr_ps(p0.z, p1.z, p2.z, p3.z), ownZ);
    squared = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
    return true;
}
#endif

// From `from` on, the first enemy whose distance from `own` is at most `reach` (Vector3::Distance against
// the enemy's position in the world); `count` when there is none.
inline int FirstWithin(engine::Vector3 own, Unit* const* list, int from, int count, float reach) {
    int i = from;
#if defined(__SSE2__)
    const __m128 ownX = _mm_set1_ps(own.x);
    const __m128 ownY = _mm_set1_ps(own.y);
    const __m128 ownZ = _mm_set1_ps(own.z);
    const __m128 within = _mm_set1_ps(reach);
    for (; i + 4 <= count; i += 4) {
        __m128 squared;
        if (!SquaredDistancesOfFour(ownX, ownY, ownZ, list + i, squared)) break;  // a child: one at a time below
        const __m128 distance = _mm_sqrt_ps(squared);
        const int hit = _mm_movemask_ps(_mm_cmple_ps(distance, within));
        if (hit != 0) return i + std::countr_zero(static_cast<unsigned>(hit));
    }
#endif
    for (; i < count; ++i) {
        if (engine::Vector3::Distance(own, list[i]->Position()) <= reach) return i;
    }
    return count;
}

// From `from` on, the first enemy whose distance from `own` is at most `reach` plus its own radius
// (`reach + enemy.AnimalRadius`, the attack range's last sum); `count` when there is none.
inline int FirstInReachOfItsRadius(engine::Vector3 own, Unit* const* list, int from, int count, float reach) {
    int i = from;
#if defined(__SSE2__)
    const __m128 ownX = _mm_set1_ps(own.x);
    const __m128 ownY = _mm_set1_ps(own.y);
    const __m128 ownZ = _mm_set1_ps(own.z);
    const __m128 base = _mm_set1_ps(reach);
    for (; i + 4 <= count; i += 4) {
        __m128 squared;
        if (!SquaredDistancesOfFour(ownX, ownY, ownZ, list + i, squared)) break;  // a child: one at a time below
        const __m128 distance = _mm_sqrt_ps(squared);
        const __m128 reaches = _mm_add_ps(
            base, _mm_setr_ps(list[i]->AnimalRadius, list[i + 1]->AnimalRadius, list[i + 2]->AnimalRadius,
                              list[i + 3]->AnimalRadius));
        const int hit = _mm_movemask_ps(_mm_cmple_ps(distance, reaches));
        if (hit != 0) return i + std::countr_zero(static_cast<unsigned>(hit));
    }
#endif
    for (; i < count; ++i) {
        const Unit& enemy = *list[i];
        if (engine::Vector3::Distance(own, enemy.Position()) <= reach + enemy.AnimalRadius) return i;
    }
    return count;
}

}  // namespace unit_sweep
