/*
 * Builds one use of a skill and runs it to its end. Create picks the firer kind from the skill row
 * and gives it a chain of bouts: the firer holds the first and each bout holds the next. Release
 * walks that chain, or the list that replaces it once get_BoutList has been called, and runs the
 * kind's virtual hooks around each attack. The energy and heal kinds do their work in those hooks
 * and share ForChosenTargets to pick battlers on the releaser's side.
 */
#include "vask/zuv/battle/SkillFirer.h"

#include <iterator>
#include <string>

#include "LudraEngine/Debug.h"
#include "Runtime/Kelto/Runtime/KeltoRefill.h"
#include "vask/zuv/battle/BattleFloat.h"
#include "vask/zuv/battle/BattleTeam.h"
#include "vask/zuv/battle/BattleUtil.h"
#include "vask/zuv/battle/FireBout.h"
#include "vask/zuv/battle/ZuvBattlefield.h"
#include "vask/zuv/battle/ZuvBattler.h"
#include "vask/zuv/battle/skill/TargetFilters.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"

namespace vask::zuv::battle
{
namespace
{
// A bout's attacks are held to this, so a bad table or a large addition
// cannot stall the battle; the first clamp of a battle is logged.
constexpr int32_t kMaxAttackTimes = 100;

// Turns 130 into 100 and -2 into 0, and passes 0 to 100 through unchanged. The static serial is
// shared by every firer, so later clamps in the same battle are silent and the warning shows only
// the first count.
int32_t ClampAttackTimes(int32_t times)
{
    if (times >= 0 && times <= kMaxAttackTimes)
        return times;
    static int32_t loggedBattle = -1;
    if (loggedBattle != BattleUtil::get_BattleSerial())
    {
        loggedBattle = BattleUtil::get_BattleSerial();
        LudraEngine::Debug::LogWarning(Kelto::Str("A bout's attack count " + std::to_string(times) +
                                                  " is held within 0 to " + std::to_string(kMaxAttackTimes)));
    }
    return times < 0 ? 0 : kMaxAttackTimes;
}

// The releaser's side as the fixed parameters choose from it
// (TargetTypeExs::SelectTargets over the live battlers of its formation, as
// they are before the first is handed to `each`).
template <class Each>
void ForChosenTargets(SkillAttrEx* ex, ZuvBattler* own, BattleFormation* formation, Each&& each)
{
    // The records are read before the SELF case is tested, so a formation is needed even when only
    // the releaser is chosen.
    BattleFormation::Battlers* records = Kelto::NotNull(formation)->get_TotalBattlerList();
    // SELF hands over the releaser without asking whether it is live or stands in the formation.
    if (ex->get_TargetType() == TargetTypeEx::SELF)
    {
        each(Kelto::NotNull(own));
        return;
    }
    // The live ones by their places in the records, on the stack while a
    // formation's sixteen fit.
    constexpr int32_t kOnStack = 32;
    const int32_t n = records->get_Count();
    int32_t onStack[kOnStack];
    Kelto::Array<int32_t>* room = n > kOnStack ? Kelto::Array<int32_t>::New(n) : nullptr;
    int32_t* live = room != nullptr ? room->Elements() : onStack;
    int32_t count = 0;
    // With five records and the second one dead, live becomes 0, 2, 3, 4; if two are to be chosen,
    // the battlers at 0 and 2 are handed over. Liveness is not asked again, so a battler that dies
    // during an earlier call still gets its turn.
    for (int32_t i = 0; i < n; ++i)
        if (records->get_Item(i)->get_Live())
            live[count++] = i;
    // (At most the live ones are chosen; the bound says so to the compiler,
    // which cannot see that no place past them is read.)
    const int32_t taken = skill::TargetTypeExs::ChosenCount(ex->get_TargetType(), count, ex->get_TargetNum());
    // Places are kept, not pointers, so the callback must not reorder or shorten the records while
    // this loop runs.
    for (int32_t i = 0; i < taken && i < count; ++i)
        each(records->get_Item(live[i]));
}
}  // namespace

void SkillFirer::Ctor()
{
}

// Moves the bouts from the chain to a list, once. The list has to be filled while firstBout and
// boutCount still stand, because HeldBout walks from them; afterwards both are cleared and the
// list alone says which bouts the firer has.
SkillFirer::Bouts* SkillFirer::get_BoutList()
{
    if (boutList == nullptr)
    {
        auto* made = Kelto::New<Bouts>(boutCount);
        for (int32_t i = 0; i < boutCount; ++i)
            made->Add(HeldBout(i));
        boutList = made;
        boutCount = 0;
        firstBout = nullptr;
    }
    return boutList;
}

// The list is asked first because boutCount drops to 0 when the list is made.
int32_t SkillFirer::BoutCount()
{
    return boutList != nullptr ? boutList->get_Count() : boutCount;
}

FireBout* SkillFirer::BoutAt(int32_t i)
{
    if (boutList != nullptr)
        return boutList->get_Item(i);
    // HeldBout has no range test of its own and would walk off the end of the chain, so the place
    // is checked here.
    if (i < 0 || i >= boutCount)
        Kelto::Raise<System::ArgumentOutOfRangeException>("No bout at " + std::to_string(i));
    return HeldBout(i);
}

// Needs i from 0 to boutCount - 1 and no list made yet. For i = 2 it follows nextBout twice from
// the first bout.
FireBout* SkillFirer::HeldBout(int32_t i)
{
    // A use has a few targets at most, so the walk is short.
    FireBout* bout = static_cast<FireBout*>(firstBout.Get());
    for (; i > 0; --i)
        bout = bout->nextBout;
    return bout;
}

SkillFirer* SkillFirer::Create(BattleSkill* skill, Battler* releaser, basal::Position aim, Targets* targets,
                               BattleFormation* releaserFormation, BattleFormation* targetFormation,
                               ZuvBattlefield* battlefield)
{
    // A missing or empty list gives a firer without bouts; its Release still runs the hooks and
    // the releaser's points.
    const int32_t n = targets != nullptr ? targets->get_Count() : 0;
    return Create(skill, releaser, aim, n > 0 ? targets->ItemArray()->Values() : nullptr, n, releaserFormation,
                  targetFormation, battlefield);
}

SkillFirer* SkillFirer::Create(BattleSkill* skill, Battler* releaser, basal::Position aim,
                               ZuvBattler* const* targets, int32_t n, BattleFormation* releaserFormation,
                               BattleFormation* targetFormation, ZuvBattlefield* battlefield)
{
    auto* model = skill::ZuvSkillModel::Of(Kelto::NotNull(skill)->get_Model());
    SkillFirer* firer = SkillTypes::CreateFirer(model->GetSkillType());
    // Raised before any attack count is asked for, so a row without a firer kind leaves no
    // half-built use behind.
    if (firer == nullptr)
        Kelto::Raise<System::InvalidOperationException>("Skill row " + std::to_string(model->ItemID) +
                                                        " has no firer for its skill type");
    ZuvBattler* own = releaser != nullptr ? ZuvBattler::Of(releaser) : nullptr;
    const int32_t addition = own != nullptr ? own->get_AttackTimesAddition() : 0;
    // Each bout holds the next (no array a use), the draws in target order.
    FireBout* first = nullptr;
    FireBout* last = nullptr;
    for (int32_t i = 0; i < n; ++i)
    {
        // Asked inside the loop, so targets of one use may get different counts; moving it out
        // would also change how often the skill is asked. The limit applies after the addition: a
        // count of 98 with an addition of 5 gives 100.
        const int32_t times = ClampAttackTimes(detail::WrapAdd(skill->CountAttackTimes(), addition));
        FireBout* bout = FireBout::Create(firer, targets[i], times);
        if (last == nullptr)
            first = bout;
        else
            last->nextBout = bout;
        last = bout;
    }
    // A new firer: its pointers go in at one test of whether it needs a report.
    firer->aimPosition = aim;
    firer->boutCount = n;
    Kelto::Refill(firer, Kelto::Put(firer->skill, skill), Kelto::Put(firer->releaser, releaser),
                  Kelto::Put(firer->releaserFormation, releaserFormation),
                  Kelto::Put(firer->targetFormation, targetFormation), Kelto::Put(firer->battlefield, battlefield),
                  Kelto::Put(firer->firstBout, static_cast<System::Object*>(first)));
    return firer;
}

Camp SkillFirer::get_ReleaserCamp()
{
    return Kelto::NotNull(releaserFormation)->get_Camp();
}

Camp SkillFirer::get_TargetCamp()
{
    return Kelto::NotNull(targetFormation)->get_Camp();
}

BattleFormation* SkillFirer::GetFormation(Camp camp)
{
    return Kelto::NotNull(battlefield)->GetCurrFormation(camp);
}

// The kind's hook comes before the releaser's point both at the start and at the end, so an energy
// revert is already done when the releaser's AfterRelease runs. The releaser is used without a
// test, so a firer to be released needs one.
void SkillFirer::Release()
{
    ZuvBattler* own = ZuvBattler::Of(releaser);
    BeforeRelease();
    own->BeforeRelease(this);
    // Counted afresh each time: a listener may add a bout to the list (made
    // on its first ask); until then each held bout names the next.
    FireBout* held = static_cast<FireBout*>(firstBout.Get());
    // The list is filled in chain order, so the index stays right if the list appears halfway:
    // when it is made during bout 0, the next turn reads item 1, the bout the chain would have
    // given.
    for (int32_t i = 0;; ++i)
    {
        FireBout* bout = nullptr;
        if (boutList != nullptr)
        {
            if (i >= boutList->get_Count())
                break;
            bout = boutList->get_Item(i);
        }
        else
        {
            if (i >= boutCount)
                break;
            bout = held;
        }
        held = bout->nextBout;
        // Asked at the bout's own turn, since an earlier bout may have changed the answer. A
        // skipped bout gets neither hook, so it brings no heal either.
        if (!bout->get_Attackable())
            continue;
        BeforeAttack(bout);
        bout->Attack();
        AfterAttack(bout);
    }
    AfterRelease();
    own->AfterRelease(this);
}

void SkillFirer::ApplyBuffPacks(skill::BuffReleasePoint point)
{
    Kelto::NotNull(skill)->ApplyBuffPacks(point, this, nullptr);
}

System::Object* SkillFirer::GetByLuaIndex(System::String* key)
{
    if (luaKeys == nullptr)
    {
        // The order of the names is the contract with the tests below: 0 is the releaser, 1 the
        // skill, and the last one falls through to the boxed level.
        const char* const names[] = {RELEASER, SKILL, SKILL_LEVEL};
        luaKeys = BattlerLuaKeys::MakeTable(names, static_cast<int32_t>(std::size(names)));
    }
    int32_t at = -1;
    if (key == nullptr || !luaKeys->TryGetValue(key, at))
        return nullptr;
    if (at == 0)
        return releaser;
    if (at == 1)
        return skill;
    return Kelto::Box(Kelto::NotNull(skill)->get_Level());
}

vask::core::LuaPObjectProxy* SkillFirer::GetLuaProxy()
{
    if (sharedLuaProxy == nullptr)
        sharedLuaProxy = Kelto::New<vask::core::LuaAccessibleProxy>();
    sharedLuaProxy->set_Target(this);
    return sharedLuaProxy->GetLuaProxy();
}

// The chance is judged once for the whole use, not per bout or per battler, and also when no bout
// attacked.
void MPRevertSkillFirer::AfterRelease()
{
    SkillAttrEx* ex = Kelto::NotNull(skill)->get_AttrEx();
    if (!BattleUtil::ProJudge(ex->get_ValidPro()))
        return;
    ForChosenTargets(ex, ZuvBattler::Of(releaser), releaserFormation,
                     [&](ZuvBattler* each) { each->AddMP(ex->get_RevertMP(), this); });
}

// AfterAttack asks this for each bout that attacked, so in a use with three such bouts the chance
// is judged three times.
bool HPRevertSkillFirer::CheckValid(FireBout*)
{
    return BattleUtil::ProJudge(Kelto::NotNull(skill)->get_AttrEx()->get_ValidPro());
}

void HPRevertSkillFirer::AfterAttack(FireBout* bout)
{
    if (!CheckValid(bout))
        return;
    SkillAttrEx* ex = skill->get_AttrEx();
    // The share is in ten-thousandths: a harm of 500 with a share of 2500 gives 1250000, then 125.
    // Each chosen battler is healed by that full amount; it is not split among them.
    const int32_t product = detail::WrapMul(bout->get_CurrHarm(), ex->get_RevertHPPCT());
    const int32_t heal = detail::ToInt32(static_cast<float>(product) / 10000.0f);
    ForChosenTargets(ex, ZuvBattler::Of(releaser), releaserFormation,
                     [&](ZuvBattler* each) { each->Cured(heal, this, bout); });
}

bool HPRevertDieSkillFirer::CheckValid(FireBout* bout)
{
    // A target still live ends the check here, so the chance is judged only for a bout whose
    // target is dead.
    if (ZuvBattler::Of(bout->get_Target())->get_Live())
        return false;
    return HPRevertSkillFirer::CheckValid(bout);
}

SkillFirer* SkillTypes::CreateFirer(skill::SkillType type)
{
    switch (type)
    {
    case skill::SkillType::NOMAL:
        return Kelto::New<NomalSkillFirer>();
    case skill::SkillType::MP_REVERT:
        return Kelto::New<MPRevertSkillFirer>();
    case skill::SkillType::HP_REVERT:
        return Kelto::New<HPRevertSkillFirer>();
    case skill::SkillType::HP_REVERT_DIE:
        return Kelto::New<HPRevertDieSkillFirer>();
    }
    // Create turns this null into an exception, so a new skill type needs its own case above
    // before its rows can be used.
    return nullptr;
}
}  // namespace vask::zuv::battle

KELTO_DEFINE(vask::zuv::battle::SkillFirer)
KELTO_DEFINE(vask::zuv::battle::NomalSkillFirer)
KELTO_DEFINE(vask::zuv::battle::MPRevertSkillFirer)
KELTO_DEFINE(vask::zuv::battle::HPRevertSkillFirer)
KELTO_DEFINE(vask::zuv::battle::HPRevertDieSkillFirer)
KELTO_DEFINE(vask::zuv::battle::SkillTypes)
