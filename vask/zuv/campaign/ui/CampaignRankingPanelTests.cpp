// The star ranking and the shop tip on the player's own frames: opening the
// ranking view asks for its campaign type's star rank (first page, 50); an
// elite panel rebuilds from the elite list whatever campaign star rank
// changed; rank badges (one medal for the first three, a sprite a digit
// below), the gender's first built-in head for head -1, another player's
// markup shown as text, the own rank and stars; a mystical-shop tip tapped
// below its level closes and tips, at its level opens the shop.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/ContentBundleHarness.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/GameObjectTree.h"
#include "Tests/vask/zuv/InterfaceRoot.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/sprite/UIAtlas.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/widgets/text/WexoText.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/basal/view/ViewHost.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/campaign/ui/CampaignEventHandler.h"
#include "vask/zuv/campaign/ui/CampaignMapScreen.h"
#include "vask/zuv/campaign/ui/CampaignRankingPanel.h"
#include "vask/zuv/campaign/ui/CampaignSceneClasses.h"
#include "vask/zuv/campaign/ui/ZuvCampaignUiLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/player/module/PlayerHeadController.h"
#include "vask/zuv/player/module/PlayerHeads.h"
#include "vask/zuv/ranking/Ranking.h"
#include "vask/zuv/shop/ShopTypes.h"
#include "vask/zuv/shop/ZuvShopLiterals.h"

