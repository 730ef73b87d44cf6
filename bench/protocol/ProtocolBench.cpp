// Encoding and decoding speed of the tag-based format on a message shaped
// like the battle description (teams, waves, battlers with skills and health
// segments; about 6 KB), beside a plain copy of the same bytes and, when it is
// installed, protobuf's C++ codec on the same members and field numbers.
//
// Times are per message (the two wire forms differ in size, so bytes per
// second would not compare). Anchors, in protobuf's fast forms:
// - encoding: the size computed once (ByteSizeLong), then
//   SerializeWithCachedSizesToArray into a reused buffer; ours encodes into a
//   reused buffer and its output is one segment of it, so nothing is left to
//   gather (the "segments" counter shows it);
// - decoding: into a message on a reused arena, and into one reused message;
//   ours decodes into new objects, and into one kept target.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/core/ProtoEx.h"

#if BENCH_WITH_PROTOBUF
#include "battlefield.pb.h"
#endif

using namespace vask::core;
using System::String;
using System::Collections::Generic::List;

namespace
{
class BenchSkill : public System::Object
{
    KELTO_CLASS(BenchSkill, System::Object)
public:
    int32_t itemID;
    int32_t level;
};

class BenchBattler : public System::Object
{
    KELTO_CLASS(BenchBattler, System::Object)
public:
    int32_t battlerID;
    int32_t itemID;
    int32_t fighterType;
    int32_t level;
    int32_t index;
    int32_t hp;
    int32_t maxHP;
    int32_t mp;
    int32_t maxMP;
    int32_t attack;
    int32_t phyDefend;
    int32_t magDefend;
    int32_t attackSpeed;
    int32_t crit;
    int32_t critDamage;
    int32_t decrit;
    int32_t hit;
    int32_t avoid;
    int32_t block;
    int32_t strike;
    int32_t cure;
    int32_t beCure;
    int32_t damageIncPct;
    int32_t damageRedPct;
    int32_t damageInc;
    int32_t damageRed;
    int32_t hpRevert;
    int32_t mpRevert;
    int32_t stab;
    int32_t critDamagePct;
    int32_t magDamIncPct;
    int32_t phyDamRedPct;
    int32_t magDamRedPct;
    int32_t phyDamInc;
    int32_t magDamInc;
    int32_t phyDamRed;
    int32_t magDamRed;
    String* name;
    List<BenchSkill*>* skillList;
    int32_t lowestHP;
    List<int32_t>* bloods;
};

class BenchFormation : public System::Object
{
    KELTO_CLASS(BenchFormation, System::Object)
public:
    int64_t playerID;
    BenchBattler* totem;
    List<BenchBattler*>* battlerList;
    int32_t formationID;
};

class BenchTeam : public System::Object
{
    KELTO_CLASS(BenchTeam, System::Object)
public:
    int32_t camp;
    String* name;
    List<BenchFormation*>* formationList;
    int32_t teamID;
};

class BenchBattlefield : public System::Object
{
    KELTO_CLASS(BenchBattlefield, System::Object)
public:
    int64_t battlefieldID;
    int32_t battleType;
    List<BenchTeam*>* battleTeamList;
    int32_t profileID;
};
}  // namespace

