// The fighter module's screens as the running game loads them (the content
// builder's tools/assetwriter/fighter-bundles.txt): the generals' screen
// comes through the asset storage with every part its controller names,
// loads its promotion, skill and level panels (the skill tip too has its
// parts), lists the lord and the general and then the rows not recruited,
// selects the lord on opening and follows a tap on the level tab and the
// tab group's selection; at player level 4 the skill tab stays off; the
// totems' screen without a totem shows its mask and hands its panels no
// fighter.
#include <gtest/gtest.h>

#include <string>

#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Screen.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/ContentBuilderBundles.h"
#include "Tests/vask/zuv/ContentBundleHarness.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/InterfaceRoot.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/zuv/basal/asset/AssetHost.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/hosts/ZuvUI.h"
#include "vask/zuv/fighter/module/FighterConfig.h"
#include "vask/zuv/fighter/module/FighterReceiveManager.h"
#include "vask/zuv/fighter/module/ZuvFighterLiterals.h"
#include "vask/zuv/fighter/screens/FighterChipBox.h"
#include "vask/zuv/fighter/screens/FighterCompositePanel.h"
#include "vask/zuv/fighter/screens/FighterItem.h"
#include "vask/zuv/fighter/screens/FighterPanels.h"
#include "vask/zuv/fighter/screens/FighterReceiveView.h"
#include "vask/zuv/fighter/screens/FighterSceneClasses.h"
#include "vask/zuv/fighter/screens/FighterScreens.h"
#include "vask/zuv/fighter/screens/FighterSkillPanel.h"
#include "vask/zuv/fighter/screens/FighterTotemPanel.h"
#include "vask/zuv/fighter/screens/ZuvFighterScreensLiterals.h"
#include "vask/zuv/modules/package/Equip.h"

// The component that RunScreens puts on its Root object and passes to Zuv::SetupLudraRoot;
// DeclareClasses asks for its class as well.
KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "FighterScreensFiberRoot")

namespace fighter_prefabs_tests
{
namespace L = LudraLiterals;
using namespace vask::zuv;
using namespace vask::zuv::fighter;
using assettest::AllSet;
using LudraEngine::GameObject;
using vask::zuv::basal::domain::FighterType;
using vask::zuv::testing::FighterWorld;
namespace fx = vask::zuv::testing::fighterfix;

// Both runs pass this to the harness through options.classes, so they start from the same set of
// classes. The fiber root and the prefab token come from outside the fighter module and are
// therefore asked for one by one.
void DeclareClasses()
{
    DeclareFighterSceneClasses();
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<basal::PrefabToken>();
}

// Fetches a prefab from the module's BASIC bundle through Zuv::get_AS(), so the storage has to be
// running before the first call. Callers test the result for null before they use it.
GameObject* Load(ScreenHarness& harness, const char* name)
{
    return assettest::LoadPrefab(harness, Zuv::get_AS(), FighterAssetBundleName::get_BASIC(), name);
}

// A missing label and a label without text both give an empty string. A comparison with "0" or
// "750" then fails as an ordinary check instead of stopping the process on a null pointer.
std::string TextOf(GameObject* label)
{
    System::String* text = label != nullptr ? basal::ZuvLudraUtil::GetLabelText(label) : nullptr;
    return text != nullptr ? text->ToUTF8() : std::string();
}

// One continuous scenario: each step starts from the selection, tab and stock that the step before
// it left, so moving a block changes what the later checks see. The returned value becomes the
// exit code of the test's child process.
int RunScreens()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    const std::string content = vask::zuv::testing::ContentBuilderBundle("fighter-bundles.txt", L::kFighterBundle);
    // A failed Check does not end the run. That is why launch, storage and the two screens are
    // tested again below, with an early return wherever the following steps could not work without
    // them.
    harness.Check(!content.empty(), "the content builder describes the fighter module's bundle");
    harness.Build(content.c_str());
    if (!harness.Launch())
        return harness.Finish();
    Zuv::Init();
    Zuv::SetupLudraRoot(Kelto::New<GameObject>(Kelto::Str("Root"))->AddComponent<assettest::FiberRoot>());
    // The context's views and server, then the storage's own fibers.
    vask::zuv::testing::FeatureTestContext ctx;
    // Nothing can be loaded until this has succeeded, because Load takes its storage from
    // Zuv::get_AS().
    if (!assettest::InitStorage(harness, assettest::InstallAssetHost()))
        return harness.Finish();
    FighterWorld world;
    // Level 4 is one short of the level 5 at which the skill tab opens, which gives the locked tab
    // checked further down.
    world.host.level = 4;
    world.Own(FighterWorld::Message(fx::kLord, FighterType::LORD, 4));
    auto* ada = world.Own(FighterWorld::Message(fx::kAda, FighterType::GENERAL, 3));
    // Ada is selected before the screen exists, so that finding the lord selected later proves
    // that the opening itself changed the selection.
    world.roster->set_SelectedFighter(ada);