namespace rankingtest
{
namespace L = LudraLiterals;
using namespace vask::zuv::campaign;
using LudraEngine::GameObject;
using testtree::NewObject;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::ranking::RankingFieldType;
using vask::zuv::ranking::RankingItem;
using vask::zuv::ranking::ZuvRankType;
using vask::zuv::testing::FighterWorld;

// RunRanking hands this to the harness as options.classes. It names the component types that run
// adds to its hand-built objects, the map panel included, so a new type used in those frames goes
// here too.
void DeclareClasses()
{
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::zuv::player::PlayerHeadController>();
    Kelto::ClassOf<CampaignRankingPanelController>();
    Kelto::ClassOf<CampaignRankingItemController>();
    Kelto::ClassOf<CampaignShopTipController>();
    Kelto::ClassOf<CampaignPanelController>();
}

// Level and stars are derived from the rank so that rows differ: rank 2 gives level 22 and 98
// stars, rank 12 gives level 32 and 88 stars. The head is passed through as it is, with -1
// standing for a player without a chosen head.
RankingItem* Entry(ZuvRankType type, int32_t rank, const char* name, int32_t head)
{
    auto* item = Kelto::New<RankingItem>();
    item->set_RankingType(type);
    item->AddField(RankingFieldType::Rank, Kelto::Box(rank));
    item->AddField(RankingFieldType::PlayerName, Kelto::Str(name));
    item->AddField(RankingFieldType::PlayerLevel, Kelto::Box(20 + rank));
    item->AddField(RankingFieldType::MarkStar, Kelto::Box(100 - rank));
    item->AddField(RankingFieldType::PlayerHead, Kelto::Box(head));
    // The gender is fixed to female, which is what lets the head check in RunRanking compare the
    // -1 row with the first built-in female head.
    item->AddField(RankingFieldType::PlayerGender, Kelto::Box(static_cast<int32_t>(vask::zuv::basal::domain::Gender::FEMALE)));
    return item;
}

// The ranking and head owners, and an elite chapter of one level passed
// with two stars.
std::pair<vask::zuv::ranking::RankingOwner*, vask::zuv::player::RoleHeadOwner*> Owners(FighterWorld& world)
{
    // Both owners are handed back to the caller: the ranks to be filled with entries, the heads to
    // be asked which head a gender falls back to.
    auto* ranks = world.host.Register(Kelto::New<vask::zuv::ranking::RankingOwner>());
    auto* heads = world.host.Register(Kelto::New<vask::zuv::player::RoleHeadOwner>());
    // The row's ID is the same number as the level's ItemID below. The two must stay equal, or the
    // level has no row to take its model from.
    world.host.AddTable("RankLevels", R"({"ModelList":[{"ID":1005000101,"Alias":"e","Chapter":1,"Section":1,)"
                                      R"("CampaignType":"ELITE","LevelsType":"BOSS","LimitLevel":1}]})");
    // This reads the table by the name it was just added under, so it has to follow AddTable.
    DomainUtil::AddItemModelsByText<ZuvCampaignLevelsModel>(Kelto::Str("RankLevels"));
    auto* owner = world.host.Register(Kelto::New<CampaignOwner>());
    auto* chapter = Kelto::New<CampaignChapter>();
    chapter->ChapterNum = 1;
    auto* level = Kelto::New<CampaignLevelInfo>();
    level->ItemID = 1005000101;
    level->set_State(LevelsState::PASS);
    // Mark B is what makes the own star count 2, the figure RunRanking looks for in the panel's
    // star label.
    level->Star = vask::zuv::basal::domain::BattleMark::B;
    chapter->SetCampaignLevel(level);
    // The chapter is stored for ELITE alone. The NORMAL campaign holds no chapter here, so the
    // stars the panel shows can come from the elite one.
    owner->SetCampaginChapter(CampaignType::ELITE, chapter);
    return {ranks, heads};
}

// Rank 12 is added before rank 2 on purpose: a list that kept the order of arrival would put
// Mallory first, while the checks expect Bo on top. The two entries also carry the special cases,
// a name that opens with a colour tag and a head of -1.
void ElitePage(vask::zuv::ranking::RankingOwner* ranks)
{
    ranks->AddRankingItem(Entry(ZuvRankType::CAMPAIGN_STAR_ELITE_RANK, 12, "[ff0000]Mallory", 1081000002));
    ranks->AddRankingItem(Entry(ZuvRankType::CAMPAIGN_STAR_ELITE_RANK, 2, "Bo", -1));
}

GameObject* Label(const char* name, GameObject* parent)
{
    GameObject* go = NewObject(name, parent);
    go->AddComponent<vask::widgets::UILabel>();
    return go;
}

// The object must carry a UILabel, as those made by Label do. The text comes back as UTF-8 so that
// the checks can search it as a plain string.
std::string Text(GameObject* label)
{
    return label->GetComponent<vask::widgets::UILabel>()->get_text()->ToUTF8();
}

// The handler's reaction to a view opened with a parameter.
void Opened(CampaignEventHandler* handler, const char* key, GameObject* root, System::Object* param)
{
    // The view gets a root that never loads, and its viewRoot is then set by hand, so the handler
    // meets an opened view without a bundle behind it.
    auto* view = Kelto::New<vask::zuv::basal::View>(Kelto::Str(key), Kelto::New<vask::zuv::testing::NeverLoadedRoot>(),
                                                    vask::zuv::basal::ViewType::BOX);
    view->viewRoot = root;
    auto* info = Kelto::New<CampaignEventHandler::ViewInfo>();
    info->Sender = view;
    info->Args = Kelto::New<vask::zuv::basal::ViewEventArgs>(param);
    // The handler is called directly instead of through the view event, so whatever it does has
    // happened by the time Opened returns.
    handler->ViewOpenedHandler(info);
}

// Builds the panel by hand, then walks through one story in order: the requests sent on opening,
// the rows after a ranking change, and the shop tip at levels 19 and 20. Later steps use the state
// left by earlier ones, such as the handler and the panel's elite type. The value returned becomes
// the exit code the test expects to be 0.
int RunRanking()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    vask::zuv::testing::FeatureTestContext ctx;
    FighterWorld world;
    auto [ranks, heads] = Owners(world);
    GameObject* root = NewObject("Ranking", nullptr);
    // The root stays inactive until the labels, grid and row template are all assigned, so the
    // panel first becomes active with its fields filled in.
    root->SetActive(false);
    auto* panel = root->AddComponent<CampaignRankingPanelController>();
    panel->rankingNum = Label("OwnRank", root);
    panel->starNum = Label("OwnStars", root);
    panel->grid = NewObject("Rows", root);
    panel->grid->AddComponent<vask::widgets::UIGrid>();
    panel->item = NewObject("Row", root);
    auto* row = panel->item->AddComponent<CampaignRankingItemController>();
    row->levelDesc = Label("Caption", panel->item);
    row->nameLabel = Label("Name", panel->item);
    row->level = Label("Level", panel->item);
    row->starNum = Label("Stars", panel->item);
    row->head = NewObject("Head", panel->item);
    row->head->AddComponent<vask::zuv::player::PlayerHeadController>();
    row->grid = NewObject("Badge", panel->item);
    row->grid->AddComponent<vask::widgets::UIGrid>();
    row->number = NewObject("Digit", panel->item);
    row->number->AddComponent<vask::widgets::UISprite>();
    // This object is the template for the rows, so it is switched off before the root goes on and
    // does not show as a row of its own.
    panel->item->SetActive(false);
    root->SetActive(true);

