/*
 * Checks that the drama group and scene tables, parsed from JSON text, keep their row order,
 * resolve ids and turn "Type" names into criteria and actions. Two tests parse their text straight
 * into owners with JsonUtil. The last one registers tables with the host and reads them through
 * DramaTables, because it also looks at what a failed read logs. Each test creates the host and
 * adds the test kinds before it parses, since the rows name TEST_FLAG and TEST_STEP.
 */
#include <gtest/gtest.h>

#include <string>

#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "Tests/vask/zuv/drama/DramaTestKinds.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/drama/DramaManager.h"
#include "vask/zuv/drama/DramaModels.h"
#include "vask/zuv/drama/ZuvDramaLiterals.h"
#include "vask/zuv/util/JsonUtil.h"

KELTO_DEFINE_NAMED(vask::zuv::testing::drama::FlagCriteria, "Tests", "DramaFlagCriteria")
KELTO_DEFINE_NAMED(vask::zuv::testing::drama::StepAction, "Tests", "DramaStepAction")

namespace
{
namespace L = LudraLiterals;
using namespace vask::zuv::drama;
using vask::zuv::basal::domain::Gender;
using vask::zuv::testing::DomainTestHost;
using vask::zuv::util::JsonUtil;

// Id 7 stands at places 0 and 2, so a lookup by place and one by id give different rows. The first
// row claims _Index 5 at place 0, which would show if the given value were kept.
constexpr const char* kGroups = R"({"ModelList":[
  {"ID":7,"Desc":"first","CanBeSkipped":true,"_Index":5,
   "CriteriaInfoList":[{"Type":"TEST_FLAG","Param":{"ChallengeCampaign":{"ID":2}}}]},
  {"ID":8,"Desc":"second"},
  {"ID":7,"Desc":"third"}]})";

// Id 1 is used in group 7 and again in group 8, so the group lookup and the id lookup must
// disagree on it. The rows of group 7 run through LordGender absent, 0, 1 and 2.
constexpr const char* kScenes = R"({"ModelList":[
  {"ID":1,"GroupID":7,"Desc":"both"},
  {"ID":2,"GroupID":7,"Desc":"female","LordGender":0},
  {"ID":3,"GroupID":7,"Desc":"male","LordGender":1},
  {"ID":4,"GroupID":7,"Desc":"two","LordGender":2},
  {"ID":1,"GroupID":8,"Desc":"again",
   "ActionInfoList":[{"Type":"TEST_STEP","Delay":500,"Param":{"PlayAudio":{"AudioName":"a"},"TriggerAvatar":{"Duration":3}}},
                     {"Type":"PLAY_AUDIO","Param":{"PlayAudio":{"AudioName":"click"}}}]}]})";

TEST(DramaRows, GroupsKeepTheirPlacesWhileTheLaterOfAnIdIsFoundByIt)
{
    DomainTestHost host;
    vask::zuv::testing::drama::AddTestKinds();
    Kelto::Ref owner = JsonUtil::ToObject<ZuvDramaGroupModelOwner>(Kelto::Str(kGroups));
    ASSERT_NE(owner.Get(), nullptr);
    ASSERT_EQ(owner->get_Count(), 3);
    EXPECT_EQ(owner->GetGroup(0)->get__Index(), 0) << "a given _Index is overwritten by the row's place";
    EXPECT_EQ(owner->GetGroup(2)->get__Index(), 2);
    EXPECT_EQ(owner->GetGroupByID(7), owner->GetGroup(2)) << "the later row of an id is found by it";
    EXPECT_EQ(owner->GetGroup(0)->get_ID(), 7) << "both rows of id 7 keep their places";
    EXPECT_EQ(owner->GetGroupByID(99), nullptr);
    // With three rows, -1 and 3 lie just outside the range and 0 and 2 are its ends.
    for (auto [index, has] : {std::pair{-1, false}, std::pair{0, true}, std::pair{2, true}, std::pair{3, false}})
        EXPECT_EQ(owner->HasGroup(index), has) << index;

    ZuvDramaGroupModel* first = owner->GetGroup(0);
    EXPECT_TRUE(first->get_CanBeSkipped());
    // The two reads give different lists holding the same criterion object, so a change to that
    // object shows through both lists.
    CriteriaInfos* a = first->get_CriteriaInfoList();
    CriteriaInfos* b = first->get_CriteriaInfoList();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b) << "each read is a list of its own";
    ASSERT_EQ(b->get_Count(), 1);
    EXPECT_EQ(a->get_Item(0), b->get_Item(0));
    EXPECT_EQ(a->get_Item(0)->get_Type()->ToUTF8(), "TEST_FLAG");
    EXPECT_EQ(a->get_Item(0)->get_Param()->ChallengeCampaign->ID, 2);
    EXPECT_EQ(owner->GetGroup(1)->GetCriteriaInfos(), nullptr) << "a row without criteria has no list";
}

