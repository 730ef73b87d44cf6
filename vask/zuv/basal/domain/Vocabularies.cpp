/*
 * Answers lookups about attributes, battle grades, roles and colours from shared tables, and holds
 * the attribute values read from one server message. A table lookup goes through its class's map
 * getter into Kept, then reads one field of the entry it finds. No set-up call has to come first,
 * but the map getters hand out the shared map itself, so a change made through one shows in later
 * lookups. Item and fighter grades lead to a ZuvColor key, which ZuvColors turns into channels or
 * hexadecimal text. ZuvAbilitys differs: its map belongs to the object and is filled by the
 * constructor.
 */
#include "vask/zuv/basal/domain/Vocabularies.h"

#include <string>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "vask/dto/FightAbilitysDTO.h"

namespace vask::zuv::basal::domain
{
using Kelto::Member;

// Name text and constant are separate arguments in these lists, so renaming an enumerator in the
// header does not change the text given here. DAM_RED_RCT keeps that spelling in both places.
KELTO_DEFINE_ENUM_MEMBERS(
    FightAbility, ::Kelto::kGameAssembly, "vask.zuv.basal.domain", "FightAbility", Member("MAX_HP", FightAbility::MAX_HP),
    Member("HP", FightAbility::HP), Member("MAX_HP_PCT", FightAbility::MAX_HP_PCT), Member("MAX_MP", FightAbility::MAX_MP),
    Member("MP", FightAbility::MP), Member("MAX_HP_GROWTH", FightAbility::MAX_HP_GROWTH),
    Member("ATTACK_GROWTH", FightAbility::ATTACK_GROWTH), Member("PHY_DEF_GROWTH", FightAbility::PHY_DEF_GROWTH),
    Member("MAG_DEF_GROWTH", FightAbility::MAG_DEF_GROWTH), Member("ATTACK", FightAbility::ATTACK),
    Member("ATTACK_PCT", FightAbility::ATTACK_PCT), Member("PHY_DEF", FightAbility::PHY_DEF),
    Member("PHY_DEF_PCT", FightAbility::PHY_DEF_PCT), Member("MAG_DEF", FightAbility::MAG_DEF),
    Member("MAG_DEF_PCT", FightAbility::MAG_DEF_PCT), Member("ATT_SPD", FightAbility::ATT_SPD), Member("CRIT", FightAbility::CRIT),
    Member("CRIT_DAM", FightAbility::CRIT_DAM), Member("DECRIT", FightAbility::DECRIT), Member("HIT", FightAbility::HIT),
    Member("AVOID", FightAbility::AVOID), Member("BLOCK", FightAbility::BLOCK), Member("STRIKE", FightAbility::STRIKE),
    Member("CURE", FightAbility::CURE), Member("BE_CURE", FightAbility::BE_CURE), Member("DAM_INC_PCT", FightAbility::DAM_INC_PCT),
    Member("DAM_RED_RCT", FightAbility::DAM_RED_RCT), Member("DAM_INC", FightAbility::DAM_INC), Member("DAM_RED", FightAbility::DAM_RED),
    Member("HP_REVERT", FightAbility::HP_REVERT), Member("MP_REVERT", FightAbility::MP_REVERT), Member("STAB", FightAbility::STAB),
    Member("CRIT_DAM_PCT", FightAbility::CRIT_DAM_PCT))
KELTO_DEFINE_ENUM_MEMBERS(BattleMark, ::Kelto::kGameAssembly, "vask.zuv.basal.domain", "BattleMark",
                          Member("NO_PASS", BattleMark::NO_PASS), Member("C", BattleMark::C), Member("B", BattleMark::B),
                          Member("A", BattleMark::A))
KELTO_DEFINE_ENUM_MEMBERS(FightAdept, ::Kelto::kGameAssembly, "vask.zuv.basal.domain", "FightAdept",
                          Member("ALL", FightAdept::ALL), Member("SHIELDS", FightAdept::SHIELDS), Member("AID", FightAdept::AID),
                          Member("OUTPUT", FightAdept::OUTPUT))
KELTO_DEFINE_ENUM_MEMBERS(
    ZuvColor, ::Kelto::kGameAssembly, "vask.zuv.basal.domain", "ZuvColor", Member("WHITE", ZuvColor::WHITE),
    Member("GREEN", ZuvColor::GREEN), Member("BLUE", ZuvColor::BLUE), Member("PURPLE", ZuvColor::PURPLE),
    Member("ORANGE", ZuvColor::ORANGE), Member("LIGHT_ORANGE", ZuvColor::LIGHT_ORANGE), Member("GOLD", ZuvColor::GOLD),
    Member("YELLOW", ZuvColor::YELLOW), Member("RED", ZuvColor::RED), Member("PINK", ZuvColor::PINK), Member("BLACK", ZuvColor::BLACK),
    Member("LIGHT_GOLD", ZuvColor::LIGHT_GOLD), Member("GREY", ZuvColor::GREY), Member("LIGHT_GREY", ZuvColor::LIGHT_GREY),
    Member("BROWN", ZuvColor::BROWN), Member("DEPTH_PURPLE", ZuvColor::DEPTH_PURPLE), Member("PALE_WHITE", ZuvColor::PALE_WHITE),
    Member("PALE_BLUE", ZuvColor::PALE_BLUE), Member("PALE_GREEN", ZuvColor::PALE_GREEN))
KELTO_DEFINE_ENUM_MEMBERS(Quality, ::Kelto::kGameAssembly, "vask.zuv.basal.domain", "Quality", Member("WHITE", Quality::WHITE),
                          Member("GREEN", Quality::GREEN), Member("BLUE", Quality::BLUE), Member("PURPLE", Quality::PURPLE),
                          Member("ORANGE", Quality::ORANGE), Member("GOLD", Quality::GOLD))
KELTO_DEFINE_ENUM_MEMBERS(
    FighterQuality, ::Kelto::kGameAssembly, "vask.zuv.basal.domain", "FighterQuality", Member("WHITE", FighterQuality::WHITE),
    Member("GREEN", FighterQuality::GREEN), Member("GREEN_1", FighterQuality::GREEN_1), Member("BLUE", FighterQuality::BLUE),
    Member("BLUE_1", FighterQuality::BLUE_1), Member("BLUE_2", FighterQuality::BLUE_2), Member("PURPLE", FighterQuality::PURPLE),
    Member("PURPLE_1", FighterQuality::PURPLE_1), Member("PURPLE_2", FighterQuality::PURPLE_2),
    Member("PURPLE_3", FighterQuality::PURPLE_3), Member("ORANGE", FighterQuality::ORANGE),
    Member("ORANGE_1", FighterQuality::ORANGE_1), Member("ORANGE_2", FighterQuality::ORANGE_2),
    Member("ORANGE_3", FighterQuality::ORANGE_3), Member("GOLD", FighterQuality::GOLD))
KELTO_DEFINE_ENUM_MEMBERS(FighterType, ::Kelto::kGameAssembly, "vask.zuv.basal.domain", "FighterType",
                          Member("LORD", FighterType::LORD), Member("GENERAL", FighterType::GENERAL),
                          Member("TOTEM", FighterType::TOTEM), Member("MONSTER", FighterType::MONSTER))
KELTO_DEFINE_ENUM_MEMBERS(Gender, ::Kelto::kGameAssembly, "vask.zuv.basal.domain", "Gender", Member("FEMALE", Gender::FEMALE),
                          Member("MALE", Gender::MALE))

namespace
{
// A vocabulary's map: the one kept in its static field `slot`, else a new
// one that `fill` fills and the field keeps.
template <class Map, class Slot, class Fill>
Map* Kept(Slot& slot, Fill fill)
{
    // The static field doubles as the "already built" mark, so there is no separate flag to keep
    // in step with it.
    if (slot == nullptr)
    {
        auto* map = Kelto::New<Map>();
        fill(map);
        // Stored only after `fill` has returned. If filling raises an exception, the field stays
        // null and the next call starts again with a new map, so a half-filled table is never
        // kept.
        slot = map;
    }
    return slot;
}
}  // namespace

// --- Fight attributes

FightAbilitys::DescMap* FightAbilitys::GetDescMap()
{
    // A display name does not identify an attribute: MAX_HP, HP and MAX_HP_PCT all read "Health",
    // and each defence shares its name with its percentage form. Attack differs, with "Attack
    // bonus" for ATTACK_PCT. Code that has to tell attributes apart must compare the FightAbility.
    return Kept<DescMap>(fightAbilityDescMap, [](DescMap* map) {
        // Assigning through set_Item means a type added twice keeps the later text and raises
        // nothing, so a repeated line would go unnoticed here.
        const auto add = [map](FightAbility type, const char* text) { map->set_Item(type, ED1<System::String*>::N(Kelto::Str(text))); };
        add(FightAbility::MAX_HP, "Health");
        add(FightAbility::HP, "Health");
        add(FightAbility::MAX_HP_PCT, "Health");
        add(FightAbility::MAX_MP, "Maximum energy");
        add(FightAbility::MP, "Energy");
        add(FightAbility::MAX_HP_GROWTH, "Health growth");
        add(FightAbility::ATTACK_GROWTH, "Attack growth");
        add(FightAbility::PHY_DEF_GROWTH, "Physical defence growth");
        add(FightAbility::MAG_DEF_GROWTH, "Magic defence growth");
        add(FightAbility::ATTACK, "Attack");
        add(FightAbility::ATTACK_PCT, "Attack bonus");
        add(FightAbility::PHY_DEF, "Physical defence");
        add(FightAbility::PHY_DEF_PCT, "Physical defence");
        add(FightAbility::MAG_DEF, "Magic defence");
        add(FightAbility::MAG_DEF_PCT, "Magic defence");
        add(FightAbility::ATT_SPD, "Attack speed");
        add(FightAbility::CRIT, "Critical strike");
        add(FightAbility::CRIT_DAM, "Critical damage");
        add(FightAbility::DECRIT, "Critical resistance");
        add(FightAbility::HIT, "Accuracy");
        add(FightAbility::AVOID, "Dodge");
        add(FightAbility::BLOCK, "Block");
        add(FightAbility::STRIKE, "Strike");
        add(FightAbility::CURE, "Healing");
        add(FightAbility::BE_CURE, "Healing received");
        add(FightAbility::HP_REVERT, "Health regeneration");
        add(FightAbility::MP_REVERT, "Energy regeneration");
        add(FightAbility::STAB, "Piercing");
        add(FightAbility::CRIT_DAM_PCT, "Critical damage bonus");
    });
}

System::String* FightAbilitys::GetDesc(FightAbility type)
{
    // For a type without a name get_Item raises before the entry is read, so no null entry is
    // dereferenced here.
    return GetDescMap()->get_Item(type)->V1;
}

// The type is not looked up at this point. An Ability for DAM_INC can be created and its value
// read; the KeyNotFoundException comes later, from GetDesc or from either of the two texts below,
// which call it.
Ability* Ability::Create(FightAbility type, int32_t value)
{
    return Kelto::New<Ability>(type, value);
}

// Shows the stored number unscaled and with its sign: HIT with -7 gives "Accuracy: -7". For a
// value kept in hundredths GetPercentDesc is the matching text.
System::String* Ability::GetValueDesc()
{
    return Kelto::Str(GetDesc()->ToUTF8() + ": " + std::to_string(value));
}

// A value from -99 to 99 shows as "0%", so a small non-zero bonus looks like none, and a small
// negative one loses its sign as well.
System::String* Ability::GetPercentDesc()
{
    // Integer division truncates toward zero: -150 shows -1.
    return Kelto::Str(GetDesc()->ToUTF8() + ": " + std::to_string(value / 100) + "%");
}

// Copies each number out of the message, so setting a field of the message afterwards does not
// reach this object; a new ZuvAbilitys is needed to see the change.
void ZuvAbilitys::Ctor(dto::FightAbilitysDTO* r)
{
    // Comes first so that a null message raises before the map is made or a getter is called.
    Kelto::NotNull(r);
    abilityMap = Kelto::New<Map>();
    const auto put = [this](FightAbility type, int32_t value) { abilityMap->set_Item(type, value); };
    // The order of these calls matters, because GetFighterAbility lists attributes in the order
    // they were put, not by enumerator number. All 33 types are put, zeros included, and
    // GetAbilityValue depends on that: it raises for a missing key, so leaving a line out would
    // turn a zero into an exception.
    put(FightAbility::MAX_HP, r->get_maxHP());
    put(FightAbility::MP, r->get_mp());
    put(FightAbility::MAX_MP, r->get_maxMP());
    put(FightAbility::ATTACK, r->get_attack());
    put(FightAbility::PHY_DEF, r->get_phyDefend());
    put(FightAbility::MAG_DEF, r->get_magDefend());
    put(FightAbility::ATT_SPD, r->get_attackSpeed());
    put(FightAbility::CRIT, r->get_crit());
    put(FightAbility::CRIT_DAM, r->get_critDamage());
    put(FightAbility::DECRIT, r->get_decrit());
    put(FightAbility::HIT, r->get_hit());
    put(FightAbility::AVOID, r->get_avoid());
    put(FightAbility::BLOCK, r->get_block());
    put(FightAbility::STRIKE, r->get_strike());
    put(FightAbility::CURE, r->get_cure());
    put(FightAbility::BE_CURE, r->get_beCure());
    put(FightAbility::DAM_INC_PCT, r->get_damageIncPct());
    put(FightAbility::DAM_RED_RCT, r->get_damageRedPct());
    put(FightAbility::DAM_INC, r->get_damageInc());
    put(FightAbility::DAM_RED, r->get_damageRed());
    put(FightAbility::HP_REVERT, r->get_hpRevert());
    put(FightAbility::MP_REVERT, r->get_mpRevert());
    put(FightAbility::STAB, r->get_stab());
    put(FightAbility::CRIT_DAM_PCT, r->get_critDamagePct());
    put(FightAbility::MAG_DEF_GROWTH, r->get_magDefGrowth());
    put(FightAbility::ATTACK_PCT, r->get_attackPct());
    put(FightAbility::PHY_DEF_PCT, r->get_phyDefPct());
    put(FightAbility::MAG_DEF_PCT, r->get_magDefPCT());
    put(FightAbility::MAX_HP_PCT, r->get_maxHPPCT());
    put(FightAbility::MAX_HP_GROWTH, r->get_maxHPGrowth());
    put(FightAbility::ATTACK_GROWTH, r->get_attackGrowth());
    put(FightAbility::PHY_DEF_GROWTH, r->get_phyDefGrowth());
    // HP goes in last although its number is 2. With attack 3 and hp 10 the listing is therefore
    // ATTACK, then HP.
    put(FightAbility::HP, r->get_hp());
}

// The null check in the constructor covers this path too: creating from a null message raises and
// returns no object.
ZuvAbilitys* ZuvAbilitys::Create(dto::FightAbilitysDTO* record)
{
    return Kelto::New<ZuvAbilitys>(record);
}

// A missing type answers false here, where GetAbilityValue would raise. Negative values count as
// held, so a CRIT of -4 gives true even though GetFighterAbility leaves it out.
bool ZuvAbilitys::HasAbility(FightAbility type)
{
    int32_t value = 0;
    return abilityMap->TryGetValue(type, value) && value != 0;
}

// Makes a new list on each call, so the caller may change the result without touching the stored
// values. When no value reaches 1 the list is empty, not null.
ZuvAbilitys::Types* ZuvAbilitys::GetFighterAbility()
{
    auto* types = Kelto::New<Types>();
    for (auto entry : *abilityMap)
        if (entry.Value >= 1)
            types->Add(entry.Key);
    return types;
}

// --- Battle grades and roles

BattleMarks::Map* BattleMarks::GetMap()
{
    // The first value is what GetStarNum reads and the second what IsWin reads. Stars are one less
    // than the enumerator's number, so A, numbered 4, has 3 stars. NO_PASS is the one grade that
    // is not a win.
    return Kept<Map>(dataMap, [](Map* map) {
        map->set_Item(BattleMark::NO_PASS, ED2<int32_t, bool>::N(0, false));
        map->set_Item(BattleMark::C, ED2<int32_t, bool>::N(1, true));
        map->set_Item(BattleMark::B, ED2<int32_t, bool>::N(2, true));
        map->set_Item(BattleMark::A, ED2<int32_t, bool>::N(3, true));
    });
}

int32_t BattleMarks::GetStarNum(BattleMark mark)
{
    return GetMap()->get_Item(mark)->V1;
}

bool BattleMarks::IsWin(BattleMark mark)
{
    // A number outside the four grades, such as 9 cast to BattleMark, raises instead of passing
    // for a defeat.
    return GetMap()->get_Item(mark)->V2;
}

FightAdepts::Map* FightAdepts::GetMap()
{
    // The index is unrelated to the enumerator's number: ALL is 0 but has index 2, and OUTPUT is 3
    // but has index 0. Casting the role would pick the wrong place. No role has index 1, so the
    // indexes cannot be used as an unbroken range.
    return Kept<Map>(indexMap, [](Map* map) {
        map->set_Item(FightAdept::ALL, ED1<int32_t>::N(2));
        map->set_Item(FightAdept::SHIELDS, ED1<int32_t>::N(3));
        map->set_Item(FightAdept::AID, ED1<int32_t>::N(4));
        map->set_Item(FightAdept::OUTPUT, ED1<int32_t>::N(0));
    });
}

int32_t FightAdepts::GetIndex(FightAdept adept)
{
    return GetMap()->get_Item(adept)->V1;
}

// --- Colours and grades

ZuvColors::Map* ZuvColors::GetMap()
{
    return Kept<Map>(zuvColorMap, [](Map* map) {
        const auto add = [map](ZuvColor color, int r, int g, int b) {
            // The float divisor keeps the fraction. With an integer 255, BLUE's red channel of 43
            // would divide to 0 instead of about 0.169. Alpha is fixed at 1, so each palette
            // colour is opaque.
            map->set_Item(color, ED1<LudraEngine::Color>::N(LudraEngine::Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f)));
        };
        add(ZuvColor::WHITE, 255, 255, 255);
        add(ZuvColor::GREEN, 0, 255, 0);
        add(ZuvColor::BLUE, 43, 141, 255);
        add(ZuvColor::PURPLE, 241, 4, 255);
        add(ZuvColor::ORANGE, 255, 135, 43);
        add(ZuvColor::LIGHT_ORANGE, 201, 169, 68);
        add(ZuvColor::GOLD, 255, 200, 0);
        add(ZuvColor::YELLOW, 252, 255, 0);
        add(ZuvColor::RED, 255, 0, 0);
        add(ZuvColor::PINK, 255, 133, 133);
        add(ZuvColor::BLACK, 0, 0, 0);
        add(ZuvColor::LIGHT_GOLD, 243, 237, 203);
        add(ZuvColor::GREY, 128, 128, 128);
        add(ZuvColor::LIGHT_GREY, 180, 180, 180);
        add(ZuvColor::BROWN, 116, 59, 39);
        add(ZuvColor::DEPTH_PURPLE, 121, 25, 121);
        add(ZuvColor::PALE_WHITE, 237, 231, 229);
        add(ZuvColor::PALE_BLUE, 2, 215, 253);
        add(ZuvColor::PALE_GREEN, 31, 229, 129);
    });
}

