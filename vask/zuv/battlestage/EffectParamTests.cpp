/*
 * Follows one EffectParam from its fresh state through slot writes and bad indices to two added
 * sounds.
 */
#include <gtest/gtest.h>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "vask/zuv/battlestage/EffectParam.h"

using namespace vask::zuv::battlestage;
using Kelto::testing::RaisedClass;

namespace
{
class EffectParamTest : public ::testing::Test
{
protected:
    // Runs before each test, since the script objects and strings made below need the runtime to
    // be up.
    void SetUp() override { Kelto::Initialize(); }
};
}  // namespace

TEST_F(EffectParamTest, FourSlotsStartEmptyAndSoundsListInCallOrderOnceTheFirstIsAdded)
{
    auto* param = Kelto::New<EffectParam>();
    EXPECT_FALSE(param->get_Mirror());
    EXPECT_FALSE(param->get_IsNoReversal());
    EXPECT_FALSE(param->HasAudio());
    // Null is expected here rather than an empty list, because HasAudio tests the pointer and not
    // the count.
    EXPECT_EQ(param->get_AudioParamList(), nullptr);
    for (int32_t i = 0; i < EffectParam::kSlots; ++i)
    {
        EXPECT_EQ(param->GetPos(i).x, 0.0f) << i;
        EXPECT_EQ(param->GetPos(i).y, 0.0f) << i;
        EXPECT_EQ(param->GetTarget(i), nullptr) << i;
    }
    // Both values are exact in binary floating point, so the comparisons need no tolerance.
    // Reading slot 2 afterwards shows that the write stayed in its own slot.
    param->SetPos(3, LudraEngine::Vector2(1.5f, -2.0f));
    EXPECT_EQ(param->GetPos(3).x, 1.5f);
    EXPECT_EQ(param->GetPos(3).y, -2.0f);
    EXPECT_EQ(param->GetPos(2).x, 0.0f);
    // -1 and 4 lie just beyond either end. One getter on the points and one setter on the
    // transforms cover both arrays.
    for (int32_t outside : {-1, EffectParam::kSlots})
    {
        EXPECT_EQ(RaisedClass([&] { param->GetPos(outside); }), "IndexOutOfRangeException") << outside;
        EXPECT_EQ(RaisedClass([&] { param->SetTarget(outside, nullptr); }), "IndexOutOfRangeException") << outside;
    }

    param->AddAudio(Kelto::Str("boom"), 250);
    param->AddAudio(Kelto::Str("hiss"), 0);
    // An ASSERT, since going on with a null list would crash in the lines that read it.
    ASSERT_TRUE(param->HasAudio());
    ASSERT_EQ(param->get_AudioParamList()->get_Count(), 2);
    EXPECT_EQ(param->get_AudioParamList()->get_Item(0)->Name->ToUTF8(), "boom");
    EXPECT_EQ(param->get_AudioParamList()->get_Item(0)->Delay, 250);
    EXPECT_EQ(param->get_AudioParamList()->get_Item(1)->Name->ToUTF8(), "hiss");
}
