// Awards, demands and action results from the server's messages and from
// configured costs: kinds from the registry, what is held, the binary form
// of a demand and the displayable pack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/core/BytesList.h"
#include "vask/dto/ActionResultDTO.h"
#include "vask/dto/AwardDTO.h"
#include "vask/dto/AwardListDTO.h"
#include "vask/dto/DemandResultDTO.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"

using namespace vask::zuv::basal::domain;
using Kelto::testing::RaisedClass;
using vask::zuv::testing::DomainTestHost;
template <class T>
using List = System::Collections::Generic::List<T>;

namespace AwardsTests
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// An item row of any kind.
class Row : public ItemModel
{
    KELTO_SCRIPT_CLASS(ItemModel)
public:
    // Public fields, so that a test can fill a row before or after it is registered.
    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(System::String*, Alias);
    KELTO_MEMBER(System::String*, Name);
    int32_t get_ItemID() override { return ItemID; }
    System::String* get_Alias() override { return Alias; }
    // Derived from the id, as DemandResult does it, so a row cannot disagree with a demand about
    // its kind.
    ZuvItemType get_ItemType() override { return ZuvItemTypes::ForItemID(ItemID); }
    System::String* get_Name() override { return Name; }
    System::String* get_Desc() override { return Name; }
};
}  // namespace AwardsTests
KELTO_DEFINE_NAMED(AwardsTests::Row, "Tests", "AwardsRow")

namespace
{
// Kinds are derived from these ids, so another number may change the kind and with it the results
// expected below.
constexpr int32_t kCoin = static_cast<int32_t>(ResourcesType::COIN);
constexpr int32_t kDiamond = static_cast<int32_t>(ResourcesType::DIAMOND);
constexpr int32_t kKey = 1037000001;     // goods
constexpr int32_t kSword = 1038000001;   // equipment
constexpr int32_t kGeneral = 1013000001;  // a fighter
// Has a model and a kind, yet cannot be shown as an award and always counts as 0 held.
constexpr int32_t kSkill = 1015000001;   // neither goods nor a resource

// The default type 0 means that no kind was sent, which makes the award take its model's.
dto::AwardDTO* AwardOf(int32_t id, int32_t number, int32_t type = 0)
{
    auto* award = Kelto::New<dto::AwardDTO>();
    award->set_itemID(id);
    award->set_number(number);
    award->set_itemType(type);
    return award;
}

// Entries are added as given, null included, so that a test can send a gap in the list.
dto::AwardListDTO* AwardsOf(std::initializer_list<dto::AwardDTO*> awards)
{
    auto* list = Kelto::New<dto::AwardListDTO>();
    list->set_awardList(Kelto::New<List<dto::AwardDTO*>>());
    for (dto::AwardDTO* award : awards)
        list->get_awardList()->Add(award);
    return list;
}

dto::DemandResultDTO* DemandOf(int32_t id, int32_t expect, ZuvDemandType type)
{
    auto* demand = Kelto::New<dto::DemandResultDTO>();
    demand->set_itemID(id);
    demand->set_expectValue(expect);
    demand->set_demandType(static_cast<int32_t>(type));
    demand->set_itemType(12345);  // never read
    return demand;
}

// Every test starts with both owners registered and six known items. Ids outside this table, such
// as 7 or 1037009999, serve as items without a model.
class AwardsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registered with the host because the code under test reaches its owners through
        // DomainUtil and takes none as an argument. The pointer is kept so that a test can add
        // models later.
        registry = host.Register(Kelto::New<ItemModelOwner>());
        resources = host.Register(Kelto::New<ResourceOwner>());
        for (auto [id, alias] : std::vector<std::pair<int32_t, const char*>>{
                 {kCoin, "coin"}, {kDiamond, "diamond"}, {kKey, "key"}, {kSword, "sword"}, {kGeneral, "hero"}, {kSkill, "slash"}})
        {
            auto* row = Kelto::New<AwardsTests::Row>();
            row->ItemID = id;
            row->Alias = Kelto::Str(alias);
            row->Name = Kelto::Str(std::string("Name of ") + alias);
            registry->AddModel(row);
        }
    }

    // A member of the fixture, so each test gets its own host, built before SetUp runs.
    DomainTestHost host;
    ItemModelOwner* registry = nullptr;
    ResourceOwner* resources = nullptr;
};
}  // namespace

