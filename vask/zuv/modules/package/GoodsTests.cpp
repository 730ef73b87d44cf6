// Goods rows from a small table, the inventory's stacks from game data and
// alterations with the one event after them, the held answers, the weighted
// lists, and the load checks of cost lists and composition cycles.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/core/ProtoTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/dto/BaseDTO.h"
#include "vask/dto/GoodsAlterDTO.h"
#include "vask/dto/GoodsDTO.h"
#include "vask/dto/GoodsListDTO.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/modules/package/PackageEvents.h"

using namespace vask::zuv::package;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::testing::DomainTestHost;

namespace
{
using Kelto::testing::RaisedClass;

// Added to the small ids the tests use, so Row(3, ...), Alter(3, ...) and Give(3, ...) all mean
// goods 1037000003. An expectation has to add it too, as the owners are asked with full ids.
constexpr int32_t kGoods = 1037000000;

// Builds one row as JSON text, with the alias doubling as the name. The texts go in unescaped, so
// an alias must hold no quotes or backslashes. `more` lands just before the closing brace and must
// therefore start with its own comma, as in `,"CompositeCostList":["x"]`.
std::string Row(int32_t id, const std::string& alias, const std::string& type, int32_t weight, int32_t limit = 99,
                const std::string& more = "")
{
    return R"({"ItemID":)" + std::to_string(kGoods + id) + R"(,"Alias":")" + alias + R"(","Name":")" + alias +
           R"(","GoodsType":")" + type + R"(","WeightedValue":)" + std::to_string(weight) + R"(,"OverlapNumber":)" +
           std::to_string(limit) + more + "}";
}

// Both numbers of the record get the same value. The tests expect it to become the stack's count,
// not to be added to it: 4 held and then Alter(1, 0) gives 0.
dto::GoodsAlterDTO* Alter(int32_t id, int32_t current)
{
    auto* record = Kelto::New<dto::GoodsAlterDTO>();
    record->set_itemID(kGoods + id);
    record->set_current(current);
    record->set_alter(current);
    return record;
}

class GoodsTest : public ::testing::Test
{
protected:
    // The table must be known to the host before the load asks for it by name. A failed load ends
    // SetUp at the assertion with the log printed, and gtest then skips the test body, so no test
    // runs on null owners.
    void SetUp() override
    {
        host.Register(Kelto::New<ItemModelOwner>());
        host.AddTable("Goods", "{\"ModelList\":[" + Row(1, "pill", "EXP_PILL", 5) + "," +
                                   Row(2, "card", "SWEEP_CARD", 9) + "," + Row(3, "box", "BOX", 1, 10) + "," +
                                   Row(4, "chip", "EQUIP_CHIP", 7) + "," + Row(5, "stone", "SOUL_STONE", 3) + "," +
                                   Row(6, "cardB", "SWEEP_CARD", 2) + "]}");
        ASSERT_NE(DomainUtil::AddItemModelsByText<GoodsModel>(Kelto::Str("Goods")), nullptr) << Logged();
        owner = host.Register(Kelto::New<GoodsOwner>());
        sellOwner = host.Register(Kelto::New<SellGoodsOwner>());
        // Each announcement leaves its sender's address, so the tests can check both how often the
        // event fired and which owner it named.
        PackageEvents::get_INS()->onGoodsChanged->Add(Changed::Handler::FromLambda(
            [this](Changed::Info* info) { senders.push_back(reinterpret_cast<uintptr_t>(info->Sender.Get())); }));
    }
    // The events object is shared by all tests while each test gets a new fixture. The handler
    // holds `this`, so one left behind would write into the `senders` of a destroyed fixture at
    // the next announcement.
    void TearDown() override { PackageEvents::get_INS()->onGoodsChanged->RemoveAll(); }

