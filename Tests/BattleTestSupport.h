// Stand-ins for the battle's tests: a battler, a skill, a skill row and a
// status buff whose values a test sets, and a trace of a battler's events. Their script classes are defined in
// BattleTestDefinitions.h: include that from one source file of an
// executable only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "vask/zuv/battle/BattleSkill.h"
#include "vask/zuv/battle/Battler.h"
#include "vask/zuv/battle/SkillFirer.h"
#include "vask/zuv/battle/BattleTeam.h"
#include "vask/zuv/battle/FireBout.h"
#include "vask/zuv/battle/ZuvBattler.h"
#include "vask/zuv/battle/ZuvBattlefield.h"
#include "vask/zuv/battle/skill/BuffStatusType.h"
#include "vask/zuv/util/Enums.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "vask/zuv/fighter/model/SkillModel.h"

namespace battletest
{
// Lets battle code run on values that a test writes straight into members: the fakes' getters hand
// back those members or fixed answers. FakeSkill's Use packs the releaser, target formation, aim
// and harm into a ScriptedFirer, whose Release looks up the battler at the aim and injures it with
// a bout from MakeBout. FakeStatusBuff answers status queries from a dictionary that Make fills,
// while EventTrace subscribes to battler and battlefield events and keeps one text line for each.
// Members have to be set before the code under test reads them, and a trace attached before the
// events it should show.
class FakeBattler : public vask::zuv::battle::Battler
{
    KELTO_SCRIPT_CLASS(vask::zuv::battle::Battler)
public:
    int32_t get_ID() override { return id; }
    int32_t get_Level() override { return level; }
    int32_t get_HP() override { return hp; }
    int32_t get_MaxHP() override { return maxHP; }
    int32_t get_Attack() override { return attack; }
    int32_t get_Cure() override { return cure; }

    KELTO_MEMBER(int32_t, id);
    KELTO_MEMBER(int32_t, level);
    // Independent of maxHP: nothing in this class clamps one to the other, so a test sets both to
    // a pair that fits together.
    KELTO_MEMBER(int32_t, hp);
    KELTO_MEMBER(int32_t, maxHP);
    KELTO_MEMBER(int32_t, attack);
    KELTO_MEMBER(int32_t, cure);
};

// A skill row of an alias, a cost and a passive flag.
class FakeSkillRow : public vask::zuv::fighter::SkillModel
{
    KELTO_SCRIPT_CLASS(vask::zuv::fighter::SkillModel)
public:
    int32_t get_ItemID() override { return itemID; }
    System::String* get_Alias() override { return alias; }
    vask::zuv::basal::domain::ZuvItemType get_ItemType() override
    {
        // Fixed, so the row counts as a skill whatever itemID holds.
        return vask::zuv::basal::domain::ZuvItemType::SKILL;
    }
    // Name and alias are the same string, so output showing either one matches the alias the test
    // set.
    System::String* get_Name() override { return alias; }
    System::String* get_Desc() override { return nullptr; }
    int32_t get_CostMP() override { return costMP; }
    bool get_Passive() override { return passive; }

