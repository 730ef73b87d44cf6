// The expedition's prefabs as the running game loads them (the content
// builder's tools/assetwriter/expedition-bundles.txt): the map comes
// through the asset storage with every part its controllers name; a tap on
// a level puts its award tip, with the coins of the level's box, beside the
// level; the explanation button pops its box up with its texts, and the
// box's close gives it back; the award box's glows are frame animations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/ContentBuilderBundles.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/sprite/UI2DSprite.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/expedition/ExpeditionAwardScreens.h"
#include "vask/zuv/expedition/ExpeditionConfig.h"
#include "vask/zuv/expedition/ExpeditionEvents.h"
#include "vask/zuv/expedition/ExpeditionMapScreen.h"
#include "vask/zuv/expedition/ExpeditionModels.h"
#include "vask/zuv/expedition/ExpeditionOwner.h"
#include "vask/zuv/expedition/ExpeditionRightConController.h"
#include "vask/zuv/expedition/ExpeditionSceneClasses.h"
#include "vask/zuv/expedition/ZuvExpeditionLiterals.h"

namespace expedition_prefabs_tests
{
namespace L = LudraLiterals;
using namespace vask::zuv;
using namespace vask::zuv::expedition;
using LudraEngine::GameObject;

// Handed to the harness through options.classes, so it is called by the harness and not by
// RunPrefabs. The results of the ClassOf calls are dropped; they are made only for their effect on
// the classes named, which the expedition's own declaration call is not relied on to cover.
void DeclareClasses()
{
    DeclareExpeditionSceneClasses();
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<basal::PrefabToken>();
    Kelto::ClassOf<vask::widgets::UIEventListener>();
}

using assettest::AllSet;

// The expedition bundle's prefab of that name.
GameObject* Load(ScreenHarness& harness, basal::AssetStorage* storage, const char* name)
{
    return assettest::LoadPrefab(harness, storage, ExpeditionAssetBundleName::get_EXPEDITION_PANEL(), name);
}

// A missing label and a label without text both give an empty string, so a check that compares
// texts fails with a readable message instead of dereferencing null.
std::string TextOf(GameObject* label)
{
    System::String* text = label != nullptr ? basal::ZuvLudraUtil::GetLabelText(label) : nullptr;
    return text != nullptr ? text->ToUTF8() : std::string();
}

// Returns the harness's result, which the test below turns into the exit code of a child process.
// Every way out goes through Finish. The early returns stand where the following lines dereference
// what was just checked, so a missing part ends the run as a reported failure and not as a crash.
int RunPrefabs()
{
    // Read before the harness exists, so an empty result can only be reported after Prepare has
    // returned, and it is reported before Build uses the text.
    const std::string content = vask::zuv::testing::ContentBuilderBundle("expedition-bundles.txt", L::kExpeditionBundle);
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Check(!content.empty(), "the content builder describes the expedition's bundle");
    harness.Build(content.c_str());
    if (!harness.Launch())
        return harness.Finish();
    Zuv::Init();
    Zuv::SetupLudraRoot(Kelto::New<GameObject>(Kelto::Str("Root"))->AddComponent<assettest::FiberRoot>());
    // Lives until the function returns, because the tables and owners registered through its host
    // are used by all the steps below.
    vask::zuv::testing::FeatureTestContext ctx;
    basal::AssetStorage* storage = assettest::InstallAssetHost();
    if (!assettest::InitStorage(harness, storage))
        return harness.Finish();
    // Two rows of the level table, the second level open with a box of 300 coins.
    ctx.host.Register(Kelto::New<basal::domain::ItemModelOwner>());
    // The ItemIDs must match those the loop below gives its levels (1074000000 + node), since a
    // level finds its name and position through its row and a level without a row raises an
    // exception.
    ctx.host.AddTable(L::kExpeditionLevelsTableName,
                      R"({"ModelList":[{"ItemID":1074000001,"Alias":"lv1","Name":"One","PosX":-140,"PosY":-280},)"
                      R"({"ItemID":1074000002,"Alias":"lv2","Name":"Two","PosX":140,"PosY":-140}]})");
    basal::domain::DomainUtil::AddItemModelsByText<ExpeditionLevelsModel>(Kelto::Str(L::kExpeditionLevelsTableName));
    auto* owner = ctx.host.Register(Kelto::New<ExpeditionOwner>());
    // Node 1 becomes team 101 with row 1074000001, already awarded; node 2 becomes team 102 with
    // row 1074000002, still open. The chain thus has one finished level and one that can be tapped
    // for its tip.
    for (int32_t node = 1; node <= 2; ++node)
    {
        auto* level = Kelto::New<ExpeditionLevelInfo>();
        level->Node = node;
        level->TeamID = 100 + node;
        level->ItemID = 1074000000 + node;
        level->State = node == 1 ? LevelsState::AWARDED : LevelsState::NORMAL;
        // Comes after TeamID is set, because the owner stores the record under that value.
        owner->UpdateExpeditionLevel(level);
    }
    ctx.host.AddTable("Coins", R"({"ModelList":[{"ItemID":1010000002,"Alias":"coin","Name":"Coin","Quality":"WHITE"}]})");
    basal::domain::DomainUtil::AddItemModelsByText<basal::domain::ResourceModelImpl>(Kelto::Str("Coins"));
    // Create accepts null and still gives a list that can be filled by hand, so no server record
    // is needed here.
    basal::domain::AwardList* coins = basal::domain::AwardList::Create(nullptr);
    coins->GetAwardList()->Add(
        Kelto::New<basal::domain::Award>(static_cast<int32_t>(basal::domain::ResourcesType::COIN), 300));
    // 102 is node 2's TeamID, the key of the map, and not its node or ItemID. The map holds
    // pointers, so the award set here is on the very record the screen will read.
    owner->GetExpeditionLevelInfo(102)->PassAward = coins;

    GameObject* map = Load(harness, storage, L::kExpeditionBundle);
    // Each step yields null when the one before it did, so a missing prefab, controller or half
    // all end in the check below. A left half that is not null also proves that panel is not null.
    auto* panel = map != nullptr ? map->GetComponent<ExpeditionPanelController>() : nullptr;
    auto* left = panel != nullptr && panel->expeditionLeftCon != nullptr
                     ? panel->expeditionLeftCon->GetComponent<ExpeditionLeftConController>()
                     : nullptr;
    auto* right = panel != nullptr && panel->expeditionRightCon != nullptr
                      ? panel->expeditionRightCon->GetComponent<ExpeditionRightConController>()
                      : nullptr;
    harness.Check(panel != nullptr && left != nullptr && right != nullptr && AllSet({panel->backBtn, panel->allPassLabel}),
                  "the map's root and halves");
    if (left == nullptr || right == nullptr)
        return harness.Finish();
    harness.Check(AllSet({left->explainBtn, left->exchangeBtn, left->resetBtn, left->mysticalBtn, left->resetCountLabel,
                          left->levelLabel, left->levels, left->levelItem, left->levelsContrainer}) &&
                      AllSet({right->challengeBtn, right->grid, right->formationerItem, right->powerLabel,
                              right->nameLabel, right->reviveTime}),
                  "every part the map's halves name");
    auto* item = left->levelItem->GetComponent<ExpeditionLevelsController>();
    auto* fighter = right->formationerItem->GetComponent<ExpeditionFighterItemController>();
    harness.Check(item != nullptr && AllSet({item->bg, item->normalBtn}) && fighter != nullptr &&
                      AllSet({fighter->bg, fighter->icon, fighter->qualityIcon, fighter->levelLabel,
                              fighter->starContainer, fighter->star, fighter->hpbar, fighter->mpbar, fighter->levelCon}),
                  "a level item's looks and a guard fighter's parts");

    // The refresh binds the chain; a tap on the open level puts its tip,
    // with its box's coins, right of it.
    harness.RunFrames(2);
    // The same event the server reply's handler raises once the owner is filled. It is raised by
    // hand here because the owner was filled directly, and the frames after it give the panels
    // time to redraw before itemList is read.
    ExpeditionEvents::get_INS()->OnChangedExpeditionInfo->Trigger(nullptr, nullptr);
    harness.RunFrames(2);
    Kelto::Handle<GameObject> tip;
    LudraEngine::Vector3 tipAt;
    // The handlers added in this function capture its locals by reference and are not removed, so
    // no frame may run after those locals are gone. All the frames are run before the function
    // returns.
    MainEvents::get_INS()->onRequestMessageBoxOpen->Add(
        MainEvents::E<RequestMessageBoxOpenEventArgs*>::Handler::FromLambda([&](auto* info) {
            tip = Kelto::Handle<GameObject>(info->Args->get_Box());
            tipAt = info->Args->get_Position();
        }));
    // The items follow the chain's node order from index 0, so index 1 is node 2, the open level
    // that was given the 300 coins.
    GameObject* open = left->itemList->get_Item(1);
    left->OnClickItemHandler(open);
    // The tip is not expected to be there when the handler returns, so frames are run until the
    // message box request has delivered it or the limit is reached.
    harness.RunUntil([&] { return tip.Get() != nullptr; }, "the level's award tip", 600);
    auto* tipped = tip.Get() != nullptr ? tip->GetComponent<ExpeditionAwardTipController>() : nullptr;
    // The tip must be asked for 0.7 to the right of the centre of the level's widgets, at the same
    // height: for a centre at (0.2, -0.1) that is (0.9, -0.1). The bounds are taken from the
    // tapped item itself, so the check holds wherever the level's row places it.
    const LudraEngine::Vector3 centre =
        vask::widgets::WexoMath::CalculateAbsoluteWidgetBounds(open->get_transform()).get_center();
    // The null test comes first, so coinLabel is only read on a tip that has its controller. The
    // message repeats the text found, which shows a wrong amount at once.
    harness.Check(tipped != nullptr && TextOf(tipped->coinLabel) == "300" && std::abs(tipAt.x - (centre.x + 0.7f)) < 1e-4f &&
                      std::abs(tipAt.y - centre.y) < 1e-4f,
                  ("the tip shows " + TextOf(tipped != nullptr ? tipped->coinLabel.Get() : nullptr) + " coins").c_str());

    // The explanation pops up with its texts; its close gives it back.
    Kelto::Handle<GameObject> popped;
    int closed = 0;
    // Only box 1 counts. A request with another ID empties popped again, so the wait below can end
    // only on the explanation box.
    MainEvents::get_INS()->onRequestPopBoxOpen->Add(MainEvents::E<RequestPopBoxOpenArgs*>::Handler::FromLambda(
        [&](auto* info) { popped = Kelto::Handle<GameObject>(info->Args->get_ID() == 1 ? info->Args->get_Box() : nullptr); }));
    // Counts instead of setting a flag, so the check for exactly 1 fails both on a missing close
    // and on a second one.
    MainEvents::get_INS()->onRequestPopBoxClose->Add(MainEvents::E<RequestPopBoxCloseArgs*>::Handler::FromLambda(
        [&](auto* info) { closed += info->Args->get_ID() == 1 ? 1 : 0; }));
    left->OnClickExplainBtnHandler(nullptr);
    harness.RunUntil([&] { return popped.Get() != nullptr; }, "the explanation box", 600);
    auto* explain = popped.Get() != nullptr ? popped->GetComponent<ExpeditionExplainPanelController>() : nullptr;
    harness.Check(explain != nullptr && AllSet({explain->closeBtn, explain->explainLabel, explain->descLabel}),
                  "the explanation box's parts");
    if (explain == nullptr)
        return harness.Finish();
    // The texts are read two frames later, so labels that the box writes in its first frames are
    // already filled.
    harness.RunFrames(2);
    harness.Check(TextOf(explain->explainLabel) == L::kExpeditionExplainTitle &&
                      TextOf(explain->descLabel) == L::kExpeditionExplainText,
                  "its title and text");
    explain->OnClickCloseBtnHandler(nullptr);
    harness.RunFrames(2);
    // Giving back may destroy the box or only hide it, and both pass. The order matters:
    // op_Implicit is false for a destroyed object, and then get_activeInHierarchy is not called on
    // it.
    harness.Check(closed == 1 && (!LudraEngine::Object::op_Implicit(popped.Get()) || !popped->get_activeInHierarchy()),
                  "the close gives the box back and closes box 1");

    // The award box's three glows are sprite-frame animations of four
    // frames, which a showing starts from the first.
    GameObject* box = Load(harness, storage, L::kExpeditionAwardBoxPrefab);
    auto* award = box != nullptr ? box->GetComponent<ExpeditionAwardBoxPanelController>() : nullptr;
    harness.Check(award != nullptr && AllSet({award->openBoxBtn, award->openBoxEff, award->desc, award->openningBox,
                                              award->openningBoxEff, award->openedBox, award->openedBoxEff, award->grid,
                                              award->iconItem, award->sureBtn}),
                  "every part the award box names");
    if (award == nullptr)
        return harness.Finish();
    harness.RunFrames(2);
    // Each glow is switched on before it is looked at, and a glow that lacks a component is
    // skipped with continue, so the other glows are still checked.
    for (GameObject* glow : {award->openBoxEff.Get(), award->openningBoxEff.Get(), award->openedBoxEff.Get()})
    {
        glow->SetActive(true);
        harness.RunFrames(1);
        auto* frames = glow->GetComponent<vask::widgets::UISpriteAnimation>();
        auto* sprite = glow->GetComponent<vask::widgets::UISprite>();
        harness.Check(frames != nullptr && sprite != nullptr && frames->get_frames() == 4 && frames->get_isPlaying(),
                      (glow->get_name()->ToUTF8() + " plays four frames").c_str());
        if (frames == nullptr || sprite == nullptr)
            continue;
        // Lets the animation run on before the reset. No frame runs between ResetToBeginning and
        // the check, so the reset itself must put glow_1 on the sprite.
        harness.RunFrames(40);
        frames->ResetToBeginning();
        harness.Check(sprite->get_spriteName() != nullptr && sprite->get_spriteName()->ToUTF8() == "glow_1",
                      (glow->get_name()->ToUTF8() + " starts again at its first frame").c_str());
    }
    // The opening box opens its chest once, in three frames over a second,
    // and stays open.
    GameObject* opening = award->openningBox;
    // This is the box's own sprite, openningBox, and not its glow openningBoxEff, which the loop
    // above has already covered.
    opening->SetActive(true);
    harness.RunFrames(1);
    auto* chest = opening->GetComponent<vask::widgets::UISpriteAnimation>();
    auto* chestSprite = opening->GetComponent<vask::widgets::UISprite>();
    harness.Check(chest != nullptr && chestSprite != nullptr && chest->get_frames() == 3 && !chest->get_loop(),
                  "the opening box plays three frames once");
    if (chest != nullptr && chestSprite != nullptr)
    {
        // Meant to outlast the one-second opening. The sprite name and the stopped state are
        // checked together: the name alone could also be seen while an animation is still passing
        // through its last frame.
        harness.RunFrames(120);
        harness.Check(chestSprite->get_spriteName() != nullptr && chestSprite->get_spriteName()->ToUTF8() == "open_3" &&
                          !chest->get_isPlaying(),
                      "and stays at its last");
    }
    return harness.Finish();
}
}  // namespace expedition_prefabs_tests

TEST(ExpeditionPrefabsTest, TheShippedMapHasItsPartsItsLevelsTipTheirBoxAndItsExplanationPopsUp)
{
    // The run happens in a child process that exits with RunPrefabs' result, so the engine, the
    // singletons and the event handlers it sets up do not reach other tests in this program. Only
    // exit code 0 passes.
    EXPECT_EXIT(std::exit(expedition_prefabs_tests::RunPrefabs()), ::testing::ExitedWithCode(0), "");
}
