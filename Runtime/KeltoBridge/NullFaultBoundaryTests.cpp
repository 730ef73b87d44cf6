// A null reference that script code leaves uncaught in a behaviour's Update or
// in a coroutine is logged once at the boundary, with the exception's class,
// message and script stack trace, and the next frame runs.
#include <string>
#include <vector>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"

using namespace bridgetest;

namespace Tests
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

class Patient : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, hp);
    // A plain pointer parameter, as script code writes it most.
    KELTO_METHOD_DECL(static void, Heal, (Patient* target, int32_t amount)) { target->hp += amount; }
};

class NullFaults : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Update, ())
    {
        Calls().push_back("Update");
        Patient::Heal(nullptr, 1);
    }
};

class NullWalker : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(Kelto::Enumerator, Walk, ())
    {
        Calls().push_back("walk");
        co_yield nullptr;
        Patient::Heal(nullptr, 2);
        Calls().push_back("walked");
    }
};
}  // namespace Tests

KELTO_DEFINE(Tests::Patient)
KELTO_DEFINE(Tests::NullFaults)
KELTO_DEFINE(Tests::NullWalker)

namespace
{
struct Logged
{
    std::string text;
    std::string trace;
    int32_t mode;
};
std::vector<Logged>& LoggedEntries()
{
    static std::vector<Logged> logged;
    return logged;
}

class NullFaultBoundaryTest : public BridgeTest
{
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        Kelto::ClassOf<Tests::Patient>();
        Kelto::ClassOf<Tests::NullFaults>();
        Kelto::ClassOf<Tests::NullWalker>();
        LoggedEntries().clear();
        SetLogEntryObserver([](const char* text, const char* trace, int32_t mode, int32_t context) {
            Entries().push_back({text, mode, context});
            LoggedEntries().push_back({text, trace != nullptr ? trace : "", mode});
        });
    }
    void TearDown() override
    {
        SetLogEntryObserver([](const char* text, const char*, int32_t mode, int32_t context) {
            Entries().push_back({text, mode, context});
        });
        BridgeTest::TearDown();
    }
    static int Count(const std::string& call)
    {
        int n = 0;
        for (const std::string& c : Calls())
            n += c == call ? 1 : 0;
        return n;
    }
    // Each fault is one exception entry naming the methods it passed through.
    static void ExpectLoggedFaults(size_t count, const std::vector<std::string>& methods)
    {
        ASSERT_EQ(LoggedEntries().size(), count);
        for (const Logged& l : LoggedEntries())
        {
            EXPECT_EQ(l.mode, 131332);
            EXPECT_EQ(l.text.rfind("NullReferenceException: Object reference not set to an instance of an object", 0), 0u)
                << l.text;
            for (const std::string& m : methods)
                EXPECT_NE(l.trace.find("Tests." + m + "("), std::string::npos) << m << " in:\n" << l.trace;
        }
    }
};

TEST_F(NullFaultBoundaryTest, AFaultUncaughtInUpdateIsLoggedOnceAndTheNextFrameRuns)
{
    GameObject* go = NewGameObject(true);
    AddBehaviour(*go, Script("NullFaults"));
    Frame();
    ExpectLoggedFaults(1, {"Patient:Heal", "NullFaults:Update"});
    Frame();
    EXPECT_EQ(Count("Update"), 2);
    ExpectLoggedFaults(2, {"Patient:Heal", "NullFaults:Update"});
}

TEST_F(NullFaultBoundaryTest, AFaultUncaughtInACoroutineIsLoggedOnceAndEndsOnlyThatCoroutine)
{
    GameObject* go = NewGameObject(true);
    KeltoBehaviour* b = AddBehaviour(*go, Script("NullWalker"));
    Calls().clear();
    LoggedEntries().clear();
    ASSERT_NE(b->StartCoroutine("Walk", nullptr), nullptr);
    b->StartCoroutine("Walk", nullptr);
    Frame();
    ExpectLoggedFaults(2, {"Patient:Heal"});
    EXPECT_EQ(Count("walk"), 2);
    EXPECT_EQ(Count("walked"), 0);
    EXPECT_EQ(b->GetCoroutineCount(), 0);
    // The behaviour lives on: a new coroutine runs its first step.
    b->StartCoroutine("Walk", nullptr);
    EXPECT_EQ(Count("walk"), 3);
}
}  // namespace