    // Every part each prefab's controllers name.
    GameObject* general = Load(harness, L::kFighterGeneralPrefab);
    // Under an interface root with its input camera, so that taps reach the tabs.
    const vask::zuv::testing::InterfaceRoot ui = vask::zuv::testing::NewInterfaceRoot();
    // The tap helper below converts positions with the camera of this same root, so the screen has
    // to hang under it before any tap is made.
    if (general != nullptr)
        basal::ZuvLudraUtil::AddChildAndReset(general, ui.root);
    auto* screen = general != nullptr ? general->GetComponent<GeneralUIController>() : nullptr;
    // These fields are filled in by the prefab, not by code here, so a null one means that the
    // bundle and the controller disagree. The null test on the screen comes first because the
    // fields are read through it.
    harness.Check(screen != nullptr &&
                      AllSet({screen->diamondNumLabel, screen->coinNumLabel, screen->scrollView, screen->fighterGrid,
                              screen->container, screen->promoteBtn, screen->skillBtn, screen->expBtn, screen->abilityBtn,
                              screen->skillRedPoint}) &&
                      screen->boxPanel != nullptr,
                  "every part of the generals' screen");
    if (screen == nullptr)
        return harness.Finish();
    for (const char* name : {L::kFighterPromotePanelPrefab, L::kFighterExpPanelPrefab, L::kFighterItemPrefab,
                             L::kFighterUnCallItemPrefab, L::kFighterSkillPanelPrefab, L::kFighterSkillTipsPrefab,
                             L::kFighterChipBoxPrefab, L::kFighterEquipBoxPrefab})
    {
        // The branch is chosen by the controller found on the loaded object, not by the name asked
        // for. If the load fails, set is false, each lookup gives null and the last branch reports
        // the failure; a prefab with none of these controllers ends there too.
        GameObject* part = Load(harness, name);
        bool set = part != nullptr;
        if (auto* p = set ? part->GetComponent<PromoteContainerController>() : nullptr)
        {
            // The equipment slot is an object nested in the panel with a controller of its own, so
            // its parts are checked as well. A missing slot gives null here, and the test for slot
            // comes before its fields are read; the order of the conditions matters.
            auto* slot = p->equipItem != nullptr ? p->equipItem->GetComponent<FighterEquipItemController>() : nullptr;
            set = AllSet({p->avatarContainer, p->starItem, p->equipItem, p->adeptIcon, p->nameLabel, p->levelLabel,
                          p->powerLabel, p->expLabel, p->chipLabel, p->upgradeBtnLabel, p->upgradeRedPoint,
                          p->riseRedPoint}) &&
                  p->starGrid != nullptr && p->equipGrid != nullptr && p->chipBar != nullptr && slot != nullptr &&
                  p->avatarStateList != nullptr && p->avatarStateList->get_Count() == 4 &&
                  AllSet({slot->bg, slot->iconContainer, slot->infoIcon, slot->infoLabel});
        }
        else if (auto* u = set ? part->GetComponent<UpgradeContainerController>() : nullptr)
        {
            // The same pattern for the pill row nested in the level panel: the row's controller is
            // looked up only if the row exists, and its fields are read only after the null test.
            auto* goods = u->expItem != nullptr ? u->expItem->GetComponent<ExpGoodsItemController>() : nullptr;
            set = AllSet({u->abilityLabel, u->extraLabel, u->levelLabel, u->expBar, u->expLabel, u->scrollView,
                          u->expGrid, u->expItem}) &&
                  goods != nullptr && AllSet({goods->bg, goods->icon, goods->nameLabel, goods->numLabel});
        }
        else if (auto* f = set ? part->GetComponent<FighterItemController>() : nullptr)
            set = AllSet({f->bg, f->icon, f->qualityIcon, f->starContainer, f->star, f->levelLabel, f->selectIcon,
                          f->redPoint, f->fightAdept, f->nameLabel});
        else if (auto* n = set ? part->GetComponent<UnCallFighterItemController>() : nullptr)
            set = AllSet({n->bg, n->icon, n->starContainer, n->star, n->numLabel, n->redPoint, n->fightAdept, n->nameLabel});
        else if (auto* k = set ? part->GetComponent<SkillContainerController>() : nullptr)
        {
            // The skill row is nested in the panel too, and a panel complete in itself still fails
            // if its row lacks a part.
            auto* item = k->skillItem != nullptr ? k->skillItem->GetComponent<SkillItemController>() : nullptr;
            set = AllSet({k->addBtn, k->skillPointLabel, k->skillGrid, k->skillItem}) && item != nullptr &&
                  AllSet({item->iconContainer, item->iconBg, item->icon, item->nameLabel, item->levelLabel, item->infoLabel,
                          item->costContainer, item->costLabel, item->upgradeBtn, item->bubbleLabel});
        }
        else if (auto* e = set ? part->GetComponent<EquipBoxController>() : nullptr)
        {
            // The lookup goes three levels down: the box, its right half, and the item inside that
            // half. Each level guards the next, so a break anywhere gives null and a failed check.
            auto* r = e->rightContainer != nullptr ? e->rightContainer->GetComponent<EquipBoxRightController>() : nullptr;
            auto* icon = r != nullptr && r->equipItem != nullptr ? r->equipItem->GetComponent<ShowEquipItemController>() : nullptr;
            // Besides the parts, the prefab must store the right half as closed. The material and
            // path items are dereferenced at the end, which is sound only because AllSet has
            // already found both of them present.
            set = r != nullptr && r->closed &&
                  AllSet({r->equipScrollView, r->equipTable, r->equipItem, r->lineIcon, r->compositeContainer, r->iconBg,
                          r->icon, r->nameLabel, r->materialGrid, r->materialItem, r->costInfoLabel, r->costLabel,
                          r->pathContainer, r->pathScrollView, r->pathGrid, r->pathItem, r->rightBtnLabel}) &&
                  icon != nullptr && AllSet({icon->bg, icon->iconContainer, icon->numLabel}) &&
                  r->materialItem->GetComponent<ShowEquipItemController>() != nullptr &&
                  r->pathItem->GetComponent<ChipPathItemController>() != nullptr;
        }
        else if (auto* c = set ? part->GetComponent<ChipBoxController>() : nullptr)
        {
            // The box holds two kinds of row, one for levels and one for other ways to gain the
            // item, and each must bring its own controller and parts.
            auto* level = c->pathItem != nullptr ? c->pathItem->GetComponent<ChipPathItemController>() : nullptr;
            auto* way = c->gainWayItem != nullptr ? c->gainWayItem->GetComponent<ChipGainWayItemController>() : nullptr;
            set = AllSet({c->nameLabel, c->numContainer, c->numBar, c->numLabel, c->pathItem, c->gainWayItem}) &&
                  c->iconBg != nullptr && c->icon != nullptr && c->scrollView != nullptr && c->pathGrid != nullptr &&
                  level != nullptr &&
                  AllSet({level->bg, level->bg1, level->icon, level->infoLabel, level->nameLabel, level->numLabel,
                          level->unOpenIcon}) &&
                  way != nullptr && way->icon != nullptr && way->nameLabel != nullptr && way->descLabel != nullptr;
        }
        else if (auto* t = set ? part->GetComponent<SkillTipsUIController>() : nullptr)
            set = t->bg != nullptr && t->infoLabel != nullptr && t->defaultHeight == 104;
        else
            set = false;
        // The message carries the prefab's name, so a failure tells which turn of the loop it came
        // from, and the loop goes on to the remaining prefabs.
        harness.Check(set, (std::string("every part of ") + name).c_str());
    }