KELTO_DEFINE_CLASS(BenchSkill, "BenchProtocol.dll", "Bench", "BenchSkill")
{
    c.Attribute(ProtoExContract(10230400));
    KELTO_FIELD(itemID).Attribute(ProtoExField(1));
    KELTO_FIELD(level).Attribute(ProtoExField(2));
}
KELTO_DEFINE_CLASS(BenchBattler, "BenchProtocol.dll", "Bench", "BenchBattler")
{
    c.Attribute(ProtoExContract(10230300));
    KELTO_FIELD(battlerID).Attribute(ProtoExField(1));
    KELTO_FIELD(itemID).Attribute(ProtoExField(2));
    KELTO_FIELD(fighterType).Attribute(ProtoExField(3));
    KELTO_FIELD(level).Attribute(ProtoExField(4));
    KELTO_FIELD(index).Attribute(ProtoExField(5));
    KELTO_FIELD(name).Attribute(ProtoExField(6));
    KELTO_FIELD(hp).Attribute(ProtoExField(7));
    KELTO_FIELD(maxHP).Attribute(ProtoExField(8));
    KELTO_FIELD(mp).Attribute(ProtoExField(9));
    KELTO_FIELD(maxMP).Attribute(ProtoExField(10));
    KELTO_FIELD(attack).Attribute(ProtoExField(11));
    KELTO_FIELD(phyDefend).Attribute(ProtoExField(12));
    KELTO_FIELD(magDefend).Attribute(ProtoExField(13));
    KELTO_FIELD(attackSpeed).Attribute(ProtoExField(14));
    KELTO_FIELD(crit).Attribute(ProtoExField(15));
    KELTO_FIELD(critDamage).Attribute(ProtoExField(16));
    KELTO_FIELD(decrit).Attribute(ProtoExField(17));
    KELTO_FIELD(hit).Attribute(ProtoExField(18));
    KELTO_FIELD(avoid).Attribute(ProtoExField(19));
    KELTO_FIELD(block).Attribute(ProtoExField(20));
    KELTO_FIELD(strike).Attribute(ProtoExField(21));
    KELTO_FIELD(cure).Attribute(ProtoExField(22));
    KELTO_FIELD(beCure).Attribute(ProtoExField(23));
    KELTO_FIELD(damageIncPct).Attribute(ProtoExField(24));
    KELTO_FIELD(damageRedPct).Attribute(ProtoExField(25));
    KELTO_FIELD(damageInc).Attribute(ProtoExField(26));
    KELTO_FIELD(damageRed).Attribute(ProtoExField(27));
    KELTO_FIELD(hpRevert).Attribute(ProtoExField(28));
    KELTO_FIELD(mpRevert).Attribute(ProtoExField(29));
    KELTO_FIELD(stab).Attribute(ProtoExField(30));
    KELTO_FIELD(critDamagePct).Attribute(ProtoExField(31));
    KELTO_FIELD(magDamIncPct).Attribute(ProtoExField(32));
    KELTO_FIELD(phyDamRedPct).Attribute(ProtoExField(33));
    KELTO_FIELD(magDamRedPct).Attribute(ProtoExField(34));
    KELTO_FIELD(phyDamInc).Attribute(ProtoExField(35));
    KELTO_FIELD(magDamInc).Attribute(ProtoExField(36));
    KELTO_FIELD(phyDamRed).Attribute(ProtoExField(37));
    KELTO_FIELD(magDamRed).Attribute(ProtoExField(38));
    KELTO_FIELD(skillList).Attribute(ProtoExField(39));
    KELTO_FIELD(lowestHP).Attribute(ProtoExField(41));
    KELTO_FIELD(bloods).Attribute(ProtoExField(43));
}
KELTO_DEFINE_CLASS(BenchFormation, "BenchProtocol.dll", "Bench", "BenchFormation")
{
    c.Attribute(ProtoExContract(10230200));
    KELTO_FIELD(playerID).Attribute(ProtoExField(1));
    KELTO_FIELD(totem).Attribute(ProtoExField(2));
    KELTO_FIELD(battlerList).Attribute(ProtoExField(3));
    KELTO_FIELD(formationID).Attribute(ProtoExField(4));
}
KELTO_DEFINE_CLASS(BenchTeam, "BenchProtocol.dll", "Bench", "BenchTeam")
{
    c.Attribute(ProtoExContract(10230100));
    KELTO_FIELD(camp).Attribute(ProtoExField(1));
    KELTO_FIELD(name).Attribute(ProtoExField(2));
    KELTO_FIELD(formationList).Attribute(ProtoExField(3));
    KELTO_FIELD(teamID).Attribute(ProtoExField(4));
}
KELTO_DEFINE_CLASS(BenchBattlefield, "BenchProtocol.dll", "Bench", "BenchBattlefield")
{
    c.Attribute(ProtoExContract(10230000));
    KELTO_FIELD(battlefieldID).Attribute(ProtoExField(1));
    KELTO_FIELD(battleType).Attribute(ProtoExField(2));
    KELTO_FIELD(battleTeamList).Attribute(ProtoExField(3));
    KELTO_FIELD(profileID).Attribute(ProtoExField(4));
}

