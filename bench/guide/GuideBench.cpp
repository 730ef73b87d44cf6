// The guide's choice of a guide on an event: 60 guides not started yet,
// whose start rules each ask two judges (both false, so every rule runs and
// none starts), one CheckGuide per event. The anchor (BM_SixtyRuleCalls)
// makes the same 60 Lua calls through the binding with the one judge
// object's proxy as the reused argument, as a loop over the rules with
// nothing of the guide around it. The guide adds each guide's level check,
// its state and its kept rule name. Target: within 1.5 times the anchor,
// and the Lua stack as high after as before.
#include <benchmark/benchmark.h>

#include <string>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/zuv/core/lua/LuaAccessible.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/core/lua/VaskLib.h"
#include "vask/zuv/core/lua/ZuvLuaLiterals.h"
#include "vask/zuv/guide/GuideManager.h"
#include "vask/zuv/guide/GuideModel.h"
#include "vask/zuv/guide/ZuvGuideLiterals.h"

using namespace vask::zuv::basal;
namespace L = LudraLiterals;

namespace
{
constexpr int32_t kGuides = 60;

GuideManager* Manager()
{
    static Kelto::Handle<GuideManager> kept;
    if (!kept)
    {
        Kelto::Initialize();
        vask::core::LuaTable::SetLogSink(vask::core::LuaTable::LogSink::FromLambda([](int32_t, System::String*) {}));
        vask::core::VaskLib::Register();
        vask::core::LuaClass::AddSrc(Kelto::Str(L::kLuaProxyClass), Kelto::Str(vask::core::LuaProxyClassSource()));
        std::string rules = std::string(L::kGuideLuaClass) + " = {}\n" + L::kGuideLuaClass + ".__index = " + L::kGuideLuaClass +
                            "\nfunction " + L::kGuideLuaClass + ".new(class) return setmetatable({}, class) end\n";
        for (int32_t id = 1; id <= kGuides; ++id)
            rules += "function " + std::string(L::kGuideLuaClass) + ":" + L::kGuideConditionPrefix + std::to_string(id) +
                     "(p) return p:Get('JudgeInBattle')() or p:Get('JudgeBattleFail')() end\n";
        vask::core::LuaClass::AddSrc(Kelto::Str(L::kGuideLuaClass), Kelto::Str(rules));
        GuideManager* manager = GuideManager::Create();
        for (int32_t id = 1; id <= kGuides; ++id)
        {
            auto* guide = Kelto::New<Guide>();
            guide->set_ID(id);
            guide->set_StepIDs(Kelto::New<Guide::Numbers>());
            guide->get_StepIDs()->Add(id * 100);
            manager->guideMap->set_Item(id, guide);
            manager->guideOrder->Add(guide);
        }
        kept = Kelto::Handle<GuideManager>(manager);
    }
    return kept.Get();
}

void BM_CheckGuideOnAnEvent(benchmark::State& state)
{
    GuideManager* manager = Manager();
    manager->CheckGuide();
    const int32_t height = vask::core::LuaTable::StackHeight();
    for (auto _ : state)
        benchmark::DoNotOptimize(manager->CheckGuide());
    if (manager->CheckGuide() != nullptr)
        state.SkipWithError("a guide started");
    if (vask::core::LuaTable::StackHeight() != height)
        state.SkipWithError("the Lua stack grew");
}
BENCHMARK(BM_CheckGuideOnAnEvent);

// The anchor.
void BM_SixtyRuleCalls(benchmark::State& state)
{
    Manager();
    vask::core::LuaObject* rules = Guide::GetLua();
    Kelto::Handle<Kelto::Array<System::Object*>> names(Kelto::Array<System::Object*>::New(kGuides));
    for (int32_t i = 0; i < kGuides; ++i)
        (*names.Get())[i] = Kelto::Str(std::string(L::kGuideConditionPrefix) + std::to_string(i + 1));
    const vask::core::LuaArg arg = vask::core::LuaArg::Of(GuideParam::get_Shared()->GetLuaProxy()->get_LuaPObject());
    const int32_t height = vask::core::LuaTable::StackHeight();
    int32_t met = 0;
    for (auto _ : state)
        for (int32_t i = 0; i < kGuides; ++i)
            met += rules->CallFuncWith<bool>(static_cast<System::String*>((*names.Get())[i].Get()), &arg, 1) ? 1 : 0;
    if (met != 0)
        state.SkipWithError("a rule was met");
    if (vask::core::LuaTable::StackHeight() != height)
        state.SkipWithError("the Lua stack grew");
}
BENCHMARK(BM_SixtyRuleCalls);
}  // namespace
