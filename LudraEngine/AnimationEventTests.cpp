/*
 * Checks a new event's defaults and the errors logged by its sender getters. The fixture starts
 * the script runtime, registers the internal calls and installs a log preprocessor that collects
 * messages in a global list, which the tests then count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/AnimationEvent.h"
#include "Runtime/Scripting/KeltoManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"

namespace
{
// Global because the preprocessor is a plain function pointer and cannot carry the fixture; it
// outlives each test, hence the clearing in SetUp.
std::vector<std::string> g_EventLog;

void RecordEventLog(const std::string& condition, std::string&, std::string&, int, std::string&, int*, int32_t, int32_t)
{
    g_EventLog.push_back(condition);
}

class AnimationEventTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Kelto::Initialize();
        RegisterAllStrippedInternalCalls();
        g_EventLog.clear();
        RegisterLogPreprocessor(&RecordEventLog);
    }
    // Unhooks the recorder, so that messages logged after the test are not added to the list.
    void TearDown() override { RegisterLogPreprocessor(nullptr); }
};
}  // namespace

TEST_F(AnimationEventTest, ANewEventIsEmptyAndItsStringParameterIsAlsoItsData)
{
    using LudraEngine::AnimationEvent;
    AnimationEvent* event = Kelto::New<AnimationEvent>();
    EXPECT_EQ(event->get_functionName()->ToUTF8(), "");
    EXPECT_EQ(event->get_stringParameter()->ToUTF8(), "");
    EXPECT_EQ(event->get_objectReferenceParameter(), nullptr);
    EXPECT_FALSE(event->get_isFiredByLegacy());
    EXPECT_FALSE(event->get_isFiredByAnimator());
    // Both names share one field, so a write through data must show in stringParameter.
    event->set_data(Kelto::Str("left foot"));
    EXPECT_EQ(event->get_stringParameter()->ToUTF8(), "left foot");
    event->set_messageOptions(LudraEngine::SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(event->get_messageOptions(), LudraEngine::SendMessageOptions::DontRequireReceiver);
    // None of the calls above may log, the two isFiredBy queries included.
    EXPECT_TRUE(g_EventLog.empty());
}

TEST_F(AnimationEventTest, ReadingWhatTheOtherKindOfAnimationFiresLogsAndAnswersWhatItHolds)
{
    using LudraEngine::AnimationEvent;
    using LudraEngine::AnimationEventSource;
    struct Case
    {
        AnimationEventSource source;
        size_t logged;  // by the state, then by the animator's two records
    };
    // The state getter adds one error unless the source is Legacy, the animator getters two unless
    // it is Animator: NoSource 1 + 2 = 3, Legacy 0 + 2 = 2, Animator 1 + 0 = 1.
    for (const Case& c : {Case{AnimationEventSource::NoSource, 3}, Case{AnimationEventSource::Legacy, 2},
                          Case{AnimationEventSource::Animator, 1}})
    {
        // Without this the counts would add up over the cases to 3, 5 and 6.
        g_EventLog.clear();
        AnimationEvent* event = Kelto::New<AnimationEvent>();
        event->m_Source = c.source;
        // A nonzero mark, to tell the stored record from a blank one returned after an error.
        event->m_AnimatorStateInfo.m_FullPath = 99;
        // Each sender getter is called exactly once per case, since the expected count depends on
        // it.
        EXPECT_EQ(event->get_animationState(), nullptr);
        EXPECT_EQ(event->get_animatorStateInfo().m_FullPath, 99);
        EXPECT_EQ(event->get_animatorClipInfo().m_ClipInstanceID, 0);
        EXPECT_EQ(g_EventLog.size(), c.logged) << int(c.source);
        EXPECT_EQ(event->get_isFiredByLegacy(), c.source == AnimationEventSource::Legacy);
        EXPECT_EQ(event->get_isFiredByAnimator(), c.source == AnimationEventSource::Animator);
    }
}