TEST_F(AwardsTest, AnActionResultKeepsItsDemandsInOrderAndItsAwardsOnlyWhenSent)
{
    // Neither list is set at first: the demands must come out empty and the awards null.
    auto* record = Kelto::New<dto::ActionResultDTO>();
    record->set_action(static_cast<int32_t>(ZuvAction::SHOP_BLACK_OPEN_VIP));
    ActionResult* bare = ActionResult::Create(record);
    EXPECT_EQ(bare->GetAwardList(), nullptr);
    ASSERT_NE(bare->GetDemandResultList(), nullptr);
    EXPECT_EQ(bare->GetDemandResultList()->get_Count(), 0);
    EXPECT_EQ(bare->GetFirstCostDemandResult(), nullptr);
    EXPECT_EQ(bare->GetAction(), ZuvAction::SHOP_BLACK_OPEN_VIP);
    // The action travels as a plain integer, so these two lines pin the numbers behind the names.
    EXPECT_EQ(static_cast<int32_t>(ZuvAction::SHOP_BLACK_OPEN_VIP), 1007012001);
    EXPECT_EQ(static_cast<int32_t>(ZuvAction::CAMPAIGN_TRY_CHALLANGE_NOMAL), 1005001001);

    record->set_demandResultList(Kelto::New<List<dto::DemandResultDTO*>>());
    // The order matters: the required key comes first, so the first cost is not simply the first
    // demand, and coins come after diamonds, so finding them by type has to pass another resource.
    record->get_demandResultList()->Add(DemandOf(kKey, 2, ZuvDemandType::RECV_DEMAND));
    record->get_demandResultList()->Add(DemandOf(kDiamond, 30, ZuvDemandType::COST_DEMAND));
    record->get_demandResultList()->Add(DemandOf(kCoin, 50, ZuvDemandType::COST_DEMAND));
    record->set_awardList(Kelto::New<dto::AwardListDTO>());
    ActionResult* result = ActionResult::Create(record);
    EXPECT_EQ(result->GetFirstCostDemandResult()->GetItemID(), kDiamond);
    EXPECT_EQ(result->GetDemandResultByDemandType(ZuvDemandType::RECV_DEMAND)->GetItemID(), kKey);
    EXPECT_EQ(result->GetFirstResourceDemandResult()->GetItemID(), kDiamond);
    EXPECT_EQ(result->GetResourceDemandResult(ResourcesType::COIN)->GetExpectValue(), 50);
    EXPECT_EQ(result->GetResourceDemandResult(ResourcesType::ENERGY), nullptr);
    ASSERT_NE(result->GetAwardList(), nullptr);  // sent without awards: an empty list
    EXPECT_EQ(result->GetAwardList()->GetAwardList()->get_Count(), 0);
}

