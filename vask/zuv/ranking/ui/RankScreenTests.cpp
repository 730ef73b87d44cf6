// The ranking screen on the player's own frames: one request a frame after
// the type is selected, tabs dead until its reply, a fetched tab redrawn
// without a request and asked again after reopening; a failed reply draws
// the new tab's stored ranking; the own lines by MaxRawNum; top ranks as
// sprites; columns centred from the row's left edge; the arena's cells
// fetching the team; the guild menu passing the UnionID.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/GameObjectTree.h"
#include "vask/dto/RankDTO.h"
#include "vask/dto/RanklistDTO.h"
#include "vask/dto/RanklistRankFieldDTO.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/common/MenuController.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/ranking/ui/RankingModule.h"
#include "vask/zuv/ranking/ui/RankScreen.h"
#include "vask/zuv/ranking/ui/ZuvRankingScreensLiterals.h"
#include "vask/zuv/ranking/ZuvRankingLiterals.h"

// RunScreen puts this component on the object it hands to SetupLudraRoot, and DeclareClasses names
// the same class for the harness.
KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "RankScreenFiberRoot")
KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "NeverLoadedRoot")

namespace rankscreentest
{
namespace L = LudraLiterals;
using namespace vask::zuv::ranking;
using LudraEngine::GameObject;
using testtree::NewObject;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::testing::FeatureTestContext;

// Handed to the harness as a function pointer in its options, so it is given before NewScreen adds
// the first component. The ranking scene's own list lacks FiberRoot, which is why the test adds it
// here.
void DeclareClasses()
{
    DeclareRankingSceneClasses();
    Kelto::ClassOf<vask::widgets::UIWidget>();
    Kelto::ClassOf<assettest::FiberRoot>();
}

// In each entry the field types, widths and names pair up by index, and the widths add up to 400,
// the width of the row template in NewScreen. The three types differ on purpose: the level rank
// has a menu on PlayerName, the power rank has no operation column at all, and the arena lists an
// operation column but is expected to fetch a team instead of opening the menu.
const char* kColumns = R"({"ModelList":[)"
                       R"({"Type":"PLAYER_LEVEL_RANK","FieldTypeStrList":["Rank","PlayerName","PlayerLevel"],)"
                       R"("FieldWidthList":[100,200,100],"FieldNameList":["#","Name","Level"],)"
                       R"("OperationFieldTypeStrList":["PlayerName"],"MenuTypeStrList":["SECRET_CHAT","JOIN_UNION"]},)"
                       R"({"Type":"PLAYER_POWER_RANK","FieldTypeStrList":["Rank","PlayerName","PlayerPower"],)"
                       R"("FieldWidthList":[100,200,100],"FieldNameList":["#","Name","Power"],)"
                       R"("OperationFieldTypeStrList":[],"MenuTypeStrList":[]},)"
                       R"({"Type":"COLOSSEO_RANK","FieldTypeStrList":["Rank","PlayerName"],)"
                       R"("FieldWidthList":[100,300],"FieldNameList":["#","Name"],)"
                       R"("OperationFieldTypeStrList":["PlayerName"],"MenuTypeStrList":["SECRET_CHAT"]}]})";
// MaxRankNum differs per type (30, 40, 50), so the last parameter of a request shows which row it
// was built from. MaxRawNum is 100 throughout, with own rank 57 below it and 150 above. The
// requests checked below carry 1035000001 and 1035000006, not these ItemIDs.
const char* kRows = R"({"ModelList":[{"ItemID":1035000101,"Alias":"lv","Type":"PLAYER_LEVEL_RANK","MaxRankNum":30,"MaxRawNum":100},)"
                    R"({"ItemID":1035000106,"Alias":"pw","Type":"PLAYER_POWER_RANK","MaxRankNum":40,"MaxRawNum":100},)"
                    R"({"ItemID":1035000102,"Alias":"ar","Type":"COLOSSEO_RANK","MaxRankNum":50,"MaxRawNum":100}]})";

// The width matters only where a caller relies on it; the other labels take the default of 100.
GameObject* Label(const char* name, GameObject* parent, int32_t width = 100)
{
    GameObject* go = NewObject(name, parent);
    go->AddComponent<vask::widgets::UILabel>()->set_width(width);
    return go;
}

// The object must carry a UILabel itself, since children are not searched.
std::string Text(GameObject* label)
{
    return label->GetComponent<vask::widgets::UILabel>()->get_text()->ToUTF8();
}

// Calls the listener's delegate directly, without input or a hit test. NotNull is there so that a
// button nobody listens to is not passed over as a click that did nothing.
void Click(GameObject* button)
{
    Kelto::NotNull(vask::widgets::UIEventListener::Get(button)->onClick.Get())->Invoke(button);
}

// Builds a page whose values all follow from the rank, so a drawn text can be traced to its
// record: rank 3 gives name P3, level 37, power 997, ID 5000000003 and UnionID 7000000003. Both ID
// ranges lie above the 32-bit limit, so a narrowing to 32 bits would change the number.
dto::RanklistDTO* Page(ZuvRankType type, std::vector<int32_t> ranks, int32_t ownRank)
{
    auto make = [](int32_t rank) {
        auto* field = Kelto::New<dto::RanklistRankFieldDTO>();
        field->set_rank(rank);
        field->set_playerName(Kelto::Str("P" + std::to_string(rank)));
        field->set_playerLevel(40 - rank);
        field->set_power(1000 - rank);
        field->set_id(int64_t{5000000000} + rank);
        field->set_unionID(int64_t{7000000000} + rank);
        auto* record = Kelto::New<dto::RankDTO>();
        record->set_field(field);
        return record;
    };
    auto* page = Kelto::New<dto::RanklistDTO>();
    page->set_rankType(static_cast<int32_t>(type));
    auto* list = Kelto::New<System::Collections::Generic::List<dto::RankDTO*>>();
    for (int32_t rank : ranks)
        list->Add(make(rank));
    page->set_itemList(list);
    // An ownRank of 0 leaves the own entry unset, which is how the test asks for a page without
    // one.
    if (ownRank > 0)
        page->set_ownRank(make(ownRank));
    return page;
}

// Plain pointers into the tree under the Rank object, which own nothing. The list member stays
// null until NewScreen has built the row templates.
struct Screen
{
    RankController* screen;
    RankInfoController* list;
    GameObject* levelTab;
    GameObject* powerTab;
    GameObject* arenaTab;
};

// Builds by hand the tree the screen expects: own lines, tabs, the title, and one template each
// for title label, row, cell and menu entry.
Screen NewScreen()
{
    GameObject* root = NewObject("Rank", nullptr);
    // The root is inactive while fields are being assigned and is switched on as the last step, so
    // the screen is first activated with its tabs and templates in place.
    root->SetActive(false);
    auto* screen = root->AddComponent<RankController>();
    screen->bg = NewObject("Bg", root);
    screen->closeBtn = NewObject("Close", root);
    screen->infoLabel = Label("Own", root);
    screen->rankLabel = Label("OwnRank", root);
    screen->unionDesc = Label("UnionDesc", root);
    screen->typeList = Kelto::New<RankController::TypeList>();
    screen->btnList = Kelto::New<RankController::ObjectList>();
    Screen out{screen, nullptr, NewObject("LevelTab", root), NewObject("PowerTab", root), NewObject("ArenaTab", root)};
    // typeList and btnList are parallel: index i of one belongs to index i of the other, so a type
    // and its tab are added in the same step.
    for (auto [type, tab] : {std::pair{ZuvRankType::PLAYER_LEVEL_RANK, out.levelTab},
                             std::pair{ZuvRankType::PLAYER_POWER_RANK, out.powerTab},
                             std::pair{ZuvRankType::COLOSSEO_RANK, out.arenaTab}})
    {
        screen->typeList->Add(type);
        screen->btnList->Add(tab);
    }
    screen->rankInfo = NewObject("Info", root);
    auto* list = screen->rankInfo->AddComponent<RankInfoController>();
    list->grid = NewObject("Grid", screen->rankInfo);
    list->grid->AddComponent<vask::widgets::UIGrid>();
    list->title = NewObject("Title", screen->rankInfo);
    // The title gets the same 400 as the row, so headings and cells share one total width.
    list->title->AddComponent<vask::widgets::UIWidget>()->set_width(400);
    auto* title = list->title->AddComponent<RankTitleController>();
    title->labelIns = Label("TitleLabel", list->title);
    // This label is a template for the headings and must not show as a heading itself.
    title->labelIns->SetActive(false);
    list->rankItemIns = NewObject("Row", screen->rankInfo);
    list->rankItemIns->AddComponent<vask::widgets::UIWidget>()->set_width(400);
    auto* row = list->rankItemIns->AddComponent<RankItemController>();
    row->fieldIns = NewObject("Cell", list->rankItemIns);
    auto* cellWidget = row->fieldIns->AddComponent<vask::widgets::UIWidget>();
    // The template's width of 10 matches no column in the table, so a cell measuring 200 later can
    // only have been resized.
    cellWidget->set_width(10);
    cellWidget->set_height(40);
    row->fieldIns->AddComponent<LudraEngine::BoxCollider>();
    auto* cell = row->fieldIns->AddComponent<RankFieldController>();
    // A cell holds both a label and a sprite; the checks on ranks 3 and 4 expect just one of them
    // to be active.
    cell->labelField = Label("Text", row->fieldIns);
    cell->spriteField = NewObject("Badge", row->fieldIns);
    cell->spriteField->AddComponent<vask::widgets::UISprite>();
    cell->menu = NewObject("Menu", row->fieldIns);
    auto* menu = cell->menu->AddComponent<vask::zuv::common::MenuController>();
    menu->menuIns = NewObject("Entry", cell->menu);
    menu->menuIns->AddComponent<vask::zuv::common::MenuItemController>()->label = Label("EntryText", menu->menuIns);
    // The cell and row templates are switched off so that neither appears as an extra cell or row.
    row->fieldIns->SetActive(false);
    list->rankItemIns->SetActive(false);
    out.list = list;
    root->SetActive(true);
    return out;
}

// Counts active rows instead of taking the list's size, so rows kept in the list but switched off
// do not count.
int Shown(RankInfoController* list)
{
    int n = 0;
    for (int32_t i = 0; i < list->itemList->get_Count(); ++i)
        n += list->itemList->get_Item(i)->get_activeSelf() ? 1 : 0;
    return n;
}

// Row and column start at 0, so row 2, column 0 is the Rank cell of the third entry. It does not
// look at whether the row is active.
RankFieldController* CellOf(RankInfoController* list, int32_t row, int32_t column)
{
    auto* item = list->itemList->get_Item(row)->GetComponent<RankItemController>();
    return item->fieldList->get_Item(column)->GetComponent<RankFieldController>();
}

// Plays one session on one screen, in which each step starts from the state the previous one left:
// the fetched tabs, the empty queue and the stored pages. Moving or removing a step changes what
// the later checks see. The return value becomes the exit code of the test process.
int RunScreen()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    vask::zuv::Zuv::SetupLudraRoot(NewObject("Fibers", nullptr)->AddComponent<assettest::FiberRoot>());
    ctx.host.Register(Kelto::New<vask::zuv::basal::domain::ItemModelOwner>());
    // Both tables are added before the calls that follow, because AddItemModelsByText receives
    // only a table name.
    ctx.host.AddTable(L::kRankingTableName, kRows);
    ctx.host.AddTable(L::kRankTypeUITableName, kColumns);
    DomainUtil::AddItemModelsByText<RankingModelImpl>(Kelto::Str(L::kRankingTableName));
    ctx.host.Register(Kelto::New<RankingTypeUIModelOwner>());
    auto* ranks = ctx.host.Register(Kelto::New<RankingOwner>());
    // This handler is not registered with the server; the answer helper calls it by hand, which
    // keeps the moment of each reply under the test's control.
    auto* replies = Kelto::New<RankingSOHandler>();
    // The limit is inclusive: ranks 1 to 3 are drawn as sprites and rank 4 as text.
    ctx.SetProperty(L::kRankTopSpriteLimitKey, "3");
    ctx.AddView(vask::zuv::basal::ViewKeys::COLOSSEO_RANK_PLAYER_VIEW);
    Screen s = NewScreen();
    harness.RunFrames(1);

