// Feeds arbitrary bytes to the game's message handler as the game server's
// reply would reach it: the bytes are decoded as a response envelope, and its
// body, with whatever alteration block and game data it carries, is handed to
// the handler over a world of the game's owners (the item rows of
// Tests/fixtures/fighter, the resources, goods, missions, fighters,
// formations, campaign, boxes, player, VIP, shops, the city's activities and
// the funds) with every owner's alteration step and check installed (a block
// a check refuses is not applied, as the server's dispatch does); then frames
// run until the game data's sections have applied. What the server sends cannot
// be trusted: a body the handler or a section refuses raises one of the
// runtime's argument or format exceptions; a null dereference, an index out
// of range, a bad cast or a crash is a fault.
//
// Caps: an input of at most 64 KiB (the decoder bounds its depth and each
// list's length by the bytes left), 40 frames a reply.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fakeservers/FakeServers/FrameServer.h"
#include "tools/fakeservers/FakeServers/Scenario.h"
#include "tools/fuzz/Support/FuzzLog.h"
#include "vask/core/ProtoEx.h"
#include "vask/zuv/activity/Fund.h"
#include "vask/zuv/basal/CResult.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/FuncSys.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/rows/GrowthModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/server/DTOHandler.h"
#include "vask/zuv/basal/ZuvBasalLiterals.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/battle/ZuvBattleLiterals.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/campaign/module/CampaignSync.h"
#include "vask/zuv/colosseo/ColosseoSOHandler.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/expedition/ExpeditionSync.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/fighter/module/ZuvFighterLiterals.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/main/entry/AlterationSteps.h"
#include "vask/zuv/main/entry/GameDataProcessor.h"
#include "vask/zuv/mission/Mission.h"
#include "vask/zuv/modules/manor/ManorActivityOwner.h"
#include "vask/zuv/modules/package/Equip.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/modules/package/ZuvPackageLiterals.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/player/module/VIPOwner.h"
#include "vask/zuv/shop/ShopOwner.h"
#include "vask/zuv/totemsecret/TotemSecret.h"
#include "vask/zuv/treasurebox/TreasureBox.h"
#include "vask/zuv/trial/Trial.h"
#include "vask/zuv/union/UnionWar.h"

void RegisterAllStrippedInternalCalls();  // Runtime/Export