    using Changed = PackageEvents::E<vask::core::EventArgs*>;
    static std::string Logged() { return testing::PrintToString(testlog::Lines()); }
    // Keeps the list's order and its repeats, so comparing the result checks the sorting as well
    // as the contents.
    static std::vector<std::string> Aliases(GoodsOwner::GoodsList* list)
    {
        std::vector<std::string> aliases;
        for (int32_t i = 0; i < list->get_Count(); ++i)
            aliases.push_back(list->get_Item(i)->get_Alias()->ToUTF8());
        return aliases;
    }
    // Sends one entry the way game data arrives: a list with a single goods, offered to both
    // owners in one call. It adds a stack where none is held and does not change an existing
    // count, so use Alter to set a new one.
    void Give(int32_t id, int32_t number)
    {
        auto* list = Kelto::New<dto::GoodsListDTO>();
        list->set_goodsList(Kelto::New<System::Collections::Generic::List<dto::GoodsDTO*>>());
        auto* entry = Kelto::New<dto::GoodsDTO>();
        entry->set_itemID(kGoods + id);
        entry->set_number(number);
        list->get_goodsList()->Add(entry);
        GoodsOwner::AddGameGoods(list, owner, sellOwner);
    }
    // The list is set even when there are no alterations. That makes Block({}) differ from a bare
    // BaseDTO: the empty list is still announced, while a body without a list is ignored.
    dto::BaseDTO* Block(std::initializer_list<dto::GoodsAlterDTO*> alterations)
    {
        auto* body = Kelto::New<dto::BaseDTO>();
        body->set__goodsAlterList(Kelto::New<System::Collections::Generic::List<dto::GoodsAlterDTO*>>());
        for (dto::GoodsAlterDTO* a : alterations)
            body->get__goodsAlterList()->Add(a);
        return body;
    }

    DomainTestHost host;
    GoodsOwner* owner = nullptr;
    SellGoodsOwner* sellOwner = nullptr;
    std::vector<uintptr_t> senders;  // addresses, compared only
};
}  // namespace

// Follows one block through ApplyAlterations into both owners, then checks the indexes, the
// treatment of an empty stack and the number of announcements.
TEST_F(GoodsTest, AlterationsSetTheServersCountsInBothOwnersThenAnnounceOnce)
{
    Give(1, 4);
    // No goods alterations in the block: nothing changes, nothing is heard.
    GoodsOwner::ApplyAlterations(Kelto::New<dto::BaseDTO>());
    // This covers Give as well: adding goods from game data has announced nothing either.
    EXPECT_TRUE(senders.empty());
    EXPECT_EQ(owner->GetGoodsNum(int64_t{kGoods + 1}), 4);

    // A goods never held gets its stack, indexed by id, alias and type; a
    // count of 0 leaves an empty stack that is not held.
    GoodsOwner::ApplyAlterations(Block({Alter(2, 6), Alter(1, 0)}));
    // Two alterations in two owners make one entry, and the sender is the inventory, not the sale
    // copy.
    ASSERT_EQ(senders, std::vector<uintptr_t>{reinterpret_cast<uintptr_t>(owner)});
    // The cast gives both elements one type, without which the braced list would not compile in
    // the loop.
    for (GoodsOwner* o : {owner, static_cast<GoodsOwner*>(sellOwner)})
    {
        EXPECT_EQ(o->GetGoodsByID(kGoods + 2)->Number, 6);
        EXPECT_EQ(o->GetGoodsByAlias(Kelto::Str("card"))->Number, 6);
        // The full list counts the emptied pill next to the card, so 2. The lists by type further
        // down leave empty stacks out.
        EXPECT_EQ(o->GetGoodsList()->get_Count(), 2);
        EXPECT_EQ(o->GetGoodsByID(kGoods + 1)->Number, 0);
        EXPECT_TRUE(o->GetGoodsByID(kGoods + 1)->IsEmpty());
        EXPECT_FALSE(o->HasGoods(int64_t{kGoods + 1}));
        EXPECT_FALSE(o->HasGoods(Kelto::Str("pill")));
        EXPECT_EQ(o->GetGoodsNum(Kelto::Str("pill")), 0);
        EXPECT_TRUE(o->GetGoodsListByGoodsType(GoodsType::EXP_PILL)->get_Count() == 0);
        EXPECT_EQ(Aliases(o->GetGoodsListByGoodsType(GoodsType::SWEEP_CARD)), std::vector<std::string>{"card"});
    }
    // The owners keep separate stacks.
    EXPECT_NE(owner->GetGoodsByID(kGoods + 2), sellOwner->GetGoodsByID(kGoods + 2));

    // An empty list still announces once.
    GoodsOwner::ApplyAlterations(Block({}));
    EXPECT_EQ(senders.size(), 2u);
}

