/*
 * Lets animation curves drive a renderer's material slots and material properties. GenerateBinding
 * turns a curve's attribute text into a 32-bit number, BindValue turns that into the boundIndex
 * kept with the curve, and the getters and setters decode boundIndex on each access. Slot curves
 * replace the material itself, while property curves write to the renderer's property block and
 * leave its materials unchanged. The two binding objects live in globals that are created and
 * registered together, and later unregistered and freed together.
 */
#include "Runtime/Graphics/Renderer/RendererAnimationBinding.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Interfaces/IEnlighten.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"

namespace
{
constexpr char kMaterialSlotPrefix[] = "m_Materials.Array.data[";
constexpr char kMaterialPropertyPrefix[] = "material.";
constexpr int32_t kMaterialFloatBindType = 100002;
// Renderers with a realtime lightmap index above this have none.
constexpr int kLastRealtimeLightmapIndex = 65533;

RendererAnimationBinding* gSlotBinding = nullptr;
RendererMaterialAnimationBinding* gMaterialBinding = nullptr;

Renderer& BoundRenderer(const LudraEngine::Animation::BoundCurve& curve)
{
    return *static_cast<Renderer*>(curve.targetObject);
}

// The kind sits in the top two bits and can make boundIndex negative, so the bits are read as
// unsigned.
uint32_t BoundAttribute(const LudraEngine::Animation::BoundCurve& curve)
{
    return uint32_t(curve.boundIndex);
}

Vendra::FastPropertyName BoundPropertyName(uint32_t attribute)
{
    Vendra::FastPropertyName name;
    name.index = int32_t(RendererMaterialAnimationBinding::PropertyOf(attribute));
    return name;
}
}  // namespace

// ---------------------------------------------------------------- material slots

bool RendererAnimationBinding::GenerateBinding(const std::string& attribute, bool isObjectReferenceCurve,
                                               LudraEngine::Animation::GenericBinding& out) const
{
    // Turns m_Materials.Array.data[2] into 2. Empty brackets fail because close equals kPrefix,
    // and 2x fails because strtol stops at the x, short of the end of the text.
    constexpr size_t kPrefix = sizeof(kMaterialSlotPrefix) - 1;
    if (!isObjectReferenceCurve || attribute.compare(0, kPrefix, kMaterialSlotPrefix) != 0)
        return false;
    const size_t close = attribute.find(']', kPrefix);
    if (close == std::string::npos || close == kPrefix)
        return false;
    // The whole text between the brackets must be the number.
    const std::string digits = attribute.substr(kPrefix, close - kPrefix);
    char* end = nullptr;
    const long slot = std::strtol(digits.c_str(), &end, 10);
    if (end != digits.c_str() + digits.size() || slot < 0 || slot > INT32_MAX)
        return false;
    out.attribute = uint32_t(slot);
    return true;
}

int32_t RendererAnimationBinding::BindValue(Object&, const LudraEngine::Animation::GenericBinding& binding,
                                            LudraEngine::Animation::BoundCurve& bound) const
{
    bound.boundIndex = int32_t(binding.attribute);
    return ClassID_Material;
}

int32_t RendererAnimationBinding::GetPPtrValue(const LudraEngine::Animation::BoundCurve& curve) const
{
    const Renderer& renderer = BoundRenderer(curve);
    const int slot = curve.boundIndex;
    // The material count may have shrunk since the curve was bound; a missing slot reads as 0, and
    // SetPPtrValue ignores it rather than growing the list.
    return slot < renderer.GetMaterialCount() ? renderer.GetMaterial(slot).GetInstanceID() : 0;
}

void RendererAnimationBinding::SetPPtrValue(const LudraEngine::Animation::BoundCurve& curve,
                                            int32_t instanceID) const
{
    Renderer& renderer = BoundRenderer(curve);
    if (curve.boundIndex < renderer.GetMaterialCount())
        renderer.SetMaterial(PPtr<Material>::FromInstanceID(instanceID), curve.boundIndex);
}

// ---------------------------------------------------------------- material properties

bool RendererMaterialAnimationBinding::GenerateBinding(const std::string& attribute, bool isObjectReferenceCurve,
                                                       LudraEngine::Animation::GenericBinding& out) const
{
    constexpr size_t kPrefix = sizeof(kMaterialPropertyPrefix) - 1;
    if (isObjectReferenceCurve || attribute.compare(0, kPrefix, kMaterialPropertyPrefix) != 0)
        return false;
    const std::string rest = attribute.substr(kPrefix);
    const size_t dot = rest.find('.');
    if (dot == std::string::npos)
    {
        out.attribute = Vendra::GenerateFastPropertyName28BitHash(rest.c_str()) | (uint32_t(kFloat) << 30);
        return true;
    }
    // Exactly one character may follow the first dot: _Color.g has its dot at 6 and a size of 8.
    if (rest.size() != dot + 2)
        return false;
    // The position in this string gives both kind and component: g is at 1, a colour's second
    // component; w is at 7, a vector whose component is 7 & 3 = 3.
    static const char kComponents[] = "rgbaxyzw";
    const char* found = std::strchr(kComponents, rest[dot + 1]);
    // strchr also finds the terminating zero, so a zero character has to be refused separately.
    if (found == nullptr || rest[dot + 1] == '\0')
        return false;
    const uint32_t index = uint32_t(found - kComponents);
    const Kind kind = index < 4 ? kColor : kVector;
    const std::string name = rest.substr(0, dot);
    // The low 28 bits hold the name hash, bits 28 and 29 the component, bits 30 and 31 the kind.
    out.attribute = Vendra::GenerateFastPropertyName28BitHash(name.c_str()) | ((index & 3u) << 28) |
                    (uint32_t(kind) << 30);
    return true;
}

