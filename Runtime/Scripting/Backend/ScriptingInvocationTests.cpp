/*
 * Exercises script invocations against a test assembly: exception capture and logging, trimming
 * and converting arguments, and boolean results. The fixture loads the assemblies, creates one
 * Enemy object as the target and installs a log observer that copies each entry it receives into a
 * shared list. Tests then compare the return value, the stored exception and that list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Kelto/System/Object.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/KeltoManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Runtime/Scripting/ScriptingTestAssembly.h"

namespace
{
struct Logged
{
    std::string text;
    int32_t mode;
    int32_t context;
};
// The list outlives each fixture, and the observer reaches it without capturing anything. SetUp
// must therefore clear it, or entries of an earlier test would be counted.
std::vector<Logged>& Entries()
{
    static std::vector<Logged> entries;
    return entries;
}

class ScriptingInvocationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DeclareTestAssemblies();
        manager = std::make_unique<ScriptingAssemblies>();
        // The names come before LoadAssemblies, which sizes its image list from them. The engine
        // must be first, since built-in classes are looked up at index 0; the game assembly is
        // therefore index 1 below.
        manager->GetAssemblyNames() = {"LudraEngine.dll", ::Kelto::kGameAssembly};
        manager->LoadAssemblies();
        enemyClass = scripting_class_from_name(manager->GetImageFromAssemblyIndex(1), "Game", "Enemy");
        enemy = scripting_object_new(enemyClass);
        Entries().clear();
        SetLogEntryHandler([](LogType, const char*, va_list) { return false; });
        SetLogEntryObserver([](const char* text, const char*, int32_t mode, int32_t context) {
            Entries().push_back({text, mode, context});
        });
    }
    void TearDown() override
    {
        // The hooks are global, so they are removed here to keep them from acting on later tests.
        // Resetting the manager then clears the current assembly set.
        SetLogEntryObserver(nullptr);
        SetLogEntryHandler(nullptr);
        manager.reset();
    }
    ScriptingMethod Method(const char* name) { return scripting_class_get_method_from_name(enemyClass, name, -1); }

    std::unique_ptr<ScriptingAssemblies> manager;
    ScriptingClass* enemyClass = nullptr;
    ScriptingObject* enemy = nullptr;
};

TEST_F(ScriptingInvocationTest, AThrowingCallReturnsNullAndLogsOneExceptionEntryWithItsContext)
{
    ScriptingInvocationNoArgs invocation(Method("Throwing"));
    invocation.object = enemy;
    invocation.objectInstanceIDContextForException = 42;
    ScriptingException* exception = nullptr;
    EXPECT_EQ(invocation.Invoke(&exception), nullptr);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(invocation.lastException, exception);
    ASSERT_EQ(Entries().size(), 1u);
    // The mode is the one LogException passes for script exceptions, and the context is the ID set
    // on the invocation.
    EXPECT_EQ(Entries()[0].mode, 131332);
    EXPECT_EQ(Entries()[0].context, 42);

    Entries().clear();
    // With logging off the exception is still handed back, so only the log entry disappears.
    invocation.logException = false;
    EXPECT_EQ(invocation.Invoke(&exception), nullptr);
    EXPECT_NE(exception, nullptr);
    EXPECT_TRUE(Entries().empty());
}

TEST_F(ScriptingInvocationTest, ArgumentsAreCutToTheMethodsParameters)
{
    ScriptingInvocation compute(Method("Compute"));  // (int, float)
    compute.object = enemy;
    compute.arguments.AddInt(3);
    compute.arguments.AddFloat(1.5f);
    compute.arguments.AddInt(99);
    // Three arguments do not match two parameters, so the check fails until the adjustment drops
    // the 99.
    EXPECT_FALSE(compute.Check());
    compute.AdjustArgumentsToMatchMethod();
    EXPECT_EQ(compute.arguments.GetCount(), 2);
    ScriptingObject* result = compute.Invoke();
    ASSERT_NE(result, nullptr);
    // The boxed integer's value is read 16 bytes into the object. The expected 6 fits the first
    // argument plus twice the second: 3 + 2 * 1.5.
    EXPECT_EQ(*reinterpret_cast<int32_t*>(reinterpret_cast<char*>(result) + 16), 6);

    ScriptingInvocation few(Method("Compute"));
    few.arguments.AddInt(1);
    few.AdjustArgumentsToMatchMethod();
    EXPECT_EQ(few.arguments.GetCount(), 1);  // never grows
}

TEST_F(ScriptingInvocationTest, ConvertedArgumentsTakeTheParametersNumericTypes)
{
    ScriptingInvocation compute(Method("Compute"));  // (int, float)
    compute.object = enemy;
    compute.arguments.AddFloat(3.9f);
    compute.arguments.AddInt(2);
    ScriptingException* exception = nullptr;
    // Both arguments have the wrong type on purpose. Conversion turns 3.9f into 3 and the integer
    // 2 into 2.0f, giving 3 + 4 = 7; unconverted, their bits would be read as the other type.
    ScriptingObject* result = compute.Invoke(&exception, true);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(*reinterpret_cast<int32_t*>(reinterpret_cast<char*>(result) + 16), 3 + 4);
}

TEST_F(ScriptingInvocationTest, ABoolCallThatThrowsIsFalse)
{
    ScriptingInvocation invocation(Method("Throwing"));
    invocation.object = enemy;
    invocation.logException = false;
    EXPECT_FALSE(invocation.InvokeBool());
    // Shows that the false came from an exception rather than from a method returning false, which
    // InvokeBool() alone cannot tell apart.
    EXPECT_NE(invocation.lastException, nullptr);
}
}  // namespace
