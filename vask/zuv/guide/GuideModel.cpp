/*
 * Turns a guide's saved number into a state and a place in its step lists, walks it step by step
 * and writes the number back as text. CheckLevel and InitProgress set the state, get_CurStepID
 * reads the step that the state and the two counters select, and DoNext moves on. Guides and steps
 * ask their Lua rules through AskRule, which keeps the function name and a failure flag in the
 * object that asks. GuideRemoteData::Parse splits the stored text into the values InitProgress
 * takes. InitProgress does not reset defaultProgress, so it counts on a guide that has not been
 * advanced.
 */
#include "vask/zuv/guide/GuideModel.h"

#include <charconv>
#include <string>

#include "LudraEngine/Debug.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/Strings.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/guide/GuideManager.h"
#include "vask/zuv/guide/ZuvGuideLiterals.h"
#include "vask/zuv/guide/ZuvOperation.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::basal
{
namespace L = LudraLiterals;

namespace
{
// A null list counts as empty, so a guide without one fails the range checks below instead of
// being dereferenced.
int32_t CountOf(Guide::Numbers* list)
{
    return list != nullptr ? list->get_Count() : 0;
}

// The rule prefix + id of the rules object, asked with the judge object. A
// rule that is missing or fails answers false now and is not asked again,
// so a broken script logs once.
template <class NameField, class FlagField>
bool AskRule(vask::core::LuaObject* (*rules)(), NameField& name, FlagField& failed, const char* prefix, int32_t id)
{
    // The flag belongs to one rule of one object: a step whose condition failed can still be asked
    // whether it is completed.
    if (failed)
        return false;
    if (name == nullptr)
        name = Kelto::Str(std::string(prefix) + std::to_string(id));
    System::String* function = name;
    try
    {
        // The argument and the rules object are both fetched inside the try, so a script exception
        // while the Lua class loads also counts as a failed rule.
        const vask::core::LuaArg arg = vask::core::LuaArg::Of(GuideParam::get_Shared()->GetLuaProxy()->get_LuaPObject());
        return rules()->CallFuncWith<bool>(function, &arg, 1);
    }
    catch (const Kelto::ScriptThrow& e)
    {
        failed = true;
        LudraEngine::Debug::LogError(
            Kelto::Str("guide: the rule " + function->ToUTF8() + " is missing or failed (" + e.what() + "); it answers false"));
        return false;
    }
}
}  // namespace

GuideArgs* GuideArgs::Create(int32_t guideID, int32_t guideStepID)
{
    auto* args = Kelto::New<GuideArgs>();
    args->guideID = guideID;
    args->guideStepID = guideStepID;
    return args;
}

void GuideEvents::Ctor()
{
    // The indexes must follow the order of kGuideEventNames, or an event would carry another one's
    // name.
    onGuideAppearing = Kelto::New<E>(Kelto::Str(L::kGuideEventNames[0]));
    onGuideDisappeared = Kelto::New<E>(Kelto::Str(L::kGuideEventNames[1]));
    onBuildingShowed = Kelto::New<E>(Kelto::Str(L::kGuideEventNames[2]));
}

GuideEvents* GuideEvents::get_INS()
{
    if (INS == nullptr)
        INS = Kelto::New<GuideEvents>();
    return INS;
}

void Guide::CheckLevel()
{
    // Without the test for 0, a guide with no such level would end at once, as a level of 0 or
    // more would reach it.
    if (completedLevel != 0 && domain::DomainHost::GetPlayerLevel() >= completedLevel)
        state = GuideState::END;
}

void Guide::InitProgress(int32_t value)
{
    // These values are taken before the range check, which would end the guide for -2 and -1.
    // UNDER_WAY is not among them because its number, 0, means here that the first main step is
    // finished.
    if (value == static_cast<int32_t>(GuideState::UNSTART) || value == static_cast<int32_t>(GuideState::STARTING) ||
        value == static_cast<int32_t>(GuideState::END))
    {
        state = static_cast<GuideState>(value);
        return;
    }
    // A saved step past the list would resume at no step.
    if (value < 0 || value > CountOf(stepIDs) - 2)
    {
        // With five steps the highest value let through is 3, as 4 is the last index and has no
        // step after it. progress keeps its old value on this path.
        state = GuideState::END;
        return;
    }
    // With completeProgress 4, a value of 2 goes on and 3 ends the guide, even if a fifth step is
    // left.
    if (value < completeProgress - 1)
        state = CountOf(defaultStepIDs) > 0 ? GuideState::STARTING : GuideState::UNDER_WAY;
    else
        state = GuideState::END;
    progress = value + 1;
}

int32_t Guide::get_CurStepID()
{
    // The bounds are tested here because the State and Progress setters take whatever they are
    // given.
    if (state == GuideState::UNDER_WAY && progress >= 0 && progress < CountOf(stepIDs))
        return stepIDs->get_Item(progress);
    if (state == GuideState::STARTING && defaultProgress >= 0 && defaultProgress < CountOf(defaultStepIDs))
        return defaultStepIDs->get_Item(defaultProgress);
    return 0;
}

void Guide::DoNext()
{
    if (state == GuideState::STARTING)
    {
        // progress stays put meanwhile, so a resumed guide still knows its main step when the
        // default steps are over.
        defaultProgress += 1;
        if (defaultProgress == CountOf(defaultStepIDs))
            state = GuideState::UNDER_WAY;
    }
    else if (state == GuideState::UNDER_WAY)
        progress += 1;
    // After the last of five steps progress is 5 and the guide ends. With no main steps it ends at
    // the first call.
    if (progress >= CountOf(stepIDs))
        state = GuideState::END;
}

System::String* Guide::Change2RemoteDB()
{
    // While under way this is the index of the current step, which InitProgress reads as finished:
    // saved at 2, the guide resumes at 3. Whether the text is made before or after DoNext
    // therefore decides where it resumes.
    const int32_t value = state == GuideState::UNDER_WAY ? progress : static_cast<int32_t>(state);
    return Kelto::Str(std::to_string(id) + "," + std::to_string(value));
}

vask::core::LuaObject* Guide::GetLua()
{
    if (lua == nullptr)
        lua = vask::core::LuaObject::NewObject(vask::core::LuaClass::LoadClass(Kelto::Str(L::kGuideLuaClass)));
    return lua;
}

bool Guide::get_Satisfy()
{
    return AskRule(&Guide::GetLua, conditionName, conditionFailed, L::kGuideConditionPrefix, id);
}

vask::core::LuaObject* GuideStep::GetLua()
{
    if (lua == nullptr)
        lua = vask::core::LuaObject::NewObject(vask::core::LuaClass::LoadClass(Kelto::Str(L::kGuideStepLuaClass)));
    return lua;
}

bool GuideStep::get_Satisfy()
{
    // The prefix is the one guides use too; the function is looked up on the step's Lua object,
    // not the guide's.
    return AskRule(&GuideStep::GetLua, conditionName, conditionFailed, L::kGuideConditionPrefix, ID);
}

bool GuideStep::get_Completed()
{
    return AskRule(&GuideStep::GetLua, completedName, completedFailed, L::kGuideCompletedPrefix, ID);
}

ZuvOperationType GuideStep::GetOperationType()
{
    System::String* name = OperationType;
    // Answered before ToEnum, which would otherwise be handed a name that is not there.
    if (name == nullptr || name->get_Length() == 0)
        return ZuvOperationType::NONE;
    return util::Enums::ToEnum<ZuvOperationType>(name);
}

void GuideStep::DoStep()
{
    const ZuvOperationType type = GetOperationType();
    if (type == ZuvOperationType::NONE)
        return;
    // The operation runs before the sound, so if it throws, no sound is played.
    ZuvOperation::DoGuideOpertion(type, OperationParam);
    System::String* sound = UIEffectName;
    if (ZuvOperation::NeedMusic(type) && sound != nullptr && Zuv::AudioManager != nullptr)
        Zuv::AudioManager->PlayAudio(sound, false);
}

GuideDisplayType GuideStep::GetDisplayType()
{
    return util::Enums::ToEnum<GuideDisplayType>(DisplayType);
}

bool GuideStep::get_SaveStep()
{
    return Strings::ParseBooleanWord(Save);
}

GuideRemoteData::Values* GuideRemoteData::Parse(System::String* text)
{
    // The result is never null: missing or empty text gives an empty map.
    auto* values = Kelto::New<Values>();
    if (text == nullptr)
        return values;
    const std::string all = text->ToUTF8();
    if (all.empty())
        return values;
    bool haveKey = false;
    int32_t key = 0;
    size_t at = 0;
    for (;;)
    {
        const size_t comma = all.find(',', at);
        // After a trailing comma, at equals the text's length; substr then gives an empty part,
        // which is reported below.
        const std::string part = all.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        int32_t number = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), number);
        // from_chars stops at the first foreign character, so the end test is what refuses 12x. A
        // number too large for 32 bits sets error. Pairs stored before the bad part are kept.
        if (error != std::errc() || end != part.data() + part.size() || part.empty())
        {
            LudraEngine::Debug::LogError(Kelto::Str("The stored guide progress \"" + all + "\" holds \"" + part +
                                                    "\", which is no number; the rest is left out"));
            break;
        }
        // Parts alternate between key and value: in 12,3,7 the 3 is stored under 12, and 7 stays a
        // key without a value. set_Item overwrites, so 12,3,12,99 leaves 99.
        if (haveKey)
            values->set_Item(key, number);
        else
            key = number;
        haveKey = !haveKey;
        if (comma == std::string::npos)
            break;
        at = comma + 1;
    }
    return values;
}

