// The item registry and its table loaders: kinds of ids, the first row of an
// id kept, the last row of an alias found, JSON tables that fail part-way,
// and the binary form of a table.
#include <gtest/gtest.h>

#include <string>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/basal/domain/DomainTestRows.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/core/BytesList.h"
#include "vask/zuv/basal/domain/DomainUtil.h"

using namespace vask::zuv::basal::domain;
using Kelto::testing::Raised;
using Kelto::testing::RaisedClass;
using vask::zuv::testing::DomainTestHost;

namespace DomainTests
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// Another row class, for casts.
class OtherItem : public domainrows::ItemRow
{
    // Names ItemRow as the script base, so a plain ItemRow is not an OtherItem and casting it to
    // one fails.
    KELTO_SCRIPT_CLASS(domainrows::ItemRow)
};
}  // namespace DomainTests
KELTO_DEFINE_NAMED(DomainTests::OtherItem, "Tests", "OtherItem")

namespace
{
using BinaryItem = domainrows::BinaryRow;
using DomainTests::OtherItem;
using TestItem = domainrows::ItemRow;

// Builds a row without registering it. A null alias stays null instead of becoming a text, so that
// tests can reach AddModel's error for a missing alias.
template <class T = TestItem>
T* Row(int32_t id, const char* alias, const char* name = "")
{
    T* row = Kelto::New<T>();
    row->ItemID = id;
    row->Alias = alias != nullptr ? Kelto::Str(alias).Get() : nullptr;
    row->Name = Kelto::Str(name);
    return row;
}

// Starts each test with an empty registry. It is registered with the host so that DomainUtil's
// loaders fill the same object that the tests query through owner.
class ItemRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { owner = host.Register(Kelto::New<ItemModelOwner>()); }
    bool Logged(const std::string& part) { return testlog::Contains(part); }

    DomainTestHost host;
    ItemModelOwner* owner = nullptr;
};
}  // namespace

TEST_F(ItemRegistryTest, AnIdsKindIsItsMultipleOfAMillionWhenThatIsAKind)
{
    // The kind is the id rounded down to a whole million: 1037000123 gives 1037000000, which is
    // GOODS. Adding 999999 reaches the last id of that range.
    const int32_t goods = static_cast<int32_t>(ZuvItemType::GOODS);
    EXPECT_EQ(ZuvItemTypes::ForItemID(goods + 123), ZuvItemType::GOODS);
    EXPECT_EQ(ZuvItemTypes::ForItemID(goods + 999999), ZuvItemType::GOODS);
    EXPECT_EQ(ZuvItemTypes::ForItemID(2100000000), ZuvItemType::DRAMA_FIGHTER);
    EXPECT_EQ(ZuvItemTypes::ForItemID(1010000001), ZuvItemType::RESOURCES);
    // 1: NULL is no multiple; 1005000000 and 2000000000 are multiples of no
    // kind; 0 and negative ids have none.
    for (int32_t id : {1, 5, 0, 999999, 1005000000, 2000000000, -1037000001, 2147483647})
    {
        const auto raised = Raised([id] { ZuvItemTypes::ForItemID(id); });
        EXPECT_EQ(raised.first, "ArgumentException") << id;
        // The message has to carry the id, since that is what leads a reader of the log to the bad
        // row.
        EXPECT_NE(raised.second.find(std::to_string(id)), std::string::npos) << raised.second;
        // The Try form must refuse the same ids, but by answering false instead of raising.
        ZuvItemType kind{};
        EXPECT_FALSE(ZuvItemTypes::TryForItemID(id, kind)) << id;
    }
}

TEST_F(ItemRegistryTest, TheFirstRowOfAnIdStaysAndALaterOneChangesNoMap)
{
    TestItem* first = Row(1037000001, "gold_key");
    owner->AddModel(first);
    // The same id under another alias and of another class: dropped whole.
    owner->AddModel(Row<OtherItem>(1037000001, "other_key"));
    EXPECT_EQ(owner->GetModel(1037000001), first);
    EXPECT_FALSE(owner->HasModel(Kelto::Str("other_key")));
    // Both counts stay at 1, so the second row was turned away before the alias map and the kind
    // list were touched.
    EXPECT_EQ(owner->getModelList(ZuvItemType::GOODS)->get_Count(), 1);
    EXPECT_EQ(owner->modelMap_alias->get_Count(), 1);
}

