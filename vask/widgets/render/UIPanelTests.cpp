// Panels, widgets and draw calls on the engine's own frames: prefabs from a
// bundle under a root with an orthographic camera, each scenario in a player
// of its own (the harness's death-test children).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Physics2D.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/ScreenHarness/ScreenLog.h"
#include "tools/assetwriter/AssetWriter/WidgetPrefabs.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

using namespace vask::widgets;
using LudraEngine::Vector3;

namespace widgettest
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// A widget that draws one quad of its colour over its rectangle.
class TestQuad : public UIWidget
{
    KELTO_SCRIPT_CLASS(UIWidget)
public:
    // The material handed to the panel through get_material. Batches break where it differs
    // between neighbours, so the scenarios steer batching by choosing between object 90 and object
    // 91 here.
    KELTO_MEMBER(LudraEngine::Material*, mat);
    // Quads drawn (0: one), and vertices past them.
    KELTO_MEMBER(int32_t, quads);
    // Vertices added after the whole quads, so that a count which is no multiple of four can be
    // produced: one quad with extra 2 gives 6 vertices.
    KELTO_MEMBER(int32_t, extra);
    // 0xRRGGBB in place of the widget's colour, when not 0.
    KELTO_MEMBER(int32_t, tint);
    // Returns the field as it stands, null included: a quad made by NewWidget has no material
    // until a scenario assigns one.
    KELTO_METHOD_DECL(LudraEngine::Material*, get_material, ()) override { return mat; }
    // What a tampered bundle could store: sizes and colours that are no numbers.
    void StoreNonFinite()
    {
        // The fields are written directly and not through their setters, so the bad values really
        // sit in the widget the way loaded data would. RunWidgets then calls Awake, which has to
        // put the defaults back.
        mColor.r = std::numeric_limits<float>::quiet_NaN();
        mColor.a = std::numeric_limits<float>::infinity();
        aspectRatio = std::numeric_limits<float>::quiet_NaN();
        leftAnchor->relative = std::numeric_limits<float>::infinity();
        // 77 is a value outside the known pivots, so Awake has to fall back to Center for it.
        mPivot = static_cast<Pivot>(77);
    }
    // Adds one position, one texture coordinate and one colour per vertex, so the three lists grow
    // in step. Keep it so when changing the loop: the upload treats entries with the same index as
    // one vertex.
    KELTO_METHOD_DECL(void, OnFill,
                      (BetterList<Vector3> * verts, BetterList<LudraEngine::Vector2>* uvs,
                       BetterList<LudraEngine::Color32>* cols)) override
    {
        // x and y are one corner of the rectangle and z and w the opposite one, not a position and
        // a size. The corner table below depends on this.
        const LudraEngine::Vector4 d = get_drawingDimensions();
        // A tint is split into three bytes: 0xE03030 gives red 224/255, green 48/255 and blue
        // 48/255, with alpha 1. Since 0 means "use the widget's colour", a pure black tint can't
        // be asked for this way.
        const LudraEngine::Color c = tint == 0 ? get_color()
                                               : LudraEngine::Color{((tint >> 16) & 255) / 255.0f, ((tint >> 8) & 255) / 255.0f,
                                                                    (tint & 255) / 255.0f, 1.0f};
        // The casts cut off the fraction, so a product of 127.5 becomes 127. The widget's final
        // alpha is multiplied in here, which is why a tinted quad, whose own alpha is 1, still
        // fades with its panel.
        const LudraEngine::Color32 c32(static_cast<uint8_t>(c.r * 255), static_cast<uint8_t>(c.g * 255),
                                       static_cast<uint8_t>(c.b * 255), static_cast<uint8_t>(c.a * finalAlpha * 255));
        // The corners run round the rectangle, not in a zigzag, because each group of four
        // vertices is indexed as one quad. The texture coordinates in the next table follow the
        // same order and must change together with it.
        const Vector3 corners[4] = {Vector3(d.x, d.y, 0), Vector3(d.x, d.w, 0), Vector3(d.z, d.w, 0), Vector3(d.z, d.y, 0)};
        const LudraEngine::Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        // Zero or fewer quads count as one. Examples: quads 0 and extra 0 give 4 vertices, quads 1
        // and extra 2 give 6, and quads 16249 gives 64996.
        const int32_t count = (quads > 0 ? quads : 1) * 4 + extra;
        for (int32_t i = 0; i < count; ++i)
        {
            // The index wraps round the four corners, so all the quads of one widget lie on the
            // same rectangle. Vertex 5 is corner 1 again. Only the vertex count grows, not the
            // area covered.
            verts->Add(corners[i & 3]);
            uvs->Add(uv[i & 3]);
            cols->Add(c32);
        }
    }
};

// A quad that counts its anchor passes.
class AnchorCounter : public TestQuad
{
    KELTO_SCRIPT_CLASS(TestQuad)
public:
    // Counts up and is not reset, so a reader takes the value before and after a frame and
    // compares the difference.
    KELTO_MEMBER(int32_t, anchored);
    KELTO_METHOD_DECL(void, OnAnchor, ()) override
    {
        // Counted before the base class runs, so a pass is recorded whatever the base class then
        // does with the anchors.
        ++anchored;
        TestQuad::OnAnchor();
    }
};

// A scroll view held as if dragged when told, counting the bar updates and
// placements the panel asks of it.
class CountingScrollView : public UIScrollView
{
    KELTO_SCRIPT_CLASS(UIScrollView)
public:
    KELTO_MEMBER(int32_t, scrollbarUpdates);
    KELTO_MEMBER(int32_t, placements);
    // Sets both drag flags by hand, which spares the scenario from producing press and move input.
    // They are set and cleared together, so that the view is either fully in a drag or fully out
    // of one.
    void Hold(bool dragging)
    {
        mPressed = dragging;
        mDragStarted = dragging;
    }
    // Counts the call and then runs the real update, so the scroll view behaves as usual while it
    // is being watched. RunScrollView reads the counter to see whether an added widget reached the
    // view.
    KELTO_OVERLOAD_DECL(void, UpdateScrollbars, (bool recalculate)) override
    {
        ++scrollbarUpdates;
        UIScrollView::UpdateScrollbars(recalculate);
    }
    // Counts how often a scroll position is applied. As with the bar updates the base class still
    // does the work, so the count includes calls made by the scroll view itself and not only those
    // from the panel.
    KELTO_METHOD_DECL(void, SetDragAmount, (float x, float y, bool updateScrollbars)) override
    {
        ++placements;
        UIScrollView::SetDragAmount(x, y, updateScrollbars);
    }
};
}  // namespace widgettest
// The two strings are the names under which a bundle finds the class. QuadBehaviour writes "Tests"
// and the class name into the prefab, so a rename here has to be made there and in its callers
// too.
KELTO_DEFINE_NAMED(widgettest::CountingScrollView, "Tests", "CountingScrollView")
KELTO_DEFINE_NAMED(widgettest::TestQuad, "Tests", "TestQuad")
KELTO_DEFINE_NAMED(widgettest::AnchorCounter, "Tests", "AnchorCounter")

namespace
{
using widgettest::TestQuad;

// Given to the harness as its class hook by Prepare and by RunEndToEndFrame. Asking for a class
// here makes it known before a prefab that names it is loaded, so a new script class stored in a
// bundle belongs in this list.
void DeclareClasses()
{
    Kelto::ClassOf<UIRoot>();
    Kelto::ClassOf<UIPanel>();
    Kelto::ClassOf<UIDrawCall>();
    Kelto::ClassOf<TestQuad>();
    Kelto::ClassOf<widgettest::AnchorCounter>();
    Kelto::ClassOf<widgettest::CountingScrollView>();
    Kelto::ClassOf<UIProgressBar>();
}

// Finds an object by name and returns its component of type T, or null when there is no such
// object. With several objects of one name the result is not certain, so objects that are looked
// up have names of their own, while the ones called "Many" or "Extra" are used through the
// pointers NewWidget returned.
template <class T>
T* Named(const char* name)
{
    LudraEngine::GameObject* go = LudraEngine::GameObject::Find(Kelto::Str(name));
    return go == nullptr ? nullptr : go->GetComponent<T>();
}

// A new widget of class T on a new object under `parent`, started.
template <class T>
T* NewWidget(LudraEngine::Transform* parent, const char* name)
{
    auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str(name));
    // The parent comes first and the position and scale after it, so that both are relative to the
    // parent whatever attaching did to them. The component is added last: when it starts, the
    // object already hangs under the panel it has to find.
    go->get_transform()->set_parent(parent);
    go->get_transform()->set_localPosition(Vector3(0, 0, 0));
    go->get_transform()->set_localScale(Vector3(1, 1, 1));
    return go->AddComponent<T>();
}