TEST_F(AwardsTest, AnAwardListKeepsConfiguredItemsInOrderAndFindsTheLastOfAnItem)
{
    // Two forms of absence: a message without a list, and no message at all.
    EXPECT_EQ(AwardList::Create(Kelto::New<dto::AwardListDTO>())->GetAwardList()->get_Count(), 0);
    EXPECT_EQ(AwardList::Create(nullptr)->GetFirstAward(), nullptr);
    // Three of the six entries stay: 5 coins, the sword and 9 coins. 1037009999 and 7 have no
    // model, and the null entry is skipped.
    AwardList* list = AwardList::Create(
        AwardsOf({AwardOf(kCoin, 5), AwardOf(1037009999, 1), AwardOf(kSword, 1, 7), AwardOf(kCoin, 9), nullptr, AwardOf(7, 1)}));
    ASSERT_EQ(list->GetAwardList()->get_Count(), 3);
    // The list's first award is the 5 coins, while the lookup by id gives the 9 that came later.
    EXPECT_EQ(list->GetFirstAward()->get_Num(), 5);
    EXPECT_EQ(list->GetAward(kCoin)->get_Num(), 9);
    EXPECT_TRUE(list->HasAward(kSword));
    EXPECT_FALSE(list->HasAward(1037009999));
    EXPECT_EQ(RaisedClass([list] { list->GetAward(kKey); }), "KeyNotFoundException");
    // The kind the server sent stays, even when it is not the model's.
    EXPECT_EQ(list->GetAward(kSword)->get_ItemType(), static_cast<ZuvItemType>(7));
    auto* coins = list->GetAwardByZuvItemType(ZuvItemType::RESOURCES);
    // Both coin awards are found although the map holds one entry for the item.
    EXPECT_EQ(coins->get_Count(), 2);
    EXPECT_NE(coins, list->GetAwardList());
}

TEST_F(AwardsTest, AnAwardReadsItsModelByIdOrAliasAndItsKindFromIt)
{
    auto* coin = Kelto::New<Award>(AwardOf(kCoin, 3));
    EXPECT_TRUE(coin->IsResource());
    EXPECT_EQ(coin->get_ResourceType(), ResourcesType::COIN);
    EXPECT_EQ(coin->get_Name()->ToUTF8(), "Name of coin");

    auto* byAlias = Kelto::New<Award>(Kelto::Str("hero"), 1);
    // Only the alias was given; the id can come only from the model.
    EXPECT_EQ(byAlias->get_ItemID(), kGeneral);
    EXPECT_TRUE(byAlias->IsFighter());
    EXPECT_TRUE(byAlias->CanShowAward());
    // The amounts 1 and 99 differ, and one award has an alias where the other has an id: equality
    // looks at neither.
    EXPECT_TRUE(byAlias->Equals(Kelto::New<Award>(kGeneral, 99)));
    EXPECT_FALSE(byAlias->Equals(coin));
    EXPECT_EQ(byAlias->GetHashCode(), Kelto::New<Award>(kGeneral, 1)->GetHashCode());

    auto* unknown = Kelto::New<Award>(Kelto::Str("nothing"), 1);
    // The first lookup misses. It must leave nothing behind, or the model registered further down
    // would not be found.
    EXPECT_EQ(unknown->GetModel(), nullptr);
    EXPECT_EQ(unknown->get_ItemType(), ZuvItemType::NULL_);
    EXPECT_FALSE(unknown->CanShowAward());
    EXPECT_EQ(RaisedClass([unknown] { unknown->get_Name(); }), "NullReferenceException");
    // The kind NULL was not kept: a model registered later is found.
    auto* row = Kelto::New<AwardsTests::Row>();
    row->ItemID = 1037000077;
    row->Alias = Kelto::Str("nothing");
    registry->AddModel(row);
    EXPECT_TRUE(unknown->IsGoods());

    // Only displayable kinds stay in a pack, for good.
    auto* awards = Kelto::New<AwardList::List>();
    // Five awards go in and three stay: 3 coins, 2 swords and 8 keys. The skill's kind is not
    // shown, and "absent" has no model and so no kind.
    for (Award* a : {coin, Kelto::New<Award>(kSkill, 1), Kelto::New<Award>(Kelto::Str("absent"), 4), Kelto::New<Award>(kSword, 2),
                     Kelto::New<Award>(kKey, 8)})
        awards->Add(a);
    auto* pack = Kelto::New<AwardPack>(awards);
    // Counting already filters the pack, so the calls below work on the reduced list.
    EXPECT_EQ(pack->get_AwardNum(), 3);
    EXPECT_TRUE(pack->HasAward());
    auto* once = pack->GetAwardList();
    auto* twice = pack->GetAwardList();
    ASSERT_EQ(twice->get_Count(), once->get_Count());
    // Compares pointers: filtering again makes a new list but must keep the same awards in the
    // same order.
    for (int32_t i = 0; i < once->get_Count(); ++i)
        EXPECT_EQ(twice->get_Item(i), once->get_Item(i));
    // Positive when the second amount is larger, so larger amounts go first: 3, 2, 8 becomes 8, 3,
    // 2.
    auto* byNum = AwardPack::Comparer::FromLambda([](Award* a, Award* b) { return b->get_Num() - a->get_Num(); });
    auto* sorted = pack->GetAwardList(byNum);
    EXPECT_EQ(sorted->get_Item(0)->get_Num(), 8);
    EXPECT_EQ(sorted->get_Item(2)->get_Num(), 2);
    // A call without a comparer only filters, so the order of the last sort remains.
    EXPECT_EQ(pack->GetAwardList()->get_Item(0)->get_Num(), 8);  // stays sorted
    EXPECT_NE(pack->ToString()->ToUTF8().find("key"), std::string::npos);
    EXPECT_EQ(awards->get_Count(), 5);  // the given list is the caller's
    // The cast gives the null pointer the list type that the constructor takes.
    EXPECT_EQ(RaisedClass([] { Kelto::New<AwardPack>(static_cast<AwardList::List*>(nullptr)); }), "ArgumentNullException");
}