    KELTO_MEMBER(int32_t, itemID);
    KELTO_MEMBER(System::String*, alias);
    KELTO_MEMBER(int32_t, costMP);
    KELTO_MEMBER(bool, passive);
};

// A bout of the release against the target, judged a plain hit.
inline vask::zuv::battle::FireBout* MakeBout(vask::zuv::battle::SkillFirer* firer, vask::zuv::battle::Battler* target)
{
    vask::zuv::battle::FireBout* bout = vask::zuv::battle::FireBout::Create(firer, target, 1);
    // Set explicitly so the outcome doesn't rest on whatever hit type a new bout starts with.
    bout->SetHitType(vask::zuv::skill::HitType::HIT);
    return bout;
}

// A use that harms the battler at the aim by a fixed amount.
class ScriptedFirer : public vask::zuv::battle::SkillFirer
{
    KELTO_SCRIPT_CLASS(vask::zuv::battle::SkillFirer)
public:
    void Release() override
    {
        // Both a missing formation and a position without a battler end up as a null target, which
        // makes the release do nothing.
        vask::zuv::battle::ZuvBattler* target = targets != nullptr ? targets->GetBattler(aim) : nullptr;
        // With harm 30 the target gets one Injured call for 30; with harm 0 or below there is no
        // call and no bout is made.
        if (target != nullptr && harm > 0)
            target->Injured(harm, this, MakeBout(this, target));
    }
    // The formation is kept rather than a battler, so the one hit is whoever stands at the aim
    // when Release runs, not when the skill was used.
    KELTO_MEMBER(vask::zuv::battle::BattleFormation*, targets);
    KELTO_MEMBER(vask::zuv::basal::Position, aim);
    KELTO_MEMBER(int32_t, harm);
};

// A skill that does no calculation of its own: level and attack have no effect on the harm its
// release deals, which is the harm member as set.
class FakeSkill : public vask::zuv::battle::BattleSkill
{
    KELTO_SCRIPT_CLASS(vask::zuv::battle::BattleSkill)
public:
    // The releaser's own formation and the battlefield are ignored, hence the unnamed parameters.
    // Each call makes a new firer, so several uses of one skill can be pending with different
    // aims.
    vask::zuv::battle::SkillFirer* Use(vask::zuv::battle::Battler* releaser, vask::zuv::basal::Position at,
                                       vask::zuv::battle::BattleFormation*,
                                       vask::zuv::battle::BattleFormation* targetFormation,
                                       vask::zuv::battle::ZuvBattlefield*) override
    {
        auto* firer = Kelto::New<ScriptedFirer>();
        firer->skill = this;
        firer->releaser = releaser;
        firer->targets = targetFormation;
        firer->aim = at;
        // Copied at the time of use: changing the skill's harm afterwards leaves firers already
        // made as they were.
        firer->harm = harm;
        return firer;
    }
    // Skill ids are 64 bits wide, unlike the 32-bit ids of the battler and the buff.
    int64_t get_ID() override { return id; }
    int32_t get_Level() override { return level; }
    vask::zuv::fighter::SkillModel* get_Model() override { return model; }
    KELTO_MEMBER(int64_t, id);
    KELTO_MEMBER(int32_t, level);
    KELTO_MEMBER(int32_t, harm);
    // MakeFirer sets only the level, so a test whose code reads the row has to assign one itself.
    KELTO_MEMBER(vask::zuv::fighter::SkillModel*, model);
};

// A buff of integer and flag statuses, valid for every release.
class FakeStatusBuff : public vask::zuv::battle::BattleBuff
{
    KELTO_SCRIPT_CLASS(vask::zuv::battle::BattleBuff)
public:
    using Kind = vask::zuv::skill::StatusKind;
    using Value = vask::zuv::skill::BuffStatusValue;

    // Integers and flags share one dictionary keyed by the number of the kind, and set_Item
    // overwrites. Given the same kind with 5 and then 7, the buff holds 7; a kind named in both
    // lists ends up as a flag, because the flags are written last.
    static FakeStatusBuff* Make(int32_t id, std::initializer_list<std::pair<Kind, int32_t>> ints,
                                std::initializer_list<Kind> flags = {})
    {
        auto* buff = Kelto::New<FakeStatusBuff>();
        buff->id = id;
        // HasStatus and GetStatusValue use this dictionary without a null check, so a buff created
        // without Make needs one assigned first.
        buff->values = Kelto::New<Values>();
        for (const auto& [kind, number] : ints)
            buff->values->set_Item(static_cast<int32_t>(kind),
                                   Value::OfInt(vask::zuv::skill::BuffStatusType::Get(kind), number));
        // Flags are only ever stored as true; a flag that is off is expressed by leaving its kind
        // out.
        for (Kind kind : flags)
            buff->values->set_Item(static_cast<int32_t>(kind),
                                   Value::OfFlag(vask::zuv::skill::BuffStatusType::Get(kind), true));
        return buff;
    }

    int32_t get_BattleBuffID() override { return id; }
    bool get_Working() override { return true; }
    vask::zuv::battle::Battler* get_Target() override { return nullptr; }
    vask::zuv::battle::SkillFirer* get_Firer() override { return nullptr; }
    vask::zuv::battle::FireBout* get_Bout() override { return nullptr; }
    // Time has no effect on the buff: it counts nothing down, and get_Working stays true for as
    // long as it exists.
    void Update() override {}
    bool CheckValid(vask::zuv::battle::SkillFirer*) override { return true; }
    bool CheckEnergy() override { return true; }
    // There is no finish event to subscribe to, in keeping with a buff that doesn't end by itself.
    FinishEvent* get_OnFinish() override { return nullptr; }
    // Tests for the key, not the value: an integer status of 0 still counts as present.
    bool HasStatus(Kind kind) override { return values->ContainsKey(static_cast<int32_t>(kind)); }
    // Reads the key with no fallback for an absent kind, so ask HasStatus first.
    Value GetStatusValue(Kind kind) override { return values->get_Item(static_cast<int32_t>(kind)); }

    using Values = System::Collections::Generic::Dictionary<int32_t, Value>;
    KELTO_MEMBER(int32_t, id);
    KELTO_MEMBER(Values*, values);
};

// A line per event a battler raises: the battler id, the event's name and
// the argument values the event carries.
class EventTrace
{
public:
    using Event = vask::zuv::battle::ZuvBattler::BattlerEvent;