// A bundle "ui" whose prefab Assets/UI/Screen.prefab (object 2) is a root
// with an orthographic camera and whatever `body` adds under transform 3.
// Materials 90 and 91 (m1, m2) draw with the toolkit's shader.
std::string Screen(const std::string& body)
{
    // An object's transform has the id after its own and its behaviour the one after that: the
    // root is 2, 3 and 4, the camera 5, 6 and 7. What `body` adds must keep clear of 2 to 7 and of
    // 89 to 91, and hang its top objects under transform 3.
    return "bundle ui\n" + DescribeWidgetObject(2, "Root", 0, 0, 0, {4}) + DescribeRootBehaviour(4, {}) +
           DescribeWidgetObject(5, "Camera", 3, 0, 0, {7}) +
           "object 7 Camera\nset orthographic 1\nset orthographicSize 1\nset clipPlanes -10 10\nset clearFlags 2\n"
           "set backgroundColor 0.2 0.2 0.25 1\n"
           "object 89 Shader\nset builtin Wexo-Transparent-Colored.shader\n"
           "object 90 Material\nset name m1\nref shader 89\n"
           "object 91 Material\nset name m2\nref shader 89\n" +
           body + "asset Assets/UI/Screen.prefab 2\n";
}

// A panel object `id` (transform id+1, panel id+2) under `parent`.
std::string Panel(int id, int parent, int depth, int queueMode, int startingQueue, int clipping = 0, int x = 0)
{
    // queueMode is the number of a UIPanel::RenderQueue value: 0 automatic, 1 start at, 2
    // explicit. clipping works the same way, and 3 reads back as SoftClip. The fields not set here
    // keep the helper's defaults, among them a clip region of 300 x 200 about the origin.
    WidgetPanelFields fields;
    fields.depth = depth;
    fields.renderQueue = queueMode;
    fields.startingRenderQueue = startingQueue;
    fields.clipping = clipping;
    // The object is called "Panel" and its id, which is the name PanelNamed looks for. Children
    // take id+1 as their parent: Panel(10, ...) is followed by quads under 11.
    return DescribeWidgetObject(id, "Panel" + std::to_string(id), parent, float(x), 0, {id + 2}) +
           DescribePanelBehaviour(id + 2, fields);
}

// The behaviour of a quad widget of class `cls` (TestQuad or derived) with
// material 90 or 91, `quads` quads and `extra` vertices more.
std::string QuadBehaviour(int id, const char* cls, int depth, int material, int size, int quads, int extra, int tint)
{
    // Writes the widget's stored fields through the helper and then the fields of TestQuad itself.
    // The order mat, quads, extra, tint is the order of declaration in the class, so a new stored
    // field in TestQuad has to be added at the same place here.
    WidgetFields fields;
    fields.width = size;
    fields.height = size;
    fields.depth = depth;
    return DescribeWidgetBehaviour(id, "Vask.dll", "Tests", cls, fields) + "field mat ref " +
           std::to_string(material) + " Material\nfield quads int " + std::to_string(quads) + "\nfield extra int " +
           std::to_string(extra) + "\nfield tint int " + std::to_string(tint) + "\n";
}

// A quad widget `id` under `parent` with material 90 or 91; `more` follows
// its transform's lines.
std::string Quad(int id, int parent, int depth, int material, int x = 0, const char* more = "",
                 const char* cls = "TestQuad", int tint = 0, int size = 40)
{
    // Zero quads are stored, which OnFill draws as one. `more` goes between the transform and the
    // behaviour, so lines in it still apply to the transform. Siblings are told apart by id in
    // their names, as in "Quad20".
    return DescribeWidgetObject(id, "Quad" + std::to_string(id), parent, float(x), 0, {id + 2}) + more +
           QuadBehaviour(id + 2, cls, depth, material, size, 0, 0, tint);
}

// A quad of `quads` quads and `extra` vertices more.
std::string Strip(int id, int parent, int quads, int extra)
{
    // The widget stays 40 x 40 however many quads it has, because they lie on top of each other.
    // It serves to reach vertex counts near the limit of a draw call with one widget.
    return DescribeWidgetObject(id, "Strip" + std::to_string(id), parent, 0, 0, {id + 2}) +
           QuadBehaviour(id + 2, "TestQuad", 0, 90, 40, quads, extra, 0);
}

// Searches the enabled panels only, in panel order, and returns null when none has the name or no
// list exists yet. A panel that was turned off is therefore not found, so keep its pointer before
// disabling it.
UIPanel* PanelNamed(const char* name)
{
    BetterList<UIPanel*>* panels = UIPanel::list;
    for (int32_t i = 0; panels != nullptr && i < panels->size; ++i)
        if (panels->get_Item(i)->get_name()->ToUTF8() == name)
            return panels->get_Item(i);
    return nullptr;
}

// Joins the render queues of a panel's draw calls in their order, for example "3000 3001". A
// missing panel gives a text that equals no expected result, so the check fails with a readable
// message instead of following a null pointer.
std::string Queues(UIPanel* p)
{
    std::string text;
    if (p == nullptr)
        return "no panel";
    for (int32_t i = 0; i < p->drawCalls->size; ++i)
        text += (i == 0 ? "" : " ") + std::to_string(p->drawCalls->get_Item(i)->get_renderQueue());
    return text;
}

// The draw lines of the last frame drawn that hold `part`.
int DrawsWith(const char* part)
{
    // The log covers all frames so far, so the frame of its last entry is taken and only entries
    // of that frame are counted. An empty log gives 0.
    const ScreenLog& draws = DrawCalls();
    int32_t last = draws.Count() > 0 ? draws.Frame(draws.Count() - 1) : -1;
    int count = 0;
    // The text is matched as a part of the line, so "vertices=4" would also count a batch of 40
    // vertices. Choose counts within one screen so that none is the beginning of another.
    for (int i = 0; i < draws.Count(); ++i)
        if (draws.Frame(i) == last && std::string(draws.Text(i)).find(part) != std::string::npos)
            ++count;
    return count;
}

// The content is built before the player is launched, and the prefab is instantiated in the
// running player. The three frames after it let widgets start, find their panels and be drawn, so
// that callers can check draw calls at once.
void Run(ScreenHarness& harness, const std::string& content)
{
    harness.Build(content.c_str());
    harness.Launch();
    harness.Instantiate("ui", "Assets/UI/Screen.prefab");
    harness.RunFrames(3);
}

// With a width of 0 the harness's own screen size stays in force. The height is looked at only
// when a width is given, so pass both or neither.
ScreenHarness& Prepare(int32_t width = 0, int32_t height = 0)
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    if (width > 0)
    {
        options.player.width = width;
        options.player.height = height;
    }
    return ScreenHarness::Prepare(options);
}

// A (automatic: m1, m2), B (from 4000: m1, m2, m1) and C (automatic: m1,
// m1, m2) in panel order: batches break wherever the material changes
// between neighbours, and the queues count on past B's.
int RunBatchesAndQueues()
{
    ScreenHarness& harness = Prepare();
    // Panel 100 is stored with starting queue 3000, but being automatic it ignores that. Its two
    // m1 quads are neighbours and share one draw call, so it has two batches and not three.
    Run(harness, Screen(Panel(10, 3, 0, 0, 3000) + Quad(20, 11, 0, 90) + Quad(30, 11, 1, 91) +
                        Panel(40, 3, 1, 1, 4000) + Quad(50, 41, 0, 90) + Quad(60, 41, 1, 91) + Quad(70, 41, 2, 90) +
                        Panel(100, 3, 2, 0, 3000) + Quad(110, 101, 0, 90) + Quad(120, 101, 1, 90) +
                        Quad(130, 101, 2, 91)));
    // Traced through: the first panel takes 3000 and 3001, the second is moved up to 4000 and
    // takes 4000 to 4002, and the third goes on from there with 4003 and 4004.
    harness.Check(Queues(PanelNamed("Panel10")) == "3000 3001", Queues(PanelNamed("Panel10")).c_str());
    harness.Check(Queues(PanelNamed("Panel40")) == "4000 4001 4002", Queues(PanelNamed("Panel40")).c_str());
    harness.Check(Queues(PanelNamed("Panel100")) == "4003 4004", Queues(PanelNamed("Panel100")).c_str());
    // The checks above read the panels' own lists. This one reads the device's log, so it also
    // shows that the queue survived the way to the actual draw.
    harness.Check(DrawsWith("queue=4004") == 1, "the device draws the last batch at its queue");
    if (DrawsWith("queue=4004") != 1)
        DrawCalls().Print();
    return harness.Finish();
}

