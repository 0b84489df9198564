#!/usr/bin/env python3
"""Writes content/tables/*.tsv and content/resources/Config/ResourcesConfig.config.json.

Deterministic: the same script always writes the same files. The curves are described in
content/tables/README.md; change them here and re-run:  python3 tools/tablegen/make_content.py
"""
import json
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TABLES = os.path.join(ROOT, "content", "tables")
CONFIG = os.path.join(ROOT, "content", "resources", "Config")


def nice(x):
    """Rounds a price or payout to two or three significant digits a player can read."""
    if x < 100:
        return float(round(x))
    step = 10 ** (int(math.log10(x)) - 1)  # 2 significant digits above 100
    if x < 1000:
        step = 5
    return float(int(round(x / step)) * step)


def fmt(v):
    if isinstance(v, list):
        return ",".join(fmt(x) for x in v)
    if isinstance(v, float):
        return ("%.4f" % v).rstrip("0").rstrip(".") or "0"
    return str(v)


def write_table(name, header, rows, note):
    path = os.path.join(TABLES, name + ".tsv")
    with open(path, "w", newline="\n") as f:
        f.write("// %s\n" % note)
        f.write("// " + "\t".join(header) + "\n")
        for r in rows:
            f.write("\t".join(fmt(v) for v in r) + "\n")


LEVEL_HEADER = ["Lv", "Value", "Consume"]
RUN_MAX = 110
FREE_MAX = 20
MACHINE_MAX = 10


def run_price(k, base):
    # Money price of the next level: grows 7.5 % a level.
    return nice(base * 1.075 ** k)


def income_value(k):
    # Extra money paid at the end of each run: grows 7 % a level, so a price of the four
    # run upgrades stays about two to three runs of income at every level.
    return nice(25 * 1.07 ** k)


