// The base of the 25 buff kinds: a buff row placed on one holder by a skill
// release (or by another buff), with one status per kind of the row, the
// handlers the kind registers on the holder's events, a round count advanced
// at the row's update point and a finish signal. The guardian the holder
// makes for each accepted buff counts the update points and removes the buff
// once it stops working or finishes; the builder makes a buff in its stages.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/battle/BattleBuff.h"
#include "vask/zuv/battle/BattleEnums.h"
#include "vask/zuv/battle/builder/BuffBuilderStages.h"
#include "vask/zuv/battle/eventargs/ZuvBattlerEventArgs.h"
#include "vask/zuv/core/Event.h"

namespace vask::zuv::skill
{
class BuffStatus;
class ZuvBuffModel;
}  // namespace vask::zuv::skill

namespace vask::zuv::battle
{
class ZuvBattler;
class BuffGuardian;

class ZuvBattleBuff : public BattleBuff
{
    KELTO_SCRIPT_CLASS(BattleBuff)
public:
    using Info = vask::core::EventInfo<ZuvBattlerEventArgs*, Battler*>;
    using Handler = vask::core::Event<ZuvBattlerEventArgs*, Battler*>::Handler;

    void Ctor();
    // The buff behind the face; InvalidCastException for another kind,
    // NullReferenceException for none.
    // Inline up to the virtual that every buff kind answers.
    static ZuvBattleBuff* Of(BattleBuff* buff)
    {
        if (ZuvBattleBuff* own = Kelto::NotNull(buff)->AsZuvBattleBuff())
            return own;
        return OfOther(buff);
    }
    ZuvBattleBuff* AsZuvBattleBuff() final { return this; }
    // Of for a buff that does not answer the virtual.
    static ZuvBattleBuff* OfOther(BattleBuff* buff);

    int32_t get_BattleBuffID() final { return buffID; }
    // The round count is below the row's MaxRound.
    bool get_Working() override;
    Battler* get_Target() final { return target; }
    SkillFirer* get_Firer() final { return firer; }
    FireBout* get_Bout() final { return bout; }
    void Update() final { ++currRound; }
    // The row's check for the holder and the release. A kind that adds a
    // test of its own answers false from HasSteadyValues.
    bool CheckValid(SkillFirer* firer) override;
    bool HasSteadyValues() override;
    // A row removed by death needs its releaser live.
    bool CheckEnergy() final;
    // A row removed by death (or none, which CheckEnergy refuses).
    bool MayBeSpent() final;
    FinishEvent* get_OnFinish() final { return onFinish; }
    bool HasStatus(skill::StatusKind kind) override;
    // The buff's status value, or the kind's default without one.
    skill::BuffStatusValue GetStatusValue(skill::StatusKind kind) override;
    bool TryGetStatusValue(skill::StatusKind kind, skill::BuffStatusValue& value) override;
    bool TryGetStatusInt(skill::StatusKind kind, int32_t& value) override;
    // GetStatusValue (kind).ToInt(), the kinds' reading of their numbers as
    // they are built, without a value made where the status's number is
    // the shared level function's.
    int32_t StatusInt(skill::StatusKind kind);
    bool GetUpdatePoint(BattlerEventType& point) final;
    void GetStatusKinds(uint64_t& low, uint64_t& high) final
    {
        low = statusKindsLow;
        high = statusKindsHigh;
    }
    void Listen(ZuvBattler* holder, bool add) final;
    // Disposes the statuses and drops the handlers and the finish event.
    // The objects stay with the buff for a later build of its kind
    // (BattleBuffBuilder), which gives them their new row, holder and release.
    void Dispose() final;

    skill::ZuvBuffModel* get_Model() { return model; }
    int32_t get_ItemID();
    int64_t get_ID() { return get_ItemID(); }
    int32_t get_CurrRound() { return currRound; }
    skill::BuffStatus* GetStatus(skill::StatusKind kind);
    int32_t get_StatusCount() { return statusCount; }
    skill::BuffStatus* StatusAt(int32_t i) { return i == 0 ? status0 : i == 1 ? status1 : (*statusesPast)[i - 2]; }
    // Kinds 1 to 76 and 201 to 241 as bits 1 to 76 and 77 to 117.
    static constexpr int32_t KindBit(int32_t kindID) { return kindID < 128 ? kindID : kindID - 124; }
    // Whether a mask of kinds in those bits may hold the kind: one outside them always may.
    static bool KindsMayHold(uint64_t low, uint64_t high, int32_t kindID)
    {
        const int32_t bit = KindBit(kindID);
        if (bit < 0 || bit >= 128)
            return true;
        const uint64_t word = bit < 64 ? low : high;
        return ((word >> (bit % 64)) & 1u) != 0;
    }
    bool MayHold(int32_t kindID) { return KindsMayHold(statusKindsLow, statusKindsHigh, kindID); }
    void NoteKind(int32_t kindID)
    {
        const int32_t bit = KindBit(kindID);
        if (bit < 0 || bit >= 128)
            return;
        if (bit < 64)
            statusKindsLow = statusKindsLow | (uint64_t(1) << bit);
        else
            statusKindsHigh = statusKindsHigh | (uint64_t(1) << (bit - 64));
    }

