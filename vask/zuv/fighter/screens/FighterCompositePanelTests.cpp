// The equipment box's composite half on the player's own frames over the
// fighters' test world and a small recipe book (a crown of two blades and
// two embers, a blade of a shard, a shard of three embers): the plain
// composite with its own coin cost, the one-key composite ordering the
// deepest materials first and the piece last, one order a missing unit,
// with the summed cost; the materials' spacing by their count; a missing
// material's tip; one request while one is out and another after a
// refusal; drilling into a material without a recipe, back up the chain,
// and with one entry left the box's own half closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/GameObjectTree.h"
#include "vask/dto/GoodsCompositeOrderDTO.h"
#include "vask/dto/GoodsCompositeOrderListDTO.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UITable.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/screens/FighterChipBox.h"
#include "vask/zuv/fighter/screens/FighterCompositePanel.h"
#include "vask/zuv/fighter/screens/FighterPanels.h"
#include "vask/zuv/fighter/screens/ZuvFighterScreensLiterals.h"
#include "vask/zuv/modules/package/Equip.h"
#include "vask/zuv/modules/package/GoodsModel.h"

namespace fighter_composite_tests
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;
using vask::zuv::basal::ZuvRequest;
using vask::zuv::basal::ZuvResponse;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::ResourcesType;
using vask::zuv::fighter::ChipPathItemController;
using vask::zuv::fighter::EquipBoxController;
using vask::zuv::fighter::EquipBoxRightController;
using vask::zuv::fighter::FighterEquip;
using vask::zuv::fighter::ShowEquipItemController;
using vask::zuv::testing::FeatureTestContext;
using vask::zuv::testing::FighterWorld;
namespace fx = vask::zuv::testing::fighterfix;

// These ids repeat rows of the two tables that RunComposite adds, so a change here needs the same
// change in the JSON. The first three are goods ids. kCrownPiece is an equipment id and reaches
// the crown's goods through its row's RelateEquipID.
constexpr int32_t kCrownGoods = 1037000040;
constexpr int32_t kBlade = 1037000041;
constexpr int32_t kShard = 1037000045;
constexpr int32_t kCrownPiece = 1038000010;

// Handed to the harness as options.classes. It names each component class that NewIcon and
// NewPanel attach, so a new kind of component in the fixture belongs in this list as well.
void DeclareClasses()
{
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UITable>();
    Kelto::ClassOf<EquipBoxController>();
    Kelto::ClassOf<EquipBoxRightController>();
    Kelto::ClassOf<ShowEquipItemController>();
    Kelto::ClassOf<ChipPathItemController>();
}

using testtree::NewObject;
using testtree::NewWith;

// A label without text reads as an empty string, so a check on it fails with its message instead
// of following a null pointer.
std::string TextOf(GameObject* label)
{
    System::String* text = vask::zuv::basal::ZuvLudraUtil::GetLabelText(label);
    return text != nullptr ? text->ToUTF8() : std::string();
}

// Builds one icon entry with its frame, picture holder and count label. NewPanel uses it for the
// chain's entry and for the recipe's material.
GameObject* NewIcon(const char* name, GameObject* parent)
{
    GameObject* item = NewObject(name, parent);
    auto* icon = item->AddComponent<ShowEquipItemController>();
    icon->bg = NewWith<vask::widgets::UISprite>("Frame", item);
    icon->iconContainer = NewObject("Icon", item);
    icon->numLabel = NewWith<vask::widgets::UILabel>("Count", item);
    // The entry is a template for the panel, so it stays hidden itself.
    item->SetActive(false);
    return item;
}

