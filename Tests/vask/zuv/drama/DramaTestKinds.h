// Story-scene kinds for tests of the drama runtime, added once to the kind
// tables: the criterion TEST_FLAG is met once Flags()[ID of its
// ChallengeCampaign record] is set; the action TEST_STEP writes
// "start <name> <scaled time>" to Events(), waits Duration frames (of its
// TriggerAvatar record), writes "end <name>", and "skip <name>" when
// skipped; TEST_FAIL raises in its first step; TEST_NOW writes its start as
// its Run is called, as the game's kinds act.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "LudraEngine/Time.h"
#include "vask/zuv/drama/DramaKinds.h"
#include "vask/zuv/drama/DramaModels.h"

namespace vask::zuv::testing::drama
{
using namespace vask::zuv::drama;

inline std::array<bool, 8>& Flags()
{
    static std::array<bool, 8> flags{};
    return flags;
}

inline std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

class FlagCriteria : public DramaCriteria
{
    KELTO_SCRIPT_CLASS(DramaCriteria)
public:
    System::Collections::IEnumerator* Wait() override
    {
        return static_cast<System::Collections::IEnumerator*>(Steps());
    }
    Kelto::Enumerator Steps()
    {
        while (!Flags()[static_cast<size_t>(flag) % Flags().size()])
            co_yield nullptr;
    }
    KELTO_MEMBER(int32_t, flag);
};

class StepAction : public DramaAction
{
    KELTO_SCRIPT_CLASS(DramaAction)
public:
    System::Collections::IEnumerator* Run() override
    {
        if (eager)
            Started();
        return static_cast<System::Collections::IEnumerator*>(Steps());
    }
    void Skip() override { Events().push_back("skip " + name->ToUTF8()); }
    void Started()
    {
        Events().push_back("start " + name->ToUTF8() + " " + std::to_string(LudraEngine::Time::get_time()));
    }
    Kelto::Enumerator Steps()
    {
        if (fails)
            Kelto::Raise<System::InvalidOperationException>("the test's failing step");
        if (!eager)
            Started();
        for (int32_t i = 0; i < frames; ++i)
            co_yield nullptr;
        Events().push_back("end " + name->ToUTF8());
    }
    KELTO_MEMBER(System::String*, name);
    KELTO_MEMBER(int32_t, frames);
    KELTO_MEMBER(bool, fails);
    KELTO_MEMBER(bool, eager);
};

inline void AddTestKinds()
{
    static bool added = false;
    if (added)
        return;
    added = true;
    DramaCriteriaType::Create(
        901, Kelto::Str("TEST_FLAG"),
        DramaCriteriaType::CreateCriteriaFunc::FromLambda([](DramaCriteriaType*, DramaCriteriaParam* param) {
            auto* criterion = Kelto::New<FlagCriteria>();
            criterion->flag = Kelto::NotNull(Kelto::NotNull(param)->ChallengeCampaign.Get())->ID;
            return static_cast<DramaCriteria*>(criterion);
        }));
    auto step = [](bool fails, bool eager = false) {
        return DramaActionType::CreateActionFunc::FromLambda([fails, eager](DramaActionType*, DramaActionParam* param) {
            auto* action = Kelto::New<StepAction>();
            action->name = Kelto::NotNull(Kelto::NotNull(param)->PlayAudio.Get())->AudioName;
            action->frames = param->TriggerAvatar != nullptr ? param->TriggerAvatar->Duration : 0;
            action->fails = fails;
            action->eager = eager;
            return static_cast<DramaAction*>(action);
        });
    };
    DramaActionType::Create(901, Kelto::Str("TEST_STEP"), step(false));
    DramaActionType::Create(902, Kelto::Str("TEST_FAIL"), step(true));
    DramaActionType::Create(903, Kelto::Str("TEST_NOW"), step(false, true));
}
}  // namespace vask::zuv::testing::drama
