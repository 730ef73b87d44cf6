/*
 * Checks guides and steps read from JSON text, and the parsing of the stored pairs. Twelve makes a
 * new guide at each call, since InitProgress, DoNext and CheckLevel change the one they are called
 * on. Every test sets up a DomainTestHost first, and the level test changes the player's level
 * through it. The Lua rules are not asked here.
 */
#include <gtest/gtest.h>

#include <string>

#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/zuv/guide/GuideModel.h"
#include "vask/zuv/util/JsonUtil.h"

namespace
{
using namespace vask::zuv::basal;
using vask::zuv::testing::DomainTestHost;

// Guide 12 of five main steps (1201 ...), with the default steps given.
Guide* Twelve(const char* defaults = "[]", int32_t completeProgress = 4, int32_t completedLevel = 0)
{
    // defaults is pasted in as JSON, so it must be a whole array such as [701,702].
    return vask::zuv::util::JsonUtil::ToObject<Guide>(Kelto::Str(
        std::string(R"({"ID":12,"StepIDs":[1201,1202,1203,1204,1205],"DefaultStepIDs":)") + defaults +
        R"(,"CompleteProgress":)" + std::to_string(completeProgress) + R"(,"CompletedLevel":)" +
        std::to_string(completedLevel) + "}"));
}

TEST(Guide, RestoresItsSavedValueAndSavesItsState)
{
    DomainTestHost host;
    Kelto::Ref fresh = Twelve();
    // A guide that was never restored is UNSTART from its Ctor, and step 0 means that none is
    // shown.
    EXPECT_EQ(fresh->get_State(), GuideState::UNSTART);
    EXPECT_EQ(fresh->Change2RemoteDB()->ToUTF8(), "12,-2");
    EXPECT_EQ(fresh->get_CurStepID(), 0);

    // value, default steps -> state, progress, saved text
    struct Case
    {
        int32_t value;
        const char* defaults;
        GuideState state;
        int32_t progress;
        const char* saved;
    };
    // Value 2 is below 4 - 1, so index 3 comes next; with a default step the text is -1 although
    // progress is 3 already. Value 3 ends the guide after the range check and leaves progress 4,
    // while 4 fails that check and leaves 0.
    for (const Case& c : {Case{2, "[]", GuideState::UNDER_WAY, 3, "12,3"}, Case{2, "[9]", GuideState::STARTING, 3, "12,-1"},
                          Case{3, "[]", GuideState::END, 4, "12,99"}, Case{-1, "[9]", GuideState::STARTING, 0, "12,-1"},
                          Case{99, "[]", GuideState::END, 0, "12,99"}, Case{-2, "[]", GuideState::UNSTART, 0, "12,-2"},
                          // ruled: past the steps' list, or a negative value no state has
                          Case{4, "[]", GuideState::END, 0, "12,99"}, Case{5, "[]", GuideState::END, 0, "12,99"}, Case{-7, "[]", GuideState::END, 0, "12,99"}})
    {
        Kelto::Ref guide = Twelve(c.defaults);
        guide->InitProgress(c.value);
        EXPECT_EQ(guide->get_State(), c.state) << c.value << " " << c.defaults;
        EXPECT_EQ(guide->get_Progress(), c.progress) << c.value << " " << c.defaults;
        EXPECT_EQ(guide->Change2RemoteDB()->ToUTF8(), c.saved) << c.value << " " << c.defaults;
    }
}

TEST(Guide, PlaysItsDefaultStepsThenItsMainStepsToItsEnd)
{
    DomainTestHost host;
    Kelto::Ref guide = Twelve("[701,702]");
    // The state is set by hand, as DoNext changes nothing on a guide that is UNSTART and still has
    // main steps, and the loop would not end.
    guide->set_State(GuideState::STARTING);
    std::string shown;
    while (guide->get_State() != GuideState::END)
    {
        shown += std::to_string(guide->get_CurStepID()) + " ";
        guide->DoNext();
    }
    // Seven calls of DoNext: the second leaves the default steps, the seventh takes progress to 5
    // and ends the guide.
    EXPECT_EQ(shown, "701 702 1201 1202 1203 1204 1205 ");
    EXPECT_EQ(guide->get_CurStepID(), 0);

    // A guide resumed at its third step replays its default steps first.
    Kelto::Ref resumed = Twelve("[701]");
    // The saved 1 says that 1202 is finished, so progress is 2 and 1203 waits behind the default
    // step 701.
    resumed->InitProgress(1);
    EXPECT_EQ(resumed->get_CurStepID(), 701);
    resumed->DoNext();
    EXPECT_EQ(resumed->get_CurStepID(), 1203);
    EXPECT_EQ(resumed->Change2RemoteDB()->ToUTF8(), "12,2");
}

TEST(Guide, EndsUnplayedAtItsCompletedLevel)
{
    DomainTestHost host;
    Kelto::Ref never = Twelve("[]", 4, 0);
    Kelto::Ref atTen = Twelve("[]", 4, 10);
    // One level below the limit must change nothing; the limit itself already ends the guide.
    host.level = 9;
    never->CheckLevel();
    atTen->CheckLevel();
    EXPECT_EQ(atTen->get_State(), GuideState::UNSTART);
    host.level = 10;
    never->CheckLevel();
    atTen->CheckLevel();
    EXPECT_EQ(atTen->get_State(), GuideState::END);
    // A level far above zero shows that a CompletedLevel of 0 is not compared at all.
    host.level = 80;
    never->CheckLevel();
    EXPECT_EQ(never->get_State(), GuideState::UNSTART);
}

TEST(GuideStep, ReadsItsDisplayTypeAndItsSaveText)
{
    DomainTestHost host;
    Kelto::Ref step = vask::zuv::util::JsonUtil::ToObject<GuideStep>(Kelto::Str(
        R"({"ID":1201,"Save":"TRUE","DisplayType":"FINGER_GUIDE","OperationParam":["1","2"],)"
        R"("GuideStepParam":{"Introduce":{"X":100,"Y":-50,"Content":"Tap here"}}})"));
    EXPECT_EQ(step->GetDisplayType(), GuideDisplayType::FINGER_GUIDE);
    EXPECT_TRUE(step->get_SaveStep());
    EXPECT_EQ(step->OperationParam->get_Count(), 2);
    EXPECT_EQ(step->GuideStepParam->Introduce->X, 100.0f);
    // Case does not matter, and blanks around the word are accepted.
    for (auto [save, expected] :
         {std::pair{"false", false}, std::pair{"False", false}, std::pair{"true", true}, std::pair{" TRUE ", true}})
    {
        step->Save = Kelto::Str(save);
        EXPECT_EQ(step->get_SaveStep(), expected) << save;
    }
    step->Save = nullptr;
    EXPECT_FALSE(step->get_SaveStep());
    // A text that is no boolean throws, whereas the null above reads as false.
    step->Save = Kelto::Str("yes");
    EXPECT_THROW(step->get_SaveStep(), Kelto::ScriptThrow);
    step->DisplayType = Kelto::Str("POINTER");
    EXPECT_THROW(step->GetDisplayType(), Kelto::ScriptThrow);
}

TEST(GuideRemoteData, ReadsPairsUntilAPartIsNoNumber)
{
    DomainTestHost host;
    struct Case
    {
        const char* text;
        const char* pairs;
        int errors;
    };
    // In 12,3,x,4,5,6 the pair before x stays and nothing after it is read. In 12,99999999999 the
    // value overflows, so 12 is left without one and no pair is stored.
    for (const Case& c : {Case{"", "", 0}, Case{"12,3,7,-2", "7=-2;12=3;", 0}, Case{"12,3,7", "12=3;", 0},
                          Case{"12,3,x,4,5,6", "12=3;", 1}, Case{"12,99999999999", "", 1}, Case{"12,3,12,99", "12=99;", 0}})
    {
        // Lines logged by an earlier case would otherwise be counted for this one.
        testlog::Clear();
        GuideRemoteData::Values* values = GuideRemoteData::Parse(Kelto::Str(c.text));
        std::string pairs;
        // Asking for the ids in a fixed order keeps the expected text independent of the
        // dictionary's own order, which is why 7 stands before 12.
        for (int32_t id : {7, 12})
        {
            int32_t value = 0;
            if (values->TryGetValue(id, value))
                pairs += std::to_string(id) + "=" + std::to_string(value) + ";";
        }
        EXPECT_EQ(pairs, c.pairs) << c.text;
        int errors = 0;
        // The words searched for are part of the message in Parse, so rewording it there breaks
        // this count. Each matching line adds 1.
        for (const std::string& line : testlog::Lines())
            errors += line.find("stored guide progress") != std::string::npos;
        EXPECT_EQ(errors, c.errors) << c.text;
    }
}
}  // namespace
