#!/usr/bin/env python3
"""Writes the campaign content under data/Levels from the unit catalogue and the curves below.

    python3 scripts/generate_campaign.py            # rewrites data/Levels/Campaign, the settings and the
                                                    # first-run armies, and the challenge containers

The curves are explained in docs/balance.md. The output is deterministic: the same catalogue gives the
same files, so a change to a curve shows as a plain diff of the level files.
"""

import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "data")

LEVELS = 320
PER_CONTAINER = 10
WINDOW = 6
ERAS = [("Prehistoric", 50), ("Desert", 100), ("Medieval", 150), ("WW2", 200), ("ModernCity", 250), ("Space", 320)]
CHALLENGES = ["ForestFrenzy", "DesertDisaster", "MountainMania"]


def load_catalogue():
    with open(os.path.join(DATA, "ScriptableObjects", "AnimalsContainer.json")) as f:
        paths = json.load(f)["animals"]
    units = []
    for path in paths:
        with open(os.path.join(DATA, path + ".json")) as f:
            unit = json.load(f)
        if unit["animalType"] == "Totem":
            continue
        units.append(unit)
    return units


def era_of(level):
    for name, end in ERAS:
        if level < end:
            return name
    return ERAS[-1][0]


def era_order(name):
    return [e for e, _ in ERAS].index(name) if name in [e for e, _ in ERAS] else 0


def player_units(units, level):
    """Unit ids a player owns the cards of at this level: the starting unit and every unlocked one."""
    owned = [u for u in units if u["unlockCondition"] == "AlwaysUnlocked"
             or (u["unlockCondition"] == "Progression" and u["levelUnlockedAt"] <= level)]
    owned.sort(key=lambda u: (u["levelUnlockedAt"], u["id"]))
    return owned


