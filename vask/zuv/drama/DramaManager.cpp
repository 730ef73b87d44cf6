/*
 * Plays the story group by group and stores how far it has got. The manager loads the progress,
 * makes the group at that index and runs a fiber that waits for the group's criteria; once these
 * are met, a second fiber plays its scenes in turn, each waiting for its own criteria before its
 * actions. The end of a group, or a skip, saves the next index and starts the next group. Fibers
 * can finish inside RunFiber, so the manager sets its state before that call and checks it again
 * afterwards.
 */
#include "vask/zuv/drama/DramaManager.h"

#include <algorithm>
#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/Time.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/fiber/Fiber.h"
#include "vask/zuv/basal/server/RemoteDBManager.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/drama/DramaKinds.h"
#include "vask/zuv/drama/DramaModels.h"
#include "vask/zuv/drama/ZuvDramaLiterals.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/util/JsonUtil.h"

namespace vask::zuv::drama
{
namespace L = LudraLiterals;
using basal::FiberJoin;
using basal::RemoteDBType;
using System::Collections::IEnumerator;

namespace
{
std::string Text(System::String* text)
{
    return text != nullptr ? text->ToUTF8() : std::string();
}

void Log(const char* what, System::String* desc)
{
    LudraEngine::Debug::Log(Kelto::Str(std::string(what) + Text(desc)));
}

void PassOver(System::String* desc, const Kelto::ScriptThrow& e)
{
    LudraEngine::Debug::LogError(Kelto::Str("Drama " + Text(desc) + ": a step failed and is passed over: " +
                                            Text(e.Get() != nullptr ? e.Get()->get_Message() : nullptr)));
}

// An error inside a criterion's or an action's steps is logged with the
// scene's description; the criterion counts as met, the action as finished,
// and the scene goes on.
Kelto::Enumerator Guarded(Kelto::Ref<IEnumerator> steps, Kelto::Ref<System::String> desc)
{
    // Drives the inner steps by hand, one MoveNext at a time, because a yielded enumerator would
    // be stepped by the caller, outside any try in this body.
    for (;;)
    {
        bool more = false;
        try
        {
            more = steps->MoveNext();
        }
        catch (const Kelto::ScriptThrow& e)
        {
            PassOver(desc, e);
            co_return;
        }
        if (!more)
            co_return;
        co_yield steps->get_Current();
    }
}

// An action started when its delay has passed: most kinds act as their
// Run is called (a battle made or closed, a curtain shown), so Run itself
// waits for the fiber's start; one that raises there is passed over as a
// failing step is.
Kelto::Enumerator GuardedAction(Kelto::Ref<DramaAction> action, Kelto::Ref<System::String> desc)
{
    Kelto::Ref<IEnumerator> steps;
    try
    {
        steps = action->Run();
    }
    catch (const Kelto::ScriptThrow& e)
    {
        PassOver(desc, e);
        co_return;
    }
    // Null steps mean that the Run call itself finished the action.
    if (steps != nullptr)
        co_yield static_cast<IEnumerator*>(Guarded(steps, desc));
}

ZuvDramaModelOwner* Scenes()
{
    return basal::domain::DomainUtil::GD<ZuvDramaModelOwner>();
}
}  // namespace

// --- events

void DramaEvents::Ctor()
{
    onAfterDrama = Kelto::New<AfterDrama>(Kelto::Str(L::kDramaEventNames[0]));
    onAfterGroup = Kelto::New<AfterGroup>(Kelto::Str(L::kDramaEventNames[1]));
}

DramaEvents* DramaEvents::get_INS()
{
    if (INS == nullptr)
        INS = Kelto::New<DramaEvents>();
    return INS;
}

// --- progress

DramaRemoteData* DramaRemoteData::Load(int32_t groupCount)
{
    basal::RemoteDBManager* store = Zuv::RemoteDBManager;
    // A new record made here keeps its default for first; a stored entry, readable or not, has it
    // cleared below.
    if (store == nullptr || !store->HasRemoteDB(RemoteDBType::DRAMA))
        return Kelto::New<DramaRemoteData>();
    System::String* text = store->GetRemoteDB(RemoteDBType::DRAMA);
    DramaRemoteData* data = nullptr;
    try
    {
        data = util::JsonUtil::ToObject<DramaRemoteData>(text);
    }
    catch (const Kelto::ScriptThrow&)
    {
        data = nullptr;
    }
    if (data == nullptr)
    {
        LudraEngine::Debug::LogError(Kelto::Str("The stored story progress \"" + Text(text) +
                                                "\" is no record; the story starts at its first group"));
        data = Kelto::New<DramaRemoteData>();
    }
    data->first = false;
    // The index names the group to play next, and groupCount itself is allowed, meaning all are
    // played: with 5 groups a stored 9 becomes 5 and a stored -1 becomes 0. The inner max keeps
    // the upper bound from falling below the lower, which std::clamp does not permit.
    data->LastGroupIndex = std::clamp(data->LastGroupIndex, 0, std::max(groupCount, 0));
    return data;
}

void DramaRemoteData::Save()
{
    if (basal::RemoteDBManager* store = Zuv::RemoteDBManager)
        store->ChangeRemoteDB(RemoteDBType::DRAMA, util::JsonUtil::ToJson(this));
}

// --- a scene

Drama* Drama::Create(ZuvDramaModel* model, int32_t groupID)
{
    auto* drama = Kelto::New<Drama>();
    drama->model = Kelto::NotNull(model);
    drama->groupID = groupID;
    // Actions are made now, so Skip can reach them before the scene has played; criteria are made
    // only as the wait begins. A row without actions leaves actionList null, which the methods
    // below test for.
    if (ActionInfos* rows = model->GetActionInfos(); rows != nullptr && rows->get_Count() > 0)
    {
        drama->actionList = Kelto::New<Actions>();
        for (int32_t i = 0; i < rows->get_Count(); ++i)
            drama->actionList->Add(Kelto::NotNull(rows->get_Item(i))->CreateAction());
    }
    return drama;
}

int32_t Drama::get_ID()
{
    return Kelto::NotNull(model)->get_ID();
}

System::String* Drama::get_Desc()
{
    return Kelto::NotNull(model)->get_Desc();
}

IEnumerator* Drama::WaitCriterias()
{
    Kelto::Ref<Drama> self = this;
    // The lambda captures nothing and takes the scene as a parameter: a coroutine keeps its
    // parameters in its own frame, while captures would be gone with the lambda object when this
    // method returns. The other coroutine lambdas here follow the same form.
    return static_cast<IEnumerator*>([](Kelto::Ref<Drama> scene) -> Kelto::Enumerator {
        // A scene without actions plays at once, whatever it waits for.
        if (scene->actionList == nullptr || scene->actionList->get_Count() == 0)
            co_return;
        CriteriaInfos* rows = scene->model->GetCriteriaInfos();
        for (int32_t i = 0; rows != nullptr && i < rows->get_Count(); ++i)
        {
            DramaCriteria* criterion = Kelto::NotNull(rows->get_Item(i))->CreateCriteria();
            co_yield FiberJoin::Create(static_cast<IEnumerator*>(Guarded(criterion->Wait(), scene->get_Desc())));
        }
    }(self));
}

IEnumerator* Drama::Action()
{
    Kelto::Ref<Drama> self = this;
    return static_cast<IEnumerator*>([](Kelto::Ref<Drama> scene) -> Kelto::Enumerator {
        if (scene->actionList == nullptr)
            co_return;
        for (int32_t i = 0; i < scene->actionList->get_Count(); ++i)
        {
            DramaAction* action = scene->actionList->get_Item(i);
            // Milliseconds become seconds, multiplied by the time scale of this moment: a delay of
            // 1500 at scale 2 gives 1.5 * 2 = 3.0, and at scale 0 the delay is 0.
            const float delay = static_cast<float>(action->get_Delay()) / 1000.0f * LudraEngine::Time::get_timeScale();
            co_yield FiberJoin::Create(static_cast<IEnumerator*>(GuardedAction(action, scene->get_Desc())))->SetDelay(delay);
        }
    }(self));
}

void Drama::Skip()
{
    for (int32_t i = 0; actionList != nullptr && i < actionList->get_Count(); ++i)
        actionList->get_Item(i)->Skip();
}

// --- a group

DramaGroup* DramaGroup::Create(ZuvDramaGroupModel* model)
{
    auto* group = Kelto::New<DramaGroup>();
    group->model = Kelto::NotNull(model);
    return group;
}

int32_t DramaGroup::get_ID()
{
    return Kelto::NotNull(model)->get_ID();
}

System::String* DramaGroup::get_Desc()
{
    return Kelto::NotNull(model)->get_Desc();
}

// The callback comes when the group's last open criterion is met, or in the first step when the
// group has none.
IEnumerator* DramaGroup::WaitCriterias(Callback* callback)
{
    Kelto::Ref<DramaGroup> self = this;
    Kelto::Ref<Callback> done = callback;
    return static_cast<IEnumerator*>([](Kelto::Ref<DramaGroup> group, Kelto::Ref<Callback> call) -> Kelto::Enumerator {
        CriteriaInfos* rows = group->model->GetCriteriaInfos();
        if (rows == nullptr || rows->get_Count() == 0)
        {
            call->Invoke(group);
            co_return;
        }
        Kelto::Ref<Pending> pending = Kelto::New<Pending>();
        // All criteria go into pending before the first wait starts. Added one by one, a criterion
        // met at once would empty the set and invoke the callback while others were still to be
        // made.
        for (int32_t i = 0; i < rows->get_Count(); ++i)
            pending->Add(Kelto::NotNull(rows->get_Item(i))->CreateCriteria());
        // The loop below walks a copy because met criteria leave pending meanwhile: with A and B,
        // if A is met in its first step, pending holds B alone, index 1 is past its end and B
        // would not be waited for.
        auto* each = Kelto::New<Pending>();
        for (int32_t i = 0; i < pending->get_Count(); ++i)
            each->Add(pending->get_Item(i));
        Kelto::Ref<Pending> copy = each;
        for (int32_t i = 0; i < copy->get_Count(); ++i)
        {
            Kelto::Ref<DramaCriteria> criterion = copy->get_Item(i);
            co_yield FiberJoin::Create(static_cast<IEnumerator*>(
                [](Kelto::Ref<DramaGroup> g, Kelto::Ref<DramaCriteria> c, Kelto::Ref<Pending> set, Kelto::Ref<Callback> cb) -> Kelto::Enumerator {
                    co_yield static_cast<IEnumerator*>(Guarded(c->Wait(), g->get_Desc()));
                    set->Remove(c.Get());
                    if (set->get_Count() == 0)
                        cb->Invoke(g);
                }(group, criterion, pending, call)));
        }
    }(self, done));
}

IEnumerator* DramaGroup::Action()
{
    Kelto::Ref<DramaGroup> self = this;
    return static_cast<IEnumerator*>([](Kelto::Ref<DramaGroup> group) -> Kelto::Enumerator {
        DramaEvents* events = DramaEvents::get_INS();
        ZuvDramaModelOwner* owner = Scenes();
        ZuvDramaModelOwner::Models* rows = owner != nullptr ? owner->GetModelsByGroupID(group->get_ID()) : nullptr;
        // A group without scene rows still triggers the after-group event, so listeners see it
        // end.
        if (rows == nullptr)
        {
            events->onAfterGroup->Trigger(group, nullptr);
            co_return;
        }
        auto* player = Kelto::NotNull(basal::domain::DomainUtil::GD<player::Player>());
        // Scenes that do not suit the player's gender are left out here, so they neither wait nor
        // trigger onAfterDrama.
        group->dramaQueue = Kelto::New<Queue>();
        for (int32_t i = 0; i < rows->get_Count(); ++i)
            if (ZuvDramaModel* row = rows->get_Item(i); row->CheckLordGender(player->get_Gender()))
                group->dramaQueue->Add(Drama::Create(row, group->get_ID()));
        const bool skippable = group->model->get_CanBeSkipped();
        if (skippable)
            Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(basal::ViewKeys::SKIP_BOX), nullptr);
        // A scene stays at the head while it waits and plays, and is removed after its event. Skip
        // works from the head, so it still finds a scene that was cut short but not one that has
        // ended.
        while (group->dramaQueue->get_Count() > 0)
        {
            Kelto::Ref<Drama> scene = group->dramaQueue->get_Item(0);
            co_yield scene->WaitCriterias();
            Log("Drama starts: ", scene->get_Desc());
            co_yield scene->Action();
            events->onAfterDrama->Trigger(scene, nullptr);
            Log("Drama ends: ", scene->get_Desc());
            group->dramaQueue->RemoveAt(0);
        }
        if (skippable)
            Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(basal::ViewKeys::SKIP_BOX));
        events->onAfterGroup->Trigger(group, nullptr);
    }(self));
}