LudraEngine::Color ZuvColors::GetColor(ZuvColor color)
{
    return GetMap()->get_Item(color)->V1;
}

// Alpha is scaled with the other channels, so an opaque colour comes back with alpha 255. Use
// GetColor where channels from 0 to 1 are expected.
LudraEngine::Color ZuvColors::GetColorValue(ZuvColor color)
{
    const LudraEngine::Color c = GetColor(color);
    return LudraEngine::Color(c.r * 255.0f, c.g * 255.0f, c.b * 255.0f, c.a * 255.0f);
}

// Works from the 0 to 255 channels. BLUE is 43, 141, 255: 43 is 2 * 16 + 11, giving "2b", 141 is 8
// * 16 + 13, giving "8d", and 255 gives "ff", so the text is "2b8dff".
System::String* ZuvColors::GetColorValueBy16(ZuvColor color)
{
    const LudraEngine::Color c = GetColorValue(color);
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    // Alpha is left out, so the result is six digits, with no prefix in front.
    for (float channel : {c.r, c.g, c.b})
    {
        // The cast cuts off a fraction rather than rounding it.
        const int value = static_cast<int>(channel);
        // Both branches write exactly one high digit, which keeps each channel two characters
        // wide. PURPLE's green channel of 4 becomes "04"; without the zero the later digits would
        // shift and the text would name another colour.
        if (value < 16)
            text += "0";
        else
            text += kDigits[(value >> 4) & 15];
        text += kDigits[value & 15];
    }
    return Kelto::Str(text);
}