    // The requests still in the send queue. The answer helper removes the one it answers, so a
    // size of 1 after a step means one new request.
    auto queued = [&] { return ctx.Requests(); };
    // The reply to the newest request, through the module's handler, then
    // the request's own callback.
    auto answer = [&](System::Object* body, int32_t result) {
        // The list is sorted by its integer key, so the last index holds the request with the
        // highest key.
        auto* queue = static_cast<System::Collections::Generic::SortedList<int32_t, vask::zuv::basal::ZuvRequest*>*>(
            ctx.server.server->sendQueue);
        vask::zuv::basal::ZuvRequest* request = queue->GetByIndex(queue->get_Count() - 1);
        auto* response = Kelto::New<vask::zuv::basal::ZuvResponse>();
        response->handlerID = request->handlerID;
        response->result = result;
        response->body = body;
        // On a result of 200 the handler returns without storing anything, but the callback below
        // still runs; that is the path the failed arena reply takes.
        replies->GetRankingHandler(response);
        request->callback->Invoke(response);
        // The index is worked out anew after the callback, so the callback must not queue a
        // request, or that one would be removed instead.
        queue->RemoveAt(queue->get_Count() - 1);
    };

    s.screen->SelectType(ZuvRankType::PLAYER_LEVEL_RANK);
    harness.Check(queued().empty(), "nothing is asked before the frame's wait");
    // Two frames are enough for the delayed request to leave; the later steps wait just as long
    // before they look at the queue.
    harness.RunFrames(2);
    std::vector<FeatureTestContext::Sent> sent = queued();
    harness.Check(sent.size() == 1 && sent[0].handlerID == vask::zuv::server::RankService::OPERATION_ID_GetRanklist &&
                      sent[0].params == std::vector<int64_t>{1035000001, 1, 30} && s.screen->locked,
                  "one 103501 (1035000001, 1, MaxRankNum 30), the tabs locked");
    // The tabs are still locked here. The two frames that follow give a wrongly accepted click
    // time to queue its request, so the unchanged count means something.
    Click(s.powerTab);
    harness.RunFrames(2);
    harness.Check(queued().size() == 1 && s.screen->RankType == ZuvRankType::PLAYER_LEVEL_RANK, "a tab click waits for the reply");