// Swaps the name hash in the low 28 bits for the resolved property index and keeps kind and
// component, so reads and writes need no lookup by hash. A hash that gives no valid name returns
// -1 and leaves bound untouched.
int32_t RendererMaterialAnimationBinding::BindValue(Object&, const LudraEngine::Animation::GenericBinding& binding,
                                                    LudraEngine::Animation::BoundCurve& bound) const
{
    Vendra::FastPropertyName name;
    name.InitBy28BitHash(PropertyOf(binding.attribute));
    if (!name.IsValid())
        return -1;
    bound.boundIndex = int32_t((binding.attribute & 0xF0000000u) | PropertyOf(uint32_t(name.index)));
    return kMaterialFloatBindType;
}

float RendererMaterialAnimationBinding::GetFloatValue(const LudraEngine::Animation::BoundCurve& curve) const
{
    const Renderer& renderer = BoundRenderer(curve);
    const uint32_t attribute = BoundAttribute(curve);
    const Vendra::FastPropertyName name = BoundPropertyName(attribute);
    const uint32_t component = ComponentOf(attribute);
    const Kind kind = KindOf(attribute);
    // A value in the property block wins over the materials, since SetFloatValue writes there.
    // Without one the first material that has the property decides, and the result is 0 if none
    // has it.
    if (const MaterialPropertyBlock* block = renderer.GetPropertyBlock())
    {
        if (kind == kVector)
        {
            if (const float* v = block->FindVector(name))
                return v[component];
        }
        else if (kind == kColor)
        {
            ColorRGBAf color;
            if (block->GetColor(name, color))
                return color.GetPtr()[component];
        }
        else if (const float* f = block->FindFloat(name))
            return *f;
    }
    for (int i = 0; i < renderer.GetMaterialCount(); ++i)
    {
        Material* material = renderer.GetMaterial(i);
        if (material == nullptr || !material->HasProperty(name))
            continue;
        return kind == kFloat ? material->GetFloat(name) : material->GetColor(name).GetPtr()[component];
    }
    return 0.0f;
}

void RendererMaterialAnimationBinding::SetFloatValue(const LudraEngine::Animation::BoundCurve& curve,
                                                     float value) const
{
    Renderer& renderer = BoundRenderer(curve);
    const uint32_t attribute = BoundAttribute(curve);
    const Vendra::FastPropertyName name = BoundPropertyName(attribute);
    const uint8_t component = uint8_t(ComponentOf(attribute));
    MaterialPropertyBlock& block = renderer.GetPropertyBlockRememberToUpdateHash();
    switch (KindOf(attribute))
    {
        case kVector:
            // A curve carries just one of the four components, so the write names which one to
            // replace.
            block.ReplacePartialFloatProperty(name, value, 4, component);
            break;
        case kColor:
            block.ReplacePartialFloatColorProperty(name, value, 4, component);
            break;
        default:
            block.ReplacePropertyFloat(name, value);
            break;
    }
    block.ComputeHash();
    static const Vendra::FastPropertyName kEmissionColor("_EmissionColor");
    // -1 is the stored 65535: no realtime lightmap.
    const int lightmap = renderer.GetLightmapIndexInt(kDynamicLightmap);
    // Component 2 is blue: when red, green and blue are all animated, the lighting is told on the
    // blue write alone instead of three times.
    if (component != 2 || name != kEmissionColor || lightmap < 0 || lightmap > kLastRealtimeLightmapIndex)
        return;
    ColorRGBAf emission;
    IEnlighten* gi = GetIEnlighten();
    // The write changed one component, so the whole colour is read back from the block.
    if (gi != nullptr && block.GetColor(name, emission))
        gi->FastUpdateEmissive(&renderer, emission);
}

void InitializeRendererAnimationBindingInterface()
{
    IAnimation* animation = GetIAnimation();
    // gSlotBinding doubles as the done flag, so a second call registers nothing. Without an
    // animation module nothing is created, and a later call can still succeed.
    if (animation == nullptr || gSlotBinding != nullptr)
        return;
    gSlotBinding = NewWithLabel<RendererAnimationBinding>(kMemAnimation);
    gMaterialBinding = NewWithLabel<RendererMaterialAnimationBinding>(kMemAnimation);
    animation->RegisterIAnimationBinding(ClassID_Renderer, RendererAnimationBinding::kBindingType, gSlotBinding);
    animation->RegisterIAnimationBinding(ClassID_Renderer, RendererMaterialAnimationBinding::kBindingType,
                                         gMaterialBinding);
}

void CleanupRendererAnimationBindingInterface()
{
    if (gSlotBinding == nullptr)
        return;
    // The module must not keep routing curves to freed bindings.
    if (IAnimation* animation = GetIAnimation())
    {
        animation->RegisterIAnimationBinding(ClassID_Renderer, RendererAnimationBinding::kBindingType, nullptr);
        animation->RegisterIAnimationBinding(ClassID_Renderer, RendererMaterialAnimationBinding::kBindingType,
                                             nullptr);
    }
    // The exchange nulls the globals, so a later initialisation starts afresh. Both objects are
    // freed even when the animation module is already gone.
    DeleteWithLabel(std::exchange(gSlotBinding, nullptr), kMemAnimation);
    DeleteWithLabel(std::exchange(gMaterialBinding, nullptr), kMemAnimation);
}