TEST_F(ItemRegistryTest, TwoIdsOfOneAliasAreBothFoundByIdAndTheAliasFindsTheSecond)
{
    TestItem* a = Row(1037000001, "key");
    // The id belongs to another kind, EQUIP, so each row lands in its own list and the shared
    // alias is the only place where the two meet.
    TestItem* b = Row(1038000007, "key");
    owner->AddModel(a);
    owner->AddModel(b);
    EXPECT_EQ(owner->GetModel(1037000001), a);
    EXPECT_EQ(owner->GetModel(1038000007), b);
    EXPECT_EQ(owner->GetModel(Kelto::Str("key")), b);
    // Losing the alias does not take the first row out of its kind's list.
    EXPECT_EQ(owner->getModelList(ZuvItemType::GOODS)->get_Item(0), a);
    EXPECT_EQ(owner->getModelList(ZuvItemType::EQUIP)->get_Item(0), b);
}

TEST_F(ItemRegistryTest, LookupsOfWhatIsNotHeldAnswerFalseAndGetModelNamesTheKey)
{
    owner->AddModel(Row(1037000001, "gold_key"));
    ItemModel* found = nullptr;
    EXPECT_FALSE(owner->HasModel(1037000002));
    EXPECT_FALSE(owner->HasModel(Kelto::Str("silver_key")));
    // A null alias is answered with false and does not raise.
    EXPECT_FALSE(owner->HasModel(static_cast<System::String*>(nullptr)));
    EXPECT_FALSE(owner->TryGetModel(1037000002, found));
    EXPECT_FALSE(owner->TryGetModel(Kelto::Str("silver_key"), found));
    EXPECT_EQ(found, nullptr);
    EXPECT_TRUE(owner->TryGetModel(Kelto::Str("gold_key"), found));
    EXPECT_EQ(found->get_ItemID(), 1037000001);
    // The typed overload casts what the untyped one found, so both hand out the same object.
    TestItem* typed = nullptr;
    EXPECT_TRUE(owner->TryGetModel<TestItem>(1037000001, typed));
    EXPECT_EQ(typed, found);

    // 1037000002 is not registered but lies in the GOODS range, so the message can name both the
    // id and its kind.
    const auto byId = Raised([this] { owner->GetModel(1037000002); });
    EXPECT_EQ(byId.first, "ArgumentException");
    EXPECT_NE(byId.second.find("1037000002"), std::string::npos) << byId.second;
    EXPECT_NE(byId.second.find("GOODS"), std::string::npos) << byId.second;
    // An id of no kind raises the kind's error.
    const auto noKind = Raised([this] { owner->GetModel(7); });
    // 7 has no kind, so ForItemID raises while GetModel is still preparing its message. The class
    // is the same, and only the text tells the two errors apart.
    EXPECT_EQ(noKind.first, "ArgumentException");
    EXPECT_EQ(noKind.second.find("GOODS"), std::string::npos) << noKind.second;
    const auto byAlias = Raised([this] { owner->GetModel(Kelto::Str("silver_key")); });
    EXPECT_EQ(byAlias.first, "ArgumentException");
    EXPECT_NE(byAlias.second.find("silver_key"), std::string::npos) << byAlias.second;
    // The id is found, and it is the cast that fails: the stored row is a TestItem, the base of
    // OtherItem.
    EXPECT_EQ(RaisedClass([this] { owner->GetModel<OtherItem>(1037000001); }), "InvalidCastException");
    EXPECT_EQ(RaisedClass([this] { owner->getModelList(ZuvItemType::EQUIP); }), "KeyNotFoundException");
    EXPECT_FALSE(owner->HasModelList(ZuvItemType::EQUIP));
    // None of the misses above, whether answered or raised, may write to the log.
    EXPECT_TRUE(testlog::Lines().empty());
}