Qualitys::Map* Qualitys::GetMap()
{
    // The colours are spelled out because the two enumerations are numbered differently. WHITE is
    // 1 as a Quality and 0 as a ZuvColor, yet GOLD is 6 in both, since LIGHT_ORANGE sits before it
    // in the palette. Neither a cast nor subtracting one would work for all six.
    return Kept<Map>(qualityColorMap, [](Map* map) {
        map->set_Item(Quality::WHITE, ED1<ZuvColor>::N(ZuvColor::WHITE));
        map->set_Item(Quality::GREEN, ED1<ZuvColor>::N(ZuvColor::GREEN));
        map->set_Item(Quality::BLUE, ED1<ZuvColor>::N(ZuvColor::BLUE));
        map->set_Item(Quality::PURPLE, ED1<ZuvColor>::N(ZuvColor::PURPLE));
        map->set_Item(Quality::ORANGE, ED1<ZuvColor>::N(ZuvColor::ORANGE));
        map->set_Item(Quality::GOLD, ED1<ZuvColor>::N(ZuvColor::GOLD));
    });
}

// Returns a palette key, not channels; pass it to ZuvColors::GetColor or GetColorValueBy16 for
// something to draw with.
ZuvColor Qualitys::GetZuvColor(Quality quality)
{
    return GetMap()->get_Item(quality)->V1;
}

