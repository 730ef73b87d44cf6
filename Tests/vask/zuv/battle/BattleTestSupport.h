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

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "vask/dto/AwardDTO.h"
#include "vask/dto/BattlefieldDTO.h"
#include "vask/dto/BattleFormationDTO.h"
#include "vask/dto/BattlerDTO.h"
#include "vask/dto/BattleSkillDTO.h"
#include "vask/dto/BattleTeamDTO.h"
#include "vask/dto/BuffPackDTO.h"
#include "vask/dto/DropAwardDTO.h"
#include "vask/zuv/basal/rows/SkillModel.h"
#include "vask/zuv/battle/Battler.h"
#include "vask/zuv/battle/BattleSkill.h"
#include "vask/zuv/battle/BattleTeam.h"
#include "vask/zuv/battle/FireBout.h"
#include "vask/zuv/battle/skill/BuffStatusType.h"
#include "vask/zuv/battle/SkillFirer.h"
#include "vask/zuv/battle/ZuvBattlefield.h"
#include "vask/zuv/battle/ZuvBattler.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/util/Enums.h"

namespace battletest
{
// An object of a rule class of the given methods (the battle's configuration
// fixtures put the host library and the proxy class in place).
inline vask::core::LuaObject* RuleObject(const std::string& name, const std::string& methods)
{
    // The source must be registered under the name before LoadClass asks for that name. For the
    // name R it first makes the table R, then R.new, then runs the given methods, so the methods
    // can be written as functions of R. R.new returns an empty table that looks missing keys up in
    // c, which lets an object keep values of its own while it shares the class's methods.
    vask::core::LuaClass::AddSrc(Kelto::Str(name),
                                 Kelto::Str(name + " = {}\nfunction " + name +
                                            ".new(c) return setmetatable({}, {__index = c}) end\n" + methods));
    return vask::core::LuaObject::NewObject(vask::core::LuaClass::LoadClass(Kelto::Str(name)));
}

// A battler whose getters answer straight from the fields below. Nothing is derived or kept
// consistent: hp may exceed maxHP, and a change of level leaves attack as it was, so a test sets
// each value that the code under test reads.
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
        // The type is fixed and does not depend on itemID, so a row may carry whatever id suits
        // the test.
        return vask::zuv::basal::domain::ZuvItemType::SKILL;
    }
    // The name is the alias again and the description is null, so a test that shows or compares
    // texts has the alias alone to go by.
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
    // The hit type is set by hand right after the bout is made, so the outcome does not hang on
    // the fighters' hit or avoid values.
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
        // A release does nothing when there is no target formation, when no battler is found at
        // the aim, or when harm is zero or less. Otherwise the harm goes to Injured exactly as
        // set, with no attack or defence worked in here, and with a new bout for each release.
        vask::zuv::battle::ZuvBattler* target = targets != nullptr ? targets->GetBattler(aim) : nullptr;
        if (target != nullptr && harm > 0)
            target->Injured(harm, this, MakeBout(this, target));
    }
    // These three are filled in by FakeSkill::Use. A firer made directly needs them set before
    // Release.
    KELTO_MEMBER(vask::zuv::battle::BattleFormation*, targets);
    KELTO_MEMBER(vask::zuv::basal::Position, aim);
    KELTO_MEMBER(int32_t, harm);
};

