// The story scenes' runtime: the drama-group table is one ordered track a
// player goes through once. The manager takes the group at the saved
// position, waits until all its criteria are met, plays its scenes one after
// another (each waits for its own criteria, then runs its timed actions side
// by side), saves the advanced position in the player's server-side store
// (DRAMA) and goes on with the next group. Everything runs in fibers on the
// main thread.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/core/Event.h"

namespace vask::zuv::drama
{
class DramaAction;
class DramaCriteria;
class Drama;
class DramaGroup;
class ZuvDramaGroupModel;
class ZuvDramaGroupModelOwner;
class ZuvDramaModel;
class ZuvDramaModelOwner;

// The drama events, one set made on first use.
class DramaEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using AfterDrama = vask::core::Event<vask::core::EventArgs*, Drama*>;
    using AfterGroup = vask::core::Event<vask::core::EventArgs*, DramaGroup*>;

    void Ctor();
    static DramaEvents* get_INS();
    KELTO_STATIC_MEMBER(DramaEvents*, INS);

    // After a scene's actions, and for every scene left when its group is skipped.
    KELTO_MEMBER(AfterDrama*, onAfterDrama);
    // When a group has finished or was skipped.
    KELTO_MEMBER(AfterGroup*, onAfterGroup);
};

// The saved progress: JSON {"LastGroupIndex":n,"IsInAction":b} under DRAMA.
class DramaRemoteData : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    void Ctor() { first = true; }
    // A new record when the store holds none; the stored one otherwise. A
    // stored text that is not a record logs one error and counts as group 0
    // played by nobody yet, not a first login; its index is clamped to
    // 0 ... groupCount.
    KELTO_METHOD_DECL(static DramaRemoteData*, Load, (int32_t groupCount));
    KELTO_METHOD_DECL(void, Save, ());
    KELTO_METHOD_DECL(bool, IsFirst, ()) { return first; }
    KELTO_METHOD_DECL(int32_t, get_LastGroupIndex, ()) { return LastGroupIndex; }
    KELTO_METHOD_DECL(void, set_LastGroupIndex, (int32_t value)) { LastGroupIndex = value; }
    KELTO_METHOD_DECL(bool, get_IsInAction, ()) { return IsInAction; }
    KELTO_METHOD_DECL(void, set_IsInAction, (bool value)) { IsInAction = value; }

    KELTO_MEMBER(bool, first, .Flags(Kelto::kFieldPrivate));
    // The table position of the group to play next.
    KELTO_MEMBER(int32_t, LastGroupIndex);
    // True while a group's scenes play.
    KELTO_MEMBER(bool, IsInAction);
};

// One scene of a playing group.
class Drama : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Actions = System::Collections::Generic::List<DramaAction*>;

    KELTO_METHOD_DECL(static Drama*, Create, (ZuvDramaModel * model, int32_t groupID));
    KELTO_METHOD_DECL(int32_t, get_ID, ());
    KELTO_METHOD_DECL(int32_t, get_GroupID, ()) { return groupID; }
    KELTO_METHOD_DECL(System::String*, get_Desc, ());
    // Ends when every criterion is met (at once for a scene without actions).
    KELTO_METHOD_DECL(System::Collections::IEnumerator*, WaitCriterias, ());
    // Every action from one moment, each after its delay in scaled game time.
    KELTO_METHOD_DECL(System::Collections::IEnumerator*, Action, ());
    KELTO_METHOD_DECL(void, Skip, ());

    KELTO_MEMBER(ZuvDramaModel*, model, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Actions*, actionList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, groupID, .Flags(Kelto::kFieldPrivate));
};

class DramaGroup : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Callback = Kelto::Delegate<void(DramaGroup*)>;
    // The front is the scene waited for or played.
    using Queue = System::Collections::Generic::List<Drama*>;
    using Pending = System::Collections::Generic::List<DramaCriteria*>;

    KELTO_METHOD_DECL(static DramaGroup*, Create, (ZuvDramaGroupModel * model));
    KELTO_METHOD_DECL(int32_t, get_ID, ());
    KELTO_METHOD_DECL(System::String*, get_Desc, ());
    // Calls back when the last of the group's criteria is met, whatever their order.
    KELTO_METHOD_DECL(System::Collections::IEnumerator*, WaitCriterias, (Callback * callback));
    // The group's scenes for the player's gender, one after another.
    KELTO_METHOD_DECL(System::Collections::IEnumerator*, Action, ());
    // Every scene left gets its Skip and onAfterDrama, then the group onAfterGroup.
    KELTO_METHOD_DECL(void, Skip, ());
    KELTO_METHOD_DECL(void, Dispose, ()) { model = nullptr; }

    KELTO_MEMBER(ZuvDramaGroupModel*, model, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Queue*, dramaQueue, .Flags(Kelto::kFieldPrivate));
};

class DramaManager : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Made once a login, after the domains and the server-side store are
    // loaded; starts nothing.
    KELTO_METHOD_DECL(static DramaManager*, Create, ());
    // The group at the saved position, if the table has one.
    KELTO_METHOD_DECL(void, Start, ());
    // True when no progress was stored at creation, for the whole login.
    KELTO_METHOD_DECL(bool, get_First, ());
    // Groups below this table position are finished.
    KELTO_METHOD_DECL(int32_t, get_CurrGroupIndex, ());
    // Skips the playing group (the skip box's button).
    KELTO_METHOD_DECL(void, Skip, ());
    // The manager of this login, which the loading stores in the context.
    KELTO_METHOD_DECL(static DramaManager*, get_Current, ());

    KELTO_MEMBER(ZuvDramaGroupModelOwner*, modelOwner, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(DramaGroup*, currGroup, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(DramaRemoteData*, data, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(uint32_t, waitID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(uint32_t, actionID, .Flags(Kelto::kFieldPrivate));
    // True from a group's start until its criteria are met.
    KELTO_MEMBER(bool, waiting, .Flags(Kelto::kFieldPrivate));

private:
    void Init();
    void StartGroup();
    void WaitCriteriasCallback(DramaGroup* group);
    Kelto::Enumerator DoDramaGroupAction();
    void NextDrama();
};

// The skip box's behaviour: its button skips the playing group.
class SkipDramaBoxController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, SkipBtnClickHandler, ());
};

// The two drama tables read into their owners, for the module to register
// as domains. A table that does not read (an unknown kind's name in it, a
// missing table) logs one error and gives none.
class DramaTables : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(static ZuvDramaGroupModelOwner*, ReadGroups, ());
    KELTO_METHOD_DECL(static ZuvDramaModelOwner*, ReadScenes, ());
};
}  // namespace vask::zuv::drama
