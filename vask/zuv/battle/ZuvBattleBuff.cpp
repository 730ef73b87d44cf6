/*
 * Makes buffs from their rows, answers questions about their statuses, and takes them off their
 * holder when they end. Build takes a spare buff from the holder or creates one, fills in its
 * statuses and calls Init. A BuffGuardian then listens to the buff's update point and finish
 * event, and removes the buff from the holder by ID once it stops working or finishes. Dispose
 * empties a buff but leaves its first two statuses, its finish event and its guardian in place,
 * and the next Build and guardian Create pick these up again.
 */
#include "vask/zuv/battle/ZuvBattleBuff.h"

#include <string>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoRefill.h"
#include "vask/zuv/battle/BattleUtil.h"
#include "vask/zuv/battle/FireBout.h"
#include "vask/zuv/battle/SkillFirer.h"
#include "vask/zuv/battle/ZuvBattler.h"
#include "vask/zuv/battle/skill/BuffModel.h"
#include "vask/zuv/battle/skill/BuffStatusType.h"
#include "vask/zuv/battle/skill/BuffType.h"

namespace vask::zuv::battle
{
namespace
{
// A spare buff is old memory, where each changed pointer costs the
// collector's barrier; its holder and often its row stay the same.
template <class T>
void StoreIfChanged(Kelto::Ref<T>& slot, T* value)
{
    if (slot.Get() != value)
        slot = value;
}
}  // namespace

ZuvBattleBuff* ZuvBattleBuff::OfOther(BattleBuff* buff)
{
    // Every buff kind derives from this class and says so by a virtual;
    // else a walk up the class records finds it without the C++ cast, whose
    // type names compare as text.
    if (Kelto::IsSubclassOf(buff->GetKeltoClass(), KeltoStaticClass()))
        return static_cast<ZuvBattleBuff*>(buff);
    return Kelto::Cast<ZuvBattleBuff>(buff);
}

void ZuvBattleBuff::Ctor()
{
    // Marks a buff that Build has not given a kind yet; Build writes the kind number by which it
    // also asks the holder for a spare.
    spareKind = -1;
}

void ZuvBattleBuff::MakeFinishEvent()
{
    // Dispose sets the emptied event aside in spareFinish. It is moved back, not shared, so only
    // one of the two fields holds it at a time.
    if (spareFinish != nullptr)
    {
        onFinish = spareFinish;
        spareFinish = nullptr;
        return;
    }
    if (s_FinishName == nullptr)
        s_FinishName = Kelto::Str("BuffFinish");
    onFinish = FinishEvent::NewOwned(s_FinishName.Get());
}

bool ZuvBattleBuff::get_Working()
{
    // With a MaxRound of 3 the buff works at rounds 0, 1 and 2 and is over at 3; with 0 it never
    // works.
    return currRound < Kelto::NotNull(model)->MaxRound;
}

bool ZuvBattleBuff::CheckValid(SkillFirer* release)
{
    return Kelto::NotNull(model)->CheckValid(target, release);
}

// The answer is kept in steadiness: 0 is not asked yet, 1 steady, 2 not steady. Asking before the
// statuses are made would store 2, and Build clears the stored answer only when a spare buff gets
// a different row.
bool ZuvBattleBuff::HasSteadyValues()
{
    // Asked once the buff is held, when its row and statuses are set.
    if (steadiness != 0)
        return steadiness == 1;
    bool steady = model != nullptr && model->IsAlwaysValid() && statusesMade;
    for (int32_t i = 0, n = steady ? statusCount : 0; i < n && steady; ++i)
    {
        skill::BuffStatus* status = StatusAt(i);
        skill::BuffStatusType* type = Kelto::NotNull(status->get_Type());
        // A kind with an ID outside 1 to 76 counts as steady without being asked; one unsteady
        // status ends the loop and decides for the whole buff.
        steady = type->get_ID() < 1 || type->get_ID() > 76 || type->HasSteadyValue(status);
    }
    steadiness = steady ? 1 : 2;
    return steady;
}

// False means CheckEnergy can only answer true, so a caller may leave that call out. A buff
// without a row answers true here.
bool ZuvBattleBuff::MayBeSpent()
{
    return model == nullptr || model->RemoveByDead;
}

// A row with RemoveByDead ties the buff to the life of its releaser, not of its holder. The firer
// is read only for such rows, so other buffs can do without one.
bool ZuvBattleBuff::CheckEnergy()
{
    if (!Kelto::NotNull(model)->RemoveByDead)
        return true;
    auto* releaser = ZuvBattler::Of(Kelto::NotNull(firer)->get_Releaser());
    return releaser->get_Live();
}

skill::BuffStatus* ZuvBattleBuff::GetStatus(skill::StatusKind kind)
{
    const int32_t id = static_cast<int32_t>(kind);
    // MayHold is a quick refusal based on the kinds Build noted; a yes from it is still confirmed
    // by the walk below. Build keeps one status per type, so the walk can stop at the first match.
    if (statusCount == 0 || !MayHold(id))
        return nullptr;
    for (int32_t i = 0, n = statusCount; i < n; ++i)
    {
        skill::BuffStatus* status = StatusAt(i);
        if (status->get_Type()->get_ID() == id)
            return status;
    }
    return nullptr;
}

bool ZuvBattleBuff::HasStatus(skill::StatusKind kind)
{
    return GetStatus(kind) != nullptr;
}

skill::BuffStatusValue ZuvBattleBuff::GetStatusValue(skill::StatusKind kind)
{
    skill::BuffStatus* status = GetStatus(kind);
    // A missing status reads as its kind's default, so callers that must tell the two apart need
    // TryGetStatusValue, which leaves the value untouched and returns false.
    return status != nullptr ? status->GetValue() : skill::BuffStatusType::Get(kind)->get_DefaultValue();
}

bool ZuvBattleBuff::TryGetStatusValue(skill::StatusKind kind, skill::BuffStatusValue& value)
{
    skill::BuffStatus* status = GetStatus(kind);
    if (status == nullptr)
        return false;
    value = status->GetValue();
    return true;
}

bool ZuvBattleBuff::TryGetStatusInt(skill::StatusKind kind, int32_t& value)
{
    skill::BuffStatus* status = GetStatus(kind);
    if (status == nullptr)
        return false;
    skill::BuffStatusType* type = Kelto::NotNull(status->get_Type());
    // Equal IDs do not prove the same type object. The type's own integer read is used only when
    // it is the one registered for the kind; otherwise the full value is converted.
    value = type == skill::BuffStatusType::Get(kind) ? type->GetIntValue(status)
                                                      : skill::BuffStatusType::HeldInt(kind, status->GetValue());
    return true;
}

// Tries three sources in order: the kind's default when there is no status, the integer the type
// can give from its level, and last the status's full value turned into an integer.
int32_t ZuvBattleBuff::StatusInt(skill::StatusKind kind)
{
    skill::BuffStatus* status = GetStatus(kind);
    if (status == nullptr)
        return skill::BuffStatusType::Get(kind)->get_DefaultValue().ToInt();
    int32_t value = 0;
    if (Kelto::NotNull(status->get_Type())->TryLevelInt(status, value))
        return value;
    return status->GetValue().ToInt();
}

bool ZuvBattleBuff::GetUpdatePoint(BattlerEventType& point)
{
    point = Kelto::NotNull(model)->GetUpdatePoint();
    return true;
}

void ZuvBattleBuff::Listen(ZuvBattler* holder, bool add)
{
    // Dispose clears handlerSet, after which this call does nothing, so handlers must be taken off
    // the holder's events before the buff is disposed.
    if (!handlerSet)
        return;
    const auto listen = [&](BattlerEventType type, Handler* each) {
        auto* event = Kelto::NotNull(holder)->GetEvent(type);
        if (add)
            event->Add(each);
        else
            event->Remove(each);
    };
    // The first handler has fields of its own; any further ones lie in two parallel lists, where
    // the same index gives the event type and its handler.
    listen(handlerType, handler);
    for (int32_t i = 0, n = handlers != nullptr ? handlers->get_Count() : 0; i < n; ++i)
        listen(static_cast<BattlerEventType>(handlerTypes->get_Item(i)), handlers->get_Item(i));
}

void ZuvBattleBuff::Dispose()
{
    if (statusesMade)
    {
        // The disposed statuses stay in status0 and status1 so that Build can refill them; a count
        // of 0 is what hides them until then. Those past the second are let go. A second Dispose
        // skips this block because statusesMade is false.
        for (int32_t i = 0, n = statusCount; i < n; ++i)
            StatusAt(i)->Dispose();
        statusCount = 0;
        statusesMade = false;
        statusesPast = nullptr;
    }
    handlerSet = false;
    if (handlers != nullptr)
    {
        handlers->Clear();
        handlerTypes->Clear();
        handlers = nullptr;
        handlerTypes = nullptr;
    }
    if (onFinish != nullptr)
    {
        // Its handlers dropped; its lists and info stay for the next use.
        onFinish->RemoveAll();
        spareFinish = onFinish;
        onFinish = nullptr;
    }
}

int32_t ZuvBattleBuff::get_ItemID()
{
    return Kelto::NotNull(model)->ItemID;
}

// One event entry can serve both only if the buff has a single handler and it waits for the same
// event as the guardian's update. With further handlers the buff has to listen for itself.
bool ZuvBattleBuff::MayShareWith(BuffGuardian* keeper)
{
    return handlerSet && handlers == nullptr && keeper->hasUpdatePoint && keeper->updatePoint == handlerType;
}

ZuvBattleBuff::Handler* ZuvBattleBuff::SharedHandler(BuffGuardian* keeper)
{
    StoreIfChanged(pointGuardian, keeper);
    // The delegate is bound to the buff, not to the guardian, so it is made once and survives
    // reuse; only pointGuardian changes.
    if (pointHandler == nullptr)
        pointHandler = Handler::Bind<&ZuvBattleBuff::OnSharedPoint>(this);
    return pointHandler;
}

void ZuvBattleBuff::OnSharedPoint(Info* info)
{
    // The guardian steps the buff first, then the handler runs, even if that step asked the holder
    // to remove the buff.
    Kelto::NotNull(pointGuardian)->OnUpdate(info);
    Kelto::NotNull(handler)->Invoke(info);
}

bool ZuvBattleBuff::Prelude(Info* info)
{
    ZuvBattlerEventArgs* args = Kelto::NotNull(info)->Args;
    // An event without arguments is checked as one without a firer.
    return CheckValid(args != nullptr ? args->get_Firer() : nullptr);
}

ZuvBattler* ZuvBattleBuff::Holder()
{
    return ZuvBattler::Of(target);
}

BuffGuardian* BuffGuardian::Create(BattleBuff* buff, ZuvBattler* holder)
{
    return Create(buff, Kelto::NotNull(buff)->AsZuvBattleBuff(), holder);
}

BuffGuardian* BuffGuardian::Create(BattleBuff* buff, ZuvBattleBuff* own, ZuvBattler* holder)
{
    // A spare buff brings the guardian it had, disposed with it.
    BuffGuardian* guardian = nullptr;
    // A null buff pointer is the sign that a guardian has been disposed and is free; one still
    // watching a buff must not be taken. After the buff's own guardian come the holder's spare one
    // and last a new one.
    if (own != nullptr)
        if (BuffGuardian* before = own->guardian; before != nullptr && before->buff == nullptr)
            guardian = before;
    if (guardian == nullptr && holder != nullptr)
        guardian = holder->TakeSpareGuardian();
    if (guardian == nullptr)
        guardian = Kelto::New<BuffGuardian>();
    else
        guardian->finished = false;
    // The ID is copied because the guardian removes its buff from the holder by ID, not by
    // pointer.
    guardian->battleBuffID = own != nullptr ? own->buffID : Kelto::NotNull(buff)->get_BattleBuffID();
    Kelto::Refill(guardian, Kelto::Put(guardian->buff, buff), Kelto::Put(guardian->buffTarget, holder));
    BattlerEventType point{};
    guardian->hasUpdatePoint = own != nullptr ? own->GetUpdatePoint(point) : buff->GetUpdatePoint(point);
    guardian->updatePoint = point;
    // A buff without a finish event gets no finish handler, and its guardian then removes it only
    // through OnUpdate.
    if (BattleBuff::FinishEvent* finish = own != nullptr ? own->onFinish.Get() : buff->get_OnFinish())
    {
        if (guardian->finishHandler == nullptr)
            guardian->finishHandler = BattleBuff::FinishEvent::Handler::Bind<&BuffGuardian::OnFinish>(guardian);
        finish->Add(guardian->finishHandler);
    }
    return guardian;
}

void BuffGuardian::Listen(ZuvBattler* holder, bool add)
{
    if (!hasUpdatePoint)
        return;
    auto* event = Kelto::NotNull(holder)->GetEvent(updatePoint);
    // Kept after the first use, so Remove is given the same delegate that Add was.
    if (updateHandler == nullptr)
        updateHandler = Handler::Bind<&BuffGuardian::OnUpdate>(this);
    if (add)
        event->Add(updateHandler);
    else
        event->Remove(updateHandler);
}

void BuffGuardian::OnUpdate(Info*)
{
    // The handlers outlive Dispose, so an event may still reach a guardian that no longer has a
    // buff.
    if (buff == nullptr)
        return;
    buff->Update();
    if (buff->get_Working() || finished)
        return;
    Kelto::NotNull(buffTarget)->RemoveBuff(battleBuffID);
}

void BuffGuardian::OnFinish(BattleBuff::FinishEvent::Info*)
{
    if (buff == nullptr || finished)
        return;
    if (BattleBuff::FinishEvent* finish = buff->get_OnFinish())
        if (finishHandler != nullptr)
            finish->Remove(finishHandler);
    // The holder is read into a local and finished is set before the removal, so an update or
    // finish raised while the buff is being removed does not ask for it a second time.
    ZuvBattler* holder = buffTarget;
    finished = true;
    Kelto::NotNull(holder)->RemoveBuff(battleBuffID);
}

void BuffGuardian::Dispose()
{
    // Clearing buff is what offers this guardian to Create again. Both bound handlers stay for the
    // next use, and finished is reset there, not here.
    buff = nullptr;
    buffTarget = nullptr;
}

// Each setter returns the builder as the next stage's type, which leads callers from row to target
// to firer before Build can be called. Row and target go through a null check; firer and bout are
// stored as given.
builder::SetTargetStage* BattleBuffBuilder::SetBuffModel(skill::ZuvBuffModel* value)
{
    model = Kelto::NotNull(value);
    return this;
}

builder::SetFirerStage* BattleBuffBuilder::SetTarget(Battler* value)
{
    target = Kelto::NotNull(value);
    return this;
}

common::Builder<BattleBuff>* BattleBuffBuilder::SetFirer(SkillFirer* value, FireBout* valueBout)
{
    firer = value;
    bout = valueBout;
    return this;
}

BattleBuff* BattleBuffBuilder::Build()
{
    return Build(model, target, firer, bout);
}

BattleBuff* BattleBuffBuilder::Build(skill::ZuvBuffModel* model, Battler* target, SkillFirer* firer, FireBout* bout)
{
    skill::BuffType* type = Kelto::NotNull(model)->GetBuffType();
    if (type == nullptr)
        Kelto::Raise<System::InvalidOperationException>("Buff row " + std::to_string(model->ItemID) +
                                                        " has no buff type");
    const int32_t buffKind = static_cast<int32_t>(type->get_Kind());
    ZuvBattler* holder = target != nullptr ? target->AsZuvBattler() : nullptr;
    // Without a target, or with one that is no ZuvBattler, there is nobody to ask for a spare and
    // the buff is created new.
    ZuvBattleBuff* buff = holder != nullptr ? holder->TakeSpareBuff(buffKind) : nullptr;
    skill::BuffStatus* spare[2] = {nullptr, nullptr};
    if (buff != nullptr)
    {
        // A spare must have been through Dispose, which set its status count to 0; the round and
        // the noted kinds still stem from its last use and are cleared here.
        buff->currRound = 0;
        // Steadiness follows from the row alone (its bounds, its statuses'
        // kinds and parameters), so a buff built again from its row keeps it.
        if (buff->model.Get() != model)
            buff->steadiness = 0;
        buff->statusKindsLow = 0;
        buff->statusKindsHigh = 0;
        spare[0] = buff->status0;
        spare[1] = buff->status1;
    }
    else
    {
        buff = ZuvBattleBuff::Of(type->CreateBuff());
        buff->spareKind = buffKind;
    }
    // Drawn for reused buffs too, so an ID remembered from the buff's earlier use does not name
    // the new one.
    buff->buffID = BattleUtil::NextBuffID();
    // A spare buff's holder and often its row stay the same; its release
    // changes at every build.
    Kelto::Refill(buff, Kelto::Put(buff->model, model), Kelto::Put(buff->target, target), Kelto::Put(buff->firer, firer),
                  Kelto::Put(buff->bout, bout));
    auto* entries = model->GetStatusInfos();
    const int32_t n = entries != nullptr ? entries->get_Count() : 0;
    buff->statusesMade = true;
    // Sized by entries, not by distinct kinds: five entries give three places, and repeated kinds
    // leave some empty. Readers must stop at statusCount.
    if (n > 2)
        buff->statusesPast = Kelto::Array<skill::BuffStatus*>::New(n - 2);
    for (int32_t i = 0; i < n; ++i)
    {
        skill::ZuvBuffStatusInfo* entry = entries->get_Item(i);
        skill::BuffStatusType* kind = Kelto::NotNull(entry->GetStatusType());
        // Spare statuses go by the entry's place, not by the slot they end up in; only the first
        // two entries can refill one.
        skill::BuffStatus* status = i < 2 && spare[i] != nullptr
                                        ? kind->FillStatus(spare[i], buff, target, entry->Param, firer)
                                        : kind->CreateStatus(buff, target, entry->Param, firer);
        int32_t at = buff->statusCount;
        // A later entry of the same type replaces the earlier status in its slot. Kinds A, A, B
        // end with the second A in slot 0, B in slot 1 and a count of 2.
        for (int32_t j = 0; j < buff->statusCount; ++j)
            if (buff->StatusAt(j)->get_Type() == kind)
            {
                at = j;
                break;
            }
        if (at == buff->statusCount)
            ++buff->statusCount;
        if (at == 0)
            StoreIfChanged(buff->status0, status);
        else if (at == 1)
            StoreIfChanged(buff->status1, status);
        else
            (*buff->statusesPast)[at - 2] = status;
        // GetStatus asks MayHold before it looks at the statuses, so each kind has to be noted as
        // its status goes in.
        buff->NoteKind(kind->get_ID());
    }
    // Runs last, when the row, target, firer, bout and all statuses are in place for it to read.
    buff->Init();
    return buff;
}
}  // namespace vask::zuv::battle

// The names quoted below stand apart from the C++ ones, as SetTarget does for SetTargetStage, so
// renaming a C++ type does not change them.
KELTO_DEFINE(vask::zuv::battle::ZuvBattleBuff)
KELTO_DEFINE(vask::zuv::battle::BuffGuardian)
KELTO_DEFINE(vask::zuv::battle::BattleBuffBuilder)
KELTO_DEFINE_NAMED(vask::zuv::battle::builder::SetBuffModelStage, "vask.zuv.battle.builder", "SetBuffModel")
KELTO_DEFINE_NAMED(vask::zuv::battle::builder::SetTargetStage, "vask.zuv.battle.builder", "SetTarget")
KELTO_DEFINE_NAMED(vask::zuv::battle::builder::SetFirerStage, "vask.zuv.battle.builder", "SetFirer")
template <>
KELTO_DEFINE_NAMED(vask::zuv::common::Builder<vask::zuv::battle::BattleBuff>, "vask.zuv.common", "Builder`1")
