#include "game/units/Unit.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "engine/core/navigation/Navigation.h"
#include "game/battle/BattleDrive.h"
#include "game/battle/BattleManager.h"
#include "game/units/EnemySweep.h"
#include "game/units/UnitEnvironment.h"

namespace {

float DistanceBetween(const Unit& a, const Unit& b) { return engine::Vector3::Distance(a.Position(), b.Position()); }

// The target search over the enemies as read for one seeker. A is better than b, in this order: a
// targetable one; for a melee seeker outside the first-run cutscene, a ground unit over a flying one; the
// strictly nearer one. Each pass takes the best enemy left; one in attack range is kept as the baseline
// for the next pass, one that stands on the navigation area is the target, any other is left out of the
// later passes. When no pass finds one, the last baseline is the target.
struct TargetSearch {
    const Unit& seeker;
    const std::vector<Unit*>& enemies;
    const std::vector<Unit::TargetCandidate>& candidates;
    bool groundFirst;

    [[nodiscard]] bool Better(int a, int b) const {
        const Unit::TargetCandidate& ca = candidates[static_cast<std::size_t>(a)];
        const Unit::TargetCandidate& cb = candidates[static_cast<std::size_t>(b)];
        if (ca.targetable != cb.targetable) return ca.targetable;
        if (groundFirst && ca.flies != cb.flies) return !ca.flies;
        return ca.distance < cb.distance;
    }