TEST_F(ItemRegistryTest, ARowWithoutKindOrAliasStaysReachableByWhatWasWrittenFirst)
{
    // The id and the alias are written before the kind is derived from 7, so both still find the
    // row after the error.
    EXPECT_EQ(RaisedClass([this] { owner->AddModel(Row(7, "no_kind")); }), "ArgumentException");
    EXPECT_TRUE(owner->HasModel(7));
    EXPECT_TRUE(owner->HasModel(Kelto::Str("no_kind")));
    // Here the missing alias raises before the kind is read. 1037000003 is a GOODS id, yet no
    // GOODS list comes into being.
    EXPECT_EQ(RaisedClass([this] { owner->AddModel(Row(1037000003, nullptr)); }), "ArgumentException");
    EXPECT_TRUE(owner->HasModel(1037000003));
    EXPECT_FALSE(owner->HasModelList(ZuvItemType::GOODS));
    EXPECT_EQ(RaisedClass([this] { owner->AddModel(nullptr); }), "ArgumentNullException");
}

TEST_F(ItemRegistryTest, ATypedKindListIsNewOnEveryCall)
{
    owner->AddModel(Row(1037000001, "a"));
    owner->AddModel(Row(1037000002, "b"));
    auto* list = owner->getModelList<TestItem>(ZuvItemType::GOODS);
    ASSERT_EQ(list->get_Count(), 2);
    EXPECT_EQ(list->get_Item(1)->get_ItemID(), 1037000002);
    // Shortens only the caller's copy. The registry's own list and the next typed copy must still
    // hold two rows.
    list->RemoveAt(0);
    EXPECT_NE(owner->getModelList<TestItem>(ZuvItemType::GOODS), list);
    EXPECT_EQ(owner->getModelList<TestItem>(ZuvItemType::GOODS)->get_Count(), 2);
    EXPECT_EQ(owner->getModelList(ZuvItemType::GOODS)->get_Count(), 2);
}

TEST_F(ItemRegistryTest, AJsonTableRegistersItsRowsUntilTheFirstThatFails)
{
    // The third row decides the outcome: 5000123 rounds down to 5000000, which is no kind, so
    // AddModel raises there and the fourth row is never reached. The first row also carries a
    // member the row class lacks, and the second has no Name; neither stops the load.
    host.AddTable("Goods", R"({"ModelList":[)"
                           R"({"ItemID":1037000001,"Alias":"a","Name":"A","Unknown":3},)"
                           R"({"ItemID":1037000002,"Alias":"b"},)"
                           R"({"ItemID":5000123,"Alias":"c"},)"
                           R"({"ItemID":1037000004,"Alias":"d"}]})");
    // Null reports the failure, but nothing is rolled back: the rows before the failing one stay
    // registered.
    EXPECT_EQ(DomainUtil::AddItemModelsByText<TestItem>(Kelto::Str("Goods")), nullptr);
    EXPECT_EQ(owner->GetModel<TestItem>(1037000001)->Name->ToUTF8(), "A");
    EXPECT_TRUE(owner->HasModel(Kelto::Str("b")));
    // The failing row itself is found by id and alias, but it is missing from the kind lists, so
    // GOODS counts 2 and not 3.
    EXPECT_TRUE(owner->HasModel(5000123));
    EXPECT_TRUE(owner->HasModel(Kelto::Str("c")));
    EXPECT_EQ(owner->getModelList(ZuvItemType::GOODS)->get_Count(), 2);
    EXPECT_FALSE(owner->HasModel(1037000004));
    EXPECT_FALSE(owner->HasModel(Kelto::Str("d")));
    EXPECT_TRUE(Logged("5000123")) << testing::PrintToString(testlog::Lines());

    host.AddTable("More", R"({"ModelList":[{"ItemID":1038000001,"Alias":"e"}]})");
    auto* package = DomainUtil::AddItemModelsByText<TestItem>(Kelto::Str("More"));
    ASSERT_NE(package, nullptr);
    // The package and the registry share the row objects, so a change made through one is seen
    // through the other.
    EXPECT_EQ(package->get_ModelList()->get_Item(0), owner->GetModel(Kelto::Str("e")));

    // A bound on the rows: the first ones read, the rest logged and left out.
    testlog::Clear();
    // Three rows against a bound of 2: "f" and "g" are registered and "h" is left out. Unlike a
    // failing row, this still returns the package.
    host.AddTable("Bounded", R"({"ModelList":[{"ItemID":1038000002,"Alias":"f"},{"ItemID":1038000003,"Alias":"g"},)"
                             R"({"ItemID":1038000004,"Alias":"h"}]})");
    ASSERT_NE(DomainUtil::AddItemModelsByText<TestItem>(Kelto::Str("Bounded"), 2), nullptr);
    EXPECT_TRUE(owner->HasModel(1038000003));
    EXPECT_FALSE(owner->HasModel(1038000004));
    EXPECT_TRUE(Logged("Bounded has 3 rows")) << testing::PrintToString(testlog::Lines());
}