// The box's left half holds only its button; the right half is the panel.
EquipBoxRightController* NewPanel(EquipBoxController** owner)
{
    // The box needs both halves wired: the panel sits on the right half, and the last scenario
    // checks that the box hides that same object.
    GameObject* root = NewObject("PieceBox", nullptr);
    auto* box = root->AddComponent<EquipBoxController>();
    box->leftContainer = NewObject("Left", root);
    GameObject* right = NewObject("Right", root);
    box->rightContainer = right;
    auto* panel = right->AddComponent<EquipBoxRightController>();
    panel->equipTable = NewWith<vask::widgets::UITable>("Chain", right);
    panel->equipItem = NewIcon("ChainItem", right);
    panel->lineIcon = NewObject("ChainLine", right);
    panel->lineIcon->SetActive(false);
    panel->compositeContainer = NewObject("Recipe", right);
    panel->iconBg = NewWith<vask::widgets::UISprite>("Frame", panel->compositeContainer);
    panel->icon = NewWith<vask::widgets::UISprite>("Picture", panel->compositeContainer);
    panel->nameLabel = NewWith<vask::widgets::UILabel>("Name", panel->compositeContainer);
    panel->materialGrid = NewWith<vask::widgets::UIGrid>("Materials", panel->compositeContainer);
    // Starts at a width that no check expects (they want 140, 100 and 130), so the first spacing
    // check can pass only if the panel has set the width itself.
    panel->materialGrid->GetComponent<vask::widgets::UIGrid>()->cellWidth = 77;
    panel->materialItem = NewIcon("Material", panel->compositeContainer);
    panel->costInfoLabel = NewWith<vask::widgets::UILabel>("CostCaption", panel->compositeContainer);
    panel->costLabel = NewWith<vask::widgets::UILabel>("Cost", panel->compositeContainer);
    panel->pathContainer = NewObject("Paths", right);
    panel->pathGrid = NewWith<vask::widgets::UIGrid>("PathGrid", panel->pathContainer);
    GameObject* path = NewObject("Level", panel->pathGrid);
    auto* level = path->AddComponent<ChipPathItemController>();
    level->infoLabel = NewWith<vask::widgets::UILabel>("Chapter", path);
    level->nameLabel = NewWith<vask::widgets::UILabel>("LevelName", path);
    panel->pathItem = path;
    panel->rightBtnLabel = NewWith<vask::widgets::UILabel>("Caption", right);
    *owner = box;
    return panel;
}

// Picks the composite requests out of everything waiting in the server's send queue. Answer leaves
// a request in that queue, so the result grows over the whole run: one, then two, then three. The
// checks index into it on that basis.
std::vector<Kelto::Handle<ZuvRequest>> Composites(FeatureTestContext& ctx)
{
    std::vector<Kelto::Handle<ZuvRequest>> out;
    auto* queue = static_cast<System::Collections::Generic::SortedList<int32_t, ZuvRequest*>*>(ctx.server.server->sendQueue);
    for (int32_t i = 0; i < queue->get_Count(); ++i)
        if (queue->GetByIndex(i)->get_HandlerID() == vask::zuv::server::PackagesService::OPERATION_ID_Composite)
            out.emplace_back(queue->GetByIndex(i));
    return out;
}

// The orders' goods and their counts.
std::vector<std::pair<int32_t, int32_t>> Orders(ZuvRequest* request)
{
    // The order list is the request's first parameter. If that parameter is of another type, the
    // cast gives null and the result is empty, which fails the comparison in the caller.
    std::vector<std::pair<int32_t, int32_t>> out;
    auto* list = Kelto::ObjectCast<dto::GoodsCompositeOrderListDTO>(request->get_ParamList()->get_Item(0));
    for (int32_t i = 0; list != nullptr && i < list->get_goodsList()->get_Count(); ++i)
        out.emplace_back(list->get_goodsList()->get_Item(i)->get_goodsID(), list->get_goodsList()->get_Item(i)->get_compositeNumber());
    return out;
}