namespace
{
constexpr int kTeams = 2, kWaves = 2, kBattlers = 5, kSkills = 3, kBloods = 3;

void Setup()
{
    static bool done = [] {
        Kelto::Initialize();
        RawProtoExIDs::Touch();
        MessageMapping::RegistType<BenchSkill>();
        MessageMapping::RegistType<BenchBattler>();
        MessageMapping::RegistType<BenchFormation>();
        MessageMapping::RegistType<BenchTeam>();
        MessageMapping::RegistType<BenchBattlefield>();
        return true;
    }();
    (void)done;
}

BenchBattler* MakeBattler(int32_t base)
{
    BenchBattler* b = Kelto::New<BenchBattler>();
    b->battlerID = base + 0;
    b->itemID = base + 37;
    b->fighterType = base + 74;
    b->level = base + 111;
    b->index = base + 148;
    b->hp = base + 185;
    b->maxHP = base + 222;
    b->mp = base + 259;
    b->maxMP = base + 296;
    b->attack = base + 333;
    b->phyDefend = base + 370;
    b->magDefend = base + 407;
    b->attackSpeed = base + 444;
    b->crit = base + 481;
    b->critDamage = base + 518;
    b->decrit = base + 555;
    b->hit = base + 592;
    b->avoid = base + 629;
    b->block = base + 666;
    b->strike = base + 703;
    b->cure = base + 740;
    b->beCure = base + 777;
    b->damageIncPct = base + 814;
    b->damageRedPct = base + 851;
    b->damageInc = base + 888;
    b->damageRed = base + 925;
    b->hpRevert = base + 962;
    b->mpRevert = base + 999;
    b->stab = base + 1036;
    b->critDamagePct = base + 1073;
    b->magDamIncPct = base + 1110;
    b->phyDamRedPct = base + 1147;
    b->magDamRedPct = base + 1184;
    b->phyDamInc = base + 1221;
    b->magDamInc = base + 1258;
    b->phyDamRed = base + 1295;
    b->magDamRed = base + 1332;
    b->name = Kelto::Str("Battler of the northern camp");
    b->skillList = Kelto::New<List<BenchSkill*>>();
    for (int32_t s = 0; s < kSkills; ++s)
    {
        BenchSkill* skill = Kelto::New<BenchSkill>();
        skill->itemID = 1015000000 + base + s;
        skill->level = s + 1;
        b->skillList->Add(skill);
    }
    b->lowestHP = base * 3;
    b->bloods = Kelto::New<List<int32_t>>();
    for (int32_t i = 0; i < kBloods; ++i)
        b->bloods->Add(base * (i + 1));
    return b;
}

BenchBattlefield* MakeBattlefield()
{
    BenchBattlefield* f = Kelto::New<BenchBattlefield>();
    f->battlefieldID = 1234567890123;
    f->battleType = 3;
    f->profileID = 77;
    f->battleTeamList = Kelto::New<List<BenchTeam*>>();
    for (int32_t t = 0; t < kTeams; ++t)
    {
        BenchTeam* team = Kelto::New<BenchTeam>();
        team->camp = t + 1;
        team->name = Kelto::Str("Team");
        team->teamID = 1029000000 + t;
        team->formationList = Kelto::New<List<BenchFormation*>>();
        for (int32_t w = 0; w < kWaves; ++w)
        {
            BenchFormation* wave = Kelto::New<BenchFormation>();
            wave->playerID = 5000000000LL + t;
            wave->formationID = 1022000000 + w;
            wave->totem = MakeBattler(9000 + w);
            wave->battlerList = Kelto::New<List<BenchBattler*>>();
            for (int32_t i = 0; i < kBattlers; ++i)
                wave->battlerList->Add(MakeBattler(1000 * (t + 1) + 100 * w + i));
            team->formationList->Add(wave);
        }
        f->battleTeamList->Add(team);
    }
    return f;
}

int32_t EncodedSize()
{
    Setup();
    BytesList* data = nullptr;
    return ProtoEx::Serialize(MakeBattlefield(), ByteArray::New(1 << 16), 0, data);
}

void BM_ProtoExEncode(benchmark::State& state)
{
    Setup();
    BenchBattlefield* message = MakeBattlefield();
    ByteArray* buffer = ByteArray::New(1 << 16);
    int64_t bytes = 0;
    int32_t segments = 0;
    for (auto _ : state)
    {
        BytesList* data = nullptr;
        bytes += ProtoEx::Serialize(message, buffer, 0, data);
        segments = data->get_Count();
        benchmark::DoNotOptimize(data);
        benchmark::ClobberMemory();
    }
    state.counters["size"] = static_cast<double>(EncodedSize());
    state.counters["segments"] = segments;
}
BENCHMARK(BM_ProtoExEncode);

void BM_ProtoExDecode(benchmark::State& state)
{
    Setup();
    BytesList* data = nullptr;
    ProtoEx::Serialize(MakeBattlefield(), ByteArray::New(1 << 16), 0, data);
    ByteArray* input = data->ToByteArray();
    int64_t bytes = 0;
    for (auto _ : state)
    {
        BenchBattlefield* result = nullptr;
        bytes += ProtoEx::Deserialize<BenchBattlefield>(input, 0, result);
        benchmark::DoNotOptimize(result);
    }
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_ProtoExDecode);

void BM_ProtoExDecodeIntoTarget(benchmark::State& state)
{
    Setup();
    BytesList* data = nullptr;
    ProtoEx::Serialize(MakeBattlefield(), ByteArray::New(1 << 16), 0, data);
    ByteArray* input = data->ToByteArray();
    BenchBattlefield* target = Kelto::New<BenchBattlefield>();
    int64_t bytes = 0;
    for (auto _ : state)
    {
        BenchBattlefield* result = nullptr;
        bytes += ProtoEx::Deserialize<BenchBattlefield>(input, 0, target, result);
        benchmark::DoNotOptimize(result);
    }
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_ProtoExDecodeIntoTarget);

void BM_Memcpy(benchmark::State& state)
{
    std::vector<char> from(static_cast<size_t>(EncodedSize()), 'x'), to(from.size());
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(from.size()));
}
BENCHMARK(BM_Memcpy);

