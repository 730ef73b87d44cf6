// The interface the animation module publishes; the core only stores and
// returns it. Components whose properties clips animate in their own way
// register a binding for their class and a custom binding type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/Jobs/JobTypes.h"

class Object;
class IAnimationBinding;
class Matrix4x4f;

namespace LudraEngine
{
namespace Animation
{
// One curve's target as a clip stores it: the transform path's hash, the
// attribute (1 position, 2 rotation, 3 scale on transforms; a property hash
// or a custom binding's number elsewhere), the script of a script component
// (by instance identifier), the component's class, the custom binding type
// and whether the curve switches object references.
struct GenericBinding
{
    uint32_t path = 0;
    uint32_t attribute = 0;
    int32_t scriptInstanceID = 0;
    uint16_t classID = 0;
    uint8_t customType = 0;
    uint8_t isPPtrCurve = 0;

    static const char* GetTypeString() { return "GenericBinding"; }
    // Defined with the clip asset's stored form (Runtime/Animation).
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A curve bound to its target: the address of the value (fields), the bind
// type (0 unbound, 1-3 transform position, rotation, scale, 5 float field,
// 6 bool field, 7 game object activity, 9 script object reference, else
// the number of the custom binding), that binding, and the target object.
struct BoundCurve
{
    void* targetPtr = nullptr;
    int32_t targetType = 0;
    // What a custom binding keeps of its target (an index into it).
    int32_t boundIndex = 0;
    IAnimationBinding* customBinding = nullptr;
    Object* targetObject = nullptr;
};

}  // namespace Animation
}  // namespace LudraEngine

class IAnimationBinding
{
public:
    virtual ~IAnimationBinding() = default;
    virtual float GetFloatValue(const LudraEngine::Animation::BoundCurve& curve) const = 0;
    virtual void SetFloatValue(const LudraEngine::Animation::BoundCurve& curve, float value) const = 0;
    virtual void SetPPtrValue(const LudraEngine::Animation::BoundCurve& curve, int32_t instanceID) const = 0;
    virtual int32_t GetPPtrValue(const LudraEngine::Animation::BoundCurve& curve) const = 0;
    // True when the attribute names something this binding animates.
    virtual bool GenerateBinding(const std::string& attribute, bool isObjectReferenceCurve,
                                 LudraEngine::Animation::GenericBinding& out) const = 0;
    // The class of the objects a reference curve assigns, the bind type of a
    // value, or -1 when nothing is bound; may set the curve's bound index.
    virtual int32_t BindValue(Object& target, const LudraEngine::Animation::GenericBinding& binding,
                              LudraEngine::Animation::BoundCurve& bound) const = 0;
    virtual std::string SerializedPropertyPathToCurveAttribute(Object&, const char*) const { return std::string(); }
    virtual std::string CurveAttributeToSerializedPath(Object&, const LudraEngine::Animation::GenericBinding&) const
    {
        return std::string();
    }
};

class IAnimation
{
public:
    virtual ~IAnimation() = default;
    // Routes the curves of that component class and custom type to the
    // binding; a null binding removes the route.
    virtual void RegisterIAnimationBinding(int32_t classID, int32_t customType, IAnimationBinding* binding) = 0;
    // The animator's skeleton node of each bone path hash (65535 where none
    // is); false when the animator has real transforms, no skeleton, or a
    // bone is missing (the indices up to it are written).
    virtual bool PathHashesToIndices(Object& animator, const uint32_t* hashes, size_t count, uint16_t* indices)
    {
        (void)animator, (void)hashes, (void)count, (void)indices;
        return false;
    }
    // What a skinning job reading the animator's pose depends on and
    // leaves its own fence in; null for anything but an animator.
    virtual JobFence* GetReadWriteGlobalSpaceSkeletonPoseFence(Object& animator)
    {
        (void)animator;
        return nullptr;
    }
};

IAnimation* GetIAnimation();
void SetIAnimation(IAnimation* instance);

// A skinned mesh driven by an animator without transforms: its bones'
// skeleton nodes (as PathHashesToIndices gave them), the root bone's node,
// the mesh's bind poses (none: the bones' world matrices are the result)
// and one output matrix per bone. The caller owns the record.
struct CalculateSkinMatricesTask
{
    Object* animator = nullptr;
    const uint16_t* boneIndices = nullptr;
    int32_t rootBoneIndex = 0;
    int32_t boneCount = 0;
    const Matrix4x4f* bindPoses = nullptr;
    Matrix4x4f* outPose = nullptr;
};
// Installed by the animation module while it runs; runs on a job worker.
using CalculateAnimatorSkinMatricesFunc = void (*)(CalculateSkinMatricesTask& task);
void SetCalculateAnimatorSkinMatricesFunc(CalculateAnimatorSkinMatricesFunc function);
CalculateAnimatorSkinMatricesFunc GetCalculateAnimatorSkinMatricesFunc();
