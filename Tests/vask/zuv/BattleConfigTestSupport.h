// The battle's configuration fixtures (Tests/fixtures/battle/config, the
// content builder's folder form: "<table>.json" and "<class>.lua") put where
// the game reads them: each table into a DomainTestHost's tables, each Lua
// source into the binding under its class name, as the configuration store
// does. Row classes a test loads are its own choice.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ModelPackage.h"
#include "vask/zuv/basal/rows/ZuvFighterModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/battle/BattleTables.h"
#include "vask/zuv/battle/skill/BuffModel.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/core/lua/LuaAccessible.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/core/lua/VaskLib.h"
#include "vask/zuv/core/lua/ZuvLuaLiterals.h"
#include "vask/zuv/util/JsonUtil.h"

namespace vask::zuv::testing
{
inline std::string BattleConfigFolder()
{
    return std::string(LUDRA_TEST_FIXTURES) + "/battle/config";
}

inline std::string ReadFixture(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One fixture table read as a package of rows, outside the registry.
template <class T>
basal::domain::ModelPackage<T>* FixtureTable(const char* name)
{
    const std::string text = ReadFixture(BattleConfigFolder() + "/" + name + ".json");
    return util::JsonUtil::ToObject<basal::domain::ModelPackage<T>>(Kelto::Str(text));
}

// Lua sources replace earlier ones of their name that were not loaded yet.
// The host library and the proxy class come first, as the content puts them
// beside the rules: the formulas get the firer and the bout as proxies.
inline void LoadBattleConfig(DomainTestHost& host, const std::string& folder = BattleConfigFolder())
{
    static bool libraryOpen = false;
    if (!libraryOpen)
    {
        libraryOpen = true;
        vask::core::VaskLib::Register();
    }
    if (!vask::core::LuaClass::HasClass(Kelto::Str(LudraLiterals::kLuaProxyClass)))
        vask::core::LuaClass::AddSrc(Kelto::Str(LudraLiterals::kLuaProxyClass),
                                     Kelto::Str(vask::core::LuaProxyClassSource()));
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        const std::filesystem::path& path = entry.path();
        if (path.extension() == ".json")
            host.AddTable(path.stem().string(), ReadFixture(path));
        else if (path.extension() == ".lua")
            vask::core::LuaClass::AddSrc(Kelto::Str(path.stem().string()), Kelto::Str(ReadFixture(path)));
    }
}

// The campaign battle's rows (Tests/fixtures/battle/campaign) over the shared
// fixtures, in the registry of a host that holds an item owner; false when a
// table does not load.
inline bool LoadCampaignRows(DomainTestHost& host)
{
    namespace L = LudraLiterals;
    using basal::domain::DomainUtil;
    LoadBattleConfig(host);
    LoadBattleConfig(host, std::string(LUDRA_TEST_FIXTURES) + "/battle/campaign");
    return DomainUtil::AddItemModelsByText<skill::ZuvBuffModel>(Kelto::Str(battle::tables::Buff())) != nullptr &&
           DomainUtil::AddItemModelsByText<skill::ZuvSkillModel>(Kelto::Str(battle::tables::Skill())) != nullptr &&
           DomainUtil::AddItemModelsByText<fighter::GeneralModel>(Kelto::Str(L::kGeneralTableName)) != nullptr &&
           DomainUtil::AddItemModelsByText<fighter::MonsterModel>(Kelto::Str(L::kMonsterTableName)) != nullptr &&
           DomainUtil::AddItemModelsByText<fighter::TotemModel>(Kelto::Str(L::kTotemTableName)) != nullptr;
}
}  // namespace vask::zuv::testing