// A skill whose use yields a ScriptedFirer. The level, harm and model are plain fields that a test
// sets, and none of them affects another: harm does not grow with level.
class FakeSkill : public vask::zuv::battle::BattleSkill
{
    KELTO_SCRIPT_CLASS(vask::zuv::battle::BattleSkill)
public:
    vask::zuv::battle::SkillFirer* Use(vask::zuv::battle::Battler* releaser, vask::zuv::basal::Position at,
                                       vask::zuv::battle::BattleFormation*,
                                       vask::zuv::battle::BattleFormation* targetFormation,
                                       vask::zuv::battle::ZuvBattlefield*) override
    {
        // Use prepares the firer but does not release it, so no harm is done until Release is
        // called. The releaser's own formation and the battlefield are ignored.
        auto* firer = Kelto::New<ScriptedFirer>();
        firer->skill = this;
        firer->releaser = releaser;
        firer->targets = targetFormation;
        firer->aim = at;
        // The harm is copied at the time of use. Changing the skill's harm afterwards affects
        // later uses and not a firer already handed out.
        firer->harm = harm;
        return firer;
    }
    int64_t get_ID() override { return id; }
    int32_t get_Level() override { return level; }
    vask::zuv::fighter::SkillModel* get_Model() override { return model; }
    // Counted rather than flagged, so a test can tell one disposal from two.
    void Dispose() override { ++disposed; }
    KELTO_MEMBER(int64_t, id);
    KELTO_MEMBER(int32_t, level);
    KELTO_MEMBER(int32_t, harm);
    KELTO_MEMBER(vask::zuv::fighter::SkillModel*, model);
    KELTO_MEMBER(int32_t, disposed);
};

// A buff of integer and flag statuses, valid for every release.
class FakeStatusBuff : public vask::zuv::battle::BattleBuff
{
    KELTO_SCRIPT_CLASS(vask::zuv::battle::BattleBuff)
public:
    using Kind = vask::zuv::skill::StatusKind;
    using Value = vask::zuv::skill::BuffStatusValue;

    // Builds the buff with its dictionary, which HasStatus and GetStatusValue use without a null
    // check, so make the buff here rather than with a bare New. Statuses are keyed by the kind's
    // integer value, and set_Item replaces: of two numbers for one kind the later stays, and a
    // kind given both as a number and as a flag ends as the flag.
    static FakeStatusBuff* Make(int32_t id, std::initializer_list<std::pair<Kind, int32_t>> ints,
                                std::initializer_list<Kind> flags = {})
    {
        auto* buff = Kelto::New<FakeStatusBuff>();
        buff->id = id;
        buff->values = Kelto::New<Values>();
        for (const auto& [kind, number] : ints)
            buff->values->set_Item(static_cast<int32_t>(kind),
                                   Value::OfInt(vask::zuv::skill::BuffStatusType::Get(kind), number));
        // A listed flag is stored as true. One left out is absent rather than false, so HasStatus
        // tells the two cases apart.
        for (Kind kind : flags)
            buff->values->set_Item(static_cast<int32_t>(kind),
                                   Value::OfFlag(vask::zuv::skill::BuffStatusType::Get(kind), true));
        return buff;
    }

    int32_t get_BattleBuffID() override { return id; }
    // The buff keeps working whatever happens: Update changes nothing and both checks pass, so it
    // does not run out by itself during a test.
    bool get_Working() override { return true; }
    vask::zuv::battle::Battler* get_Target() override { return nullptr; }
    vask::zuv::battle::SkillFirer* get_Firer() override { return nullptr; }
    vask::zuv::battle::FireBout* get_Bout() override { return nullptr; }
    void Update() override {}
    bool CheckValid(vask::zuv::battle::SkillFirer*) override { return true; }
    bool CheckEnergy() override { return true; }
    FinishEvent* get_OnFinish() override { return nullptr; }
    bool HasStatus(Kind kind) override { return values->ContainsKey(static_cast<int32_t>(kind)); }
    // Reads the dictionary with no fallback for a missing kind, so ask HasStatus first.
    Value GetStatusValue(Kind kind) override { return values->get_Item(static_cast<int32_t>(kind)); }
    void Dispose() override { ++disposed; }

    using Values = System::Collections::Generic::Dictionary<int32_t, Value>;
    KELTO_MEMBER(int32_t, id);
    KELTO_MEMBER(Values*, values);
    KELTO_MEMBER(int32_t, disposed);
};

// A line per event a battler raises: the battler id, the event's name and
// the argument values the event carries.
class EventTrace
{
public:
    using Event = vask::zuv::battle::ZuvBattler::BattlerEvent;

