/*
 * Moves the state of transforms, rigid bodies and animations through a BitstreamPacker, which
 * either writes the values or overwrites them with what it reads. Transforms have one function per
 * direction, while the other two use a single function that fetches state before serializing and
 * applies it afterwards. The sequence of Serialize calls is the wire format, so sender and
 * receiver must keep the same order and types.
 */
#include "Runtime/Network/StatePackers.h"

#include <vector>

#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Interfaces/IAnimationStateNetworkProvider.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Network/BitstreamPacker.h"

namespace
{
// A change smaller than its precision counts as no change when an earlier state is compared: x
// going from 1 to 1.000009 is not sent, 1.00002 is.
constexpr float kPositionPrecision = 0.00001f;
constexpr float kRotationPrecision = 0.0001f;
constexpr float kScalePrecision = 0.00001f;
constexpr float kVelocityPrecision = 0.00001f;
constexpr float kAnimationPrecision = 0.01f;
}

bool PackTransform(Transform& transform, BitstreamPacker& packer)
{
    Vector3f position = transform.GetLocalPosition();
    Quaternionf rotation = transform.GetLocalRotation();
    Vector3f scale = transform.GetLocalScale();
    packer.Serialize(position, kPositionPrecision);
    packer.Serialize(rotation, kRotationPrecision);
    packer.Serialize(scale, kScalePrecision);
    return packer.HasWritten();
}

bool UnpackTransform(Transform& transform, BitstreamPacker& packer)
{
    Vector3f position(0, 0, 0);
    Quaternionf rotation(0, 0, 0, 0);
    Vector3f scale(0, 0, 0);
    packer.Serialize(position, kPositionPrecision);
    packer.Serialize(rotation, kRotationPrecision);
    packer.Serialize(scale, kScalePrecision);
    transform.SetLocalTRS(position, rotation, scale);
    return packer.HasWritten();
}

bool SerializeRigidbody(Rigidbody& body, BitstreamPacker& packer)
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return false;
    IPhysics::RigidBodyState state;
    // When reading, the fetch is skipped and the packer supplies the four values; they reach the
    // body in one call after the last of them.
    if (packer.IsWriting())
        physics->GetRigidBodyState(body, &state);
    packer.Serialize(state.position, kPositionPrecision);
    packer.Serialize(state.rotation, kRotationPrecision);
    packer.Serialize(state.velocity, kVelocityPrecision);
    packer.Serialize(state.angularVelocity, kVelocityPrecision);
    if (packer.IsReading())
        physics->SetRigidBodyState(body, state);
    return packer.HasWritten();
}

bool SerializeAnimation(Animation& animation, BitstreamPacker& packer)
{
    IAnimationStateNetworkProvider* provider = GetIAnimationStateNetworkProvider();
    if (provider == nullptr)
        return false;
    const int count = provider->GetNetworkAnimationStateCount(animation);
    // An animation without states adds no bits, but the flag still reports what the packer wrote
    // before this call.
    if (count <= 0)
        return packer.HasWritten();
    std::vector<AnimationStateForNetwork> records(static_cast<size_t>(count));
    if (packer.IsWriting())
        provider->GetNetworkAnimationState(animation, records.data(), count);
    for (AnimationStateForNetwork& record : records)
    {
        // The integer flag travels as a bool and comes back as exactly 0 or 1, so a stored 5
        // becomes 1.
        bool enabled = record.enabled != 0;
        packer.Serialize(enabled);
        record.enabled = enabled ? 1 : 0;
        packer.Serialize(record.weight, kAnimationPrecision);
        packer.Serialize(record.time, kAnimationPrecision);
    }
    if (packer.IsReading())
        provider->SetNetworkAnimationState(animation, records.data(), count);
    return packer.HasWritten();
}
