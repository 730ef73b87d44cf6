// Views and the view manager on the player's own frames: roots cloned from
// prefabs of a bundle in the streaming assets, panels given depths by
// layer, panels covered, woken and reopened; each scenario in a player of
// its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/basal/view/ViewHost.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"

KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "FiberRoot")

namespace
{
using namespace vask::zuv::basal;
using LudraEngine::GameObject;

// Launch hands this to the harness as options.classes. The bundle text names UIPanel only as a
// string, so the class is asked for here in code.
void DeclareClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<PrefabToken>();
    Kelto::ClassOf<vask::widgets::UIPanel>();
}

// A prefab "Assets/UI/<name>.prefab", root <name> with a recorder, and a
// child panel for each depth. Ids from `id` on.
std::string Prefab(const char* name, int id, std::vector<int> depths)
{
    const std::string go = std::to_string(id), tr = std::to_string(id + 1), rec = std::to_string(id + 2);
    std::string text = "object " + go + " GameObject\nset name " + name + "\nset active 1\nref component " + tr +
                       "\nref component " + rec + "\nobject " + tr + " Transform\nbehaviour " + rec +
                       " Vask.dll Tests EventRecorder\n";
    int at = id + 10;
    for (int depth : depths)
    {
        // The parent link is written on the panel's transform, towards the root's; the root's own
        // entry does not list its children. The object's name carries the depth as stored, so
        // Depths can still name a panel after the manager has given it another depth.
        const std::string p = std::to_string(at), pt = std::to_string(at + 1), pp = std::to_string(at + 2);
        text += "object " + p + " GameObject\nset name Panel" + std::to_string(depth) + "\nset active 1\nref component " +
                pt + "\nref component " + pp + "\nobject " + pt + " Transform\nref parent " + tr + "\nbehaviour " + pp +
                " Vask.dll vask.widgets UIPanel\nfield renderQueue int 0\nfield startingRenderQueue int 3000\n"
                "field mClipping int 0\nfield mDepth int " + std::to_string(depth) + "\n";
        at += 10;
    }
    // Ties the asset path to the root's id. Register builds the same path from the prefab's name,
    // so the two spellings must agree.
    return text + "asset Assets/UI/" + name + ".prefab " + go + "\n";
}

// Prepares the player, builds the bundle and only then launches, so the content is in place before
// anything asks for it. The scenario that calls this ends the harness with Finish.
ScreenHarness& Launch()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    // A has three panels out of order, to show that depths follow the stored order and not the
    // children's; C has two of equal depth; Guide and Base have none. "Missing", registered in
    // Start, is deliberately not among them.
    const std::string content = "bundle views\n" + Prefab("A", 100, {5, 1, 3}) + Prefab("B", 200, {0}) +
                                Prefab("C", 300, {0, 0}) + Prefab("Box", 400, {0}) + Prefab("Guide", 500, {}) +
                                Prefab("Wait", 600, {0}) + Prefab("Base", 700, {});
    harness.Build(content.c_str());
    harness.Launch();
    return harness;
}

// Makes a view whose root comes from the named prefab of the "views" bundle. The returned view is
// the new one even if the manager already holds the key and keeps the earlier registration, as
// RunLayers shows for "Box".
View* Register(ViewManager* manager, const char* key, const char* prefab, ViewType type)
{
    auto* loader = Kelto::New<PrefabViewRootLoader>(Kelto::Str("views"),
                                                    Kelto::Str(std::string("Assets/UI/") + prefab + ".prefab"));
    View* view = Kelto::New<View>(Kelto::Str(key), loader, type);
    manager->Register(view);
    return view;
}

// The depths of the view's panels, named by their stored depth: "1=200 3=201 5=202".
std::string Depths(View* view)
{
    std::string text;
    Kelto::Array<vask::widgets::UIPanel*>* panels =
        view->get_ViewRoot()->get_transform()->GetComponentsInChildren<vask::widgets::UIPanel>(true);
    for (int32_t i = 0; i < panels->m_Length; ++i)
        text += (i ? " " : "") + (*panels)[i]->get_gameObject()->get_name()->ToUTF8().substr(5) + "=" +
                std::to_string((*panels)[i]->get_depth());
    return text;
}

