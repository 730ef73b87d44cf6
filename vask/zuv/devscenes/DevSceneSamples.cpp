/*
 * Builds the text forms, starting values and event wiring of the sample classes. CTestObject's
 * ToString joins its scalars into one line and adds its lists through ListLine, which reaches
 * TestKey's own ToString by way of SampleText. Class2's M1 runs the event path: it makes a Class1,
 * adds a handler to both events and calls DoOneThing, which raises the first.
 */
#include "vask/zuv/devscenes/DevSceneSamples.h"

#include <string>

#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"

namespace vask::zuv::devscenes
{
namespace
{
std::string SampleText(System::String* s)
{
    return s != nullptr ? s->ToUTF8() : std::string("null");
}

std::string SampleText(System::Object* o)
{
    // The inner call picks the string overload, so a ToString that returns null also gives "null".
    return o != nullptr ? SampleText(o->ToString()) : std::string("null");
}

// A semicolon follows each element, so 1 and 2 under testIntValues give "testIntValues: 1; 2;" on
// a new line. A null list and an empty one look alike: the caption and colon alone.
template <class L>
std::string ListLine(const char* caption, L* list)
{
    std::string line = std::string("\n") + caption + ":";
    for (int32_t i = 0; list != nullptr && i < list->get_Count(); ++i)
    {
        // Decided at compile time, since an int32_t could not be cast to System::Object* in the
        // other branch.
        if constexpr (std::is_same_v<L, CTestObject::IntList>)
            line += " " + std::to_string(list->get_Item(i));
        else
            line += " " + SampleText(static_cast<System::Object*>(list->get_Item(i)));
        line += ";";
    }
    return line;
}
}  // namespace

System::String* TestKey::ToString()
{
    return Kelto::Str("TestKey[" + SampleText(static_cast<System::String*>(key)) + "]");
}

System::String* CTestObject::ToString()
{
    // testBytes shows its length, with -1 for null to tell it from an empty array's 0, and
    // testChar shows its code, 65 for an 'A'.
    std::string text = "testLong " + std::to_string(testLong) + ", testShot " + std::to_string(testShot) +
                       ", testInt " + std::to_string(testInt) + ", testByte " + std::to_string(testByte) +
                       ", testFloat " + std::to_string(testFloat) + ", testDouble " + std::to_string(testDouble) +
                       ", testString " + SampleText(static_cast<System::String*>(testString)) + ", testBytes " +
                       std::to_string(testBytes != nullptr ? static_cast<int64_t>(testBytes->m_Length) : -1) +
                       ", testChar " + std::to_string(static_cast<int32_t>(testChar)) + ", testBoolean " +
                       (testBoolean ? "true" : "false") + ", testObject " +
                       SampleText(static_cast<System::Object*>(testObject)) + ", testImpObject " +
                       SampleText(static_cast<System::Object*>(testImpObject));
    text += ListLine("testIntValues", static_cast<IntList*>(testIntValues));
    text += ListLine("testKeyExpValues", static_cast<KeyList*>(testKeyExpValues));
    text += ListLine("testKeyImpValues", static_cast<KeyList*>(testKeyImpValues));
    text += ListLine("testKeyUnpackedExpValues", static_cast<KeyList*>(testKeyUnpackedExpValues));
    text += ListLine("testKeyUnpackedImpValues", static_cast<KeyList*>(testKeyUnpackedImpValues));
    return Kelto::Str(text);
}

void Test2::Ctor()
{
    P1 = Kelto::Str("Test2 P1");
}

void Test1::Ctor()
{
    P1 = Kelto::Str("Test1 P1");
    P2 = 999;
    P3 = Kelto::New<Test2>();
}

System::String* Test1::ToString()
{
    return Kelto::Str("Test1");
}

Test3* Test3::get_P1()
{
    // P1 is filled by the first call here; later calls return that same object.
    if (P1 == nullptr)
        P1 = Kelto::New<Test3>(1, Kelto::Str("P1"));
    return P1;
}

void Class1::Ctor()
{
    // Both events must exist before DoOneThing runs or a handler is added, as neither place tests
    // them for null.
    onOneThing = Kelto::New<ThingEvent>(Kelto::Str("onOneThing"));
    onTwoThing = Kelto::New<ThingEvent>(Kelto::Str("onTwoThing"));
}

void Class1::DoOneThing()
{
    onOneThing->Trigger(this, Kelto::New<vask::core::EventArgs>());
}

void Class2::OnOneThinkHandler(Class1::ThingEvent::Info*) {}

void Class2::M1()
{
    auto* one = Kelto::New<Class1>();
    one->onOneThing->Add(Class1::ThingEvent::Handler::Bind<&Class2::OnOneThinkHandler>());
    // DoOneThing does not raise this event, so here the handler is added but not called.
    one->onTwoThing->Add(Class1::ThingEvent::Handler::Bind<&Class2::OnOneThinkHandler>());
    one->DoOneThing();
}

// Gives names to 1, 2 and 4 alone; a combination such as A with B, which is 3, has no entry.
KELTO_DEFINE_ENUM_MEMBERS(E1, ::Kelto::kGameAssembly, "vask.zuv.devscenes", "E1", Kelto::Member("A", E1::A),
                          Kelto::Member("B", E1::B), Kelto::Member("C", E1::C))
}  // namespace vask::zuv::devscenes

KELTO_DEFINE(vask::zuv::devscenes::TestKey)
KELTO_DEFINE(vask::zuv::devscenes::CTestObject)
KELTO_DEFINE(vask::zuv::devscenes::Test2)
KELTO_DEFINE(vask::zuv::devscenes::Test1)
KELTO_DEFINE(vask::zuv::devscenes::T1Attribute)
KELTO_DEFINE(vask::zuv::devscenes::Test3)
KELTO_DEFINE(vask::zuv::devscenes::TestEventArgs)
KELTO_DEFINE(vask::zuv::devscenes::TestInfo)
KELTO_DEFINE(vask::zuv::devscenes::TestInfoList)
KELTO_DEFINE(vask::zuv::devscenes::Class1)
KELTO_DEFINE(vask::zuv::devscenes::I2)
KELTO_DEFINE(vask::zuv::devscenes::Class2)