FighterQualitys::Map* FighterQualitys::GetMap()
{
    return Kept<Map>(dataMap, [](Map* map) {
        const char* steps[] = {"", "+1", "+2", "+3"};
        // `step` indexes the four texts without a range check, so it must stay from 0 to 3.
        // Capturing `steps` by reference works because `add` is used only inside this function,
        // while the array still exists.
        const auto add = [map, &steps](FighterQuality quality, ZuvColor color, int step, const char* name) {
            map->set_Item(quality, ED3<ZuvColor, System::String*, System::String*>::N(color, Kelto::Str(steps[step]), Kelto::Str(name)));
        };
        // Sub-steps change the texts but not the colour, so PURPLE_3 is still PURPLE. The number
        // of sub-steps varies: none for white and gold, one for green, two for blue, three for
        // purple and orange.
        add(FighterQuality::WHITE, ZuvColor::WHITE, 0, "White");
        add(FighterQuality::GREEN, ZuvColor::GREEN, 0, "Green");
        add(FighterQuality::GREEN_1, ZuvColor::GREEN, 1, "Green, first step");
        add(FighterQuality::BLUE, ZuvColor::BLUE, 0, "Blue");
        add(FighterQuality::BLUE_1, ZuvColor::BLUE, 1, "Blue, first step");
        add(FighterQuality::BLUE_2, ZuvColor::BLUE, 2, "Blue, second step");
        add(FighterQuality::PURPLE, ZuvColor::PURPLE, 0, "Purple");
        add(FighterQuality::PURPLE_1, ZuvColor::PURPLE, 1, "Purple, first step");
        add(FighterQuality::PURPLE_2, ZuvColor::PURPLE, 2, "Purple, second step");
        add(FighterQuality::PURPLE_3, ZuvColor::PURPLE, 3, "Purple, third step");
        add(FighterQuality::ORANGE, ZuvColor::ORANGE, 0, "Orange");
        add(FighterQuality::ORANGE_1, ZuvColor::ORANGE, 1, "Orange, first step");
        add(FighterQuality::ORANGE_2, ZuvColor::ORANGE, 2, "Orange, second step");
        add(FighterQuality::ORANGE_3, ZuvColor::ORANGE, 3, "Orange, third step");
        add(FighterQuality::GOLD, ZuvColor::GOLD, 0, "Gold");
    });
}

