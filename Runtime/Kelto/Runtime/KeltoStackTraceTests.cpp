#include <gtest/gtest.h>
#include <link.h>

#include <cstring>
#include <functional>
#include <string>

#include "Runtime/Kelto/Runtime/KeltoStackTraceInternal.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Diagnostics/StackTrace.h"
#include "Runtime/Kelto/System/Object.h"

namespace
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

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

// Null references as optimised game code meets them (the test files are
// compiled without optimisation, so these methods ask for it): a null field
// read through a Ref, a null element of a list, a null parameter
// dereferenced in a callee inlined into the method, and a dereference two
// lines below an inlined callee that returned null. The line of each
// dereference is a constant beside it (a store of it the method made would
// be the compiler's to place after the faulting load). (The inlined ones
// keep an entry of their own as methods, which GCC warns may stop the
// inlining; it does not.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"

class NullPlaces : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    // Outside every namespace: it names its assembly itself.
    static constexpr const char* kKeltoAssembly = ::Kelto::kGameAssembly;
public:
    KELTO_MEMBER(NullPlaces*, leader);
    KELTO_MEMBER(int32_t, hp);
    KELTO_MEMBER(System::Collections::Generic::List<NullPlaces*>*, members);
    KELTO_METHOD_DECL(__attribute__((noinline, optimize("O2"))) int32_t, LeaderHp, ());
    KELTO_METHOD_DECL(__attribute__((noinline, optimize("O2"))) int32_t, FirstMemberHp, ());
    KELTO_METHOD_DECL(__attribute__((always_inline, optimize("O2"))) static int32_t, HpOf, (NullPlaces* unit));
    KELTO_METHOD_DECL(__attribute__((noinline, optimize("O2"))) int32_t, HpOfNobody, (NullPlaces* nobody));
    KELTO_METHOD_DECL(__attribute__((always_inline, optimize("O2"))) NullPlaces*, Find, (int32_t wanted));
    KELTO_METHOD_DECL(__attribute__((noinline, optimize("O2"))) int32_t, FoundHp, (int32_t wanted));
    KELTO_METHOD_DECL(__attribute__((noinline, optimize("O2"))) int32_t, Rank, ());
};

constexpr int kLeaderHpLine = __LINE__ + 3;
int32_t NullPlaces::LeaderHp()
{
    return leader->hp;
}
constexpr int kFirstMemberHpLine = __LINE__ + 4;
int32_t NullPlaces::FirstMemberHp()
{
    NullPlaces* first = members->get_Item(0);
    return first->hp + 1;
}
constexpr int kHpOfLine = __LINE__ + 3;
int32_t NullPlaces::HpOf(NullPlaces* unit)
{
    return unit->hp * 3;
}
int32_t NullPlaces::HpOfNobody(NullPlaces* nobody)
{
    return HpOf(nobody) + 2;
}
NullPlaces* NullPlaces::Find(int32_t wanted)
{
    if (hp == wanted)
        return this;
    return nullptr;
}
constexpr int kFoundHpLine = __LINE__ + 4;
int32_t NullPlaces::FoundHp(int32_t wanted)
{
    NullPlaces* found = Find(wanted);
    return found->hp + wanted;
}

#pragma GCC diagnostic pop
// Reads nothing of its object: raised at its entry, placed at its opening
// brace.
constexpr int kRankEntryLine = __LINE__ + 2;
int32_t NullPlaces::Rank()
{
    return 1;
}

// Not a script method: a null reference raised where no script frame is on
// the stack.
constexpr int kNativeHpLine = __LINE__ + 3;
__attribute__((noinline, optimize("O2"))) int32_t NativeHp(NullPlaces* unit)
{
    return unit->hp + 4;
}

KELTO_DEFINE_NAMED(TraceChain, "Tests.Trace", "TraceChain")
KELTO_DEFINE_NAMED(TraceChainChild, "Tests.Trace", "TraceChainChild")
KELTO_DEFINE_NAMED(NullPlaces, "Tests.Trace", "NullPlaces")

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

