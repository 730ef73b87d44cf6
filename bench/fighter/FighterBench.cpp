// The roster's red-dot test. FighterOwner::HasTips over 150 generals, none
// of which has a tip: each fighter's up-star goods costs come from the rule
// script afresh on every call, one call for each of its three cost aliases
// (the costs follow the star, so nothing is kept between calls), then the
// un-called rows are looked at. The anchor is the same 450 rule calls made
// bare through the binding's CallFunc<int32>, the names and argument arrays
// built once beforehand (its fastest form): what HasTips adds is building
// each call's name and argument, the demand objects with their alias lookups
// and held-goods checks, the sorted list and the un-called rows. Target:
// HasTips within 2x of the anchor. Both sides check their result, so neither
// can be dropped.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/dto/FightAbilitysDTO.h"
#include "vask/dto/FighterDTO.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/rows/ZuvFighterModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/ZuvBasalLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/fighter/module/ZuvFighterLiterals.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/modules/package/ZuvPackageLiterals.h"

using namespace vask::zuv;
namespace L = LudraLiterals;

namespace
{
constexpr int32_t kFighters = 150;
constexpr int32_t kAliases = 3;
constexpr int32_t kFirstGeneral = 1013000001;
constexpr int32_t kStar = 2;
constexpr int32_t kCost = 5;

std::string CostFunction(int32_t itemID, int32_t index)
{
    return std::string(L::kLuaUpStarCostPrefix) + std::to_string(itemID) + L::kLuaCostSeparator + std::to_string(index);
}

struct Roster
{
    vask::zuv::testing::DomainTestHost host;
    Kelto::Handle<fighter::FighterOwner> owner;
    Kelto::Handle<fighter::FighterOwner::Types> generals;
    // The anchor's calls: the rule object, then names and arguments in call order.
    Kelto::Handle<vask::core::LuaObject> rule;
    Kelto::Handle<Kelto::Array<System::String*>> names;
    Kelto::Handle<vask::core::LuaTable::Args> args;