// Looks at the direct children of the root only and wants the exact name, which for the background
// is the "Bg" given in Start.
bool HasChild(View* view, const char* name)
{
    LudraEngine::Transform* root = view->get_ViewRoot()->get_transform();
    for (int32_t i = 0; i < root->get_childCount(); ++i)
        if (root->GetChild(i)->get_name()->ToUTF8() == name)
            return true;
    return false;
}

// What a scenario works with after Start. It owns nothing: the manager is held by a static handle
// in Start, and heard refers to the one list behind Heard().
struct Fixture
{
    ScreenHarness& harness;
    ViewManager* manager;
    // What the view events heard, as "<event> <key>[ <data>]".
    std::vector<std::string>& heard;

    bool Wait(CResult* result, const char* what)
    {
        // The lambda below captures a bare pointer, so a handle holds the result until the wait is
        // over. CResult is not itself a System::Object pointer, hence the cast.
        Kelto::Handle<System::Object> kept(dynamic_cast<System::Object*>(result));
        // A wait that runs into the limit of 600 gives false without asking whether the result
        // succeeded, so true means both finished and succeeded.
        return harness.RunUntil([result] { return result->get_IsFinished(); }, what, 600) && result->get_IsSucceed();
    }
    bool Open(const char* key) { return Wait(manager->OpenView(Kelto::Str(key), nullptr), key); }
    bool Close(const char* key) { return Wait(manager->CloseView(Kelto::Str(key)), key); }
    // Counts whole lines, so "woke A data of A" does not match a wake-up that came with other data
    // or with none.
    int Count(const std::string& line) { return static_cast<int>(std::count(heard.begin(), heard.end(), line)); }
};

// A static list, since the handlers added in Listen go on writing to it after Listen has returned.
// Each scenario runs in its own process and so begins with an empty one.
std::vector<std::string>& Heard()
{
    static std::vector<std::string> heard;
    return heard;
}

// Subscribes to the shared ViewEvents. The sleep handler records nothing but hands out data made
// from the view's key; the wake handler writes down what comes back, so one "woke" line proves
// that the data survived the sleep.
void Listen()
{
    ViewEvents* events = ViewEvents::get_Instance();
    auto record = [](const char* what) {
        // Captures the pointer and not a copy of the text, so record must be given string literals
        // or other text that outlives the handler.
        return ViewEvents::ArgsEvent::Handler::FromLambda([what](ViewEvents::ArgsEvent::Info* info) {
            Heard().push_back(std::string(what) + " " + info->Sender->get_Key()->ToUTF8());
        });
    };
    events->onOpen->Add(record("open"));
    events->onClosed->Add(record("closed"));
    events->onSleep->Add(ViewEvents::SleepEvent::Handler::FromLambda([](ViewEvents::SleepEvent::Info* info) {
        info->Args->SetData(Kelto::Str("data of " + info->Sender->get_Key()->ToUTF8()));
    }));
    events->onWakeUped->Add(ViewEvents::WakeEvent::Handler::FromLambda([](ViewEvents::WakeEvent::Info* info) {
        // A wake-up without data is recorded as "-", which keeps it apart from one with the view's
        // own data.
        auto* data = info->Args->GetData<System::String>();
        Heard().push_back("woke " + info->Sender->get_Key()->ToUTF8() + " " +
                          (data != nullptr ? data->ToUTF8() : std::string("-")));
    }));
}

// Needs a launched harness. Installs the asset host and storage before any view can load, sets the
// background source, registers the views of all layers and subscribes the recorder.
Fixture Start(ScreenHarness& harness)
{
    assettest::InstallAssetHost();
    assettest::InitStorage(harness, AssetHost::storage);
    ViewHost::createPanelBg =
        ViewHost::ObjectSource::FromLambda([]() { return Kelto::New<GameObject>(Kelto::Str("Bg")); });
    // The fixture carries only a plain pointer, so this static handle is what holds the manager
    // once Start has returned.
    static Kelto::Handle<ViewManager> kept;
    kept = Kelto::Handle<ViewManager>(Kelto::New<ViewManager>());
    ViewManager* manager = kept.Get();
    Register(manager, "A", "A", ViewType::PANEL);
    Register(manager, "B", "B", ViewType::PANEL)->SetAttr(Kelto::Str(ViewAttrKeys::NO_BG), Kelto::Box(true));
    Register(manager, "C", "C", ViewType::PANEL);
    Register(manager, "Box", "Box", ViewType::BOX);
    Register(manager, "Guide", "Guide", ViewType::GUIDE);
    Register(manager, ViewKeys::WAIT_LOADING_VIEW, "Wait", ViewType::TOOLTIP);
    Register(manager, "Base", "Base", ViewType::BASE);
    // No prefab of this name is in the bundle, so registering succeeds and the failure shows only
    // when the view is opened.
    Register(manager, "Missing", "Missing", ViewType::PANEL);
    Listen();
    return Fixture{harness, manager, Heard()};
}

