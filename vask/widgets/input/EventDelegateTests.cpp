// Stored calls on live behaviours (the harness's player, one scenario in a
// child of its own).
#include <gtest/gtest.h>

#include "LudraEngine/GameObject.h"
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
    KELTO_METHOD_DECL(int32_t, Answer, ()) { return 42; }
    // Not declared to the runtime: prefab data cannot reach it.
    void Secret() { hits = -100; }
};
}  // namespace delegatetest
KELTO_DEFINE_NAMED(delegatetest::Listener, "Tests", "Listener")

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
        Kelto::ClassOf<EventDelegate>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.ExpectError("Could not find method 'Secret'");
    harness.ExpectError("Failed to call Tests.Listener/Take: argument 0 is System.String, expected System.Int32");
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
    return harness.Finish();
}
}  // namespace

TEST(EventDelegate, ListsFireInOrderAndReachOnlyDeclaredMethods)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunDelegates()), ::testing::ExitedWithCode(0), "");
}
