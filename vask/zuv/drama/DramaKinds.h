// What a story scene waits for and what it plays: the bases of the action
// and criterion kinds, and the two named kind tables whose factories build
// them from a row's parameter record. A row's "Type" text is a kind's name.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/util/NamedConstants.h"

namespace vask::zuv::drama
{
class DramaActionParam;
class DramaCriteriaParam;

class DramaAction : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Milliseconds from the start of the scene's action phase to this action's.
    KELTO_PROPERTY_DECL(int32_t, Delay, { return delay; }, { delay = value; })
    // The steps that perform the action; they end when it is finished.
    KELTO_METHOD_DECL(virtual System::Collections::IEnumerator*, Run, ()) = 0;
    // For every action of a skipped scene, whether it has started, runs or
    // has ended: each kind undoes or finishes what it must.
    KELTO_METHOD_DECL(virtual void, Skip, ()) = 0;

    KELTO_MEMBER(int32_t, delay, .Flags(Kelto::kFieldPrivate));
};

class DramaCriteria : public System::Object, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    // Steps that end when the criterion is met.
    KELTO_METHOD_DECL(virtual System::Collections::IEnumerator*, Wait, ()) = 0;
    KELTO_METHOD_DECL(void, Dispose, ()) override {}
};

class DramaActionType : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using CreateActionFunc = Kelto::Delegate<DramaAction*(DramaActionType*, DramaActionParam*)>;
    using IdMap = System::Collections::Generic::Dictionary<int32_t, DramaActionType*>;
    using NameMap = System::Collections::Generic::Dictionary<System::String*, DramaActionType*>;

    // A kind added to both tables; an id or a name taken raises ArgumentException.
    KELTO_METHOD_DECL(static DramaActionType*, Create, (int32_t id, System::String* name, CreateActionFunc* create));
    // KeyNotFoundException for an id or a name no kind has.
    KELTO_METHOD_DECL(static DramaActionType*, ForID, (int32_t id));
    KELTO_METHOD_DECL(static DramaActionType*, ForName, (System::String * name));
    KELTO_METHOD_DECL(int32_t, get_ID, ()) { return id; }
    KELTO_METHOD_DECL(System::String*, GetName, ()) { return name; }
    KELTO_METHOD_DECL(System::String*, ToString, ()) override { return name; }
    KELTO_METHOD_DECL(DramaAction*, CreateAction, (DramaActionParam * param));

    // The shipped kinds, made on the tables' first use.
    KELTO_STATIC_MEMBER(DramaActionType*, DIALOG);
    KELTO_STATIC_MEMBER(DramaActionType*, SCENE_EFFECT);
    KELTO_STATIC_MEMBER(DramaActionType*, PAUSE_BATTLE);
    KELTO_STATIC_MEMBER(DramaActionType*, RESUME_BATTLE);
    KELTO_STATIC_MEMBER(DramaActionType*, TRIGGER_AVATAR);
    KELTO_STATIC_MEMBER(DramaActionType*, CREATE_BATTLE);
    KELTO_STATIC_MEMBER(DramaActionType*, CLOSE_BATTLE);
    KELTO_STATIC_MEMBER(DramaActionType*, CHANGE_BATTLEFIELD_BG);
    KELTO_STATIC_MEMBER(DramaActionType*, SHOW_CURTAIN);
    KELTO_STATIC_MEMBER(DramaActionType*, CLOSE_CURTAIN);
    KELTO_STATIC_MEMBER(DramaActionType*, CHANGE_BATTLEFIELD_BGM);
    KELTO_STATIC_MEMBER(DramaActionType*, SHOW_BATTLE);
    KELTO_STATIC_MEMBER(DramaActionType*, PLAY_AUDIO);
    KELTO_STATIC_MEMBER(DramaActionType*, PRELOAD_AVATAR);
    KELTO_STATIC_MEMBER(DramaActionType*, CHANGE_BATTLE_OPUI_VISIBLE);

    KELTO_STATIC_MEMBER(IdMap*, idMap);
    KELTO_STATIC_MEMBER(NameMap*, nameMap);
    KELTO_MEMBER(int32_t, id, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, name, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(CreateActionFunc*, createActionFunc, .Flags(Kelto::kFieldPrivate));

private:
    static void EnsureKinds();
};

class DramaCriteriaType : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using CreateCriteriaFunc = Kelto::Delegate<DramaCriteria*(DramaCriteriaType*, DramaCriteriaParam*)>;
    using IdMap = System::Collections::Generic::Dictionary<int32_t, DramaCriteriaType*>;
    using NameMap = System::Collections::Generic::Dictionary<System::String*, DramaCriteriaType*>;

    KELTO_METHOD_DECL(static DramaCriteriaType*, Create, (int32_t id, System::String* name, CreateCriteriaFunc* create));
    KELTO_METHOD_DECL(static DramaCriteriaType*, ForID, (int32_t id));
    KELTO_METHOD_DECL(static DramaCriteriaType*, ForName, (System::String * name));
    KELTO_METHOD_DECL(int32_t, get_ID, ()) { return id; }
    KELTO_METHOD_DECL(System::String*, GetName, ()) { return name; }
    KELTO_METHOD_DECL(System::String*, ToString, ()) override { return name; }
    KELTO_METHOD_DECL(DramaCriteria*, CreateCriteria, (DramaCriteriaParam * param));

    // The shipped kinds, made on the tables' first use (the guide's two,
    // GUIDE_APPEARING and GUIDE_DISAPPEARED, are the guide's to add).
    KELTO_STATIC_MEMBER(DramaCriteriaType*, BATTLE_START);
    KELTO_STATIC_MEMBER(DramaCriteriaType*, USE_SKILL_START);
    KELTO_STATIC_MEMBER(DramaCriteriaType*, USE_SKILL_END);
    KELTO_STATIC_MEMBER(DramaCriteriaType*, ROUND_START);
    KELTO_STATIC_MEMBER(DramaCriteriaType*, ROUND_END);
    KELTO_STATIC_MEMBER(DramaCriteriaType*, CHALLENGE_CAMPAIGN);
    KELTO_STATIC_MEMBER(DramaCriteriaType*, WAIT_SELECT_SKILL_START);
    KELTO_STATIC_MEMBER(DramaCriteriaType*, PLAYER_NAME_CREATED);

    KELTO_STATIC_MEMBER(IdMap*, idMap);
    KELTO_STATIC_MEMBER(NameMap*, nameMap);
    KELTO_MEMBER(int32_t, id, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, name, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(CreateCriteriaFunc*, createCriteriaFunc, .Flags(Kelto::kFieldPrivate));

private:
    static void EnsureKinds();
};

// Sounds a scene asks for (the game's audio manager; none, none is played).
class PlayAudioDramaAction : public DramaAction
{
    KELTO_SCRIPT_CLASS(DramaAction)
public:
    KELTO_METHOD_DECL(static PlayAudioDramaAction*, Create, (System::String * audioName));
    KELTO_METHOD_DECL(System::Collections::IEnumerator*, Run, ()) override;
    KELTO_METHOD_DECL(void, Skip, ()) override {}

    KELTO_MEMBER(System::String*, audioName, .Flags(Kelto::kFieldPrivate));

private:
    Kelto::Enumerator Play();
};
}  // namespace vask::zuv::drama

namespace vask::zuv::util
{
template <>
struct NamedConstants<drama::DramaActionType> : std::true_type
{
};
template <>
struct NamedConstants<drama::DramaCriteriaType> : std::true_type
{
};
}  // namespace vask::zuv::util