// An explicit panel's batches all take its queue; the automatic one after it
// starts just above.
int RunExplicitQueues()
{
    ScreenHarness& harness = Prepare();
    // The materials alternate m1, m2, m1, m2, so no two neighbours merge and four draw calls
    // arise. All take 3500, and the next panel gets 3501: the counter goes one past the shared
    // queue, not past the number of batches.
    Run(harness, Screen(Panel(10, 3, 0, 2, 3500) + Quad(20, 11, 0, 90) + Quad(30, 11, 1, 91) + Quad(40, 11, 2, 90) +
                        Quad(50, 11, 3, 91) + Panel(100, 3, 1, 0, 3000) + Quad(110, 101, 0, 90)));
    harness.Check(Queues(PanelNamed("Panel10")) == "3500 3500 3500 3500", Queues(PanelNamed("Panel10")).c_str());
    harness.Check(Queues(PanelNamed("Panel100")) == "3501", Queues(PanelNamed("Panel100")).c_str());
    return harness.Finish();
}

// Sizes, pivots, rectangles, alpha and anchors of single widgets.
int RunWidgets()
{
    ScreenHarness& harness = Prepare();
    // Quad20 was stored with its size in its scale, as old widgets were.
    std::string body = Panel(10, 3, 0, 0, 3000) + DescribeWidgetObject(20, "Old", 11, 0, 0, {22}) +
                       "set scale 200 40 1\n" + QuadBehaviour(22, "TestQuad", 0, 90, 100, 0, 0, 0) +
                       Quad(30, 11, 1, 90) + Quad(40, 11, 2, 91, 0, "", "AnchorCounter") +
                       Quad(50, 11, 3, 91, 0, "", "AnchorCounter");
    Run(harness, Screen(body));
    TestQuad* old = Named<TestQuad>("Old");
    // The behaviour was stored with a size of 100 x 100 and the transform with a scale of 200 x
    // 40. The result is the scale itself, not the product of both.
    harness.Check(old != nullptr && old->get_width() == 200 && old->get_height() == 40, "the stored scale becomes the size");
    harness.Check(old != nullptr && old->get_transform()->get_localScale() == Vector3(1, 1, 1), "and the scale 1");

    UIPanel* panel = PanelNamed("Panel10");
    TestQuad* fresh = NewWidget<TestQuad>(panel->get_transform(), "Fresh");
    harness.Check(fresh->get_width() == 100 && fresh->get_height() == 100 && fresh->get_pivot() == Pivot::Center &&
                      fresh->get_depth() == 0 && fresh->aspectRatio == 1.0f,
                  "a new widget is 100 x 100 about its centre");
    fresh->set_width(1);
    harness.Check(fresh->get_width() == 2, "width 1 gives the minimum 2");
    // 101 and 51 are odd, and the sizes stored are the even numbers below them. The centre of the
    // rectangle asked for lies at (50.5, 25.5), and the position is that point rounded to (51,
    // 26).
    fresh->SetRect(0, 0, 101, 51);
    const Vector3 at = fresh->get_transform()->get_localPosition();
    harness.Check(fresh->get_width() == 100 && fresh->get_height() == 50 && at.x == 51 && at.y == 26,
                  "SetRect of 101 x 51 with a centre pivot: 100 x 50 at (51, 26)");

    // Stored values that are no numbers read as the fields' defaults.
    fresh->StoreNonFinite();
    // Called directly because the widget has already been awake once. This runs the clean-up of
    // stored values again on the fields that were just spoiled.
    fresh->Awake();
    harness.Check(fresh->get_color().r == 1 && fresh->get_color().a == 1 && fresh->aspectRatio == 1 &&
                      fresh->leftAnchor->relative == 0 && fresh->get_pivot() == Pivot::Center,
                  "non-finite stored values and an unknown pivot read as the defaults");

    TestQuad* quad = Named<TestQuad>("Quad30");
    harness.RunFrames(1);
    harness.Check(quad->geometry->get_hasVertices(), "a visible quad has its vertices");
    quad->set_alpha(0);
    // A frame number the player has not used yet, so that nothing kept for the running frame can
    // stand in for the new alpha.
    const int32_t frame = harness.Frame() + 1;
    // The return value says whether the geometry changed. The first call with alpha 0 drops the
    // vertices and reports true. The second finds nothing left to drop and reports false, so a
    // hidden widget does not cause a rebuild each frame.
    const bool cleared = quad->UpdateGeometry(frame);
    harness.Check(cleared && !quad->geometry->get_hasVertices(), "alpha 0 clears the geometry");
    harness.Check(!quad->UpdateGeometry(frame + 1), "and only once");

    // Equal depth, two materials: -1 both ways, and a sort with it ends.
    TestQuad* m1 = Named<TestQuad>("Quad40");
    TestQuad* m2 = Named<TestQuad>("Quad50");
    // Both quads were stored with material 91. Giving one of them Quad30's material and setting
    // both to the same depth leaves the material as the only thing the comparison can go by.
    m1->mat = Named<TestQuad>("Quad30")->mat;
    m2->set_depth(m1->get_depth());
    // The comparison is not symmetric here: each widget counts as lower than the other. A standard
    // library sort requires a consistent order and must not be used with it, so the sort in
    // SortWidgets has to end even with such answers.
    harness.Check(UIWidget::PanelCompareFunc(m1, m2) == -1 && UIWidget::PanelCompareFunc(m2, m1) == -1,
                  "different materials at one depth compare -1 both ways");
    // New widgets have depth 0, so these 200 differ only in material, and the alternation puts
    // many contradictory pairs into one sort. A sort that doesn't end would show as a scenario
    // that never returns, not as a failed check.
    for (int i = 0; i < 200; ++i)
    {
        TestQuad* w = NewWidget<TestQuad>(panel->get_transform(), "Many");
        w->mat = (i & 1) != 0 ? m1->mat.Get() : m2->mat.Get();
    }
    harness.RunFrames(1);
    panel->SortWidgets();
    harness.Check(panel->widgets->size >= 200, "a 200-widget sort ends");

    // Mutually anchored: each anchors once a frame.
    auto* a = Named<widgettest::AnchorCounter>("Quad40");
    auto* b = Named<widgettest::AnchorCounter>("Quad50");
    a->leftAnchor->target = b->get_transform();
    b->leftAnchor->target = a->get_transform();
    // The targets were set by hand, so both widgets have to resolve their anchors again before the
    // link takes effect.
    a->ResetAnchors();
    b->ResetAnchors();
    // This frame lets the new anchors settle before the counters are read. The frame after the
    // reading is the one measured: one pass each makes a difference of 2, even though either
    // widget needs the other's result first.
    harness.RunFrames(1);
    const int32_t before = a->anchored + b->anchored;
    harness.RunFrames(1);
    harness.Check(a->anchored + b->anchored - before == 2, "two rects anchored to each other anchor once each a frame");

    // SetHorizontal against a rect whose interpolated x is 3.
    TestQuad* target = NewWidget<TestQuad>(panel->get_transform(), "Target");
    // With the pivot on the left, the position of the target is also its left side, so the side to
    // anchor to lies exactly at x = 3.
    target->set_rawPivot(Pivot::Left);
    target->get_transform()->set_localPosition(Vector3(3, 0, 0));
    AnchorPoint* anchor = Kelto::New<AnchorPoint>();
    anchor->target = target->get_transform();
    // This anchor belongs to no widget, so nothing fills in its rect from the target. It has to be
    // set by hand, or the target would be taken as a bare transform.
    anchor->rect = target;
    // The offset stored is the distance from the target's side, rounded to a whole number: 10.4 -
    // 3 = 7.4 gives 7, and 10.6 - 3 = 7.6 gives 8.
    anchor->SetHorizontal(panel->get_transform(), 10.4f);
    const int32_t low = anchor->absolute;
    anchor->SetHorizontal(panel->get_transform(), 10.6f);
    harness.Check(low == 7 && anchor->absolute == 8, "SetHorizontal 10.4 and 10.6 against x 3 store 7 and 8");
    // A 2D box collider counts as a box collider.
    TestQuad* boxed = NewWidget<TestQuad>(panel->get_transform(), "Boxed");
    const bool none = !boxed->get_hasBoxCollider();
    boxed->get_gameObject()->AddComponent<LudraEngine::BoxCollider2D>();
    const bool flat = boxed->get_hasBoxCollider();
    harness.Check(none && flat, "hasBoxCollider: none, then a 2D box");
    // The target's rect destroyed: the anchor follows the target's position,
    // not the dead rect's right side.
    TestQuad* gone = NewWidget<TestQuad>(panel->get_transform(), "Gone");
    gone->set_rawPivot(Pivot::Left);
    gone->get_transform()->set_localPosition(Vector3(3, 0, 0));
    // Relative 1 stands for the right side of the target. The widget is 100 wide from x = 3, so a
    // living rect would put that side at 103 and the offset near -93. The expected 7 can come only
    // from the transform's position, 10.4 - 3.
    AnchorPoint* toGone = Kelto::New<AnchorPoint>(1.0f);
    toGone->target = gone->get_transform();
    toGone->rect = gone;
    // Destroys the component alone. The object and its transform live on, so the anchor still has
    // a target but no rect to measure.
    LudraEngine::Object::DestroyImmediate(gone);
    toGone->SetHorizontal(panel->get_transform(), 10.4f);
    harness.Check(toGone->absolute == 7, "a destroyed target rect counts as none");

    // Moving by whole pixels with the anchors.
    TestQuad* mover = NewWidget<TestQuad>(panel->get_transform(), "Mover");
    mover->leftAnchor->target = target->get_transform();
    mover->bottomAnchor->target = target->get_transform();
    mover->leftAnchor->absolute = 10;
    mover->bottomAnchor->absolute = 10;
    mover->updateAnchors = UIRect::AnchorUpdate::OnStart;
    // Halves round upward here: 2.5 becomes 3 and -2.5 becomes -2. The offsets go from 10 to 13
    // and from 10 to 8. Note that MakePixelPerfect, tested in RunUtilities, rounds -2.5 to -3
    // instead.
    WexoMath::MoveRect(mover, 2.5f, -2.5f);
    harness.Check(mover->leftAnchor->absolute == 13 && mover->bottomAnchor->absolute == 8,
                  "MoveRect (2.5, -2.5) moves the anchors by 3 and -2");
    TestQuad* free = NewWidget<TestQuad>(panel->get_transform(), "Free");
    const Vector3 from = free->get_transform()->get_localPosition();
    WexoMath::MoveRect(free, 2.5f, -2.5f);
    const Vector3 to = free->get_transform()->get_localPosition();
    harness.Check(to.x - from.x == 3 && to.y - from.y == -2, "and the rectangle by (3, -2)");

    // Left pivot, width 10: the left side moved 20 right stops at the minimum.
    TestQuad* left = NewWidget<TestQuad>(panel->get_transform(), "Left");
    left->set_rawPivot(Pivot::Left);
    left->set_width(10);
    const float x0 = left->get_transform()->get_localPosition().x;
    // The width would become 10 - 20 = -10 and is held at the minimum of 2. The right side stays
    // where it was, at x0 + 10, so the left side, which is the position with this pivot, ends at
    // x0 + 8 and not at x0 + 20.
    WexoMath::AdjustWidget(left, 20, 0, 0, 0, 2, 2, 100000, 100000);
    harness.Check(left->get_width() == 2 && left->get_transform()->get_localPosition().x - x0 == 8,
                  "AdjustWidget: width 2, position 8 further right");

    // A top panel under a camera that casts 3D rays gets a kinematic body.
    const int32_t layer = panel->get_gameObject()->get_layer();
    // The panels made below get this same layer, so that the camera which receives the UICamera is
    // also the one that belongs to them. Without a camera the result stays false and the check
    // reports it.
    LudraEngine::Camera* cam = WexoTools::FindCameraForLayer(layer);
    bool bodies = cam != nullptr;
    if (cam != nullptr)
    {
        cam->get_gameObject()->AddComponent<UICamera>()->eventType = UICamera::EventType::UI_3D;
        // The first round leaves the new panel without a parent and the second puts it under
        // Panel10. It is attached before the panel component is added, and one frame then passes
        // before the body is looked for.
        for (bool nested : {false, true})
        {
            auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str(nested ? "Inner" : "Top"));
            go->set_layer(layer);
            if (nested)
                go->get_transform()->SetParent(panel->get_transform(), false);
            go->AddComponent<UIPanel>();
            harness.RunFrames(1);
            LudraEngine::Rigidbody* body = go->GetComponent<LudraEngine::Rigidbody>();
            bodies = bodies && (nested ? body == nullptr : body != nullptr && body->get_isKinematic());
        }
    }
    harness.Check(bodies, "a top panel under a 3D-casting camera has a kinematic body, a nested one none");
    return harness.Finish();
}