    Roster()
    {
        vask::core::LuaTable::SetLogSink(vask::core::LuaTable::LogSink::FromLambda([](int32_t, System::String*) {}));
        host.Register(Kelto::New<basal::domain::ItemModelOwner>());
        std::string goods = "{\"ModelList\": [";
        for (int32_t a = 0; a < kAliases; ++a)
            goods += std::string(a > 0 ? "," : "") + "{\"ItemID\": " + std::to_string(1037000020 + a) +
                     ", \"Alias\": \"soul_" + std::to_string(a) + "\", \"Name\": \"Soul\", \"GoodsType\": \"SOUL_STONE\"," +
                     " \"Quality\": \"WHITE\"}";
        host.AddTable(L::kGoodsTableName, goods + "]}");
        std::string rows = "{\"ModelList\": [";
        std::string lua = std::string(L::kLuaGeneralRuleClass) + " = {}\nfunction " + L::kLuaGeneralRuleClass +
                          ".new(cls) return setmetatable({}, {__index = cls}) end\n";
        for (int32_t f = 0; f < kFighters; ++f)
        {
            const int32_t id = kFirstGeneral + f;
            rows += std::string(f > 0 ? "," : "") + "{\"ItemID\": " + std::to_string(id) + ", \"Alias\": \"gen_" +
                    std::to_string(f) + "\", \"Name\": \"General\", \"Gender\": \"MALE\", \"FightAdept\": \"OUTPUT\"," +
                    " \"Quality\": \"WHITE\", \"InitStar\": 1, \"UpStarCostAliasList\": [\"soul_0\", \"soul_1\", \"soul_2\"]}";
            for (int32_t a = 0; a < kAliases; ++a)
                lua += "function " + std::string(L::kLuaGeneralRuleClass) + ":" + CostFunction(id, a) + "(star) return " +
                       std::to_string(kCost) + " end\n";
        }
        host.AddTable(L::kGeneralTableName, rows + "]}");
        vask::core::LuaClass::AddSrc(Kelto::Str(L::kLuaGeneralRuleClass), Kelto::Str(lua));
        if (basal::domain::DomainUtil::AddItemModelsByText<package::GoodsModel>(Kelto::Str(L::kGoodsTableName)) == nullptr ||
            basal::domain::DomainUtil::AddItemModelsByText<fighter::GeneralModel>(Kelto::Str(L::kGeneralTableName)) == nullptr)
            return;
        Zuv::valueProperties = Kelto::New<basal::Properties>(
            Kelto::Str(std::string(L::kFighterMaxStarKey) + L::kPropertiesSeparator + "5\n"));
        owner = Kelto::Handle<fighter::FighterOwner>(host.Register(Kelto::New<fighter::FighterOwner>()));
        names = Kelto::Handle<Kelto::Array<System::String*>>(Kelto::Array<System::String*>::New(kFighters * kAliases));
        for (int32_t f = 0; f < kFighters; ++f)
        {
            auto* message = Kelto::New<dto::FighterDTO>();
            message->set_id(kFirstGeneral + f);
            message->set_itemID(kFirstGeneral + f);
            message->set_fighterType(static_cast<int32_t>(basal::domain::FighterType::GENERAL));
            message->set_level(40);
            message->set_power(100);
            // Above PURPLE_2 the quality rule has no say: the star's costs decide.
            message->set_qualityID(static_cast<int32_t>(basal::domain::FighterQuality::ORANGE));
            message->set_star(kStar);
            message->set_fightAbilitys(Kelto::New<dto::FightAbilitysDTO>());
            owner->AddFighter(fighter::FighterImpl::Create(message));
            for (int32_t a = 0; a < kAliases; ++a)
                (*names.Get())[f * kAliases + a] = Kelto::Str(CostFunction(kFirstGeneral + f, a));
        }
        generals = Kelto::Handle<fighter::FighterOwner::Types>(Kelto::New<fighter::FighterOwner::Types>());
        generals->Add(basal::domain::FighterType::GENERAL);
        rule = Kelto::Handle<vask::core::LuaObject>(
            vask::core::LuaObject::NewObject(vask::core::LuaClass::LoadClass(Kelto::Str(L::kLuaGeneralRuleClass))));
        args = Kelto::Handle<vask::core::LuaTable::Args>(vask::core::LuaTable::Args::New(1));
        (*args.Get())[0] = Kelto::Box(kStar);
    }
};

Roster& TheRoster()
{
    static Roster* roster = new Roster();
    return *roster;
}

void BM_RosterHasTips(benchmark::State& state)
{
    Roster& r = TheRoster();
    if (!r.owner)
    {
        state.SkipWithError("the rows did not load");
        return;
    }
    int64_t tips = 0;
    for (auto _ : state)
    {
        tips += r.owner->HasTips(r.generals.Get()) ? 1 : 0;
        benchmark::DoNotOptimize(tips);
    }
    if (tips != 0)
        state.SkipWithError("a fighter had a tip");
    state.SetItemsProcessed(state.iterations() * kFighters * kAliases);
}
BENCHMARK(BM_RosterHasTips);

// The anchor.
void BM_BareRuleCalls(benchmark::State& state)
{
    Roster& r = TheRoster();
    if (!r.owner)
    {
        state.SkipWithError("the rows did not load");
        return;
    }
    vask::core::LuaObject* rule = r.rule.Get();
    Kelto::Array<System::String*>* names = r.names.Get();
    vask::core::LuaTable::Args* args = r.args.Get();
    int64_t sum = 0;
    for (auto _ : state)
    {
        for (int32_t i = 0; i < kFighters * kAliases; ++i)
            sum += rule->CallFunc<int32_t>((*names)[i], args);
        benchmark::DoNotOptimize(sum);
    }
    if (sum != int64_t{kCost} * kFighters * kAliases * static_cast<int64_t>(state.iterations()))
        state.SkipWithError("wrong result");
    state.SetItemsProcessed(state.iterations() * kFighters * kAliases);
}
BENCHMARK(BM_BareRuleCalls);
}  // namespace