TEST_F(AwardsTest, ADemandIsMetByWhatThePlayerHoldsOfItsItem)
{
    int32_t heldKeys = 0;
    // The lambda holds heldKeys by reference, so each case below changes what the player holds by
    // setting the variable.
    DomainHost::SetGoods(DomainHost::GoodsNumber::FromLambda([&heldKeys](int64_t id) { return id == kKey ? heldKeys : 0; }));
    // Only coins get an amount; the diamond cases rely on none being held.
    resources->GetResourceByType(ResourcesType::COIN)->set_Number(5);
    struct Case
    {
        int32_t id;
        int32_t expect;
        int32_t keys;
        bool met;
    };
    // The pairs sit on both sides of the limit: 5 coins meet 5 but not 6, and 3 keys meet 3 where
    // 2 do not. An expectation of 0 is met with nothing held, except by id 7, which has no kind.
    // The last id has a kind but no model, and that is enough.
    const Case cases[] = {
        {kCoin, 5, 0, true},      {kCoin, 6, 0, false},      {kDiamond, 0, 0, true},   {kDiamond, 1, 0, false},
        {kKey, 3, 3, true},       {kKey, 3, 2, false},       {kSkill, 1, 0, false},    {kSkill, 0, 0, true},
        {kGeneral, 1, 0, false},  {7, 0, 0, false},          {1010000011, 0, 0, true},
    };
    for (const Case& c : cases)
    {
        heldKeys = c.keys;
        // Built inside the loop after heldKeys is set, though the amount is read only when
        // IsSatisfy runs.
        auto* demand = Kelto::New<DemandResult>(DemandOf(c.id, c.expect, ZuvDemandType::COST_DEMAND));
        EXPECT_EQ(demand->IsSatisfy(), c.met) << c.id << " expecting " << c.expect;
    }
    // Removes the lambda before heldKeys, which it refers to, goes out of scope.
    DomainHost::SetGoods(nullptr);
    resources->GetResourceByType(ResourcesType::COIN)->set_Number(4);
    EXPECT_FALSE(Kelto::New<DemandResult>(DemandOf(kCoin, 5, ZuvDemandType::COST_DEMAND))->IsSatisfy());

    // An id of no kind: no raise, kind NULL, logged, never met.
    auto* odd = Kelto::New<DemandResult>(DemandOf(7, -5, ZuvDemandType::RECV_DEMAND));
    EXPECT_EQ(odd->GetItemType(), ZuvItemType::NULL_);
    // The alias is empty text and not null when the registry has no model.
    EXPECT_EQ(odd->GetAlias()->ToUTF8(), "");
    EXPECT_TRUE(testlog::Contains("7")) << testing::PrintToString(testlog::Lines());
    auto* coin = Kelto::New<DemandResult>(DemandOf(kCoin, 5, ZuvDemandType::RECV_DEMAND));
    EXPECT_EQ(coin->GetAlias()->ToUTF8(), "coin");
    EXPECT_EQ(coin->GetName()->ToUTF8(), "Name of coin");
    EXPECT_FALSE(coin->GetResourceDesc()->ToUTF8().empty());
    // For goods the description is empty; the id is not looked up as a resource.
    EXPECT_EQ(Kelto::New<DemandResult>(DemandOf(kKey, 1, ZuvDemandType::COST_DEMAND))->GetResourceDesc()->ToUTF8(), "");
}