    // With stopInRange, a best enemy in attack range ends the search at once: under a strict weak order
    // no enemy beats it, so every later pass would find it again, in range again, and it would be the
    // last baseline.
    [[nodiscard]] int Pick(bool stopInRange) const {
        const int count = static_cast<int>(enemies.size());
        const int passes = std::min(count, Unit::findTargetMaxChecks);
        int baselineIndex = 0;
        int rememberedIndex = 0;
        std::array<int, Unit::findTargetMaxChecks> excluded{};
        int excludedCount = 0;
        for (int pass = 0; pass < passes; ++pass) {
            int bestIndex = baselineIndex;
            for (int i = 0; i < count; ++i) {
                if (pass > 0 && std::find(excluded.begin(), excluded.begin() + excludedCount, i) !=
                                    excluded.begin() + excludedCount) {
                    continue;
                }
                if (i != bestIndex && Better(i, bestIndex)) {
                    bestIndex = i;
                    rememberedIndex = i;
                }
            }
            const Unit& best = *enemies[static_cast<std::size_t>(bestIndex)];
            if (seeker.IsInAttackRange(best)) {
                baselineIndex = bestIndex;
                if (stopInRange) break;
                continue;
            }
            engine::NavMeshHit hit;
            if (engine::NavMesh::SamplePosition(best.Position(), hit, best.AnimalRadius + seeker.AnimalRadius)) {
                return bestIndex;
            }
            excluded[static_cast<std::size_t>(excludedCount++)] = rememberedIndex;
        }
        return baselineIndex;
    }
};

// Where an enemy stands. A unit at the root of its scene (every battle unit) is read without the
// out-of-line transform walk; the value is the same.
engine::Vector3 WorldPosition(const Unit& unit) {
    const engine::GameObject& object = unit.GetGameObject();
    return object.Parent() == nullptr ? object.GetTransform().localPosition : unit.Position();
}

// An enemy's rank in the target search, lower is better: a targetable one first, then (for a ground-first
// seeker) a ground one. 0 is the best rank.
int EnemyRank(const Unit& enemy, bool groundFirst) {
    return (enemy.Targetable() ? 0 : 2) + (groundFirst && enemy.AnimalType == UnitTypes::Flying ? 1 : 0);
}

// From `from` on, the first enemy that is not at the root of the scene or whose squared distance is not
// at least `bestSquared` (a nearer one, or NaN); `count` when there is none. No call in the loop, so the
// values stay in registers. Four enemies are taken at a time where the processor has four-wide floats:
// each lane subtracts, squares and adds the same floats in the same order as the one-at-a-time loop
// ((x * x + y * y) + z * z), so every squared distance has the same bits.
int SkipNotNearer(engine::Vector3 own, const engine::GameObject* const* objects, int from, int count,
                  float bestSquared) {
    int i = from;
#if defined(__SSE2__)
    const __m128 ownX = _mm_set1_ps(own.x);
    const __m128 ownY = _mm_set1_ps(own.y);
    const __m128 ownZ = _mm_set1_ps(own.z);
    const __m128 best = _mm_set1_ps(bestSquared);
    for (; i + 4 <= count; i += 4) {
        __m128 squared;
        // A child among the four: the loop below takes them one at a time.
        if (!unit_sweep::SquaredDistancesOfFour(ownX, ownY, ownZ, objects + i, squared)) break;
        // Not (squared >= best): nearer, or NaN.
        const int stop = _mm_movemask_ps(_mm_cmpnge_ps(squared, best));
        if (stop != 0) return i + std::countr_zero(static_cast<unsigned>(stop));
    }
#endif
    for (; i < count; ++i) {
        const engine::GameObject& object = *objects[i];
        if (object.Parent() != nullptr) return i;
        const float squared = (own - object.GetTransform().localPosition).SqrMagnitude();
        if (!(squared >= bestSquared)) return i;
    }
    return count;
}

// The first pass of TargetSearch in one sweep: the best enemy by the same order (the lowest index among
// equals), or -1 for a NaN distance, where the order is not a strict weak one. The distances compared are
// exactly those of Vector3::Distance, the root of the squared distance. The root rounds monotonically, so
// an enemy whose squared distance is not below the best one's is not strictly nearer, and it can only win
// by a better rank; against a best of the best rank it is passed over without reading more of it.
[[maybe_unused]] int BestEnemyIndex(engine::Vector3 own, const std::vector<Unit*>& enemies,
                                    const std::vector<const engine::GameObject*>& enemyObjects, bool groundFirst) {
    constexpr int bestPossibleRank = 0;
    // Read once: the calls in the loop cannot change the lists, but the compiler cannot know that.
    Unit* const* const list = enemies.data();
    const engine::GameObject* const* const objects = enemyObjects.data();
    const int count = static_cast<int>(enemies.size());
    int bestIndex = -1;
    int bestRank = 0;
    float bestSquared = 0.0f;
    float bestDistance = 0.0f;
    for (int i = 0; i < count; ++i) {
        if (bestIndex >= 0 && bestRank == bestPossibleRank) {
            i = SkipNotNearer(own, objects, i, count, bestSquared);
            if (i == count) break;
        }
        const Unit& enemy = *list[i];
        const float squared = (own - WorldPosition(enemy)).SqrMagnitude();
        if (std::isnan(squared)) return -1;
        const bool nearer = bestIndex < 0 || squared < bestSquared;
        if (!nearer && bestRank == bestPossibleRank) continue;
        const int rank = EnemyRank(enemy, groundFirst);
        if (bestIndex >= 0 && rank != bestRank) {
            if (rank > bestRank) continue;
        } else if (bestIndex >= 0) {
            if (!nearer) continue;
            const float distance = std::sqrt(squared);
            if (!(distance < bestDistance)) continue;
        }
        bestIndex = i;
        bestRank = rank;
        bestSquared = squared;
        bestDistance = std::sqrt(squared);
    }
    return bestIndex;
}

// The squared distance from `own` of the enemy whose object is `object`, as BestEnemyIndex works it out.
float SquaredDistanceOf(engine::Vector3 own, const engine::GameObject& object) {
    const engine::Transform& transform = object.GetTransform();
    return (own - (object.Parent() == nullptr ? transform.localPosition : transform.Position())).SqrMagnitude();
}

// Every enemy's squared distance from `own` into squares[0..count), with the same bits as BestEnemyIndex's,
// and the least of them in `least`; false when one of them is NaN. Four enemies are taken at a time where the
// processor has four-wide floats (a group with an enemy under a parent one at a time). With `places` given,
// where each enemy stands goes to its rows as well, and `allAtRoot` tells whether every enemy is at the root
// of the scene (otherwise the rows are not all filled).
bool SquaredDistancesOfAll(engine::Vector3 own, const engine::GameObject* const* objects, int count, float* squares,
                           float& least, const BattleDrive::EnemyPlaces* places, bool& allAtRoot) {
    least = std::numeric_limits<float>::infinity();
    allAtRoot = true;
    bool ordered = true;
    int i = 0;
#if defined(__SSE2__)
    const __m128 ownX = _mm_set1_ps(own.x);
    const __m128 ownY = _mm_set1_ps(own.y);
    const __m128 ownZ = _mm_set1_ps(own.z);
    __m128 leastOfLanes = _mm_set1_ps(least);
    __m128 unordered = _mm_setzero_ps();
    for (; i + 4 <= count; i += 4) {
        const engine::GameObject& o0 = *objects[i];
        const engine::GameObject& o1 = *objects[i + 1];
        const engine::GameObject& o2 = *objects[i + 2];
        const engine::GameObject& o3 = *objects[i + 3];
        __m128 squared;
        if ((o0.Parent() != nullptr) | (o1.Parent() != nullptr) | (o2.Parent() != nullptr) | (o3.Parent() != nullptr)) {
            allAtRoot = false;
            squared = _mm_setr_ps(SquaredDistanceOf(own, o0), SquaredDistanceOf(own, o1), SquaredDistanceOf(own, o2),
                                  SquaredDistanceOf(own, o3));
        } else {
            // As unit_sweep::SquaredDistancesOfFour: `position - own`, the exact negation of `own - position`.
            const engine::Vector3& p0 = o0.GetTransform().localPosition;
            const engine::Vector3& p1 = o1.GetTransform().localPosition;
            const engine::Vector3& p2 = o2.GetTransform().localPosition;
            const engine::Vector3& p3 = o3.GetTransform().localPosition;
            const __m128 xy01 = _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&p0.x)),
                                             reinterpret_cast<const __m64*>(&p1.x));
            const __m128 xy23 = _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&p2.x)),
                                             reinterpret_cast<const __m64*>(&p3.x));
            const __m128 x = _mm_shuffle_ps(xy01, xy23, _MM_SHUFFLE(2, 0, 2, 0));
            const __m128 y = _mm_shuffle_ps(xy01, xy23, _MM_SHUFFLE(3, 1, 3, 1));
            const __m128 z = _mm_setr_ps(p0.z, p1.z, p2.z, p3.z);
            if (places != nullptr) {
                _mm_storeu_ps(places->x + i, x);
                _mm_storeu_ps(places->y + i, y);
                _mm_storeu_ps(places->z + i, z);
            }
            const __m128 dx = _mm_sub_ps(x, ownX);
            const __m128 dy = _mm_sub_ps(y, ownY);
            const __m128 dz = _mm_sub_ps(z, ownZ);
            squared = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
        }
        _mm_storeu_ps(squares + i, squared);
        leastOfLanes = _mm_min_ps(leastOfLanes, squared);
        unordered = _mm_or_ps(unordered, _mm_cmpunord_ps(squared, squared));
    }
    ordered = _mm_movemask_ps(unordered) == 0;
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, leastOfLanes);
    least = std::min(std::min(lanes[0], lanes[1]), std::min(lanes[2], lanes[3]));