def main():
    os.makedirs(TABLES, exist_ok=True)
    os.makedirs(CONFIG, exist_ok=True)

    write_table("LVData", LEVEL_HEADER,
                [[k, float(k), run_price(k, 40)] for k in range(RUN_MAX + 1)],
                "Upgrade item 1 (level): Value = levels added to the runner's start; Consume = money for the next level")
    write_table("SpeedData", LEVEL_HEADER,
                [[k, round(0.005 * k, 4), run_price(k, 45)] for k in range(RUN_MAX + 1)],
                "Upgrade item 2 (speed): runner speed = PlayerMoveSpeed x (Value + 1); Consume = money for the next level")
    write_table("IncomeData", LEVEL_HEADER,
                [[k, income_value(k), run_price(k, 50)] for k in range(RUN_MAX + 1)],
                "Upgrade item 3 (income): Value = money added to each run's payout; Consume = money for the next level")
    write_table("RangeData", LEVEL_HEADER,
                [[k, round(0.02 * k, 4), run_price(k, 45)] for k in range(RUN_MAX + 1)],
                "Upgrade item 7 (range): Value = added to the runner's range; Consume = money for the next level")
    write_table("AttackData", LEVEL_HEADER,
                [[k, float(10 + 5 * k), nice(10 * 1.22 ** k)] for k in range(FREE_MAX + 1)],
                "Free-world item 4 (attack): Value = attack; Consume = diamonds for the next level")
    write_table("CapacityData", LEVEL_HEADER,
                [[k, float(4 + k), nice(12 * 1.22 ** k)] for k in range(FREE_MAX + 1)],
                "Free-world item 5 (capacity): Value = people carried; Consume = diamonds for the next level")
    write_table("DiamondMachineData", ["Lv", "Value", "MaxCapacity", "Consume"],
                [[k, round(10.0 - 0.6 * k, 4), 20 + 10 * k, nice(20 * 1.35 ** k)] for k in range(MACHINE_MAX + 1)],
                "Free-world item 6 (diamond machine): Value = seconds per diamond; MaxCapacity = diamonds stored; Consume = diamonds for the next level (field 4)")
    write_table("LevelData", ["Lv", "Value"],
                [[k, float(k)] for k in range(RUN_MAX + 1)],
                "Kept in the file; nothing reads it")
    # Nine skins (0 to 8) plus the row of the skin after the last.
    write_table("SkinData", ["Lv", "Level", "Speed", "Range"],
                [[k, 2 * k, k, round(0.1 * k, 4)] for k in range(10)],
                "Skin k adds Level, Speed and Range to the runner; one row more than the highest skin")
    # House kinds 1 to 7, one per free-world map; later maps hold more people and release faster.
    write_table("HouseData", ["Lv", "NpcCreatTime", "PeopleNum", "GroupNum"],
                [[k, round(4.0 - 0.25 * (k - 1), 4), 10 + 5 * (k - 1), 3 + (k - 1) // 2] for k in range(1, 8)],
                "House kind Lv: seconds between releases, people in all, most out at once")
    names = ["Walker", "Jogger", "Worker", "Guard", "Farmer", "Soldier", "Knight"]
    ai_rows = []
    for k in range(1, 8):
        fights = k >= 4
        ai_rows.append([k - 1, k, names[k - 1], float(20 * k), 1 + k, 2 * k, round(2.0 + 0.15 * k, 4), round(1.0 + 0.05 * k, 4),
                        (2 if k == 6 else 1) if fights else 0,
                        float(2 * k) if fights else 0.0, 1.5 if fights else 0.0, 6.0 if k == 6 else (1.5 if fights else 0.0)])
    write_table("AIData", ["Index", "Lv", "Name", "HP", "MeatNum", "PowerNum", "MoveSpeed", "SlowSpeed", "AttackType",
                           "AttackPower", "AttackSpeed", "AttackRange"], ai_rows,
                "Person kind Lv: model Index in AIList, hit points, meat (diamonds paid at the nest), speeds; AttackType 0 none, 1 melee, 2 shoots")
    boss_rows = []
    for k in range(12):
        soldiers = 3 + k
        boss_rows.append([10 * k + 5, k % 3, nice(300 * 1.3 ** k), int(nice(150 * 1.25 ** k)),
                          [2.0, 5.0, 8.0, 11.0][: 2 + min(k, 2)], soldiers, 5 + 2 * k,
                          [int(nice(10 * 1.2 ** k))] * 3, [5 + k, 10 + k, -5], [1, 2, -1], [1, 2, -1],
                          round(1.0 + 0.05 * k, 4), round(1.5 + 0.05 * k, 4), 2.0])
    write_table("BossLVData", ["Lv", "BossIndex", "BossHP", "BossReward", "CreatTime", "SoldiersNum", "SoldierReward",
                               "SoldiersHP", "LevelProp", "RateProp", "RangeProp", "BossSpeed", "EnemySpeed", "PropSpeed"],
                boss_rows, "Boss level by boss counter (clamped to the last row)")

    resources = {
        "Skins": ["Materials/Venom/Skin%d" % i for i in range(9)],
        "PersonSkins": ["Materials/Venom/Person%d" % i for i in range(9)],
        "AIList": ["People/%s" % n for n in names],
        "LevelTargetNum": [20, 30, 40, 50, 65, 80, 100],
        "PowerList": [10 + 6 * i + i * i for i in range(20)],
        "MachineData": [[5, 10, 15], [10, 20, 30], [20, 40, 60], [40, 80, 120], [80, 160, 240]],
        "LevelEndNum": [",".join(str(10 * (i + 1) * s) for i in range(20)) for s in (1, 2, 5)],
        "DNAItemIcons": ["Icons/DNAItem%d" % i for i in range(4)],
        "DNAMachineIcons": ["Icons/DNAMachine%d" % i for i in range(5)],
        "DNAMachineMaterials": ["Materials/DNAMachine%d" % i for i in range(5)],
        "HandIcons": ["Icons/Hand%02d" % i for i in range(20)],
        "LimbIcons": ["Icons/Limb%d" % i for i in range(10)],
        "BossLevelOBJs": ["Boss/Boss", "Boss/Soldier", "Boss/LevelGate", "Boss/SpeedGate", "Boss/RangeGate"],
        "ColorIcons": ["Icons/Color%d" % i for i in range(9)],
        # Hand-made maps in rotation until every level has its own.
        "LVMapNameList": ["Map%d" % ((i - 1) % 3 + 1) for i in range(1, 42)],
    }
    with open(os.path.join(CONFIG, "ResourcesConfig.config.json"), "w", newline="\n") as f:
        json.dump(resources, f, indent=2)
        f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
