// Stored calls on live behaviours (the harness's player, one scenario in a
// child of its own).
#include <gtest/gtest.h>

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/System/CorlibClasses.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "vask/widgets/input/EventDelegate.h"

using vask::widgets::EventDelegate;

namespace delegatetest
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

class Listener : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(int32_t, hits);
    KELTO_MEMBER(int32_t, taken);
    KELTO_MEMBER(System::String*, log);
    KELTO_MEMBER(EventDelegate::List*, list);
    KELTO_MEMBER(EventDelegate*, self);
    KELTO_MEMBER(bool, inserted);

    KELTO_METHOD_DECL(void, Hit, ()) { ++hits; }
    KELTO_METHOD_DECL(void, Take, (int32_t n)) { taken += n; }
    KELTO_METHOD_DECL(void, Note, (System::String * text)) { log = Kelto::Str(log->ToUTF8() + text->ToUTF8()); }
    // Adds its own entry again while it runs.
    KELTO_METHOD_DECL(void, ReAdd, ())
    {
        ++hits;
        EventDelegate::Add(list, self);
    }
    KELTO_METHOD_DECL(void, RemoveSelf, ())
    {
        Note(Kelto::Str("R"));
        EventDelegate::Remove(list, self);
    }
    // Once: puts a new entry at its own index.
    KELTO_METHOD_DECL(void, InsertHere, ())
    {
        Note(Kelto::Str("I"));
        if (inserted)
            return;
        inserted = true;
        for (int32_t i = 0; i < list->get_Count(); ++i)
            if (list->get_Item(i) == self.Get())
            {
                list->Insert(i, Kelto::New<EventDelegate>(this, Kelto::Str("NoteN")));
                break;
            }
    }
    KELTO_METHOD_DECL(void, NoteN, ()) { Note(Kelto::Str("N")); }
    KELTO_METHOD_DECL(void, NoteB, ()) { Note(Kelto::Str("B")); }
    KELTO_METHOD_DECL(void, NoteC, ()) { Note(Kelto::Str("C")); }
    // Removes the list's first entry.
    KELTO_METHOD_DECL(void, RemoveFirst, ())
    {
        Note(Kelto::Str("F"));
        list->RemoveAt(0);
    }
    KELTO_METHOD_DECL(void, Pair, (int32_t a, System::String * b)) { taken += a + (b == nullptr ? 0 : 1); }
    KELTO_METHOD_DECL(int32_t, Answer, ()) { return 42; }
    // Not declared to the runtime: prefab data cannot reach it.
    void Secret() { hits = -100; }
};
// A property of the base and a field of the same name below it.
class Shown : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_PROPERTY_GET_DECL(System::String*, label, { return Kelto::Str("property"); })
};
class ShownField : public Shown
{
    KELTO_SCRIPT_CLASS(Shown)
public:
    KELTO_MEMBER(System::String*, label);
};
}  // namespace delegatetest
KELTO_DEFINE_NAMED(delegatetest::Listener, "Tests", "Listener")
KELTO_DEFINE_NAMED(delegatetest::Shown, "Tests", "Shown")
KELTO_DEFINE_NAMED(delegatetest::ShownField, "Tests", "ShownField")