// Ends the group in place of Action, whose fiber must be stopped first, since both empty the same
// queue and both trigger the after-group event. Scenes not yet begun also get their Skip and
// onAfterDrama.
void DramaGroup::Skip()
{
    DramaEvents* events = DramaEvents::get_INS();
    // Before the queue is built nothing was shown: the group only counts as played.
    if (dramaQueue != nullptr)
    {
        while (dramaQueue->get_Count() > 0)
        {
            Drama* scene = dramaQueue->get_Item(0);
            scene->Skip();
            events->onAfterDrama->Trigger(scene, nullptr);
            dramaQueue->RemoveAt(0);
        }
    }
    events->onAfterGroup->Trigger(this, nullptr);
}

// --- the manager

DramaManager* DramaManager::Create()
{
    auto* manager = Kelto::New<DramaManager>();
    manager->Init();
    return manager;
}

void DramaManager::Init()
{
    modelOwner = basal::domain::DomainUtil::GD<ZuvDramaGroupModelOwner>();
    data = DramaRemoteData::Load(modelOwner != nullptr ? modelOwner->get_Count() : 0);
    // The application ended while a group played: that group counts as played.
    if (data->get_IsInAction())
    {
        // Saved at once, so that another restart does not move on again: a stored 2 that was in
        // action becomes 3, not in action.
        data->set_LastGroupIndex(data->get_LastGroupIndex() + 1);
        data->set_IsInAction(false);
        data->Save();
    }
}