// One block mixes two good alterations with an unknown id and a negative count. Refusals are
// handled entry by entry, so goods 5, which comes after both bad ones, still reaches 8 in both
// owners.
TEST_F(GoodsTest, ARefusedAlterationIsLoggedAndTheOthersStillApply)
{
    testlog::Clear();
    GoodsOwner::ApplyAlterations(Block({Alter(3, 2), Alter(900, 5), Alter(4, -1), Alter(5, 8)}));
    EXPECT_EQ(owner->GetGoodsNum(int64_t{kGoods + 3}), 2);
    EXPECT_EQ(owner->GetGoodsNum(int64_t{kGoods + 5}), 8);
    EXPECT_EQ(sellOwner->GetGoodsNum(int64_t{kGoods + 5}), 8);
    // Neither the unknown goods nor the negative count left a stack.
    EXPECT_EQ(owner->GetGoodsList()->get_Count(), 2);
    EXPECT_TRUE(testlog::Contains(std::to_string(kGoods + 900))) << Logged();
    EXPECT_TRUE(testlog::Contains("-1")) << Logged();
    // Refused entries neither suppress the announcement nor add one of their own.
    EXPECT_EQ(senders.size(), 1u);
    // Called directly, the owner's refusals are the registry's and the range's.
    EXPECT_EQ(RaisedClass([&] { owner->updateGoods(Alter(900, 1)); }), "ArgumentException");
    // updateGoods raises where ApplyAlterations logs and goes on, so a direct caller has to deal
    // with the exception itself.
    EXPECT_EQ(RaisedClass([&] { owner->updateGoods(Alter(4, -1)); }), "ArgumentOutOfRangeException");
}

// Game data and alterations treat a held goods differently: an alteration replaces the count, game
// data leaves the stack as it is.
TEST_F(GoodsTest, GameDataAddsOnlyGoodsNotYetHeld)
{
    Give(1, 3);
    Give(1, 7);  // a second entry of one goods keeps the first
    EXPECT_EQ(owner->GetGoodsNum(int64_t{kGoods + 1}), 3);
    EXPECT_EQ(sellOwner->GetGoodsNum(int64_t{kGoods + 1}), 3);
    EXPECT_EQ(owner->GetGoodsList()->get_Count(), 1);
    // The pointer is kept so the later check proves that the very same stack stays, not just one
    // with an equal count.
    auto* kept = owner->GetGoodsByID(kGoods + 1);
    // A stack built by hand with the same id and a count of 50. AddGoods must drop it without
    // merging, and must not enter it a second time under its type.
    auto* again = Kelto::New<Goods>();
    again->ItemID = kGoods + 1;
    again->ID = kGoods + 1;
    again->Number = 50;
    owner->AddGoods(again);
    EXPECT_EQ(owner->GetGoodsByID(kGoods + 1), kept);
    EXPECT_EQ(owner->GetGoodsListByGoodsType(GoodsType::EXP_PILL)->get_Count(), 1);
    // The card has a row in the table but no stack. Both lookups search the held stacks and raise
    // when there is none, so callers need to know that the goods was added before.
    EXPECT_EQ(RaisedClass([&] { owner->GetGoodsByID(kGoods + 2); }), "KeyNotFoundException");
    EXPECT_EQ(RaisedClass([&] { owner->GetGoodsByAlias(Kelto::Str("card")); }), "KeyNotFoundException");
}

// The box row has a limit of 10. Reaching it is allowed and passing it is not: 5 + 5 = 10 gives
// false, 6 + 5 = 11 gives true. With nothing held the answer is false even for 1000.
TEST_F(GoodsTest, OverlapComparesTheHeldCountPlusTheValueWithTheStackLimit)
{
    struct Case
    {
        int32_t held;  // -1: never held
        int32_t value;
        bool overlap;
    };
    for (const Case& c : {Case{5, 5, false}, Case{6, 5, true}, Case{-1, 5, false}, Case{-1, 1000, false},
                          Case{0, 1000, false}, Case{10, 0, false}, Case{10, 1, true}})
    {
        // Each case needs an owner without stacks. With a shared one, the case {-1, 5} would find
        // the 6 boxes of the case before it, and 6 + 5 would report an overlap.
        host.Register(owner = Kelto::New<GoodsOwner>());
        // A held value of 0 goes through updateGoods and leaves an empty stack, while -1 leaves no
        // stack at all. Both must give the same answer.
        if (c.held >= 0)
            owner->updateGoods(Alter(3, c.held));
        EXPECT_EQ(owner->IsOverlap(Kelto::Str("box"), c.value), c.overlap) << c.held << " + " << c.value;
        EXPECT_EQ(owner->IsOverlap(kGoods + 3, c.value), c.overlap) << c.held << " + " << c.value;
    }
}

