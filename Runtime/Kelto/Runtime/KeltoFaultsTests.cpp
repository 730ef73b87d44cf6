// A null reference read through anywhere in script code raises
// NullReferenceException at the fault, again and again in one process; other
// faults still end the process with their signal.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "Runtime/Kelto/Runtime/KeltoFaults.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogWriter.h"

namespace
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

using System::Collections::Generic::Dictionary;
using System::Collections::Generic::List;

class FaultUnit : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, hp);
    KELTO_METHOD_DECL(virtual int32_t, Power, ()) { return hp * 2; }
    KELTO_METHOD_DECL(int32_t, Health, ()) { return hp; }
    KELTO_METHOD_DECL(int32_t, Rank, ()) { return 1; }
};

class FaultSquad : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(FaultUnit*, leader);
    KELTO_MEMBER(List<FaultUnit*>*, members);
    KELTO_MEMBER((Dictionary<int32_t, FaultUnit*>*), byId);

    void Ctor()
    {
        members = Kelto::New<List<FaultUnit*>>();
        members->Add(Kelto::New<FaultUnit>());
        members->Add(nullptr);
        byId = Kelto::New<Dictionary<int32_t, FaultUnit*>>();
        byId->Add(1, nullptr);
    }
    KELTO_METHOD_DECL(static void, Heal, (FaultUnit* target, int32_t amount)) { target->hp += amount; }
    KELTO_METHOD_DECL(FaultUnit*, Find, (int32_t id))
    {
        for (FaultUnit* u : *members)
            if (u != nullptr && u->hp == id)
                return u;
        return nullptr;
    }
    KELTO_METHOD_DECL(int32_t, SumMembers, ())
    {
        int32_t total = 0;
        for (FaultUnit* u : *members)
            total += u->hp;
        return total;
    }
};
}  // namespace

KELTO_DEFINE_NAMED(FaultUnit, "Tests.Faults", "FaultUnit")
KELTO_DEFINE_NAMED(FaultSquad, "Tests.Faults", "FaultSquad")

namespace
{
class KeltoFaultsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Kelto::Initialize();
        squad = Kelto::Handle<FaultSquad>(Kelto::New<FaultSquad>());
    }
    Kelto::Handle<FaultSquad> squad;
};

struct NullCase
{
    const char* name;
    void (*run)(FaultSquad* squad);
    const char* method;  // the script method the trace names at the top, if any
};

const NullCase kNullCases[] = {
    // A field of a script object is a Ref: its -> raises without a fault.
    {"field", [](FaultSquad* s) { s->leader->hp = 1; }, nullptr},
    {"field of a null object",
     [](FaultSquad* s) {
         FaultSquad* none = s->Find(99) == nullptr ? nullptr : s;
         none->members = nullptr;
     },
     nullptr},
    {"parameter", [](FaultSquad*) { FaultSquad::Heal(nullptr, 5); }, "Heal"},
    {"local",
     [](FaultSquad* s) {
         FaultUnit* u = s->members->get_Item(1);
         u->hp = 3;
     },
     nullptr},
    {"list element", [](FaultSquad* s) { s->SumMembers(); }, "SumMembers"},
    {"dictionary value", [](FaultSquad* s) { s->byId->get_Item(1)->hp += 1; }, nullptr},
    {"return value", [](FaultSquad* s) { s->Find(7)->hp += 1; }, nullptr},
    {"virtual call", [](FaultSquad* s) { s->members->get_Item(1)->Power(); }, nullptr},
    {"this", [](FaultSquad* s) { s->members->get_Item(1)->Health(); }, "Health"},
    // Raised at the method's entry, though it reads nothing of its object.
    {"this, not read", [](FaultSquad* s) { s->Find(7)->Rank(); }, "Rank"},
    // A read of the same null pointer before it faulted into a handler here,
    // which does not make the entry's read spare.
    {"this, not read, after a caught fault",
     [](FaultSquad* s) {
         FaultUnit* none = s->Find(7);
         try
         {
             none->Health();
         }
         catch (const Kelto::ScriptThrow&)
         {
         }
         none->Rank();
     },
     "Rank"},
    // The same inside the try: the compiler drops the unused read, and the
    // call must still raise (the handler takes it; the row raises again only
    // if the method did not run).
    {"this, not read, after an unused read in a try",
     [](FaultSquad* s) {
         FaultUnit* none = s->Find(7);
         int32_t rank = 0;
         try
         {
             none->Health();
             rank = none->Rank();
         }
         catch (const Kelto::ScriptThrow&)
         {
         }
         if (rank == 0)
             Kelto::ThrowNullReference();
     },
     nullptr},
};

TEST_F(KeltoFaultsTest, EveryNullDereferenceRaisesNullReferenceException)
{
    // Twice over: a raise from the fault handler leaves the thread ready for the next.
    for (int round = 0; round < 2; ++round)
        for (const NullCase& c : kNullCases)
        {
            SCOPED_TRACE(c.name);
            std::string what;
            System::Exception* raised = nullptr;
            try
            {
                c.run(squad.Get());
            }
            catch (const Kelto::ScriptThrow& e)
            {
                what = e.what();
                raised = e.Get();
            }
            ASSERT_NE(raised, nullptr);
            EXPECT_EQ(what, "NullReferenceException: Object reference not set to an instance of an object");
            if (c.method != nullptr)
            {
                Kelto::Ref<System::String> trace = raised->get_StackTrace();
                ASSERT_NE(trace.Get(), nullptr);
                std::string text = trace->ToUTF8();
                EXPECT_EQ(text.find(std::string("  at Tests.Faults.")), 0u) << text;
                EXPECT_NE(text.find(std::string(":") + c.method + "("), std::string::npos) << text;
            }
        }
    // The squad is untouched by the faults that left it half way.
    EXPECT_EQ(squad->members->get_Count(), 2);
}

