// The message catalogue: encoding and decoding of a full GameDTO as the login
// answer carries it (40 fighters with equipment, wares, skills and states, 150
// goods, 40 missions, two campaigns of 12 chapters, formations, resources,
// boxes, shops and funds; its block empty, as the server sends it), beside a
// plain copy of the same bytes as the anchor; and the start-up registration of
// the 147 classes (the two envelopes and the catalogue) with the message
// mapping. The decodes report the memory one decode makes (objects, their
// bytes, the collector's bytes for them; protobuf: its arena's bytes used).
//
// Anchors and fairness: protobuf's C++ codec on a schema of the same members,
// types and field numbers (LoginAnswer.proto, written by dto_generator),
// holding the same content (copied member by member, so every list has the
// same size), in its fast forms: the size computed, then
// SerializeWithCachedSizesToArray into a reused buffer; decoding into a
// message on a reused arena. memcpy of the encoded size is the floor of any
// codec on these bytes. Ours runs through the generated codecs and, as the
// reference, through the interpreter alone, all in the same run. The message is built
// once outside the timed loop; every iteration encodes or decodes all of it
// into fresh objects, which the loop keeps alive through DoNotOptimize, so
// nothing can be skipped. Registration is timed whole (the mapping is cleared
// and every class registered again each iteration); the first registration
// of a process also creates the classes' records, and is reported once as
// the counter "cold_ms".
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/core/ProtoEx.h"
#include "vask/dto/CampaignChapterDTO.h"
#include "vask/dto/CampaignDTO.h"
#include "vask/dto/CampaignLevelsDTO.h"
#include "vask/dto/CampaignListDTO.h"
#include "vask/dto/DTORegistration.h"
#include "vask/dto/EquipDTO.h"
#include "vask/dto/FightAbilitysDTO.h"
#include "vask/dto/FightStatusDTO.h"
#include "vask/dto/FighterDTO.h"
#include "vask/dto/FighterListDTO.h"
#include "vask/dto/FormationDTO.h"
#include "vask/dto/FormationListDTO.h"
#include "vask/dto/FundDTO.h"
#include "vask/dto/FundInfoDTO.h"
#include "vask/dto/GameDTO.h"
#include "vask/dto/GoodsDTO.h"
#include "vask/dto/GoodsListDTO.h"
#include "vask/dto/MissionConditionDTO.h"
#include "vask/dto/MissionDTO.h"
#include "vask/dto/MissionListDTO.h"
#include "vask/dto/PlayerDTO.h"
#include "vask/dto/ResourcesDTO.h"
#include "vask/dto/ResourcesListDTO.h"
#include "vask/dto/ShopListDTO.h"
#include "vask/dto/ShopStateDTO.h"
#include "vask/dto/SkillDTO.h"
#include "vask/dto/TreasureBoxDTO.h"
#include "vask/dto/TreasureBoxListDTO.h"
#include "vask/dto/VipDTO.h"
#include "vask/dto/WareDTO.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "bench/ObjectBytes.h"

#if BENCH_WITH_PROTOBUF
#include "LoginAnswer.pb.h"
#endif

using namespace vask::core;
using System::Collections::Generic::List;