// One long scenario in which each step starts from the panels the previous one left open, so steps
// cannot be moved or dropped on their own. The value of Finish becomes the exit code of the
// process.
int RunPanels()
{
    ScreenHarness& harness = Launch();
    Fixture f = Start(harness);
    ViewManager* m = f.manager;
    View* a = m->GetView(Kelto::Str("A"));
    View* b = m->GetView(Kelto::Str("B"));

    // Depths by layer, a background for A alone.
    harness.Check(f.Open("A"), "A opens");
    // The stored depths 1, 3 and 5 become the consecutive 200, 201 and 202, keeping their order;
    // the text is in child order, hence 5 first.
    harness.Check(Depths(a) == "5=202 1=200 3=201", Depths(a).c_str());
    harness.Check(HasChild(a, "Bg"), "a panel gets the common background");
    harness.Check(f.Open("B"), "B opens");
    // B's single panel at 213 lies above A's highest, 202, so the later panel is drawn over the
    // earlier one.
    harness.Check(Depths(b) == "0=213", Depths(b).c_str());
    harness.Check(!HasChild(b, "Bg"), "NO_BG: no background");

    // B covers A, which sleeps and wakes with its data.
    harness.Check(a->get_State() == ViewState::SLEEPPING && !a->get_ViewRoot()->get_activeSelf() &&
                      m->get_CurrPanel() == b,
                  "A sleeps under B");
    // A is already asleep here. A refused Sleep must also leave the out argument as it was, so a
    // caller cannot mistake it for fresh data.
    System::Object* none = nullptr;
    harness.Check(!a->Sleep(none) && none == nullptr, "Sleep of a view not open is false");
    harness.Check(f.Close("B"), "B closes");
    harness.Check(f.Count("woke A data of A") == 1 && m->get_CurrPanel() == a, "A wakes with its data");

    // A, B, A: closing A wakes B, closing B reopens A from its stale record.
    f.Open("B");
    // Baselines, because A has been opened and woken before. The checks below compare with these
    // and so do not depend on how many events came earlier.
    const int opensOfA = f.Count("open A"), wakesOfA = f.Count("woke A data of A");
    f.Open("A");
    harness.Check(f.Count("open A") == opensOfA + 1 && f.Count("woke A data of A") == wakesOfA,
                  "opening a sleeping view opens it afresh, without a wake-up");
    // The second opening of A put B to sleep, so B is what lies beneath when A closes.
    f.Close("A");
    harness.Check(m->get_CurrPanel() == b && b->get_State() == ViewState::OPENED, "closing A wakes B");
    f.Close("B");
    // A last slept when B was opened over it the second time. The wake-up counted here brings the
    // data of that sleep, though A was opened and closed since.
    harness.Check(m->get_CurrPanel() == a && a->get_State() == ViewState::OPENED && f.Count("woke A data of A") == wakesOfA + 1,
                  "closing B reopens A and wakes it");

    // A covered panel is not closed: the caller goes on with the error flag.
    f.Open("B");
    // Announced before the call, because the refused close reports this error and an error nobody
    // expected should not pass unnoticed.
    harness.ExpectError("Only the current panel can be closed");
    Kelto::Handle<ViewResult> covered(m->CloseView(Kelto::Str("A")));
    harness.RunUntil([&] { return covered->get_IsFinished(); }, "the refused close ends", 60);
    harness.Check(covered->get_IsError() && a->get_State() == ViewState::SLEEPPING, "a covered panel stays");

    // Three stacked: all close, newest first.
    f.Open("C");
    // Drops the earlier "closed" lines, so that the order compared below comes from CloseAllPanels
    // alone.
    f.heard.clear();
    harness.Check(f.Wait(m->CloseAllPanels(), "CloseAllPanels"), "every panel closes");
    std::vector<std::string> closed;
    // rfind with position 0 is a test for the prefix. Wake-ups heard between the closings are
    // thereby left out of the comparison.
    for (const std::string& line : f.heard)
        if (line.rfind("closed", 0) == 0)
            closed.push_back(line);
    harness.Check(closed == std::vector<std::string>({"closed C", "closed B", "closed A"}), "newest first");
    harness.Check(m->get_CurrPanel() == nullptr && !m->HasOpened(ViewType::PANEL), "no panel left");

    // A reclosed root is kept, inactive; reopening enables it again, and
    // the layer's depths start over.
    harness.Check(LudraEngine::Object::op_Implicit(a->get_ViewRoot()) && !a->get_ViewRoot()->get_activeSelf(),
                  "the closed root is kept inactive");
    // The root has been enabled several times by now, so only the difference of one tells that the
    // reopening did it.
    const int enables = Events().CountOf("A(Clone) OnEnable");
    f.Open("A");
    harness.Check(Events().CountOf("A(Clone) OnEnable") == enables + 1, "reopening runs OnEnable");
    harness.Check(Depths(a) == "5=202 1=200 3=201", Depths(a).c_str());
    f.Close("A");

    // A root that does not load fails the opening and leaves the view closed.
    const int32_t asked = m->get_OpenRequests();
    Kelto::Handle<ViewResult> missing(m->OpenView(Kelto::Str("Missing"), nullptr));
    harness.RunUntil([&] { return missing->get_IsFinished(); }, "the missing root", 600);
    harness.Check(missing->get_IsError() && m->GetView(Kelto::Str("Missing"))->get_State() == ViewState::CLOSED,
                  "a missing root never stays OPENING");
    harness.Check(m->get_OpenRequests() == asked + 1, "every opening asked for counts, whether or not it opens");
    return harness.Finish();
}

