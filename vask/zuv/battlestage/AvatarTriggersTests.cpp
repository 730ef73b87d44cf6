/*
 * Checks the trigger table in both directions, including the keys it must refuse, and the
 * namespaces under which the stage's script classes are registered. The first test walks its own
 * list of states beside the shared name table, so it also pins their order.
 */
#include <gtest/gtest.h>

#include <utility>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "vask/zuv/battlestage/AvatarTriggers.h"
#include "vask/zuv/battlestage/AvatarUIController.h"
#include "vask/zuv/battlestage/EffectControllerX.h"
#include "vask/zuv/battlestage/StageSkillBar.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"

using Kelto::testing::RaisedClass;
using namespace vask::zuv::battlestage;

// Each state is turned into its name and that name back into a state.
TEST(AvatarTriggersTest, TheTenActionsRoundTripThroughTheirTriggerNamesAndNoneHasNone)
{
    Kelto::Initialize();
    const AvatarState states[] = {AvatarState::READY,    AvatarState::ATTACK_1,  AvatarState::ATTACK_2,
                                  AvatarState::ATTACK_3, AvatarState::ATTACK_4,  AvatarState::ATTACK_5,
                                  AvatarState::RUN,      AvatarState::CELEBRATE, AvatarState::HURT,
                                  AvatarState::DRAMA_1};
    int32_t i = 0;
    for (AvatarState s : states)
    {
        System::String* name = AvatarTriggers::GetTriggerName(s);
        // The index moves on with each state, so a name attached to the wrong action fails even
        // though its round trip would succeed.
        EXPECT_EQ(name->ToUTF8(), LudraLiterals::kAvatarTriggerNames[i++]);
        EXPECT_EQ(AvatarTriggers::ForTriggerName(name), s);
    }
    // Ten entries in each map rule out extra ones beyond those just checked.
    EXPECT_EQ(AvatarTriggers::DATAS->get_Count(), 10);
    EXPECT_EQ(AvatarTriggers::MAPPING->get_Count(), 10);
    // NONE has no row in the table, so asking for its trigger must raise rather than return an
    // empty name.
    EXPECT_EQ(RaisedClass([] { AvatarTriggers::GetTriggerName(AvatarState::NONE); }), "KeyNotFoundException");
    EXPECT_EQ(RaisedClass([] { AvatarTriggers::ForTriggerName(Kelto::Str("Dance")); }), "KeyNotFoundException");
}

TEST(AvatarTriggersTest, TheStagesPrefabBehavioursAreGlobalClassesAndTheirKindsTheStages)
{
    Kelto::Initialize();
    const std::pair<Kelto::ScriptClass*, const char*> cases[] = {
        {Kelto::ClassOf<AvatarUIController>(), ""},
        {Kelto::ClassOf<AvatarAudioController>(), ""},
        {Kelto::ClassOf<BubbleInfo>(), ""},
        {Kelto::ClassOf<EffectControllerX>(), ""},
        {Kelto::ClassOf<StageSkillItemController>(), ""},
        {Kelto::ClassOf<StageSkillInteraction>(), "vask.zuv.battlestage"},
        {Kelto::ClassOf<BubbleType>(), "vask.zuv.battlestage"},
    };
    // EXPECT_STREQ compares the characters, not the pointers; the class name is added so that a
    // failure tells which case broke.
    for (const auto& [k, nameSpace] : cases)
        EXPECT_STREQ(k->nameSpace.c_str(), nameSpace) << k->name.c_str();
}
