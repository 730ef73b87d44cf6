// The stage's twin of one battler: its name, level, health and energy as the
// recorded motions report them, its skills with their selectable state and
// the health thresholds of a boss's bars; and the player's skill choice
// rules: which skill is selected, locked or affordable, and the automatic
// choice of every battler but the player's own lord.
#pragma once

#include <cstdint>

#include "LudraEngine/Color.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/domain/ItemTypes.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/Position.h"
#include "vask/zuv/basal/rows/SkillModel.h"
#include "vask/zuv/battle/BattleBuffPack.h"
#include "vask/zuv/battle/BattleEnums.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/battlestage/AvatarTriggers.h"
#include "vask/zuv/core/lua/LuaAccessible.h"

namespace dto
{
class BattlerDTO;
}
namespace vask::zuv::fighter
{
class FighterModel;
class FighterSkillInfo;
}  // namespace vask::zuv::fighter
namespace vask::zuv::skill
{
class ZuvEffectModel;
}
namespace vask::zuv::battlestage
{
class Avatar;
class BattlefieldRoot;
class Effect;
class EffectParam;
class EffectProxy;
class StageBattlefield;
class StageBattler;
class StageBuff;
class StagePointArea;

enum class StageSkillState : int32_t
{
    LOCKED = 0,  // not learnt; never changes
    SELECTABLE = 1,
    SELECTED = 2,
    NOT_SELECTABLE = 3,
    LACK_OF_MP = 4,
};
KELTO_ENUM(StageSkillState)

// Readable as an item and as a skill by code written for battle skills.
class StageSkill : public System::Object,
                   public vask::core::LuaAccessible,
                   public basal::domain::Item,
                   public fighter::Skill
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::core::LuaAccessible>())
                            .Implements(Kelto::ClassOf<basal::domain::Item>())
                            .Implements(Kelto::ClassOf<fighter::Skill>()))
public:
    // A state given here stays until UpdateState computes another; LOCKED
    // stays for good.
    KELTO_METHOD_DECL(static StageSkill*, Create,
                      (fighter::FighterSkillInfo * info, StageBattler* owner, int32_t level, bool hasState,
                       StageSkillState defState));

    // Not supported: NotImplementedException.
    KELTO_METHOD_DECL(System::Object*, GetByLuaIndex, (System::String * key)) override;
    KELTO_METHOD_DECL(vask::core::LuaPObjectProxy*, GetLuaProxy, ()) override;
    KELTO_PROPERTY_GET_DECL(int32_t, ItemID, override;)
    KELTO_PROPERTY_GET_DECL(int64_t, ID, override { return get_ItemID(); })
    KELTO_PROPERTY_GET_DECL(basal::domain::ZuvItemType, ItemType, override;)
    KELTO_PROPERTY_GET_DECL(int32_t, Level, override { return level; })
    KELTO_PROPERTY_GET_DECL(skill::ZuvSkillModel*, Model, override { return model; })
    KELTO_PROPERTY_GET_DECL(bool, Passive, override;)
    KELTO_PROPERTY_GET_DECL(StageBattler*, Battler, { return owner; })
    KELTO_PROPERTY_GET_DECL(bool, IsDisplay, { return true; })
    // A stage skill plays no effect of its own: the stage commands do.
    KELTO_METHOD_DECL(void, PlayEffect, ()) {}
    // Computed on first read when no state was given.
    KELTO_PROPERTY_GET_DECL(StageSkillState, State, ;)
    KELTO_METHOD_DECL(void, UpdateState, ());

    KELTO_MEMBER(int32_t, level);
    KELTO_MEMBER(skill::ZuvSkillModel*, model);
    KELTO_MEMBER(StageBattler*, owner);
    KELTO_MEMBER(bool, hasState);
    KELTO_MEMBER(StageSkillState, state);
};

