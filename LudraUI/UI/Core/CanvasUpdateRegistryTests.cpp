// The registry's once-a-frame update: stage order, depth order, what may be
// queued while which pass runs, and failures kept to their element.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraUI/UI/Core/CanvasUpdateRegistry.h"
#include "Tests/LudraUI/CanvasUITestSupport.h"

namespace RegistryTests
{
using Kelto::Game::kKeltoAssembly;
using LudraEngine::UI::CanvasUpdate;
using LudraEngine::UI::CanvasUpdateRegistry;
using LudraEngine::UI::ICanvasElement;
using bridgetest::CountEntries;
using bridgetest::Entries;

// "name:stage" for every rebuild, in order.
std::vector<std::string> g_Rebuilds;

class Element : public System::Object, public ICanvasElement
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<ICanvasElement>()))
public:
    using Hook = Kelto::Delegate<void(CanvasUpdate)>;
    KELTO_MEMBER(System::String*, m_Name);
    KELTO_MEMBER(LudraEngine::Transform*, m_Transform);
    KELTO_MEMBER(bool, m_Destroyed);
    // Runs after the rebuild is recorded.
    KELTO_MEMBER(Hook*, m_OnRebuild);

    KELTO_METHOD_DECL(void, Rebuild, (CanvasUpdate executing)) override
    {
        g_Rebuilds.push_back(m_Name->ToUTF8() + ":" + std::to_string(static_cast<int32_t>(executing)));
        if (m_OnRebuild != nullptr)
            m_OnRebuild->Invoke(executing);
    }
    KELTO_METHOD_DECL(LudraEngine::Transform*, get_transform, ()) override { return m_Transform; }
    KELTO_METHOD_DECL(bool, IsDestroyed, ()) override { return m_Destroyed; }
};
}  // namespace RegistryTests

KELTO_DEFINE_NAMED(RegistryTests::Element, "Tests", "RegistryElement")

namespace RegistryTests
{
class CanvasUpdateRegistryTest : public canvasuitest::CanvasUITest
{
protected:
    void SetUp() override
    {
        CanvasUITest::SetUp();
        g_Rebuilds.clear();
        // A queue left by an earlier test is run empty first.
        RenderCanvases();
        g_Rebuilds.clear();
        Entries().clear();
    }
    // An element whose transform is `parent`'s child (a root without one).
    Element* Make(const char* name, Element* parent = nullptr)
    {
        auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str(name));
        m_Objects.push_back(go->GetInstanceID());
        auto* element = Kelto::New<Element>();
        element->m_Name = Kelto::Str(name);
        element->m_Transform = go->get_transform();
        if (parent != nullptr)
            element->m_Transform->SetParent(parent->m_Transform, false);
        return element;
    }
    static void Layout(Element* e) { CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(e); }
    static void Graphic(Element* e) { CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(e); }
    using Rebuilds = std::vector<std::string>;
};

TEST_F(CanvasUpdateRegistryTest, StagesRunInOrderParentsFirstEachElementOnce)
{
    Element* root = Make("root");
    Element* child = Make("child", root);
    Element* grandchild = Make("grandchild", child);
    Element* graphic = Make("graphic", child);
    // Deepest first, twice over: the update sorts and keeps one of each.
    for (Element* e : {grandchild, child, root, child, grandchild})
        Layout(e);
    Graphic(graphic);
    Graphic(graphic);
    RenderCanvases();
    EXPECT_EQ(g_Rebuilds, (Rebuilds{"root:0", "child:0", "grandchild:0", "root:1", "child:1", "grandchild:1",
                                    "root:2", "child:2", "grandchild:2", "graphic:3", "graphic:4"}));

    // Both queues are empty after the update.
    g_Rebuilds.clear();
    RenderCanvases();
    EXPECT_TRUE(g_Rebuilds.empty());

    // Equal depths keep their registration order.
    Element* a = Make("a");
    Element* b = Make("b");
    for (Element* e : {b, a})
        Layout(e);
    RenderCanvases();
    EXPECT_EQ(g_Rebuilds, (Rebuilds{"b:0", "a:0", "b:1", "a:1", "b:2", "a:2"}));
}