bool DramaManager::get_First()
{
    return Kelto::NotNull(data)->IsFirst();
}

int32_t DramaManager::get_CurrGroupIndex()
{
    return Kelto::NotNull(data)->get_LastGroupIndex();
}

// Create does not begin playing; this call does. When no group has the stored index, nothing
// starts.
void DramaManager::Start()
{
    if (modelOwner == nullptr || !modelOwner->HasGroup(data->get_LastGroupIndex()))
        return;
    currGroup = DramaGroup::Create(modelOwner->GetGroup(data->get_LastGroupIndex()));
    StartGroup();
}

void DramaManager::StartGroup()
{
    Kelto::Ref<DramaGroup> group = currGroup;
    auto* callback = DramaGroup::Callback::FromLambda([this](DramaGroup* met) { WaitCriteriasCallback(met); });
    // Set before RunFiber, because the callback may come during that call and clear it; set
    // afterwards, it would mark a group that already plays as waiting.
    waiting = true;
    const uint32_t id = Zuv::RunFiber(group->WaitCriterias(callback));
    // A group without criteria starts playing inside the fiber's first step
    // (and may even have ended and started the next): the id is kept only
    // while this group still waits.
    if (currGroup == group && waiting)
        waitID = id;
}

void DramaManager::WaitCriteriasCallback(DramaGroup* group)
{
    // Each group is a new object, so comparing pointers drops a late call from a group that was
    // skipped.
    if (group != currGroup)
        return;
    waiting = false;
    // With this id cleared, a later Skip takes the action branch.
    waitID = 0;
    const uint32_t id = Zuv::RunFiber(static_cast<IEnumerator*>(DoDramaGroupAction()));
    // The same: a group that ended in the first step has moved on.
    if (currGroup == group)
        actionID = id;
}