namespace
{
using delegatetest::Listener;

EventDelegate* Entry(Listener* l, const char* method)
{
    return Kelto::New<EventDelegate>(l, Kelto::Str(method));
}

int RunDelegates()
{
    ScreenHarnessOptions options;
    options.classes = [] {
        Kelto::ClassOf<Listener>();
        Kelto::ClassOf<delegatetest::Shown>();
        Kelto::ClassOf<delegatetest::ShownField>();
        Kelto::ClassOf<EventDelegate>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.ExpectError("Could not find method 'Secret'");
    harness.ExpectError("Failed to call Tests.Listener/Take: argument 0 is System.String, expected System.Int32. "
                        "Expected: System.Int32. Given: System.String.");
    harness.ExpectError("Listener/Answer must have a 'void' return type.");
    harness.Launch();
    auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Host"));
    Listener* l = go->AddComponent<Listener>();
    l->log = Kelto::Str("");
    auto* list = Kelto::New<EventDelegate::List>();
    l->list = list;

    // A second Add of the same target method finds the first.
    EventDelegate* first = Entry(l, "Hit");
    first->oneShot = false;
    EventDelegate::Add(list, first);
    EventDelegate::Add(list, Entry(l, "Hit"), true);
    harness.Check(list->get_Count() == 1 && !list->get_Item(0)->oneShot, "a duplicate Add leaves the first entry as it was");
    auto* code = EventDelegate::Callback::FromLambda([l] { ++l->hits; });
    EventDelegate* added = EventDelegate::Add(list, code);
    harness.Check(EventDelegate::Add(list, code, true) == added && !added->oneShot, "a callback added twice returns the first");
    EventDelegate::Execute(list);
    harness.Check(l->hits == 2, "both entries ran");

    // A one-shot entry that adds itself again while it runs is still removed.
    list->Clear();
    EventDelegate::Add(list, Entry(l, "ReAdd"), true);
    l->self = list->get_Item(0);
    EventDelegate::Execute(list);
    harness.Check(l->hits == 3 && list->get_Count() == 0, "the one-shot ran once and is gone");

    // Removing itself skips nothing.
    list->Clear();
    list->Add(Entry(l, "RemoveSelf"));
    l->self = list->get_Item(0);
    list->Add(Entry(l, "NoteB"));
    EventDelegate::Execute(list);
    harness.Check(l->log->ToUTF8() == "RB", "the entry that moved into the removed one's place runs");

    // An entry inserted at the running index runs, then the running one again.
    l->log = Kelto::Str("");
    list->Clear();
    list->Add(Entry(l, "InsertHere"));
    l->self = list->get_Item(0);
    list->Add(Entry(l, "NoteB"));
    EventDelegate::Execute(list);
    harness.Check(l->log->ToUTF8() == "INIB", "insertion at the running index re-runs it");

    // Only declared methods, with arguments of their parameters' types.
    EventDelegate* secret = Entry(l, "Secret");
    harness.Check(!secret->Execute() && l->hits == 3, "a method the runtime does not know is not reached");
    harness.Check(!secret->Execute(), "and reported once");
    EventDelegate* take = Entry(l, "Take");
    harness.Check(take->get_parameters() != nullptr && take->get_parameters()->m_Length == 1, "Take binds one argument");
    (*take->get_parameters())[0]->set_value(Kelto::Str("seven"));
    harness.Check(!take->Execute() && l->taken == 0, "a text for an int is refused, and Execute says so");
    (*take->get_parameters())[0]->set_value(Kelto::Box<int32_t>(7));
    harness.Check(take->Execute() && l->taken == 7, "an int is passed");
    EventDelegate* answer = Entry(l, "Answer");
    harness.Check(answer->Execute(), "a method with a result is still called");
    harness.Check(Entry(l, "Hit")->ToString()->ToUTF8() == "Listener/Hit", "ToString names the class and method");
    harness.Check(Kelto::New<EventDelegate>()->Equals(nullptr) && !Entry(l, "Hit")->Equals(nullptr),
                  "an empty entry equals none, a valid one does not");

    // Removing an entry below the running one: the one after runs next, once.
    l->log = Kelto::Str("");
    list->Clear();
    list->Add(Entry(l, "NoteB"));
    list->Add(Entry(l, "RemoveFirst"));
    list->Add(Entry(l, "NoteC"));
    EventDelegate::Execute(list);
    harness.Check(l->log->ToUTF8() == "BFC", ("a lower entry removed skips nothing: " + l->log->ToUTF8()).c_str());
    // A closure has no target; it runs as it is and the same callback removes it.
    harness.Check(EventDelegate::IsValid(code) && !EventDelegate::IsValid(static_cast<EventDelegate::Callback*>(nullptr)),
                  "a callback is valid, none is not");
    list->Clear();
    EventDelegate* closure = EventDelegate::Add(list, code);
    harness.Check(closure->get_target() == nullptr && closure->get_isValid() && EventDelegate::Remove(list, code) &&
                      list->get_Count() == 0,
                  "a closure has no target and the same callback removes it");

    // Two parameters over one stored binding: two new empty bindings.
    EventDelegate* pair = Entry(l, "Pair");
    auto* one = Kelto::Array<EventDelegate::Parameter*>::New(1);
    (*one)[0] = Kelto::New<EventDelegate::Parameter>(Kelto::Box<int32_t>(5));
    pair->mParameters = one;
    Kelto::Array<EventDelegate::Parameter*>* bound = pair->get_parameters();
    harness.Check(bound != nullptr && bound->m_Length == 2 && (*bound)[0]->get_value() == nullptr &&
                      (*bound)[1]->get_value() == nullptr,
                  "a binding count that differs is replaced by empty bindings");

    // A binding's type, and a named member: the property before a field.
    auto* parameter = Kelto::New<EventDelegate::Parameter>();
    harness.Check(parameter->get_type() == System::TypeOfClass(Kelto::ClassOf<void>()), "an empty binding's type is the empty type");
    parameter->set_value(Kelto::Box<int32_t>(3));
    harness.Check(parameter->get_type() == System::TypeOfClass(Kelto::ClassOf<int32_t>()), "a value's type is its own");
    auto* shown = go->AddComponent<delegatetest::ShownField>();
    shown->label = Kelto::Str("field");
    auto* member = Kelto::New<EventDelegate::Parameter>(shown, Kelto::Str("label"));
    harness.Check(member->get_type() == System::TypeOfClass(Kelto::ClassOf<delegatetest::ShownField>()) &&
                      member->get_value() != nullptr &&
                      static_cast<System::String*>(member->get_value())->ToUTF8() == "property",
                  "a member named takes the property before a field of that name");
    return harness.Finish();
}
}  // namespace

TEST(EventDelegate, ListsFireInOrderAndReachOnlyDeclaredMethods)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunDelegates()), ::testing::ExitedWithCode(0), "");
}