// Opens one view of each other layer, then tests the loading tags, the repeated registration and
// Dispose, in that order: Dispose must come last because it empties the manager.
int RunLayers()
{
    ScreenHarness& harness = Launch();
    Fixture f = Start(harness);
    ViewManager* m = f.manager;
    struct Case
    {
        const char* key;
        bool blocking;
    };
    // Base and the waiting view do not block, the box and the guide do. Each view is closed before
    // the next opens, so IsBlocking answers for one layer at a time.
    for (Case c : {Case{"Base", false}, Case{ViewKeys::WAIT_LOADING_VIEW, false}, Case{"Box", true},
                   Case{"Guide", true}})
    {
        f.Open(c.key);
        harness.Check(m->IsBlocking() == c.blocking && m->HasOpened(), c.key);
        f.Close(c.key);
        harness.Check(!m->HasOpened(), c.key);
    }
    harness.Check(!HasChild(m->GetView(Kelto::Str("Box")), "Bg"), "a box never gets the background");

    // The waiting view stays while any tag asked for it.
    Kelto::Handle<System::String> wait(Kelto::Str(ViewKeys::WAIT_LOADING_VIEW));
    // The tags go from {a, b} to {b} to none; only the last step may close the view. The frames
    // run between the steps give the opening and closing time to take effect.
    m->ShowLoading(Kelto::Str("a"));
    m->ShowLoading(Kelto::Str("b"));
    harness.RunFrames(3);
    m->HideLoading(Kelto::Str("a"));
    harness.RunFrames(3);
    harness.Check(m->IsOpened(wait.Get()), "one tag left keeps the waiting view");
    m->HideLoading(Kelto::Str("b"));
    harness.RunFrames(3);
    harness.Check(!m->IsOpened(wait.Get()), "the last tag closes it");

    // The first registration of a key stays; Dispose forgets everything.
    View* first = m->GetView(Kelto::Str("Box"));
    // Uses another prefab and another layer under the same key. Comparing pointers shows that the
    // old view was neither replaced nor changed into the new one.
    Register(m, "Box", "A", ViewType::PANEL);
    harness.Check(m->GetView(Kelto::Str("Box")) == first, "the first registration stays");
    // Leaves a tag pending, so that Dispose has one to remove; without it the count would be 0
    // beforehand and the check would prove nothing.
    m->ShowLoading(Kelto::Str("c"));
    m->Dispose();
    harness.Check(!m->HasView(Kelto::Str("Box")) && !m->HasOpened() && m->loadingTagSet->get_Count() == 0,
                  "Dispose empties the registry, the open views and the tags");
    return harness.Finish();
}