ZuvColor FighterQualitys::GetZuvColor(FighterQuality quality)
{
    return GetMap()->get_Item(quality)->V1;
}

System::String* FighterQualitys::GetFighterQualityNumDesc(FighterQuality quality)
{
    return GetMap()->get_Item(quality)->V2;
}

// The name already states the sub-step in words, as in "Blue, second step" for BLUE_2. Showing it
// beside GetFighterQualityNumDesc, which gives "+2", would say the step twice.
System::String* FighterQualitys::GetFighterQualityDesc(FighterQuality quality)
{
    return GetMap()->get_Item(quality)->V3;
}

// --- Attribute keys

System::String* GameAttributesKey::get_NUM() { return Kelto::Str("num"); }
// Key texts are in camel case, unlike the enumerations' name texts above, which repeat the
// constant's own spelling.
System::String* GameAttributesKey::get_COUNT_NEXT() { return Kelto::Str("countNext"); }
System::String* GameAttributesKey::get_LEVEL() { return Kelto::Str("level"); }
System::String* GameAttributesKey::get_STAR() { return Kelto::Str("star"); }
// Declared as System::Object*, unlike the other keys, so a caller that needs a System::String* has
// to cast it.
System::Object* GameAttributesKey::get_TIMES() { return Kelto::Str("times"); }
System::String* GameAttributesKey::get_SKILL() { return Kelto::Str("skill"); }
System::String* GameAttributesKey::get_GROWTH_FIGHTER() { return Kelto::Str("growthFighter"); }
System::String* GameAttributesKey::get_EXP() { return Kelto::Str("exp"); }
System::String* GameAttributesKey::get_GOODS() { return Kelto::Str("goods"); }
}  // namespace vask::zuv::basal::domain

// These lines stand outside the namespace and so use full names. The Vocabulary template is absent
// because it has no class record of its own.
KELTO_DEFINE(vask::zuv::basal::domain::FightAbilitys)
KELTO_DEFINE(vask::zuv::basal::domain::Ability)
KELTO_DEFINE(vask::zuv::basal::domain::ZuvAbilitys)
KELTO_DEFINE(vask::zuv::basal::domain::BattleMarks)
KELTO_DEFINE(vask::zuv::basal::domain::FightAdepts)
KELTO_DEFINE(vask::zuv::basal::domain::ZuvColors)
KELTO_DEFINE(vask::zuv::basal::domain::Qualitys)
KELTO_DEFINE(vask::zuv::basal::domain::FighterQualitys)
KELTO_DEFINE(vask::zuv::basal::domain::GameAttributesKey)