// The first line of each logged trace names the file and line of the
// dereference, not the runtime's header nor the line before the fault.
TEST_F(KeltoStackTraceTest, ANullReferenceIsPlacedAtTheGameLineOfItsDereference)
{
#if defined(__SANITIZE_THREAD__)
    // The exception leaves the fault handler by unwinding, and the thread
    // sanitizer runs that handler from frames of its own that cannot be
    // unwound through.
    GTEST_SKIP() << "a fault's exception cannot unwind through the thread sanitizer's signal frames";
#endif
    NullPlaces* unit = Kelto::New<NullPlaces>();
    unit->members = Kelto::New<System::Collections::Generic::List<NullPlaces*>>();
    unit->members->Add(nullptr);
    unit->hp = 5;
    struct Case
    {
        const char* what;
        std::function<void()> run;
        int line;
        const char* frame;
    };
    const Case cases[] = {
        {"a null field", [&] { unit->LeaderHp(); }, kLeaderHpLine, "  at Tests.Trace.NullPlaces:LeaderHp() [0x"},
        {"a null list element", [&] { unit->FirstMemberHp(); }, kFirstMemberHpLine, "  at Tests.Trace.NullPlaces:FirstMemberHp() [0x"},
        {"a null parameter in an inlined callee", [&] { unit->HpOfNobody(nullptr); }, kHpOfLine,
         "  at Tests.Trace.NullPlaces:HpOf(NullPlaces) [0x"},
        {"a null result of an inlined callee", [&] { unit->FoundHp(7); }, kFoundHpLine,
         "  at Tests.Trace.NullPlaces:FoundHp(Int32) [0x"},
        {"no script frame", [&] { NativeHp(nullptr); }, kNativeHpLine, "  at NativeHp("},
        {"a method reading nothing of its object", [&] { unit->Find(9)->Rank(); }, kRankEntryLine,
         "  at Tests.Trace.NullPlaces:Rank() [0x"},
    };
    for (const Case& c : cases)
    {
        std::string text;
        try
        {
            c.run();
            ADD_FAILURE() << c.what << ": nothing raised";
        }
        catch (const Kelto::ScriptThrow& e)
        {
            EXPECT_EQ(std::string(e.Get()->GetKeltoClass()->name.c_str()), "NullReferenceException") << c.what;
            text = e.Get()->get_StackTrace()->ToUTF8();
        }
        const std::string firstLine = text.substr(0, text.find('\n'));
        EXPECT_EQ(firstLine.rfind(c.frame, 0), 0u) << c.what << ":\n" << text;
        const std::string place =
            "] in: Runtime/Kelto/Runtime/KeltoStackTraceTests.cpp:" + std::to_string(c.line);
        EXPECT_NE(firstLine.find(place), std::string::npos) << c.what << ":\n" << text;
    }
    // The inlined callee's caller shows as the next frame, at its call.
    try
    {
        unit->HpOfNobody(nullptr);
    }
    catch (const Kelto::ScriptThrow& e)
    {
        const std::string text = e.Get()->get_StackTrace()->ToUTF8();
        EXPECT_NE(text.find("\n  at Tests.Trace.NullPlaces:HpOfNobody(NullPlaces) [0x"), std::string::npos) << text;
    }
}

// The traces name each function from the program's symbols sorted once;
// elfutils' own lookup, which reads the whole table each time, must give the
// same name and entry at every address of the program's code (in a function,
// between two, at an entry).
TEST_F(KeltoStackTraceTest, TheSortedSymbolsNameEachAddressAsElfutilsDoes)
{
    struct Code
    {
        uintptr_t from = 0, to = 0;
    } code;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            // The first object listed is the program.
            auto* range = static_cast<Code*>(out);
            for (int i = 0; i < info->dlpi_phnum && range->from == 0; ++i)
                if (info->dlpi_phdr[i].p_type == PT_LOAD && (info->dlpi_phdr[i].p_flags & PF_X) != 0)
                {
                    range->from = info->dlpi_addr + info->dlpi_phdr[i].p_vaddr;
                    range->to = range->from + info->dlpi_phdr[i].p_memsz;
                }
            return 1;
        },
        &code);
    ASSERT_LT(code.from, code.to);
    constexpr int kSamples = 400;
    int named = 0;
    for (int i = 0; i < kSamples; ++i)
    {
        const uintptr_t at = code.from + (code.to - code.from) / kSamples * i + uintptr_t(i % 7);
        uintptr_t sortedStart = 0, elfutilsStart = 0;
        const char* sorted = Kelto::NativeFunctionAt(reinterpret_cast<const void*>(at), sortedStart, true);
        const char* elfutils = Kelto::NativeFunctionAt(reinterpret_cast<const void*>(at), elfutilsStart, false);
        ASSERT_EQ(sorted == nullptr, elfutils == nullptr) << std::hex << at;
        if (sorted == nullptr)
            continue;
        ++named;
        EXPECT_STREQ(sorted, elfutils) << std::hex << at;
        EXPECT_EQ(sortedStart, elfutilsStart) << sorted;
    }
    EXPECT_GT(named, kSamples * 9 / 10);
    // A function's entry is its own.
    uintptr_t start = 0;
    const char* name = Kelto::NativeFunctionAt(reinterpret_cast<const void*>(&RaiseThreeDeep), start, true);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(start, reinterpret_cast<uintptr_t>(&RaiseThreeDeep));
    EXPECT_NE(std::strstr(name, "RaiseThreeDeep"), nullptr) << name;
}
}  // namespace
