/*
 * Fills a box that compares a fighter before and after a star-up. Start clones one attribute line
 * per growth attribute, UpdateByData stores the two fighters and raises a flag, and Update writes
 * everything once both have happened, in whichever order they came. The power line is the very
 * object the other lines are cloned from. Confirming only triggers a close request with the box's
 * id.
 */
#include "vask/zuv/main/boxes/UpgradeStarBox.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/screens/FighterItem.h"
#include "vask/zuv/main/boxes/ZuvMainBoxesLiterals.h"

namespace vask::zuv::main
{
namespace
{
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
// Between an attribute's name and value, and around a gain with its plus.
constexpr const char* kNameValueSeparator = ": ";
constexpr const char* kGainOpen = " (";
constexpr const char* kGainPlus = " +";
constexpr const char* kGainClose = ")";
using basal::domain::FightAbility;
using basal::domain::ZuvColor;
using LudraEngine::GameObject;

std::string Coloured(const std::string& text, ZuvColor color)
{
    return ZuvLudraUtil::GetAndSetColorStr(Kelto::Str(text), color)->ToUTF8();
}

// A missing description becomes an empty string, because the callers join it into a std::string.
std::string Desc(FightAbility type)
{
    System::String* desc = basal::domain::FightAbilitys::GetDesc(type);
    return desc != nullptr ? desc->ToUTF8() : std::string();
}

// A gain in the box's form: " (" ... ")" in green.
std::string Gain(const std::string& inside)
{
    return Coloured(kGainOpen + inside + kGainClose, ZuvColor::GREEN);
}

// The line must carry an UpgradeStarAbilityItemController; NotNull stops on a line without one.
void Fill(GameObject* line, const std::string& left, const std::string& right)
{
    auto* item = Kelto::NotNull(Kelto::NotNull(line)->GetComponent<fighter::UpgradeStarAbilityItemController>());
    item->UpdateByData(Kelto::Str(left), Kelto::Str(right));
}
}  // namespace

void UpgradeStarBoxController::Ctor()
{
    // The two lists are read by the same index in FillAbility, so their orders must match: index 0
    // pairs MAX_HP_GROWTH with MAX_HP. Start and Update take the number of lines from list1, so a
    // growth added there needs its base added to list2.
    list1 = Kelto::New<Abilities>();
    list2 = Kelto::New<Abilities>();
    for (FightAbility growth : {FightAbility::MAX_HP_GROWTH, FightAbility::ATTACK_GROWTH, FightAbility::PHY_DEF_GROWTH,
                                FightAbility::MAG_DEF_GROWTH})
        list1->Add(growth);
    for (FightAbility base : {FightAbility::MAX_HP, FightAbility::ATTACK, FightAbility::PHY_DEF, FightAbility::MAG_DEF})
        list2->Add(base);
}

void UpgradeStarBoxController::Start()
{
    abilityItemList = Kelto::New<Lines>();
    vask::widgets::UIGrid* grid = Kelto::NotNull(abilityGrid.Get());
    for (int32_t i = 0; i < list1->get_Count(); ++i)
    {
        // The clones are taken from the power line's object, so that object must already hold its
        // labels when Start runs.
        GameObject* line = ZuvLudraUtil::Clone(abilityItem);
        grid->AddChild(line->get_transform());
        line->get_transform()->set_localScale(LudraEngine::Vector3(1, 1, 1));
        abilityItemList->Add(line);
    }
    grid->Reposition();
}

void UpgradeStarBoxController::UpdateByData(fighter::Fighter* before, fighter::Fighter* after)
{
    oldFighter = before;
    newFighter = after;
    changed = true;
}

void UpgradeStarBoxController::UpdateByData(Fighters* pair)
{
    // The count is checked before the items are read, so a list of one or three fighters raises an
    // exception and leaves the stored pair as it was.
    if (Kelto::NotNull(pair)->get_Count() != 2)
        Kelto::Raise<System::ArgumentException>("The star-up box takes a fighter before and after its new star");
    UpdateByData(pair->get_Item(0), pair->get_Item(1));
}

void UpgradeStarBoxController::Update()
{
    // The data can arrive before Start has built the lines. The flag then stays set and a later
    // Update does the filling.
    if (!changed || abilityItemList == nullptr)
        return;
    changed = false;
    Kelto::NotNull(oldFighterItem.Get())->UpdateByData(Kelto::NotNull(oldFighter.Get()));
    Kelto::NotNull(newFighterItem.Get())->UpdateByData(Kelto::NotNull(newFighter.Get()));
    FillPower();
    for (int32_t i = 0; i < list1->get_Count(); ++i)
        FillAbility(i);
    // Comes after the loop, when the lines that are to be hidden have been switched off.
    abilityGrid->Reposition();
}

void UpgradeStarBoxController::FillPower()
{
    // With a power of 1200 before and 1260 after, the left text ends in 1200 and the right one
    // reads 1260 (60). The power gain has no plus sign, unlike those of the attribute lines.
    const int32_t before = oldFighter->get_Power(), after = newFighter->get_Power();
    Fill(abilityItem, Coloured(L::kStarUpPowerTitle, ZuvColor::GOLD) + Coloured(std::to_string(before), ZuvColor::YELLOW),
         Coloured(std::to_string(after), ZuvColor::YELLOW) + Gain(std::to_string(after - before)));
}

void UpgradeStarBoxController::FillAbility(int32_t index)
{
    GameObject* line = abilityItemList->get_Item(index);
    const FightAbility growth = list1->get_Item(index), base = list2->get_Item(index);
    const int32_t now = newFighter->GetAbilityValue(growth);
    // A growth the new fighter lacks has no line.
    if (now < 1)
    {
        line->SetActive(false);
        return;
    }
    // The gain in brackets is that of the base attribute, not of the growth. If the health growth
    // goes from 10 to 12 and the maximum health from 1000 to 1030, the line shows 10, then 12 with
    // a gain of +30.
    const int32_t baseGain = newFighter->GetAbilityValue(base) - oldFighter->GetAbilityValue(base);
    Fill(line,
         Desc(growth) + kNameValueSeparator +
             Coloured(std::to_string(oldFighter->GetAbilityValue(growth)), ZuvColor::YELLOW),
         Coloured(std::to_string(now), ZuvColor::YELLOW) +
             Gain(Desc(base) + kGainPlus + std::to_string(baseGain)));
    // An earlier pair may have hidden this line, so it is switched on again.
    line->SetActive(true);
}

void UpgradeStarBoxController::SureBtnClickHandler()
{
    common::PlaySound(ZuvAudioName::COMMON_CLICK());
    MainEvents::get_INS()->onRequestPopBoxClose->Trigger(this, RequestPopBoxCloseArgs::Create(kBoxID));
}
}  // namespace vask::zuv::main

KELTO_DEFINE(vask::zuv::main::UpgradeStarBoxController)
