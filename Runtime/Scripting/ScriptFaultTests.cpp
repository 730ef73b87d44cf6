// Script-level faults raise their script exception at the fault, come back
// through the engine-to-script boundary and are logged there once; the process
// goes on.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/Generic/Queue.h"
#include "Runtime/Kelto/System/Collections/Generic/SortedList.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Scripting.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

using System::Collections::Generic::Dictionary;
using System::Collections::Generic::List;
using System::Collections::Generic::Queue;
using System::Collections::Generic::SortedList;

// Each method provokes one fault on a fresh object. The test finds the methods by name and with no
// parameters, so a renamed method has to be renamed in its table too.
class Faulty : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(Kelto::Ref<Faulty>, other);
    KELTO_MEMBER(int32_t, value);

    // Nothing assigns the reference, so it is null in a new object and reading through it is the
    // fault.
    KELTO_METHOD_DECL(void, NullMember, ()) { value = other->value; }
    KELTO_METHOD_DECL(void, StaleHandle, ())
    {
        // The number is kept after the handle is freed, so that it can be looked up once it is
        // stale.
        uint32_t stale = Kelto::NewHandle(Kelto::New<Faulty>());
        Kelto::FreeHandle(stale);
        // The next handle may take the freed slot; the stale one still names nothing.
        Kelto::Handle<Faulty> later(Kelto::New<Faulty>());
        // The lookup itself gives null, and the fault comes from reading through it on the next
        // line. If it found the later object instead, the method would end normally and the test
        // would fail.
        Kelto::Ref<Faulty> target = static_cast<Faulty*>(Kelto::GetHandleTarget(stale));
        value = target->value + later->value;
    }
    KELTO_METHOD_DECL(void, ListChanged, ())
    {
        auto* list = Kelto::New<List<int32_t>>();
        for (int32_t i = 0; i < 4; ++i)
            list->Add(i);
        // The list grows at element 1 while 2 and 3 are still to come, so the loop has to take
        // another step on a changed list, and that raises.
        for (int32_t v : *list)
            if (v == 1)
                list->Add(v);
    }
    KELTO_METHOD_DECL(void, DictionaryChanged, ())
    {
        auto* map = Kelto::New<Dictionary<int32_t, int32_t>>();
        map->Add(1, 1);
        map->Add(2, 2);
        // Two entries are needed: after the first removal one is left, so the loop goes on and
        // meets the change.
        for (Kelto::KeyValue<int32_t, int32_t> entry : *map)
            map->Remove(entry.Key);
    }
    KELTO_METHOD_DECL(void, QueueChanged, ())
    {
        Kelto::Ref<Queue<int32_t>> queue = Kelto::New<Queue<int32_t>>();
        queue->Enqueue(1);
        queue->Enqueue(2);
        // Dequeuing at 1 leaves 2 in the queue, so the iteration still has a step to take after
        // the change.
        for (int32_t v : *queue)
            if (v == 1)
                queue->Dequeue();
    }
    KELTO_METHOD_DECL(void, SortedListChanged, ())
    {
        Kelto::Ref<SortedList<int32_t, int32_t>> sorted = Kelto::New<SortedList<int32_t, int32_t>>();
        sorted->Add(1, 1);
        sorted->Add(3, 3);
        // Starting from keys 1 and 3, the first pass sets key 2, which is not there yet, so this
        // is an insertion and not just a new value for an existing key.
        for (Kelto::KeyValue<int32_t, int32_t> entry : *sorted)
            sorted->set_Item(entry.Key + 1, 0);
    }
    KELTO_METHOD_DECL(void, OutOfRange, ())
    {
        auto* array = Kelto::Array<int32_t>::New(2);
        // The valid indexes are 0 and 1, so 2 is the first one past the end.
        value = (*array)[2];
    }
};
}  // namespace

KELTO_DEFINE_NAMED(Faulty, "Tests", "Faulty")

namespace
{
class ScriptFaultTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The runtime has to be up before a test makes objects or looks up methods.
        Kelto::Initialize();
        testlog::Clear();
        SetLogEntryHandler(testlog::Record<false>);
    }
    void TearDown() override { SetLogEntryHandler(nullptr); }
};

TEST_F(ScriptFaultTest, EachFaultRaisesItsExceptionAndIsLoggedOnceAtTheBoundary)
{
    struct Case
    {
        const char* method;
        const char* exception;
    };
    const Case cases[] = {
        {"NullMember", "NullReferenceException"},
        {"StaleHandle", "NullReferenceException"},
        {"ListChanged", "InvalidOperationException"},
        {"DictionaryChanged", "InvalidOperationException"},
        {"QueueChanged", "InvalidOperationException"},
        {"SortedListChanged", "InvalidOperationException"},
        {"OutOfRange", "IndexOutOfRangeException"},
    };
    ScriptingClass* klass = Faulty::KeltoStaticClass();
    for (const Case& c : cases)
    {
        // Cleared before the call, so the count of lines below covers both the call and the
        // logging of this case alone.
        testlog::Clear();
        ScriptingObject* self = scripting_object_new(klass);
        ScriptingMethod method = scripting_class_get_method_from_name(klass, c.method, 0);
        // A fatal check: it leaves the test before a missing method could be invoked.
        ASSERT_FALSE(method.IsNull()) << c.method;
        ScriptingException* exception = nullptr;
        // The script exception comes back through the last argument instead of leaving the call,
        // and the result is then null.
        EXPECT_EQ(scripting_method_invoke(method, self, nullptr, &exception), nullptr);
        ASSERT_NE(exception, nullptr) << c.method;
        EXPECT_STREQ(exception->GetKeltoClass()->name.c_str(), c.exception) << c.method;
        // The call only hands the exception back, and this is what logs it. Had the call logged it
        // as well, two lines would be found.
        Scripting::LogException(exception, 0, "");
        std::vector<std::string> lines = testlog::Lines();
        ASSERT_EQ(lines.size(), 1u) << c.method;
        // Searching backwards from position 0 can match only there, so this tests that the line
        // starts with the exception's name.
        EXPECT_EQ(lines[0].rfind(c.exception, 0), 0u) << c.method << ": " << lines[0];
    }
    // Still alive, and the runtime still works.
    EXPECT_NE(Kelto::New<Faulty>(), nullptr);
}
}  // namespace