Kelto::Enumerator DramaManager::DoDramaGroupAction()
{
    Kelto::Ref<DramaGroup> group = currGroup;
    // Saved before the first scene, as this flag is what Init finds if the application ends during
    // the group.
    data->set_IsInAction(true);
    data->Save();
    Log("Drama group starts: ", group->get_Desc());
    co_yield group->Action();
    Log("Drama group ends: ", group->get_Desc());
    // Cleared before NextDrama, which can start the next group and store that group's id within
    // the same call.
    actionID = 0;
    NextDrama();
}

// The new index is saved before the next group starts. After the last group currGroup stays null,
// so the callback of an old group matches nothing.
void DramaManager::NextDrama()
{
    data->set_LastGroupIndex(data->get_LastGroupIndex() + 1);
    data->set_IsInAction(false);
    data->Save();
    currGroup = nullptr;
    if (modelOwner != nullptr && modelOwner->HasGroup(data->get_LastGroupIndex()))
    {
        currGroup = DramaGroup::Create(modelOwner->GetGroup(data->get_LastGroupIndex()));
        StartGroup();
    }
}

void DramaManager::Skip()
{
    if (waitID != 0)
    {
        Zuv::StopFiber(waitID);
        waitID = 0;
    }
    if (actionID != 0)
    {
        // The fiber is stopped before the group is skipped, or it could go on with the queue that
        // Skip empties.
        Zuv::StopFiber(actionID);
        if (currGroup != nullptr)
            currGroup->Skip();
        actionID = 0;
    }
    // A stopped group does not reach its own CloseView, so the box is closed here.
    if (basal::ViewManager* views = Zuv::get_ViewManager())
        views->CloseView(Kelto::Str(basal::ViewKeys::SKIP_BOX));
    NextDrama();
}