// The vertex bounds of a batch, the index arrays' cache, clip regions
// reaching the material and the pool's release.
int RunDrawCalls()
{
    ScreenHarness& harness = Prepare();
    // Both messages are expected before Run is called, because the panels fill their draw calls
    // during the frames that Run plays.
    harness.ExpectError("Too many vertices on one panel: 65000");
    harness.ExpectError("4 vertices per quad. Found 6");
    // The three strips give 16249 x 4 = 64996, 16250 x 4 = 65000 and 4 + 2 = 6 vertices: the
    // largest count of whole quads still drawn, the first one refused, and one that is no multiple
    // of four. Each has its own panel, so none is added to another's batch.
    Run(harness, Screen(Panel(10, 3, 0, 0, 3000) + Strip(20, 11, 16249, 0) + Panel(40, 3, 1, 0, 3000) +
                        Strip(50, 41, 16250, 0) + Panel(70, 3, 2, 0, 3000) + Strip(80, 71, 1, 2)));
    UIPanel* drawn = PanelNamed("Panel10");
    // Four vertices make two triangles, so the number of triangles is half the number of vertices,
    // here 32498.
    harness.Check(drawn->drawCalls->size == 1 && drawn->drawCalls->get_Item(0)->get_triangles() == 64996 / 2,
                  "64,996 vertices are drawn");
    harness.Check(DrawsWith("vertices=64996") == 1, "and reach the device");
    UIPanel* over = PanelNamed("Panel40");
    // A batch over the limit keeps its draw call in the panel's list, but with no triangles in it.
    // Code that walks the list must therefore expect empty draw calls.
    harness.Check(over->drawCalls->size == 1 && over->drawCalls->get_Item(0)->get_triangles() == 0,
                  "65,000 vertices clear the mesh");
    harness.Check(DrawsWith("vertices=65000") == 0, "and draw nothing");

    // Twelve new quad counts on one draw call: the oldest array goes.
    UIDrawCall* dc = drawn->drawCalls->get_Item(0);
    // The counts 101 to 112 are used by nothing else in this scenario, so each pass needs an index
    // array of a new length. The lists are filled anew each time, as an upload leaves them empty.
    for (int quads = 101; quads <= 112; ++quads)
    {
        for (int i = 0; i < quads * 4; ++i)
        {
            dc->verts->Add(Vector3(0, 0, 0));
            dc->uvs->Add(LudraEngine::Vector2(0, 0));
            dc->cols->Add(LudraEngine::Color32(255, 255, 255, 255));
        }
        dc->UpdateGeometry(1);
    }
    bool firstGone = true, secondKept = false;
    for (int32_t i = 0; i < UIDrawCall::CachedIndexBufferCount(); ++i)
    {
        const int32_t length = UIDrawCall::CachedIndexBuffer(i)->m_Length;
        // A quad takes six indices, so the arrays are told apart by length: 101 quads make 606
        // entries and 102 make 612.
        firstGone = firstGone && length != 101 * 6;
        secondKept = secondKept || length == 102 * 6;
    }
    // The counts 102 to 112 are eleven, so they alone fill the cache. The arrays made for the
    // strips earlier have gone before 101's, since the oldest leaves first.
    harness.Check(UIDrawCall::CachedIndexBufferCount() == 11 && firstGone && secondKept,
                  "the 12th new quad count evicts the oldest index array");

    // Normals once, then none: the trimmed upload drops the normals' storage.
    auto fill = [&](int quads, bool normals) {
        for (int i = 0; i < quads * 4; ++i)
        {
            dc->verts->Add(Vector3(0, 0, 0));
            dc->uvs->Add(LudraEngine::Vector2(0, 0));
            dc->cols->Add(LudraEngine::Color32(255, 255, 255, 255));
            // Normals and tangents are given for each vertex or not at all, so their lists are
            // either as long as the positions or empty.
            if (normals)
            {
                dc->norms->Add(Vector3(0, 0, -1));
                dc->tans->Add(LudraEngine::Vector4(1, 0, 0, -1));
            }
        }
        dc->UpdateGeometry(1);
    };
    fill(1, true);
    // Has to be read between the two uploads. Without it the last check would also pass if the
    // normals had not been stored in the first place.
    const bool hadNormals = dc->norms->buffer != nullptr && dc->tans->buffer != nullptr;
    fill(2, false);
    harness.Check(hadNormals && dc->norms->buffer == nullptr && dc->tans->buffer == nullptr,
                  "an upload without normals or tangents leaves no storage for them");
    return harness.Finish();
}

