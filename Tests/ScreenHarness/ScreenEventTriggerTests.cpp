// The canvas library's event system in the real player: an event system
// and an event trigger stored in the scene's data load from the library's
// assembly, the system becomes current with the first selection stored
// under the field's former name, and a click delivered up the hierarchy
// from a child reaches the trigger's stored listener.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraUI/EventSystems/EventSystem.h"
#include "LudraUI/EventSystems/ExecuteEvents.h"
#include "Tests/ScreenHarness/ScreenHarness.h"

namespace screeneventtrigger
{
using Kelto::Game::kKeltoAssembly;
using namespace LudraEngine::EventSystems;

// On its first frame sends a click up from `child`; "Clicked" is the
// trigger's stored listener.
class TriggerProbe : public EventRecorder
{
    KELTO_SCRIPT_CLASS(EventRecorder)
public:
    KELTO_MEMBER(LudraEngine::GameObject*, child);
    KELTO_METHOD_DECL(void, Start, ())
    {
        EventSystem* current = EventSystem::get_current();
        Record("current", current != nullptr ? current->get_gameObject()->get_name()->ToUTF8().c_str() : "none");
        LudraEngine::GameObject* first = current != nullptr ? current->get_firstSelectedGameObject() : nullptr;
        Record("first selected", first != nullptr ? first->get_name()->ToUTF8().c_str() : "none");
        LudraEngine::GameObject* reached = ExecuteEvents::ExecuteHierarchy<IPointerClickHandler>(
            child, Kelto::New<PointerEventData>(current), ExecuteEvents::get_pointerClickHandler());
        Record("reached", reached != nullptr ? reached->get_name()->ToUTF8().c_str() : "none");
    }
    KELTO_METHOD_DECL(void, Clicked, ()) { Record("Clicked"); }
};

// A parent with an event trigger whose one entry, of the click type (4),
// calls the probe's "Clicked" without argument at run time; its child, with
// nothing of its own; the probe; an event system whose first selection,
// the child, is stored as "m_Selected".
const char* const kScene =
    "object 10 GameObject\nset name Parent\nset active 1\nref component 11\nref component 12\n"
    "object 11 Transform\n"
    "behaviour 12 LudraEngine.UI.dll LudraEngine.EventSystems EventTrigger\n"
    "field delegates list Entry\n"
    "item\n"
    "field eventID int 4\n"
    "field callback object TriggerEvent\n"
    "field m_PersistentCalls object PersistentCallGroup\n"
    "field m_Calls list PersistentCall\n"
    "item\n"
    "field m_Target ref 31 Object\nfield m_MethodName string Clicked\nfield m_Mode int 1\n"
    "field m_Arguments object ArgumentCache\nfield m_ObjectArgument ref 0 Object\nfield m_IntArgument int 0\n"
    "field m_FloatArgument float 0\nfield m_BoolArgument bool false\nend\n"
    "field m_CallState int 2\n"
    "end\n"
    "end\n"
    "end\n"
    "end\n"
    "object 20 GameObject\nset name Child\nset active 1\nref component 21\n"
    "object 21 Transform\nref parent 11\n"
    "object 30 GameObject\nset name Probe\nset active 1\nref component 32\nref component 31\n"
    "object 32 Transform\n"
    "behaviour 31 Vask.dll Tests TriggerProbe\nfield child ref 20 GameObject\n"
    "object 40 GameObject\nset name Events\nset active 1\nref component 41\nref component 42\n"
    "object 41 Transform\n"
    "behaviour 42 LudraEngine.UI.dll LudraEngine.EventSystems EventSystem\n"
    "field m_Selected ref 20 GameObject\n";

int Run()
{
    ScreenHarnessOptions options;
    options.classes = [] { Kelto::ClassOf<TriggerProbe>(); };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(kScene);
    harness.Launch();
    harness.RunFrames(2);
    harness.Check(Events().CountOf("Probe current Events") == 1, "the stored event system is current");
    harness.Check(Events().CountOf("Probe first selected Child") == 1,
                  "the first selection stored under its former name is read");
    harness.Check(Events().CountOf("Probe Clicked") == 1, "the click reaches the trigger's stored listener once");
    harness.Check(Events().CountOf("Probe reached Parent") == 1, "the walk stops at the trigger's object");
    return harness.Finish();
}
}  // namespace screeneventtrigger

KELTO_DEFINE_NAMED(screeneventtrigger::TriggerProbe, "Tests", "TriggerProbe")

TEST(ScreenHarness, AStoredEventTriggerHearsAClickSentUpFromItsChild)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(screeneventtrigger::Run()), ::testing::ExitedWithCode(0), "");
}