// Results from several types or aliases are merged into one list sorted by falling weight. The
// order in which the types or aliases were asked for has no effect.
TEST_F(GoodsTest, ListsOfSeveralTypesAndAliasesComeInOneWeightedOrder)
{
    for (int32_t id : {1, 2, 3, 4, 5, 6})
        owner->updateGoods(Alter(id, id));
    // The chip keeps its stack but holds nothing. Its weight of 7 would put it second in the first
    // list if empty stacks were counted.
    owner->updateGoods(Alter(4, 0));
    auto* types = Kelto::New<GoodsOwner::Types>();
    types->Add(GoodsType::BOX);
    types->Add(GoodsType::SWEEP_CARD);
    types->Add(GoodsType::EXP_PILL);
    types->Add(GoodsType::EQUIP_CHIP);
    // Weights: card 9, pill 5, cardB 2, box 1; the empty chip is left out.
    EXPECT_EQ(Aliases(owner->GetGoodsListByGoodsType(types)),
              (std::vector<std::string>{"card", "pill", "cardB", "box"}));
    // An alias without a row is passed over without an exception, the empty chip is left out, and
    // an alias named twice gives its stack twice. The weights 9, 3, 3, 1 set the order.
    auto* aliases = Kelto::New<GoodsOwner::Texts>();
    for (const char* alias : {"box", "nothing", "stone", "chip", "card", "stone"})
        aliases->Add(Kelto::Str(alias));
    EXPECT_EQ(Aliases(owner->GetGoodsListByGoodsAlias(aliases)),
              (std::vector<std::string>{"card", "stone", "stone", "box"}));
    // The lists are new: changing one leaves the owner's alone.
    owner->GetGoodsListByGoodsType(GoodsType::SWEEP_CARD)->Clear();
    EXPECT_EQ(owner->GetGoodsListByGoodsType(GoodsType::SWEEP_CARD)->get_Count(), 2);
    EXPECT_EQ(GoodsOwner::GetGoodsModelByType(GoodsType::SWEEP_CARD)->get_Count(), 2);

    // The box is put up for sale before the card yet is listed after it, since this list is sorted
    // by weight too: 9 before 1.
    sellOwner->updateGoods(Alter(3, 1));
    sellOwner->updateGoods(Alter(2, 1));
    sellOwner->SetSellGoods(sellOwner->GetGoodsByID(kGoods + 3));
    sellOwner->SetSellGoods(sellOwner->GetGoodsByID(kGoods + 2));
    EXPECT_TRUE(sellOwner->HasGoods(kGoods + 3));
    EXPECT_EQ(Aliases(sellOwner->GetSellGoodsList()), (std::vector<std::string>{"card", "box"}));
    // Removing the same goods again is harmless. GetGoods then answers null, unlike GetGoodsByID,
    // which raises for a goods without a stack.
    sellOwner->RemoveGoods(kGoods + 2);
    sellOwner->RemoveGoods(kGoods + 2);
    EXPECT_EQ(sellOwner->GetGoods(kGoods + 2), nullptr);
    sellOwner->RemoveAllGoods();
    EXPECT_EQ(sellOwner->GetSellGoodsList()->get_Count(), 0);
}

// Checks the repairs and marks CheckRows makes on loaded rows. Here x costs i and i costs x, which
// closes a cycle, while two other rows have cost lists of unequal length.
TEST_F(GoodsTest, TheLoadCheckDropsUnequalCostListsAndMarksEveryRowOnACycle)
{
    // The weight 0 and limit 99 are written out only to reach the last parameter. No row has the
    // alias "coin", and a cost naming it is no reason to refuse x.
    host.AddTable("Checked",
                  R"({"ModelList":[)" +
                      Row(11, "x", "EQUIP", 0, 99, R"(,"CompositeCostList":["i","coin"],"CompositeCostNums":[3,100])") +
                      "," + Row(12, "i", "EQUIP_CHIP", 0, 99, R"(,"CompositeCostList":["x"],"CompositeCostNums":[2])") +
                      "," +
                      Row(13, "odd", "EQUIP", 0, 99, R"(,"CompositeCostList":["i","x"],"CompositeCostNums":[1])") +
                      "," + Row(14, "buy", "PROP", 0, 99, R"(,"BuyCostAliasList":["coin"],"BuyCostNumList":[])") + "," +
                      Row(15, "fine", "PROP", 0, 99, R"(,"CompositeCostList":["i"],"CompositeCostNums":[1])") + "]}");
    auto* package = DomainUtil::AddItemModelsByText<GoodsModel>(Kelto::Str("Checked"));
    ASSERT_NE(package, nullptr) << Logged();
    // Cleared after the load, so that the count of log lines below holds just what CheckRows
    // writes.
    testlog::Clear();
    GoodsModel::CheckRows(package->get_ModelList());
    auto* rows = package->get_ModelList();
    EXPECT_TRUE(rows->get_Item(0)->IsOnCompositeCycle());
    EXPECT_TRUE(rows->get_Item(1)->IsOnCompositeCycle());
    // The lists of x match, two aliases and two numbers, so the cycle alone rules out its
    // composition.
    EXPECT_FALSE(rows->get_Item(0)->CanBeComposited());
    // Two aliases against one number: the costs are emptied as a whole instead of being cut to the
    // shorter length.
    EXPECT_EQ(rows->get_Item(2)->CompositeCostList->get_Count(), 0);
    EXPECT_FALSE(rows->get_Item(2)->IsOnCompositeCycle());
    EXPECT_EQ(rows->get_Item(3)->BuyCostAliasList->get_Count(), 0);
    // A row whose costs lead into a cycle is not on it itself.
    EXPECT_FALSE(rows->get_Item(4)->IsOnCompositeCycle());
    EXPECT_TRUE(rows->get_Item(4)->CanBeComposited());
    // One line per refused row, each naming its id.
    EXPECT_EQ(testlog::Lines().size(), 4u) << Logged();
    // Rows 11 and 12 are logged for the cycle, 13 and 14 for their lists. Row 15 adds no line.
    for (int32_t id : {11, 12, 13, 14})
        EXPECT_TRUE(testlog::Contains(std::to_string(kGoods + id))) << id << Logged();
}