    // The interface's main and box panels the views' roots go under.
    static Kelto::Handle<GameObject> panels;
    // The handle is static because the lambda below captures nothing, and it is read again on each
    // request for the panel.
    panels = Kelto::Handle<GameObject>(NewObject("Panels", nullptr));
    vask::zuv::basal::ViewHost::uiPanel = vask::zuv::basal::ViewHost::ObjectSource::FromLambda([]() { return panels.Get(); });
    vask::zuv::basal::ViewHost::boxPanel = vask::zuv::basal::ViewHost::uiPanel;

    // Opening asks for the type's star rank: NORMAL 1035000004, ELITE 1035000005.
    auto* handler = Kelto::New<CampaignEventHandler>();
    // The campaign map's view, opened again, redraws its map (gone before
    // it starts).
    GameObject* map = NewObject("Map", nullptr);
    auto* mapPanel = map->AddComponent<CampaignPanelController>();
    // The flag is cleared first so that the check after Opened proves the handler set it, and not
    // the panel's own starting value.
    mapPanel->isChanged = false;
    Opened(handler, vask::zuv::basal::ViewKeys::CAMPAIGN_VIEW, map, nullptr);
    harness.Check(mapPanel->isChanged, "an opened campaign view marks its map panel changed");
    LudraEngine::Object::DestroyImmediate(map);
    // This root has no ranking panel on it, yet the request for the NORMAL rank is still expected,
    // so asking the server must not depend on finding the panel.
    Opened(handler, vask::zuv::basal::ViewKeys::CAMPAIGN_RANKING_VIEW, NewObject("Other", nullptr), Kelto::Box(CampaignType::NORMAL));
    Opened(handler, vask::zuv::basal::ViewKeys::CAMPAIGN_RANKING_VIEW, root, Kelto::Box(CampaignType::ELITE));
    std::vector<vask::zuv::testing::FeatureTestContext::Sent> sent = ctx.Requests();
    const int32_t id = vask::zuv::server::RankService::OPERATION_ID_GetRanklist;
    // The exact count matters as well: the campaign view opened above must not have sent a request
    // of its own. The second and third parameters are the page and its size.
    harness.Check(sent.size() == 2 && sent[0].handlerID == id && sent[0].params == std::vector<int64_t>{1035000004, 1, 50} &&
                      sent[1].handlerID == id && sent[1].params == std::vector<int64_t>{1035000005, 1, 50},
                  "each opening asks for its type's star rank, page 1 of 50");
    harness.Check(panel->CampaignType == CampaignType::ELITE && Text(panel->starNum).find("2") != std::string::npos,
                  "the panel takes the elite type and shows the own stars");

