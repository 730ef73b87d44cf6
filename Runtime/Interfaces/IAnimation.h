// The interface the animation module publishes; the core only stores and
// returns it. Components whose properties clips animate in their own way
// register a binding for their class and a custom binding type.
#pragma once

#include <cstdint>
#include <string>

class Object;
class IAnimationBinding;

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
};

IAnimation* GetIAnimation();
void SetIAnimation(IAnimation* instance);