// The text fields are parsed when a getter is called, so storing a bad text raises nothing until
// someone reads it. The second half sends the changed row through its binary form.
TEST_F(GoodsTest, RowsReadTheirNamesWhenAskedAndRoundTripTheirBinaryForm)
{
    auto* row = GoodsOwner::GetModel(kGoods + 4);
    EXPECT_EQ(row->GetGoodsType(), GoodsType::EQUIP_CHIP);
    EXPECT_FALSE(row->IsUsable());
    // Spaces around the word and capital letters are accepted, but a word other than a boolean,
    // like "yes" below, is a format error.
    row->Usable = Kelto::Str(" TRUE ");
    EXPECT_TRUE(row->IsUsable());
    row->CanSold = Kelto::Str("yes");
    EXPECT_EQ(RaisedClass([&] { row->CanBeSold(); }), "FormatException");
    row->Quality = Kelto::Str("RAINBOW");
    EXPECT_EQ(RaisedClass([&] { row->GetQuality(); }), "ArgumentException");
    // A row without composition costs answers null and false here, not an exception.
    EXPECT_EQ(row->GetFirstCompositeModel(), nullptr);
    EXPECT_FALSE(row->CanComposite());
    auto* fighters = Kelto::New<GoodsModel::Texts>();
    for (const char* alias : {"a", "b", "a"})
        fighters->Add(Kelto::Str(alias));
    row->set_FighterAliasList(fighters);
    // The hash list drops the second "a". The plain list keeps all three, which the copy confirms
    // below.
    EXPECT_EQ(row->GetFighterAliasHashList()->get_Count(), 2);

    // Replaces the unknown quality, since the copy's GetQuality is read at the end and would raise
    // on it.
    row->Quality = Kelto::Str("BLUE");
    auto* way = Kelto::New<GainWay>();
    way->TypeName = Kelto::Str("TREASURE_BOX");
    row->GainWayList->Add(way);
    vask::core::ByteArray* bytes = row->Serialize()->ToByteArray();
    auto* copy = Kelto::New<GoodsModel>();
    // Pins the row's member tags, so a member added or removed without adjusting the 26 fails
    // here.
    EXPECT_EQ(vask::core::testing::MemberTags(GoodsModel::KeltoStaticClass()), vask::core::testing::TagsUpTo(26));
    vask::core::ArraySegment window{bytes, 0, bytes->m_Length};
    copy->Deserialize(window);
    // Deserialize moves the window forward as it reads. A count of 0 means that it used up every
    // byte.
    EXPECT_EQ(window.count, 0);
    EXPECT_EQ(copy->ItemID, kGoods + 4);
    EXPECT_EQ(copy->GetQuality(), vask::zuv::basal::domain::Quality::BLUE);
    EXPECT_EQ(copy->get_FighterAliasList()->get_Count(), 3);
    ASSERT_EQ(copy->GainWayList->get_Count(), 1);
    EXPECT_EQ(copy->GainWayList->get_Item(0)->get_Type(), GainWayType::TREASURE_BOX);
    EXPECT_EQ(copy->GainWayList->get_Item(0)->get_IconName()->ToUTF8(), "treasure_box");
}
