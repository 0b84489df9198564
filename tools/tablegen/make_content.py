#!/usr/bin/env python3
"""Writes content/tables/*.tsv and content/resources/Config/ResourcesConfig.config.json.

Deterministic: the same script always writes the same files. The curves are described in
content/tables/README.md; change them here and re-run:  python3 tools/tablegen/make_content.py

The tables' columns and their order come from game/foundation/GameConfigurations.proto (read
through protoc); this script gives each row as a dict keyed by column name, and refuses a
row that misses a column of the .proto or has one it does not know.
"""
import json
import math
import os
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TABLES = os.path.join(ROOT, "content", "tables")
CONFIG = os.path.join(ROOT, "content", "resources", "Config")
PROTO_DIR = os.path.join(ROOT, "game", "foundation")
PROTO = "GameConfigurations.proto"


def proto_columns():
    """{record: [field names in field-number order]} for every message of the .proto."""
    described = subprocess.run(["protoc", "-I", PROTO_DIR, "--descriptor_set_out=/dev/stdout", PROTO],
                               check=True, capture_output=True).stdout
    text = subprocess.run(["protoc", "--decode=google.protobuf.FileDescriptorSet", "google/protobuf/descriptor.proto"],
                          input=described, check=True, capture_output=True).stdout.decode()
    columns, stack, message, field = {}, [], None, None
    for line in text.splitlines():
        line = line.strip()
        if line.endswith("{"):
            stack.append(line[:-1].strip())
            if stack == ["file", "message_type"]:
                message = []
            elif stack == ["file", "message_type", "field"]:
                field = {}
        elif line == "}":
            if stack == ["file", "message_type", "field"]:
                message.append((field["number"], field["name"]))
            elif stack == ["file", "message_type"]:
                columns[message_name] = [name for _, name in sorted(message)]
            stack.pop()
        elif ":" in line:
            key, value = (part.strip() for part in line.split(":", 1))
            if stack == ["file", "message_type"] and key == "name":
                message_name = value.strip('"')
            elif stack == ["file", "message_type", "field"] and key in ("name", "number"):
                field[key] = value.strip('"') if key == "name" else int(value)
    return columns


COLUMNS = proto_columns()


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


def write_table(name, rows, note):
    header = COLUMNS[name]
    for r in rows:
        if set(r) != set(header):
            sys.exit("make_content: %s: row %s: columns %s are missing, %s are not in %s" % (
                name, r, sorted(set(header) - set(r)), sorted(set(r) - set(header)), PROTO))
    path = os.path.join(TABLES, name + ".tsv")
    with open(path, "w", newline="\n") as f:
        f.write("// %s\n" % note)
        f.write("// " + "\t".join(header) + "\n")
        for r in rows:
            f.write("\t".join(fmt(r[c]) for c in header) + "\n")


def level_row(k, value, consume):
    return {"Lv": k, "Value": value, "Consume": consume}