// Clip regions of nested panels on the material, and the pool emptied when
// the last panel goes.
int RunClipRegions()
{
    ScreenHarness& harness = Prepare();
    std::string body;
    // Builds a chain: panel 200 hangs under the root, 210 under transform 201, 220 under 211 and
    // so on to 240. The quad goes under transform 241, so all five panels lie above it.
    for (int k = 0; k < 5; ++k)
        body += Panel(200 + 10 * k, k == 0 ? 3 : 201 + 10 * (k - 1), k, 0, 3000);
    body += Quad(300, 241, 0, 90);
    Run(harness, Screen(body));
    // The panels were stored without clipping and are switched on in the running player, so the
    // draw call has to follow a change in the number of clipping panels above it.
    for (int k = 0; k < 5; ++k)
        PanelNamed(("Panel" + std::to_string(200 + 10 * k)).c_str())->set_clipping(UIDrawCall::Clipping::SoftClip);
    UIPanel* inner = PanelNamed("Panel240");
    // Only the innermost panel gets a softness of 0 in x, so a sharpness of 1000 in the first set
    // of arguments shows that this set belongs to the draw call's own panel.
    inner->set_clipSoftness(LudraEngine::Vector2(0, 4));
    harness.RunFrames(2);
    harness.Check(inner->get_clipCount() == 5, "five clipping panels");
    UIDrawCall* dc = inner->drawCalls->size == 1 ? inner->drawCalls->get_Item(0) : nullptr;
    LudraEngine::Material* mat = dc != nullptr ? dc->get_dynamicMaterial() : nullptr;
    harness.Check(mat != nullptr, "the clipped quad has a private material");
    if (mat != nullptr)
    {
        const LudraEngine::Color args = mat->GetColor(Kelto::Str(LudraLiterals::kWidgetClipArgs[0]));
        // The sharpness is half the region's size over the softness: 200 / 2 / 4 = 25. With a
        // softness of 0 there is nothing to divide by, and 1000 stands in for a hard edge.
        harness.Check(args.r == 1000.0f && args.g == 25.0f, "softness 0 gives sharpness 1000; 4 over half 200 gives 25");
        const LudraEngine::Color fourth = mat->GetColor(Kelto::Str(LudraLiterals::kWidgetClipRange[3]));
        // The regions are stored as scales, one over half the size: a width of 300 gives 1/150.
        harness.Check(fourth.b == 1.0f / 150.0f, "the fourth region reaches the material");
    }
    // Makes sure there is something to release, or the check after the root is turned off would
    // hold without showing anything.
    harness.Check(UIDrawCall::get_activeList()->size > 0, "draw calls are active");
    Named<UIRoot>("Root(Clone)")->get_gameObject()->SetActive(false);
    harness.RunFrames(1);
    // The inactive list has to be empty too: with no panel left, the draw calls are given up and
    // not kept for later use.
    harness.Check(UIDrawCall::get_activeList()->size == 0 && UIDrawCall::get_inactiveList()->size == 0,
                  "disabling the last panel empties both pools");
    return harness.Finish();
}

// A clip offset's change reaches the enabled panels under the panel, and
// only those: a nested panel's widget leaves the view with its outer panel's
// region, after the middle panel was turned off and on again, and no longer
// once its panel has moved out from under the outer one.
int RunNestedClipOffsets()
{
    ScreenHarness& harness = Prepare();
    // Clipping 3 is SoftClip, here stored in the prefab. Each panel hangs under the transform of
    // the one before it: 201, then 211, with the quad under 221.
    Run(harness, Screen(Panel(200, 3, 0, 0, 3000, 3) + Panel(210, 201, 1, 0, 3000, 3) +
                        Panel(220, 211, 2, 0, 3000, 3) + Quad(300, 221, 0, 90)));
    UIPanel* outer = PanelNamed("Panel200");
    UIPanel* middle = PanelNamed("Panel210");
    UIPanel* inner = PanelNamed("Panel220");
    TestQuad* quad = Named<TestQuad>("Quad300");
    harness.RunFrames(1);
    harness.Check(inner->get_clipCount() == 3 && quad->get_isVisible(), "the quad shows through three clipping panels");
    auto visibleAt = [&](float offset) {
        // Whether a widget shows is worked out in the frame update, so one frame has to pass
        // between the new offset and the reading. At 1000 the 300-wide region spans 850 to 1150,
        // far from the quad at -20 to 20.
        outer->set_clipOffset(LudraEngine::Vector2(offset, 0));
        harness.RunFrames(1);
        return quad->get_isVisible();
    };
    harness.Check(!visibleAt(1000), "the outer region moved away hides the innermost panel's quad");
    harness.Check(visibleAt(0), "moved back, it shows again");
    // Turned off and on with no frame between, so the middle panel leaves the outer panel's list
    // of children and enters it again at once. If it failed to come back, the next change of the
    // offset would stop at the outer panel.
    middle->get_gameObject()->SetActive(false);
    middle->get_gameObject()->SetActive(true);
    // The order counts: the region is moved away first and then back, which also leaves the offset
    // at 0 for the last step.
    harness.Check(!visibleAt(1000) && visibleAt(0), "so after the middle panel was turned off and on");
    inner->get_transform()->set_parent(Named<UIRoot>("Root(Clone)")->get_transform());
    // Changing the transform's parent alone does not tell the panel. This call makes it look for
    // its parent panel again, and the next check expects that it finds none.
    WexoTools::MarkParentAsChanged(inner->get_gameObject());
    harness.Check(inner->get_parentPanel() == nullptr && visibleAt(1000),
                  "a panel moved out from under the outer one keeps its quad");
    return harness.Finish();
}