DramaManager* DramaManager::get_Current()
{
    // Zuv hands the manager out as a plain object, hence the cast. The result is null while there
    // is no manager, which the skip button's handler does not accept.
    System::Object* current = Zuv::get_DramaManager();
    return current != nullptr ? Kelto::Cast<DramaManager>(current) : nullptr;
}

void SkipDramaBoxController::SkipBtnClickHandler()
{
    Kelto::NotNull(DramaManager::get_Current())->Skip();
}

// --- the tables

namespace
{
template <class Owner>
Owner* ReadTable(const char* name)
{
    // A missing table is raised inside the try, so it ends like one that does not parse: logged
    // with the table's name, and null returned instead of an exception.
    try
    {
        System::String* text = basal::domain::DomainHost::GetConfigText(Kelto::Str(name));
        if (text == nullptr)
            Kelto::Raise<System::ArgumentException>("there is no such table");
        return Kelto::NotNull(util::JsonUtil::ToObject<Owner>(text));
    }
    catch (const Kelto::ScriptThrow& e)
    {
        LudraEngine::Debug::LogError(Kelto::Str(std::string("The table ") + name + " does not read: " +
                                                Text(e.Get() != nullptr ? e.Get()->get_Message() : nullptr)));
        return nullptr;
    }
}
}  // namespace

ZuvDramaGroupModelOwner* DramaTables::ReadGroups()
{
    return ReadTable<ZuvDramaGroupModelOwner>(L::kDramaGroupTableName);
}

ZuvDramaModelOwner* DramaTables::ReadScenes()
{
    return ReadTable<ZuvDramaModelOwner>(L::kDramaTableName);
}
}  // namespace vask::zuv::drama

KELTO_DEFINE(vask::zuv::drama::DramaEvents)
KELTO_DEFINE(vask::zuv::drama::DramaRemoteData)
KELTO_DEFINE(vask::zuv::drama::Drama)
KELTO_DEFINE(vask::zuv::drama::DramaGroup)
KELTO_DEFINE(vask::zuv::drama::DramaManager)
KELTO_DEFINE(vask::zuv::drama::SkipDramaBoxController)
KELTO_DEFINE(vask::zuv::drama::DramaTables)