    // Opened: the lord selected, both owned fighters listed before the two
    // rows not recruited, the panels loaded and handed the lord.
    harness.RunUntil([&] { return screen->upgradeContainer != nullptr && screen->promoteContainer != nullptr &&
                                  screen->skillContainer != nullptr &&
                                  screen->fighterItemList->get_Count() == 2 && screen->uncallFighterItemList->get_Count() == 2; },
                     "the screen loads its panels and items", 600);
    // The wait above ends as soon as the panels and items exist. The extra frames give their
    // controllers time to update before their state is read.
    harness.RunFrames(3);
    harness.Check(world.roster->get_SelectedFighter() != nullptr && world.roster->get_SelectedFighter()->IsLord(),
                  "a fresh opening selects the lord");
    // The number after the prefix has three digits and starts again in each list: the first owned
    // fighter ends in 000, and the second row not recruited ends in 001 although two owned items
    // come before it.
    harness.Check(screen->fighterItemList->get_Item(0)->get_name()->ToUTF8() == std::string(L::kFighterOwnedItemPrefix) + "000" &&
                      screen->uncallFighterItemList->get_Item(1)->get_name()->ToUTF8() ==
                          std::string(L::kFighterUnCallItemPrefix) + "001",
                  "the items' names keep owned fighters ahead of the rows");
    main::ZuvTabManager* tabs = main::ZuvTabManager::Get();
    // What is shown and what the tab group believes are kept in different places, so both are
    // compared here and after the later tab changes.
    harness.Check(screen->promoteContainer->get_activeSelf() && !screen->upgradeContainer->get_activeSelf() &&
                      tabs->GetSelectedItemType(common::ZuvTabType::GENERAL) == common::ZuvTabItemType::PROMOTE,
                  "the promotion panel shows first, selected in the tab group");
    auto* level = screen->upgradeContainer->GetComponent<UpgradeContainerController>();
    // The level panel is still hidden at this point, which shows that the fighter is handed to
    // hidden panels too and not only to the one on view.
    harness.Check(level->fighter != nullptr && level->fighter->IsLord(), "the level panel holds the lord");
    auto* skills = screen->skillContainer != nullptr ? screen->skillContainer->GetComponent<SkillContainerController>() : nullptr;
    harness.Check(skills != nullptr && skills->fighter != nullptr && skills->fighter->IsLord() &&
                      !screen->skillContainer->get_activeSelf(),
                  "the skill panel loads hidden and holds the lord");
    // No resource has been set in this world yet, so both counters must read "0". A missing label
    // would read as empty and fail.
    harness.Check(TextOf(screen->coinNumLabel) == "0" && TextOf(screen->diamondNumLabel) == "0", "the counters");