TEST_F(KeltoFaultsTest, ScriptExceptionsNameTheirClassAndMessage)
{
    try
    {
        Kelto::Raise<System::ArgumentException>("no such unit");
    }
    catch (const Kelto::ScriptThrow& e)
    {
        EXPECT_STREQ(e.what(), "ArgumentException: no such unit");
    }
    try
    {
        Kelto::Throw(Kelto::New<System::InvalidOperationException>());
    }
    catch (const Kelto::ScriptThrow& e)
    {
        EXPECT_STREQ(e.what(), "InvalidOperationException: Exception of type 'System.InvalidOperationException' was thrown.");
    }
}

using KeltoFaultsDeathTest = KeltoFaultsTest;

TEST_F(KeltoFaultsDeathTest, FaultsThatAreNoNullReferenceKeepTheirSignal)
{
    // A wild pointer; and a null one on a thread the runtime does not know.
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's own handler, installed before, gets the fault and reports it.
    EXPECT_DEATH(*reinterpret_cast<volatile int*>(0x12345678) = 1, "SEGV on unknown address");
#else
    EXPECT_EXIT(*reinterpret_cast<volatile int*>(0x12345678) = 1, ::testing::KilledBySignal(SIGSEGV), "");
    EXPECT_EXIT(
        {
            std::thread t([s = squad.Get()] {
                FaultUnit* none = s->Find(99);
                none->hp = 1;
            });
            t.join();
        },
        ::testing::KilledBySignal(SIGSEGV), "");
#endif
}

// A capturer whose trace the log's writer never finishes: the entry waits.
bool WaitForEver(std::string& file, int* line, int32_t, LogCapturedTrace& trace)
{
    file = "Squad.cs";
    *line = 3;
    trace.resolve = [](const LogCapturedTrace&, std::string&, std::string&) {
        for (;;)
            pause();
    };
    return true;
}

// The log's crash writer beside this handler, installed after the runtime's
// (as the bridge does) or before it: a null reference still raises and
// writes nothing, another fault writes what waits for the log's writer and
// keeps its signal.
TEST(KeltoFaultsLogDeathTest, NullReferencesRaiseBesideTheLogsCrashWriterAndOtherFaultsWriteTheLog)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool logFirst : {false, true})
    {
        SCOPED_TRACE(logFirst ? "the log's handler first" : "the runtime's handler first");
        const std::string path = ::testing::TempDir() + (logFirst ? "ludra_faults_log_first" : "ludra_faults_log_after");
        EXPECT_EXIT(
            {
                if (!logFirst)
                    Kelto::Initialize();
                SetConsoleFile(std::fopen(path.c_str(), "w"));
                RegisterLogTraceCapturer(&WaitForEver);
                Kelto::Initialize();
                DebugStringToFile("before the fault", 0, "", 1, 0);
                Kelto::Handle<FaultSquad> squad(Kelto::New<FaultSquad>());
                for (int i = 0; i < 3; ++i)
                    try
                    {
                        squad->SumMembers();
                        std::_Exit(1);
                    }
                    catch (const Kelto::ScriptThrow&)
                    {
                    }
                // Nothing written for them: the entry still waits (and an
                // exit would wait for it for ever).
                if (std::ifstream(path).peek() != std::char_traits<char>::eof())
                    std::_Exit(2);
                *reinterpret_cast<volatile int*>(0x12345678) = 1;
            },
#if defined(__SANITIZE_ADDRESS__)
            ::testing::KilledBySignal(SIGABRT), "");
#else
            ::testing::KilledBySignal(SIGSEGV), "");
#endif
        std::ostringstream written;
        written << std::ifstream(path).rdbuf();
        EXPECT_EQ(written.str(), "before the fault\n \n(Filename: Squad.cs Line: 3)\n\n");
        std::remove(path.c_str());
    }
}

TEST(KeltoFaultsIncrementalDeathTest, TheIncrementalCollectorWorksBesideTheHandler)
{
    // The collector's mode is chosen before it starts, so this runs in a
    // process of its own; null references still raise while it marks.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Kelto::SetCollectionMode(Kelto::CollectionMode::kIncremental);
            Kelto::Initialize();
            bool ok = Kelto::GetCollectionMode() == Kelto::CollectionMode::kIncremental;
            Kelto::Handle<FaultSquad> kept(Kelto::New<FaultSquad>());
            for (int i = 0; i < 20000 && ok; ++i)
            {
                // Old objects written after a collection: the write barrier's stores.
                FaultUnit* u = Kelto::New<FaultUnit>();
                u->hp = i;
                kept->members->Add(u);
                if (i % 1000 == 0)
                {
                    Kelto::CollectSlice(500);
                    try
                    {
                        kept->SumMembers();
                        ok = false;
                    }
                    catch (const Kelto::ScriptThrow& e)
                    {
                        ok = ok && std::string(e.what()).rfind("NullReferenceException", 0) == 0;
                    }
                }
            }
            Kelto::Collect();
            ok = ok && kept->members->get_Count() == 20002 && kept->members->get_Item(20001)->hp == 19999;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
}  // namespace