    // Own rank 57 is not among the four rows, so the own lines have to come from the page's own
    // entry. Its level is 40 - 57 = -17, the value expected below.
    answer(Page(ZuvRankType::PLAYER_LEVEL_RANK, {1, 2, 3, 4}, 57), 100);
    harness.RunFrames(1);
    harness.Check(!s.screen->locked && Shown(s.list) == 4, "the reply unlocks and draws four rows");
    harness.Check(Text(s.screen->rankLabel) == std::string(L::kRankOwnRankPrefix) + "57" &&
                      Text(s.screen->infoLabel) == std::string(L::kRankOwnValuePrefix) + "Level" + L::kRankOwnValueSeparator + "-17",
                  ("own rank 57 under MaxRawNum 100, the last column's value: " + Text(s.screen->rankLabel) + " / " +
                   Text(s.screen->infoLabel)).c_str());
    // Rank 3 sits exactly on the sprite limit and rank 4 is the first one past it, so the pair
    // pins the boundary.
    auto* top = CellOf(s.list, 2, 0);
    auto* fourth = CellOf(s.list, 3, 0);
    harness.Check(top->spriteField->get_activeSelf() && !top->labelField->get_activeSelf() &&
                      top->spriteField->GetComponent<vask::widgets::UISprite>()->get_spriteName()->ToUTF8() == "3" &&
                      !fourth->spriteField->get_activeSelf() && Text(fourth->labelField) == "4",
                  "under a limit of 3, rank 3 is the sprite \"3\" and rank 4 text");
    // The row spans -200 to 200. The columns cover -200 to -100, -100 to 100 and 100 to 200, whose
    // middles are -150, 0 and 150. These numbers are exact in a float, so comparing with == works.
    std::vector<float> centres;
    for (int32_t c = 0; c < 3; ++c)
        centres.push_back(CellOf(s.list, 0, c)->get_transform()->get_localPosition().x);
    harness.Check(centres == std::vector<float>{-150.0f, 0.0f, 150.0f} && CellOf(s.list, 0, 1)->get_Width() == 200 &&
                      CellOf(s.list, 0, 1)->GetComponent<LudraEngine::BoxCollider>()->get_size().x == 200.0f,
                  "widths 100, 200, 100 on a 400-wide row centre at -150, 0, 150");

