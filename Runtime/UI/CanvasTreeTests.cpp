/*
 * These tests build small trees of canvases and elements and check the resulting layout, drawing
 * order, instructions, stencil materials and draw calls. The fixture fixes the screen at 800 by
 * 600, creates nodes through its helpers and destroys them afterwards. Changes to an element are
 * expected in the canvas's instructions only after UpdateBatch or UpdateDirtyRenderers, so most
 * checks follow one of these calls. Canvases are also looked up in the global manager's list,
 * which is why leftovers of one test would disturb the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/RectTransform/RectTransform.h"
#include "Runtime/Culling/IntermediateRenderer.h"
#include "Runtime/Culling/Scene.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/ScreenManagerIPhone.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace
{
using UI::RectTransform;

// Roots are remembered by instance ID and materials by pointer. A test may therefore destroy a
// root itself, but must leave the objects in m_Materials to TearDown.
class CanvasTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        SetLogEntryHandler(&testlog::RecordProblems);
        InitScreenManager();
        // The view is global state; it is held here and put back in TearDown, so the 800 by 600
        // screen does not reach other tests.
        m_HeldView = g_ViewInfo;
        g_ViewInfo.screenWidth = 800;
        g_ViewInfo.screenHeight = 600;
    }
    void TearDown() override
    {
        // Newest roots go first. An ID that no longer resolves belongs to an object the test has
        // already destroyed.
        for (auto it = m_Roots.rbegin(); it != m_Roots.rend(); ++it)
        {
            if (Object* root = Object::IDToPointer(*it))
                DestroyObjectHighLevel(root);
        }
        // Materials and shaders go after the trees, so no renderer is left that still refers to
        // them.
        for (Object* material : m_Materials)
            DestroySingleObject(material);
        g_ViewInfo = m_HeldView;
        SetLogEntryHandler(nullptr);
    }
    // A node with a parent is not recorded, because it goes down with that parent. A test that
    // later moves such a node to the top level has to add it to m_Roots itself.
    Ludra::GameObject& Node(const char* name, const char* component, Ludra::GameObject* parent)
    {
        Ludra::GameObject& go = component != nullptr ? CreateGameObject(name, "RectTransform", component, nullptr)
                                                     : CreateGameObject(name, "RectTransform", nullptr);
        if (parent != nullptr)
            go.QueryComponentTransform()->SetParent(parent->QueryComponentTransform(), Transform::kLocalPositionStays);
        else
            m_Roots.push_back(go.GetInstanceID());
        return go;
    }
    UI::Canvas& MakeCanvas(Ludra::GameObject* parent = nullptr, UI::RenderMode mode = UI::kRenderModeScreenSpaceOverlay)
    {
        auto& canvas = *Node("Canvas", "Canvas", parent).QueryComponent<UI::Canvas>();
        // The mode is changed while the canvas is disabled, so that enabling it enters it in the
        // manager's list under its final mode.
        canvas.SetEnabled(false);
        canvas.SetRenderMode(mode);
        canvas.SetEnabled(true);
        return canvas;
    }
    // A material whose shader has one pass, drawn always.
    Ludra::Material& MakeDrawingMaterial()
    {
        auto* shader = static_cast<Shader*>(Object::Produce(ClassID_Shader, 0, kMemBaseObject, kCreateAndRegister));
        // The shader shares the list with the materials, which is why the list holds plain Object
        // pointers.
        m_Materials.push_back(shader);
        EXPECT_TRUE(shader->SetScript("Shader \"UI/Plain\" { SubShader { Pass { } } }"));
        Ludra::Material* material = Ludra::Material::CreateMaterial(*shader, 0);
        m_Materials.push_back(material);
        return *material;
    }
    // No shader is set here, which is enough where a test looks at instructions or queued batches
    // and draws nothing.
    Ludra::Material& MakeMaterial()
    {
        auto* material = static_cast<Ludra::Material*>(
            Object::Produce(ClassID_Material, 0, kMemBaseObject, kCreateAndRegister));
        material->Reset();
        m_Materials.push_back(material);
        return *material;
    }
    // An element whose one quad covers `rect` in its own space.
    UI::CanvasRenderer& Element(Ludra::GameObject& parent, const Rectf& rect, Ludra::Material* material,
                                const char* name = "Element")
    {
        auto& renderer = *Node(name, "CanvasRenderer", &parent).QueryComponent<UI::CanvasRenderer>();
        UI::UIVertex quad[4] = {};
        // The corners run around the rectangle from its minimum corner: for (0, 0, 10, 10) they
        // are (0,0), (0,10), (10,10), (10,0).
        const Vector3f corners[4] = {Vector3f(rect.x, rect.y, 0), Vector3f(rect.x, rect.y + rect.height, 0),
                                     Vector3f(rect.x + rect.width, rect.y + rect.height, 0),
                                     Vector3f(rect.x + rect.width, rect.y, 0)};
        for (int i = 0; i < 4; ++i)
        {
            quad[i].position = corners[i];
            quad[i].color = ColorRGBA32(255, 255, 255, 255);
        }
        // SetVertices copies the array, so the local quad may end with this function.
        renderer.SetVertices(quad, 4);
        renderer.SetMaterial(material, nullptr);
        return renderer;
    }
    static Ludra::GameObject& GO(Ludra::Component& component) { return component.GetGameObject(); }
    static RectTransform& Rect(Ludra::Component& component)
    {
        return *component.GetGameObject().QueryComponent<RectTransform>();
    }
    // Each instruction as a letter: the name's first one, lower case for a
    // mask's closing instruction, '*' for a nested canvas's placeholder.
    static std::string Order(UI::Canvas& canvas, const std::vector<UI::CanvasRenderer*>& elements)
    {
        const UI::CanvasData& data = canvas.GetCanvasData();
        // Slots start as '*' and are overwritten only by the elements passed in. An element left
        // out of the list would thus look like a nested canvas.
        std::string order(data.instructions.size(), '*');
        for (UI::CanvasRenderer* e : elements)
        {
            const char letter = e->GetGameObject().GetName()[0];
            // An element attached to another canvas has a handle with other data and is passed
            // over; its index would mean nothing here.
            if (e->GetMainHandle().data == &data)
                order[size_t(e->GetMainHandle().instructionIndex)] = letter;
            // Turns 'M' into 'm', which works only for names that begin with a capital letter.
            if (e->GetUnmaskHandle().data == &data)
                order[size_t(e->GetUnmaskHandle().instructionIndex)] = char(letter - 'A' + 'a');
        }
        return order;
    }
    static std::vector<const UI::Canvas*> Listed()
    {
        std::vector<const UI::Canvas*> listed;
        for (size_t i = 0; i < UI::GetCanvasManager().GetCanvasCount(); ++i)
            listed.push_back(&UI::GetCanvasManager().GetCanvas(i));
        return listed;
    }
    std::vector<int32_t> m_Roots;
    std::vector<Object*> m_Materials;
    ViewInfo m_HeldView;
};

// At scale factor 2 the 800 by 600 screen becomes a rectangle of 400 by 300 units scaled by 2.
// Anchors at (0, 0) and a centred pivot put its position at the screen's middle, which is (400,
// 300) as well.
TEST_F(CanvasTreeTest, AnOverlayRootFitsTheScreenAndItsScaleLandsOnTheRoot)
{
    UI::Canvas& root = MakeCanvas();
    RectTransform& rect = Rect(root);
    // A rotation the fit has to undo; the checks further down expect the identity again.
    rect.SetLocalEulerAngles(Vector3f(0, 0, 30));
    root.SetScaleFactor(2.0f);
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(400, 300));
    EXPECT_EQ(rect.GetLocalScale(), Vector3f(2, 2, 2));
    EXPECT_EQ(rect.GetAnchoredPosition(), Vector2f(400, 300));
    EXPECT_EQ(rect.GetAnchorMin(), Vector2f(0, 0));
    EXPECT_EQ(rect.GetAnchorMax(), Vector2f(0, 0));
    EXPECT_EQ(rect.GetPivot(), Vector2f(0.5f, 0.5f));
    const Quaternionf rotation = rect.GetRotation();
    EXPECT_EQ(rotation.w, 1.0f);
    EXPECT_EQ(rotation.z, 0.0f);

    // A nested canvas forwards to the root: 0 is raised to 0.0001.
    UI::Canvas& child = MakeCanvas(&GO(root));
    ASSERT_EQ(child.GetParentCanvas(), &root);
    child.SetScaleFactor(0.0f);
    EXPECT_EQ(root.GetScaleFactor(), 0.0001f);
    EXPECT_EQ(child.GetScaleFactor(), 0.0001f);
    // The same value again, or NaN, fits nothing anew.
    rect.SetSizeDelta(Vector2f(1, 1));
    child.SetScaleFactor(0.0f);
    root.SetScaleFactor(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(1, 1));
    EXPECT_EQ(root.GetScaleFactor(), 0.0001f);
    // Negative values are raised to the same lower limit, and this setting is forwarded to the
    // root too.
    child.SetReferencePixelsPerUnit(-5.0f);
    EXPECT_EQ(root.GetReferencePixelsPerUnit(), 0.0001f);
    // A nested canvas's own rectangle is left to its parent's layout.
    EXPECT_EQ(Rect(child).GetLocalScale(), Vector3f(1, 1, 1));
}

// Perspective with a field of view of 60 degrees sees 2 * 100 * tan(30°) = 115.47 units at
// distance 100, over 600 pixels 0.19245. Orthographic of size 5 sees 10 units whatever the
// distance, so 10 / 600. A height of 0 or NaN gives 1 instead of a division by it.
TEST_F(CanvasTreeTest, ACameraPixelCoversItsShareOfTheViewAtThePlaneDistance)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        bool orthographic;
        float size, fov, distance, height, expected;
    };
    for (const Case& c : {Case{false, 0, 60, 100, 600, float(2 * 100 * std::tan(M_PI / 6) / 600)},
                          Case{true, 5, 60, 100, 600, 10.0f / 600}, Case{false, 0, 60, 100, 0, 1.0f},
                          Case{true, 5, 60, 100, nan, 1.0f}})
    {
        EXPECT_FLOAT_EQ(UI::CameraCanvasPixelSize(c.orthographic, c.size, c.fov, c.distance, c.height), c.expected)
            << c.orthographic << " " << c.height;
    }
    // The same perspective case against a literal, so that an error shared by the formula in the
    // table and the code would show.
    EXPECT_NEAR(UI::CameraCanvasPixelSize(false, 0, 60, 100, 600), 0.19245f, 1e-5f);
}

TEST_F(CanvasTreeTest, NestedCanvasesDrawInsideTheirParentUnlessTheyOverrideSorting)
{
    UI::Canvas& root = MakeCanvas();
    root.SetPixelPerfect(true);
    // A node without a canvas lies between the two, so finding the parent has to look past the
    // direct parent.
    Ludra::GameObject& plain = Node("Plain", nullptr, &GO(root));
    UI::Canvas& nested = MakeCanvas(&plain, UI::kRenderModeWorldSpace);
    EXPECT_EQ(nested.GetParentCanvas(), &root);
    EXPECT_EQ(nested.GetRenderMode(), UI::kRenderModeScreenSpaceOverlay);  // the root's
    EXPECT_TRUE(nested.GetPixelPerfect());
    nested.SetOverridePixelPerfect(true);
    // With the override the canvas uses its own setting, which is still off, rather than the
    // root's.
    EXPECT_FALSE(nested.GetPixelPerfect());
    EXPECT_EQ(root.GetNestedCanvases().size(), 1u);
    EXPECT_EQ(Listed(), (std::vector<const UI::Canvas*>{&root}));

    // Overriding sorting moves the canvas from its parent's nested list to the manager's list,
    // while the override is on; it is never expected in both.
    nested.SetOverrideSorting(true);
    EXPECT_TRUE(root.GetNestedCanvases().empty());
    EXPECT_EQ(Listed(), (std::vector<const UI::Canvas*>{&root, &nested}));
    nested.SetOverrideSorting(false);

    // A disabled parent is passed over; enabled again, it takes the child
    // back.
    root.SetEnabled(false);
    EXPECT_EQ(nested.GetParentCanvas(), nullptr);
    EXPECT_EQ(Listed(), (std::vector<const UI::Canvas*>{&nested}));
    root.SetEnabled(true);
    EXPECT_EQ(nested.GetParentCanvas(), &root);
    EXPECT_EQ(Listed(), (std::vector<const UI::Canvas*>{&root}));

    // Moved out from under the root, it is a root of its own.
    plain.QueryComponentTransform()->SetParent(nullptr, Transform::kWorldPositionStays);
    m_Roots.push_back(plain.GetInstanceID());
    EXPECT_EQ(nested.GetParentCanvas(), nullptr);
    EXPECT_TRUE(root.GetNestedCanvases().empty());
    EXPECT_EQ(nested.GetRenderMode(), UI::kRenderModeWorldSpace);
}

// The first tree gives M at 0, A at 1, the closing m at 2, B at 3 and the nested canvas's
// placeholder at 4.
TEST_F(CanvasTreeTest, InstructionsFollowTheHierarchyWithMasksClosedAfterTheirChildren)
{
    Ludra::Material& material = MakeMaterial();
    UI::Canvas& root = MakeCanvas();
    // The name's first letter is what Order prints, so the letters in the expected strings come
    // from these names.
    UI::CanvasRenderer& mask = Element(GO(root), Rectf(0, 0, 100, 100), &material, "M");
    UI::CanvasRenderer& inside = Element(GO(mask), Rectf(10, 10, 20, 20), &material, "A");
    UI::CanvasRenderer& after = Element(GO(root), Rectf(200, 0, 50, 50), &material, "B");
    mask.SetIsMask(true);
    UI::Canvas& nested = MakeCanvas(&GO(root));
    UI::CanvasRenderer& deep = Element(GO(nested), Rectf(0, 0, 10, 10), &material, "C");
    const std::vector<UI::CanvasRenderer*> all{&mask, &inside, &after, &deep};

    EXPECT_TRUE(root.UpdateBatch());
    EXPECT_EQ(Order(root, all), "MAmB*");
    EXPECT_EQ(root.GetCanvasData().instructions[2].maskMode, UI::kMaskModeUnmask);
    // The nested canvas's element is numbered at its placeholder's place.
    nested.UpdateBatch();
    // C is the only instruction in its own canvas and has index 0 there, yet its absolute depth is
    // 4, the place of the placeholder in the root.
    EXPECT_EQ(Order(nested, all), "C");
    // The mask's closing instruction takes a number too.
    EXPECT_EQ(mask.GetAbsoluteDepth(), 0);
    EXPECT_EQ(inside.GetAbsoluteDepth(), 1);
    EXPECT_EQ(after.GetAbsoluteDepth(), 3);
    EXPECT_EQ(deep.GetAbsoluteDepth(), 4);

    // B and the nested canvas moved first: the mask is the last element
    // and closes at the end.
    Rect(after).SetSiblingIndexInternal(0, true);
    Rect(nested).SetSiblingIndexInternal(0, true);
    root.UpdateBatch();
    EXPECT_EQ(Order(root, all), "*BMAm");
    EXPECT_EQ(deep.GetAbsoluteDepth(), 0);
    EXPECT_EQ(after.GetAbsoluteDepth(), 1);

    // Overriding sorting, the nested canvas draws on its own, numbered
    // from 0.
    nested.SetOverrideSorting(true);
    root.UpdateBatch();
    nested.UpdateBatch();
    // The placeholder has gone from the root, so its remaining elements close up and B takes the
    // first slot.
    EXPECT_EQ(Order(root, all), "BMAm");
    EXPECT_EQ(deep.GetAbsoluteDepth(), 0);

    // Outside every canvas an element has no depth.
    Rect(deep).SetParent(nullptr, Transform::kWorldPositionStays);
    m_Roots.push_back(GO(deep).GetInstanceID());
    nested.UpdateBatch();
    EXPECT_EQ(deep.GetAbsoluteDepth(), -1);
}

TEST_F(CanvasTreeTest, RendererChangesReachTheInstructionsOnTheNextBatchUpdate)
{
    Ludra::Material& material = MakeMaterial();
    UI::Canvas& root = MakeCanvas();
    UI::CanvasGroup& outer = *static_cast<UI::CanvasGroup*>(AddComponent(GO(root), "CanvasGroup"));
    Ludra::GameObject& holder = Node("Holder", "CanvasGroup", &GO(root));
    UI::CanvasRenderer& element = Element(holder, Rectf(0, 0, 10, 10), &material);
    holder.QueryComponent<UI::CanvasGroup>()->SetAlpha(0.5f);
    UI::CanvasManager& manager = UI::GetCanvasManager();
    ASSERT_TRUE(root.UpdateBatch());
    // The reference is used through the rest of the test. It relies on the instruction staying
    // where it is, so the tree should keep its single element.
    const UI::UIInstruction& instruction = root.GetCanvasData().instructions[0];
    EXPECT_EQ(instruction.inheritedAlpha, 0.5f);  // the group above the canvas is the canvas's
    EXPECT_EQ(instruction.canvasRect, Rectf(0, 0, 10, 10));
    EXPECT_EQ(instruction.material, material.GetInstanceID());

    // The same colour still marks the element and rebuilds the meshes.
    element.SetColor(ColorRGBAf(1, 1, 1, 1));
    EXPECT_EQ(manager.GetDirtyRendererCount(root), 1u);
    // Only the copying runs here. UpdateBatch would go on to use up the change, and the flag
    // checked next might no longer be set.
    manager.UpdateDirtyRenderers(root);
    EXPECT_TRUE(root.GetCanvasData().instructionsChanged);
    element.SetColor(ColorRGBAf(1, 0, 0, 1));
    root.UpdateBatch();
    EXPECT_EQ(instruction.color, ColorRGBAf(1, 0, 0, 1));
    // A finished copy clears the flags; were any left, the element would be copied again.
    EXPECT_EQ(element.GetDirtyFlags(), 0);

    // A moved element gets its new rectangle.
    Rect(element).SetLocalPosition(Vector3f(5, 0, 0));
    // The rectangle is derived from bounds and transform together: the bounds still start at 0,
    // and the move by 5 comes from the transform.
    root.UpdateBatch();
    EXPECT_EQ(instruction.canvasRect, Rectf(5, 0, 10, 10));

    // A group of alpha 0 above the canvas leaves it without batches.
    outer.SetAlpha(0.0f);
    EXPECT_FALSE(root.UpdateBatch());
    outer.SetAlpha(1.0f);
    EXPECT_TRUE(root.UpdateBatch());

    // No vertices: the storage goes and the element draws nothing.
    element.SetVertices(nullptr, 0);
    EXPECT_EQ(element.GetVertices(), nullptr);
    // UpdateBatch answers whether there is anything to draw, so it is false for an element without
    // vertices, as it was for alpha 0 above.
    EXPECT_FALSE(root.UpdateBatch());
    EXPECT_EQ(instruction.vertexCount, 0);
    EXPECT_EQ(instruction.localBounds.IsValid(), false);

    // While inactive an element keeps its changes, except that a cleared
    // one empties its instruction all the same.
    holder.Deactivate(kNormalDeactivate);
    element.SetColor(ColorRGBAf(0, 1, 0, 1));
    root.UpdateBatch();
    // The green set while inactive stays in the renderer; the instruction keeps the red from the
    // last copy, and the flag remains set.
    EXPECT_EQ(instruction.color, ColorRGBAf(1, 0, 0, 1));
    EXPECT_NE(element.GetDirtyFlags(), 0);
    element.Clear();
    root.UpdateBatch();
    EXPECT_EQ(instruction.material, 0);
    // White is the colour Clear resets to. The green held back before is gone, since Clear
    // overwrote it before the copy took place.
    EXPECT_EQ(instruction.color, ColorRGBAf(1, 1, 1, 1));
}
// A changed renderer is listed once, on its own canvas's list only; it
// leaves the list of a canvas it moved away from, and a canvas that goes
// takes its list with it, so neither keeps pointing at the other.
TEST_F(CanvasTreeTest, ADirtyRendererIsListedOnceByItsCanvasAndOutlivesNone)
{
    // Begins with a canvas that is up to date, so the count after the two colour changes comes
    // from them alone. Two changes must still give one entry.
    Ludra::Material& material = MakeMaterial();
    UI::Canvas& first = MakeCanvas();
    UI::Canvas& second = MakeCanvas();
    UI::CanvasRenderer& element = Element(GO(first), Rectf(0, 0, 10, 10), &material);
    UI::CanvasManager& manager = UI::GetCanvasManager();
    first.UpdateBatch();
    element.SetColor(ColorRGBAf(1, 0, 0, 1));
    element.SetColor(ColorRGBAf(0, 1, 0, 1));
    EXPECT_EQ(manager.GetDirtyRendererCount(first), 1u);

    // Moved while listed: the canvas it enters takes it off the first list.
    Rect(element).SetParent(&Rect(second), Transform::kLocalPositionStays);
    second.UpdateBatch();
    EXPECT_EQ(manager.GetDirtyRendererCount(first), 0u);
    // After the move a change has to be listed with the second canvas and must not reach the first
    // one again.
    element.SetColor(ColorRGBAf(0, 0, 1, 1));
    EXPECT_EQ(manager.GetDirtyRendererCount(first), 0u);
    EXPECT_EQ(manager.GetDirtyRendererCount(second), 1u);
    second.UpdateBatch();
    EXPECT_EQ(second.GetCanvasData().instructions[0].color, ColorRGBAf(0, 0, 1, 1));

    // Listed by a canvas that is then destroyed: the element's later changes
    // and its own destruction touch nothing of it.
    element.SetColor(ColorRGBAf(1, 1, 1, 1));
    // Destroys the canvas component while the renderer is on its list. The game object stays, so
    // the element lives on below an object without a canvas.
    DestroyObjectHighLevel(&second);
    element.SetColor(ColorRGBAf(1, 0, 1, 1));
    // The change made without a canvas must not end up in the list of some other canvas.
    EXPECT_EQ(manager.GetDirtyRendererCount(first), 0u);
    DestroyObjectHighLevel(&GO(element));
}

// The source has _Stencil 1, so the mask's own bit is 1 << 1 = 2 and the combined value 1 | 2 = 3.
// The opening material reads with mask 1, as its bit is not yet written; the closing one reads
// with mask 3, as it is.
TEST_F(CanvasTreeTest, AMaskWritesItsStencilBitAndItsClosingInstructionClearsIt)
{
    auto* shader = static_cast<Shader*>(Object::Produce(ClassID_Shader, 0, kMemBaseObject, kCreateAndRegister));
    m_Materials.push_back(shader);
    ASSERT_TRUE(shader->SetScript("Shader \"UI/Masked\" { Properties { _Stencil (\"S\", Float) = 1 "
                                  "_StencilOp (\"O\", Float) = 0 _StencilReadMask (\"R\", Float) = 255 "
                                  "_StencilWriteMask (\"W\", Float) = 255 _ColorMask (\"C\", Float) = 15 } "
                                  "SubShader { Pass { } } }"));
    Ludra::Material* source = Ludra::Material::CreateMaterial(*shader, 0);
    m_Materials.push_back(source);
    UI::Canvas& root = MakeCanvas();
    UI::CanvasRenderer& mask = Element(GO(root), Rectf(0, 0, 10, 10), source, "M");
    // The element already has its material, so turning the mask on creates both clones at once,
    // before any batch update.
    mask.SetIsMask(true);
    // Clones are known by ID only, so the test resolves them the same way the renderer does.
    const auto material = [](int32_t id) {
        return dynamic_pptr_cast<Ludra::Material*>(PPtr<Ludra::Material>::FromInstanceID(id));
    };
    Ludra::Material* written = material(mask.GetMaskMaterialID());
    Ludra::Material* cleared = material(mask.GetUnmaskMaterialID());
    ASSERT_NE(written, nullptr);
    ASSERT_NE(cleared, nullptr);
    struct Expected
    {
        Ludra::Material* material;
        const char* property;
        float value;
    };
    // The property is named in the failure message, since all checks share one line.
    for (const Expected& e : {Expected{written, "_StencilOp", 2}, Expected{written, "_StencilReadMask", 1},
                              Expected{written, "_StencilWriteMask", 2}, Expected{written, "_Stencil", 3},
                              Expected{cleared, "_StencilOp", 1}, Expected{cleared, "_ColorMask", 0},
                              Expected{cleared, "_StencilReadMask", 3}, Expected{cleared, "_StencilWriteMask", 2},
                              Expected{cleared, "_Stencil", 3}})
        EXPECT_EQ(e.material->GetFloat(Vendra::FastPropertyName(e.property)), e.value)
            << (e.material == written ? "mask " : "unmask ") << e.property;

    // The mask has no children, so its closing instruction follows directly at index 1.
    ASSERT_TRUE(root.UpdateBatch());
    EXPECT_EQ(root.GetCanvasData().instructions[0].material, mask.GetMaskMaterialID());
    EXPECT_EQ(root.GetCanvasData().instructions[1].material, mask.GetUnmaskMaterialID());
    // No longer a mask, its materials go with its closing instruction.
    const int32_t writtenID = mask.GetMaskMaterialID();
    mask.SetIsMask(false);
    EXPECT_EQ(Object::IDToPointer(writtenID), nullptr);
    root.UpdateBatch();
    EXPECT_EQ(root.GetCanvasData().instructions.size(), 1u);
    // With the mask mode off, the instruction goes back to the material the script gave.
    EXPECT_EQ(root.GetCanvasData().instructions[0].material, source->GetInstanceID());
}
TEST_F(CanvasTreeTest, WorldCanvasBatchesQueueForEveryCameraNumberedAcrossCanvases)
{
    // The scene may exist already; only one created here is destroyed at the end.
    const bool madeScene = Ludra::GetScenePtr() == nullptr;
    if (madeScene)
        Ludra::CreateScene();
    IntermediateRenderers& queued = Ludra::GetScene().GetIntermediateRenderers();
    // Emptied first, so the count below covers this test's batches alone.
    queued.Clear();
    Ludra::Material& a = MakeMaterial();
    Ludra::Material& b = MakeMaterial();
    UI::Canvas& first = MakeCanvas(nullptr, UI::kRenderModeWorldSpace);
    Element(GO(first), Rectf(0, 0, 10, 10), &a);
    Element(GO(first), Rectf(5, 5, 10, 10), &b);  // over the first: a batch of its own
    UI::Canvas& second = MakeCanvas(nullptr, UI::kRenderModeWorldSpace);
    second.SetSortingOrder(5);
    Element(GO(second), Rectf(0, 0, 10, 10), &a);
    UI::Canvas& overlay = MakeCanvas();
    Element(GO(overlay), Rectf(0, 0, 10, 10), &a);

    // Two batches from the first canvas and one from the second. The overlay adds none, as it does
    // not belong to the world geometry.
    EXPECT_EQ(UI::GetCanvasManager().EmitWorldGeometry(), 3);
    ASSERT_EQ(queued.size(), 3u);
    // The priorities run 1, 2, 3 without starting again at the second canvas, which keeps batches
    // in order across canvases.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(queued.GetRenderer(i)->GetDistanceSortPriority(), int(i) + 1);
    EXPECT_EQ(queued.GetRenderer(0)->GetSortingKey(), 0x80008000u);
    // The sorting order 5 appears in the low half of the key, while layer 0 gives 0x8000 in the
    // high half.
    EXPECT_EQ(queued.GetRenderer(2)->GetSortingKey(), 0x80008005u);
    EXPECT_EQ(UI::GetCanvasManager().EmitScreenSpaceCamerasGeometry(), 0);
    queued.Clear();
    if (madeScene)
        Ludra::DestroyScene();

    struct Key
    {
        int16_t layer, order;
        uint32_t key;
    };
    // Layer and order are each shifted by 32768 so that negative values sort before positive ones
    // in an unsigned comparison: layer -1 becomes 0x7FFF, order 1 becomes 0x8001, together
    // 0x7FFF8001. The layer, in the high half, outweighs any order.
    for (const Key& k : {Key{0, 0, 0x80008000u}, Key{-32768, 32767, 0x0000FFFFu}, Key{32767, -32768, 0xFFFF0000u},
                         Key{-1, 1, 0x7FFF8001u}})
        EXPECT_EQ(UI::SortingKeyOf(k.layer, k.order), k.key) << k.layer << " " << k.order;
}

// The root has two elements with the same material in the same place. They could share a batch,
// were it not for the nested canvas drawn between them, so three draws are expected.
TEST_F(CanvasTreeTest, AnOverlayDrawsEachBatchInScreenPixelsAndItsNestedCanvasAtItsPlace)
{
    RecordingGfxDevice* device = InstallRecordingGfxDevice();
    // These materials need a shader with a pass, since here the batches are really drawn and
    // counted.
    Ludra::Material& a = MakeDrawingMaterial();
    Ludra::Material& b = MakeDrawingMaterial();
    UI::Canvas& root = MakeCanvas();
    Element(GO(root), Rectf(0, 0, 10, 10), &a);
    UI::Canvas& nested = MakeCanvas(&GO(root));
    Element(GO(nested), Rectf(0, 0, 10, 10), &b);
    Element(GO(root), Rectf(0, 0, 10, 10), &a);
    // A world canvas draws with the cameras, not here.
    UI::Canvas& world = MakeCanvas(nullptr, UI::kRenderModeWorldSpace);
    Element(GO(world), Rectf(0, 0, 10, 10), &a);
    // Drops whatever the setup recorded, so only the draws of RenderOverlays are counted.
    device->ClearLog();

    UI::GetCanvasManager().RenderOverlays();
    // The root's two batches around the nested canvas's one.
    ASSERT_EQ(device->GetDraws().size(), 3u);
    const Matrix4x4f& projection = root.GetOverlayProjection();
    // The screen's corner (800, 600) at the far corner of clip space.
    const Vector3f corner = projection.MultiplyPoint3(
        Rect(root).GetWorldToLocalMatrix().MultiplyPoint3(Vector3f(800, 600, 0)));
    EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
    // The nested canvas is drawn with the root's projection; the comparison covers its translation
    // part.
    EXPECT_EQ(nested.GetOverlayProjection().GetPosition(), projection.GetPosition());
    DestroyRealGfxDevice();
}
}  // namespace