class StageBattler : public System::Object, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    using SkillMap = System::Collections::Generic::Dictionary<int64_t, StageSkill*>;
    using SkillList = System::Collections::Generic::List<StageSkill*>;
    using Numbers = System::Collections::Generic::List<int32_t>;
    using ProxyMap = System::Collections::Generic::Dictionary<System::String*, EffectProxy*>;
    using EffectList = System::Collections::Generic::List<Effect*>;
    // Buff marks are equal when their buff ids are: the buffs by that id.
    using BuffMap = System::Collections::Generic::Dictionary<int32_t, StageBuff*>;

    // The effect shown while a battler's energy is full.
    static constexpr const char* FULL_MP_EFFECT_ID = "500311";

    // ArgumentException for a fighter or skill the registry lacks.
    KELTO_METHOD_DECL(static StageBattler*, Create,
                      (StageBattlefield * battlefield, dto::BattlerDTO* battlerDTO, battle::Camp camp,
                       int32_t formationID));

    KELTO_PROPERTY_GET_DECL(int32_t, ID, { return id; })
    KELTO_PROPERTY_GET_DECL(System::String*, Name, { return name; })
    KELTO_PROPERTY_GET_DECL(int32_t, ItemID, { return itemID; })
    KELTO_PROPERTY_GET_DECL(basal::domain::FighterType, FighterType, { return fighterType; })
    KELTO_PROPERTY_GET_DECL(int32_t, PositionIndex, { return positionIndex; })
    KELTO_PROPERTY_GET_DECL(basal::Position, Position, { return position; })
    KELTO_PROPERTY_GET_DECL(basal::Position, StagePosition, { return stagePosition; })
    KELTO_PROPERTY_GET_DECL(battle::Camp, Camp, { return camp; })
    KELTO_PROPERTY_GET_DECL(int32_t, Level, { return level; })
    KELTO_PROPERTY_GET_DECL(fighter::FighterModel*, Model, { return fighterModel; })
    KELTO_PROPERTY_GET_DECL(int32_t, HP, { return hp; })
    KELTO_PROPERTY_GET_DECL(int32_t, MaxHP, { return maxHP; })
    KELTO_PROPERTY_GET_DECL(int32_t, MP, { return mp; })
    KELTO_PROPERTY_GET_DECL(int32_t, MaxMP, { return maxMP; })
    KELTO_PROPERTY_GET_DECL(StageSkill*, SelectedSkill, { return selectedSkill; })
    KELTO_PROPERTY_GET_DECL(bool, LockedSkill, { return lockedSkill; })
    KELTO_PROPERTY_GET_DECL(bool, Vanished, { return vanished; })
    KELTO_PROPERTY_GET_DECL(SkillList*, SkillList, { return skillList; })
    KELTO_PROPERTY_GET_DECL(battlestage::Avatar*, Avatar, { return avatar; })
    KELTO_PROPERTY_GET_DECL(System::String*, AvatarID, ;)
    KELTO_PROPERTY_GET_DECL(int32_t, AvatarHeight, ;)
    KELTO_PROPERTY_GET_DECL(bool, IsShowBloods, ;)
    // The player's own lord: camp ATTACK, fighter type LORD.
    KELTO_PROPERTY_GET_DECL(bool, IsSelfLord, ;)

    // The skill under the id, or none.
    KELTO_METHOD_DECL(StageSkill*, GetSkill, (int64_t skillID));
    // Nothing while the choice is locked. With an id: that skill unless it
    // is LOCKED or unaffordable (each logged at debug level); an id the
    // battler lacks is ArgumentException. Without: the fighter row's
    // automatic choice. A choice locks, refreshes the states and raises
    // onSkillSelected; cancelAuto then switches automatic battle off.
    KELTO_METHOD_DECL(void, SelectSkill, (bool hasSkillID, int64_t skillID, bool cancelAuto));
    // The first NORMAL skill, when there is one.
    KELTO_METHOD_DECL(void, SelectNormalSkill, (bool cancelAuto));
    KELTO_METHOD_DECL(void, LockSkill, ());
    KELTO_METHOD_DECL(void, UnlockSkill, ());
    KELTO_METHOD_DECL(void, RoundStart, ()) { LockSkill(); }
    // Clears the choice; every battler but the player's lord chooses again at once.
    KELTO_METHOD_DECL(void, RoundEnd, ());
    KELTO_METHOD_DECL(void, UseSkillStart, (int64_t skillID));
    KELTO_METHOD_DECL(void, UseSkillEnd, (int64_t skillID));
    KELTO_METHOD_DECL(void, UpdateSkillState, ());

    // The boss bars: index counts the bars below the current one from the
    // last threshold's (0), maxNum is the number of thresholds, pct how full
    // the current bar is. Fewer than two thresholds give one bar of HP /
    // MaxHP; a health above the last threshold gives bar 0, full.
    KELTO_METHOD_DECL(void, GetBloodInfo, (int32_t & index, int32_t& maxNum, float& pct));
    KELTO_METHOD_DECL(static int32_t, CompareByBlood, (int32_t a, int32_t b)) { return a - b; }

    // The figure refreshes its health bar; there must be a figure.
    KELTO_METHOD_DECL(void, UpdateHP, (int32_t currHP, int32_t currMaxHP));
    // Unchanged values change nothing. A rise that ends at or above the
    // full-energy threshold shows the full-energy effect (again: one more
    // user of it); a fall from at or above it to below lets one user go.
    KELTO_METHOD_DECL(void, UpdateMP, (int32_t currMP, int32_t currMaxMP));

    // Through the current stage's element manager, then shown on the root
    // at the battler's place.
    KELTO_OVERLOAD_DECL(Kelto::Enumerator, LoadAvatar, ());
    KELTO_OVERLOAD_DECL(Kelto::Enumerator, LoadAvatar, (BattlefieldRoot * root, StagePointArea* area));
    // Handed back to the manager, which unloads it later.
    KELTO_METHOD_DECL(void, UnloadAvatar, ());
    // Nothing without a figure.
    KELTO_METHOD_DECL(void, TriggerAvatar, (AvatarState trigger));
    KELTO_METHOD_DECL(void, ResetTriggerAvatar, (AvatarState trigger));
    KELTO_METHOD_DECL(void, SetColor, (LudraEngine::Color color));

    // Skipped without a figure or while its display is hidden. One proxy
    // per effect id, one reference per call; played after the effect's
    // delay while the figure is still shown.
    KELTO_METHOD_DECL(Kelto::Enumerator, LoadEffect, (skill::ZuvEffectModel * effectModel));
    // One reference less; the last disposes the proxy.
    KELTO_METHOD_DECL(void, UnloadEffect, (skill::ZuvEffectModel * effectModel));
    // Mirrored for defenders, every slot at the figure, the effect's sounds.
    KELTO_METHOD_DECL(EffectParam*, CreateEffectParam, (skill::ZuvEffectModel * effectModel));
    // The full-energy effect as a fiber of its own; its hide at once.
    KELTO_METHOD_DECL(void, ShowFullMPEffect, ());
    KELTO_METHOD_DECL(void, HideFullMPEffect, ());
    // Once: the effects of every learnt skill, loaded and kept.
    KELTO_METHOD_DECL(Kelto::Enumerator, PreloadSkillEffects, ());
    KELTO_METHOD_DECL(void, UnloadProloadedSkillEffects, ());
    // Held under its mark, its effects shown; a mark already held keeps
    // its first buff (one logged error).
    KELTO_METHOD_DECL(void, AddBuff, (StageBuff * buff));
    // The buff under the mark goes with its effects; nothing without one.
    KELTO_METHOD_DECL(void, RemoveBuff, (battle::BuffMark buffMark));
    KELTO_METHOD_DECL(bool, HasBuff, (battle::BuffMark buffMark));
    // Once: running effects stop (their proxies stay), the figure vanishes
    // and the full-energy effect goes.
    KELTO_METHOD_DECL(Kelto::Enumerator, Vanish, ());

    KELTO_METHOD_DECL(void, Dispose, ()) override;

    KELTO_STATIC_MEMBER(int32_t, SHOW_FULL_MP_EFFECT_THRESHOLD);
    KELTO_STATIC_MEMBER(bool, thresholdRead);

    KELTO_MEMBER(int32_t, id);
    KELTO_MEMBER(System::String*, name);
    KELTO_MEMBER(int32_t, itemID);
    KELTO_MEMBER(basal::domain::FighterType, fighterType);
    KELTO_MEMBER(int32_t, positionIndex);
    KELTO_MEMBER(basal::Position, position);
    KELTO_MEMBER(basal::Position, stagePosition);
    KELTO_MEMBER(battle::Camp, camp);
    KELTO_MEMBER(basal::domain::FighterQuality, quality);
    KELTO_MEMBER(fighter::FighterModel*, fighterModel);
    KELTO_MEMBER(SkillMap*, idSkillMap);
    KELTO_MEMBER(SkillList*, skillList);
    KELTO_MEMBER(StageSkill*, selectedSkill);
    KELTO_MEMBER(bool, lockedSkill);
    KELTO_MEMBER(StageBattlefield*, battlefield);
    KELTO_MEMBER(int32_t, formationID);
    KELTO_MEMBER(int32_t, level);
    KELTO_MEMBER(int32_t, hp);
    KELTO_MEMBER(int32_t, maxHP);
    KELTO_MEMBER(int32_t, mp);
    KELTO_MEMBER(int32_t, maxMP);
    KELTO_MEMBER(Numbers*, bloods);
    KELTO_MEMBER(bool, vanished);
    KELTO_MEMBER(battlestage::Avatar*, avatar);
    KELTO_MEMBER(ProxyMap*, effectProxyMap);
    KELTO_MEMBER(EffectList*, preloadedEffectList);
    KELTO_MEMBER(BuffMap*, buffMap);

private:
    static skill::ZuvEffectModel* FullMPEffectModel();
};
}  // namespace vask::zuv::battlestage