namespace alterationfuzz
{
namespace L = LudraLiterals;
namespace domain = vask::zuv::basal::domain;
using domain::DomainHost;
using domain::DomainUtil;
using Domains = System::Collections::Generic::Dictionary<System::Object*, System::Object*>;
using Tables = System::Collections::Generic::Dictionary<System::String*, vask::core::ByteArray*>;

constexpr int kMaxFrames = 40;

Kelto::Handle<Domains> g_Domains;
Kelto::Handle<Tables> g_Tables;
Kelto::Handle<domain::ItemModelOwner> g_Registry;

// The fibers the game starts (the game data's sections among them), stepped
// a frame at a time: a fiber that yields a boxed count waits that many
// frames, one that yields a result waits for it to finish, any other goes on
// in the next frame.
struct Fiber
{
    uint32_t id;
    Kelto::Handle<System::Object> routine;
    Kelto::Handle<System::Object> wait;
    int32_t frames = 0;
    bool done = false;
};
std::vector<Fiber> g_Fibers;
uint32_t g_LastFiber = 0;

void Step(size_t index)
{
    for (;;)
    {
        auto* e = dynamic_cast<System::Collections::IEnumerator*>(g_Fibers[index].routine.Get());
        if (e == nullptr || !e->MoveNext())
        {
            g_Fibers[index].done = true;
            return;
        }
        System::Object* current = e->get_Current();
        Fiber& fiber = g_Fibers[index];  // a start inside the step may have grown the list
        fiber.wait = Kelto::Handle<System::Object>();
        fiber.frames = 1;
        if (current != nullptr && current->GetKeltoClass() == Kelto::ClassOf<int32_t>())
        {
            fiber.frames = *Kelto::Unbox<int32_t>(current);
            if (fiber.frames <= 0)
                continue;
        }
        else if (dynamic_cast<vask::zuv::basal::CResult*>(current) != nullptr)
        {
            fiber.wait = Kelto::Handle<System::Object>(current);
            fiber.frames = 0;
        }
        return;
    }
}

void Frame()
{
    const size_t count = g_Fibers.size();
    for (size_t i = 0; i < count; ++i)
    {
        Fiber& fiber = g_Fibers[i];
        if (fiber.done)
            continue;
        if (fiber.frames > 1)
        {
            --fiber.frames;
            continue;
        }
        if (auto* wait = dynamic_cast<vask::zuv::basal::CResult*>(fiber.wait.Get()); wait != nullptr && !wait->get_IsFinished())
            continue;
        Step(i);
    }
}

std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

template <class T>
void Load(const char* table)
{
    if (DomainUtil::AddItemModelsByText<T>(Kelto::Str(table)) == nullptr)
        __builtin_trap();  // the fixtures themselves, not the input
}

template <class T>
T* Register(T* owner)
{
    g_Domains.Get()->set_Item(System::TypeOfClass(Kelto::ClassOf<T>()), owner);
    return owner;
}

// Seeds, for this target and the remote store's: every reply of the fake
// server's scenario fixtures (Tests/fixtures/scenarios), or only those of the
// handlers LUDRA_FUZZ_SEED_HANDLERS lists (comma-separated), written as the
// response envelope the client decodes, one file each, into the folder
// LUDRA_FUZZ_WRITE_SEEDS names; the run then ends:
//   LUDRA_FUZZ_WRITE_SEEDS=Tests/fuzz/alteration build-fuzz/alteration_fuzz
//   LUDRA_FUZZ_WRITE_SEEDS=Tests/fuzz/remotedb LUDRA_FUZZ_SEED_HANDLERS=100202,100201 build-fuzz/alteration_fuzz
void WriteSeedsIfAsked()
{
    const char* out = std::getenv("LUDRA_FUZZ_WRITE_SEEDS");
    if (out == nullptr)
        return;
    const char* handlers = std::getenv("LUDRA_FUZZ_SEED_HANDLERS");
    const std::string only = handlers != nullptr ? "," + std::string(handlers) + "," : std::string();
    int written = 0;
    for (const auto& entry : std::filesystem::directory_iterator(LUDRA_TEST_FIXTURES "/scenarios"))
    {
        fakeservers::Scenario scenario;
        std::string error;
        if (entry.path().extension() != ".txt" || !fakeservers::LoadScenario(entry.path().string(), scenario, error))
            continue;
        for (const fakeservers::Step& step : scenario.game)
        {
            if (step.kind != fakeservers::StepKind::Reply ||
                (!only.empty() && only.find("," + std::to_string(step.handler) + ",") == std::string::npos))
                continue;
            const std::vector<uint8_t> bytes = fakeservers::ResponseEnvelope(1, step.handler, step.result, step.body);
            const std::string name = std::to_string(std::hash<std::string>()(std::string(bytes.begin(), bytes.end())));
            if (FILE* file = std::fopen((std::filesystem::path(out) / name).c_str(), "wb"))
            {
                std::fwrite(bytes.data(), 1, bytes.size(), file);
                std::fclose(file);
                ++written;
            }
        }
    }
    std::printf("%d seeds written to %s\n", written, out);
    std::exit(0);
}

void Start()
{
    fuzz::SilenceLog();
    Kelto::Initialize();
    RegisterAllStrippedInternalCalls();
    fakeservers::RegisterMessages();
    WriteSeedsIfAsked();
    g_Domains = Kelto::Handle<Domains>(Kelto::New<Domains>());
    g_Tables = Kelto::Handle<Tables>(Kelto::New<Tables>());
    DomainHost::SetDomains(DomainHost::DomainLookup::FromLambda([](System::Object* key) -> System::Object* {
        System::Object* found = nullptr;
        return key != nullptr && g_Domains.Get()->TryGetValue(key, found) ? found : nullptr;
    }));
    DomainHost::SetTables(DomainHost::TableBytes::FromLambda([](System::String* name) -> vask::core::ByteArray* {
        vask::core::ByteArray* found = nullptr;
        return name != nullptr && g_Tables.Get()->TryGetValue(name, found) ? found : nullptr;
    }));
    DomainHost::SetFibers(DomainHost::RunFiber::FromLambda([](System::Object* routine) {
                              g_Fibers.push_back(Fiber{++g_LastFiber, Kelto::Handle<System::Object>(routine), {}, 0, false});
                              Step(g_Fibers.size() - 1);
                              return g_LastFiber;
                          }),
                          DomainHost::StopFiber::FromLambda([](uint32_t id) {
                              for (Fiber& fiber : g_Fibers)
                                  fiber.done = fiber.done || fiber.id == id;
                          }));
    DomainHost::SetPlayerLevel(DomainHost::PlayerLevel::FromLambda([] { return 60; }));
    DomainHost::SetPlayerName(DomainHost::PlayerName::FromLambda([] { return Kelto::Str("fuzz"); }));
    DomainHost::SetPlayerID(DomainHost::PlayerID::FromLambda([] { return int64_t(1001); }));

    g_Registry = Kelto::Handle<domain::ItemModelOwner>(Register(Kelto::New<domain::ItemModelOwner>()));
    for (const auto& entry : std::filesystem::directory_iterator(LUDRA_TEST_FIXTURES "/fighter/config"))
    {
        const std::filesystem::path& path = entry.path();
        const std::string text = FileText(path);
        if (path.extension() == ".json")
        {
            auto* bytes = vask::core::ByteArray::New(static_cast<int32_t>(text.size()));
            std::memcpy(bytes->Elements(), text.data(), text.size());
            g_Tables.Get()->set_Item(Kelto::Str(path.stem().string()), bytes);
        }
        else if (path.extension() == ".lua")
            vask::core::LuaClass::AddSrc(Kelto::Str(path.stem().string()), Kelto::Str(text));
    }
    vask::core::LuaTable::SetLogSink(vask::core::LuaTable::LogSink::FromLambda([](int32_t, System::String*) {}));
    Load<vask::zuv::fighter::GrowthModel>(L::kGrowthTableName);
    Load<vask::zuv::fighter::LordModel>(L::kLordTableName);
    Load<vask::zuv::fighter::GeneralModel>(L::kGeneralTableName);
    Load<vask::zuv::fighter::TotemModel>(L::kTotemTableName);
    Load<vask::zuv::skill::ZuvSkillModel>(L::kSkillTableName);
    Load<domain::ResourceModelImpl>("Resources");
    Load<vask::zuv::package::GoodsModel>(L::kGoodsTableName);
    Load<vask::zuv::package::EquipModel>(L::kEquipTableName);
    Load<vask::zuv::package::EquipGroupModel>(L::kEquipGroupTableName);
    vask::zuv::Zuv::valueProperties = Kelto::New<vask::zuv::basal::Properties>(
        Kelto::Str(std::string(L::kFighterMaxStarKey) + L::kPropertiesSeparator + "5\n" + L::kFighterMaxQualityKey +
                   L::kPropertiesSeparator + "15\n"));
    vask::zuv::Zuv::IsInBattle = false;

    vask::zuv::main::DTOHandler::steps = nullptr;
    vask::zuv::main::DTOHandler::checks = nullptr;
    domain::ResourceOwner::InstallAlterStep();
    vask::zuv::main::AlterationSteps::Install();
    vask::zuv::campaign::CampaignSync::InstallAlterSteps();
    vask::zuv::shop::ShopOwner::InstallAlterSteps();
    vask::zuv::expedition::ExpeditionSync::InstallAlterSteps();
    vask::zuv::colosseo::ColosseoSOHandler::InstallAlterStep();
    vask::zuv::trial::TrialOwner::InstallAlterStep();
    vask::zuv::totemsecret::TotemSecretOwner::InstallAlterStep();
    vask::zuv::union_::UnionWarSync::InstallAlterSteps();
    vask::zuv::package::GoodsOwner::InstallGoodsCount();
}

// Fresh owners for each reply, over the item rows read once.
void MakeOwners()
{
    g_Domains.Get()->Clear();
    Register(g_Registry.Get());
    Register(Kelto::New<domain::ResourceOwner>());
    Register(Kelto::New<domain::FuncSysOwner>());
    Register(Kelto::New<vask::zuv::package::GoodsOwner>());
    Register(Kelto::New<vask::zuv::package::SellGoodsOwner>());
    Register(Kelto::New<vask::zuv::mission::MissionOwner>());
    Register(Kelto::New<vask::zuv::fighter::FighterOwner>());
    Register(Kelto::New<vask::zuv::formation::FormationOwner>());
    Register(Kelto::New<vask::zuv::campaign::CampaignOwner>());
    Register(Kelto::New<vask::zuv::treasurebox::TreasureBoxOwner>());
    Register(Kelto::New<vask::zuv::player::Player>());
    Register(Kelto::New<vask::zuv::player::VIPOwner>());
    Register(Kelto::New<vask::zuv::shop::ShopOwner>());
    Register(Kelto::New<vask::zuv::manor::ManorActivityOwner>());
    Register(Kelto::New<vask::zuv::activity::FundOwner>());
    vask::zuv::main::GameDataProcessor::ins = nullptr;
    g_Fibers.clear();
}

// A raise of these kinds means a value from outside reached code that never
// checked it.
bool IsFault(const Kelto::ScriptThrow& e)
{
    const std::string_view name = e.Get()->GetKeltoClass()->name.c_str();
    return name == "NullReferenceException" || name == "IndexOutOfRangeException" || name == "InvalidCastException";
}

void Handle(vask::core::ByteArray* bytes)
{
    System::Object* decoded = nullptr;
    try
    {
        vask::core::ProtoEx::Deserialize(bytes, 0, decoded);
    }
    catch (const Kelto::ScriptThrow&)
    {
        return;
    }
    auto* response = dynamic_cast<vask::zuv::basal::ZuvResponse*>(decoded);
    if (response == nullptr || !response->get_Succeed() || response->get_Body() == nullptr)
        return;
    MakeOwners();
    try
    {
        // As the server takes a reply: whole, or not at all when a check refuses it.
        if (vask::zuv::main::DTOHandler::Refusal(response->get_Body()) == nullptr)
            vask::zuv::main::DTOHandler::HandleDTO(response->get_Body());
        for (int frame = 0; frame < kMaxFrames; ++frame)
            Frame();
    }
    catch (const Kelto::ScriptThrow& e)
    {
        if (IsFault(e))
            __builtin_trap();
    }
}
}  // namespace alterationfuzz

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    alterationfuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 16))
        return 0;
    auto* bytes = vask::core::ByteArray::New(static_cast<int32_t>(size));
    std::memcpy(bytes->Elements(), data, size);
    alterationfuzz::Handle(bytes);
    return 0;
}