RUN_MAX = 110
# The hand-made maps of levels 4 and 5 carry their own names.
HANDMADE = {4: "MachineMap", 5: "HazardMap"}
END_NUMS = [20, 40, 70, 100, 140, 180, 220, 260, 550, 780, 1100, 1550, 2150, 2900, 3900, 5200, 6900, 9100, 12000, 15800]
LEVEL_STEP = 10  # run levels a bought level adds
SPEED_STEP = 5   # speed number a bought level adds
RANGE_STEP = 4   # range number a bought level adds
ATTACK_PRICE, CAPACITY_PRICE, FREE_GROWTH = 45, 50, 1.2
LEVEL_TARGETS = [40, 60, 75, 85, 100, 110, 120]  # people to eat on each free-world map
MACHINE_GATES = [[25, 50, 75], [40, 80, 120], [60, 120, 180], [90, 180, 270], [130, 260, 390]]
BOSS_HP, BOSS_GROWTH = 300, 1.25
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

    # Ten run levels a bought level: the attack form's arms grow every hundred levels
    # (hand index = level / 100), so levels bought and gathered on the way show as bigger arms.
    write_table("LVData", [level_row(k, float(LEVEL_STEP * k), run_price(k, 40)) for k in range(RUN_MAX + 1)],
                "Upgrade item 1 (level): Value = levels added to the runner's start; Consume = money for the next level")
    # The run's speed number sets the seconds between two punches, 0.5 - speed / 2000 (floor
    # 0.1), and the card shows Value - 10: 10 at level 0 shows +0, level 110 punches 2.3 times
    # as often as level 0.
    write_table("SpeedData", [level_row(k, float(10 + SPEED_STEP * k), run_price(k, 45)) for k in range(RUN_MAX + 1)],
                "Upgrade item 2 (speed): Value = the run's speed number (punch every 0.5 - Value / 2000 s); Consume = money for the next level")
    write_table("IncomeData", [level_row(k, income_value(k), run_price(k, 50)) for k in range(RUN_MAX + 1)],
                "Upgrade item 3 (income): Value = money added to each run's payout; Consume = money for the next level")
    # The run's range number lengthens the punches' reach by range / 100 units (7.8 at 0):
    # level 110 reaches 4.4 units, about 1.1 s of the attack form's run, further.
    write_table("RangeData", [level_row(k, float(RANGE_STEP * k), run_price(k, 45)) for k in range(RUN_MAX + 1)],
                "Upgrade item 7 (range): Value = the run's range number (reach 7.8 + Value / 100); Consume = money for the next level")
    # Free-world prices rise 20 % a level from a start that the first minutes pay for, so the
    # two cards last through the seven maps (their top levels cost about two minutes of what
    # the last map earns).
    write_table("AttackData", [level_row(k, float(10 + 5 * k), nice(ATTACK_PRICE * FREE_GROWTH ** k)) for k in range(FREE_MAX + 1)],
                "Free-world item 4 (attack): Value = attack; Consume = diamonds for the next level")
    write_table("CapacityData", [level_row(k, float(4 + k), nice(CAPACITY_PRICE * FREE_GROWTH ** k)) for k in range(FREE_MAX + 1)],
                "Free-world item 5 (capacity): Value = people carried; Consume = diamonds for the next level")
    write_table("DiamondMachineData",
                [dict(level_row(k, round(10.0 - 0.6 * k, 4), nice(20 * 1.35 ** k)), MaxCapacity=20 + 10 * k)
                 for k in range(MACHINE_MAX + 1)],
                "Free-world item 6 (diamond machine): Value = seconds per diamond; MaxCapacity = diamonds stored; Consume = diamonds for the next level (field 4)")
    write_table("LevelData", [{"Lv": k, "Value": float(k)} for k in range(RUN_MAX + 1)],
                "Kept in the file; nothing reads it")
    # Nine skins (0 to 8) plus the row of the skin after the last.
    # Each skin adds two bought levels' worth of levels and one upgrade level's worth of speed
    # and range.
    write_table("SkinData", [{"Lv": k, "Level": 2 * LEVEL_STEP * k, "Speed": SPEED_STEP * k, "Range": float(RANGE_STEP * k)}
                             for k in range(10)],
                "Skin k adds Level, Speed and Range to the runner; one row more than the highest skin")
    # House kinds 1 to 7, one per free-world map; later maps hold more people and release faster.
    write_table("HouseData",
                [{"Lv": k, "NpcCreatTime": round(4.0 - 0.25 * (k - 1), 4), "PeopleNum": 10 + 5 * (k - 1),
                  "GroupNum": 3 + (k - 1) // 2} for k in range(1, 8)],
                "House kind Lv: seconds between releases, people in all, most out at once")
    names = ["Walker", "Jogger", "Worker", "Guard", "Farmer", "Soldier", "Knight"]
    ai_rows = []
    for k in range(1, 8):
        fights = k >= 4
        ai_rows.append({"Index": k - 1, "Lv": k, "Name": names[k - 1], "HP": float(10 + 10 * k), "MeatNum": 1 + k,
                        "PowerNum": 2 * k, "MoveSpeed": round(2.0 + 0.15 * k, 4), "SlowSpeed": round(1.0 + 0.05 * k, 4),
                        "AttackType": (2 if k == 6 else 1) if fights else 0,
                        "AttackPower": float(2 * k) if fights else 0.0, "AttackSpeed": 1.5 if fights else 0.0,
                        "AttackRange": 6.0 if k == 6 else (1.5 if fights else 0.0)})
    write_table("AIData", ai_rows,
                "Person kind Lv: model Index in AIList, hit points, meat (diamonds paid at the nest), speeds; AttackType 0 none, 1 melee, 2 shoots")
    boss_rows = []
    for k in range(12):
        boss_rows.append({"Lv": 10 * k + 5, "BossIndex": k % 3, "BossHP": nice(BOSS_HP * BOSS_GROWTH ** k),
                          "BossReward": int(nice(150 * 1.25 ** k)), "CreatTime": [1.5, 3.5],
                          "SoldiersNum": 3 + k, "SoldierReward": 5 + 2 * k, "SoldiersHP": [int(nice(10 * 1.2 ** k))] * 2,
                          # (value, how many): ten Level gates whose value grows, two Speed and
                          # two Range gates of the size of the course's gates.
                          "LevelProp": [LEVEL_STEP * (2 + k), 10], "RateProp": [100, 2], "RangeProp": [100, 2],
                          "BossSpeed": round(1.0 + 0.05 * k, 4), "EnemySpeed": round(1.5 + 0.05 * k, 4), "PropSpeed": 2.0})
    write_table("BossLVData", boss_rows, "Boss level by boss counter (clamped to the last row)")

    resources = {
        "Skins": ["Materials/Venom/Skin%d" % i for i in range(9)],
        "PersonSkins": ["Materials/Venom/Person%d" % i for i in range(9)],
        "AIList": ["People/%s" % n for n in names],
        "LevelTargetNum": LEVEL_TARGETS,
        # The attack form's punch by hand index (level / 100): the second hand punches twice
        # as hard as the first, then each hand a little less than the one before adds.
        "PowerList": [10 + 9 * i + i * i for i in range(20)],
        # The DNA machine's three Level gates by stage, on the scale of the course's Level gates.
        "MachineData": MACHINE_GATES,
        # End numbers by row: ten more a row up to the eighth (every map has eight), then
        # growing faster, so the longer end areas of the harder maps end in harder rows.
        "LevelEndNum": [",".join(str(n * s) for n in END_NUMS) for s in (1, 2, 5)],
        "DNAItemIcons": ["Icons/DNAItem%d" % i for i in range(4)],
        "DNAMachineIcons": ["Icons/DNAMachine%d" % i for i in range(5)],
        "DNAMachineMaterials": ["Materials/DNAMachine%d" % i for i in range(5)],
        "HandIcons": ["Icons/Hand%02d" % i for i in range(20)],
        "LimbIcons": ["Icons/Limb%d" % i for i in range(10)],
        "BossLevelOBJs": ["Boss/Boss", "Boss/Soldier", "Boss/LevelGate", "Boss/SpeedGate", "Boss/RangeGate"],
        "ColorIcons": ["Icons/Color%d" % i for i in range(9)],
        # One map per level, named after its place (Map7 is level 7): Map1..Map5 hand-made,
        # the rest written by tools/mapgen/write_maps; saved levels 5, 15, 25 and 35 are boss
        # levels. Levels after 41 go round maps 12 to 41.
        "LVMapNameList": ["Boss" if i % 10 == 5 else HANDMADE.get(i + 1, "Map%d" % (i + 1)) for i in range(41)],
        # The offline payout: min(seconds away, 120) x 0.08 x this; 0 pays nothing.
        "OfflineRateFactor": 0,
    }
    with open(os.path.join(CONFIG, "ResourcesConfig.config.json"), "w", newline="\n") as f:
        json.dump(resources, f, indent=2)
        f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