    EventTrace() { lines = Kelto::New<Lines_>(); }
    // Delegates to the default constructor first because Attach copies the list pointer, which
    // must exist by then.
    explicit EventTrace(vask::zuv::battle::ZuvBattler* battler) : EventTrace() { Attach(battler); }
    // Records the battler's events too, into the same lines.
    void Attach(vask::zuv::battle::ZuvBattler* battler)
    {
        // Relies on the event types being numbered from 0 without gaps up to the count. A type
        // added within that range is recorded without any change here.
        for (int32_t t = 0; t < vask::zuv::battle::kBattlerEventTypeCount; ++t)
        {
            const auto type = static_cast<vask::zuv::battle::BattlerEventType>(t);
            // The handlers capture the list rather than this object, so they don't depend on where
            // the trace itself lives.
            Lines_* into = lines;
            battler->GetEvent(type)->Add(Event::Handler::FromLambda(
                [into, type](Event::Info* info) { into->Add(Kelto::Str(Describe(type, info))); }));
        }
    }
    // And the battlefield's, as "field" and the event's name.
    void AttachField(vask::zuv::battle::ZuvBattlefield* field)
    {
        using Field = vask::zuv::battle::ZuvBattlefield::FieldEvent;
        for (int32_t t = 0; t < vask::zuv::battle::kBattlefieldEventTypeCount; ++t)
        {
            const auto type = static_cast<vask::zuv::battle::BattlefieldEventType>(t);
            Lines_* into = lines;
            // The event's info is ignored, so field lines carry no sender or values, only their
            // place in the order.
            field->GetEvent(type)->Add(Field::Handler::FromLambda([into, type](Field::Info*) {
                into->Add(Kelto::Str("field " + vask::zuv::util::Enums::GetName(type)->ToUTF8()));
            }));
        }
    }
    // Empties the list in place; a new list would leave the attached handlers writing into the old
    // one.
    void Clear() { lines->Clear(); }
    // Returns a copy, in the order the events were raised, battler and field lines mixed. Events
    // raised later don't alter a result already taken.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < lines->get_Count(); ++i)
            out.push_back(lines->get_Item(i)->ToUTF8());
        return out;
    }

private:
    using Lines_ = System::Collections::Generic::List<System::String*>;
    // Builds the line while the event is being raised, so it shows the values of that moment. For
    // battler 7 hurt by a skill with harm 30 and old HP 100 it gives "7", the event's name, then
    // "harm=30 oldHP=100".
    static std::string Describe(vask::zuv::battle::BattlerEventType type, Event::Info* info)
    {
        using T = vask::zuv::battle::BattlerEventType;
        // Read only in the cases that print values; events that reach the default case never touch
        // it.
        vask::zuv::battle::ZuvBattlerEventArgs* a = info->Args;
        std::string line = std::to_string(info->Sender->get_ID()) + " " + vask::zuv::util::Enums::GetName(type)->ToUTF8();
        auto add = [&](const char* key, int32_t value) { line += std::string(" ") + key + "=" + std::to_string(value); };
        switch (type)
        {
        case T::WILL_HURT_BY_SKILL:
        case T::WILL_HURT_BY_BUFF: add("harm", a->get_Harm()); break;
        case T::HURT_BY_SKILL:
        case T::HURT_BY_BUFF: add("harm", a->get_Harm()); add("oldHP", a->get_OldHP()); break;
        case T::CURE_BY_SKILL:
        case T::CURE_BY_BUFF:
        case T::CURED: add("cure", a->get_Cure()); add("oldHP", a->get_OldHP()); break;
        case T::ADD_MP_BY_SKILL:
        case T::ADD_MP_BY_BUFF:
        case T::ADD_MP_ROUND_END:
        // The four sources share one layout, so only the event's name at the front tells them
        // apart.
        case T::ADD_MP_BATTLE_NEXT: add("addedMP", a->get_AddedMP()); add("oldMP", a->get_OldMP()); break;
        case T::REDUCE_MP_BY_SKILL:
        case T::REDUCE_MP_BY_BUFF: add("reducedMP", a->get_ReducedMP()); add("oldMP", a->get_OldMP()); break;
        case T::USE_SKILL: add("actionNum", a->get_ActionNum()); break;
        case T::AFTER_COUNT_DAMAGE: add("damage", a->get_Damage()); break;
        // Other events are still recorded, with the battler id and name alone.
        default: break;
        }
        return line;
    }
    // Assigned only in the constructor, since every attached handler holds the pointer it had
    // then.
    Kelto::Ref<Lines_> lines;
};

// A release of a skill of this level by a battler of this attack.
inline vask::zuv::battle::SkillFirer* MakeFirer(int32_t skillLevel, int32_t attack)
{
    FakeSkill* skill = Kelto::New<FakeSkill>();
    skill->level = skillLevel;
    FakeBattler* releaser = Kelto::New<FakeBattler>();
    releaser->attack = attack;
    // A plain SkillFirer, not a ScriptedFirer: it has no aim or harm and serves code that reads
    // the skill's level and the releaser's attack.
    auto* firer = Kelto::New<vask::zuv::battle::SkillFirer>();
    firer->skill = skill;
    firer->releaser = releaser;
    return firer;
}
}  // namespace battletest