// The names are listed by hand, so an enumerator added in the header needs an entry here as well.
KELTO_DEFINE_ENUM_MEMBERS(GuideState, ::Kelto::kGameAssembly, "vask.zuv.basal", "GuideState",
                          ::Kelto::Member("UNSTART", GuideState::UNSTART), ::Kelto::Member("STARTING", GuideState::STARTING),
                          ::Kelto::Member("UNDER_WAY", GuideState::UNDER_WAY), ::Kelto::Member("END", GuideState::END))
KELTO_DEFINE_ENUM_MEMBERS(GuideDisplayType, ::Kelto::kGameAssembly, "vask.zuv.basal", "GuideDisplayType",
                          ::Kelto::Member("NONE", GuideDisplayType::NONE),
                          ::Kelto::Member("FUN_OPEN_GUIDE", GuideDisplayType::FUN_OPEN_GUIDE),
                          ::Kelto::Member("EMPTY", GuideDisplayType::EMPTY),
                          ::Kelto::Member("IDENTIFY_GUIDE", GuideDisplayType::IDENTIFY_GUIDE),
                          ::Kelto::Member("FINGER_GUIDE", GuideDisplayType::FINGER_GUIDE))
}  // namespace vask::zuv::basal

KELTO_DEFINE(vask::zuv::basal::GuideArgs)
KELTO_DEFINE(vask::zuv::basal::GuideEvents)
KELTO_DEFINE(vask::zuv::basal::Guide)
KELTO_DEFINE(vask::zuv::basal::IntroduceParam)
KELTO_DEFINE(vask::zuv::basal::GuideStepParam)
KELTO_DEFINE(vask::zuv::basal::GuideStep)
KELTO_DEFINE(vask::zuv::basal::GuideRemoteData)