TEST_F(ItemRegistryTest, ATableThatCannotBeReadIsLoggedAndGivesNothing)
{
    struct Case
    {
        const char* name;
        const char* text;  // none: the store lacks the table
        const char* logged;
    };
    // Each table fails at a different stage: it is absent from the store, breaks off inside a row,
    // parses without giving a list, or holds a value that does not fit its field. 3000000000 is a
    // number but exceeds the int32 maximum of 2147483647.
    const Case cases[] = {
        {"Missing", nullptr, "Missing"},
        {"Malformed", R"({"ModelList":[{"ItemID":1037000001,)", "Exception"},
        {"NoList", R"({"Rows":[]})", "NullReferenceException"},
        {"Null", "null", "NullReferenceException"},
        {"WrongType", R"({"ModelList":[{"ItemID":"x","Alias":"a"}]})", "ArgumentException"},
        {"TooBig", R"({"ModelList":[{"ItemID":3000000000,"Alias":"a"}]})", "ArgumentException"},
    };
    for (const Case& c : cases)
    {
        // Without this, a line logged for an earlier case could satisfy the check of a later one.
        testlog::Clear();
        if (c.text != nullptr)
            host.AddTable(c.name, c.text);
        EXPECT_EQ(DomainUtil::AddItemModelsByText<TestItem>(Kelto::Str(c.name)), nullptr) << c.name;
        EXPECT_TRUE(Logged(c.logged)) << c.name << ": " << testing::PrintToString(testlog::Lines());
    }
    // All cases share one registry, so a single count at the end shows that none of them left a
    // row behind.
    EXPECT_EQ(owner->modelMap_ID->get_Count(), 0);
}

TEST_F(ItemRegistryTest, ABinaryTableRoundTripsAndRegistersItsRows)
{
    auto* package = Kelto::New<SerializableModelPackage<BinaryItem>>();
    package->set_ModelList(Kelto::New<SerializableModelPackage<BinaryItem>::Rows>());
    // A count up to 127 fits in one byte, so 130 rows force a second one. 130 is 1 * 128 + 2: the
    // low seven bits give 2, which becomes 0x82 with the continuation bit, and the rest gives
    // 0x01.
    for (int32_t i = 0; i < 130; ++i)
        package->get_ModelList()->Add(Row<BinaryItem>(1037000000 + i, ("k" + std::to_string(i)).c_str()));
    vask::core::ByteArray* bytes = package->Serialize()->ToByteArray();
    EXPECT_EQ(bytes->Elements()[0], 0x82);  // 130, low group first
    EXPECT_EQ(bytes->Elements()[1], 0x01);
    host.AddTable("Binary", bytes);

    auto* read = DomainUtil::AddItemModelsByBin<BinaryItem>(Kelto::Str("Binary"));
    ASSERT_NE(read, nullptr) << testing::PrintToString(testlog::Lines());
    ASSERT_EQ(read->get_ModelList()->get_Count(), 130);
    // The last row comes out right only if each row before it moved the window by exactly its own
    // length.
    EXPECT_EQ(owner->GetModel<BinaryItem>(Kelto::Str("k129"))->ItemID, 1037000129);
    EXPECT_EQ(owner->getModelList(ZuvItemType::GOODS)->get_Count(), 130);
}