    // Elite entries; a NORMAL change rebuilds from them.
    ElitePage(ranks);
    // This entry would be the single row, named Normal, if the panel listed the type that changed.
    // The check below wants two rows with Bo first, which the elite list alone can give.
    ranks->AddRankingItem(Entry(ZuvRankType::CAMPAIGN_STAR_NORMAL_RANK, 1, "Normal", 1081000002));
    // The own rank 7 is set on the NORMAL ranking and not on the elite one. The later check on
    // rankingNum still expects a 7, so the number follows the ranking named in the event while the
    // rows stay elite.
    ranks->GetRanking(ZuvRankType::CAMPAIGN_STAR_NORMAL_RANK)->set_OwnRank(Entry(ZuvRankType::CAMPAIGN_STAR_NORMAL_RANK, 7, "Me", 0));
    vask::zuv::ranking::RankingEventsEx::GetOnRankingChange(nullptr)->Trigger(
        nullptr, vask::zuv::ranking::RankingEventArgs::Create(ZuvRankType::CAMPAIGN_STAR_NORMAL_RANK));
    // The rows are read after two frames, which gives the panel time to rebuild its list and the
    // rows time to fill their labels and badges.
    harness.RunFrames(2);
    auto rowAt = [&](int32_t i) { return panel->itemList->get_Item(i)->GetComponent<CampaignRankingItemController>(); };
    int32_t shown = 0;
    // The list may also hold rows that are switched off, so the active ones are counted instead of
    // trusting get_Count.
    for (int32_t i = 0; i < panel->itemList->get_Count(); ++i)
        shown += panel->itemList->get_Item(i)->get_activeSelf() ? 1 : 0;
    harness.Check(shown == 2 && Text(rowAt(0)->nameLabel).find("Bo") != std::string::npos, "the elite list by rank, rebuilt on a NORMAL change");
    // Joins the names of a row's active badge sprites, with a semicolon after each. Rank 12 reads
    // "1;2;", and rank 2 reads as the medal prefix followed by "2;". Inactive sprites are skipped,
    // so spare digits do not disturb the comparison.
    auto badge = [](CampaignRankingItemController* r) {
        std::string names;
        for (int32_t i = 0; i < r->itemList->get_Count(); ++i)
            if (r->itemList->get_Item(i)->get_activeSelf())
                names += r->itemList->get_Item(i)->GetComponent<vask::widgets::UISprite>()->get_spriteName()->ToUTF8() + ";";
        return names;
    };
    harness.Check(badge(rowAt(0)) == std::string(L::kCampaignRankMedalPrefix) + "2;" && badge(rowAt(1)) == "1;2;",
                  ("rank 2 one medal, rank 12 the digits 1 and 2: " + badge(rowAt(0)) + badge(rowAt(1))).c_str());
    const std::string name = Text(rowAt(1)->nameLabel);
    // Taken as markup, the colour tag would vanish when the symbols are stripped; ff0000 still
    // being there afterwards shows that the tag was broken up. The first search leaves out the
    // opening bracket, so it does not depend on how that was done.
    harness.Check(name.find("ff0000]Mallory") != std::string::npos &&
                      vask::widgets::WexoText::StripSymbols(Kelto::Str(name))->ToUTF8().find("ff0000") != std::string::npos,
                  "another player's markup shows as text");
    // The expected head is asked of the owner and not written as a number, so the check holds
    // whatever the first built-in female head is.
    const int32_t female = heads->GetFirstSysHeadByGender(vask::zuv::basal::domain::Gender::FEMALE);
    harness.Check(rowAt(0)->head->GetComponent<vask::zuv::player::PlayerHeadController>()->get_ItemID() == female &&
                      rowAt(1)->head->GetComponent<vask::zuv::player::PlayerHeadController>()->get_ItemID() == 1081000002,
                  "head -1 shows the gender's first built-in head, another its own");
    harness.Check(Text(panel->rankingNum).find("7") != std::string::npos, "the own rank the module reports");