TEST_F(AwardsTest, AConfiguredCostNamesItsItemByIdOrAliasAndRoundTripsThroughItsBinaryForm)
{
    auto* byAlias = Kelto::New<DemandResult>(Kelto::Str("diamond"), 30);
    EXPECT_EQ(byAlias->GetItemID(), kDiamond);
    EXPECT_EQ(byAlias->GetDemandType(), ZuvDemandType::COST_DEMAND);
    EXPECT_EQ(byAlias->GetItemType(), ZuvItemType::RESOURCES);
    // A negative amount is chosen for the round trip below, where numbers are written as unsigned.
    auto* byId = Kelto::New<DemandResult>(kKey, -2);
    EXPECT_EQ(byId->GetAlias()->ToUTF8(), "key");
    // Unlike a demand from the server, a configured one must have a model, whether named by alias
    // or by id.
    EXPECT_EQ(RaisedClass([] { Kelto::New<DemandResult>(Kelto::Str("nothing"), 1); }), "ArgumentException");
    EXPECT_EQ(RaisedClass([] { Kelto::New<DemandResult>(1037000555, 1); }), "ArgumentException");

    vask::core::BytesList* first = byAlias->Serialize();
    // Puts two records into one array with nothing between them, so the second can be read only if
    // the first read moves the window by exactly its own length.
    first->AddAll(byId->Serialize());
    vask::core::ByteArray* bytes = first->ToByteArray();
    vask::core::ArraySegment window{bytes, 0, bytes->m_Length};
    DemandResult* a = DemandResult::ForBytes(window);
    DemandResult* b = DemandResult::ForBytes(window);
    // Zero left over shows that both reads together took all the bytes that were written.
    EXPECT_EQ(window.count, 0);
    EXPECT_EQ(a->GetItemID(), kDiamond);
    EXPECT_EQ(a->GetAlias()->ToUTF8(), "diamond");
    EXPECT_EQ(a->GetExpectValue(), 30);
    EXPECT_EQ(b->GetExpectValue(), -2);
    EXPECT_EQ(b->GetItemType(), ZuvItemType::GOODS);
    EXPECT_EQ(b->GetDemandType(), ZuvDemandType::COST_DEMAND);

    // A window that ends inside a record is refused and stays where it was.
    vask::core::ArraySegment cut{bytes, 0, bytes->m_Length - 1};
    // The missing byte belongs to the second record, so the first still reads whole and the next
    // call is the one that raises.
    DemandResult::ForBytes(cut);
    EXPECT_NE(RaisedClass([&cut] { DemandResult::ForBytes(cut); }), "");
    // The window moves only after the last field is read, so the bytes of the broken record are
    // still counted.
    EXPECT_GT(cut.count, 0);
    // Starting at 2 with the full length runs 2 bytes past the end, which is refused before
    // anything is read.
    vask::core::ArraySegment outside{bytes, 2, bytes->m_Length};
    EXPECT_EQ(RaisedClass([&outside] { DemandResult::ForBytes(outside); }), "ArgumentOutOfRangeException");
}
