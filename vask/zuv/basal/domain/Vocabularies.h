// The small vocabularies every screen and the battle share: fight
// attributes with their names and a fighter's values of them, battle grades,
// fighter roles, grades of items and of fighters with their palette colours,
// fighter types, genders and the attribute bags' key texts.
//
// Each static class builds its map once, on first use; a lookup of a member
// without an entry is KeyNotFoundException, never a default.
#pragma once

#include <cstdint>

#include "LudraEngine/Color.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/ED.h"

namespace dto
{
class FightAbilitysDTO;
}

namespace vask::zuv::basal::domain
{
// What the static vocabulary classes below share: the map from an
// enumeration's members to their entries, which each class makes on first
// use into its own static field and keeps. It has no class line: a
// vocabulary's record is its own, with System.Object as its parent, and its
// class line names this by its injected name, KELTO_SCRIPT_CLASS(Vocabulary).
template <class Key, class Entry>
class Vocabulary : public System::Object
{
public:
    using Map = System::Collections::Generic::Dictionary<Key, Entry*>;
};

enum class FightAbility : int32_t
{
    MAX_HP = 1,
    HP = 2,
    MAX_HP_PCT = 3,
    MAX_MP = 4,
    MP = 5,
    MAX_HP_GROWTH = 6,
    ATTACK_GROWTH = 7,
    PHY_DEF_GROWTH = 8,
    MAG_DEF_GROWTH = 9,
    ATTACK = 10,
    ATTACK_PCT = 11,
    PHY_DEF = 12,
    PHY_DEF_PCT = 13,
    MAG_DEF = 14,
    MAG_DEF_PCT = 15,
    ATT_SPD = 16,
    CRIT = 17,
    CRIT_DAM = 18,
    DECRIT = 19,
    HIT = 20,
    AVOID = 21,
    BLOCK = 22,
    STRIKE = 23,
    CURE = 24,
    BE_CURE = 25,
    DAM_INC_PCT = 26,
    DAM_RED_RCT = 27,
    DAM_INC = 28,
    DAM_RED = 29,
    HP_REVERT = 30,
    MP_REVERT = 31,
    STAB = 32,
    CRIT_DAM_PCT = 33,
};
KELTO_ENUM(FightAbility)

class FightAbilitys : public Vocabulary<FightAbility, ED1<System::String*>>
{
    KELTO_SCRIPT_CLASS(Vocabulary)
public:
    using DescMap = Map;
    // The display name; the four damage modifiers have none.
    KELTO_METHOD_DECL(static System::String*, GetDesc, (FightAbility type));
    static DescMap* GetDescMap();
    KELTO_STATIC_MEMBER(DescMap*, fightAbilityDescMap);
};

// One attribute and its value.
class Ability : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    void Ctor(FightAbility abilityType, int32_t abilityValue)
    {
        type = abilityType;
        value = abilityValue;
    }
    KELTO_METHOD_DECL(static Ability*, Create, (FightAbility type, int32_t value));
    KELTO_METHOD_DECL(FightAbility, GetAbilityType, ()) { return type; }
    KELTO_METHOD_DECL(int32_t, GetValue, ()) { return value; }
    KELTO_METHOD_DECL(System::String*, GetDesc, ()) { return FightAbilitys::GetDesc(type); }
    // The name and the value.
    KELTO_METHOD_DECL(System::String*, GetValueDesc, ());
    // The name and the value in hundredths, as a whole percentage (toward zero).
    KELTO_METHOD_DECL(System::String*, GetPercentDesc, ());
    KELTO_MEMBER(FightAbility, type, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, value, .Flags(Kelto::kFieldPrivate));
};

// A fighter's, equipment piece's or skill's values of all 33 attributes, as
// the server sends them.
class ZuvAbilitys : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Map = System::Collections::Generic::Dictionary<FightAbility, int32_t>;
    using Types = System::Collections::Generic::List<FightAbility>;

    // NullReferenceException for no message.
    void Ctor(dto::FightAbilitysDTO* record);
    KELTO_METHOD_DECL(static ZuvAbilitys*, Create, (dto::FightAbilitysDTO* record));
    // Held with a value other than 0.
    KELTO_METHOD_DECL(bool, HasAbility, (FightAbility type));
    KELTO_METHOD_DECL(int32_t, GetAbilityValue, (FightAbility type)) { return abilityMap->get_Item(type); }
    // The attributes of value 1 or more, in the message's order.
    KELTO_METHOD_DECL(Types*, GetFighterAbility, ());
    KELTO_MEMBER(Map*, abilityMap, .Flags(Kelto::kFieldPrivate));
};

// The grade of a finished battle.
enum class BattleMark : int32_t
{
    NO_PASS = 1,
    C = 2,
    B = 3,
    A = 4,
};
KELTO_ENUM(BattleMark)