// The clip region's setters, visibility and anchoring.
int RunClipping()
{
    ScreenHarness& harness = Prepare();
    Run(harness, Screen(Panel(10, 3, 0, 0, 3000) + Quad(20, 11, 0, 90)));
    UIPanel* panel = PanelNamed("Panel10");
    panel->set_clipping(UIDrawCall::Clipping::SoftClip);
    int moves = 0;
    // The callback holds a reference to the local counter and stays on the panel until this
    // function ends. Offset changes after the checks still add to it.
    panel->onClipMove = UIPanel::OnClippingMoved::FromLambda([&moves](UIPanel*) { ++moves; });
    panel->set_clipOffset(LudraEngine::Vector2(0.0005f, 0));
    harness.Check(panel->get_clipOffset().x == 0 && moves == 0, "an offset change of 0.0005 is ignored");
    panel->set_clipOffset(LudraEngine::Vector2(0.002f, 0));
    harness.Check(panel->get_clipOffset().x == 0.002f && moves == 1, "0.002 is stored with one callback");
    // Puts the offset back, since the visibility checks below expect the right edge at 300 / 2 =
    // 150.
    panel->set_clipOffset(LudraEngine::Vector2(0, 0));

    // The region is 300 x 200 about the panel's origin: a quad touching its
    // right edge is visible.
    LudraEngine::Transform* t = panel->get_transform();
    // IsVisible takes world positions, while the sizes here are in the panel's own units, which
    // the root scales. Points are therefore given in panel units and converted.
    auto world = [t](float x, float y) { return t->TransformPoint(Vector3(x, y, 0)); };
    harness.Check(panel->IsVisible(world(150, 0), world(150, 10), world(160, 10), world(160, 0)), "a touching quad is visible");
    harness.Check(!panel->IsVisible(world(151, 0), world(151, 10), world(160, 10), world(160, 0)), "one past it is not");
    harness.Check(panel->IsVisible(world(0, 0)), "a point inside is visible");
    panel->set_alpha(0.0005f);
    harness.Check(!panel->IsVisible(world(0, 0)), "a panel with alpha below 0.001 hides every point");
    // Back to 1 first, so that the two values after it meet a panel that is fully opaque: 1.5 is
    // cut to 1, and the value that is no number leaves the 1 in place.
    panel->set_alpha(1);
    panel->set_alpha(1.5f);
    harness.Check(panel->get_alpha() == 1, "alpha 1.5 stores 1");
    panel->set_alpha(std::numeric_limits<float>::quiet_NaN());
    harness.Check(panel->get_alpha() == 1, "an alpha that is no number is refused");

    // Anchored to a 6-wide target with softness (10, 4): at least 10 wide.
    TestQuad* target = NewWidget<TestQuad>(panel->get_transform()->get_parent(), "Narrow");
    target->set_width(6);
    panel->set_clipSoftness(LudraEngine::Vector2(10, 4));
    panel->SetAnchor(target->get_gameObject(), 0, 0, 0, 0);
    harness.Check(panel->get_baseClipRegion().z == 10, "the anchored region keeps the softness's width");
    // The cast chooses between the overloads for an object and for a transform, which a bare null
    // would leave open. Dropping the target also keeps the anchors from replacing the region that
    // SetRect sets next.
    panel->SetAnchor(static_cast<LudraEngine::Transform*>(nullptr));
    panel->SetRect(0.4f, 0, 101, 0.5f);
    const LudraEngine::Vector4 r = panel->get_baseClipRegion();
    // The odd width 101 goes down to the even 100, and the height 0.5 is raised to the minimum of
    // 2.
    harness.Check(r.x == 0 && r.y == 0 && r.z == 100 && r.w == 2, "SetRect (0.4, 0, 101, 0.5) gives (0, 0, 100, 2)");

    // Whom the clipping reaches: walking up from a panel to the widget's
    // own, only through panels that clip.
    TestQuad* own = Named<TestQuad>("Quad20");
    UIPanel* inner = NewWidget<UIPanel>(panel->get_transform(), "Inner");
    harness.RunFrames(1);
    // `inner` holds no widget of its own. It reaches Quad20 only because the step up from it leads
    // to a panel that clips. The same question is asked again below, once that panel's clipping is
    // off.
    harness.Check(panel->Affects(own) && !panel->Affects(nullptr) && inner->Affects(own),
                  "a panel reaches its own widgets, and a panel under a clipping one the outer's");
    TestQuad* gone = NewWidget<TestQuad>(panel->get_transform(), "Gone");
    harness.RunFrames(1);
    LudraEngine::Object::DestroyImmediate(gone->get_gameObject());
    // The pointer is not null, but the object behind it has been destroyed, so a plain null check
    // inside Affects would not be enough.
    harness.Check(!panel->Affects(gone), "a destroyed widget is reached by nothing");
    panel->set_clipping(UIDrawCall::Clipping::None);
    harness.Check(!inner->Affects(own), "without clipping above, the inner panel reaches nothing of the outer's");

    // Keeping the region for constraining only: every point passes, but a
    // widget that hides off screen is still tested against the region.
    panel->SetRect(0, 0, 100, 100);
    panel->set_clipping(UIDrawCall::Clipping::ConstrainButDontClip);
    TestQuad* far = NewWidget<TestQuad>(panel->get_transform(), "Far");
    far->get_transform()->set_localPosition(Vector3(500, 0, 0));
    harness.RunFrames(1);
    // Taken before hideIfOffScreen is set, because the same widget then has to give the opposite
    // answer.
    const bool farPasses = panel->IsVisible(world(500, 0)) && panel->IsVisible(far);
    far->hideIfOffScreen = true;
    harness.Check(farPasses && !panel->IsVisible(far), "constrain-only: points pass, a widget hiding off screen does not");

    // Constraining to a soft region shrinks the area by the softness only
    // with the border padding on.
    panel->set_clipping(UIDrawCall::Clipping::SoftClip);
    panel->set_clipSoftness(LudraEngine::Vector2(10, 4));
    panel->softBorderPadding = true;
    // The region runs from -50 to 50 on both axes. Less the softness of (10, 4) it ends at 40 and
    // 46, so the box's far corner (50, 48) is over by 10 and 2, and the offset is (-10, -2).
    // Without padding the box fits and nothing moves.
    const Vector3 padded = panel->CalculateConstrainOffset(LudraEngine::Vector2(45, 0), LudraEngine::Vector2(50, 48));
    panel->softBorderPadding = false;
    const Vector3 whole = panel->CalculateConstrainOffset(LudraEngine::Vector2(45, 0), LudraEngine::Vector2(50, 48));
    harness.Check(padded == Vector3(-10, -2, 0) && whole == Vector3(0, 0, 0),
                  "the padded area is the region less the softness on every side");
    return harness.Finish();
}

// A screen-space panel moves its draw calls by half a pixel on an axis of
// odd pixels (left for the width, up for the height), and not at all on an
// even screen.
int RunHalfPixelOffsets(int index)
{
    const struct
    {
        int32_t width, height;
        // x and y are the expected offsets in half pixels: -1 on an odd width, 1 on an odd height.
        float x, y;
    } rows[] = {{480, 320, 0, 0}, {481, 320, -1, 0}, {480, 321, 0, 1}};
    const auto& r = rows[index];
    ScreenHarness& harness = Prepare(r.width, r.height);
    Run(harness, Screen(Panel(10, 3, 0, 0, 3000) + Quad(20, 11, 0, 90)));
    UIPanel* panel = PanelNamed("Panel10");
    UIRoot* root = panel->get_root();
    const float ps = root != nullptr ? root->get_pixelSizeAdjustment() : 1.0f;
    // The camera's orthographic size is 1, so the view is 2 units high and a pixel measures 2 /
    // height. One over the height is thus half a pixel in world units, about 0.0031 on 320 lines.
    const float m = ps / panel->GetWindowSize().y / panel->get_anchorCamera()->get_orthographicSize();
    const Vector3 offset = panel->get_drawCallOffset();
    // m has to be above 0, or an offset of zero would pass in all three rows. The tolerance lies
    // far below one half pixel, so a shift in the wrong direction or on the wrong axis can't slip
    // through.
    harness.Check(!panel->get_halfPixelOffset() && std::fabs(offset.x - r.x * m) < 1e-7f && std::fabs(offset.y - r.y * m) < 1e-7f &&
                      offset.z == 0 && m > 0,
                  ("the draw-call offset on " + std::to_string(r.width) + " x " + std::to_string(r.height) + ": " +
                   std::to_string(offset.x) + ", " + std::to_string(offset.y))
                      .c_str());
    return harness.Finish();
}

// Depths renumbered, moved forward and back, and raycast depths; a hierarchy
// whose children are all off comes up whole.
int RunUtilities()
{
    ScreenHarness& harness = Prepare();
    Run(harness, Screen(Panel(10, 3, 2, 0, 3000) + Quad(20, 11, 3, 90) + Quad(30, 11, 3, 90) + Quad(40, 11, 7, 90) +
                        Quad(50, 11, 10, 90)));
    UIPanel* panel = PanelNamed("Panel10");
    // The panel's depth counts in thousands and the widget's is added: 2 x 1000 + 3 = 2003.
    harness.Check(WexoTools::CalculateRaycastDepth(Named<TestQuad>("Quad20")->get_gameObject()) == 2003,
                  "depth 3 in panel 2 casts at 2003");
    WexoTools::NormalizeWidgetDepths(panel->get_gameObject());
    const int d[4] = {Named<TestQuad>("Quad20")->get_depth(), Named<TestQuad>("Quad30")->get_depth(),
                      Named<TestQuad>("Quad40")->get_depth(), Named<TestQuad>("Quad50")->get_depth()};
    // Equal depths stay equal and gaps close up, so the order in which widgets are drawn is kept
    // while the numbers become as small as possible.
    harness.Check(d[0] == 0 && d[1] == 0 && d[2] == 1 && d[3] == 2, "depths 3, 3, 7, 10 become 0, 0, 1, 2");

    // Depths 0 to 5: BringForward of 2 makes it 5, PushBack 0.
    TestQuad* q[6];
    for (int i = 0; i < 6; ++i)
    {
        // The first four are the prefab's Quad20 to Quad50, and the last two are made here. All
        // get a new depth, so what the renumbering above left behind does not matter.
        q[i] = i < 4 ? Named<TestQuad>(("Quad" + std::to_string(20 + 10 * i)).c_str())
                     : NewWidget<TestQuad>(panel->get_transform(), "Extra");
        q[i]->set_depth(i);
    }
    harness.RunFrames(1);
    WexoTools::BringForward(q[2]->get_gameObject());
    // The widget goes above the highest depth and the numbers are then closed up again, so the
    // former top moves from 5 to 4 while the bottom stays at 0.
    harness.Check(q[2]->get_depth() == 5 && q[5]->get_depth() == 4 && q[0]->get_depth() == 0, "BringForward: 2 becomes 5");
    WexoTools::PushBack(q[2]->get_gameObject());
    harness.Check(q[2]->get_depth() == 0 && q[0]->get_depth() == 1, "PushBack: it becomes 0");

    // All children off: activation brings them up whole, and the started
    // widget below finds its panel.
    LudraEngine::GameObject* box = WexoTools::AddChild(panel->get_gameObject());
    LudraEngine::GameObject* child = WexoTools::AddChild(box);
    LudraEngine::GameObject* grandchild = WexoTools::AddChild(child);
    TestQuad* below = grandchild->AddComponent<TestQuad>();
    // The widget has to start and join the panel while its objects are still on. Otherwise the
    // last check would not show that it came back.
    harness.RunFrames(1);
    child->SetActive(false);
    grandchild->SetActive(false);
    WexoTools::SetActive(box, false);
    WexoTools::SetActive(box, true);
    // Turning on the box alone would leave both objects below it off, because each was turned off
    // by itself. The helper sees that no child is on and turns on the whole branch.
    harness.Check(child->get_activeSelf() && grandchild->get_activeSelf(), "all-off children come up whole");
    harness.Check(below->panel.Get() == panel, "and the widget below has its panel again");

    // Paths, roots, rounding and children destroyed while playing.
    const std::string separator = LudraLiterals::kWidgetPathSeparator;
    child->set_name(Kelto::Str("Child"));
    grandchild->set_name(Kelto::Str("Leaf"));
    box->set_name(Kelto::Str("Box"));
    // The names are joined with the separator from the literals and without one at either end.
    // "Root(Clone)" is the name the instantiated prefab's root carries.
    harness.Check(WexoTools::GetHierarchy(grandchild)->ToUTF8() ==
                      "Root(Clone)" + separator + "Panel10" + separator + "Box" + separator + "Child" + separator + "Leaf",
                  "the hierarchy path joins the names from the top");
    harness.Check(WexoTools::GetHierarchy(WexoTools::GetRoot(grandchild))->ToUTF8() == "Root(Clone)",
                  "the root's own path is its name");
    // The first argument is the ancestor and the second the possible child. An object counts as
    // its own child, so a caller that wants true descendants has to rule out equality itself.
    harness.Check(WexoTools::IsChild(box->get_transform(), box->get_transform()) &&
                      !WexoTools::IsChild(grandchild->get_transform(), box->get_transform()),
                  "IsChild(t, t) holds, IsChild(child, parent) does not");
    box->get_transform()->set_localPosition(Vector3(2.5f, -2.5f, 0.4f));
    WexoTools::MakePixelPerfect(box->get_transform());
    harness.Check(box->get_transform()->get_localPosition() == Vector3(3, -3, 0), "positions round halves away from zero");
    // No frame passes before the count is read, so the children must already be detached when the
    // call returns, even if their destruction is finished later.
    WexoTools::DestroyChildren(box->get_transform());
    harness.Check(box->get_transform()->get_childCount() == 0, "DestroyChildren leaves no child at once");
    return harness.Finish();
}