    // A tap on the level tab shows the level panel alone, past the tab
    // group's refresh.
    const auto tap = [&](GameObject* button) {
        // A screen point counts its height from the bottom edge while the tap counts from the top,
        // so y is turned over: on a screen 640 high, a button at 600 is tapped at 40.
        const LudraEngine::Vector3 at = ui.camera->WorldToScreenPoint(button->get_transform()->get_position());
        harness.Tap(at.x, static_cast<float>(LudraEngine::Screen::get_height()) - at.y);
    };
    tap(screen->expBtn);
    harness.RunFrames(11);
    harness.Check(screen->upgradeContainer->get_activeSelf() && !screen->promoteContainer->get_activeSelf(),
                  "a tap on the level tab shows the level panel alone");
    // Ada chosen: her pills in the level panel's row.
    world.Hold(fx::kPill30, 3);
    // The pills are in stock before the selection moves from the lord to Ada, so whatever the
    // panel reads on that change already includes them.
    world.roster->set_SelectedFighter(ada);
    harness.RunFrames(3);
    // With one kind of pill in stock, the row to read is the panel's own expItem, not a copy of
    // it. Its activity is tested in the hierarchy, so a row switched on inside a hidden panel
    // would not pass.
    auto* pill = level->expItem->GetComponent<ExpGoodsItemController>();
    harness.Check(level->expItem->get_activeInHierarchy() && pill->get_Goods() != nullptr &&
                      pill->get_Goods()->get_ItemID() == fx::kPill30 && TextOf(pill->numLabel) == "3",
                  "the level panel lists Ada's pills");
    // At player level 4 the skill tab's toggle is off and cannot turn.
    harness.Check(!screen->skillBtn->GetComponent<vask::widgets::UIToggle>()->get_enabled() &&
                      !screen->skillRedPoint->get_activeSelf(),
                  "the skill tab is locked below level 5");
    // A tap on the locked tab leaves the level tab shown; a go-to through
    // the tab group shows the promotion tab.
    tap(screen->skillBtn);
    harness.RunFrames(11);
    // The tab group, the panel and the two toggles are read separately, because a tap on a locked
    // tab could move one of them and leave the others behind.
    harness.Check(tabs->GetSelectedItemType(common::ZuvTabType::GENERAL) == common::ZuvTabItemType::EXP &&
                      screen->upgradeContainer->get_activeSelf() &&
                      screen->expBtn->GetComponent<vask::widgets::UIToggle>()->get_value() &&
                      !screen->skillBtn->GetComponent<vask::widgets::UIToggle>()->get_value(),
                  "a tap on the locked skill tab stays on the level tab, in the tab group too");
    // Index 0 is the promotion tab, the one that was also selected on opening.
    tabs->SelectTab(common::ZuvTabType::GENERAL, 0);
    harness.RunFrames(11);
    harness.Check(screen->promoteContainer->get_activeSelf() && !screen->upgradeContainer->get_activeSelf(),
                  "a selection through the tab group shows the promotion tab");

