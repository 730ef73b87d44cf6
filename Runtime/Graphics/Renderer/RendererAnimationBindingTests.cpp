/*
 * Turns curve paths into bindings, binds them to a live renderer and checks what a write through
 * them changes. GenerateBinding works on the path alone and packs its result into the attribute;
 * BindValue then ties that to a target, and the Bind helper chains the two. Reads and writes go
 * through the resulting BoundCurve, so a test can compare the value read back with the renderer's
 * slots, its property block and the shared material. Renderers and materials registered with the
 * fixture are destroyed after the test.
 */
#include "Runtime/Graphics/Renderer/RendererAnimationBinding.h"

#include <gtest/gtest.h>

#include "Runtime/Interfaces/IEnlighten.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"
#include "Tests/Runtime/Culling/RendererTestSupport.h"

using namespace rendertest;
using LudraEngine::Animation::BoundCurve;
using LudraEngine::Animation::GenericBinding;

namespace
{
using Binding = RendererMaterialAnimationBinding;

class RendererAnimationBindingTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Renderers go before the materials that sit in their slots, and the walk at the end runs
        // once they are gone, so the next test starts without them in the update list.
        for (BoxRenderer* r : made)
            DestroyRenderer(*r);
        for (Object* o : objects)
            DestroySingleObject(o);
        Renderer::UpdateAllRenderersInternal();
    }
    BoxRenderer& Make(int materials)
    {
        BoxRenderer& r = MakeRenderer(Vector3f(0, 0, 0));
        made.push_back(&r);
        r.SetMaterialCount(materials);
        for (int i = 0; i < materials; ++i)
        {
            Material* material = MakeObject<Material>();
            objects.push_back(material);
            r.SetMaterial(PPtr<Material>(material), i);
        }
        return r;
    }
    // The curve a clip's path binds to on the renderer; false when it binds nothing.
    template <class B>
    static bool Bind(const B& binding, Renderer& renderer, const char* path, bool reference, BoundCurve& bound)
    {
        GenericBinding generic;
        if (!binding.GenerateBinding(path, reference, generic))
            return false;
        bound.targetObject = &renderer;
        // A refusal can come from either step: a path that does not parse stops above, and a
        // target that cannot take the binding gives -1 here.
        return binding.BindValue(renderer, generic, bound) != -1;
    }
    std::vector<BoxRenderer*> made;
    std::vector<Object*> objects;
};

class CountingGI : public IEnlighten
{
public:
    bool FastUpdateEmissive(Renderer*, const ColorRGBAf&) override { return ++calls, true; }
    bool ScheduleMaterialUpdate(int) override { return false; }
    int calls = 0;
};
}  // namespace

TEST_F(RendererAnimationBindingTest, MaterialPathsBindTheirKindAndComponent)
{
    struct Case
    {
        const char* path;
        bool reference;
        bool binds;
        uint32_t kind, component;
        const char* property;
    };
    // The suffix picks both kind and component: .a is number 3 of a colour, .z number 2 of a
    // vector, and no suffix means a float with component 0. For _Color.a the top four bits are
    // kind 1 and component 3, binary 0111. Unknown, doubled or empty suffixes, reference curves
    // and paths without the material prefix are refused.
    const Case cases[] = {
        {"material._Color.a", false, true, Binding::kColor, 3, "_Color"},
        {"material._MainTex_ST.z", false, true, Binding::kVector, 2, "_MainTex_ST"},
        {"material._Cutoff", false, true, Binding::kFloat, 0, "_Cutoff"},
        {"material._Color.q", false, false, 0, 0, ""},
        {"material._Color.rg", false, false, 0, 0, ""},
        {"material._Color.", false, false, 0, 0, ""},
        {"material._Color.r", true, false, 0, 0, ""},
        {"m_Color.r", false, false, 0, 0, ""},
    };
    const Binding binding;
    for (const Case& c : cases)
    {
        GenericBinding out;
        ASSERT_EQ(binding.GenerateBinding(c.path, c.reference, out), c.binds) << c.path;
        if (!c.binds)
            continue;
        EXPECT_EQ(Binding::KindOf(out.attribute), c.kind) << c.path;
        EXPECT_EQ(Binding::ComponentOf(out.attribute), c.component) << c.path;
        EXPECT_EQ(Binding::PropertyOf(out.attribute), Vendra::GenerateFastPropertyName28BitHash(c.property)) << c.path;
    }
}