#if BENCH_WITH_PROTOBUF
void FillBattler(benchproto::Battler* b, int32_t base)
{
    b->set_battlerid(base + 0);
    b->set_itemid(base + 37);
    b->set_fightertype(base + 74);
    b->set_level(base + 111);
    b->set_index(base + 148);
    b->set_hp(base + 185);
    b->set_maxhp(base + 222);
    b->set_mp(base + 259);
    b->set_maxmp(base + 296);
    b->set_attack(base + 333);
    b->set_phydefend(base + 370);
    b->set_magdefend(base + 407);
    b->set_attackspeed(base + 444);
    b->set_crit(base + 481);
    b->set_critdamage(base + 518);
    b->set_decrit(base + 555);
    b->set_hit(base + 592);
    b->set_avoid(base + 629);
    b->set_block(base + 666);
    b->set_strike(base + 703);
    b->set_cure(base + 740);
    b->set_becure(base + 777);
    b->set_damageincpct(base + 814);
    b->set_damageredpct(base + 851);
    b->set_damageinc(base + 888);
    b->set_damagered(base + 925);
    b->set_hprevert(base + 962);
    b->set_mprevert(base + 999);
    b->set_stab(base + 1036);
    b->set_critdamagepct(base + 1073);
    b->set_magdamincpct(base + 1110);
    b->set_phydamredpct(base + 1147);
    b->set_magdamredpct(base + 1184);
    b->set_phydaminc(base + 1221);
    b->set_magdaminc(base + 1258);
    b->set_phydamred(base + 1295);
    b->set_magdamred(base + 1332);
    b->set_name("Battler of the northern camp");
    for (int32_t s = 0; s < kSkills; ++s)
    {
        auto* skill = b->add_skilllist();
        skill->set_itemid(1015000000 + base + s);
        skill->set_level(s + 1);
    }
    b->set_lowesthp(base * 3);
    for (int32_t i = 0; i < kBloods; ++i)
        b->add_bloods(base * (i + 1));
}

