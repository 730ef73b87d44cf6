// A screen from end to end on the headless player: the interface root and
// the view, box and tip prefabs come from bundles of the streaming assets;
// the context's asset storage reads them, the view manager opens the view,
// the box container shows a box over it and the tip host a text tip, and
// the draw-call log shows each one's depth block above the one before,
// until they close in order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Transform.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "tools/assetwriter/AssetWriter/WidgetPrefabs.h"
#include "vask/widgets/render/UIDrawCall.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/hosts/MessageBoxController.h"
#include "vask/zuv/common/hosts/PopBoxContainer.h"
#include "vask/zuv/common/hosts/ZuvMainUiLiterals.h"
#include "vask/zuv/common/hosts/ZuvUI.h"
#include "vask/zuv/context/Zuv.h"

namespace screentest
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// A widget of one quad in its material.
class FlatQuad : public vask::widgets::UIWidget
{
    KELTO_SCRIPT_CLASS(vask::widgets::UIWidget)
public:
    KELTO_MEMBER(LudraEngine::Material*, mat);
    KELTO_METHOD_DECL(LudraEngine::Material*, get_material, ()) override { return mat; }
    KELTO_METHOD_DECL(void, OnFill,
                      (vask::widgets::BetterList<LudraEngine::Vector3> * verts,
                       vask::widgets::BetterList<LudraEngine::Vector2>* uvs,
                       vask::widgets::BetterList<LudraEngine::Color32>* cols))
    override
    {
        const LudraEngine::Vector4 d = get_drawingDimensions();
        verts->Add(LudraEngine::Vector3(d.x, d.y, 0));
        verts->Add(LudraEngine::Vector3(d.x, d.w, 0));
        verts->Add(LudraEngine::Vector3(d.z, d.w, 0));
        verts->Add(LudraEngine::Vector3(d.z, d.y, 0));
        for (const LudraEngine::Vector2 uv : {LudraEngine::Vector2(0, 0), LudraEngine::Vector2(0, 1),
                                              LudraEngine::Vector2(1, 1), LudraEngine::Vector2(1, 0)})
            uvs->Add(uv);
        for (int i = 0; i < 4; ++i)
            cols->Add(LudraEngine::Color32(255, 255, 255, 255));
    }
};
}  // namespace screentest
KELTO_DEFINE_NAMED(screentest::FlatQuad, "Tests", "FlatQuad")

namespace screentest
{
using namespace vask::zuv;
using LudraEngine::GameObject;

void DeclareClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<basal::PrefabToken>();
    Kelto::ClassOf<TweenKit::TweenDriver>();
    Kelto::ClassOf<vask::widgets::UIRoot>();
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::widgets::UIDrawCall>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<screentest::FlatQuad>();
    Kelto::ClassOf<main::PopBoxContainer>();
    Kelto::ClassOf<main::UIRootController>();
    Kelto::ClassOf<tipbox::TipBoxController>();
}

std::string PanelObject(int id, const char* name, int parent, int depth)
{
    WidgetPanelFields fields;
    fields.depth = depth;
    return DescribeWidgetObject(id, name, parent, 0, 0, {id + 2}) + DescribePanelBehaviour(id + 2, fields);
}

std::string QuadObject(int id, const char* name, int parent, int material)
{
    WidgetFields fields;
    fields.width = 40;
    fields.height = 40;
    return DescribeWidgetObject(id, name, parent, 0, 0, {id + 2}) +
           DescribeWidgetBehaviour(id + 2, "Vask.dll", "Tests", "FlatQuad", fields) + "field mat ref " +
           std::to_string(material) + " Material\n";
}

