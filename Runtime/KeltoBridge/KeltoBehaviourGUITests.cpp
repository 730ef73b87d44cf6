/*
 * Sends mouse events through the GUI manager and checks which behaviours' OnGUI runs, in what
 * order, and what state is left behind. The dispatch tests put script behaviours on a game object,
 * clear the shared call log, pass an event to DoGUIEvent and compare the log with the calls they
 * expect. The event is changed in place, so its type afterwards tells whether the GUI used it. The
 * fixture starts the GUI manager after the bridge and keeps it until the bridge's own tear-down is
 * over.
 */
#include "LudraEngine/GUIUtility.h"
#include "LudraEngine/UserAuthorizationDialog.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Export/IMGUI/IMGUIBindings.h"
#include "Runtime/GameCode/UserAuthorizationManager.h"
#include "Runtime/IMGUI/Runtime/GUIManager.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"

using namespace bridgetest;

namespace
{
class KeltoBehaviourGUITest : public BridgeTest
{
protected:
    using Strings = std::vector<std::string>;
    void SetUp() override
    {
        BridgeTest::SetUp();
        RegisterIMGUIInternalCalls();
        InitGUIManager();
    }
    void TearDown() override
    {
        // The GUI manager must still exist while the base tear-down runs, so it is cleaned up
        // last.
        BridgeTest::TearDown();
        CleanupGUIManager();
    }

