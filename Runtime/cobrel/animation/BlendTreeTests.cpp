#include <gtest/gtest.h>

#include "Runtime/cobrel/animation/BlendTree.h"
#include "Runtime/cobrel/animation/MotionOutput.h"

using namespace cobrel::animation;

TEST(BlendTreeRecordTest, NewRecordsHoldTheirDefaults)
{
    const BlendTreeNodeConstant node;
    EXPECT_EQ(node.m_BlendType, uint32_t(kSimple1D));
    EXPECT_EQ(node.m_BlendEventID, kNoParameter);
    EXPECT_EQ(node.m_BlendEventYID, kNoParameter);
    EXPECT_EQ(node.m_ClipID, kNoClip);
    EXPECT_EQ(node.m_Duration, 0.0f);
    EXPECT_TRUE(node.m_Blend1dData.IsNull() && node.m_ChildIndices.IsNull());

    const BlendTreeNodeOutput output;
    EXPECT_EQ(output.m_ClipID, 0u);
    EXPECT_EQ(output.m_SpeedScale, 1.0f);

    const MotionOutput motion;
    EXPECT_EQ(motion.m_DeltaTime, 0.0f);
    EXPECT_EQ(motion.m_TargetX, math::xform());
    EXPECT_EQ(motion.m_PrevMotionX, math::xform());
    EXPECT_EQ(motion.m_PivotXZWeight, 0.0f);
    EXPECT_EQ(alignof(MotionOutput), 16u);
}
