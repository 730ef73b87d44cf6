// The arena's prefabs as the running game loads them (the content builder's
// tools/assetwriter/colosseo-bundles.txt): the main screen and the
// rank-rise box come through the asset storage with every part their
// controllers name, the opponent row's and the award lines' templates with
// theirs; tearing the game down while the main screen shows raises nothing
// (its OnDisable then comes after its parts are gone).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/ContentBuilderBundles.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/colosseo/ColosseoController.h"
#include "vask/zuv/colosseo/ColosseoRankHighController.h"
#include "vask/zuv/colosseo/ColosseoSceneClasses.h"
#include "vask/zuv/colosseo/ZuvColosseoLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/main/commonicon/AwardItemList.h"
#include "vask/zuv/player/module/PlayerHeadController.h"

namespace colosseo_prefabs_tests
{
namespace L = LudraLiterals;
using namespace vask::zuv;
using namespace vask::zuv::colosseo;
using LudraEngine::GameObject;

void DeclareClasses()
{
    DeclareColosseoSceneClasses();
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<basal::PrefabToken>();
    Kelto::ClassOf<vask::widgets::UIEventListener>();
}

using assettest::AllSet;

// The arena bundle's prefab of that name.
GameObject* Load(ScreenHarness& harness, basal::AssetStorage* storage, const char* name)
{
    return assettest::LoadPrefab(harness, storage, Kelto::Str(L::kColosseoBundle), name);
}

// An award line's list and its template's icon and amount.
bool AwardLine(GameObject* line)
{
    auto* list = line != nullptr ? line->GetComponent<main::AwardItemListController>() : nullptr;
    auto* item = list != nullptr && list->awardIns != nullptr ? list->awardIns->GetComponent<main::AwardItemController>()
                                                              : nullptr;
    return item != nullptr && AllSet({item->awardNum, item->awardIcon});
}

// Two centred widgets cover some of the same pixels.
bool Overlap(GameObject* a, GameObject* b)
{
    auto* wa = a->GetComponent<vask::widgets::UIWidget>();
    auto* wb = b->GetComponent<vask::widgets::UIWidget>();
    if (wa == nullptr || wb == nullptr)
        return false;
    const LudraEngine::Vector3 pa = a->get_transform()->get_localPosition();
    const LudraEngine::Vector3 pb = b->get_transform()->get_localPosition();
    return std::fabs(pa.x - pb.x) * 2 < static_cast<float>(wa->get_width() + wb->get_width()) &&
           std::fabs(pa.y - pb.y) * 2 < static_cast<float>(wa->get_height() + wb->get_height());
}

int RunPrefabs()
{
    const std::string content = vask::zuv::testing::ContentBuilderBundle("colosseo-bundles.txt", L::kColosseoBundle);
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Check(!content.empty(), "the content builder describes the arena's bundle");
    harness.Build(content.c_str());
    if (!harness.Launch())
        return harness.Finish();
    Zuv::Init();
    Zuv::SetupLudraRoot(Kelto::New<GameObject>(Kelto::Str("Root"))->AddComponent<assettest::FiberRoot>());
    // The screens ask the domains for what they show; none is there.
    vask::zuv::testing::DomainTestHost host;
    basal::AssetStorage* storage = assettest::InstallAssetHost();
    if (!assettest::InitStorage(harness, storage))
        return harness.Finish();

    GameObject* main = Load(harness, storage, L::kColosseoMainPrefab);
    auto* screen = main != nullptr ? main->GetComponent<ColosseoController>() : nullptr;
    harness.Check(screen != nullptr &&
                      AllSet({screen->avatarContainer, screen->power, screen->awardList, screen->myRank, screen->highRank,
                              screen->leftTime, screen->leftTimeContainer, screen->cdContainer, screen->cdLabel,
                              screen->clearCDBtn, screen->buyBtn, screen->closeBtn, screen->ruleBtn, screen->rankBtn,
                              screen->fightRecordBtn, screen->exchangeBtn, screen->changePlayerBtn, screen->formationBtn,
                              screen->recordRedPoint, screen->coinLabel, screen->buyCoin, screen->diamondLabel,
                              screen->playerGrid, screen->playerIns}) &&
                      AwardLine(screen->awardList),
                  "every part the main screen names");
    auto* row = screen != nullptr && screen->playerIns != nullptr ? screen->playerIns->GetComponent<ColosseoPlayerController>()
                                                                  : nullptr;
    harness.Check(row != nullptr && AllSet({row->name, row->rank, row->level, row->power, row->challengeBtn, row->clickPanel}) &&
                      row->head != nullptr && row->head->GetComponent<player::PlayerHeadController>() != nullptr,
                  "the opponent row's parts, its portrait too");

    GameObject* box = Load(harness, storage, L::kColosseoRankHighPrefab);
    auto* high = box != nullptr ? box->GetComponent<ColosseoRankHighController>() : nullptr;
    harness.Check(high != nullptr &&
                      AllSet({high->lastRankLabel, high->nowRankLabel, high->upRankContainer, high->upRankLabel,
                              high->closeBtn}) &&
                      AwardLine(high->awardItemList),
                  "every part the rank-rise box names");
    // The new rank moves under the old one: on one row they would be drawn
    // over each other.
    if (high != nullptr)
    {
        high->UpdateData(490, 90, nullptr);
        harness.Check(!Overlap(high->lastRankLabel, high->nowRankLabel), "the old and the new best rank apart");
    }
    // The box's button may go before the box (a tear-down destroys in the
    // object registry's order): hiding the box then passes it over.
    if (high != nullptr)
    {
        box->SetActive(true);
        LudraEngine::Object::DestroyImmediate(high->closeBtn);
        box->SetActive(false);
        harness.Check(!box->get_activeSelf(), "the rank-rise box hides past a button already destroyed");
    }
    return harness.Finish();
}
}  // namespace colosseo_prefabs_tests

TEST(ColosseoPrefabsTest, TheShippedMainScreenAndRankRiseBoxHaveEveryPartTheirControllersName)
{
    EXPECT_EXIT(std::exit(colosseo_prefabs_tests::RunPrefabs()), ::testing::ExitedWithCode(0), "");
}