    // The guild entry of a name cell's menu passes the entry's guild.
    std::vector<std::pair<vask::zuv::MenuType, std::string>> operations;
    // The hook is static and its lambda refers to a local vector, so it is cleared before this
    // function returns.
    RankFieldController::operation = RankFieldController::Operation::FromLambda(
        [&](vask::zuv::MenuType type, System::Object* value) {
            operations.push_back({type, vask::zuv::ranking::RankingItem::TextOf(value)->ToUTF8()});
        });
    RankFieldController* name = CellOf(s.list, 0, 1);
    // Column 2 is PlayerLevel, which the table does not list among the operation fields.
    Click(CellOf(s.list, 0, 2)->get_gameObject());
    harness.Check(!CellOf(s.list, 0, 2)->menu->get_activeSelf(), "a column without operations opens no menu");
    Click(name->get_gameObject());
    harness.Check(name->menu->get_activeSelf(), "the name column opens its menu");
    // The menu event is raised directly instead of clicking an entry. The open menu belongs to the
    // row of rank 1, hence UnionID 7000000000 + 1.
    vask::zuv::MenuEventsEx::GetMenuEvents(nullptr)->OnClickMenu->Trigger(
        nullptr, vask::zuv::MenuEventArgs::Create(vask::zuv::MenuType::JOIN_UNION));
    harness.Check(operations.size() == 1 && operations[0].first == vask::zuv::MenuType::JOIN_UNION &&
                      operations[0].second == "7000000001" && !name->menu->get_activeSelf(),
                  "JOIN_UNION passes the UnionID and closes the menu");

