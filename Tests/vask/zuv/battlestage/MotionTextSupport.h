// Recorded motions as text, one line a motion: its index, its kind and its
// fields by name, marks as battler ids. The recorder's goldens compare these.
#pragma once

#include <iterator>
#include <string>

#include "vask/zuv/battlestage/battle/BattleMotions.h"
#include "vask/zuv/battlestage/battle/BattleReport.h"

namespace motiontext
{
using namespace vask::zuv::battle;

// Turns a report's recorded motions into lines of text that can be compared. Text walks the report
// and calls Line for each motion, and Line joins the index, the kind from Name and the fields from
// Fields. Name works from the motion's type code while Fields works from its C++ class, so a new
// kind of motion needs an entry in both. The small helpers keep every value free of spaces outside
// brackets, which is what lets a reader split a line at its blanks. Nothing here holds state or
// changes a motion.
inline std::string Mark(const BattlerMark& mark)
{
    return std::to_string(mark.battlerID);
}

inline std::string Marks(MarkList* list)
{
    // A null list and an empty list both come out as "[]", so the text does not tell them apart.
    // Battlers 1 and 0 come out as "[1 0]", in list order and not sorted.
    std::string text = "[";
    for (int32_t i = 0; list != nullptr && i < list->get_Count(); ++i)
        text += (i > 0 ? " " : "") + Mark(list->get_Item(i));
    return text + "]";
}

// A buff mark as "buff id/skill id/row/releaser/target".
inline std::string Buff(const BuffMark& mark)
{
    // The order of the five parts is a contract with MotionFields::Buff, which picks them out by
    // position. Buff 7 of skill 1001 on row 12, from battler 3 to battler 5, reads
    // "7/1001/12/3/5".
    return std::to_string(mark.battleBuffID) + "/" + std::to_string(mark.skillID) + "/" + std::to_string(mark.itemID) +
           "/" + std::to_string(mark.releaserID) + "/" + std::to_string(mark.buffTargetID);
}

inline std::string Awards(DropAwardList* list)
{
    // Only the health threshold of each drop is written, so two drops that differ just in their
    // awards give the same text. Drops at 50 and 20 give "[50 20]", and a null list gives "[]".
    // The list itself may be null but its items may not, since each is dereferenced.
    std::string text = "[";
    for (int32_t i = 0; list != nullptr && i < list->get_Count(); ++i)
        text += (i > 0 ? " " : "") + std::to_string(list->get_Item(i)->get_HP());
    return text + "]";
}

inline std::string Name(BattleMotionType type)
{
    // By code, 1 to 30 (17 unused).
    static const char* const names[] = {"",
                                        "BATTLE_CREATE",
                                        "BATTLE_START",
                                        "BATTLE_END",
                                        "ROUND_START",
                                        "ROUND_END",
                                        "WHEEL_START",
                                        "WHEEL_END",
                                        "ACTION_START",
                                        "ACTION_END",
                                        "SKILL_USE",
                                        "SKILL_END",
                                        "BUFF_WORK",
                                        "BUFF_REMOVE",
                                        "BATTLE_NEXT",
                                        "BATTLE_FINISH",
                                        "SKILL_HIT",
                                        "",
                                        "SKILL_HURT",
                                        "BUFF_HURT",
                                        "SKILL_CURED",
                                        "BUFF_CURED",
                                        "ALTER_MP",
                                        "PASSAGE_END",
                                        "REMOVE_START",
                                        "REMOVE_END",
                                        "DROP_AWARD_BY_SKILL",
                                        "DROP_AWARD_BY_BUFF",
                                        "CURED",
                                        "SKILL_ALTER_MP",
                                        "BUFF_ALTER_MP"};
    // The table is indexed by the code itself, so its entries must stay in code order and the
    // empty ones must keep their places. A code past the end, or one whose entry is empty, is
    // written as its number: 18 gives "SKILL_HURT", 17 gives "17". The bounds test has to come
    // first, before the table is read.
    const auto code = static_cast<size_t>(type);
    return code < std::size(names) && names[code][0] != 0 ? names[code] : std::to_string(code);
}

inline std::string I(int64_t v)
{
    // Taking int64_t lets one helper serve ids, counts and flags. A bool widens to 1 or 0, while
    // the enumerations are cast to a number by the caller.
    return std::to_string(v);
}

// The fields of the motion's class, by name.
inline std::string Fields(BattleMotion* motion)
{
    // The class is found by trying casts in turn, and the first that succeeds decides the text. If
    // one motion class ever derives from another, the derived one must be tested first, or it
    // would print as its base.
    System::Object* o = Kelto::ToObject(motion);
    if (auto* m = dynamic_cast<BattleStartMotion*>(o))
        return " waveIndex=" + I(m->waveIndex);
    if (auto* m = dynamic_cast<RoundStartMotion*>(o))
        return " round=" + I(m->round);
    // The flag is written as 1 or 0, two of the spellings MotionFields::Bool accepts.
    if (auto* m = dynamic_cast<RoundEndMotion*>(o))
        return " battleEnd=" + I(m->battleEnd);
    if (auto* m = dynamic_cast<ActionStartMotion*>(o))
        return " battler=" + Mark(m->battler);
    if (auto* m = dynamic_cast<ActionEndMotion*>(o))
        return " battler=" + Mark(m->battler);
    // The aim is joined by a comma without a blank, such as "1,2", so it stays one word when the
    // line is split.
    if (auto* m = dynamic_cast<SkillUseMotion*>(o))
        return " skillID=" + I(m->skillID) + " releaser=" + Mark(m->releaser) +
               " aimPosition=" + I(m->aimPosition.row) + "," + I(m->aimPosition.col) +
               " targetList=" + Marks(m->targetList) + " actionNum=" + I(m->actionNum);
    if (auto* m = dynamic_cast<SkillEndMotion*>(o))
        return " skillID=" + I(m->skillID) + " releaser=" + Mark(m->releaser);
    if (auto* m = dynamic_cast<BattleNextMotion*>(o))
    {
        // Camps are written as numbers in the same bracketed form as marks. The closing bracket is
        // added in the return below, and a null list again gives "[]".
        std::string camps = "[";
        for (int32_t i = 0; m->nextFormationList != nullptr && i < m->nextFormationList->get_Count(); ++i)
            camps += (i > 0 ? " " : "") + I(static_cast<int32_t>(m->nextFormationList->get_Item(i)));
        return " nextFormationList=" + camps + "] isNeedShowBossTip=" + I(m->isNeedShowBossTip) +
               " waveIndex=" + I(m->waveIndex);
    }
    if (auto* m = dynamic_cast<BattleFinishMotion*>(o))
        return " winner=" + I(static_cast<int32_t>(m->winner));
    if (auto* m = dynamic_cast<SkillHitMotion*>(o))
        return " skillID=" + I(m->skillID) + " releaserMark=" + Mark(m->releaserMark) +
               " targetMark=" + Mark(m->targetMark) + " hitType=" + I(static_cast<int32_t>(m->hitType)) +
               " currAttackTimes=" + I(m->currAttackTimes) + " maxAttackTimes=" + I(m->maxAttackTimes);
    // The hit type is a set of flags written as one number: flags of 1 and 4 together would show
    // as 5. The old and current health are both written as recorded, and neither is worked out
    // from the harm.
    if (auto* m = dynamic_cast<SkillHurtMotion*>(o))
        return " skillID=" + I(m->skillID) + " harm=" + I(m->harm) + " immHarm=" + I(m->immHarm) +
               " injuredType=" + I(static_cast<int32_t>(m->injuredType)) + " releaserMark=" + Mark(m->releaserMark) +
               " targetMark=" + Mark(m->targetMark) + " currHP=" + I(m->currHP) + " maxHP=" + I(m->maxHP) +
               " oldHP=" + I(m->oldHP) + " hitType=" + I(static_cast<int32_t>(m->hitType)) +
               " currAttackTimes=" + I(m->currAttackTimes) + " maxAttackTimes=" + I(m->maxAttackTimes);
    if (auto* m = dynamic_cast<SkillCuredMotion*>(o))
        return " skillID=" + I(m->skillID) + " cure=" + I(m->cure) + " releaserMark=" + Mark(m->releaserMark) +
               " targetMark=" + Mark(m->targetMark) + " currHP=" + I(m->currHP) + " maxHP=" + I(m->maxHP) +
               " oldHP=" + I(m->oldHP) + " currAttackTimes=" + I(m->currAttackTimes) +
               " maxAttackTimes=" + I(m->maxAttackTimes);
    // This and the skill's and buff's versions below are separate classes with nearly the same
    // fields. Only this one has a bubble flag, and only the buff's has a buff mark.
    if (auto* m = dynamic_cast<AlterMPMotion*>(o))
        return " battler=" + Mark(m->battler) + " alteredMP=" + I(m->alteredMP) + " currMP=" + I(m->currMP) +
               " maxMP=" + I(m->maxMP) + " oldMP=" + I(m->oldMP) + " add=" + I(m->add) + " bubble=" + I(m->bubble);
    if (auto* m = dynamic_cast<SkillAlterMPMotion*>(o))
        return " battler=" + Mark(m->battler) + " alteredMP=" + I(m->alteredMP) + " currMP=" + I(m->currMP) +
               " maxMP=" + I(m->maxMP) + " oldMP=" + I(m->oldMP) + " add=" + I(m->add);
    if (auto* m = dynamic_cast<RemoveStartMotion*>(o))
        return " battlerMark=" + Mark(m->battlerMark);
    if (auto* m = dynamic_cast<RemoveEndMotion*>(o))
        return " battlerMark=" + Mark(m->battlerMark);
    // The order of the fields matters to a plain text comparison, but not to ReadMotions, which
    // looks them up by name.
    if (auto* m = dynamic_cast<DropAwardBySkillMotion*>(o))
        return " dropAwardList=" + Awards(m->dropAwardList) + " releaserMark=" + Mark(m->releaserMark) +
               " targetMark=" + Mark(m->targetMark) + " skillID=" + I(m->skillID) +
               " hitType=" + I(static_cast<int32_t>(m->hitType)) + " currAttackTimes=" + I(m->currAttackTimes) +
               " maxAttackTimes=" + I(m->maxAttackTimes);
    if (auto* m = dynamic_cast<CuredMotion*>(o))
        return " cure=" + I(m->cure) + " battlerMark=" + Mark(m->battlerMark) + " currHP=" + I(m->currHP) +
               " maxHP=" + I(m->maxHP) + " oldHP=" + I(m->oldHP);
    if (auto* m = dynamic_cast<BuffWorkMotion*>(o))
        return " buffMark=" + Buff(m->buffMark);
    if (auto* m = dynamic_cast<BuffRemoveMotion*>(o))
        return " buffMark=" + Buff(m->buffMark);
    if (auto* m = dynamic_cast<BuffHurtMotion*>(o))
        return " buffMark=" + Buff(m->buffMark) + " harm=" + I(m->harm) + " targetMark=" + Mark(m->targetMark) +
               " currHP=" + I(m->currHP) + " maxHP=" + I(m->maxHP) + " oldHP=" + I(m->oldHP);
    if (auto* m = dynamic_cast<BuffCuredMotion*>(o))
        return " cure=" + I(m->cure) + " buffMark=" + Buff(m->buffMark) + " battlerMark=" + Mark(m->battlerMark) +
               " currHP=" + I(m->currHP) + " maxHP=" + I(m->maxHP) + " oldHP=" + I(m->oldHP);
    if (auto* m = dynamic_cast<DropAwardByBuffMotion*>(o))
        return " dropAwardList=" + Awards(m->dropAwardList) + " targetMark=" + Mark(m->targetMark) +
               " buffMark=" + Buff(m->buffMark);
    if (auto* m = dynamic_cast<BuffAlterMPMotion*>(o))
        return " buffMark=" + Buff(m->buffMark) + " battler=" + Mark(m->battler) + " alteredMP=" + I(m->alteredMP) +
               " currMP=" + I(m->currMP) + " maxMP=" + I(m->maxMP) + " oldMP=" + I(m->oldMP) + " add=" + I(m->add);
    // Motions without fields end up here, such as the start and end of a wheel, and so does any
    // class not tested above. Their line stops after the kind.
    return "";
}

inline std::string Line(BattleMotion* motion)
{
    // No blank is put before the fields because each non-empty result of Fields starts with its
    // own. A wheel start with index 3 gives "3 WHEEL_START" with nothing trailing.
    return I(motion->get_Index()) + " " + Name(motion->get_Type()) + Fields(motion);
}

inline std::string Text(BattleReport* report)
{
    std::string text;
    // Every line ends in a newline, the last one too, and a report without motions gives an empty
    // string. The report must not be null.
    for (int32_t i = 0; i < report->get_Count(); ++i)
        text += Line(report->GetMotion(i)) + "\n";
    return text;
}
}  // namespace motiontext