    EventTrace() : lines(Kelto::New<Lines_>()) {}
    // Delegates to the default constructor first, because Attach hands the line list to its
    // handlers and the list has to exist by then.
    explicit EventTrace(vask::zuv::battle::ZuvBattler* battler) : EventTrace() { Attach(battler); }
    // Records the battler's events too, into the same lines.
    void Attach(vask::zuv::battle::ZuvBattler* battler)
    {
        // Walks the event types by number, so it relies on their values running from 0 without
        // gaps up to the count. A type added outside that range would not be traced.
        for (int32_t t = 0; t < vask::zuv::battle::kBattlerEventTypeCount; ++t)
        {
            const auto type = static_cast<vask::zuv::battle::BattlerEventType>(t);
            Lines_* into = lines.Get();
            // The handler holds the list and not the trace object. The line is written while the
            // event is being raised, so it shows the argument values of that moment, and lines
            // from several battlers stand in the order the events came.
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
            Lines_* into = lines.Get();
            // The event's info is ignored, so a field line carries no values. Field lines go into
            // the same list as the battlers' lines, which shows how the two kinds interleave.
            field->GetEvent(type)->Add(Field::Handler::FromLambda([into, type](Field::Info*) {
                into->Add(Kelto::Str("field " + vask::zuv::util::Enums::GetName(type)->ToUTF8()));
            }));
        }
    }
    // Empties the list in place rather than making a new one. The attached handlers still point at
    // it and go on recording, so a test can clear between two steps without attaching again.
    void Clear() { lines->Clear(); }
    std::vector<std::string> Lines() const
    {
        // A copy as plain strings: events raised later do not change a result already taken.
        std::vector<std::string> out;
        for (int32_t i = 0; i < lines->get_Count(); ++i)
            out.push_back(lines->get_Item(i)->ToUTF8());
        return out;
    }

private:
    using Lines_ = System::Collections::Generic::List<System::String*>;
    static std::string Describe(vask::zuv::battle::BattlerEventType type, Event::Info* info)
    {
        using T = vask::zuv::battle::BattlerEventType;
        // The arguments are read just in the cases below that name a value. For an event of any
        // other type they are not touched, and its line is the battler id and the event's name.
        vask::zuv::battle::ZuvBattlerEventArgs* a = info->Args;
        std::string line =
            std::to_string(info->Sender->get_ID()) + " " + vask::zuv::util::Enums::GetName(type)->ToUTF8();
        // Appends a space, the key, an equals sign and the value. A skill hurt of 20 on battler 3
        // with 100 life before it gives 3, the event's name, then harm=20 oldHP=100. The order of
        // the calls in each case is the order in the text, so swapping two of them changes every
        // expected trace with that event.
        auto add = [&](const char* key, int32_t value) {
            line += std::string(" ") + key + "=" + std::to_string(value);
        };
        switch (type)
        {
        // The events before a hurt carry the harm alone; the old life is added just for the hurt
        // events themselves.
        case T::WILL_HURT_BY_SKILL:
        case T::WILL_HURT_BY_BUFF:
            add("harm", a->get_Harm());
            break;
        case T::HURT_BY_SKILL:
        case T::HURT_BY_BUFF:
            add("harm", a->get_Harm());
            add("oldHP", a->get_OldHP());
            break;
        case T::CURE_BY_SKILL:
        case T::CURE_BY_BUFF:
        case T::CURED:
            add("cure", a->get_Cure());
            add("oldHP", a->get_OldHP());
            break;
        case T::ADD_MP_BY_SKILL:
        case T::ADD_MP_BY_BUFF:
        case T::ADD_MP_ROUND_END:
        case T::ADD_MP_BATTLE_NEXT:
            add("addedMP", a->get_AddedMP());
            add("oldMP", a->get_OldMP());
            break;
        case T::REDUCE_MP_BY_SKILL:
        case T::REDUCE_MP_BY_BUFF:
            add("reducedMP", a->get_ReducedMP());
            add("oldMP", a->get_OldMP());
            break;
        case T::USE_SKILL:
            add("actionNum", a->get_ActionNum());
            break;
        case T::AFTER_COUNT_DAMAGE:
            add("damage", a->get_Damage());
            break;
        default:
            break;
        }
        return line;
    }
    Kelto::Handle<Lines_> lines;
};