    // The shop tip below and at the mystical shop's level.
    vask::zuv::Zuv::valueProperties->SetText(Kelto::Str(L::kCampaignMysticalShopLevelKey), Kelto::Str("20"));
    std::vector<std::string> tips;
    // The handler keeps a reference to the local tips list, so the list has to outlive any tip
    // raised in the rest of this run.
    vask::zuv::MainEventsEx::GetMainEvents(nullptr)->onRequestTipBoxOpen->Add(
        vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>::Handler::FromLambda(
            [&](auto* info) { tips.push_back(info->Args->get_Tip()->ToUTF8()); }));
    // The tip's view is kept in a variable because its state is set by hand further down. The
    // shop's view is added next to it so that there is something to open at level 20.
    vask::zuv::basal::View* tipView = ctx.AddView(vask::zuv::basal::ViewKeys::CAMPAIGN_MYSTICAL_SHOP_TIP_VIEW, vask::zuv::basal::ViewType::BOX);
    ctx.AddView(vask::zuv::basal::ViewKeys::SHOP_VIEW);
    GameObject* tipRoot = NewObject("ShopTip", nullptr);
    auto* tip = tipRoot->AddComponent<CampaignShopTipController>();
    tip->name = Label("Name", tipRoot);
    // The shop type goes in boxed as a plain int32, whereas the shop view opened at the end is
    // expected to receive it boxed as ShopType.
    Opened(handler, vask::zuv::basal::ViewKeys::CAMPAIGN_MYSTICAL_SHOP_TIP_VIEW, tipRoot,
           Kelto::Box(static_cast<int32_t>(vask::zuv::shop::ShopType::MYSTICAL)));
    harness.RunFrames(1);
    harness.Check(Text(tip->name).find(L::kCampaignMysticalTipText) != std::string::npos, "the mystical shop's notice");
    world.host.level = 19;
    // The view was never really opened by the context, so it is marked OPENED before the tap that
    // is expected to close it.
    tipView->state = vask::zuv::basal::ViewState::OPENED;
    tip->OnClickBgHandler(nullptr);
    harness.RunFrames(2);
    // Three things are compared at once: the tip text with the level filled in, no view opened,
    // and a single view closed, which is the tip's own.
    harness.Check(tips == std::vector<std::string>{"This shop opens at player level 20"} && ctx.OpenedKeys().empty() &&
                      ctx.closed == std::vector<std::string>{vask::zuv::basal::ViewKeys::CAMPAIGN_MYSTICAL_SHOP_TIP_VIEW},
                  "below level 20 the tip closes its own view and tips, the shop stays shut");
    world.host.level = 20;
    tip->OnClickBgHandler(nullptr);
    // The result is read straight after the tap with no frame in between, so opening the shop may
    // not be put off. The parameter is tested for null before it is unboxed.
    harness.Check(ctx.opened.size() == 1 && ctx.opened[0].key == vask::zuv::basal::ViewKeys::SHOP_VIEW &&
                      ctx.opened[0].param.Get() != nullptr &&
                      *Kelto::Unbox<vask::zuv::shop::ShopType>(ctx.opened[0].param.Get()) == vask::zuv::shop::ShopType::MYSTICAL,
                  "at level 20 the mystical shop opens");
    // Both sources point at the static handle, so they are cleared before the harness finishes.
    vask::zuv::basal::ViewHost::uiPanel = nullptr;
    vask::zuv::basal::ViewHost::boxPanel = nullptr;
    return harness.Finish();
}

// The campaign's own list comes first, followed by the interface frame's classes and the player
// head, which the ranking rows use and the campaign's list does not contain.
void DeclarePrefabClasses()
{
    DeclareCampaignSceneClasses();
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::widgets::UIRoot>();
    Kelto::ClassOf<vask::widgets::UICamera>();
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::zuv::player::PlayerHeadController>();
}

