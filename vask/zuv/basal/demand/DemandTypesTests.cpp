/*
 * Tests the demand-type owner and the binary form of the system errors. A test host supplies the
 * table text in place of real configuration, and constructing the owner is what reads it. Good
 * tables are checked through both lookups and bad ones by the exception class they raise. The
 * system errors are written one after another and read back through one moving window.
 */
#include <gtest/gtest.h>

#include <string>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/core/BytesList.h"
#include "vask/zuv/basal/demand/DemandTypes.h"
#include "vask/zuv/basal/demand/ZuvMainDemandLiterals.h"

using Kelto::testing::RaisedClass;
using vask::zuv::main::DemandTypeModelOwner;
using vask::zuv::main::SystemErrorModel;

TEST(DemandTypesTest, ATypeIsFoundByIdAndByNameAsOneObject)
{
    vask::zuv::testing::DomainTestHost host;
    // The table must be in the host before the owner is created, because the constructor reads it
    // straight away.
    host.AddTable(LudraLiterals::kDemandTypeTableName,
                  R"({"ModelList": [)"
                  R"({"ItemID": 1, "Type": "COST_DEMAND", "Desc": "cost", "Tip": "Not enough"},)"
                  R"({"ItemID": 2, "Type": "LEVEL_DEMAND", "Desc": "level", "Tip": "Level too low"}]})");
    auto* owner = Kelto::New<DemandTypeModelOwner>();
    ASSERT_TRUE(owner->HasModel(1));
    // Compares pointers: the two keys must lead to the same object, not to equal copies.
    EXPECT_EQ(owner->GetModel(1), owner->GetModel(Kelto::Str("COST_DEMAND")));
    EXPECT_EQ(owner->GetModel(2)->Tip->ToUTF8(), "Level too low");
    EXPECT_EQ(owner->GetModel(Kelto::Str("LEVEL_DEMAND"))->ItemID, 2);
    EXPECT_FALSE(owner->HasModel(3));
    EXPECT_FALSE(owner->HasModel(Kelto::Str("OTHER")));
    EXPECT_FALSE(owner->HasModel(nullptr));
    EXPECT_EQ(RaisedClass([&] { owner->GetModel(9); }), "KeyNotFoundException");
}

// The cases are a missing table, a JSON null, a repeated id, a repeated type name, a row without a
// type name and an id that is not a number. In the third, the row "B" is refused because id 1
// already belongs to "A".
TEST(DemandTypesTest, ATableThatCannotGiveEveryRowUnderBothKeysIsRefused)
{
    const struct
    {
        const char* table;  // none: the store lacks it
        const char* raised;
    } cases[] = {
        {nullptr, "ArgumentException"},
        {"null", "ArgumentException"},
        {R"({"ModelList": [{"ItemID": 1, "Type": "A"}, {"ItemID": 1, "Type": "B"}]})", "ArgumentException"},
        {R"({"ModelList": [{"ItemID": 1, "Type": "A"}, {"ItemID": 2, "Type": "A"}]})", "ArgumentException"},
        {R"({"ModelList": [{"ItemID": 1}]})", "ArgumentException"},
        {R"({"ModelList": [{"ItemID": "x", "Type": "A"}]})", "ArgumentException"},
    };
    for (const auto& c : cases)
    {
        // A host per case, so that a table added for one case is not there for the next; the first
        // case depends on finding none.
        vask::zuv::testing::DomainTestHost host;
        if (c.table != nullptr)
            host.AddTable(LudraLiterals::kDemandTypeTableName, c.table);
        EXPECT_EQ(RaisedClass([] { Kelto::New<DemandTypeModelOwner>(); }), c.raised) << (c.table ? c.table : "none");
    }
}

TEST(DemandTypesTest, SystemErrorsStoredOneAfterAnotherReadBackInTurn)
{
    vask::zuv::testing::DomainTestHost host;
    auto* bytes = Kelto::New<vask::core::BytesList>();
    for (int32_t code : {1001, 1002})
    {
        auto* error = Kelto::New<SystemErrorModel>();
        error->set_ItemID(code);
        error->set_Desc(Kelto::Str("code " + std::to_string(code)));
        bytes->AddAll(error->Serialize());
    }
    vask::core::ByteArray* array = bytes->ToByteArray();
    // The window starts over the whole array. Both reads share it, so the second one begins where
    // the first record ended.
    vask::core::ArraySegment window{array, 0, array->m_Length};
    for (int32_t code : {1001, 1002})
    {
        auto* error = Kelto::New<SystemErrorModel>();
        error->Deserialize(window);
        EXPECT_EQ(error->get_ItemID(), code);
        EXPECT_EQ(error->get_Desc()->ToUTF8(), "code " + std::to_string(code));
        // Lengths are not negative, so a sum of 0 means that alias and name are both empty.
        EXPECT_EQ(error->get_Alias()->get_Length() + error->get_Name()->get_Length(), 0);
        EXPECT_EQ(static_cast<int32_t>(error->get_ItemType()), 0);
    }
    // The two reads together must use up the array exactly: the offset stands at its end and no
    // bytes are left.
    EXPECT_EQ(window.offset, array->m_Length);
    EXPECT_EQ(window.count, 0);
}
