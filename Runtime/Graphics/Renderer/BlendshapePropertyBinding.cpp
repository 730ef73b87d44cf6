/*
 * Connects animation curves to blend-shape weights by way of a hash of the channel name.
 * GenerateBinding hashes the name, BindValue looks the hash up on the target's mesh and stores the
 * channel index in the curve, and the float accessors then use that index without another lookup.
 * Two further methods convert between curve attributes and serialized property paths. A single
 * instance, held in gBinding, is registered with the animation module and must be unregistered
 * before it is freed.
 */
#include "Runtime/Graphics/Renderer/BlendshapePropertyBinding.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Graphics/Mesh/Asset/BlendShapes.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Renderer/SkinnedMeshRenderer.h"
#include "Runtime/Utilities/CRC.h"

namespace
{
constexpr char kBlendShapePrefix[] = "blendShape.";
constexpr char kBlendShapeSerializedPropertyPath[] = "m_BlendShapeWeights.Array.data[";
constexpr int32_t kFloatBindType = 100002;

// Owned here; null means nothing is registered.
BlendshapePropertyBinding* gBinding = nullptr;

SkinnedMeshRenderer& TargetOf(const LudraEngine::Animation::BoundCurve& curve)
{
    // Unchecked cast, as this runs for each value read or written: the curve must have been bound
    // to a skinned renderer.
    return *static_cast<SkinnedMeshRenderer*>(curve.targetObject);
}

// The channel a binding names on the renderer's mesh, or -1.
int32_t ChannelOf(Object& target, uint32_t nameHash)
{
    // A target of another class gives null here and ends as -1, the same result as a renderer
    // without a mesh.
    SkinnedMeshRenderer* renderer = dynamic_cast<SkinnedMeshRenderer*>(&target);
    const Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    return mesh != nullptr ? GetChannelIndex(mesh->GetBlendShapeData(), nameHash) : -1;
}
}  // namespace

float BlendshapePropertyBinding::GetFloatValue(const LudraEngine::Animation::BoundCurve& curve) const
{
    return TargetOf(curve).GetBlendShapeWeight(uint32_t(curve.boundIndex));
}

void BlendshapePropertyBinding::SetFloatValue(const LudraEngine::Animation::BoundCurve& curve, float value) const
{
    TargetOf(curve).SetBlendShapeWeight(uint32_t(curve.boundIndex), value);
}

bool BlendshapePropertyBinding::GenerateBinding(const std::string& attribute, bool isObjectReferenceCurve,
                                                LudraEngine::Animation::GenericBinding& out) const
{
    // Leaves out the terminating zero, so "blendShape.Smile" is hashed as "Smile". An attribute
    // shorter than the prefix fails the comparison, and on refusal the output is untouched.
    constexpr size_t kPrefix = sizeof(kBlendShapePrefix) - 1;
    if (isObjectReferenceCurve || attribute.compare(0, kPrefix, kBlendShapePrefix) != 0)
        return false;
    out.attribute = CRCDone(CRCFeed(CRCBegin(), attribute.data() + kPrefix, attribute.size() - kPrefix));
    return true;
}

int32_t BlendshapePropertyBinding::BindValue(Object& target, const LudraEngine::Animation::GenericBinding& binding,
                                             LudraEngine::Animation::BoundCurve& bound) const
{
    const int32_t channel = ChannelOf(target, binding.attribute);
    if (channel < 0)
        return -1;
    // Written only on success; a failed bind leaves the curve as it was.
    bound.boundIndex = channel;
    return kFloatBindType;
}

std::string BlendshapePropertyBinding::SerializedPropertyPathToCurveAttribute(Object& target, const char* path) const
{
    constexpr size_t kPath = sizeof(kBlendShapeSerializedPropertyPath) - 1;
    if (path == nullptr || std::strncmp(path, kBlendShapeSerializedPropertyPath, kPath) != 0)
        return std::string();
    char* end = nullptr;
    // For "m_BlendShapeWeights.Array.data[3]" this reads 3 and stops at the bracket. If no digit
    // follows the bracket, end does not move and the path is rejected below.
    const long index = std::strtol(path + kPath, &end, 10);
    SkinnedMeshRenderer* renderer = dynamic_cast<SkinnedMeshRenderer*>(&target);
    const Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    if (end == path + kPath || mesh == nullptr || index < 0 ||
        index >= long(mesh->GetBlendShapeData().channels.size()))
        return std::string();
    return std::string(kBlendShapePrefix) + GetChannelName(mesh->GetBlendShapeData(), int32_t(index));
}

std::string BlendshapePropertyBinding::CurveAttributeToSerializedPath(
    Object& target, const LudraEngine::Animation::GenericBinding& binding) const
{
    // The hash cannot be turned back into a name, so the mesh has to supply the index; channel 2
    // gives "m_BlendShapeWeights.Array.data[2]".
    const int32_t channel = ChannelOf(target, binding.attribute);
    if (channel < 0)
        return std::string();
    return std::string(kBlendShapeSerializedPropertyPath) + std::to_string(channel) + "]";
}

void InitializeBlendShapeAnimationBindingInterface()
{
    IAnimation* animation = GetIAnimation();
    // A repeated call changes nothing, and one made without a module leaves gBinding null, so a
    // later call can still register.
    if (animation == nullptr || gBinding != nullptr)
        return;
    gBinding = NewWithLabel<BlendshapePropertyBinding>(kMemAnimation);
    animation->RegisterIAnimationBinding(ClassID_SkinnedMeshRenderer, BlendshapePropertyBinding::kBindingType,
                                         gBinding);
}

void CleanupBlendShapeAnimationBindingInterface()
{
    if (gBinding == nullptr)
        return;
    // The module must not keep routing curves to a freed binding.
    if (IAnimation* animation = GetIAnimation())
        animation->RegisterIAnimationBinding(ClassID_SkinnedMeshRenderer, BlendshapePropertyBinding::kBindingType,
                                             nullptr);
    // Clears the pointer as well, so that initialization can run again; the label matches the one
    // used for the allocation.
    DeleteWithLabel(std::exchange(gBinding, nullptr), kMemAnimation);
}