    // A row short of soul stones: its click opens the chip box for the
    // recruit's stones with no star, and recruits nothing.
    GameObject* row = screen->uncallFighterItemList->get_Item(0);
    auto* uncalled = row->GetComponent<UnCallFighterItemController>();
    // The handler is called directly, so the result does not depend on where the row lies in the
    // scroll view. The row is short because this run has put only pills in stock and no soul
    // stones.
    uncalled->OnClick();
    auto* boxes = screen->boxPanel->get_gameObject()->GetComponentInChildren<FighterBoxController>();
    // If the box controller was not found, the condition stays false and the wait fails at its
    // limit instead of reading through null.
    harness.RunUntil([&] { return boxes != nullptr && boxes->box != nullptr; }, "the chip box opens", 600);
    auto* chipBox = boxes != nullptr && boxes->box != nullptr ? boxes->box->GetComponent<ChipBoxController>() : nullptr;
    // The expected stones are taken from the clicked row's own model, so the check holds whichever
    // recruit is listed first.
    harness.Check(chipBox != nullptr && chipBox->star == 0 && chipBox->chip != nullptr &&
                      chipBox->chip->GetItemID() == uncalled->get_Model()->GetFirstRecruitGoodsCost()->GetItemID(),
                  "a short row's click opens the chip box with star 0");
    // The list covers the run from the start, so this also shows that the openings, taps and
    // selections before the click sent nothing.
    harness.Check(ctx.Requests().empty(), "and sends no recruit");
    harness.RunFrames(2);
    harness.Check(chipBox != nullptr && chipBox->numContainer->get_activeSelf(), "the box shows the stones held and needed");
    MainEvents::get_INS()->onRequestPopBoxClose->Trigger(nullptr, RequestPopBoxCloseArgs::Create(10000));

    // A coin change redraws the counters.
    world.SetResource(basal::domain::ResourcesType::COIN, 750);
    // The event names only the kind of resource and not the amount, so the new amount has to be
    // stored before the event is raised.
    MainEvents::get_INS()->onResourceChanged->Trigger(nullptr, ResourceChangedArgs::Create(basal::domain::ResourcesType::COIN));
    harness.RunFrames(1);
    harness.Check(TextOf(screen->coinNumLabel) == "750", "a coin change redraws the counters");

