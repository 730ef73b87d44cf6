// Encoding and decoding speed of the tag-based format on the battle
// description (BattlefieldDTO of the message catalogue: teams, waves, battlers
// with skills and health segments; about 7 KB), beside a plain copy of the
// same bytes and, when it is installed, protobuf's C++ codec on a schema of
// the same members and field numbers (battlefield.proto).
//
// Ours runs through the classes' generated codecs (the registry's path) and,
// as the reference, through the interpreter alone (the "Interpreted" forms),
// on the same message in the same run.
//
// Times are per message (the two wire forms differ in size, so bytes per
// second would not compare). Anchors, in protobuf's fast forms:
// - encoding: the size computed once (ByteSizeLong), then
//   SerializeWithCachedSizesToArray into a reused buffer; ours encodes into a
//   reused buffer and its output is one segment of it, so nothing is left to
//   gather (the "segments" counter shows it);
// - decoding: into a message on a reused arena, and into one reused message;
//   ours decodes into new objects, and into one kept target.
// The decodes into new objects report what one decode makes (bench/ObjectBytes.h:
// objects, their bytes, and the bytes the collector hands out for them), and
// protobuf's arena the bytes it used: the memory each writes a message.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/core/ProtoEx.h"
#include "vask/dto/BattleFormationDTO.h"
#include "vask/dto/BattleSkillDTO.h"
#include "vask/dto/BattleTeamDTO.h"
#include "vask/dto/BattlefieldDTO.h"
#include "vask/dto/BattlerDTO.h"
#include "vask/dto/DTORegistration.h"
#include "bench/ObjectBytes.h"

#if BENCH_WITH_PROTOBUF
#include "battlefield.pb.h"
#endif

using namespace vask::core;
using System::Collections::Generic::List;
using BenchSkill = dto::BattleSkillDTO;
using BenchBattler = dto::BattlerDTO;
using BenchFormation = dto::BattleFormationDTO;
using BenchTeam = dto::BattleTeamDTO;
using BenchBattlefield = dto::BattlefieldDTO;