    // The power tab: own rank 150 shows the limit and the suffix.
    Click(s.powerTab);
    harness.RunFrames(2);
    harness.Check(queued().size() == 1 && queued()[0].params == std::vector<int64_t>{1035000006, 1, 40}, "the power tab asks page 1 of 40");
    // Own rank 150 lies past MaxRawNum 100, so the label shows 100 with the suffix and not the
    // real rank.
    answer(Page(ZuvRankType::PLAYER_POWER_RANK, {1, 2}, 150), 100);
    harness.RunFrames(1);
    harness.Check(Shown(s.list) == 2 && Text(s.screen->rankLabel) == std::string(L::kRankOwnRankPrefix) + "100" + L::kRankOverLimitSuffix,
                  "own rank 150 reads 100 and the suffix");
    // Back to the level tab: drawn from the stored ranking, nothing asked.
    Click(s.levelTab);
    harness.RunFrames(2);
    // The count has to return from the power tab's two rows to four, which shows the list was
    // redrawn from the level page.
    harness.Check(queued().empty() && Shown(s.list) == 4 && s.screen->RankType == ZuvRankType::PLAYER_LEVEL_RANK,
                  "a fetched tab redraws without a request");

    // A failed reply for the arena tab draws its (empty) stored ranking.
    Click(s.arenaTab);
    harness.RunFrames(2);
    // Result 200 stops the handler before it reads the body, so nothing is stored for the arena;
    // only the callback can release the tabs.
    answer(Kelto::New<dto::RanklistDTO>(), 200);
    harness.RunFrames(1);
    harness.Check(!s.screen->locked && Shown(s.list) == 0, "after a failed reply the arena tab shows no rows, not the level tab's");