    // The totems' screen without a totem: its mask over the panels, which get no fighter.
    GameObject* totems = Load(harness, L::kFighterTotemPrefab);
    auto* totemScreen = totems != nullptr ? totems->GetComponent<TotemUIController>() : nullptr;
    // The generals' screen is still loaded here, so the totem tab group has to be registered
    // alongside the general one.
    harness.Check(totemScreen != nullptr && totemScreen->mask != nullptr && tabs->HasTab(common::ZuvTabType::TOTEM),
                  "the totems' screen, its mask and its tab group");
    if (totemScreen == nullptr)
        return harness.Finish();
    harness.RunUntil([&] { return totemScreen->upgradeContainer != nullptr; }, "the totems' level panel loads", 600);
    harness.RunFrames(3);
    // Both screens share the roster's selection. Ada was selected until now, and opening the
    // totems' screen with no totem owned has to clear that selection, not keep a general in it.
    harness.Check(world.roster->get_SelectedFighter() == nullptr && totemScreen->mask->get_activeSelf() &&
                      totemScreen->upgradeContainer->GetComponent<UpgradeContainerController>()->fighter == nullptr,
                  "no totem: the mask shows and the panels hold no fighter");
    return harness.Finish();
}

// The new screens drawn on Mesa from the shipped bundle and compared with
// their goldens: the skills panel (Ada's cut at level 3 below the level it
// needs, the wave locked), the chip box for a recruit's stones, the
// equipment box with its composite half open on the helm, the totems'
// promotion panel at PURPLE_2 and the received-fighter view once its stars
// have landed.
int RunGoldens()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    // Unlike RunScreens, this run compares pictures, so it needs real drawing and the text shader.
    options.graphics = ScreenGraphics::Gles3;
    options.textShader = true;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    if (!vask::zuv::testing::LaunchOver(harness, "fighter-bundles.txt", L::kFighterBundle))
        return harness.Finish();
    vask::zuv::testing::FeatureTestContext ctx;
    // Fibers started by the asset host are passed on to Zuv::RunFiber. RunScreens gets its host
    // from InstallAssetHost instead.
    basal::AssetHost::runFiber = basal::AssetHost::RunFiber::FromLambda(
        [](System::Collections::IEnumerator* steps) { return Zuv::RunFiber(steps); });
    FighterWorld world;
    world.SetResource(basal::domain::ResourcesType::COIN, 100);
    world.SetResource(basal::domain::ResourcesType::SKILL_POINT, 3);
    // The amounts and the maximum are fixed because they appear as text in the pictures, and
    // another figure would no longer match the golden.
    world.resources->GetResourceByType(basal::domain::ResourcesType::SKILL_POINT)->set_MaxNumber(10);
    dto::FighterDTO* message = FighterWorld::Message(fx::kAda, FighterType::GENERAL, 2);
    // The list holds the cut and nothing else; the wave is drawn locked because it is absent. It
    // is filled before Own turns the message into a fighter.
    message->set_skillList(Kelto::New<System::Collections::Generic::List<dto::SkillDTO*>>());
    message->get_skillList()->Add(FighterWorld::SkillLevel(fx::kCut, 3));
    auto* ada = world.Own(message);
    auto* totem = world.Own(FighterWorld::Message(fx::kTotem, FighterType::TOTEM, 30, 12345,
                                                  basal::domain::FighterQuality::PURPLE_2, 2));
    // The received-fighter view draws nothing for a fighter that the roster does not hold, so Bo
    // has to be owned before the last picture.
    world.Own(FighterWorld::Message(fx::kBo, FighterType::GENERAL, 10));
    world.roster->set_SelectedFighter(ada);
    const vask::zuv::testing::InterfaceRoot ui = vask::zuv::testing::NewInterfaceRoot();
    const auto shown = [&](const char* prefab) {
        GameObject* root = Load(harness, prefab);
        if (root != nullptr)
            basal::ZuvLudraUtil::AddChildAndReset(root, ui.root);
        return root;
    };
    const auto golden = [&](GameObject* root, const char* name) {
        // The frames let the filled screen settle before it is compared. It is then switched off,
        // because all the screens share one interface root and the next picture must not contain
        // this one.
        harness.RunFrames(3);
        harness.MatchesGolden(name);
        root->SetActive(false);
    };

    if (GameObject* skills = shown(L::kFighterSkillPanelPrefab))
    {
        skills->GetComponent<SkillContainerController>()->UpdateByData(ada);
        golden(skills, "fighter-skills");
    }
    if (GameObject* chips = shown(L::kFighterChipBoxPrefab))
    {
        // The stones are put in stock before the box is filled, since the box shows how many are
        // held. The second argument is the star, 0 as for a recruit in the other run.
        world.Hold(fx::kSoulB, 4);
        chips->GetComponent<ChipBoxController>()->UpdateByData(world.roster->GetFighterModel(fx::kBo)->GetFirstRecruitGoodsCost(), 0);
        golden(chips, "fighter-chip-box");
    }
    if (GameObject* equip = shown(L::kFighterEquipBoxPrefab))
    {
        world.Hold(fx::kHelmChip, 1);
        // A bare piece with only its model set is enough here: the box is asked to show a helm,
        // not one that a fighter wears.
        auto* piece = Kelto::New<FighterEquip>();
        piece->Model = basal::domain::DomainUtil::GetModel<package::EquipModel>(fx::kHelm);
        auto* box = equip->GetComponent<EquipBoxController>();
        box->UpdateByData(piece, true);
        // The box gets a frame with its data before the right half opens, and then ten frames to
        // finish opening. A picture taken earlier would catch it on the way.
        harness.RunFrames(1);
        box->OpenRightPanel();
        harness.RunFrames(10);
        golden(equip, "fighter-equip-composite");
    }
    if (GameObject* totems = shown(L::kFighterTotemPromotePanelPrefab))
    {
        // The selection moves from Ada to the totem first, so that the roster and the panel agree
        // on the fighter.
        world.roster->set_SelectedFighter(totem);
        totems->GetComponent<TotemPromoteContainerController>()->UpdateByData(totem);
        golden(totems, "fighter-totem-promote");
    }
    if (GameObject* received = shown(L::kFighterReceivePrefab))
    {
        auto* info = Kelto::New<FighterReceiveInfo>();
        info->set_ItemID(fx::kBo);
        // This star only feeds the number of chips named in the text. The number of stars that fly
        // comes from the fighter's model, and the text appears only because Called is set.
        info->set_Star(3);
        info->set_Called(true);
        // The entry is placed directly as the current one, and it has to be there before the
        // view's next Update, which reads it from the manager.
        FighterReceiveManager::Create()->curInfo = info;
        auto* view = received->GetComponent<FighterCallTipsUIController>();
        // Switching the view off and on runs OnDisable and OnEnable. The latter marks the view as
        // changed, so the next Update fills it from the entry just set.
        received->SetActive(false);
        received->SetActive(true);
        harness.RunFrames(2);
        // In play this follows the growth of the avatar. Calling it here starts the stars without
        // waiting for an avatar to load.
        view->OnShowAvatarComplete();
        // The button is shown by the landing of the last star, so it marks the moment when nothing
        // moves any more.
        harness.RunUntil([&] { return view->sureBtn->get_activeSelf(); }, "the stars land", 90);
        golden(received, "fighter-received");
    }
    // The manager is held in a static, so it is let go before the harness finishes.
    FighterReceiveManager::INS = nullptr;
    return harness.Finish();
}
}  // namespace fighter_prefabs_tests

TEST(FighterPrefabsTest, TheShippedScreensHaveTheirPartsListTheFightersAndFollowTheirTabs)
{
    // EXPECT_EXIT runs the statement in a child process, so the engine and the module's static
    // objects start fresh and end with it. The run passes when its return value, used as the exit
    // code, is 0.
    EXPECT_EXIT(std::exit(fighter_prefabs_tests::RunScreens()), ::testing::ExitedWithCode(0), "");
}

TEST(FighterPrefabsTest, TheNewScreensMatchTheirGoldens)
{
    // This run has a child process of its own, so no selection, storage or manager from the other
    // run can reach its pictures.
    EXPECT_EXIT(std::exit(fighter_prefabs_tests::RunGoldens()), ::testing::ExitedWithCode(0), "");
}
