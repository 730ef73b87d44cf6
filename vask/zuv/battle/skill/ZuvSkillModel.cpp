/*
 * Implements a skill's table row: its column conversions, its binary form, its Lua formulas and
 * its choice of effects and shakes by level. Columns that arrive as names or codes are held as
 * enums and converted in the property getters and setters. The formulas run on one Lua object per
 * row, made at first use. The battle formulas are called by names held in the row's fields, while
 * the level, cost and description functions get names built from ItemID and cached, so ItemID must
 * be set before the first such call. Every level-dependent answer takes the level from the caller
 * or from the skill passed in, and none is remembered in the row.
 */
#include "vask/zuv/battle/skill/ZuvSkillModel.h"

#include <charconv>
#include <string>

#include "LudraEngine/Debug.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/zuv/basal/domain/ModelPackage.h"
#include "vask/zuv/battle/BattleFloat.h"
#include "vask/zuv/battle/Battler.h"
#include "vask/zuv/battle/BattleSkill.h"
#include "vask/zuv/battle/FireBout.h"
#include "vask/zuv/battle/SkillFirer.h"
#include "vask/zuv/battle/ZuvBattleLiterals.h"
#include "vask/zuv/core/lua/LuaAccessible.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::skill
{
namespace
{
using battlestage::AvatarState;
using util::Enums;

// The attack states by code.
constexpr AvatarState kAttackStates[] = {AvatarState::NONE,     AvatarState::ATTACK_1, AvatarState::ATTACK_2,
                                         AvatarState::ATTACK_3, AvatarState::ATTACK_4, AvatarState::ATTACK_5};
// The order in which get_UnjudgeHitSet lists its names. It is fixed here so that the list does not
// depend on the order the flags were set in.
constexpr JudgeHit kJudgeOrder[] = {JudgeHit::CRIT, JudgeHit::AVOID, JudgeHit::BLOCK};



int32_t SkillLevel(battle::SkillFirer* firer)
{
    return Kelto::NotNull(Kelto::NotNull(firer)->get_Skill())->get_Level();
}

// The shortest text that reads back as the same float.
std::string FloatText(float value)
{
    char buffer[32];
    // to_chars writes no closing zero, so the end of the text has to come from `ptr`. The value
    // 0.1f reads as "0.1" and 2.0f as "2", and the longest float in this form fits well within the
    // buffer.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}
}  // namespace

ZuvSkillModel* ZuvSkillModel::Of(fighter::SkillModel* model)
{
    // Skill rows are of this class alone: the class record tells it without
    // the C++ cast, whose type names compare as text across libraries.
    if (Kelto::NotNull(model)->GetKeltoClass() == KeltoStaticClass())
        return static_cast<ZuvSkillModel*>(model);
    // The test above is for the exact class, so a row of a derived class would miss it and be
    // settled by this cast.
    return Kelto::Cast<ZuvSkillModel>(model);
}

void ZuvSkillModel::Ctor()
{
    category = SkillCategory::SKILL;
    Distance = -1;
    HasTargetHarm = true;
    filter = TargetFilter::ALL;
    attackState = AvatarState::NONE;
    // The list has to exist from here on, because the buff pack property and get_Passive read it
    // without a null check.
    buffPacks = Kelto::New<Packs>();
}

// From here to Range, each property speaks the enum's name as text while the field keeps the enum
// itself, so battle code compares numbers and only the table side handles strings.
System::String* ZuvSkillModel::get_Category() { return Enums::GetName(category); }
void ZuvSkillModel::set_Category(System::String* value) { category = Enums::ToEnum<SkillCategory>(value); }
// The column and field names do not match here: EffectPointType is kept in targetPosType and
// PointType in releasePosType. Swapping the two would still look plausible, as both are positions.
System::String* ZuvSkillModel::get_EffectPointType() { return Enums::GetName(targetPosType); }
void ZuvSkillModel::set_EffectPointType(System::String* value) { targetPosType = Enums::ToEnum<TargetPosType>(value); }
System::String* ZuvSkillModel::get_PointType() { return Enums::GetName(releasePosType); }
void ZuvSkillModel::set_PointType(System::String* value) { releasePosType = Enums::ToEnum<SkillReleasePosType>(value); }
System::String* ZuvSkillModel::get_SkillType() { return Enums::GetName(skillType); }
void ZuvSkillModel::set_SkillType(System::String* value) { skillType = Enums::ToEnum<skill::SkillType>(value); }
System::String* ZuvSkillModel::get_DamageType() { return Enums::GetName(damageType); }
void ZuvSkillModel::set_DamageType(System::String* value) { damageType = Enums::ToEnum<skill::DamageType>(value); }
System::String* ZuvSkillModel::get_Target() { return Enums::GetName(target); }
void ZuvSkillModel::set_Target(System::String* value) { target = Enums::ToEnum<SkillTarget>(value); }
System::String* ZuvSkillModel::get_Filter() { return Enums::GetName(filter); }
void ZuvSkillModel::set_Filter(System::String* value) { filter = Enums::ToEnum<TargetFilter>(value); }
System::String* ZuvSkillModel::get_Range() { return Enums::GetName(range); }
void ZuvSkillModel::set_Range(System::String* value) { range = Enums::ToEnum<SkillRange>(value); }

// A scan mode is an object behind a pointer and not a plain enum value, so a row may have none.
// Null passes through both the getter and the setter unchanged.
System::String* ZuvSkillModel::get_ScanMode()
{
    return scanMode != nullptr ? scanMode->GetName() : nullptr;
}

void ZuvSkillModel::set_ScanMode(System::String* value)
{
    scanMode = value != nullptr ? util::Enums::ToEnum<skill::ScanMode*>(value) : nullptr;
}

// The code is the state's index in kAttackStates, so ATTACK_3 gives 3. A state that is not in the
// table reads as 0, the same as NONE. Reordering the table would change the meaning of stored
// codes.
int32_t ZuvSkillModel::get_AttackState()
{
    for (int32_t code = 0; code < int32_t(std::size(kAttackStates)); ++code)
        if (kAttackStates[code] == attackState)
            return code;
    return 0;
}

void ZuvSkillModel::set_AttackState(int32_t value)
{
    // The codes run from 0 to 5. For any other, say 6, the error names the row and the state stays
    // as it was, which is NONE in a row fresh from Ctor. A bad code thus does not stop the table
    // from loading.
    if (value < 0 || value >= int32_t(std::size(kAttackStates)))
    {
        LudraEngine::Debug::LogError(Kelto::Str("Skill row " + std::to_string(ItemID) + " has no attack state of code " +
                                                std::to_string(value)));
        return;
    }
    attackState = kAttackStates[value];
}

// Makes a new list of names from the flags at each read, so changing that list does not change the
// row. Flags set as BLOCK and then CRIT come out as CRIT, BLOCK.
ZuvSkillModel::Texts* ZuvSkillModel::get_UnjudgeHitSet()
{
    auto* names = Kelto::New<Texts>();
    for (JudgeHit judge : kJudgeOrder)
        if (HasBit(unjudgeHitSet, judge))
            names->Add(Enums::GetName(judge));
    return names;
}

void ZuvSkillModel::set_UnjudgeHitSet(Texts* value)
{
    // Each name adds its bit to the flags already there, so a repeated name changes nothing and a
    // null list leaves the flags as they are.
    for (int32_t i = 0, n = value != nullptr ? value->get_Count() : 0; i < n; ++i)
        unjudgeHitSet = static_cast<JudgeHit>(static_cast<int32_t>(unjudgeHitSet) |
                                              static_cast<int32_t>(Enums::ToEnum<JudgeHit>(value->get_Item(i))));
}

ZuvSkillModel::Packs* ZuvSkillModel::get_BuffPackList()
{
    // The caller gets a copy of the list, though the packs in it are the row's own objects. Adding
    // to the copy does not reach the row; packs join it through the setter, which appends.
    auto* copy = Kelto::New<Packs>();
    for (int32_t i = 0, n = buffPacks->get_Count(); i < n; ++i)
        copy->Add(buffPacks->get_Item(i));
    return copy;
}

void ZuvSkillModel::set_BuffPackList(Packs* value)
{
    for (int32_t i = 0, n = value != nullptr ? value->get_Count() : 0; i < n; ++i)
        buffPacks->Add(value->get_Item(i));
}

// One pack released at the PASSIVE point makes the whole skill passive. The answer is worked out
// at each read, so it follows packs added later, and a row without packs is not passive.
bool ZuvSkillModel::get_Passive()
{
    for (int32_t i = 0, n = buffPacks->get_Count(); i < n; ++i)
        if (Kelto::NotNull(buffPacks->get_Item(i))->GetReleasePoint() == BuffReleasePoint::PASSIVE)
            return true;
    return false;
}

vask::core::BytesList* ZuvSkillModel::Serialize()
{
    // The three classes are the entry types of the row's nested lists. Deserialize names the same
    // three, and the two lists have to be kept alike.
    return basal::domain::ModelBinary::SerializeAs<ZuvSkillModel>(this, {Kelto::ClassOf<EffectInfo>(), Kelto::ClassOf<ZuvBuffPackModel>(), Kelto::ClassOf<SkillShakeInfo>()});
}

void ZuvSkillModel::Deserialize(vask::core::ArraySegment& window)
{
    basal::domain::ModelBinary::DeserializeAs<ZuvSkillModel>(this, window, {Kelto::ClassOf<EffectInfo>(), Kelto::ClassOf<ZuvBuffPackModel>(), Kelto::ClassOf<SkillShakeInfo>()});
}

core::LuaObject* ZuvSkillModel::GetLua()
{
    // The object is made at the first formula and reused after that, so a row whose formulas are
    // not called costs no Lua object. The same Lua class serves all the rows, which is why the
    // built function names carry ItemID.
    if (lua == nullptr)
        lua = core::LuaObject::NewObject(core::LuaClass::LoadClass(Kelto::Str(LudraLiterals::kLuaSkillRuleClass)));
    return lua;
}

namespace
{
System::Object* LuaObjectOf(core::LuaAccessible* readable)
{
    // A missing object is passed on as null, so a formula can be run without a bout.
    return readable != nullptr ? Kelto::NotNull(readable->GetLuaProxy())->get_LuaPObject() : nullptr;
}
}  // namespace

// The shared path of the four harm and cure formulas. Lua receives the firer, the bout, the
// skill's level and the damage, in that order, and its answer is read as an integer.
int32_t ZuvSkillModel::CallHarmOrCure(System::String* func, battle::SkillFirer* firer, battle::FireBout* bout)
{
    const int32_t level = SkillLevel(firer);
    // The bout's counted damage (each read is heard by the releaser's
    // damage listeners); none outside a judged bout.
    const bool hasDamage = bout != nullptr && bout->HasHitType();
    // The damage is read once into a local because a read has listeners: a second read, or one for
    // a bout without a hit type, would notify them again.
    const int32_t damage = hasDamage ? bout->get_Damage() : 0;
    // The numbers travel without boxes, the firer and the bout as their
    // proxies' Lua objects, found here without the binding's casts.
    const core::LuaArg args[] = {core::LuaArg::Of(LuaObjectOf(firer)), core::LuaArg::Of(LuaObjectOf(bout)),
                                 core::LuaArg::Number(level),
                                 hasDamage ? core::LuaArg::Number(damage) : core::LuaArg{}};
    // Counted before the call, so a formula that throws is counted too. Only the battle formulas
    // add to it; the satisfy level, upgrade cost and description calls below do not.
    ++luaCalls;
    return GetLua()->CallFuncWith<int32_t>(Kelto::NotNull(func), args, 4);
}

int32_t ZuvSkillModel::CountSelfHarm(battle::SkillFirer* firer, battle::FireBout* bout)
{
    return CallHarmOrCure(CountSelfHarmLuaName, firer, bout);
}

// Of the four formulas only this one catches a script error: it logs the row and answers 0, so the
// fight goes on without that harm. The other three let the error reach their caller.
int32_t ZuvSkillModel::CountTargetHarm(battle::SkillFirer* firer, battle::FireBout* bout)
{
    try
    {
        return CallHarmOrCure(CountTargetHarmLuaName, firer, bout);
    }
    catch (const Kelto::ScriptThrow&)
    {
        LudraEngine::Debug::LogError(
            Kelto::Str("The target harm formula of skill row " + std::to_string(ItemID) + " failed; the harm is 0"));
        return 0;
    }
}

int32_t ZuvSkillModel::CountSelfCure(battle::SkillFirer* firer, battle::FireBout* bout)
{
    return CallHarmOrCure(CountSelfCureLuaName, firer, bout);
}

int32_t ZuvSkillModel::CountTargetCure(battle::SkillFirer* firer, battle::FireBout* bout)
{
    return CallHarmOrCure(CountTargetCureLuaName, firer, bout);
}

// Runs the formula at each call and keeps nothing itself. CountCure avoids the Lua call when it
// can by reading the factor that the skill holds.
int32_t ZuvSkillModel::CountDamageFactor(battle::BattleSkill* skill)
{
    const core::LuaArg args[] = {core::LuaArg::Of(skill), core::LuaArg::Number(Kelto::NotNull(skill)->get_Level())};
    ++luaCalls;
    return GetLua()->CallFuncWith<int32_t>(Kelto::NotNull(CountDamageFactorLuaName), args, 2);
}

int32_t ZuvSkillModel::CountDamageAdded(battle::BattleSkill* skill)
{
    const core::LuaArg args[] = {core::LuaArg::Of(skill), core::LuaArg::Number(Kelto::NotNull(skill)->get_Level())};
    ++luaCalls;
    return GetLua()->CallFuncWith<int32_t>(Kelto::NotNull(CountDamageAddedLuaName), args, 2);
}

int32_t ZuvSkillModel::CountCure(battle::SkillFirer* firer, battle::FireBout* bout)
{
    (void)bout;
    battle::Battler* releaser = Kelto::NotNull(Kelto::NotNull(firer)->get_Releaser());
    const float attack = static_cast<float>(releaser->get_Attack());
    // The skill keeps its own factor once counted; a skill of another model
    // is counted here.
    battle::BattleSkill* skill = Kelto::NotNull(firer->get_Skill());
    // The skill's own factor is used only when its model is this very row, since for another model
    // it would come from another formula.
    const int32_t counted = skill->get_Model() == this ? skill->get_DamageFactor() : CountDamageFactor(skill);
    const float factor = battle::detail::Pct(counted);
    const float cure = battle::detail::Pct(releaser->get_Cure());
    // Each product is rounded to single precision before the next step. Regrouping the factors or
    // working in double can change the last bit, and with it the whole number that comes out.
    const float scaled = attack * factor;
    return battle::detail::ToInt32(scaled * cure);
}

// Joins the prefix, ItemID, the separator and the index. For ItemID 12 and index 0 the name is the
// prefix, "12", the separator and "0". The indexes count from 0, in step with the lists they
// belong to.
System::String* ZuvSkillModel::IndexedName(const char* prefix, int32_t index)
{
    return Kelto::Str(prefix + std::to_string(ItemID) + LudraLiterals::kLuaSkillIndexSeparator + std::to_string(index));
}

int32_t ZuvSkillModel::GetSatisfyLevel(int32_t level)
{
    // The name depends on the row and not on the level, so it is built once. The level goes in as
    // the argument.
    if (satisfyLevelFunc == nullptr)
        satisfyLevelFunc = Kelto::Str(LudraLiterals::kLuaSkillSatisfyLevelPrefix + std::to_string(ItemID));
    const core::LuaArg levelArg = core::LuaArg::Number(level);
    return GetLua()->CallFuncWith<int32_t>(satisfyLevelFunc, &levelArg, 1);
}

ZuvSkillModel::Demands* ZuvSkillModel::GetUpgradeCosts(int32_t level)
{
    // A row without a cost list has no costs and gives an empty list without calling Lua.
    const int32_t n = UpgradeCostAliasList != nullptr ? UpgradeCostAliasList->get_Count() : 0;
    if (upgradeCostFuncs == nullptr)
    {
        auto* funcs = Kelto::New<Texts>();
        for (int32_t i = 0; i < n; ++i)
            funcs->Add(IndexedName(LudraLiterals::kLuaSkillUpgradeCostPrefix, i));
        // Stored only once it is complete, so an exception while the names are being built does
        // not leave a half-filled cache. The names are made for the aliases present at the first
        // call, so the alias list must not grow after that.
        upgradeCostFuncs = funcs;
    }
    auto* costs = Kelto::New<Demands>();
    const core::LuaArg levelArg = core::LuaArg::Number(level);
    for (int32_t i = 0; i < n; ++i)
    {
        // Function i gives the amount for alias i. With two aliases, functions 0 and 1 are called
        // and two results come back in the aliases' order.
        const int32_t amount = GetLua()->CallFuncWith<int32_t>(upgradeCostFuncs->get_Item(i), &levelArg, 1);
        costs->Add(Kelto::New<basal::domain::DemandResult>(UpgradeCostAliasList->get_Item(i), amount));
    }
    return costs;
}

// Fills the marks {0}, {1} and so on in the description with the values Lua gives for the level.
// With a value of 1.5, "Hits for {0}, then {0}" becomes "Hits for 1.5, then 1.5". The text in Desc
// is copied first, so the row keeps its marks for the next level.
System::String* ZuvSkillModel::GetEffectDesc(int32_t level)
{
    if (descParamFuncs == nullptr)
    {
        auto* funcs = Kelto::New<Texts>();
        for (int32_t i = 0; i < DescParamNum; ++i)
            funcs->Add(IndexedName(LudraLiterals::kLuaSkillDescParamPrefix, i));
        descParamFuncs = funcs;
    }
    std::string text = Desc != nullptr ? Desc->ToUTF8() : std::string();
    const core::LuaArg levelArg = core::LuaArg::Number(level);
    for (int32_t i = 0, n = descParamFuncs->get_Count(); i < n; ++i)
    {
        const float value = GetLua()->CallFuncWith<float>(descParamFuncs->get_Item(i), &levelArg, 1);
        // Both braces belong to the mark, so {1} is not found inside {10}.
        const std::string mark = "{" + std::to_string(i) + "}";
        const std::string shown = FloatText(value);
        // The search goes on after the text just put in, so it does not look at its own output
        // again and ends once the remaining marks are replaced.
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + shown.size()))
            text.replace(at, mark.size(), shown);
    }
    return Kelto::Str(text);
}