// A release of a skill of this level by a battler of this attack.
inline vask::zuv::battle::SkillFirer* MakeFirer(int32_t skillLevel, int32_t attack)
{
    // Sets the skill's level and the releaser's attack and nothing else on either. The firer is a
    // plain SkillFirer and not a ScriptedFirer, so its Release is the game's own and not the
    // scripted harm.
    FakeSkill* skill = Kelto::New<FakeSkill>();
    skill->level = skillLevel;
    FakeBattler* releaser = Kelto::New<FakeBattler>();
    releaser->attack = attack;
    auto* firer = Kelto::New<vask::zuv::battle::SkillFirer>();
    firer->skill = skill;
    firer->releaser = releaser;
    return firer;
}

// The campaign battle of the settlement's golden test (its rows in
// Tests/fixtures/battle/campaign): six attackers against two waves of six
// and a totem, the four skill types, six buff kinds and drop awards.
namespace campaign
{
// A new list with the items in the order given. No items give an empty list and not null, which
// lets a caller add to it later.
template <class T>
System::Collections::Generic::List<T>* ListOf(std::initializer_list<T> items)
{
    auto* list = Kelto::New<System::Collections::Generic::List<T>>();
    for (T item : items)
        list->Add(item);
    return list;
}

// Item ids for the messages below: the first five are used for skills, the other five for
// battlers, the totem among them.
constexpr int32_t kStrike = 1015200001;
constexpr int32_t kBlast = 1015200002;
constexpr int32_t kLeech = 1015200003;
constexpr int32_t kFinish = 1015200004;
constexpr int32_t kMend = 1015200005;
constexpr int32_t kKnight = 1013200001;
constexpr int32_t kHunter = 1013200002;
constexpr int32_t kWolf = 1028200001;
constexpr int32_t kShaman = 1028200002;
constexpr int32_t kTotem = 1058200001;

inline dto::BattleSkillDTO* Skill(int32_t itemID, int32_t level, int32_t packs,
                                  std::initializer_list<int32_t> attackTimes = {})
{
    auto* skill = Kelto::New<dto::BattleSkillDTO>();
    skill->set_itemID(itemID);
    skill->set_level(level);
    skill->set_targetNum(1);
    // The attack times are set just when some are given; otherwise the message keeps what it was
    // created with.
    if (attackTimes.size() > 0)
        skill->set_attakTimesPros(ListOf<int32_t>(attackTimes));
    auto* granted = Kelto::New<System::Collections::Generic::List<dto::BuffPackDTO*>>();
    for (int32_t i = 0; i < packs; ++i)
    {
        auto* pack = Kelto::New<dto::BuffPackDTO>();
        pack->set_succPro(7000);
        // The success level follows the skill's level: Skill(kBlast, 4, 2) grants two separate but
        // equal packs, each with succLevel 8. With packs at 0 the list is empty, not null.
        pack->set_succLevel(level * 2);
        granted->Add(pack);
    }
    skill->set_buffPacks(granted);
    return skill;
}

// A battler message whose values grow with n, so no two act alike.
inline dto::BattlerDTO* Fighter(int32_t battlerID, int32_t itemID, int32_t type, int32_t index, int32_t n,
                                std::initializer_list<dto::BattleSkillDTO*> skills)
{
    auto* b = Kelto::New<dto::BattlerDTO>();
    b->set_battlerID(battlerID);
    b->set_itemID(itemID);
    b->set_fighterType(type);
    b->set_level(10 + n % 5);
    b->set_index(index);
    b->set_name(Kelto::Str("fighter " + std::to_string(battlerID)));
    // Life starts 100 below its maximum for every n: 900 of 1000 at n 0, 1307 of 1407 at n 11.
    // lowestHP starts equal to hp.
    b->set_hp(900 + 37 * n);
    b->set_maxHP(1000 + 37 * n);
    b->set_lowestHP(900 + 37 * n);
    // Stays within the maximum of 200 up to n 14, which gives 194; n 15 would give 205. The battle
    // below uses n from 0 to 11.
    b->set_mp(40 + 11 * n);
    b->set_maxMP(200);
    b->set_attack(150 + 9 * n);
    // The two defences repeat after 4 and after 3 steps, so the pair repeats after 12, and n from
    // 0 to 11 gives twelve different pairs.
    b->set_phyDefend(2000 + 300 * (n % 4));
    b->set_magDefend(1500 + 250 * (n % 3));
    // Mixes the speeds so that they do not follow the index: n 0, 1, 2 give 500, 591, 539. The
    // values differ for n 0 to 10, and n 11 comes back to 500. Changing the factors changes the
    // speeds and with them any result that depends on who is faster.
    b->set_attackSpeed(500 + 13 * ((n * 7) % 11));
    b->set_crit(300 + 20 * n);
    b->set_critDamage(25);
    b->set_critDamagePct(15000);
    b->set_decrit(100);
    b->set_hit(900 + 10 * n);
    b->set_avoid(300 + 15 * n);
    b->set_block(200 + 10 * n);
    b->set_strike(150);
    b->set_cure(10000);
    b->set_beCure(10000);
    b->set_damageIncPct(100 * (n % 3));
    b->set_damageRedPct(50 * (n % 4));
    b->set_damageRed(n % 5);
    b->set_hpRevert(20);
    b->set_mpRevert(10);
    b->set_stab(500);
    b->set_mpRevertRound(15);
    b->set_skillList(ListOf<dto::BattleSkillDTO*>(skills));
    // An empty list rather than none, because the waves add their drops to it.
    b->set_dropAwardList(Kelto::New<System::Collections::Generic::List<dto::DropAwardDTO*>>());
    return b;
}

inline dto::DropAwardDTO* Drop(int32_t hp, int32_t itemID, int32_t number)
{
    auto* award = Kelto::New<dto::AwardDTO>();
    award->set_itemID(itemID);
    award->set_itemType(1);
    award->set_number(number);
    auto* drop = Kelto::New<dto::DropAwardDTO>();
    drop->set_hp(hp);
    drop->set_dropAwardList(ListOf<dto::AwardDTO*>({award}));
    return drop;
}

inline dto::BattleFormationDTO* Formation(int32_t id, std::initializer_list<dto::BattlerDTO*> battlers,
                                          dto::BattlerDTO* totem = nullptr)
{
    auto* formation = Kelto::New<dto::BattleFormationDTO>();
    formation->set_formationID(id);
    formation->set_playerID(77);
    formation->set_battlerList(ListOf<dto::BattlerDTO*>(battlers));
    formation->set_totem(totem);
    return formation;
}

// Builds the whole message anew at each call, so a caller may change the result freely, as
// RoundCapBattlefield does.
inline dto::BattlefieldDTO* Battlefield()
{
    constexpr int32_t general = 2;
    constexpr int32_t monster = 4;
    constexpr int32_t totem = 3;
    auto* attack = Kelto::New<dto::BattleTeamDTO>();
    attack->set_camp(1);
    attack->set_teamID(1);
    attack->set_name(Kelto::Str("heroes"));
    attack->set_formationList(ListOf<dto::BattleFormationDTO*>({Formation(
        501, {Fighter(1, kKnight, general, 0, 0, {Skill(kStrike, 3, 1), Skill(kBlast, 4, 2), Skill(kLeech, 2, 1)}),
              Fighter(2, kHunter, general, 1, 1, {Skill(kFinish, 5, 1, {5000, 2, 9000, 3}), Skill(kStrike, 3, 1)}),
              Fighter(3, kKnight, general, 2, 2, {Skill(kLeech, 3, 1), Skill(kStrike, 2, 1)}),
              Fighter(4, kHunter, general, 3, 3, {Skill(kStrike, 4, 1), Skill(kFinish, 2, 1)}),
              Fighter(5, kKnight, general, 4, 4, {Skill(kBlast, 2, 2), Skill(kStrike, 1, 1)}),
              Fighter(6, kHunter, general, 5, 5, {Skill(kStrike, 5, 1)})})}));
    auto* defend = Kelto::New<dto::BattleTeamDTO>();
    defend->set_camp(0);
    defend->set_teamID(9001);
    defend->set_name(Kelto::Str("wolves"));
    // Builds one wave of six. first shifts n, which sets both the values and the ids: first 0
    // gives battlers 100 to 105, first 6 gives 106 to 111. The ids stay clear of the attackers' 1
    // to 6 and of the totem's 199.
    auto wave = [&](int32_t first, int32_t formationID, dto::BattlerDTO* waveTotem) {
        auto* f = Formation(formationID, {}, waveTotem);
        for (int32_t i = 0; i < 6; ++i)
        {
            const int32_t n = first + i;
            // Places 2 and 5 are shamans and the other four wolves.
            dto::BattlerDTO* b =
                i % 3 == 2 ? Fighter(100 + n, kShaman, monster, i, n, {Skill(kStrike, 2, 1), Skill(kBlast, 3, 2)})
                           : Fighter(100 + n, kWolf, monster, i, n, {Skill(kStrike, 2, 1), Skill(kLeech, 2, 1)});
            // Halves the starting life and leaves maxHP alone. The division drops the remainder:
            // at n 1, 937 becomes 468. lowestHP is set again from the new hp so that the two stay
            // equal.
            b->set_hp(b->get_hp() / 2);
            b->set_lowestHP(b->get_hp());
            // The drop's hp lies below the halved starting life for every n used: 300 against 450
            // at n 0, 410 against 653 at n 11. The number grows too, from 2 to 13, so the drops of
            // different battlers can be told apart.
            b->get_dropAwardList()->Add(Drop(300 + 10 * n, 1001, 2 + n));
            b->get_dropAwardList()->Add(Drop(0, 1002, 1));
            f->get_battlerList()->Add(b);
        }
        return f;
    };
    // The totem stands at index 13, outside the wave's places 0 to 5, and goes with the second
    // wave alone.
    dto::BattlerDTO* oak = Fighter(199, kTotem, totem, 13, 3, {Skill(kMend, 3, 1)});
    oak->set_hp(0);
    defend->set_formationList(ListOf<dto::BattleFormationDTO*>({wave(0, 601, nullptr), wave(6, 602, oak)}));
    auto* field = Kelto::New<dto::BattlefieldDTO>();
    field->set_battlefieldID(880011);
    field->set_battleType(1);
    field->set_profileID(3);
    // The attackers come first and the defenders second; RoundCapBattlefield finds the teams by
    // these positions.
    field->set_battleTeamList(ListOf<dto::BattleTeamDTO*>({attack, defend}));
    return field;
}

// The campaign battle with one wave a side and every life a hundred times
// the message's, so that each harm is small and the battle runs to the
// round cap.
inline dto::BattlefieldDTO* RoundCapBattlefield()
{
    dto::BattlefieldDTO* message = Battlefield();
    auto* defend = message->get_battleTeamList()->get_Item(1)->get_formationList();
    // Drops the second wave, and the totem with it. The loop below then finds a single formation
    // on each side, at position 0.
    defend->RemoveAt(1);
    for (int32_t t = 0; t < 2; ++t)
    {
        auto* battlers =
            message->get_battleTeamList()->get_Item(t)->get_formationList()->get_Item(0)->get_battlerList();
        for (int32_t i = 0; i < battlers->get_Count(); ++i)
        {
            dto::BattlerDTO* b = battlers->get_Item(i);
            // The maximum is raised first, since both lines after it read the new value. Everyone
            // starts at full life: the first wolf goes from 450 of 1000 to 100000 of 100000, and
            // not to 45000.
            b->set_maxHP(b->get_maxHP() * 100);
            b->set_hp(b->get_maxHP());
            b->set_lowestHP(b->get_maxHP());
        }
    }
    return message;
}
}  // namespace campaign
}  // namespace battletest
