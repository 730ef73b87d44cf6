// Masks and the graphics below them: stencil ids by the number of enabled
// masks above, shared stencil copies and their counts, the mask graphic's
// colour mask, and pointer hits cut off at the mask's rectangle.
#include "LudraUI/UI/Core/Mask.h"

#include <gtest/gtest.h>

#include <vector>

#include "LudraEngine/CanvasRenderer.h"
#include "LudraUI/UI/Core/StencilMaterial.h"
#include "LudraUI/UI/Graphics/Image.h"
#include "Runtime/UI/UIClasses.h"
#include "Tests/LudraUI/CanvasSpriteTestSupport.h"

namespace
{
namespace LE = LudraEngine;
using LE::HideFlags;
using LE::Material;
using LE::RectTransform;
using LE::Vector2;
using LE::Vector3;
using namespace LudraEngine::UI;

class MaskTest : public canvasuitest::CanvasSpriteTest
{
protected:
    RectTransform* NewCanvas()
    {
        RectTransform* root = NewRect("Canvas");
        AddNative(root->get_gameObject(), ClassID_Canvas);
        return root;
    }
    Image* NewImage(const char* name, LE::Transform* parent)
    {
        RectTransform* rect = NewRect(name, parent);
        AddNative(rect->get_gameObject(), ClassID_CanvasRenderer);
        return AddScript<Image>(rect);
    }
    // An image with a mask on it.
    Mask* NewMask(const char* name, LE::Transform* parent)
    {
        Image* shape = NewImage(name, parent);
        return AddScript<Mask>(shape);
    }
    static float StencilOf(Material* material) { return material->GetFloat(Kelto::Str(StencilMaterial::kStencilIdName)); }
    // The holders of each cache entry made from `base`, in cache order.
    static std::vector<int32_t> CountsOf(Material* base)
    {
        std::vector<int32_t> counts;
        StencilMaterial::EntryList* entries = StencilMaterial::Entries();
        for (int32_t i = 0; i < entries->get_Count(); ++i)
            if (entries->get_Item(i)->baseMat == base)
                counts.push_back(entries->get_Item(i)->count);
        return counts;
    }
};

TEST_F(MaskTest, StencilIdsCountTheEnabledMasksAbove)
{
    Material* stencilled = NewMaterial(canvasuitest::kStencilShaderText, "Sprite");
    // Nine nested masks, the graphic below the innermost.
    LE::Transform* parent = NewCanvas();
    Mask* masks[9];
    for (Mask*& mask : masks)
    {
        mask = NewMask("Mask", parent);
        parent = mask->get_transform();
    }
    Image* leaf = NewImage("Leaf", parent);
    leaf->set_material(stencilled);

    struct Case
    {
        int enabled;  // the innermost ones
        float stencil;
    };
    for (const Case c : {Case{1, 1}, Case{2, 3}, Case{9, 255}, Case{3, 7}})
    {
        for (int i = 0; i < 9; ++i)
            masks[i]->set_enabled(i >= 9 - c.enabled);
        Material* drawn = leaf->get_material();
        ASSERT_NE(drawn, stencilled) << c.enabled << " masks";
        EXPECT_EQ(StencilOf(drawn), c.stencil) << c.enabled << " masks";
        EXPECT_EQ(drawn->GetFloat(Kelto::Str(StencilMaterial::kStencilCompName)), 3.0f);
        EXPECT_EQ(drawn->get_hideFlags(), HideFlags::HideAndDontSave);
    }

    // Masks above that all clip nothing: stencil id 0, the plain material.
    for (Mask* mask : masks)
        mask->set_enabled(false);
    EXPECT_EQ(leaf->get_material(), stencilled);

    // A graphic that is not maskable keeps the plain material once it
    // works its masks out again (here: a mask above changes).
    masks[8]->set_enabled(true);
    EXPECT_NE(leaf->get_material(), stencilled);
    leaf->set_maskable(false);
    EXPECT_NE(leaf->get_material(), stencilled) << "read at the next recalculation, not at once";
    masks[7]->set_enabled(true);
    EXPECT_EQ(leaf->get_material(), stencilled);
}

TEST_F(MaskTest, GraphicsUnderOneMaskShareOneStencilCopy)
{
    Material* stencilled = NewMaterial(canvasuitest::kStencilShaderText, "Sprite");
    Mask* mask = NewMask("Mask", NewCanvas());
    Image* a = NewImage("A", mask->get_transform());
    Image* b = NewImage("B", mask->get_transform());
    a->set_material(stencilled);
    b->set_material(stencilled);

    Material* copy = a->get_material();
    EXPECT_EQ(b->get_material(), copy);
    EXPECT_EQ(CountsOf(stencilled), std::vector<int32_t>{2});
    EXPECT_EQ(StencilOf(copy), 1.0f);
    EXPECT_EQ(copy->get_name()->ToUTF8(), "Stencil 1 of (Sprite)");

    // Each release counts down; the last one removes the entry.
    a->SetMaterialDirty();
    EXPECT_EQ(CountsOf(stencilled), std::vector<int32_t>{1});
    b->SetMaterialDirty();
    EXPECT_TRUE(CountsOf(stencilled).empty());
    StencilMaterial::Remove(copy);  // no longer cached: nothing happens
    EXPECT_TRUE(CountsOf(stencilled).empty());
}

TEST_F(MaskTest, MaterialsWithoutTheMasksPropertiesWarnAndDrawUnchanged)
{
    Material* plain = NewMaterial(canvasuitest::kPlainShaderText, "Plain");
    EXPECT_EQ(StencilMaterial::Add(nullptr, 1), nullptr);
    EXPECT_EQ(StencilMaterial::Add(plain, 0), nullptr);
    EXPECT_EQ(bridgetest::CountEntries("Plain"), 0);

    // Without _Stencil the graphic is drawn unclipped.
    Mask* mask = NewMask("Mask", NewCanvas());
    Image* child = NewImage("Child", mask->get_transform());
    child->set_material(plain);
    EXPECT_EQ(child->get_material(), plain);
    EXPECT_EQ(bridgetest::CountEntries("Material Plain has no _Stencil property"), 1);
    EXPECT_TRUE(CountsOf(plain).empty());

    // Without _ColorMask the mask's copy is used as it is.
    Graphic* shape = mask->get_graphic();
    shape->set_material(plain);
    Material* maskCopy = shape->get_materialForRendering();
    EXPECT_NE(maskCopy, plain);
    EXPECT_EQ(maskCopy->get_name()->ToUTF8(), "Mask of (Plain)");
    EXPECT_EQ(bridgetest::CountEntries("Material Plain has no _ColorMask property"), 1);
}

TEST_F(MaskTest, TheMaskGraphicWritesColourOnlyWhenShown)
{
    Material* stencilled = NewMaterial(canvasuitest::kStencilShaderText, "Sprite");
    Mask* mask = NewMask("Mask", NewCanvas());
    Graphic* shape = mask->get_graphic();
    shape->set_material(stencilled);
    const auto colorMask = [](Material* m) { return m->GetFloat(Kelto::Str(StencilMaterial::kColorMaskName)); };

    Material* shown = shape->get_materialForRendering();
    EXPECT_NE(shown, stencilled);
    EXPECT_EQ(colorMask(shown), 15.0f);

    mask->set_showMaskGraphic(false);
    EXPECT_TRUE(shape->m_MaterialDirty) << "the mask graphic's material is pushed again";
    Material* hidden = shape->get_materialForRendering();
    EXPECT_EQ(colorMask(hidden), 0.0f);
    EXPECT_EQ(colorMask(stencilled), 15.0f) << "the base material is left alone";

    // A disabled mask leaves its graphic's material as it is.
    mask->set_enabled(false);
    EXPECT_EQ(shape->get_materialForRendering(), stencilled);
}

TEST_F(MaskTest, PointersOutsideTheMaskMissItsChildren)
{
    // A 100 x 100 mask around (100, 100) and a 300 x 300 child over it,
    // without a camera (the screen is the plane z = 0).
    Mask* mask = NewMask("Mask", nullptr);
    auto* maskRect = static_cast<RectTransform*>(mask->get_transform());
    maskRect->set_sizeDelta(Vector2(100, 100));
    maskRect->set_position(Vector3(100, 100, 0));
    Image* child = NewImage("Child", maskRect);
    static_cast<RectTransform*>(child->get_transform())->set_sizeDelta(Vector2(300, 300));

    EXPECT_TRUE(child->Raycast(Vector2(120, 80), nullptr));
    EXPECT_FALSE(child->Raycast(Vector2(200, 100), nullptr)) << "inside the child, outside the mask";
    EXPECT_TRUE(mask->IsRaycastLocationValid(Vector2(60, 140), nullptr));
}
}  // namespace