    static InputEvent MouseDown(float x, float y)
    {
        InputEvent event;
        event.Init();
        event.type = InputEvent::kMouseDown;
        event.mousePosition = Vector2f(x, y);
        return event;
    }
    // Builds the line a script logs for one call: instance 12 with "OnGUI 0 10,20" gives "12:OnGUI
    // 0 10,20", which tells behaviours of the same class apart.
    static std::string Tag(Object* behaviour, const std::string& what)
    {
        return std::to_string(behaviour->GetInstanceID()) + ":" + what;
    }
};

TEST_F(KeltoBehaviourGUITest, OnlyEnabledBehavioursWithOnGUIAreInTheGUIList)
{
    GameObject* go = NewGameObject(true);
    KeltoBehaviour* plain = AddBehaviour(*go, Script("Recorder"));
    KeltoBehaviour* drawer = AddBehaviour(*go, Script("GUIDrawer"));
    EXPECT_FALSE(plain->IsInGUIList());
    EXPECT_TRUE(drawer->IsInGUIList());
    EXPECT_EQ(GetGUIManager().GetGUIScriptCount(), 1u);

    // Membership follows the enabled state both ways, and destroying a behaviour that is still
    // enabled takes it out as well.
    drawer->SetEnabled(false);
    EXPECT_EQ(GetGUIManager().GetGUIScriptCount(), 0u);
    drawer->SetEnabled(true);
    EXPECT_EQ(GetGUIManager().GetGUIScriptCount(), 1u);
    DestroyObjectHighLevel(drawer);
    EXPECT_EQ(GetGUIManager().GetGUIScriptCount(), 0u);
}

TEST_F(KeltoBehaviourGUITest, ADispatchLaysOutThenSendsTheEventAndReportsItUsed)
{
    GameObject* go = NewGameObject(true);
    KeltoBehaviour* drawer = AddBehaviour(*go, Script("GUIDrawer"));
    Calls().clear();
    InputEvent event = MouseDown(10, 20);
    GetGUIManager().DoGUIEvent(event, true);
    // The first number is the event type the script saw: 8 in the layout pass, then 0 for the
    // mouse press itself, with the same pointer in both.
    EXPECT_EQ(Calls(), (Strings{Tag(drawer, "OnGUI 8 10,20"), Tag(drawer, "OnGUI 0 10,20")}));
    EXPECT_EQ(event.type, InputEvent::kUsed);
    EXPECT_TRUE(GetGUIManager().GetMouseUsed());
    // The script side's begin and end ran around it, without a complaint.
    EXPECT_EQ(int32_t(LudraEngine::GUIUtility::s_OriginalID), drawer->GetInstanceID());
    EXPECT_TRUE(Entries().empty()) << Entries().front().text;

    // Without automatic layout it is called once, for the event itself.
    drawer->SetUseGUILayout(false);
    Calls().clear();
    // The first dispatch left the type at kUsed, so a fresh press is needed.
    event = MouseDown(10, 20);
    GetGUIManager().DoGUIEvent(event, true);
    EXPECT_EQ(Calls(), (Strings{Tag(drawer, "OnGUI 0 10,20")}));
}

// The thrower opens a group at (100, 100) before it throws: the next
// behaviour must still see the pointer where it is, and no clip is left open.
TEST_F(KeltoBehaviourGUITest, AThrowingOnGUIIsLoggedAndLeavesTheClipsAndPointerAsTheyWere)
{
    GameObject* go = NewGameObject(true);
    KeltoBehaviour* thrower = AddBehaviour(*go, Script("GUIThrower"));
    KeltoBehaviour* drawer = AddBehaviour(*go, Script("GUIDrawer"));
    Calls().clear();
    Entries().clear();
    InputEvent event = MouseDown(120, 130);
    GetGUIManager().DoGUIEvent(event, true);

    // A group left open at (100, 100) would show the drawer 20,30 instead of 120,130.
    EXPECT_EQ(Calls(), (Strings{Tag(drawer, "OnGUI 8 120,130"), Tag(drawer, "OnGUI 0 120,130")}));
    int failures = 0;
    for (const Entry& entry : Entries())
        if (entry.text.find("gui failed") != std::string::npos)
        {
            ++failures;
            EXPECT_EQ(entry.context, thrower->GetInstanceID());
        }
    EXPECT_EQ(failures, 2);  // the layout pass and the MouseDown
    EXPECT_EQ(CountEntries("GUIClips"), 0);
    // DoGUI's exception path ends both the canvas state and the object state, so nothing stays
    // open although the script never closed its group.
    EXPECT_TRUE(GetGUIState().m_CanvasGUIState.GetStack().empty());
    EXPECT_EQ(GetGUIState().GetOnGUIDepth(), 0);
    EXPECT_EQ(event.type, InputEvent::kUsed);
}

// While an authorization is wanted, the dialog alone gets the GUI's events:
// it is made once, hidden, and destroyed when nothing is wanted any more.
TEST_F(KeltoBehaviourGUITest, AWantedAuthorizationDialogTakesTheEventsFromTheBehaviours)
{
    UserAuthorizationManager& manager = GetUserAuthorizationManager();
    EXPECT_EQ(manager.GetAuthorizationDialog(), nullptr);

    GameObject* go = NewGameObject(true);
    AddBehaviour(*go, Script("GUIDrawer"));
    manager.SetRequestState(1);
    Calls().clear();
    InputEvent event = MouseDown(10, 20);
    GetGUIManager().DoGUIEvent(event, true);
    EXPECT_TRUE(Calls().empty());
    // The dialog leaves the press unused, so a used event here would mean that a behaviour had
    // received it.
    EXPECT_NE(event.type, InputEvent::kUsed);

    Ludra::Component* dialog = manager.GetAuthorizationDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(manager.GetAuthorizationDialog(), dialog);
    auto* behaviour = static_cast<KeltoBehaviour*>(dialog);
    EXPECT_EQ(behaviour->GetClass(), Kelto::ClassOf<LudraEngine::UserAuthorizationDialog>());
    GameObject& holder = dialog->GetGameObject();
    EXPECT_EQ(holder.GetHideFlags(), 1);
    EXPECT_STREQ(holder.GetName(), "");
    EXPECT_EQ(holder.GetComponentCount(), 2);
    EXPECT_NE(holder.QueryComponentTransform(), nullptr);

    // The record made from the engine assembly goes with the fixture.
    m_Objects.push_back(behaviour->GetScript()->GetInstanceID());
    // Taken now because the holder is gone by the time it is looked up again, when the reference
    // can no longer be read.
    const int32_t holderID = holder.GetInstanceID();
    manager.SetRequestState(0);
    event = MouseDown(10, 20);
    GetGUIManager().DoGUIEvent(event, true);
    EXPECT_EQ(Object::IDToPointer(holderID), nullptr);
    // The log was still empty after the first press, so both calls, layout and press, come from
    // this dispatch.
    EXPECT_EQ(Calls().size(), 2u);
    EXPECT_EQ(event.type, InputEvent::kUsed);
}
}  // namespace