#endif
    for (; i < count; ++i) {
        const engine::GameObject& object = *objects[i];
        const engine::Vector3 position =
            object.Parent() == nullptr ? object.GetTransform().localPosition : object.GetTransform().Position();
        allAtRoot = allAtRoot && object.Parent() == nullptr;
        if (places != nullptr) {
            places->x[i] = position.x;
            places->y[i] = position.y;
            places->z[i] = position.z;
        }
        const float squared = (own - position).SqrMagnitude();
        ordered = ordered && !std::isnan(squared);
        squares[i] = squared;
        least = std::min(least, squared);
    }
    return ordered;
}

// The same from the copied places of enemies that all stand at the root of the scene (their local position is
// where they stand): the same differences, squares and sums, so the same bits.
bool SquaredDistancesFromPlaces(engine::Vector3 own, const BattleDrive::EnemyPlaces& places, int count,
                                float* squares, float& least) {
    least = std::numeric_limits<float>::infinity();
    bool ordered = true;
    int i = 0;
#if defined(__SSE2__)
    const __m128 ownX = _mm_set1_ps(own.x);
    const __m128 ownY = _mm_set1_ps(own.y);
    const __m128 ownZ = _mm_set1_ps(own.z);
    __m128 leastOfLanes = _mm_set1_ps(least);
    __m128 unordered = _mm_setzero_ps();
    for (; i + 4 <= count; i += 4) {
        const __m128 dx = _mm_sub_ps(_mm_loadu_ps(places.x + i), ownX);
        const __m128 dy = _mm_sub_ps(_mm_loadu_ps(places.y + i), ownY);
        const __m128 dz = _mm_sub_ps(_mm_loadu_ps(places.z + i), ownZ);
        const __m128 squared = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
        _mm_storeu_ps(squares + i, squared);
        leastOfLanes = _mm_min_ps(leastOfLanes, squared);
        unordered = _mm_or_ps(unordered, _mm_cmpunord_ps(squared, squared));
    }
    ordered = _mm_movemask_ps(unordered) == 0;
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, leastOfLanes);
    least = std::min(std::min(lanes[0], lanes[1]), std::min(lanes[2], lanes[3]));