// The end-to-end screen: a root, its camera and a panel with a red and a
// green quad, and a clipped child panel whose blue quad its region cuts in
// half, all from one prefab of a bundle.
std::string EndToEndScreen()
{
    // The red and green quads cover -210 to -110 and -90 to 10 and share a material, so they form
    // one batch. The child panel's region ends 150 right of its own origin, and the blue quad
    // covers 100 to 200 there, so half of it is cut away. The golden frame depends on these
    // numbers too.
    return Screen(Panel(10, 3, 0, 0, 3000) + Quad(20, 11, 0, 90, -160, "", "TestQuad", 0xE03030, 100) +
                  Quad(30, 11, 1, 90, -40, "", "TestQuad", 0x30C040, 100) + Panel(40, 11, 1, 0, 3000, 3, 60) +
                  Quad(50, 41, 0, 90, 150, "", "TestQuad", 0x3050E0, 100));
}

// The writer's prefab helpers list every stored field in declaration order
// (the writer checks it against the classes): a bundle without type trees,
// read with the running layouts, gives back each value that differs from
// its default.
int RunStoredFieldsWithoutTypeTrees()
{
    ScreenHarness& harness = Prepare();
    WidgetRootFields root;
    root.scalingStyle = 1;
    root.manualWidth = 1000;
    root.manualHeight = 700;
    root.minimumHeight = 300;
    root.maximumHeight = 1400;
    root.fitWidth = true;
    root.fitHeight = false;
    root.adjustByDPI = true;
    root.shrinkPortraitUI = true;
    WidgetPanelFields panel;
    // An anchor is written as target id, relative part and offset. Id 3 is the root's transform,
    // and id 0 in the next line means no target.
    panel.left = {3, 0.25f, 3};
    panel.top = {0, 0.75f, -4};
    panel.updateAnchors = 2;
    panel.showInPanelTool = false;
    panel.generateNormals = true;
    panel.widgetsAreStatic = true;
    panel.cullWhileDragging = false;
    panel.alwaysOnScreen = true;
    panel.anchorOffset = true;
    panel.softBorderPadding = false;
    panel.renderQueue = 1;
    panel.startingRenderQueue = 3100;
    // The id of the Texture2D that the bundle text below adds as object 92.
    panel.clipTexture = 92;
    panel.alpha = 0.5f;
    panel.clipping = 3;
    panel.clipRange[0] = 10;
    panel.clipRange[2] = 150;
    panel.clipRange[3] = 90;
    panel.clipSoftness[0] = 6;
    panel.depth = 3;
    panel.sortingOrder = 2;
    panel.clipOffset[1] = -7;
    WidgetFields widget;
    widget.right = {11, 0.5f, 12};
    widget.bottom = {3, 0.125f, -2};
    // The enums are stored as numbers. This 0 reads back as OnEnable and the panel's 2 as OnStart,
    // while pivot 6 reads back as BottomLeft.
    widget.updateAnchors = 0;
    widget.color[1] = 0.5f;
    widget.color[3] = 0.25f;
    widget.pivot = 6;
    widget.width = 60;
    widget.height = 30;
    widget.depth = 5;
    widget.autoResizeBoxCollider = true;
    widget.hideIfOffScreen = true;
    widget.keepAspectRatio = 1;
    widget.aspectRatio = 2;
    // Written once the player runs, by the writer of this process, which
    // knows the classes and so checks each behaviour's fields against them.
    harness.Launch();
    // With the type trees off the bundle does not describe its own fields, and the reader goes by
    // the layouts of the running classes. A field left out or out of order would shift all those
    // after it.
    harness.WriteInPlayer(("bundle stored\ntypetrees off\n" + DescribeWidgetObject(2, "Root", 0, 0, 0, {4}) +
                           DescribeRootBehaviour(4, root) + DescribeWidgetObject(10, "Panel", 3, 0, 0, {12}) +
                           DescribePanelBehaviour(12, panel) + DescribeWidgetObject(20, "Quad", 11, 0, 0, {22}) +
                           DescribeWidgetBehaviour(22, "Vask.dll", "Tests", "TestQuad", widget) +
                           "field mat ref 90 Material\nfield quads int 1\nfield extra int 0\nfield tint int 77\n"
                           "object 89 Shader\nset builtin Wexo-Transparent-Colored.shader\n"
                           "object 90 Material\nset name m1\nref shader 89\n"
                           "object 92 Texture2D\nset solid 4 4 255 255 255 255\n"
                           "asset Assets/UI/Stored.prefab 2\n")
                              .c_str());
    // Read before a frame runs: anchoring and scaling start with the frames.
    harness.Instantiate("stored", "Assets/UI/Stored.prefab");
    auto* r = Named<UIRoot>("Root(Clone)");
    auto* p = Named<UIPanel>("Panel");
    auto* q = Named<TestQuad>("Quad");
    harness.Check(r != nullptr && p != nullptr && q != nullptr, "the prefab loads without type trees");
    // Stops before the pointers are used. The failure is already noted by the check above, and
    // Finish still reports it.
    if (r == nullptr || p == nullptr || q == nullptr)
        return harness.Finish();
    harness.Check(r->scalingStyle == UIRoot::Scaling::Constrained && r->manualWidth == 1000 && r->manualHeight == 700 &&
                      r->minimumHeight == 300 && r->maximumHeight == 1400 && r->fitWidth && !r->fitHeight &&
                      r->adjustByDPI && r->shrinkPortraitUI,
                  "the root's fields");
    LudraEngine::Transform* panelTransform = p->get_transform();
    // Targets are compared as engine objects and the numbers exactly. The fractions chosen, such
    // as 0.25 and 0.75, have an exact binary form, so no tolerance is needed. The right anchor was
    // not set and has to show its default of 1.
    harness.Check(Same(p->leftAnchor->target.Get(), r->get_transform()) && p->leftAnchor->relative == 0.25f &&
                      p->leftAnchor->absolute == 3 && p->topAnchor->target.Get() == nullptr &&
                      p->topAnchor->relative == 0.75f && p->topAnchor->absolute == -4 &&
                      p->rightAnchor->relative == 1 && p->updateAnchors == UIRect::AnchorUpdate::OnStart,
                  "the panel's anchors, with their targets");
    harness.Check(!p->showInPanelTool && p->generateNormals && p->widgetsAreStatic && !p->cullWhileDragging &&
                      p->alwaysOnScreen && p->anchorOffset && !p->softBorderPadding &&
                      p->renderQueue == UIPanel::RenderQueue::StartAt && p->startingRenderQueue == 3100,
                  "the panel's public fields");
    harness.Check(p->get_clipTexture() != nullptr && p->get_alpha() == 0.5f &&
                      p->get_clipping() == UIDrawCall::Clipping::SoftClip &&
                      p->get_baseClipRegion() == LudraEngine::Vector4(10, 0, 150, 90) &&
                      p->get_clipSoftness() == LudraEngine::Vector2(6, 4) && p->get_depth() == 3 &&
                      p->get_sortingOrder() == 2 && p->get_clipOffset() == LudraEngine::Vector2(0, -7),
                  "the panel's stored fields");
    harness.Check(Same(q->rightAnchor->target.Get(), panelTransform) && q->rightAnchor->relative == 0.5f &&
                      q->rightAnchor->absolute == 12 && Same(q->bottomAnchor->target.Get(), r->get_transform()) &&
                      q->bottomAnchor->relative == 0.125f && q->leftAnchor->target.Get() == nullptr &&
                      q->updateAnchors == UIRect::AnchorUpdate::OnEnable,
                  "the widget's anchors");
    const LudraEngine::Color c = q->get_color();
    harness.Check(c.r == 1 && c.g == 0.5f && c.b == 1 && c.a == 0.25f && q->get_pivot() == Pivot::BottomLeft &&
                      q->get_width() == 60 && q->get_height() == 30 && q->get_depth() == 5 &&
                      q->autoResizeBoxCollider && q->hideIfOffScreen &&
                      q->keepAspectRatio == UIWidget::AspectRatioSource::BasedOnWidth && q->aspectRatio == 2,
                  "the widget's fields");
    // These fields come last in the stored data, so reading 77 here also shows that all the
    // widget's fields before them had the right length.
    harness.Check(q->quads == 1 && q->tint == 77 && q->mat.Get() != nullptr, "and its class's own fields after them");
    return harness.Finish();
}