def player_rank(level):
    # Merging doubles the cards per rank: the coins of about 25 levels buy the next rank for the army.
    return min(10, 1 + level // 25)


def player_squads(level, tiles):
    return min(tiles, 3 + level // 8)


def grid_size(level):
    if level < 20:
        return [5, 4]
    if level < 100:
        return [6, 4]
    return [6, 5]


def reference_army(units, level):
    cols, rows = grid_size(level)
    owned = player_units(units, level)
    newest = owned[-4:] if len(owned) > 4 else owned
    count = player_squads(level, cols * rows)
    rank = player_rank(level)
    army = []
    for i in range(count):
        unit = newest[i % len(newest)]
        army.append({"unitID": unit["id"], "unitRank": rank if i % 3 else max(1, rank - 1),
                     "pivotTile": {"x": i % cols, "y": i // cols}})
    return army


def enemy_pool(units, level):
    era = era_of(level)
    # Kinds of the era the player can own by now: an enemy army of kinds still locked outclassed the
    # reference army in the simulation.
    # Store-only kinds are left out too: a player who does not buy packs never owns them; so is the kind
    # unlocked by this very level, whose first card the player has only just been given.
    pool = [u for u in units if u["areas"] and era in u["areas"] and u["levelUnlockedAt"] < level
            and u["unlockCondition"] != "CardPacks"]
    if len(pool) < 2:
        pool = fallback_pool(units, level)
    pool.sort(key=lambda u: (u["levelUnlockedAt"], u["id"]))
    return pool


def fallback_pool(units, level):
    """For an era whose own kinds are still locked: the kinds of the latest earlier era with two or more
    kinds owned by now, the kinds the player fields there. Every kind unlocked so far mixed the earlier
    eras' strongest kinds into one army, which outclassed the reference army."""
    owned = [u for u in units if u["levelUnlockedAt"] < max(level, 2) and u["unlockCondition"] != "CardPacks"]
    for name in reversed([e for e, _ in ERAS][:era_order(era_of(level))]):
        pool = [u for u in owned if u["areas"] and name in u["areas"]]
        if len(pool) >= 2:
            return pool
    return owned


def uses_fallback(units, level):
    era = era_of(level)
    return len([u for u in units if u["areas"] and era in u["areas"] and u["levelUnlockedAt"] < level
                and u["unlockCondition"] != "CardPacks"]) < 2


def enemy_army(units, level, boss):
    cols, rows = grid_size(level)
    pool = enemy_pool(units, level)
    player = player_squads(level, cols * rows)
    rank = player_rank(level)
    # A small step up inside each stretch of ten, a step back after each boss.
    step = level % PER_CONTAINER
    count = max(1, player - 3 - player // 8 + (1 if step >= 5 else 0))
    if uses_fallback(units, level):
        # The era's own kinds are still locked: two squads fewer while the enemy borrows earlier kinds.
        count = max(1, count - 2)
    if level < 3:
        count = 2
    enemy_rank = max(1, rank - 1) if step < 9 else rank
    if level < 10:
        enemy_rank = 1
    army = []
    tiles = [(x, y) for y in range(rows) for x in range(cols)]
    # Spread from the middle columns outwards so small armies stand in the centre.
    tiles.sort(key=lambda t: (t[1], abs(t[0] - (cols - 1) / 2.0), t[0]))
    if boss:
        candidates = [u for u in pool if u["canBeBoss"]] or [u for u in units if u["canBeBoss"]]
        boss_unit = candidates[(level // PER_CONTAINER) % len(candidates)]
        x, y = tiles.pop(len(tiles) - 1 - cols // 2)
        army.append({"unitID": boss_unit["id"], "armyID": -1, "unitRank": max(1, rank - 1),
                     "anchorTile": {"x": 0, "y": 0}, "pivotTile": {"x": x, "y": y}, "GridType": 1, "isBoss": True})
        count = max(1, count - 2)
    for i in range(count):
        # Consecutive kinds of the pool: a stride that shares a factor with the pool's size (3 of 3)
        # filled whole armies with one kind.
        unit = pool[(i + level) % len(pool)]
        x, y = tiles[i]
        army.append({"unitID": unit["id"], "armyID": -1, "unitRank": enemy_rank,
                     "anchorTile": {"x": 0, "y": 0}, "pivotTile": {"x": x, "y": y}, "GridType": 1, "isBoss": False})
    return army


def rewards(level, boss):
    coins = 40 + 6 * level
    coins -= coins % 5
    gems = 0
    chests = [0, 0, 0, 0, 0]
    if boss:
        coins *= 2
        gems = 5 + 5 * (level // 100)
    if level % 5 == 4:
        chests[0] = 1
    if boss and level % 30 == 29:
        chests[1] = 1
    return coins, [0, gems, 0], chests


def build_levels(units):
    unlocks = {u["levelUnlockedAt"] - 1: u for u in units
               if u["unlockCondition"] == "Progression" and 1 <= u["levelUnlockedAt"] <= LEVELS}
    boss_titles = ["Boar_Boss_Title_1", "Goose_Boss_Title_1", "Chickens_Boss_Title_1", "Buffalo_Boss_Title_1"]
    levels = []
    for index in range(LEVELS):
        boss = index % PER_CONTAINER == PER_CONTAINER - 1
        coins, currencies, chests = rewards(index, boss)
        level = {
            "levelIndex": index,
            "levelGridSize": grid_size(index),
            "hasBoss": boss,
            "baseCoinReward": coins,
            "currencyRewards": currencies,
            "chestRewards": chests,
            "unlocksAnimal": index in unlocks,
            "advertiseRewards": boss or index in unlocks,
            "healthMultiplier": 1,
            "damageMultiplier": 1,
            "challengeLevel": 0,
            "levelUnits": enemy_army(units, index, boss),
        }
        if boss:
            level["bossName"] = boss_titles[(index // PER_CONTAINER) % len(boss_titles)]
        if index in unlocks:
            level["animalUnlockable"] = unlocks[index]["animalEnum"]
        levels.append(level)
    return levels


def write(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(value, f, indent=1)
        f.write("\n")


def challenge_levels(units, challenge, unlock_at):
    levels = []
    for i in range(5):
        base = unlock_at + 5 * i
        boss = i == 4
        coins, currencies, chests = rewards(base, boss)
        levels.append({
            "levelIndex": i, "levelGridSize": grid_size(base), "hasBoss": boss, "baseCoinReward": coins,
            "currencyRewards": [0, 3 + i, 0], "chestRewards": [1 if boss else 0, 0, 0, 0, 0],
            "challengeLevel": CHALLENGES.index(challenge) + 1, "gridDistanceFromPlayer": 9,
            "levelUnits": enemy_army(units, base, boss),
        })
    return levels


def main():
    units = load_catalogue()
    levels = build_levels(units)
    paths = []
    for c in range(LEVELS // PER_CONTAINER):
        path = "Levels/Campaign/Container{:02d}".format(c)
        paths.append(path)
        chunk = levels[c * PER_CONTAINER:(c + 1) * PER_CONTAINER]
        write(os.path.join(DATA, path + ".json"),
              {"levelName": "StageAndNumber", "occurance": 0, "era": era_of(chunk[0]["levelIndex"]), "levels": chunk})
    reference = [{"levelIndex": i, "army": reference_army(units, i)} for i in range(LEVELS)]
    write(os.path.join(DATA, "Levels", "Campaign", "ReferenceArmies.json"), {"levels": reference})

    unlock_levels = {"ForestFrenzy": 12, "DesertDisaster": 60, "MountainMania": 110}
    challenge_paths = [""]
    for challenge in CHALLENGES:
        path = "Levels/Challenges/" + challenge
        challenge_paths.append(path)
        write(os.path.join(DATA, path + ".json"),
              {"levelName": "None", "occurance": 0, "levels": challenge_levels(units, challenge, unlock_levels[challenge])})

    write(os.path.join(DATA, "Levels", "LevelManager.json"), {
        "campaignLevelContainers": paths,
        "challengeLevelContainerLocations": challenge_paths,
        "maxiumLevelStorage": WINDOW,
        "ftueCutsceneArmies": "Levels/FtueCutsceneArmies",
        "completionOfLevelsToLog": [10, 25, 50, 100, 250, 500],
    })
    return 0


if __name__ == "__main__":
    sys.exit(main())