// The elite ranking's two rows and the mystical shop's tip as their bundles
// ship them, on Mesa, against Tests/golden/campaign-ranking.png and
// campaign-shop-tip.png.
int RunPrefabFrames()
{
    ScreenHarnessOptions options;
    options.classes = &DeclarePrefabClasses;
    options.graphics = ScreenGraphics::Gles3;
    options.textShader = true;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    // Bundle 1 holds the shop tip and bundle 2 the ranking. The tip's bundle is built before the
    // launch, because LaunchOver is given the ranking's bundle alone and the tip is loaded later
    // in the same run.
    const std::string tipBundle = vask::zuv::testing::ContentBuilderBundle("campaign-bundles.txt", L::kCampaignBundles[1]);
    harness.Check(!tipBundle.empty(), L::kCampaignBundles[1]);
    harness.Build(tipBundle.c_str());
    // Finish is returned on the early ways out too, so a failed launch or load ends the run
    // through the harness like a full one.
    if (!vask::zuv::testing::LaunchOver(harness, "campaign-bundles.txt", L::kCampaignBundles[2]))
        return harness.Finish();
    FighterWorld world;
    ElitePage(Owners(world).first);
    const vask::zuv::testing::InterfaceRoot ui = vask::zuv::testing::NewInterfaceRoot();

    GameObject* ranking = assettest::LoadPrefab(harness, vask::zuv::Zuv::get_AS(), Kelto::Str(L::kCampaignBundles[2]), L::kCampaignBundles[2]);
    if (ranking == nullptr)
        return harness.Finish();
    vask::zuv::basal::ZuvLudraUtil::AddChildAndReset(ranking, ui.root);
    auto* panel = ranking->GetComponent<CampaignRankingPanelController>();
    // No view is opened in this run, so the type and the own stars, which the event handler's path
    // sets in RunRanking, are given to the panel directly.
    panel->CampaignType = CampaignType::ELITE;
    panel->ShowOwnStarNum();
    vask::zuv::ranking::RankingEventsEx::GetOnRankingChange(nullptr)->Trigger(
        nullptr, vask::zuv::ranking::RankingEventArgs::Create(ZuvRankType::CAMPAIGN_STAR_ELITE_RANK));
    harness.RunFrames(3);
    // Each badge's sprite is a picture of the shipped digits' atlas.
    std::string badges;
    for (int32_t i = 0; i < panel->itemList->get_Count(); ++i)
    {
        auto* row = panel->itemList->get_Item(i)->GetComponent<CampaignRankingItemController>();
        // A row may have no badge list at all, so the list is tested in the loop's condition
        // before its count is read.
        for (int32_t j = 0; row->itemList != nullptr && j < row->itemList->get_Count(); ++j)
        {
            auto* sprite = row->itemList->get_Item(j)->GetComponent<vask::widgets::UISprite>();
            if (!row->itemList->get_Item(j)->get_activeSelf() || sprite == nullptr)
                continue;
            vask::widgets::UIAtlas* atlas = sprite->get_atlas();
            // A sprite whose picture is found adds its name and a semicolon; otherwise a note in
            // brackets follows the name. The note makes the comparison below fail and shows up in
            // its message, for example "1(none);" for a digit the atlas lacks.
            badges += sprite->get_spriteName()->ToUTF8() +
                      (atlas == nullptr ? "(no atlas);" : atlas->GetSprite(sprite->get_spriteName()) != nullptr ? ";" : "(none);");
        }
    }
    harness.Check(badges == std::string(L::kCampaignRankMedalPrefix) + "2;1;2;", ("the badges' pictures: " + badges).c_str());
    harness.MatchesGolden("campaign-ranking");
    // The ranking is hidden so that the second golden picture shows the tip by itself.
    ranking->SetActive(false);

    GameObject* tipRoot = assettest::LoadPrefab(harness, vask::zuv::Zuv::get_AS(), Kelto::Str(L::kCampaignBundles[1]), L::kCampaignMysticalTipPrefab);
    if (tipRoot == nullptr)
        return harness.Finish();
    vask::zuv::basal::ZuvLudraUtil::AddChildAndReset(tipRoot, ui.root);
    // The type is set directly, in place of the parameter an opened view would bring.
    tipRoot->GetComponent<CampaignShopTipController>()->set_ShopType(vask::zuv::shop::ShopType::MYSTICAL);
    harness.RunFrames(3);
    harness.MatchesGolden("campaign-shop-tip");
    return harness.Finish();
}
}  // namespace rankingtest

// The run ends in std::exit, so it happens in a child process whose exit code is checked. The
// threadsafe style starts the test binary afresh for that child, which keeps the harness and the
// static view hosts of one run away from the other.
TEST(CampaignRankingPanelController, TheStarRankRowsAndTheShopTipFollowTheirTypeAndTheLevel)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(rankingtest::RunRanking()), ::testing::ExitedWithCode(0), "");
}

// This is a separate child process as well, because the run prepares its harness with graphics and
// a different class list.
TEST(CampaignRankingPanelController, TheRankingAndTheShopTipDrawOnMesaAsTheirGoldensShow)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(rankingtest::RunPrefabFrames()), ::testing::ExitedWithCode(0), "");
}