#endif
    for (; i < count; ++i) {
        const float squared = (own - engine::Vector3{places.x[i], places.y[i], places.z[i]}).SqrMagnitude();
        ordered = ordered && !std::isnan(squared);
        squares[i] = squared;
        least = std::min(least, squared);
    }
    return ordered;
}

// The copied places are where the enemies stand now, all of them at the root of the scene (checked in debug
// builds at every search that reads them).
[[maybe_unused]] bool PlacesAreCurrent(const BattleDrive::EnemyPlaces& places,
                                       const std::vector<const engine::GameObject*>& objects) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]->Parent() != nullptr) return false;
        const engine::Vector3 now = objects[i]->GetTransform().localPosition;
        const engine::Vector3 copied{places.x[i], places.y[i], places.z[i]};
        if (std::memcmp(&now, &copied, sizeof now) != 0) return false;
    }
    return true;
}

// BestEnemyIndex over the enemies' squared distances as SquaredDistancesOfAll gives them (none of them NaN): the
// same comparisons in the same order on the same values, with the passing over of enemies that cannot be nearer
// reading the row of squares.
int BestEnemyIndexOfSquares(const float* squares, Unit* const* list, int count, bool groundFirst) {
    constexpr int bestPossibleRank = 0;
    int bestIndex = -1;
    int bestRank = 0;
    float bestSquared = 0.0f;
    float bestDistance = 0.0f;
    for (int i = 0; i < count; ++i) {
        if (bestIndex >= 0 && bestRank == bestPossibleRank) {
            // The first enemy from here whose square is not at least the best one's.
#if defined(__SSE2__)
            const __m128 best = _mm_set1_ps(bestSquared);
            for (; i + 4 <= count; i += 4) {
                const int stop = _mm_movemask_ps(_mm_cmpnge_ps(_mm_loadu_ps(squares + i), best));
                if (stop != 0) {
                    i += std::countr_zero(static_cast<unsigned>(stop));
                    break;
                }
            }
#endif
            while (i < count && squares[i] >= bestSquared) ++i;
            if (i == count) break;
        }
        const Unit& enemy = *list[i];
        const float squared = squares[i];
        const bool nearer = bestIndex < 0 || squared < bestSquared;
        if (!nearer && bestRank == bestPossibleRank) continue;
        const int rank = EnemyRank(enemy, groundFirst);
        if (bestIndex >= 0 && rank != bestRank) {
            if (rank > bestRank) continue;
        } else if (bestIndex >= 0) {
            if (!nearer) continue;
            const float distance = std::sqrt(squared);
            if (!(distance < bestDistance)) continue;
        }
        bestIndex = i;
        bestRank = rank;
        bestSquared = squared;
        bestDistance = std::sqrt(squared);
    }
    return bestIndex;
}

