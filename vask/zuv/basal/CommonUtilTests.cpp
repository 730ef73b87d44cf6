#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Tests/KeltoTestSupport.h"
#include "vask/zuv/basal/CommonUtil.h"

using vask::zuv::basal::CommonUtil;
using vask::zuv::basal::CResult;
using vask::zuv::basal::SimpleCResult;

namespace
{
class InvokeAsyncTest : public ::testing::Test
{
protected:
    void SetUp() override { Kelto::Initialize(); }
};

// The work waits at the gate so that the test sees the result unfinished.
std::atomic<bool> g_Gate{false};

void WaitFinished(CResult* result)
{
    while (!result->get_IsFinished())
        std::this_thread::yield();
}
}  // namespace

TEST_F(InvokeAsyncTest, AFunctionsValueArrivesWithSucceed)
{
    g_Gate = false;
    auto* d = Kelto::Delegate<int32_t()>::FromLambda([] {
        while (!g_Gate)
            std::this_thread::yield();
        return int32_t{42};
    });
    auto* result = CommonUtil::InvokeAsync(d);
    EXPECT_FALSE(result->get_IsFinished());
    g_Gate = true;
    WaitFinished(result);
    EXPECT_TRUE(result->get_IsSucceed());
    EXPECT_FALSE(result->get_IsError());
    EXPECT_EQ(result->get_Result(), 42);
    EXPECT_EQ(*Kelto::Unbox<int32_t>(result->get_ResultObject()), 42);
}

TEST_F(InvokeAsyncTest, ActionsFinishEmptyAndRaisesFinishAsErrors)
{
    std::atomic<int32_t> seen{0};
    auto* action = Kelto::Delegate<void(int32_t)>::FromLambda([&seen](int32_t v) { seen = v; });
    SimpleCResult* done = CommonUtil::InvokeAsync(action, int32_t{5});
    WaitFinished(done);
    EXPECT_TRUE(done->get_IsSucceed());
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(done->get_Result(), nullptr);

    auto* raising = Kelto::Delegate<int32_t()>::FromLambda([]() -> int32_t {
        Kelto::Raise<System::InvalidOperationException>("table damaged");
    });
    auto* failed = CommonUtil::InvokeAsync(raising);
    WaitFinished(failed);
    EXPECT_TRUE(failed->get_IsError());
    EXPECT_FALSE(failed->get_IsSucceed());
}

TEST_F(InvokeAsyncTest, SettableResultFlags)
{
    SimpleCResult* r = Kelto::New<SimpleCResult>(System::String::FromUTF8("v"));
    EXPECT_FALSE(r->get_IsFinished());
    r->SetError();
    EXPECT_TRUE(r->get_IsFinished());
    EXPECT_FALSE(r->get_IsSucceed());
    r->Dispose();
    EXPECT_EQ(r->get_Result(), nullptr);
    EXPECT_TRUE(r->get_IsFinished());
}
