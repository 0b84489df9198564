// The one place that knows the protobuf classes of the configuration file: it converts
// between them and the plain records the game reads.
#include "game/foundation/GameConfigurations.h"

#include "GameConfigurations.pb.h"

#include <fstream>
#include <sstream>

namespace game {

namespace pb = venom::config;

namespace {

template <typename Dst, typename Src>
void CopyList(std::vector<Dst>& dst, const google::protobuf::RepeatedField<Src>& src) {
    dst.assign(src.begin(), src.end());
}
template <typename Dst, typename Src>
void CopyList(google::protobuf::RepeatedField<Dst>* dst, const std::vector<Src>& src) {
    dst->Clear();
    dst->Reserve(int(src.size()));
    for (const Src& v : src) dst->Add(Dst(v));
}

// Level tables share Lv, Value, Consume at fields 1 to 3.
template <typename Plain, typename Message>
void LevelRowsFrom(std::vector<Plain>& dst, const google::protobuf::RepeatedPtrField<Message>& src) {
    dst.reserve(size_t(src.size()));
    for (const Message& m : src) dst.push_back({m.lv(), m.value(), m.consume()});
}
template <typename Message, typename Plain>
void LevelRowsTo(google::protobuf::RepeatedPtrField<Message>* dst, const std::vector<Plain>& src) {
    for (const Plain& p : src) {
        Message* m = dst->Add();
        m->set_lv(p.Lv);
        m->set_value(p.Value);
        m->set_consume(p.Consume);
    }
}

void FromMessage(const pb::GameConfigurations& m, GameConfigurations& c) {
    for (const pb::AIData& s : m.m_aidata())
        c.m_AIData.push_back({s.index(), s.lv(), s.name(), s.hp(), s.meatnum(), s.powernum(), s.movespeed(),
                              s.slowspeed(), s.attacktype(), s.attackpower(), s.attackspeed(), s.attackrange()});
    LevelRowsFrom(c.m_AttackData, m.m_attackdata());
    for (const pb::BossLVData& s : m.m_bosslvdata()) {
        BossLVData& d = c.m_BossLVData.emplace_back();
        d.Lv = s.lv();
        d.BossIndex = s.bossindex();
        d.BossHP = s.bosshp();
        d.BossReward = s.bossreward();
        CopyList(d.CreatTime, s.creattime());
        d.SoldiersNum = s.soldiersnum();
        d.SoldierReward = s.soldierreward();
        CopyList(d.SoldiersHP, s.soldiershp());
        CopyList(d.LevelProp, s.levelprop());
        CopyList(d.RateProp, s.rateprop());
        CopyList(d.RangeProp, s.rangeprop());
        d.BossSpeed = s.bossspeed();
        d.EnemySpeed = s.enemyspeed();
        d.PropSpeed = s.propspeed();
    }
    LevelRowsFrom(c.m_CapacityData, m.m_capacitydata());
    for (const pb::DiamondMachineData& s : m.m_diamondmachinedata())
        c.m_DiamondMachineData.push_back({s.lv(), s.value(), s.maxcapacity(), s.consume()});
    for (const pb::HouseData& s : m.m_housedata())
        c.m_HouseData.push_back({s.lv(), s.npccreattime(), s.peoplenum(), s.groupnum()});
    LevelRowsFrom(c.m_IncomeData, m.m_incomedata());
    for (const pb::LevelData& s : m.m_leveldata()) c.m_LevelData.push_back({s.lv(), s.value()});
    LevelRowsFrom(c.m_LVData, m.m_lvdata());
    LevelRowsFrom(c.m_RangeData, m.m_rangedata());
    for (const pb::SkinData& s : m.m_skindata()) c.m_SkinData.push_back({s.lv(), s.level(), s.speed(), s.range()});
    LevelRowsFrom(c.m_SpeedData, m.m_speeddata());
}

void ToMessage(const GameConfigurations& c, pb::GameConfigurations& m) {
    for (const AIData& s : c.m_AIData) {
        pb::AIData* d = m.add_m_aidata();
        d->set_index(s.Index);
        d->set_lv(s.Lv);
        d->set_name(s.Name);
        d->set_hp(s.HP);
        d->set_meatnum(s.MeatNum);
        d->set_powernum(s.PowerNum);
        d->set_movespeed(s.MoveSpeed);
        d->set_slowspeed(s.SlowSpeed);
        d->set_attacktype(s.AttackType);
        d->set_attackpower(s.AttackPower);
        d->set_attackspeed(s.AttackSpeed);
        d->set_attackrange(s.AttackRange);
    }
    LevelRowsTo(m.mutable_m_attackdata(), c.m_AttackData);
    for (const BossLVData& s : c.m_BossLVData) {
        pb::BossLVData* d = m.add_m_bosslvdata();
        d->set_lv(s.Lv);
        d->set_bossindex(s.BossIndex);
        d->set_bosshp(s.BossHP);
        d->set_bossreward(s.BossReward);
        CopyList(d->mutable_creattime(), s.CreatTime);
        d->set_soldiersnum(s.SoldiersNum);
        d->set_soldierreward(s.SoldierReward);
        CopyList(d->mutable_soldiershp(), s.SoldiersHP);
        CopyList(d->mutable_levelprop(), s.LevelProp);
        CopyList(d->mutable_rateprop(), s.RateProp);
        CopyList(d->mutable_rangeprop(), s.RangeProp);
        d->set_bossspeed(s.BossSpeed);
        d->set_enemyspeed(s.EnemySpeed);
        d->set_propspeed(s.PropSpeed);
    }
    LevelRowsTo(m.mutable_m_capacitydata(), c.m_CapacityData);
    for (const DiamondMachineData& s : c.m_DiamondMachineData) {
        pb::DiamondMachineData* d = m.add_m_diamondmachinedata();
        d->set_lv(s.Lv);
        d->set_value(s.Value);
        d->set_maxcapacity(s.MaxCapacity);
        d->set_consume(s.Consume);
    }
    for (const HouseData& s : c.m_HouseData) {
        pb::HouseData* d = m.add_m_housedata();
        d->set_lv(s.Lv);
        d->set_npccreattime(s.NpcCreatTime);
        d->set_peoplenum(s.PeopleNum);
        d->set_groupnum(s.GroupNum);
    }
    LevelRowsTo(m.mutable_m_incomedata(), c.m_IncomeData);
    for (const LevelData& s : c.m_LevelData) {
        pb::LevelData* d = m.add_m_leveldata();
        d->set_lv(s.Lv);
        d->set_value(s.Value);
    }
    LevelRowsTo(m.mutable_m_lvdata(), c.m_LVData);
    LevelRowsTo(m.mutable_m_rangedata(), c.m_RangeData);
    for (const SkinData& s : c.m_SkinData) {
        pb::SkinData* d = m.add_m_skindata();
        d->set_lv(s.Lv);
        d->set_level(s.Level);
        d->set_speed(s.Speed);
        d->set_range(s.Range);
    }
    LevelRowsTo(m.mutable_m_speeddata(), c.m_SpeedData);
}

}  // namespace

const HouseData* GameConfigurations::FindHouseData(int lv) const {
    for (const HouseData& h : m_HouseData)
        if (h.Lv == lv) return &h;
    return nullptr;
}

const AIData* GameConfigurations::FindAIData(int lv) const {
    for (const AIData& a : m_AIData)
        if (a.Lv == lv) return &a;
    return nullptr;
}

bool ParseGameConfigurations(std::string_view bytes, GameConfigurations& out, std::string& error) {
    pb::GameConfigurations message;
    if (!message.ParseFromArray(bytes.data(), int(bytes.size()))) {
        error = "not a valid GameConfigurations message (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    GameConfigurations parsed;
    FromMessage(message, parsed);
    out = std::move(parsed);
    return true;
}

bool LoadGameConfigurations(const std::string& path, GameConfigurations& out, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot be opened";
        return false;
    }
    std::stringstream body;
    body << file.rdbuf();
    if (!ParseGameConfigurations(body.str(), out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

std::string SerializeGameConfigurations(const GameConfigurations& config) {
    pb::GameConfigurations message;
    ToMessage(config, message);
    std::string bytes;
    message.SerializeToString(&bytes);
    return bytes;
}

}  // namespace game