System::String* ZuvSkillModel::GetBubbleDesc(int32_t level)
{
    int32_t index = 0;
    for (int32_t i = 0, n = BubbleLevels != nullptr ? BubbleLevels->get_Count() : 0; i < n; ++i)
        if (BubbleLevels->get_Item(i) < level)
        {
            index = i + 1;
            break;
        }
    // An index past the last description, or a row without descriptions, gives an empty text
    // instead of an exception.
    if (BubbleDescs == nullptr || index >= BubbleDescs->get_Count())
        return Kelto::Str("");
    return BubbleDescs->get_Item(index);
}

EffectModelOwner::Effects* ZuvSkillModel::GetEffectModels(battle::BattleSkill* skill, EffectModelOwner* effects)
{
    return GetEffectModelsAt(Kelto::NotNull(skill)->get_Level(), effects);
}

EffectModelOwner::Effects* ZuvSkillModel::GetEffectModelsAt(int32_t level, EffectModelOwner* effects)
{
    // The choice by level is made by the owner, which also takes a row without an effect list and
    // answers an empty list for it.
    return Kelto::NotNull(effects)->Pick(EffectInfoList, level);
}

ZuvSkillModel::Shakes* ZuvSkillModel::GetShakeModelList(battle::BattleSkill* skill)
{
    return GetShakeModelListAt(Kelto::NotNull(skill)->get_Level());
}

ZuvSkillModel::Shakes* ZuvSkillModel::GetShakeModelListAt(int32_t level)
{
    auto* shakes = Kelto::New<Shakes>();
    for (int32_t i = 0, n = ShakeInfoList != nullptr ? ShakeInfoList->get_Count() : 0; i < n; ++i)
    {
        SkillShakeInfo* info = Kelto::NotNull(ShakeInfoList->get_Item(i));
        // MaxLevel is the last level an entry serves: an entry with 5 is taken at level 5 and
        // skipped at level 6. Entries that are skipped are not looked up in the shake map.
        if (info->MaxLevel < level)
            continue;
        ZuvSkillShakeModel* shake = Kelto::NotNull(ShakeModelMap)->get_Item(info->ID);
        // The delay belongs to this skill's entry and not to the shake table, so it is set on the
        // row found. That row is the map's own and not a copy, so the caller should not treat it
        // as private.
        shake->SetDelay(info->Delay);
        shakes->Add(shake);
    }
    return shakes;
}
}  // namespace vask::zuv::skill

KELTO_DEFINE(vask::zuv::skill::SkillLuaKeys)
KELTO_DEFINE(vask::zuv::skill::ZuvSkillModel)