// Reads the device's log for the screen whose picture RunEndToEndFrame compares. A failure here
// tells more closely what went wrong than a differing image.
int RunEndToEndDraws()
{
    ScreenHarness& harness = Prepare();
    Run(harness, EndToEndScreen());
    harness.Check(DrawsWith("queue=3000") == 1 && DrawsWith("vertices=8") == 1, "one batch of two quads at 3000");
    harness.Check(DrawsWith("queue=3001") == 1 && DrawsWith("vertices=4") == 1, "the clipped quad's batch at 3001");
    // The number at the end of the shader's name is the number of clip regions. Only the child
    // panel clips, so the count is 1 although it lies under another panel.
    harness.Check(DrawsWith("shader=Hidden/Wexo/Unlit/Transparent Colored 1") == 1,
                  "the clipped batch draws with the one-region variant");
    // The two batches belong to different panels, one clipped and one not, so each draw call has
    // its own copy of m1.
    harness.Check(DrawsWith("material=[Wexo] m1") == 2, "both draw with private copies of m1");
    if (harness.Failures() != 0)
        DrawCalls().Print();
    return harness.Finish();
}

int RunEndToEndFrame()
{
    // Sets up its options by hand because Prepare offers no choice of graphics. The class hook
    // must therefore be repeated here, or the prefab's script classes would not be declared.
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    options.graphics = ScreenGraphics::Gles3;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    Run(harness, EndToEndScreen());
    harness.MatchesGolden("widgets-panels");
    return harness.Finish();
}

// A panel that does not cull while dragged shows what lies outside its
// region during a drag; it asks its scroll view to follow added widgets and
// region changes.
int RunScrollView()
{
    ScreenHarness& harness = Prepare();
    Run(harness, Screen(Panel(10, 3, 0, 0, 3000) + Quad(20, 11, 0, 90, 0) + Quad(30, 11, 1, 90, 400)));
    UIPanel* panel = PanelNamed("Panel10");
    // Added to the panel's own object, where the panel finds it as its scroll view. The counters
    // start at 0, but the view may already count calls in the frames that follow, so the checks
    // compare against values read just before.
    auto* view = panel->get_gameObject()->AddComponent<widgettest::CountingScrollView>();
    panel->cullWhileDragging = false;
    panel->set_clipping(UIDrawCall::Clipping::SoftClip);
    harness.RunFrames(2);
    TestQuad* far = Named<TestQuad>("Quad30");
    harness.Check(!far->get_isVisible(), "a quad outside the region is culled");
    view->Hold(true);
    harness.RunFrames(1);
    harness.Check(far->get_isVisible(), "while the scroll view is dragged it stays visible");
    view->Hold(false);
    harness.RunFrames(1);
    // The quad lies at 400 and the region ends at 150, so after the drag it has to go again. This
    // rules out that the drag turned culling off for good.
    harness.Check(!far->get_isVisible(), "and is culled again after the drag");
    const int32_t before = view->scrollbarUpdates;
    NewWidget<TestQuad>(panel->get_transform(), "Added");
    harness.RunFrames(2);
    harness.Check(view->scrollbarUpdates > before, "an added widget updates the scroll bars");
    // A bar, so that a new region has a position to re-apply.
    auto* bar = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Bar"));
    view->horizontalScrollBar = bar->AddComponent<UIProgressBar>();
    const int32_t placed = view->placements;
    panel->set_baseClipRegion(LudraEngine::Vector4(0, 0, 320, 200));
    // No frame runs between the new region and the check, so the setter itself has to call the
    // scroll view, and exactly once.
    harness.Check(view->placements == placed + 1, "a new region re-applies the scroll position");
    return harness.Finish();
}
}  // namespace

TEST(UIWidget, SizesRectanglesAlphaAndAnchorsOfSingleWidgets)
{
    // In this style the child process starts the test program afresh and runs only this test, so
    // it does not inherit the state or the threads of the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The scenario's result becomes the exit code of the child, and 0 means that its checks held.
    // The scenario runs in the child only, so the player it launches can't affect the other tests.
    EXPECT_EXIT(std::exit(RunWidgets()), ::testing::ExitedWithCode(0), "");
}

TEST(UIPanel, BatchesBreakAtMaterialChangesAndQueuesCountUpFrom3000)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunBatchesAndQueues()), ::testing::ExitedWithCode(0), "");
}

TEST(UIDrawCall, VertexBoundsAndTheIndexArrayCache)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunDrawCalls()), ::testing::ExitedWithCode(0), "");
}

TEST(UIDrawCall, NestedClipRegionsReachTheMaterialAndThePoolEmptiesWithTheLastPanel)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunClipRegions()), ::testing::ExitedWithCode(0), "");
}

TEST(UIPanel, AClipOffsetReachesTheEnabledPanelsUnderIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunNestedClipOffsets()), ::testing::ExitedWithCode(0), "");
}

TEST(UIPanel, AScreenSpacePanelMovesItsDrawCallsHalfAPixelOnOddAxes)
{
    // The loop below starts one child for each row of the table in RunHalfPixelOffsets, so its
    // bound of 3 has to follow when a row is added or removed.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each screen size needs a player of its own.
    for (int row = 0; row < 3; ++row)
        EXPECT_EXIT(std::exit(RunHalfPixelOffsets(row)), ::testing::ExitedWithCode(0), "") << "row " << row;
}

TEST(UIPanel, ClipRegionSettersVisibilityAndAnchoring)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunClipping()), ::testing::ExitedWithCode(0), "");
}

TEST(WexoTools, DepthsActivationAndRaycastDepths)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunUtilities()), ::testing::ExitedWithCode(0), "");
}

TEST(WidgetScreen, APrefabScreenDrawsItsBatchesFromQueue3000)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunEndToEndDraws()), ::testing::ExitedWithCode(0), "");
}

TEST(WidgetScreen, PrefabsFromTheWritersHelpersReadBackEveryStoredFieldWithoutTypeTrees)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunStoredFieldsWithoutTypeTrees()), ::testing::ExitedWithCode(0), "");
}

// Compares the rendered picture, so any wanted change to EndToEndScreen needs a new golden frame
// as well as new numbers in RunEndToEndDraws.
TEST(WidgetScreen, APrefabScreenOnMesaMatchesItsGoldenFrame)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunEndToEndFrame()), ::testing::ExitedWithCode(0), "");
}

TEST(UIPanel, DraggedScrollViewsKeepTheirWidgetsVisibleWhenCullingIsOff)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunScrollView()), ::testing::ExitedWithCode(0), "");
}

TEST(UIPanel, AnExplicitPanelsBatchesShareItsQueue)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunExplicitQueues()), ::testing::ExitedWithCode(0), "");
}