benchproto::Battlefield MakeProtobufBattlefield()
{
    benchproto::Battlefield f;
    f.set_battlefieldid(1234567890123);
    f.set_battletype(3);
    f.set_profileid(77);
    for (int32_t t = 0; t < kTeams; ++t)
    {
        auto* team = f.add_battleteamlist();
        team->set_camp(t + 1);
        team->set_name("Team");
        team->set_teamid(1029000000 + t);
        for (int32_t w = 0; w < kWaves; ++w)
        {
            auto* wave = team->add_formationlist();
            wave->set_playerid(5000000000LL + t);
            wave->set_formationid(1022000000 + w);
            FillBattler(wave->mutable_totem(), 9000 + w);
            for (int32_t i = 0; i < kBattlers; ++i)
                FillBattler(wave->add_battlerlist(), 1000 * (t + 1) + 100 * w + i);
        }
    }
    return f;
}

void BM_ProtobufEncode(benchmark::State& state)
{
    benchproto::Battlefield message = MakeProtobufBattlefield();
    std::vector<uint8_t> buffer(1 << 16);
    int64_t bytes = 0;
    for (auto _ : state)
    {
        size_t size = message.ByteSizeLong();
        message.SerializeWithCachedSizesToArray(buffer.data());
        bytes += static_cast<int64_t>(size);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(bytes);
    state.counters["size"] = static_cast<double>(message.ByteSizeLong());
}
BENCHMARK(BM_ProtobufEncode);

void BM_ProtobufDecodeArena(benchmark::State& state)
{
    std::string input = MakeProtobufBattlefield().SerializeAsString();
    google::protobuf::ArenaOptions options;
    options.start_block_size = 1 << 16;
    google::protobuf::Arena arena(options);
    for (auto _ : state)
    {
        auto* result = google::protobuf::Arena::CreateMessage<benchproto::Battlefield>(&arena);
        bool ok = result->ParseFromArray(input.data(), static_cast<int>(input.size()));
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(result);
        arena.Reset();
    }
}
BENCHMARK(BM_ProtobufDecodeArena);

void BM_ProtobufDecodeReused(benchmark::State& state)
{
    std::string input = MakeProtobufBattlefield().SerializeAsString();
    benchproto::Battlefield result;
    for (auto _ : state)
    {
        bool ok = result.ParseFromArray(input.data(), static_cast<int>(input.size()));
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ProtobufDecodeReused);

void BM_ProtobufDecode(benchmark::State& state)
{
    std::string input = MakeProtobufBattlefield().SerializeAsString();
    for (auto _ : state)
    {
        benchproto::Battlefield result;
        bool ok = result.ParseFromArray(input.data(), static_cast<int>(input.size()));
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ProtobufDecode);
#endif
}  // namespace

BENCHMARK_MAIN();