    // The kind's own reading of its statuses and handlers; a kind that may
    // finish before its rounds are out makes its finish event there.
    virtual void SubInit() = 0;
    void Init() { SubInit(); }

    KELTO_MEMBER(int32_t, buffID);
    KELTO_MEMBER(skill::ZuvBuffModel*, model);
    KELTO_MEMBER(Battler*, target);
    KELTO_MEMBER(SkillFirer*, firer);
    KELTO_MEMBER(FireBout*, bout);
    KELTO_MEMBER(int32_t, currRound);
    // One per kind, in row order; a later entry of a kind replaces an
    // earlier one. Rows carry a few, so a walk is the lookup. The first two
    // sit in the buff itself, which most rows need no more than; the
    // builder makes room for the rest. None once disposed (a count of 0;
    // the first two objects stay for the buff's next build).
    KELTO_MEMBER(int32_t, statusCount);
    KELTO_MEMBER(bool, statusesMade);
    KELTO_MEMBER(skill::BuffStatus*, status0);
    KELTO_MEMBER(skill::BuffStatus*, status1);
    KELTO_MEMBER(Kelto::Array<skill::BuffStatus*>*, statusesPast);
    // A bit per kind the statuses hold (KindBit), so that a battler's value
    // reads pass the buffs without the kind at one test.
    KELTO_MEMBER(uint64_t, statusKindsLow);
    KELTO_MEMBER(uint64_t, statusKindsHigh);
    // HasSteadyValues once asked: 1 steady, 2 not, 0 not asked yet.
    KELTO_MEMBER(int32_t, steadiness);
    KELTO_MEMBER(FinishEvent*, onFinish);
    // Every buff's finish event carries this one name.
    KELTO_STATIC_MEMBER(System::String*, s_FinishName);
    // In registration order; several handlers of one type run in that order.
    // Each kind registers one at most (the plain status kinds none), which
    // the first pair holds; the lists hold any further, made with the second.
    // The first handler stays once disposed, unset, for the next build.
    KELTO_MEMBER(BattlerEventType, handlerType);
    KELTO_MEMBER(Handler*, handler);
    KELTO_MEMBER(bool, handlerSet);
    KELTO_MEMBER(System::Collections::Generic::List<int32_t>*, handlerTypes);
    KELTO_MEMBER(System::Collections::Generic::List<Handler*>*, handlers);
    // A battle places and removes hundreds of buffs of a few kinds: a buff
    // its holder disposed waits in the holder's chain of its kind
    // (ZuvBattler::KeepSpareAt) and serves the next build of that kind
    // there, with its first handler, its finish event and its first two
    // status objects. The kind's number, or -1 for a buff no builder made.
    KELTO_MEMBER(int32_t, spareKind);
    // Its place plus one in the made list of the battler that disposed it
    // first (0: none yet), and the place plus one of the next buff in that
    // battler's chain of its kind (0: the chain's last, or not in one).
    KELTO_MEMBER(int32_t, madeAt);
    KELTO_MEMBER(int32_t, nextSpareAt);
    KELTO_MEMBER(FinishEvent*, spareFinish);
    // The guardian of the buff while a battler holds it (ZuvBattler::AddBuff).
    KELTO_MEMBER(BuffGuardian*, guardian);
    // A kind whose one handler listens at its row's update point shares one
    // entry of that event's list with its guardian, which listens first:
    // the two would stand side by side there, come together and go
    // together. The shared handler (made once) runs the guardian's count,
    // then the kind's handler; sharing tells the holder which way the buff
    // listens now.
    KELTO_MEMBER(Handler*, pointHandler);
    KELTO_MEMBER(BuffGuardian*, pointGuardian);
    KELTO_MEMBER(bool, sharing);
    // Whether the buff's one handler may share the guardian's entry.
    bool MayShareWith(BuffGuardian* keeper);
    Handler* SharedHandler(BuffGuardian* keeper);

protected:
    template <auto Fn, class Kind>
    void AddHandler(BattlerEventType type, Kind* self)
    {
        if (!handlerSet)
        {
            // Every kind registers the same function first on every build,
            // so a spare buff's first handler is this one.
            handlerType = type;
            if (handler == nullptr)
                handler = Handler::template Bind<Fn>(self);
            handlerSet = true;
            return;
        }
        if (handlers == nullptr)
        {
            handlerTypes = Kelto::New<System::Collections::Generic::List<int32_t>>();
            handlers = Kelto::New<System::Collections::Generic::List<Handler*>>();
        }
        handlerTypes->Add(static_cast<int32_t>(type));
        handlers->Add(Handler::template Bind<Fn>(self));
    }
    // The event's firer passes this buff's check.
    bool Prelude(Info* info);
    void OnSharedPoint(Info* info);
    // The finish event, which the holder's guardian listens to; kinds that
    // never finish early have none, so a buff costs no event and handler.
    void MakeFinishEvent();
    ZuvBattler* Holder();
};

class BuffGuardian : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Info = ZuvBattleBuff::Info;
    using Handler = ZuvBattleBuff::Handler;