class BattleMarks : public Vocabulary<BattleMark, ED2<int32_t, bool>>
{
    KELTO_SCRIPT_CLASS(Vocabulary)
public:
    KELTO_METHOD_DECL(static int32_t, GetStarNum, (BattleMark mark));
    KELTO_METHOD_DECL(static bool, IsWin, (BattleMark mark));
    static Map* GetMap();
    KELTO_STATIC_MEMBER(Map*, dataMap);
};

// A fighter's role.
enum class FightAdept : int32_t
{
    ALL = 0,
    SHIELDS = 1,
    AID = 2,
    OUTPUT = 3,
};
KELTO_ENUM(FightAdept)

class FightAdepts : public Vocabulary<FightAdept, ED1<int32_t>>
{
    KELTO_SCRIPT_CLASS(Vocabulary)
public:
    // The role's place in the role lists.
    KELTO_METHOD_DECL(static int32_t, GetIndex, (FightAdept adept));
    static Map* GetMap();
    KELTO_STATIC_MEMBER(Map*, indexMap);
};

enum class ZuvColor : int32_t
{
    WHITE = 0,
    GREEN = 1,
    BLUE = 2,
    PURPLE = 3,
    ORANGE = 4,
    LIGHT_ORANGE = 5,
    GOLD = 6,
    YELLOW = 7,
    RED = 8,
    PINK = 9,
    BLACK = 10,
    LIGHT_GOLD = 11,
    GREY = 12,
    LIGHT_GREY = 13,
    BROWN = 14,
    DEPTH_PURPLE = 15,
    PALE_WHITE = 16,
    PALE_BLUE = 17,
    PALE_GREEN = 18,
};
KELTO_ENUM(ZuvColor)

// The game's palette.
class ZuvColors : public Vocabulary<ZuvColor, ED1<LudraEngine::Color>>
{
    KELTO_SCRIPT_CLASS(Vocabulary)
public:
    // 0 to 1 a channel.
    KELTO_METHOD_DECL(static LudraEngine::Color, GetColor, (ZuvColor color));
    // 0 to 255 a channel.
    KELTO_METHOD_DECL(static LudraEngine::Color, GetColorValue, (ZuvColor color));
    // Red, green and blue in two lowercase hexadecimal digits each.
    KELTO_METHOD_DECL(static System::String*, GetColorValueBy16, (ZuvColor color));
    static Map* GetMap();
    KELTO_STATIC_MEMBER(Map*, zuvColorMap);
};

// The grade of items and resources.
enum class Quality : int32_t
{
    WHITE = 1,
    GREEN = 2,
    BLUE = 3,
    PURPLE = 4,
    ORANGE = 5,
    GOLD = 6,
};
KELTO_ENUM(Quality)

class Qualitys : public Vocabulary<Quality, ED1<ZuvColor>>
{
    KELTO_SCRIPT_CLASS(Vocabulary)
public:
    KELTO_METHOD_DECL(static ZuvColor, GetZuvColor, (Quality quality));
    static Map* GetMap();
    KELTO_STATIC_MEMBER(Map*, qualityColorMap);
};

// A fighter's grade with its sub-steps, in ascending order of grade: a
// fighter's avatar and equipment follow it.
enum class FighterQuality : int32_t
{
    WHITE = 1,
    GREEN = 2,
    GREEN_1 = 3,
    BLUE = 4,
    BLUE_1 = 5,
    BLUE_2 = 6,
    PURPLE = 7,
    PURPLE_1 = 8,
    PURPLE_2 = 9,
    PURPLE_3 = 10,
    ORANGE = 11,
    ORANGE_1 = 12,
    ORANGE_2 = 13,
    ORANGE_3 = 14,
    GOLD = 15,
};
KELTO_ENUM(FighterQuality)
inline constexpr int32_t kFighterQualityCount = 15;

class FighterQualitys : public Vocabulary<FighterQuality, ED3<ZuvColor, System::String*, System::String*>>
{
    KELTO_SCRIPT_CLASS(Vocabulary)
public:
    KELTO_METHOD_DECL(static ZuvColor, GetZuvColor, (FighterQuality quality));
    // The sub-step's text; empty for a grade's first step.
    KELTO_METHOD_DECL(static System::String*, GetFighterQualityNumDesc, (FighterQuality quality));
    KELTO_METHOD_DECL(static System::String*, GetFighterQualityDesc, (FighterQuality quality));
    static Map* GetMap();
    KELTO_STATIC_MEMBER(Map*, dataMap);
};

enum class FighterType : int32_t
{
    LORD = 1,
    GENERAL = 2,
    TOTEM = 3,
    MONSTER = 4,
};
KELTO_ENUM(FighterType)

enum class Gender : int32_t
{
    FEMALE = 0,
    MALE = 1,
};
KELTO_ENUM(Gender)

// The key texts of the game's attribute bags.
class GameAttributesKey : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, NUM, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, COUNT_NEXT, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, LEVEL, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, STAR, ;)
    // A general object holding its text.
    KELTO_STATIC_PROPERTY_GET_DECL(System::Object*, TIMES, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, SKILL, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, GROWTH_FIGHTER, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, EXP, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, GOODS, ;)
};
}  // namespace vask::zuv::basal::domain