// BestEnemyIndex's answer by way of the least distance: -1 for a NaN distance; otherwise, when an enemy of the
// best rank (targetable, and for a ground-first seeker not flying) stands at the least distance of all, the
// first such enemy in the list, which is the first of the best rank and the least distance, so BestEnemyIndex's
// too. Only when every enemy at the least distance is of a lower rank does it take BestEnemyIndex's way.
// Distances are compared as BestEnemyIndex compares them, by the root of the squared distance: squares that
// differ can have the same root.
int NearestEnemyIndex(engine::Vector3 own, const std::vector<Unit*>& enemies,
                      const std::vector<const engine::GameObject*>& enemyObjects, bool groundFirst,
                      const BattleDrive& drive, bool isPlayer) {
    static thread_local std::vector<float> squares;
    const int count = static_cast<int>(enemies.size());
    if (squares.size() < enemies.size()) squares.resize(enemies.size());
    float least = 0.0f;
    // Inside the units' pass the enemies' places are read from the copy while no object has been moved since
    // it was taken, and copied by the first search after a move.
    const BattleDrive::EnemyPlaces places = drive.EnemyPlacesView(isPlayer);
    bool ordered = false;
    if (places.current) {
        assert(PlacesAreCurrent(places, enemyObjects));
        ordered = SquaredDistancesFromPlaces(own, places, count, squares.data(), least);
    } else {
        bool allAtRoot = false;
        ordered = SquaredDistancesOfAll(own, enemyObjects.data(), count, squares.data(), least,
                                        places.x != nullptr ? &places : nullptr, allAtRoot);
        if (places.x != nullptr && allAtRoot) drive.TookEnemyPlaces(isPlayer);
    }
    if (!ordered) return -1;
    Unit* const* const list = enemies.data();
    const auto ofBestRank = [&](int index) {
        const Unit& enemy = *list[index];
        return EnemyRank(enemy, groundFirst) == 0;
    };
    const float nearest = std::sqrt(least);
    const float* const squared = squares.data();
    int i = 0;
#if defined(__SSE2__)
    const __m128 at = _mm_set1_ps(nearest);
    for (; i + 4 <= count; i += 4) {
        for (unsigned hits = static_cast<unsigned>(
                 _mm_movemask_ps(_mm_cmpeq_ps(_mm_sqrt_ps(_mm_loadu_ps(squared + i)), at)));
             hits != 0; hits &= hits - 1) {
            const int index = i + std::countr_zero(hits);
            if (ofBestRank(index)) return index;
        }
    }
#endif
    for (; i < count; ++i) {
        if (std::sqrt(squared[i]) == nearest && ofBestRank(i)) return i;
    }
    return BestEnemyIndexOfSquares(squared, list, count, groundFirst);
}

// Every pass of TargetSearch over the enemies as they stand now.
int FullTargetSearch(const Unit& seeker, engine::Vector3 own, const std::vector<Unit*>& enemies, bool groundFirst,
                     std::vector<Unit::TargetCandidate>& scratch) {
    // What is compared is read once per enemy: nothing in the search changes it.
    scratch.resize(enemies.size());
    bool comparable = true;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        const Unit& enemy = *enemies[i];
        const float distance = engine::Vector3::Distance(own, enemy.Position());
        comparable = comparable && !std::isnan(distance);
        scratch[i] = {distance, enemy.Targetable(), enemy.AnimalType == UnitTypes::Flying};
    }
    const TargetSearch search{seeker, enemies, scratch, groundFirst};
    // Without a NaN distance the order is a strict weak one, and a best enemy in range ends the search.
    const int chosenIndex = search.Pick(comparable);
    assert(!comparable || chosenIndex == search.Pick(false));
    return chosenIndex;
}

}  // namespace

