#include <gtest/gtest.h>

#include <string>

#include "Runtime/Kelto/Runtime/KeltoStackTrace.h"
#include "Runtime/Kelto/System/Diagnostics/StackTrace.h"
#include "Runtime/Kelto/System/Object.h"

namespace
{
// Three script methods deep, the innermost raising; noinline keeps each a
// frame of its own as script code calling script code would be.
class TraceChain : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(__attribute__((noinline)) static void, Outer, (int32_t depth));
    KELTO_METHOD_DECL(__attribute__((noinline)) void, Middle, (System::String* text));
    KELTO_METHOD_DECL(__attribute__((noinline)) static void, Inner, ());
    KELTO_METHOD_DECL(__attribute__((noinline)) virtual int32_t, Overridable, ()) { return 1; }
    static System::Diagnostics::StackTrace* s_Captured;
};
System::Diagnostics::StackTrace* TraceChain::s_Captured = nullptr;
int g_InnerLine = 0;

class TraceChainChild : public TraceChain
{
    KELTO_SCRIPT_CLASS(TraceChain)
public:
    KELTO_METHOD_DECL(__attribute__((noinline)) int32_t, Overridable, ()) override;
};

void TraceChain::Outer(int32_t depth)
{
    TraceChain* self = Kelto::New<TraceChain>();
    self->Middle(Kelto::Str(std::to_string(depth)));
    asm volatile("");  // keeps the call a call, not a jump
}
void TraceChain::Middle(System::String* text)
{
    if (text != nullptr)
        Inner();
    asm volatile("");
}
void TraceChain::Inner()
{
    // One line: with line tables alone, code inlined from a header is placed
    // at the last line of the method's own file before it.
    g_InnerLine = __LINE__; Kelto::Raise<System::InvalidOperationException>("deep");
}
int32_t TraceChainChild::Overridable()
{
    TraceChain::s_Captured = Kelto::New<System::Diagnostics::StackTrace>(0, true);
    asm volatile("");
    return 2;
}
}  // namespace

KELTO_DEFINE_NAMED(TraceChain, "Tests.Trace", "TraceChain")
KELTO_DEFINE_NAMED(TraceChainChild, "Tests.Trace", "TraceChainChild")

namespace
{
class KeltoStackTraceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Kelto::Initialize();
        Kelto::ClassOf<TraceChain>();
        Kelto::ClassOf<TraceChainChild>();
    }
};

System::Exception* RaiseThreeDeep()
{
    try
    {
        TraceChain::Outer(3);
    }
    catch (const Kelto::ScriptThrow& e)
    {
        return e.Get();
    }
    return nullptr;
}

TEST_F(KeltoStackTraceTest, RaisedExceptionRecordsItsScriptFramesInnermostFirst)
{
    System::Exception* e = RaiseThreeDeep();
    ASSERT_NE(e, nullptr);
    System::Diagnostics::StackTrace* trace = Kelto::New<System::Diagnostics::StackTrace>(e, true);
    ASSERT_EQ(trace->get_FrameCount(), 3);
    const char* names[] = {"Inner", "Middle", "Outer"};
    for (int i = 0; i < 3; ++i)
    {
        System::Diagnostics::StackFrame* frame = trace->GetFrame(i);
        EXPECT_STREQ(frame->GetMethod()->name.c_str(), names[i]);
        ASSERT_NE(frame->GetFileName(), nullptr) << names[i];
        EXPECT_EQ(frame->GetFileName()->ToUTF8(), "Runtime/Kelto/Runtime/KeltoStackTraceTests.cpp");
        EXPECT_GT(frame->GetFileLineNumber(), 0);
    }
    EXPECT_EQ(trace->GetFrame(0)->GetFileLineNumber(), g_InnerLine);
    EXPECT_EQ(trace->GetFrame(3), nullptr);
}

TEST_F(KeltoStackTraceTest, RawTraceNamesClassMethodParametersAndPlace)
{
    System::Exception* e = RaiseThreeDeep();
    ASSERT_NE(e, nullptr);
    std::string text = e->get_StackTrace()->ToUTF8();
    std::string inner = "  at Tests.Trace.TraceChain:Inner() [0x";
    EXPECT_EQ(text.rfind(inner, 0), 0u) << text;
    std::string innerPlace = "] in: Runtime/Kelto/Runtime/KeltoStackTraceTests.cpp:" + std::to_string(g_InnerLine) + "\n";
    EXPECT_NE(text.find(innerPlace), std::string::npos) << text;
    EXPECT_NE(text.find("\n  at Tests.Trace.TraceChain:Middle(String) [0x"), std::string::npos) << text;
    EXPECT_NE(text.find("\n  at Tests.Trace.TraceChain:Outer(Int32) [0x"), std::string::npos) << text;
    // Read twice, formatted once.
    EXPECT_EQ(e->get_StackTrace(), e->get_StackTrace());
}

TEST_F(KeltoStackTraceTest, RaisingAgainKeepsThePlaceOfTheFault)
{
    System::Exception* e = RaiseThreeDeep();
    ASSERT_NE(e, nullptr);
    try
    {
        Kelto::Throw(e);
    }
    catch (const Kelto::ScriptThrow&)
    {
    }
    EXPECT_EQ(Kelto::New<System::Diagnostics::StackTrace>(e, false)->get_FrameCount(), 3);
}

TEST_F(KeltoStackTraceTest, CurrentStackSeesVirtualOverridesAndSkipsFrames)
{
    TraceChain* object = Kelto::New<TraceChainChild>();
    EXPECT_EQ(object->Overridable(), 2);
    ASSERT_NE(TraceChain::s_Captured, nullptr);
    ASSERT_GE(TraceChain::s_Captured->get_FrameCount(), 1);
    const Kelto::ScriptMethod* m = TraceChain::s_Captured->GetFrame(0)->GetMethod();
    EXPECT_STREQ(m->name.c_str(), "Overridable");
    EXPECT_STREQ(m->klass->name.c_str(), "TraceChainChild");
    EXPECT_EQ(Kelto::New<System::Diagnostics::StackTrace>(0, true)->get_FrameCount(), 0);  // no script frame here
}

TEST_F(KeltoStackTraceTest, FramesWithoutFileInfoCarryNoFile)
{
    System::Exception* e = RaiseThreeDeep();
    System::Diagnostics::StackTrace* trace = Kelto::New<System::Diagnostics::StackTrace>(e, false);
    ASSERT_EQ(trace->get_FrameCount(), 3);
    EXPECT_EQ(trace->GetFrame(0)->GetFileName(), nullptr);
    EXPECT_EQ(Kelto::New<System::Diagnostics::StackTrace>(Kelto::New<System::Exception>(), true)->get_FrameCount(), 0);
}
}  // namespace