TEST(DramaRows, ScenesFollowTheirGroupInTableOrderAndTheLordsGender)
{
    DomainTestHost host;
    vask::zuv::testing::drama::AddTestKinds();
    Kelto::Ref owner = JsonUtil::ToObject<ZuvDramaModelOwner>(Kelto::Str(kScenes));
    ASSERT_NE(owner.Get(), nullptr);
    ZuvDramaModelOwner::Models* seven = owner->GetModelsByGroupID(7);
    ASSERT_NE(seven, nullptr);
    ASSERT_EQ(seven->get_Count(), 4);
    EXPECT_EQ(seven->get_Item(0)->get_Desc()->ToUTF8(), "both") << "the first row of id 1 stays in its group";
    EXPECT_EQ(owner->GetModel(1)->get_Desc()->ToUTF8(), "again") << "the later row of an id is found by it";
    EXPECT_EQ(owner->GetModelsByGroupID(9), nullptr);
    // The table has five rows but four distinct ids, and the list counts 4: the repeated id 1
    // takes one entry.
    EXPECT_EQ(owner->get_ModelList()->get_Count(), 4);

    // LordGender: absent and 2 both, 0 female, 1 male.
    const char* expected[4] = {"FM", "F", "M", "FM"};
    // F is tried before M, so a scene for both reads "FM" and one with LordGender 0 reads "F".
    for (int32_t i = 0; i < 4; ++i)
    {
        std::string plays;
        if (seven->get_Item(i)->CheckLordGender(Gender::FEMALE))
            plays += "F";
        if (seven->get_Item(i)->CheckLordGender(Gender::MALE))
            plays += "M";
        EXPECT_EQ(plays, expected[i]) << seven->get_Item(i)->get_Desc()->ToUTF8();
    }

    // Each action row makes a new action with its delay.
    ActionInfos* actions = owner->GetModel(1)->GetActionInfos();
    ASSERT_EQ(actions->get_Count(), 2);
    DramaAction* one = actions->get_Item(0)->CreateAction();
    EXPECT_NE(one, actions->get_Item(0)->CreateAction());
    EXPECT_EQ(one->get_Delay(), 500);
    EXPECT_EQ(actions->get_Item(1)->GetKind(), DramaActionType::PLAY_AUDIO);
    EXPECT_NE(Kelto::Cast<PlayAudioDramaAction>(actions->get_Item(1)->CreateAction()), nullptr);
}

TEST(DramaRows, AnUnknownKindFailsItsTableWithOneError)
{
    DomainTestHost host;
    vask::zuv::testing::drama::AddTestKinds();
    host.AddTable(L::kDramaTableName, R"({"ModelList":[{"ID":1,"GroupID":1,"ActionInfoList":[{"Type":"NO_SUCH_KIND"}]}]})");
    host.AddTable(L::kDramaGroupTableName, kGroups);
    // Cleared right before the read, so lines logged while the host was set up are not counted.
    testlog::Clear();
    EXPECT_EQ(DramaTables::ReadScenes(), nullptr);
    int errors = 0;
    // A line adds 1 only if it names both the table and the bad kind; other log lines add 0.
    for (const std::string& line : testlog::Lines())
        errors += line.find(L::kDramaTableName) != std::string::npos && line.find("NO_SUCH_KIND") != std::string::npos;
    EXPECT_EQ(errors, 1);
    // The groups are read after the scenes have failed, which shows that one bad table does not
    // take the other down with it.
    ZuvDramaGroupModelOwner* groups = DramaTables::ReadGroups();
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups->get_Count(), 3);
    EXPECT_THROW(DramaActionType::ForName(Kelto::Str("NO_SUCH_KIND")), Kelto::ScriptThrow);
    EXPECT_THROW(DramaActionType::Create(14, Kelto::Str("ANOTHER"), nullptr), Kelto::ScriptThrow) << "an id taken";
}
}  // namespace