// Plays the server's part without a network: the response repeats the request's id and handler id,
// carries the given result and goes straight into the request's callback. The callback has
// finished when this returns, so the next line of a scenario already sees its effect.
void Answer(ZuvRequest* request, int32_t result)
{
    auto* response = Kelto::New<ZuvResponse>();
    response->set_ID(request->get_ID());
    response->set_HandlerID(request->get_HandlerID());
    response->set_Result(result);
    response->set_Request(request);
    request->get_Callback()->Invoke(response);
}

// Makes a fresh piece in the first slot. The model is looked up by id, so the equipment table must
// be loaded before this is called.
FighterEquip* Piece(int32_t equipID)
{
    auto* piece = Kelto::New<FighterEquip>();
    piece->Index = 0;
    piece->Model = DomainUtil::GetModel<vask::zuv::package::EquipModel>(equipID);
    return piece;
}

// Runs all scenarios in one player, one after the other. They share the world's goods, the send
// queue and the panel, so their order matters: each starts from what the one before left held and
// sent. The value returned becomes the exit code of the process.
int RunComposite()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    FighterWorld world;
    // Costs and counts pair up by position: the crown takes 2 blades, 2 embers and 100 coins, a
    // blade takes 1 shard and 20 coins, a shard takes 3 embers and 5 coins. The goods with four,
    // three and one materials serve the spacing checks alone.
    world.host.AddTable("RecipeGoods", R"({"ModelList": [)"
                                       R"({"ItemID": 1037000040, "Alias": "crown_goods", "Name": "Crown", "GoodsType": "EQUIP",)"
                                       R"( "Quality": "WHITE", "UseLevel": 1, "CompositeCostList": ["blade_part", "ember", "coin"],)"
                                       R"( "CompositeCostNums": [2, 2, 100]},)"
                                       R"({"ItemID": 1037000041, "Alias": "blade_part", "Name": "Blade", "GoodsType": "EQUIP_CHIP",)"
                                       R"( "Quality": "GREEN", "CompositeCostList": ["shard", "coin"], "CompositeCostNums": [1, 20]},)"
                                       R"({"ItemID": 1037000045, "Alias": "shard", "Name": "Shard", "GoodsType": "EQUIP_CHIP",)"
                                       R"( "Quality": "WHITE", "CompositeCostList": ["ember", "coin"], "CompositeCostNums": [3, 5]},)"
                                       R"({"ItemID": 1037000042, "Alias": "four_goods", "Name": "Four", "GoodsType": "EQUIP",)"
                                       R"( "Quality": "WHITE", "CompositeCostList": ["ember", "helm_chip", "pill_30", "pill_t"],)"
                                       R"( "CompositeCostNums": [1, 1, 1, 1]},)"
                                       R"({"ItemID": 1037000043, "Alias": "three_goods", "Name": "Three", "GoodsType": "EQUIP",)"
                                       R"( "Quality": "WHITE", "CompositeCostList": ["ember", "helm_chip", "pill_30"],)"
                                       R"( "CompositeCostNums": [1, 1, 1]},)"
                                       R"({"ItemID": 1037000044, "Alias": "one_goods", "Name": "One", "GoodsType": "EQUIP",)"
                                       R"( "Quality": "WHITE", "CompositeCostList": ["ember"], "CompositeCostNums": [1]}]})");
    world.Load<vask::zuv::package::GoodsModel>("RecipeGoods");
    // Each piece points to the goods that carry its recipe through RelateEquipID. The panel is
    // given pieces, while the orders it sends name goods.
    world.host.AddTable("RecipeEquips", R"({"ModelList": [)"
                                        R"({"ItemID": 1038000010, "Alias": "crown", "RelateEquipID": 1037000040},)"
                                        R"({"ItemID": 1038000011, "Alias": "four", "RelateEquipID": 1037000042},)"
                                        R"({"ItemID": 1038000012, "Alias": "three", "RelateEquipID": 1037000043},)"
                                        R"({"ItemID": 1038000013, "Alias": "one", "RelateEquipID": 1037000044}]})");
    world.Load<vask::zuv::package::EquipModel>("RecipeEquips");
    // More than the dearest composite below, which costs 150, so coin is not what holds a scenario
    // back.
    world.SetResource(ResourcesType::COIN, 1000);
    std::vector<std::string> tips;
    // The handler keeps a reference to tips and is not removed, so tips has to live as long as
    // anything in this function can raise a tip.
    vask::zuv::MainEvents::get_INS()->onRequestTipBoxOpen->Add(vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>::Handler::FromLambda(
        [&](auto* info) { tips.push_back(info->Args->get_Tip()->ToUTF8()); }));
    EquipBoxController* box = nullptr;
    EquipBoxRightController* panel = NewPanel(&box);
    harness.RunFrames(1);
    // Clearing equipList starts the chain afresh with this piece. Without it, entries of an
    // earlier scenario could remain, and the later checks count the entries. The frame that
    // follows lets the panel draw before its labels are read.
    const auto show = [&](FighterEquip* piece) {
        panel->equipList = nullptr;
        panel->updateByData(piece);
        harness.RunFrames(1);
    };
    const auto cellWidth = [&] { return panel->materialGrid->GetComponent<vask::widgets::UIGrid>()->cellWidth; };

    // Nothing held: the plain caption; its press names the first missing material.
    show(Piece(kCrownPiece));
    // 100 is the crown's own coin cost. The coins for its blades are left out while the chain
    // cannot be made from what is held.
    harness.Check(TextOf(panel->rightBtnLabel) == L::kFighterEquipCompositeCaption && TextOf(panel->costLabel) == "100" &&
                      cellWidth() == 140,
                  "not makeable: the plain composite at its own cost, two materials 140 apart");
    // Both materials are missing here, but one press gives one tip, for the blade, which stands
    // first in the recipe.
    panel->OperationBtnClickHandler(nullptr);
    harness.Check(tips.size() == 1 && tips[0] == std::string("Blade") + L::kFighterCompositeShortSuffix && Composites(ctx).empty(),
                  "a missing material's tip, no request");

    // Every direct material held: one plain composite of the piece; a
    // second press while it is out sends nothing; after a refusal it
    // sends again.
    world.Hold(kBlade, 2);
    // With the two blades this is exactly what the crown's recipe asks for, so no material has to
    // be made first.
    world.Hold(fx::kEmber, 2);
    show(Piece(kCrownPiece));
    // Two presses with no answer between them: the second has to be dropped while the first
    // request is out.
    panel->OperationBtnClickHandler(nullptr);
    panel->OperationBtnClickHandler(nullptr);
    std::vector<Kelto::Handle<ZuvRequest>> sent = Composites(ctx);
    harness.Check(sent.size() == 1 && Orders(sent[0].Get()) == std::vector<std::pair<int32_t, int32_t>>{{kCrownGoods, 1}},
                  "one plain composite of the piece while it is out");
    // The refusal has reached the panel by the time this returns. The press after it must
    // therefore send a second request, though the first is still in the queue and still counted.
    Answer(sent[0].Get(), 101);
    panel->OperationBtnClickHandler(nullptr);
    harness.Check(Composites(ctx).size() == 2, "a refused composite frees the button");

    // No blade but embers enough for two blades of a shard each: the
    // one-key composite, shards before blades, blades before the crown,
    // one order a unit, the coins summed.
    world.Hold(kBlade, 0);
    // Exactly enough: two shards take 2 x 3 = 6 embers and the crown itself takes 2 more. One
    // ember fewer and the chain could not be made.
    world.Hold(fx::kEmber, 8);
    // The request from the press after the refusal is still out. Unless it is answered first, the
    // press below would be dropped.
    Answer(Composites(ctx)[1].Get(), 101);
    show(Piece(kCrownPiece));
    // 150 is made up of 2 x 5 for the shards, 2 x 20 for the blades and 100 for the crown.
    harness.Check(TextOf(panel->rightBtnLabel) == L::kFighterOneKeyCompositeCaption && TextOf(panel->costLabel) == "150",
                  "makeable from held materials: the one-key composite, the coins summed");
    panel->OperationBtnClickHandler(nullptr);
    sent = Composites(ctx);
    // The third request overall, as the two refused ones are still in the queue. Each blade
    // follows directly after its own shard, so the materials of an order exist by the time its
    // turn comes.
    harness.Check(sent.size() == 3 && Orders(sent[2].Get()) == std::vector<std::pair<int32_t, int32_t>>{{kShard, 1},
                                                                                                          {kBlade, 1},
                                                                                                          {kShard, 1},
                                                                                                          {kBlade, 1},
                                                                                                          {kCrownGoods, 1}},
                  "the deepest materials first, the piece last, one order a unit");

    // The materials' spacing by their count; one material keeps it.
    for (auto [piece, width] : {std::pair{1038000011, 100.0f}, {1038000012, 130.0f}, {1038000013, 130.0f}})
    {
        // The order of the list matters. Four materials give 100 and three give 130; the single
        // material then shows 130 because the panel leaves the width alone, so it has to come
        // after the three.
        show(Piece(piece));
        harness.Check(cellWidth() == width, ("materials of " + std::to_string(piece) + " spaced " + std::to_string(cellWidth())).c_str());
    }

    // Drilling into the helm's chip, which has no recipe: its drop levels and
    // the back caption; back returns to the helm; with one entry left the
    // box closes its right half.
    show(Piece(fx::kHelm));
    // The first material of the helm's recipe, taken from the goods model just as the panel would
    // list it.
    auto* chip = DomainUtil::GetModel<vask::zuv::package::GoodsModel>(fx::kHelmGoods)->GetCompositedGoodsCosts()->get_Item(0);
    // Stands for a click on that material in the recipe.
    panel->ClickItemHandler(chip);
    harness.RunFrames(1);
    // The chain now holds the helm and the chip. The recipe half and the level half swap places,
    // so both are checked.
    harness.Check(panel->equipList->get_Count() == 2 && panel->pathContainer->get_activeSelf() &&
                      !panel->compositeContainer->get_activeSelf() && TextOf(panel->rightBtnLabel) == L::kFighterCompositeBackCaption,
                  "a material without a recipe lists its drop levels with the back caption");
    // The same button handler that sent the composites: under the back caption it drops the
    // chain's last entry instead.
    panel->OperationBtnClickHandler(nullptr);
    harness.RunFrames(1);
    // curEquip is goods, not a piece, so it is compared with the helm's goods id.
    harness.Check(panel->equipList->get_Count() == 1 && panel->curEquip->get_ItemID() == fx::kHelmGoods,
                  "back walks up the chain");
    show(Piece(fx::kArmor));
    // Makes sure that the right half is open, so that the closing checked below is a real change.
    box->OpenRightPanel();
    harness.Check(TextOf(panel->rightBtnLabel) == L::kFighterCompositeBackCaption && box->rightContainer->get_activeSelf(),
                  "a piece without a recipe: the back caption");
    // The armor is the chain's one entry, so there is nothing to go back to and the press goes on
    // to the box.
    panel->OperationBtnClickHandler(nullptr);
    harness.Check(!box->rightContainer->get_activeSelf(), "with one entry back closes the right half");
    return harness.Finish();
}
}  // namespace fighter_composite_tests

TEST(FighterCompositePanel, MakesOneOrTheWholeChainAndWalksTheChain)
{
    // In this style the child process starts the test binary anew and runs this test from its
    // beginning, instead of going on from a fork of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The player lives and dies in the child process, so its global state does not reach other
    // tests. The harness's result arrives as the exit code, and 0 is the pass.
    EXPECT_EXIT(std::exit(fighter_composite_tests::RunComposite()), ::testing::ExitedWithCode(0), "");
}

