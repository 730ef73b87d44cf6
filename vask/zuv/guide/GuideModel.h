// The tutorial guide's rows (vask.zuv.basal): a guide is an ordered list of
// steps, its default steps first whenever it starts or resumes, with its
// run-time progress; a step says where to point, what to show and what the
// game does when it is done. Both come from JSON tables whose keys are the
// properties' names. The saved progress of every guide is one text of
// "id,value" pairs under GUIDE in the player's server-side store.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/core/Event.h"

namespace vask::core
{
class LuaObject;
}

namespace vask::zuv::basal
{
// A guide step that appears, disappears or asks for a building.
class GuideArgs : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(static GuideArgs*, Create, (int32_t guideID, int32_t guideStepID));
    KELTO_METHOD_DECL(int32_t, get_GuideID, ()) { return guideID; }
    KELTO_METHOD_DECL(int32_t, get_GuideStepID, ()) { return guideStepID; }
    KELTO_MEMBER(int32_t, guideID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, guideStepID, .Flags(Kelto::kFieldPrivate));
};

// The guide's events, one set made on first use; the sender is the guide manager.
class GuideEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using E = vask::core::Event<GuideArgs*, System::Object*>;

    void Ctor();
    static GuideEvents* get_INS();
    KELTO_STATIC_MEMBER(GuideEvents*, INS);

    // A step is on screen (or was found done already).
    KELTO_MEMBER(E*, onGuideAppearing);
    // The step is finished.
    KELTO_MEMBER(E*, onGuideDisappeared);
    // The city brings the step's building into view.
    KELTO_MEMBER(E*, onBuildingShowed);
};

enum class GuideState : int32_t
{
    UNSTART = -2,
    STARTING = -1,  // running its default steps
    UNDER_WAY = 0,  // running its main steps
    END = 99,
};
KELTO_ENUM(GuideState)

enum class GuideDisplayType : int32_t
{
    NONE = 0,  // no pointer: the step's operation runs by itself
    FUN_OPEN_GUIDE = 1,
    EMPTY = 2,
    IDENTIFY_GUIDE = 3,
    FINGER_GUIDE = 4,
};
KELTO_ENUM(GuideDisplayType)

class Guide : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Numbers = System::Collections::Generic::List<int32_t>;

    void Ctor() { state = GuideState::UNSTART; }
    KELTO_PROPERTY_DECL(int32_t, ID, { return id; }, { id = value; })
    // A restored guide whose saved step is at or past CompleteProgress - 1 is finished.
    KELTO_PROPERTY_DECL(int32_t, CompleteProgress, { return completeProgress; }, { completeProgress = value; })
    KELTO_PROPERTY_DECL(Numbers*, DefaultStepIDs, { return defaultStepIDs; }, { defaultStepIDs = value; })
    KELTO_PROPERTY_DECL(Numbers*, StepIDs, { return stepIDs; }, { stepIDs = value; })
    // The player's level at which the guide counts as finished unplayed; 0 for none.
    KELTO_PROPERTY_DECL(int32_t, CompletedLevel, { return completedLevel; }, { completedLevel = value; })
    KELTO_PROPERTY_DECL(GuideState, State, { return state; }, { state = value; })
    KELTO_PROPERTY_DECL(int32_t, Progress, { return progress; }, { progress = value; })

    // Finished once the player has reached CompletedLevel (not 0).
    KELTO_METHOD_DECL(void, CheckLevel, ());
    // The guide's saved value: -2, -1 and 99 are states; 0 ... the number of
    // steps - 2 the last finished main step, resumed after the default
    // steps at the next one; any other value ends the guide.
    KELTO_METHOD_DECL(void, InitProgress, (int32_t value));
    // The step shown now; 0 when the guide does not run.
    KELTO_METHOD_DECL(int32_t, get_CurStepID, ());
    KELTO_METHOD_DECL(void, DoNext, ());
    // "id,state", or "id,progress" while under way.
    KELTO_METHOD_DECL(System::String*, Change2RemoteDB, ());
    // The rule scripts' guide object, shared by every guide.
    KELTO_METHOD_DECL(static vask::core::LuaObject*, GetLua, ());
    // The start condition. A rule that is missing or fails answers false
    // (the binding logs it) and is not asked again.
    KELTO_METHOD_DECL(bool, get_Satisfy, ());

    KELTO_MEMBER(GuideState, state, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, defaultProgress, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, id, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, completeProgress, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Numbers*, defaultStepIDs, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Numbers*, stepIDs, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, completedLevel, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, progress, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(vask::core::LuaObject*, lua);
    // The condition's function name, made once (the binding keeps calls by
    // the name's identity); set to none when the rule failed.
    KELTO_MEMBER(System::String*, conditionName, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, conditionFailed, .Flags(Kelto::kFieldPrivate));
};