// Bundle "ui": the root with its camera and the main, box and tip panels;
// bundle "shop": the view (a panel and a quad); bundle "box": the box. Each
// draws with a material of its own name.
std::string Content()
{
    const std::string materials =
        "object 89 Shader\nset builtin Wexo-Transparent-Colored.shader\n"
        "object 90 Material\nset name view\nref shader 89\n"
        "object 91 Material\nset name box\nref shader 89\n"
        "object 92 Material\nset name tip\nref shader 89\n";
    return "bundle ui\n" + DescribeWidgetObject(2, "Root", 0, 0, 0, {4}) + DescribeRootBehaviour(4, {}) +
           DescribeWidgetObject(5, "Camera", 3, 0, 0, {7}) +
           "object 7 Camera\nset orthographic 1\nset orthographicSize 1\nset clipPlanes -10 10\nset clearFlags 2\n" +
           PanelObject(10, "Main", 3, 0) + PanelObject(20, "Boxes", 3, 10) + PanelObject(30, "Tips", 3, 9000) +
           QuadObject(40, "TipContainer", 31, 92) + materials + "asset Assets/UI/Root.prefab 2\n" + "bundle shop\n" +
           DescribeWidgetObject(102, "Shop", 0, 0, 0, {}) + PanelObject(110, "ShopPanel", 103, 0) +
           QuadObject(120, "ShopQuad", 111, 90) + materials + "asset Assets/UI/Shop.prefab 102\n" + "bundle box\n" +
           PanelObject(202, "Box", 0, 0) + QuadObject(210, "BoxQuad", 203, 91) + materials +
           "asset Assets/UI/Box.prefab 202\n";
}

// The render queue of the draw with the material in the last frame drawn
// since the log was cleared, or -1.
int QueueOf(const char* material)
{
    const ScreenLog& draws = DrawCalls();
    const int32_t last = draws.Count() > 0 ? draws.Frame(draws.Count() - 1) : -1;
    const std::string wanted = std::string("material=[Wexo] ") + material;
    for (int i = draws.Count() - 1; i >= 0 && draws.Frame(i) == last; --i)
    {
        const std::string line = draws.Text(i);
        const size_t at = line.find("queue=");
        if (line.find(wanted) != std::string::npos && at != std::string::npos)
            return std::atoi(line.c_str() + at + 6);
    }
    return -1;
}

std::string Blocks()
{
    std::string panels;
    vask::widgets::BetterList<vask::widgets::UIPanel*>* list = vask::widgets::UIPanel::list;
    for (int32_t i = 0; list != nullptr && i < list->size; ++i)
        panels += " " + list->get_Item(i)->get_name()->ToUTF8() + "=" + std::to_string(list->get_Item(i)->get_depth());
    return "panels" + panels + "; view " + std::to_string(QueueOf("view")) + ", box " + std::to_string(QueueOf("box")) +
           ", tip " + std::to_string(QueueOf("tip"));
}

// Two frames drawn afresh.
void Draw(ScreenHarness& harness)
{
    DrawCalls().Clear();
    harness.RunFrames(2);
}

GameObject* Find(const char* name)
{
    return GameObject::Find(Kelto::Str(name));
}