TEST_F(RendererAnimationBindingTest, SlotPathsBindTheirSlotAndSwapOnlySlotsThatExist)
{
    const RendererAnimationBinding binding;
    for (const char* bad : {"m_Materials.Array.data[x]", "m_Materials.Array.data[]", "m_Materials.Array.data[2",
                            "m_Materials.Array.data[-1]", "m_Materials.Array.size"})
    {
        GenericBinding out;
        EXPECT_FALSE(binding.GenerateBinding(bad, true, out)) << bad;
    }
    GenericBinding out;
    EXPECT_FALSE(binding.GenerateBinding("m_Materials.Array.data[2]", false, out)) << "a float curve";
    // Parsing knows no renderer, so slot 2 is accepted here whatever the target holds, and the
    // attribute is the slot number itself.
    ASSERT_TRUE(binding.GenerateBinding("m_Materials.Array.data[2]", true, out));
    EXPECT_EQ(out.attribute, 2u);

    BoxRenderer& two = Make(2);
    Material* other = MakeObject<Material>();
    objects.push_back(other);
    BoundCurve slot2, slot1;
    ASSERT_TRUE(Bind(binding, two, "m_Materials.Array.data[2]", true, slot2));
    // Slots 0 and 1 exist, so writing slot 2 neither adds a slot nor stores anything, and reading
    // it gives 0.
    binding.SetPPtrValue(slot2, other->GetInstanceID());
    EXPECT_EQ(two.GetMaterialCount(), 2);
    EXPECT_EQ(binding.GetPPtrValue(slot2), 0);
    ASSERT_TRUE(Bind(binding, two, "m_Materials.Array.data[1]", true, slot1));
    binding.SetPPtrValue(slot1, other->GetInstanceID());
    EXPECT_EQ(two.GetMaterial(1).GetInstanceID(), other->GetInstanceID());
    EXPECT_EQ(binding.GetPPtrValue(slot1), other->GetInstanceID());
}

TEST_F(RendererAnimationBindingTest, AnimatingAColourWritesThePropertyBlockNotTheSharedMaterial)
{
    BoxRenderer& r = Make(1);
    Material* shared = r.GetMaterial(0);
    const Vendra::FastPropertyName color("_Color");
    shared->GetSavedProperties().m_Colors[color] = ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f);
    const Binding binding;
    BoundCurve green;
    ASSERT_TRUE(Bind(binding, r, "material._Color.g", false, green));
    // No block exists until the first write, which makes one. Afterwards green reads 0.9 from the
    // block while the material keeps its 0.2.
    ASSERT_EQ(r.GetPropertyBlock(), nullptr);
    binding.SetFloatValue(green, 0.9f);
    ASSERT_NE(r.GetPropertyBlock(), nullptr);
    EXPECT_FLOAT_EQ(binding.GetFloatValue(green), 0.9f) << "the block answers once it holds the colour";
    EXPECT_FLOAT_EQ(shared->GetSavedProperties().m_Colors[color].g, 0.2f);
}

TEST_F(RendererAnimationBindingTest, EmissionReachesTheGIOnlyWithARealtimeLightmap)
{
    CountingGI gi;
    SetIEnlighten(&gi);
    BoxRenderer& r = Make(1);
    // Registered before the binding looks it up.
    Vendra::FastPropertyName emission("_EmissionColor");
    const Binding binding;
    BoundCurve blue, red;
    ASSERT_TRUE(Bind(binding, r, "material._EmissionColor.b", false, blue));
    ASSERT_TRUE(Bind(binding, r, "material._EmissionColor.r", false, red));
    // 65535 reads back as no lightmap, so even a blue write stays silent; index 3 below is a real
    // one.
    r.SetLightmapIndexInt(65535, kDynamicLightmap);
    binding.SetFloatValue(blue, 1.0f);
    EXPECT_EQ(gi.calls, 0);
    r.SetLightmapIndexInt(3, kDynamicLightmap);
    binding.SetFloatValue(red, 1.0f);
    EXPECT_EQ(gi.calls, 0) << "only the blue component tells";
    binding.SetFloatValue(blue, 0.5f);
    EXPECT_EQ(gi.calls, 1);
    SetIEnlighten(nullptr);
}