TEST_F(CanvasUpdateRegistryTest, WhatAPassQueuesRunsWhenItsQueueAllows)
{
    Element* first = Make("first");
    Element* late = Make("late");
    Element* refused = Make("refused");
    Element* nextFrame = Make("next");
    Element* sized = Make("sized");
    std::vector<std::string> flags;
    first->m_OnRebuild = Element::Hook::FromLambda([=, &flags](CanvasUpdate stage) {
        flags.push_back(std::to_string(CanvasUpdateRegistry::IsRebuildingLayout()) +
                        std::to_string(CanvasUpdateRegistry::IsRebuildingGraphics()));
        if (stage == CanvasUpdate::Layout)
        {
            Layout(late);
            // A layout change dirties a graphic: rebuilt in this update.
            Graphic(sized);
        }
        if (stage == CanvasUpdate::PreRender)
        {
            Graphic(refused);
            Layout(nextFrame);
        }
    });
    Layout(first);
    Graphic(first);
    RenderCanvases();
    EXPECT_EQ(g_Rebuilds, (Rebuilds{"first:0", "first:1", "late:1", "first:2", "late:2", "first:3", "sized:3",
                                    "first:4", "sized:4"}));
    EXPECT_EQ(flags, (std::vector<std::string>{"10", "10", "10", "01", "01"}));
    ASSERT_EQ(CountEntries(CanvasUpdateRegistry::kGraphicRebuildRefusedText), 1);

    // The refused graphic stays out; the layout registration made while
    // graphics were rebuilt runs in the next update.
    first->m_OnRebuild = nullptr;
    g_Rebuilds.clear();
    RenderCanvases();
    EXPECT_EQ(g_Rebuilds, (Rebuilds{"next:0", "next:1", "next:2"}));
}

TEST_F(CanvasUpdateRegistryTest, DestroyedAndFailingElementsCostOnlyThemselves)
{
    Element* gone = Make("gone");
    Element* thrower = Make("thrower");
    Element* after = Make("after");
    Element* leaving = Make("leaving");
    Element* staying = Make("staying");
    thrower->m_OnRebuild = Element::Hook::FromLambda([](CanvasUpdate) {
        Kelto::Raise<System::InvalidOperationException>("rebuild failed");
    });
    // Leaving while its own queue runs is refused; the element stays queued.
    leaving->m_OnRebuild = Element::Hook::FromLambda([=](CanvasUpdate stage) {
        if (stage == CanvasUpdate::Prelayout)
            CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(leaving);
    });
    staying->m_OnRebuild = Element::Hook::FromLambda([=](CanvasUpdate stage) {
        if (stage == CanvasUpdate::PreRender)
            CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(staying);
    });
    for (Element* e : {gone, thrower, after, leaving})
        Layout(e);
    for (Element* e : {gone, thrower, after, staying})
        Graphic(e);
    gone->m_Destroyed = true;
    RenderCanvases();
    // Dropping the destroyed element moved each queue's last one into its place.
    EXPECT_EQ(g_Rebuilds, (Rebuilds{"leaving:0", "thrower:0", "after:0", "leaving:1", "thrower:1", "after:1",
                                    "leaving:2", "thrower:2", "after:2", "staying:3", "thrower:3", "after:3",
                                    "staying:4", "thrower:4", "after:4"}));
    EXPECT_EQ(CountEntries("rebuild failed"), 5);
    EXPECT_EQ(CountEntries(CanvasUpdateRegistry::kRemovalRefusedText), 2);

    // Leaving between updates takes the element out of both queues.
    Layout(after);
    Graphic(after);
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(after);
    g_Rebuilds.clear();
    RenderCanvases();
    EXPECT_TRUE(g_Rebuilds.empty());
}
}  // namespace RegistryTests