    // Reopening asks again; with no own entry the power tab shows the
    // player's power and the limit with the suffix.
    s.screen->get_gameObject()->SetActive(false);
    s.screen->get_gameObject()->SetActive(true);
    // Registered just before the one case that needs the player's own power, which the check below
    // reads from this same owner.
    auto* fighters = ctx.host.Register(Kelto::New<vask::zuv::fighter::FighterOwner>());
    (void)fighters;
    s.screen->SelectType(ZuvRankType::PLAYER_POWER_RANK);
    harness.RunFrames(2);
    harness.Check(queued().size() == 1 && queued()[0].params[0] == 1035000006, "reopening asks for the type again");
    // The earlier power reply carried own rank 150 and the next one carries none. The stored own
    // entry is cleared by hand so that the case without one is really drawn.
    ranks->GetRanking(ZuvRankType::PLAYER_POWER_RANK)->set_OwnRank(nullptr);
    answer(Page(ZuvRankType::PLAYER_POWER_RANK, {1}, 0), 100);
    harness.RunFrames(1);
    // The rank label reads the same as it did for own rank 150, so the info label is what tells
    // the cases apart: that entry would show 1000 - 150 = 850.
    harness.Check(Text(s.screen->rankLabel) == std::string(L::kRankOwnRankPrefix) + "100" + L::kRankOverLimitSuffix &&
                      Text(s.screen->infoLabel) == std::string(L::kRankOwnValuePrefix) + "Power" + L::kRankOwnValueSeparator +
                                                       std::to_string(fighters->get_Powers()),
                  ("no own entry: the limit, the suffix and the player's power: " + Text(s.screen->infoLabel)).c_str());

    // The arena's cells and rows fetch the team by the entry's ID.
    s.screen->SelectType(ZuvRankType::COLOSSEO_RANK);
    harness.RunFrames(2);
    answer(Page(ZuvRankType::COLOSSEO_RANK, {1, 2}, 0), 100);
    harness.RunFrames(1);
    // Row 1 is rank 2, hence ID 5000000002, and the row clicked next is rank 1. Column 1 is
    // PlayerName, an operation column, yet for the arena it must not open its menu.
    Click(CellOf(s.list, 1, 1)->get_gameObject());
    Click(s.list->itemList->get_Item(0));
    // Neither fetch is answered, so both are still queued, in the order of the clicks.
    sent = queued();
    const int32_t team = vask::zuv::server::FormationService::OPERATION_ID_GetColosseoTeamInfo;
    harness.Check(sent.size() == 2 && sent[0].handlerID == team && sent[0].params == std::vector<int64_t>{5000000002} &&
                      sent[1].handlerID == team && sent[1].params == std::vector<int64_t>{5000000001} &&
                      !CellOf(s.list, 1, 1)->menu->get_activeSelf(),
                  "an arena cell and row send 102208 with the entry's ID, no menu");
    // Drops the lambda before the vector it refers to goes out of scope.
    RankFieldController::operation = nullptr;
    return harness.Finish();
}
}  // namespace rankscreentest

TEST(RankScreen, TabsRequestsOwnLinesColumnsAndMenusFollowTheRankType)
{
    // In this style the child process runs the test binary afresh instead of continuing from a
    // fork, so the harness starts without state from other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The whole session runs in the child, and std::exit turns its return value into the exit code
    // that is compared with 0.
    EXPECT_EXIT(std::exit(rankscreentest::RunScreen()), ::testing::ExitedWithCode(0), "");
}