// A template turned into shown copies: made only past the list's length,
// the rest hidden.
int RunShownCopies()
{
    ScreenHarness& harness = Launch();
    assettest::InstallAssetHost();
    GameObject* parent = ZuvLudraUtil::CreateGameObject(Kelto::Str("Parent"));
    GameObject* item = ZuvLudraUtil::CreateGameObject(Kelto::Str("Item"));
    Kelto::Handle<ZuvLudraUtil::ObjectList> list(ZuvLudraUtil::GetShowGameObjectList(item, 3, nullptr, parent, true));
    harness.Check(list->get_Count() == 3 && list->get_Item(0) == item && parent->get_transform()->get_childCount() == 3,
                  "the template and two copies under the parent");
    // The list of three is passed back in with num 1, so nothing is cloned: index 0 stays shown, 1
    // and 2 are hidden.
    ZuvLudraUtil::GetShowGameObjectList(item, 1, list.Get(), parent, true);
    harness.Check(list->get_Count() == 3 && item->get_activeSelf() && !list->get_Item(1)->get_activeSelf() &&
                      !list->get_Item(2)->get_activeSelf(),
                  "fewer hides the rest and makes nothing");
    // With no list and containIns false, two fresh clones are made after the template was hidden.
    // The check on index 1 shows that a copy of a hidden template is switched on again.
    Kelto::Handle<ZuvLudraUtil::ObjectList> copies(ZuvLudraUtil::GetShowGameObjectList(item, 2, nullptr, parent, false));
    harness.Check(!item->get_activeSelf() && copies->get_Count() == 2 && !copies->Contains(item) &&
                      copies->get_Item(1)->get_activeSelf(),
                  "without the template: copies alone, the template hidden");

    // The selected tab: the first whose toggle is on, 0 when none is.
    Kelto::Handle<ZuvLudraUtil::ObjectList> tabs(Kelto::New<ZuvLudraUtil::ObjectList>());
    for (int32_t i = 0; i < 3; ++i)
        tabs->Add(ZuvLudraUtil::CreateGameObject<vask::widgets::UIToggle>(Kelto::Str("Tab")));
    // A fourth entry without a toggle. In the case with every toggle off the walk reaches it and
    // must pass over it instead of failing.
    tabs->Add(ZuvLudraUtil::CreateGameObject(Kelto::Str("Plain")));
    struct Case
    {
        std::vector<bool> on;
        int32_t selected;
    };
    // {off, on, on} gives 1, the first that is on. Index 0 is the answer both for "none" and for
    // "the first", so the first and last cases expect the same value.
    for (const Case& c : {Case{{false, false, false}, 0}, Case{{false, true, false}, 1}, Case{{false, true, true}, 1},
                          Case{{true, false, true}, 0}})
    {
        for (int32_t i = 0; i < 3; ++i)
            ZuvLudraUtil::GetUIToggle(tabs->get_Item(i))->startsActive = c.on[static_cast<size_t>(i)];
        harness.Check(ZuvLudraUtil::GetSelectTabIndex(tabs.Get()) == c.selected,
                      ("the selected tab is " + std::to_string(c.selected)).c_str());
    }
    harness.Check(ZuvLudraUtil::GetUIToggle(tabs->get_Item(3)) == nullptr, "an object without a toggle has none");
    return harness.Finish();
}
}  // namespace

TEST(ZuvLudraUtil, ShownCopiesOfATemplateAreMadeOnlyPastTheListsLength)
{
    // The threadsafe style runs the test binary anew for the child process, so the player starts
    // from fresh statics. The scenario passes when it exits with 0; the empty pattern accepts
    // whatever it printed.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunShownCopies()), ::testing::ExitedWithCode(0), "");
}

TEST(ViewManager, PanelsSleepWakeAndReopenWithTheirDepthBlocks)
{
    // A process of its own also keeps the event handlers and the static manager of this scenario
    // away from the others.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunPanels()), ::testing::ExitedWithCode(0), "");
}

TEST(ViewManager, LayersBlockTagsShareTheWaitingViewAndDisposeForgets)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunLayers()), ::testing::ExitedWithCode(0), "");
}