// Where the introduction box stands and what it says.
class IntroduceParam : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(float, X);
    KELTO_MEMBER(float, Y);
    KELTO_MEMBER(bool, Reversal);
    KELTO_MEMBER(System::String*, Content);
};

class GuideStepParam : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(IntroduceParam*, Introduce);
};

class GuideStep : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Texts = System::Collections::Generic::List<System::String*>;

    KELTO_MEMBER(int32_t, ID);
    KELTO_MEMBER(System::String*, Name);
    // A boolean text (true or false in any case; none reads false).
    KELTO_MEMBER(System::String*, Save);
    // Finishing the step reports it to the game server.
    KELTO_MEMBER(bool, SendData);
    // Brought into view in the city when the step shows.
    KELTO_MEMBER(System::String*, BuildingType);
    KELTO_MEMBER(float, DelayTime);  // ms between the step's mask and the step
    KELTO_MEMBER(System::String*, DisplayType);
    KELTO_MEMBER(bool, Reversal);
    KELTO_MEMBER(float, DisplayScale);
    KELTO_MEMBER(float, DisplayX);
    KELTO_MEMBER(float, DisplayY);
    KELTO_MEMBER(System::String*, OperationType);
    KELTO_MEMBER(Texts*, OperationParam);
    KELTO_MEMBER(System::String*, UIEffectName);
    KELTO_MEMBER(vask::zuv::basal::GuideStepParam*, GuideStepParam);
    KELTO_MEMBER(bool, NeedAnime);

    // ArgumentException for a name no display type has.
    KELTO_METHOD_DECL(GuideDisplayType, GetDisplayType, ());
    // FormatException for a text that is not a boolean.
    KELTO_METHOD_DECL(bool, get_SaveStep, ());
    // The operation the step names (none, or NONE, does nothing); the
    // step's sound with it when the operation asks for one.
    KELTO_METHOD_DECL(void, DoStep, ());
    // The step's operation as named; ArgumentException for a name no
    // operation has. None or empty is NONE.
    KELTO_METHOD_DECL(ZuvOperationType, GetOperationType, ());
    KELTO_METHOD_DECL(static vask::core::LuaObject*, GetLua, ());
    // May be shown now; false for a rule missing or failing, as for a guide.
    KELTO_METHOD_DECL(bool, get_Satisfy, ());
    // Its goal is reached already, so it is passed over.
    KELTO_METHOD_DECL(bool, get_Completed, ());

    KELTO_STATIC_MEMBER(vask::core::LuaObject*, lua);
    KELTO_MEMBER(System::String*, conditionName, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, completedName, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, conditionFailed, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, completedFailed, .Flags(Kelto::kFieldPrivate));
};

// The GUIDE text: guide ids and their saved values, alternately, split by
// commas.
class GuideRemoteData : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Values = System::Collections::Generic::Dictionary<int32_t, int32_t>;
    // Pairs are read until a part is not a 32-bit integer (logged once); an
    // odd last part is dropped; a later pair of a guide wins.
    KELTO_METHOD_DECL(static Values*, Parse, (System::String * text));
};
}  // namespace vask::zuv::basal