namespace
{
// These counts shape both the message built here and the protobuf one, so a change to them keeps
// the two comparable. Each wave has a totem besides its listed battlers, which makes 2 x 2 x (5 +
// 1) = 24 battlers, with 24 x 3 = 72 skills and as many health segments. The encode buffers are a
// fixed 64 KiB (1 << 16), so a much larger shape needs larger buffers too.
constexpr int kTeams = 2, kWaves = 2, kBattlers = 5, kSkills = 3, kBloods = 3;

// Every case that makes or codes one of our messages has to come through here first, directly or
// by way of EncodedSize. Repeated calls cost next to nothing.
void Setup()
{
    // The initializer of a function's static runs on the first call only, so the types are
    // registered once however many cases call this. The order inside matters: the runtime starts
    // before any script class is touched, and Init runs before GetDTOTypes is asked for the types
    // to register.
    static bool done = [] {
        Kelto::Initialize();
        RawProtoExIDs::Touch();
        dto::DTORegistration::Init();
        for (Kelto::ScriptClass* k : dto::DTORegistration::GetDTOTypes())
            MessageMapping::RegistType(k);
        return true;
    }();
    (void)done;
}

// Every number of a battler, the list members the server fills (skills and
// health segments) and its name; the drop awards stay empty.
BenchBattler* MakeBattler(int32_t base)
{
    BenchBattler* b = Kelto::New<BenchBattler>();
    // k counts the setters, so a value depends on its setter's place in the list below: base 1000
    // gives battlerID 1000, itemID 1037 and so on up to quality, the fortieth, with 1000 + 37 * 39
    // = 2443. FillBattler walks its list in the same order; moving, adding or dropping a setter in
    // one list alone would give the two formats different data. With the bases used here every
    // value stays between 1000 and 10444, the range a varint holds in two bytes.
    int32_t k = 0;
    for (void (BenchBattler::*set)(int32_t) :
         {&BenchBattler::set_battlerID, &BenchBattler::set_itemID, &BenchBattler::set_fighterType,
          &BenchBattler::set_level, &BenchBattler::set_index, &BenchBattler::set_hp, &BenchBattler::set_maxHP,
          &BenchBattler::set_mp, &BenchBattler::set_maxMP, &BenchBattler::set_attack, &BenchBattler::set_phyDefend,
          &BenchBattler::set_magDefend, &BenchBattler::set_attackSpeed, &BenchBattler::set_crit,
          &BenchBattler::set_critDamage, &BenchBattler::set_decrit, &BenchBattler::set_hit, &BenchBattler::set_avoid,
          &BenchBattler::set_block, &BenchBattler::set_strike, &BenchBattler::set_cure, &BenchBattler::set_beCure,
          &BenchBattler::set_damageIncPct, &BenchBattler::set_damageRedPct, &BenchBattler::set_damageInc,
          &BenchBattler::set_damageRed, &BenchBattler::set_hpRevert, &BenchBattler::set_mpRevert,
          &BenchBattler::set_stab, &BenchBattler::set_critDamagePct, &BenchBattler::set_magDamIncPct,
          &BenchBattler::set_phyDamRedPct, &BenchBattler::set_magDamRedPct, &BenchBattler::set_phyDamInc,
          &BenchBattler::set_magDamInc, &BenchBattler::set_phyDamRed, &BenchBattler::set_magDamRed,
          &BenchBattler::set_phyDamIncPct, &BenchBattler::set_mpRevertRound, &BenchBattler::set_quality})
        (b->*set)(base + 37 * k++);
    b->set_name(Kelto::Str("Battler of the northern camp"));
    // The list has to be in place before the loop, which adds to it through the getter.
    b->set_skillList(Kelto::New<List<BenchSkill*>>());
    for (int32_t s = 0; s < kSkills; ++s)
    {
        BenchSkill* skill = Kelto::New<BenchSkill>();
        // A large id beside the small level and target numbers, so the skills hold both long and
        // short integers. The largest, 1015000000 + 9001 + 2, still fits an int32_t.
        skill->set_itemID(1015000000 + base + s);
        skill->set_level(s + 1);
        skill->set_targetNum(s + 2);
        b->get_skillList()->Add(skill);
    }
    // With three segments this equals the last one added below: base 1000 gives segments 1000,
    // 2000 and 3000, and a lowestHP of 3000.
    b->set_lowestHP(base * 3);
    b->set_bloods(Kelto::New<List<int32_t>>());
    for (int32_t i = 0; i < kBloods; ++i)
        b->get_bloods()->Add(base * (i + 1));
    return b;
}

BenchBattlefield* MakeBattlefield()
{
    BenchBattlefield* f = Kelto::New<BenchBattlefield>();
    // This id and the player ids below are beyond 32 bits, so the 64-bit integer path is exercised
    // as well.
    f->set_battlefieldID(1234567890123);
    f->set_battleType(3);
    f->set_profileID(77);
    f->set_battleTeamList(Kelto::New<List<BenchTeam*>>());
    for (int32_t t = 0; t < kTeams; ++t)
    {
        BenchTeam* team = Kelto::New<BenchTeam>();
        team->set_camp(t + 1);
        team->set_name(Kelto::Str("Team"));
        team->set_teamID(1029000000 + t);
        team->set_formationList(Kelto::New<List<BenchFormation*>>());
        for (int32_t w = 0; w < kWaves; ++w)
        {
            BenchFormation* wave = Kelto::New<BenchFormation>();
            wave->set_playerID(5000000000LL + t);
            wave->set_formationID(1022000000 + w);
            // Totem bases depend on the wave only, so both teams carry the same two totems, from
            // 9000 and 9001. The listed battlers get a base of their own each: team 0 has 1000 to
            // 1004 and 1100 to 1104, team 1 has 2000 to 2004 and 2100 to 2104.
            wave->set_totem(MakeBattler(9000 + w));
            wave->set_battlerList(Kelto::New<List<BenchBattler*>>());
            for (int32_t i = 0; i < kBattlers; ++i)
                wave->get_battlerList()->Add(MakeBattler(1000 * (t + 1) + 100 * w + i));
            team->get_formationList()->Add(wave);
        }
        f->get_battleTeamList()->Add(team);
    }
    return f;
}

// Builds and encodes a whole message to learn its length, so it is called outside the timed loops
// only.
int32_t EncodedSize()
{
    Setup();
    BytesList* data = nullptr;
    // The return value is the encoded length; data receives the list of segments and is not needed
    // here.
    return ProtoEx::Serialize(MakeBattlefield(), ByteArray::New(1 << 16), 0, data);
}

// Arg 1: by the interpreter alone (the reference); 0: through the generated codecs.
void BM_ProtoExEncode(benchmark::State& state)
{
    const bool interpreted = state.range(0) != 0;
    Setup();
    BenchBattlefield* message = MakeBattlefield();
    // Message and buffer are made once, outside the loop, so the loop times neither the building
    // of the message nor the allocation of 64 KiB.
    ByteArray* buffer = ByteArray::New(1 << 16);
    int64_t bytes = 0;
    int32_t segments = 0;
    for (auto _ : state)
    {
        // Set back to null so that every pass starts as the first one did.
        BytesList* data = nullptr;
        bytes += interpreted ? ProtoEx::SerializeInterpreted(message, buffer, 0, data)
                             : ProtoEx::Serialize(message, buffer, 0, data);
        // Overwritten each pass; the counter shows the last pass's figure.
        segments = data->get_Count();
        // The two calls work together: the first makes the segment list's pointer count as used,
        // the second makes the compiler treat memory as read, so the bytes written to the buffer
        // can't be dropped as dead stores.
        benchmark::DoNotOptimize(data);
        benchmark::ClobberMemory();
    }
    // Encodes a second, equal message after the loop has ended, so it adds nothing to the time.
    state.counters["size"] = static_cast<double>(EncodedSize());
    state.counters["segments"] = segments;
}
BENCHMARK(BM_ProtoExEncode)->ArgName("interpreted")->Arg(0)->Arg(1);

void BM_ProtoExDecode(benchmark::State& state)
{
    const bool interpreted = state.range(0) != 0;
    Setup();
    BytesList* data = nullptr;
    ProtoEx::Serialize(MakeBattlefield(), ByteArray::New(1 << 16), 0, data);
    // The decoder is passed no length, so the message is gathered into an array of its own instead
    // of being read out of the much larger encode buffer.
    ByteArray* input = data->ToByteArray();
    int64_t bytes = 0;
    for (auto _ : state)
    {
        // The call names no message class: the one to build has to be found from the input and the
        // types Setup registered.
        System::Object* result = nullptr;
        bytes += interpreted ? ProtoEx::DeserializeInterpreted(input, 0, result) : ProtoEx::Deserialize(input, 0, result);
        benchmark::DoNotOptimize(result);
    }
    benchmark::DoNotOptimize(bytes);
    // The results of the loop are out of scope by now, so one more decode, untimed, provides the
    // object to measure. It goes through Deserialize for both arguments, so both rows report the
    // objects of that path.
    System::Object* result = nullptr;
    ProtoEx::Deserialize(input, 0, result);
    bench::ReportObjects(state, result);
}
BENCHMARK(BM_ProtoExDecode)->ArgName("interpreted")->Arg(0)->Arg(1);

void BM_ProtoExDecodeIntoTarget(benchmark::State& state)
{
    Setup();
    BytesList* data = nullptr;
    ProtoEx::Serialize(MakeBattlefield(), ByteArray::New(1 << 16), 0, data);
    ByteArray* input = data->ToByteArray();
    // Made once and handed to every pass: the first fills a fresh object, the later ones an object
    // already filled from the same input, which is the case the average reflects.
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
    // EncodedSize runs Setup itself, so this case needs no call of its own. The declaration order
    // counts, since to takes its size from from; the fill byte is arbitrary, as a copy's cost
    // doesn't depend on the content.
    std::vector<char> from(static_cast<size_t>(EncodedSize()), 'x'), to(from.size());
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        // Without this the compiler could see that nobody reads the copy and remove it.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(from.size()));
}
BENCHMARK(BM_Memcpy);

#if BENCH_WITH_PROTOBUF
// The protobuf twin of MakeBattler: same values from the same base. It fills a battler in place
// because nested messages belong to their parent, which hands out the pointer.
void FillBattler(benchproto::Battler* b, int32_t base)
{
    int32_t k = 0;
    for (void (benchproto::Battler::*set)(int32_t) :
         {&benchproto::Battler::set_battlerid, &benchproto::Battler::set_itemid, &benchproto::Battler::set_fightertype,
          &benchproto::Battler::set_level, &benchproto::Battler::set_index, &benchproto::Battler::set_hp,
          &benchproto::Battler::set_maxhp, &benchproto::Battler::set_mp, &benchproto::Battler::set_maxmp,
          &benchproto::Battler::set_attack, &benchproto::Battler::set_phydefend, &benchproto::Battler::set_magdefend,
          &benchproto::Battler::set_attackspeed, &benchproto::Battler::set_crit, &benchproto::Battler::set_critdamage,
          &benchproto::Battler::set_decrit, &benchproto::Battler::set_hit, &benchproto::Battler::set_avoid,
          &benchproto::Battler::set_block, &benchproto::Battler::set_strike, &benchproto::Battler::set_cure,
          &benchproto::Battler::set_becure, &benchproto::Battler::set_damageincpct,
          &benchproto::Battler::set_damageredpct, &benchproto::Battler::set_damageinc,
          &benchproto::Battler::set_damagered, &benchproto::Battler::set_hprevert, &benchproto::Battler::set_mprevert,
          &benchproto::Battler::set_stab, &benchproto::Battler::set_critdamagepct,
          &benchproto::Battler::set_magdamincpct, &benchproto::Battler::set_phydamredpct,
          &benchproto::Battler::set_magdamredpct, &benchproto::Battler::set_phydaminc,
          &benchproto::Battler::set_magdaminc, &benchproto::Battler::set_phydamred,
          &benchproto::Battler::set_magdamred, &benchproto::Battler::set_phydamincpct,
          &benchproto::Battler::set_mprevertround, &benchproto::Battler::set_quality})
        (b->*set)(base + 37 * k++);
    b->set_name("Battler of the northern camp");
    for (int32_t s = 0; s < kSkills; ++s)
    {
        // Appends an element owned by the battler and returns it for filling, so no list has to be
        // created first.
        auto* skill = b->add_skilllist();
        skill->set_itemid(1015000000 + base + s);
        skill->set_level(s + 1);
        skill->set_targetnum(s + 2);
    }
    b->set_lowesthp(base * 3);
    for (int32_t i = 0; i < kBloods; ++i)
        b->add_bloods(base * (i + 1));
}

// Needs no Setup, as nothing of the script runtime is used. Its numbers repeat those of
// MakeBattlefield and have to change together with them.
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
            // The mutable accessor creates the totem on first use and marks it present.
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
    // The array serializer below does no bounds check, so this buffer must hold the whole message.
    std::vector<uint8_t> buffer(1 << 16);
    int64_t bytes = 0;
    for (auto _ : state)
    {
        // Has to come right before the serializer, with no change to the message in between: it
        // stores the nested messages' sizes, which the serializer writes as length prefixes
        // without computing them again.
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
        // Ends the life of the message, which the arena owns, so result must not be used after
        // this line. It is inside the loop, so the time includes releasing each message.
        arena.Reset();
    }
    // The last Reset left the arena empty; this one decode fills it again, so SpaceUsed covers
    // exactly one message.
    google::protobuf::Arena::CreateMessage<benchproto::Battlefield>(&arena)->ParseFromArray(input.data(),
                                                                                           static_cast<int>(input.size()));
    state.counters["heap_bytes"] = static_cast<double>(arena.SpaceUsed());
}
BENCHMARK(BM_ProtobufDecodeArena);

void BM_ProtobufDecodeReused(benchmark::State& state)
{
    std::string input = MakeProtobufBattlefield().SerializeAsString();
    // Kept across passes: parsing clears the message first, but nested messages and strings keep
    // their memory for reuse, so after the first pass little is allocated.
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
        // Constructed and destroyed within the pass, so the time includes allocating and freeing
        // every nested message on the heap.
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
