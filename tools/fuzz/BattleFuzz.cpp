// Feeds arbitrary bytes to what a battle reply carries: the bytes are decoded
// as a message, and a battle description opens a local battle over the
// campaign battle's rows (Tests/fixtures/battle), runs it headless and
// settles it. A refused description raises one of the runtime's exceptions
// and leaves nothing open; a description that opens a battle ends closed
// with a settlement, and the same bytes with the same seed settle to the
// same bytes again. A crash, a battle left open, a battle that opened
// without settling or a second run that differs is a fault.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"
#include "vask/core/MessageMapping.h"
#include "vask/core/ProtoEx.h"
#include "vask/dto/BattlefieldDTO.h"
#include "vask/dto/BattleFinishDTO.h"
#include "vask/dto/DTORegistration.h"
#include "vask/zuv/basal/BattleType.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/ZuvFighterModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/battle/BattleTables.h"
#include "vask/zuv/battle/LocalBattleService.h"
#include "vask/zuv/battle/skill/BuffModel.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/battle/ZuvBattlefield.h"
#include "vask/zuv/core/lua/LuaAccessible.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/core/lua/VaskLib.h"
#include "vask/zuv/core/lua/ZuvLuaLiterals.h"

void RegisterAllStrippedInternalCalls();  // Runtime/Export

namespace battlefuzz
{
namespace L = LudraLiterals;
using vask::zuv::basal::domain::DomainHost;
using vask::zuv::basal::domain::DomainUtil;
using Domains = System::Collections::Generic::Dictionary<System::Object*, System::Object*>;
using Tables = System::Collections::Generic::Dictionary<System::String*, vask::core::ByteArray*>;

Kelto::Handle<Domains> g_Domains;
Kelto::Handle<Tables> g_Tables;

std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shared battle fixtures, then the campaign battle's, which replace
// tables and rules of the same name.
void LoadFolder(const std::filesystem::path& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder))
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
}

void Start()
{
    fuzz::SilenceLog();
    Kelto::Initialize();
    RegisterAllStrippedInternalCalls();
    dto::DTORegistration::Init();
    for (Kelto::ScriptClass* k : dto::DTORegistration::GetDTOTypes())
        vask::core::MessageMapping::RegistType(k);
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
    auto* owner = Kelto::New<vask::zuv::basal::domain::ItemModelOwner>();
    g_Domains.Get()->set_Item(System::TypeOfClass(Kelto::ClassOf<vask::zuv::basal::domain::ItemModelOwner>()), owner);
    // The host library and the proxy class come first, as the content puts
    // them beside the rules: the formulas get the skill, firer and bout as
    // proxies.
    vask::core::VaskLib::Register();
    vask::core::LuaClass::AddSrc(Kelto::Str(LudraLiterals::kLuaProxyClass),
                                 Kelto::Str(vask::core::LuaProxyClassSource()));
    const std::filesystem::path fixtures = LUDRA_TEST_FIXTURES "/battle";
    LoadFolder(fixtures / "config");
    LoadFolder(fixtures / "campaign");
    const bool loaded =
        DomainUtil::AddItemModelsByText<vask::zuv::skill::ZuvBuffModel>(Kelto::Str(vask::zuv::battle::tables::Buff())) != nullptr &&
        DomainUtil::AddItemModelsByText<vask::zuv::skill::ZuvSkillModel>(Kelto::Str(vask::zuv::battle::tables::Skill())) != nullptr &&
        DomainUtil::AddItemModelsByText<vask::zuv::fighter::GeneralModel>(Kelto::Str(L::kGeneralTableName)) != nullptr &&
        DomainUtil::AddItemModelsByText<vask::zuv::fighter::MonsterModel>(Kelto::Str(L::kMonsterTableName)) != nullptr &&
        DomainUtil::AddItemModelsByText<vask::zuv::fighter::TotemModel>(Kelto::Str(L::kTotemTableName)) != nullptr;
    if (!loaded)
        __builtin_trap();  // the fixtures themselves, not the input
}

std::vector<uint8_t> Encode(System::Object* message)
{
    vask::core::BytesList* data = nullptr;
    vask::core::ProtoEx::Serialize(message, vask::core::ByteArray::New(1 << 16), 0, data);
    vask::core::ByteArray* a = data->ToByteArray();
    return std::vector<uint8_t>(a->Elements(), a->Elements() + a->m_Length);
}

// The message the bytes decode to, or none.
dto::BattlefieldDTO* Decode(vask::core::ByteArray* bytes)
{
    System::Object* decoded = nullptr;
    try
    {
        vask::core::ProtoEx::Deserialize(bytes, 0, decoded);
    }
    catch (const Kelto::ScriptThrow&)
    {
        return nullptr;
    }
    return dynamic_cast<dto::BattlefieldDTO*>(decoded);
}

// The settlement's bytes of a fresh decoding (the battle may change the
// message it reads); empty when the description opened no battle, or when
// it was a story battle, which settles nothing.
std::vector<uint8_t> Play(vask::core::ByteArray* bytes)
{
    dto::BattlefieldDTO* message = Decode(bytes);
    auto* service = Kelto::New<vask::zuv::battle::LocalBattleService>();
    bool opened = false;
    bool story = false;
    service->get_OnOpened()->Add(vask::zuv::battle::LocalBattleService::OpenedEvent::Handler::FromLambda(
        [&](vask::zuv::battle::LocalBattleService::OpenedEvent::Info* info) {
            opened = true;
            story = info->Args->type == vask::zuv::battle::BattleType::DRAMA;
        }));
    try
    {
        service->CreateBattle(message, 7);
    }
    catch (const Kelto::ScriptThrow&)
    {
        if (opened)
            __builtin_trap();  // refused after it had opened
    }
    if (service->get_IsOpen())
        __builtin_trap();
    dto::BattleFinishDTO* finish = service->get_LastSettlement();
    if (finish != nullptr ? !opened || story : opened && !story)
        __builtin_trap();
    return finish != nullptr ? Encode(finish) : std::vector<uint8_t>();
}
}  // namespace battlefuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = (battlefuzz::Start(), true);
    (void)started;
    if (size == 0 || size > (1u << 16))
        return 0;
    auto* bytes = vask::core::ByteArray::New(static_cast<int32_t>(size));
    std::memcpy(bytes->Elements(), data, size);
    if (battlefuzz::Decode(bytes) == nullptr)
        return 0;
    const std::vector<uint8_t> first = battlefuzz::Play(bytes);
    if (!first.empty() && battlefuzz::Play(bytes) != first)
        __builtin_trap();
    return 0;
}