namespace
{
double g_ColdMilliseconds = 0;

void RegisterAll()
{
    MessageMapping::RegistType<vask::zuv::basal::ZuvRequest>();
    MessageMapping::RegistType<vask::zuv::basal::ZuvResponse>();
    dto::DTORegistration::Init();
    for (Kelto::ScriptClass* k : dto::DTORegistration::GetDTOTypes())
        MessageMapping::RegistType(k);
}

void Setup()
{
    static bool done = [] {
        Kelto::Initialize();
        RawProtoExIDs::Touch();
        auto start = std::chrono::steady_clock::now();
        RegisterAll();
        g_ColdMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        return true;
    }();
    (void)done;
}

// Every number and flag among a message's own members (the block holds
// references only), so the wide records need no line per member.
template <class T>
T* Numbered(int32_t base)
{
    T* m = Kelto::ObjectCast<T>(MessageMapping::GetInfo(T::KeltoStaticClass())->creater->Create());
    for (Kelto::ScriptField* f : T::KeltoStaticClass()->fields)
    {
        char* p = reinterpret_cast<char*>(m) + f->offset;
        Kelto::ScriptClass* t = f->type->klass;
        int64_t v = base + f->offset * 37;
        if (t == Kelto::ClassOf<int32_t>())
        {
            int32_t n = static_cast<int32_t>(v);
            std::memcpy(p, &n, sizeof n);
        }
        else if (t == Kelto::ClassOf<int64_t>())
        {
            v += int64_t{5000000000};
            std::memcpy(p, &v, sizeof v);
        }
        else if (t == Kelto::ClassOf<bool>())
            *reinterpret_cast<bool*>(p) = (v & 1) != 0;
    }
    return m;
}

template <class T>
List<T*>* ListOf()
{
    return Kelto::New<List<T*>>();
}

dto::FighterDTO* MakeFighter(int32_t i)
{
    dto::FighterDTO* f = Numbered<dto::FighterDTO>(1013000000 + i);
    f->set_fightAbilitys(Numbered<dto::FightAbilitysDTO>(i * 100));
    f->set_equipList(ListOf<dto::EquipDTO>());
    for (int32_t e = 0; e < 6; ++e)
    {
        dto::EquipDTO* equip = Numbered<dto::EquipDTO>(1038000000 + i * 10 + e);
        equip->set_abilitys(Numbered<dto::FightAbilitysDTO>(e));
        f->get_equipList()->Add(equip);
    }
    f->set_wareList(ListOf<dto::WareDTO>());
    for (int32_t w = 0; w < 4; ++w)
    {
        dto::WareDTO* ware = Numbered<dto::WareDTO>(1052000000 + i * 10 + w);
        ware->set_abilitys(Numbered<dto::FightAbilitysDTO>(w));
        f->get_wareList()->Add(ware);
    }
    f->set_skillList(ListOf<dto::SkillDTO>());
    for (int32_t s = 0; s < 4; ++s)
        f->get_skillList()->Add(Numbered<dto::SkillDTO>(1015000000 + i * 10 + s));
    f->set_fightStatusList(ListOf<dto::FightStatusDTO>());
    for (int32_t s = 0; s < 3; ++s)
        f->get_fightStatusList()->Add(Numbered<dto::FightStatusDTO>(1022000100 + s));
    return f;
}

dto::GameDTO* MakeGame()
{
    dto::GameDTO* g = Numbered<dto::GameDTO>(7);
    dto::PlayerDTO* player = Numbered<dto::PlayerDTO>(1001000001);
    player->set_name(Kelto::Str("Player of the northern camp"));
    player->set_openFuncSyses(Kelto::New<List<int32_t>>());
    for (int32_t i = 0; i < 30; ++i)
        player->get_openFuncSyses()->Add(1080000000 + i);
    g->set_player(player);

    g->set_resourcesList(Numbered<dto::ResourcesListDTO>(0));
    g->get_resourcesList()->set_resourcesList(ListOf<dto::ResourcesDTO>());
    for (int32_t i = 0; i < 10; ++i)
        g->get_resourcesList()->get_resourcesList()->Add(Numbered<dto::ResourcesDTO>(1010000000 + i));

    g->set_fighterList(Numbered<dto::FighterListDTO>(0));
    g->get_fighterList()->set_fighterList(ListOf<dto::FighterDTO>());
    for (int32_t i = 0; i < 40; ++i)
        g->get_fighterList()->get_fighterList()->Add(MakeFighter(i));

    g->set_goodsList(Numbered<dto::GoodsListDTO>(0));
    g->get_goodsList()->set_goodsList(ListOf<dto::GoodsDTO>());
    for (int32_t i = 0; i < 150; ++i)
        g->get_goodsList()->get_goodsList()->Add(Numbered<dto::GoodsDTO>(1037000000 + i));

    g->set_missionList(Numbered<dto::MissionListDTO>(0));
    g->get_missionList()->set_missionList(ListOf<dto::MissionDTO>());
    for (int32_t i = 0; i < 40; ++i)
    {
        dto::MissionDTO* m = Numbered<dto::MissionDTO>(1031000000 + i);
        m->set_conditions(ListOf<dto::MissionConditionDTO>());
        for (int32_t c = 0; c < 2; ++c)
            m->get_conditions()->Add(Numbered<dto::MissionConditionDTO>(c));
        g->get_missionList()->get_missionList()->Add(m);
    }

    g->set_campaignList(Numbered<dto::CampaignListDTO>(0));
    g->get_campaignList()->set_campaignList(ListOf<dto::CampaignDTO>());
    for (int32_t c = 0; c < 2; ++c)
    {
        dto::CampaignDTO* campaign = Numbered<dto::CampaignDTO>(c + 1);
        campaign->set_campaignList(ListOf<dto::CampaignChapterDTO>());
        for (int32_t ch = 0; ch < 12; ++ch)
        {
            dto::CampaignChapterDTO* chapter = Numbered<dto::CampaignChapterDTO>(ch);
            chapter->set_levelsList(ListOf<dto::CampaignLevelsDTO>());
            for (int32_t l = 0; l < 8; ++l)
                chapter->get_levelsList()->Add(Numbered<dto::CampaignLevelsDTO>(1004000000 + ch * 10 + l));
            campaign->get_campaignList()->Add(chapter);
        }
        g->get_campaignList()->get_campaignList()->Add(campaign);
    }

    g->set_formationList(Numbered<dto::FormationListDTO>(0));
    g->get_formationList()->set_formationList(ListOf<dto::FormationDTO>());
    for (int32_t i = 0; i < 12; ++i)
    {
        dto::FormationDTO* f = Numbered<dto::FormationDTO>(1022000000 + i * 100);
        f->set_indexList(Kelto::New<List<int64_t>>());
        for (int32_t s = 0; s < 6; ++s)
            f->get_indexList()->Add(int64_t{6000000000} + s);
        g->get_formationList()->get_formationList()->Add(f);
    }

    g->set_vip(Numbered<dto::VipDTO>(3));
    g->set_boxList(Numbered<dto::TreasureBoxListDTO>(0));
    g->get_boxList()->set_boxList(ListOf<dto::TreasureBoxDTO>());
    for (int32_t i = 0; i < 4; ++i)
        g->get_boxList()->get_boxList()->Add(Numbered<dto::TreasureBoxDTO>(i));
    g->set_shopList(Numbered<dto::ShopListDTO>(0));
    g->get_shopList()->set_shopList(ListOf<dto::ShopStateDTO>());
    for (int32_t i = 0; i < 6; ++i)
        g->get_shopList()->get_shopList()->Add(Numbered<dto::ShopStateDTO>(i));
    dto::FundInfoDTO* funds = Numbered<dto::FundInfoDTO>(0);
    funds->set_wholeFund(Numbered<dto::FundDTO>(1));
    funds->set_fund(Numbered<dto::FundDTO>(2));
    g->set_fundInfo(funds);
    return g;
}

constexpr int32_t kBufferSize = 1 << 22;

int32_t EncodedSize()
{
    Setup();
    BytesList* data = nullptr;
    return ProtoEx::Serialize(MakeGame(), ByteArray::New(kBufferSize), 0, data);
}

// Arg 1: by the interpreter alone (the reference); 0: through the generated codecs.
void BM_GameDTOEncode(benchmark::State& state)
{
    const bool interpreted = state.range(0) != 0;
    Setup();
    dto::GameDTO* message = MakeGame();
    ByteArray* buffer = ByteArray::New(kBufferSize);
    int64_t bytes = 0;
    for (auto _ : state)
    {
        BytesList* data = nullptr;
        bytes += interpreted ? ProtoEx::SerializeInterpreted(message, buffer, 0, data)
                             : ProtoEx::Serialize(message, buffer, 0, data);
        benchmark::DoNotOptimize(data);
    }
    state.SetBytesProcessed(bytes);
    state.counters["size"] = static_cast<double>(EncodedSize());
}
BENCHMARK(BM_GameDTOEncode)->ArgName("interpreted")->Arg(0)->Arg(1);

void BM_GameDTODecode(benchmark::State& state)
{
    const bool interpreted = state.range(0) != 0;
    Setup();
    BytesList* data = nullptr;
    ProtoEx::Serialize(MakeGame(), ByteArray::New(kBufferSize), 0, data);
    ByteArray* input = data->ToByteArray();
    int64_t bytes = 0;
    for (auto _ : state)
    {
        System::Object* result = nullptr;
        bytes += interpreted ? ProtoEx::DeserializeInterpreted(input, 0, result) : ProtoEx::Deserialize(input, 0, result);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(bytes);
    System::Object* result = nullptr;
    ProtoEx::Deserialize(input, 0, result);
    bench::ReportObjects(state, result);
}
BENCHMARK(BM_GameDTODecode)->ArgName("interpreted")->Arg(0)->Arg(1);

#if BENCH_WITH_PROTOBUF
// The message's content into the protobuf message of its class: every
// declared own member by its field number.
void CopyToProtobuf(System::Object* o, google::protobuf::Message* m)
{
    const google::protobuf::Descriptor* d = m->GetDescriptor();
    const google::protobuf::Reflection* r = m->GetReflection();
    for (Kelto::ScriptClass* k = o->GetKeltoClass(); k != nullptr; k = k->parent)
        for (Kelto::ScriptField* f : k->fields)
        {
            auto* a = static_cast<ProtoExFieldAttribute*>(
                Kelto::FindAttributeObject(f->attributeObjects, ProtoExFieldAttribute::KeltoStaticClass()));
            if (a == nullptr)
                continue;
            const google::protobuf::FieldDescriptor* fd = d->FindFieldByNumber(a->FieldID);
            if (fd == nullptr)  // the block's members: the schema leaves them out, the answer has none
                continue;
            const char* p = reinterpret_cast<const char*>(o) + f->offset;
            using C = google::protobuf::FieldDescriptor;
            if (!fd->is_repeated())
            {
                switch (fd->cpp_type())
                {
                    case C::CPPTYPE_INT32: r->SetInt32(m, fd, *reinterpret_cast<const int32_t*>(p)); break;
                    case C::CPPTYPE_INT64: r->SetInt64(m, fd, *reinterpret_cast<const int64_t*>(p)); break;
                    case C::CPPTYPE_BOOL: r->SetBool(m, fd, *reinterpret_cast<const bool*>(p)); break;
                    case C::CPPTYPE_DOUBLE: r->SetDouble(m, fd, *reinterpret_cast<const double*>(p)); break;
                    case C::CPPTYPE_STRING:
                        if (auto* s = *reinterpret_cast<System::String* const*>(p))
                            r->SetString(m, fd, s->ToUTF8());
                        break;
                    case C::CPPTYPE_MESSAGE:
                        if (auto* v = *reinterpret_cast<System::Object* const*>(p))
                            CopyToProtobuf(v, r->MutableMessage(m, fd));
                        break;
                    default: break;
                }
                continue;
            }
            auto* list = *reinterpret_cast<System::Object* const*>(p);
            if (list == nullptr)
                continue;
            Kelto::ScriptClass* lk = list->GetKeltoClass();
            int32_t count = 0;
            const char* items = nullptr;
            for (Kelto::ScriptField* lf : lk->fields)
            {
                const char* at = reinterpret_cast<const char*>(list) + lf->offset;
                if (lf->name == "_size")
                    count = *reinterpret_cast<const int32_t*>(at);
                else if (lf->name == "_items")
                    items = *reinterpret_cast<const char* const*>(at);
            }
            if (items != nullptr)
                items += Kelto::kArrayDataOffset;
            for (int32_t i = 0; i < count; ++i)
                switch (fd->cpp_type())
                {
                    case C::CPPTYPE_INT32: r->AddInt32(m, fd, reinterpret_cast<const int32_t*>(items)[i]); break;
                    case C::CPPTYPE_INT64: r->AddInt64(m, fd, reinterpret_cast<const int64_t*>(items)[i]); break;
                    case C::CPPTYPE_MESSAGE:
                        CopyToProtobuf(reinterpret_cast<System::Object* const*>(items)[i], r->AddMessage(m, fd));
                        break;
                    default: break;
                }
        }
}

dtoproto::GameDTO MakeProtobufGame()
{
    Setup();
    dtoproto::GameDTO g;
    CopyToProtobuf(MakeGame(), &g);
    return g;
}

void BM_ProtobufEncode(benchmark::State& state)
{
    dtoproto::GameDTO message = MakeProtobufGame();
    std::vector<uint8_t> buffer(kBufferSize);
    int64_t bytes = 0;
    for (auto _ : state)
    {
        size_t size = message.ByteSizeLong();
        message.SerializeWithCachedSizesToArray(buffer.data());
        bytes += static_cast<int64_t>(size);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(bytes);
    state.counters["size"] = static_cast<double>(message.ByteSizeLong());
}
BENCHMARK(BM_ProtobufEncode);

void BM_ProtobufDecodeArena(benchmark::State& state)
{
    std::string input = MakeProtobufGame().SerializeAsString();
    google::protobuf::ArenaOptions options;
    options.start_block_size = 1 << 20;
    google::protobuf::Arena arena(options);
    for (auto _ : state)
    {
        auto* result = google::protobuf::Arena::CreateMessage<dtoproto::GameDTO>(&arena);
        bool ok = result->ParseFromArray(input.data(), static_cast<int>(input.size()));
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(result);
        arena.Reset();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(input.size()));
    google::protobuf::Arena::CreateMessage<dtoproto::GameDTO>(&arena)->ParseFromArray(input.data(),
                                                                                      static_cast<int>(input.size()));
    state.counters["heap_bytes"] = static_cast<double>(arena.SpaceUsed());
}
BENCHMARK(BM_ProtobufDecodeArena);
#endif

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

void BM_RegisterAllClasses(benchmark::State& state)
{
    Setup();
    for (auto _ : state)
    {
        MessageMapping::Clear();
        RegisterAll();
        benchmark::ClobberMemory();
    }
    state.counters["classes"] = static_cast<double>(dto::DTORegistration::GetDTOTypes().size() + 2);
    state.counters["cold_ms"] = g_ColdMilliseconds;
}
BENCHMARK(BM_RegisterAllClasses)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
