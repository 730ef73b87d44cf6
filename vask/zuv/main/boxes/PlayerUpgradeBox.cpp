/*
 * Shows what a level-up changed: levels, energy, limits and newly opened modules. UpdateByData
 * only records the two levels and raises a flag; the next Update clears the flag, writes the
 * labels and lays out the module icons. The earlier energy and the module list are worked out from
 * the level rows between the two levels. Start has to run before the first fill with modules,
 * because it creates the icon list that ShowModules extends. The guide panel is hidden while the
 * box is enabled and shown again on disable.
 */
#include "vask/zuv/main/boxes/PlayerUpgradeBox.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/interaction/UITable.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/playerevents/PlayerEvents.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/hosts/ZuvUI.h"
#include "vask/zuv/common/MenuController.h"
#include "vask/zuv/fighter/screens/ZuvFighterScreensLiterals.h"
#include "vask/zuv/main/boxes/BoxSupport.h"
#include "vask/zuv/main/boxes/ZuvMainBoxesLiterals.h"
#include "vask/zuv/player/module/VIPOwner.h"

namespace vask::zuv::main
{
namespace
{
using basal::ZuvLudraUtil;
using LudraEngine::GameObject;
namespace L = LudraLiterals;

// Null both when the owner is absent and when it returns no row, so callers need a single test.
player::LevelRightModel* Row(int32_t level)
{
    auto* rights = basal::domain::DomainUtil::GD<player::LevelRightOwner>();
    return rights != nullptr ? rights->GetRightModel(level) : nullptr;
}

void Write(GameObject* label, int32_t value)
{
    WriteLabel(label, std::to_string(value));
}

void ShowGuide(bool shown)
{
    ZuvUI* ui = ZuvUI::get_Current();
    GameObject* guide = ui != nullptr ? ui->get_GuidePanel() : nullptr;
    if (LudraEngine::Object::op_Implicit(guide))
        guide->SetActive(shown);
}

// Changes only the ASCII letters A to Z and does not depend on the locale. Bytes of multi-byte
// UTF-8 characters lie outside that range and pass through unchanged.
std::string Lower(System::String* text)
{
    std::string s = text != nullptr ? text->ToUTF8() : std::string();
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}
}  // namespace

int32_t PlayerUpgradeBoxController::OldEnergy(int32_t energyNow, int32_t oldLevel, int32_t newLevel)
{
    int32_t energy = energyNow;
    // Takes back the energy held in the rows from the old level up to, but not including, the new
    // one. Going from 3 to 5 with 100 now, and rows 3 and 4 giving 10 and 20, yields 70. A missing
    // row takes nothing off.
    for (int32_t level = oldLevel; level < newLevel; ++level)
        if (player::LevelRightModel* row = Row(level))
            energy -= row->Energy;
    return energy;
}

PlayerUpgradeBoxController::Names* PlayerUpgradeBoxController::OpenedModules(int32_t oldLevel, int32_t newLevel)
{
    auto* names = Kelto::New<Names>();
    // The range is shifted by one against OldEnergy: the old level's modules were open already,
    // and the new level's are included. From 3 to 5 this collects rows 4 and 5, in that order.
    for (int32_t level = oldLevel + 1; level <= newLevel; ++level)
    {
        player::LevelRightModel* row = Row(level);
        player::LevelRightModel::Texts* opened = row != nullptr ? row->OpenedModuleList.Get() : nullptr;
        for (int32_t i = 0; opened != nullptr && i < opened->get_Count(); ++i)
            names->Add(opened->get_Item(i));
    }
    return names;
}

void PlayerUpgradeBoxController::Start()
{
    moduleIconList = Kelto::New<Icons>();
    // The template icon is itself entry 0, so a single module needs no clone.
    moduleIconList->Add(moduleIcon);
}

void PlayerUpgradeBoxController::OnEnable()
{
    ShowGuide(false);
    PlayBoxSound(Kelto::Str(L::kLevelUpSound));
    GameObject* effect = upgradeEff;
    if (auto* controller = LudraEngine::Object::op_Implicit(effect) ? effect->GetComponent<common::UIEffectController>() : nullptr)
        controller->Show(false);
}

void PlayerUpgradeBoxController::OnDisable()
{
    ShowGuide(true);
}

// Several calls before the next Update collapse into one refresh with the last pair of levels.
void PlayerUpgradeBoxController::UpdateByData(int32_t before, int32_t after)
{
    oldLevel = before;
    newLevel = after;
    changed = true;
}

void PlayerUpgradeBoxController::UpdateByData(player::PlayerUpgradedArgs* args)
{
    Kelto::NotNull(args);
    UpdateByData(args->get_OldLevel(), args->get_NewLevel());
}

void PlayerUpgradeBoxController::Update()
{
    if (!changed)
        return;
    changed = false;
    WriteLabel(oldLevelLabel, L::kLevelUpLevelPrefix + std::to_string(oldLevel));
    WriteLabel(newLevelLabel, L::kLevelUpLevelPrefix + std::to_string(newLevel));
    basal::domain::ResourceOwner* resources = basal::domain::DomainUtil::get_ResourceOwner();
    // Read at refresh time, so the label shows the energy held then, and the earlier value is
    // derived from that same number.
    const int32_t energy = resources != nullptr ? resources->GetResourceNum(basal::domain::ResourcesType::ENERGY) : 0;
    Write(newEnergyLabel, energy);
    Write(oldEnergyLabel, OldEnergy(energy, oldLevel, newLevel));
    // A level without its row leaves the rights as they are.
    if (player::LevelRightModel* before = Row(oldLevel))
    {
        Write(oldMaxEnergyLabel, before->MaxEnergy);
        Write(oldFighterLevelLabel, before->FighterLevel);
    }
    if (player::LevelRightModel* after = Row(newLevel))
    {
        Write(newMaxEnergyLabel, after->MaxEnergy);
        Write(newFighterLevelLabel, after->FighterLevel);
    }
    ShowModules(OpenedModules(oldLevel, newLevel));
}

void PlayerUpgradeBoxController::ShowModules(Names* names)
{
    GameObject* item = moduleItem;
    // With nothing opened the whole module section is hidden and the icons are left untouched, so
    // moduleIconList is not needed on this path.
    if (names->get_Count() == 0)
    {
        if (LudraEngine::Object::op_Implicit(item))
            item->SetActive(false);
        return;
    }
    Kelto::NotNull(item)->SetActive(true);
    Icons* icons = Kelto::NotNull(moduleIconList.Get());
    // Icons are kept between fills. Hiding all of them first stops a shorter list from showing
    // leftovers: after three modules, a fill with one leaves entries 1 and 2 hidden.
    for (int32_t i = 0; i < icons->get_Count(); ++i)
        icons->get_Item(i)->SetActive(false);
    for (int32_t k = 0; k < names->get_Count(); ++k)
    {
        // The list grows by at most one icon per step, which is enough because k rises by one.
        // With one icon and three names, clones are added at k = 1 and k = 2.
        if (k >= icons->get_Count())
            icons->Add(ZuvLudraUtil::Clone(moduleIcon));
        GameObject* icon = icons->get_Item(k);
        ZuvLudraUtil::AddChildAndReset(icon, moduleTable);
        icon->SetActive(true);
        auto* sprite = Kelto::NotNull(icon->GetComponent<vask::widgets::UISprite>());
        // The sprite name is a fixed prefix plus the module's name in lower case, so the atlas
        // entries have to be named in lower case too.
        sprite->set_spriteName(Kelto::Str(L::kLevelUpFunctionIconPrefix + Lower(names->get_Item(k))));
        sprite->MakePixelPerfect();
    }
    // Runs after the loop, when every icon has its parent and active state, so the table arranges
    // the final set.
    Kelto::NotNull(Kelto::NotNull(moduleTable.Get())->GetComponent<vask::widgets::UITable>())->Reposition();
}

void PlayerUpgradeBoxController::SureBtnClickHandler()
{
    PlayBoxSound(ZuvAudioName::COMMON_CLICK());
    // Closes by id through the pop-up event and does not disable the object itself; the guide
    // comes back when OnDisable runs.
    MainEvents::get_INS()->onRequestPopBoxClose->Trigger(this, RequestPopBoxCloseArgs::Create(kBoxID));
}
}  // namespace vask::zuv::main

KELTO_DEFINE(vask::zuv::main::PlayerUpgradeBoxController)