    // Listens to the buff's update point (when it has one) and its finish.
    // A spare guardian of the holder serves again when there is one.
    static BuffGuardian* Create(BattleBuff* buff, ZuvBattler* holder);
    // The same for a buff whose kinds' face is known (`own`, or none).
    static BuffGuardian* Create(BattleBuff* buff, ZuvBattleBuff* own, ZuvBattler* holder);
    BattleBuff* get_Buff() { return buff; }
    int32_t get_BattleBuffID() { return battleBuffID; }
    void Listen(ZuvBattler* holder, bool add);
    void Dispose();

    KELTO_MEMBER(int32_t, battleBuffID);
    KELTO_MEMBER(BattleBuff*, buff);
    KELTO_MEMBER(ZuvBattler*, buffTarget);
    KELTO_MEMBER(bool, finished);
    KELTO_MEMBER(bool, hasUpdatePoint);
    KELTO_MEMBER(BattlerEventType, updatePoint);
    // Made once, for both adding and removing.
    KELTO_MEMBER(Handler*, updateHandler);
    KELTO_MEMBER(BattleBuff::FinishEvent::Handler*, finishHandler);
    // The holder's chain of guardians to use again.
    KELTO_MEMBER(BuffGuardian*, nextSpare);

    // The count at the update point, from its handler or from a buff's
    // handler sharing the guardian's entry.
    void OnUpdate(Info* info);

private:
    void OnFinish(BattleBuff::FinishEvent::Info* info);
};

// Create, SetBuffModel, SetTarget, SetFirer, Build: the buff of the row's
// type with the battle's next buff id, its statuses made in row order and
// the kind's initialisation run.
class BattleBuffBuilder : public System::Object,
                          public builder::SetBuffModelStage,
                          public builder::SetTargetStage,
                          public builder::SetFirerStage,
                          public common::Builder<BattleBuff>
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<builder::SetBuffModelStage>())
                            .Implements(Kelto::ClassOf<builder::SetTargetStage>())
                            .Implements(Kelto::ClassOf<builder::SetFirerStage>())
                            .Implements(Kelto::ClassOf<common::Builder<BattleBuff>>()))
    static builder::SetBuffModelStage* Create() { return Kelto::New<BattleBuffBuilder>(); }
    builder::SetTargetStage* SetBuffModel(skill::ZuvBuffModel* value) override;
    builder::SetFirerStage* SetTarget(Battler* value) override;
    common::Builder<BattleBuff>* SetFirer(SkillFirer* value, FireBout* valueBout) override;
    BattleBuff* Build() override;
    // The same from the four stages given at once.
    static BattleBuff* Build(skill::ZuvBuffModel* model, Battler* target, SkillFirer* firer, FireBout* bout);

    KELTO_MEMBER(skill::ZuvBuffModel*, model);
    KELTO_MEMBER(SkillFirer*, firer);
    KELTO_MEMBER(FireBout*, bout);
    KELTO_MEMBER(Battler*, target);
};
}  // namespace vask::zuv::battle