void Unit::GetTarget() {
    SetTargetAnimal(FindTarget());
    TryResetPath();
    if (targetAnimal.Get() != nullptr || isMenuAnimal()) return;
    if (BattleManager* battle = Environment().BattleManager()) {
        battle->EndBattle(false, InstantWinType::CALCULATE_WINNER);
    }
    SetCurrentState(AnimalStates::Idle);
}

void Unit::SetTargetAnimal(Unit* unit) {
    targetAnimal = unit;
    if (unit != nullptr) targetAttackRange = AnimalRadius + attackRange + unit->AnimalRadius;
}

bool Unit::IsInAttackRange(const Unit& enemy) const {
    return DistanceBetween(*this, enemy) <= AnimalRadius + attackRange + enemy.AnimalRadius;
}

void Unit::UpdateTargetPosition() {
    if (const Unit* target = targetAnimal.Get()) targetPosition = target->Position();
}

Unit* Unit::FindTarget() {
    if (isMenuAnimal()) return nullptr;
    BattleManager* battle = Environment().BattleManager();
    if (battle == nullptr) return nullptr;
    const std::vector<Unit*>& enemies = battle->EnemiesView(isPlayer);
    if (enemies.empty()) return nullptr;
    // The same units' objects, in the same order.
    const std::vector<const engine::GameObject*>& objects = battle->EnemyObjectsView(isPlayer);
    assert(objects.size() == enemies.size() &&
           std::equal(objects.begin(), objects.end(), enemies.begin(),
                      [](const engine::GameObject* object, const Unit* unit) { return object == &unit->GetGameObject(); }));

    const engine::Vector3 own = Position();
    const bool groundFirst = AnimalType == UnitTypes::Meelee && !Environment().InFTUECutscene();
    int chosenIndex = NearestEnemyIndex(own, enemies, objects, groundFirst, battle->Drive(), isPlayer);
    assert(chosenIndex == BestEnemyIndex(own, enemies, objects, groundFirst));
    if (chosenIndex >= 0) {
        // The first pass of the full search ends here when its best enemy is in range or reachable.
        const Unit& best = *enemies[static_cast<std::size_t>(chosenIndex)];
        engine::NavMeshHit hit;
        if (!IsInAttackRange(best) &&
            !engine::NavMesh::SamplePosition(best.Position(), hit, best.AnimalRadius + AnimalRadius)) {
            chosenIndex = -1;
        }
    }
    assert(chosenIndex < 0 || chosenIndex == FullTargetSearch(*this, own, enemies, groundFirst, _targetScratch));
    if (chosenIndex < 0) chosenIndex = FullTargetSearch(*this, own, enemies, groundFirst, _targetScratch);
    Unit* chosen = enemies[static_cast<std::size_t>(chosenIndex)];
    // In the first-run cutscene an enemy's chosen target is made targetable.
    if (!isPlayer && Environment().InFTUECutscene() && !chosen->Targetable()) chosen->SetTargetable(true);
    return chosen;
}

void Unit::CheckIfAnyEnemyIsInRange() {
    BattleManager* battle = Environment().BattleManager();
    if (battle == nullptr) return;
    const engine::Vector3 own = Position();
    // The first targetable enemy in attack range (IsInAttackRange, with this unit's position read once):
    // the sweep finds the next one in range, and only that one is asked whether it is targetable.
    const std::vector<Unit*>& enemies = battle->EnemiesView(isPlayer);
    Unit* const* const list = enemies.data();
    const int count = static_cast<int>(enemies.size());
    const float reach = AnimalRadius + attackRange;
    for (int i = unit_sweep::FirstInReachOfItsRadius(own, list, 0, count, reach); i < count;
         i = unit_sweep::FirstInReachOfItsRadius(own, list, i + 1, count, reach)) {
        if (list[i]->Targetable()) {
            SetTargetAnimal(list[i]);
            return;
        }
    }
}

void Unit::ActCycled() {
    if (currentState == AnimalStates::Moving) CheckIfAnyEnemyIsInRange();
    UpdateTargetPosition();
    if (currentState == AnimalStates::Moving || (currentState == AnimalStates::Attacking && !IsBoss())) Move();
}