int RunScreen()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(Content().c_str());
    harness.Launch();

    // The context, its storage reading the manifest and information files.
    Zuv::Init();
    Zuv::SetupLudraRoot(Kelto::New<GameObject>(Kelto::Str("Fibers"))->AddComponent<assettest::FiberRoot>());
    basal::AssetStorage* storage = Zuv::get_AS();
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(storage->Init()));
    harness.Check(harness.RunUntil([storage] { return storage->get_Inited(); }, "the storage reads its files", 600),
                  "the storage reads its files");
    auto* views = Kelto::New<basal::ViewManager>();
    Zuv::AddElement(Zuv::KeyOf<basal::ViewManager>(), views);

    // The interface root publishes its panels; the box container and the tip host live in it.
    harness.Instantiate("ui", "Assets/UI/Root.prefab");
    GameObject* root = Find("Root(Clone)");
    harness.Check(root != nullptr, "the root loads");
    if (root == nullptr)
        return harness.Finish();
    auto* rootController = root->AddComponent<main::UIRootController>();
    rootController->uiPanel = Find("Main");
    rootController->boxPanel = Find("Boxes");
    rootController->tipsPanel = Find("Tips");
    GameObject* host = Kelto::New<GameObject>(Kelto::Str(LudraLiterals::kSharedViewRootNames[5]));
    basal::ZuvLudraUtil::AddChildAndReset(host, Find("Boxes"));
    host->AddComponent<main::PopBoxContainer>();
    views->Register(Kelto::New<basal::View>(Kelto::Str(basal::ViewKeys::POP_BOX_CONTAINER_VIEW),
                                            Kelto::New<basal::GameObjectViewRootLoader>(host), basal::ViewType::BOX));
    auto* tip = Find("Tips")->AddComponent<tipbox::TipBoxController>();
    tip->container = Find("TipContainer");
    tip->tipLabel = Kelto::New<GameObject>(Kelto::Str("TipLabel"));
    tip->tipLabel->AddComponent<vask::widgets::UILabel>();
    basal::ZuvLudraUtil::AddChild(tip->container, tip->tipLabel);
    tip->bg = tip->container;
    harness.RunFrames(2);
    harness.Check(Zuv::get_UI() != nullptr && Zuv::get_UI() == static_cast<System::Object*>(main::ZuvUI::get_Current()),
                  "the root's panels are the context's interface");

    // The view from its bundle, under the main panel.
    auto* shop = Kelto::New<basal::View>(
        Kelto::Str("SHOP_VIEW"),
        Kelto::New<basal::PrefabViewRootLoader>(Kelto::Str("shop"), Kelto::Str("Assets/UI/Shop.prefab")),
        basal::ViewType::PANEL);
    shop->SetAttr(Kelto::Str(basal::ViewAttrKeys::NO_BG), Kelto::Box(true));
    views->Register(shop);
    Kelto::Handle<basal::ViewResult> opened(views->OpenView(Kelto::Str("SHOP_VIEW"), nullptr));
    harness.RunUntil([&] { return opened->get_IsFinished(); }, "the view opens", 600);
    harness.Check(opened->get_IsSucceed(), "the view opens");
    basal::ZuvLudraUtil::AddChildAndReset(shop->get_ViewRoot(), nullptr);
    Draw(harness);
    harness.Check(QueueOf("view") >= 0 && QueueOf("box") < 0 && QueueOf("tip") < 0, Blocks().c_str());

    // A box over it, from its bundle through the storage.
    Kelto::Handle<basal::SimpleCResultOf<GameObject*>> box(
        storage->Load<GameObject>(Kelto::Str("box"), Kelto::Str("Assets/UI/Box.prefab")));
    harness.RunUntil([&] { return box->get_IsFinished(); }, "the box loads", 600);
    harness.Check(box->get_IsSucceed(), "the box loads");
    MainEventsEx::GetMainEvents(nullptr)->onRequestPopBoxOpen->Trigger(
        nullptr, RequestPopBoxOpenArgs::Create(1, box->get_Result()));
    Draw(harness);
    harness.Check(QueueOf("view") >= 0 && QueueOf("box") > QueueOf("view") && QueueOf("tip") < 0, Blocks().c_str());

    // A text tip over both.
    MainEventsEx::GetMainEvents(nullptr)->onRequestTipBoxOpen->Trigger(nullptr,
                                                                       TipBoxArgs::Create(Kelto::Str("Saved"), 0.5f));
    Draw(harness);
    harness.Check(QueueOf("box") > QueueOf("view") && QueueOf("tip") > QueueOf("box"), Blocks().c_str());

    // They close in order: the tip after its time, the box, the view.
    harness.RunUntil([&] { return !tip->container->get_activeSelf(); }, "the tip goes", 200);
    Draw(harness);
    harness.Check(QueueOf("tip") < 0 && QueueOf("box") > QueueOf("view"), Blocks().c_str());
    MainEventsEx::GetMainEvents(nullptr)->onRequestPopBoxClose->Trigger(nullptr, RequestPopBoxCloseArgs::Create(1));
    harness.RunUntil([&] { return !views->IsOpened(Kelto::Str(basal::ViewKeys::POP_BOX_CONTAINER_VIEW)); },
                     "the box view closes", 200);
    Draw(harness);
    harness.Check(QueueOf("box") < 0 && QueueOf("view") >= 0, Blocks().c_str());
    Kelto::Handle<basal::ViewResult> closed(views->CloseView(Kelto::Str("SHOP_VIEW")));
    harness.RunUntil([&] { return closed->get_IsFinished(); }, "the view closes", 200);
    Draw(harness);
    harness.Check(QueueOf("view") < 0 && !shop->get_ViewRoot()->get_activeSelf(), Blocks().c_str());
    return harness.Finish();
}
}  // namespace screentest

TEST(ScreenEndToEnd, AViewABoxAndATipFromBundlesDrawInDepthBlocksAndCloseInOrder)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(screentest::RunScreen()), ::testing::ExitedWithCode(0), "");
}