TEST_F(ItemRegistryTest, ZeroBinaryRowsRegisterNothingAndDamagedTablesAreRefused)
{
    // One zero byte is a count of 0. That is a valid table, so the result is a package with an
    // empty list and not null.
    host.AddTable("Empty", std::string(1, '\0'));
    auto* empty = DomainUtil::AddItemModelsByBin<BinaryItem>(Kelto::Str("Empty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->get_ModelList()->get_Count(), 0);

    auto* one = Kelto::New<SerializableModelPackage<BinaryItem>>();
    one->set_ModelList(Kelto::New<SerializableModelPackage<BinaryItem>::Rows>());
    one->get_ModelList()->Add(Row<BinaryItem>(1037000001, "a"));
    vask::core::ByteArray* good = one->Serialize()->ToByteArray();
    // The table starts with its row count in one byte, so rows.substr(1) below is the bare row,
    // which the cases put behind false counts.
    const std::string rows(reinterpret_cast<const char*>(good->Elements()), good->m_Length);

    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // CountPastTheBytes claims five rows and holds one. HugeCount is four groups of seven set
    // bits, 268435455 rows. FiveByteCount spreads its number over five bytes, CutRow lacks its
    // last two bytes, and TwoRowsOfOne follows a whole row with two zero bytes in place of the
    // second.
    const Case cases[] = {
        {"NoCount", ""},
        {"CountPastTheBytes", std::string("\x05", 1) + rows.substr(1)},
        {"HugeCount", "\xFF\xFF\xFF\x7F"},
        {"FiveByteCount", "\x80\x80\x80\x80\x01"},
        {"CutRow", rows.substr(0, rows.size() - 2)},
        {"TwoRowsOfOne", std::string("\x02", 1) + rows.substr(1) + std::string(2, '\0')},
    };
    for (const Case& c : cases)
    {
        host.AddTable(c.name, c.bytes);
        EXPECT_EQ(DomainUtil::AddItemModelsByBin<BinaryItem>(Kelto::Str(c.name)), nullptr) << c.name;
    }
    // Even TwoRowsOfOne, whose first row is intact, registers nothing. A damaged binary table
    // leaves no partial rows, unlike a JSON table whose row fails in AddModel.
    EXPECT_EQ(owner->modelMap_ID->get_Count(), 0);

    // A row decoded from a window that ends inside it is refused, and the
    // window stays.
    vask::core::ArraySegment window{good, 1, good->m_Length - 2};
    // Offset 1 skips the count byte. The row takes the remaining m_Length - 1 bytes, so a count of
    // m_Length - 2 ends one byte short of it.
    BinaryItem* row = Kelto::New<BinaryItem>();
    EXPECT_EQ(RaisedClass([&] { row->Deserialize(window); }), "ArgumentOutOfRangeException");
    EXPECT_EQ(window.offset, 1);
    // Adds the missing byte to the same window. Decoding now succeeds only because the failed
    // attempt left the offset at 1.
    window.count = good->m_Length - 1;
    row->Deserialize(window);
    EXPECT_EQ(window.count, 0);
    EXPECT_EQ(row->ItemID, 1037000001);
}

TEST_F(ItemRegistryTest, TheAccessorsShorthandsAnswerAsTheRegistryDoes)
{
    owner->AddModel(Row(1037000001, "a"));
    owner->AddModel(Row(1038000002, "b"));
    // Covers two registered ids, a GOODS id without a model, and 7 and 0, which have no kind.
    // HasModel answers false for the last three and never asks for the kind.
    for (int32_t id : {1037000001, 1038000002, 1037000002, 7, 0})
        EXPECT_EQ(DomainUtil::HasModel(id), owner->HasModel(id)) << id;
    for (const char* alias : {"a", "b", "c"})
        EXPECT_EQ(DomainUtil::HasModel(Kelto::Str(alias)), owner->HasModel(Kelto::Str(alias))) << alias;
    EXPECT_EQ(DomainUtil::GetModel<TestItem>(Kelto::Str("b")), owner->GetModel(1038000002));
    EXPECT_EQ(DomainUtil::get_ItemModelOwner(), DomainUtil::get_ItemModelOwner());
    // Once the owner is unregistered, the accessor must answer null and not an owner remembered
    // from the calls above. The shorthands do not check for that, so they raise.
    host.Unregister<ItemModelOwner>();
    EXPECT_EQ(DomainUtil::get_ItemModelOwner(), nullptr);
    EXPECT_EQ(RaisedClass([] { DomainUtil::HasModel(1037000001); }), "NullReferenceException");
}
