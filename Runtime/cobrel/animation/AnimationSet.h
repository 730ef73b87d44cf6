// The clips a controller's blend trees can play, one slot each with its
// muscle constant and the tables binding its curves to the controller's
// values, the per-layer masks and the blending capacity; and the per-character
// memory that samples them: one clip memory per slot, one shared output.
#pragma once

#include <cstdint>

namespace cobrel
{
struct ValueArrayConstant;
struct ValueArrayMask;

namespace memory
{
class Allocator;
}

namespace animation
{
struct ClipMuscleConstant;
struct ClipMemory;
struct ClipOutput;
struct ControllerConstant;

// Per value slot of the set's layout, by kind (positions, quaternions,
// scales, floats, integers): the clip curve that starts the value, -1 where
// the clip does not animate it.
struct ClipBindings
{
    int16_t* m_Bindings0 = nullptr;
    int16_t* m_Bindings1 = nullptr;
    int16_t* m_Bindings2 = nullptr;
    int16_t* m_Bindings3 = nullptr;
    int16_t* m_Bindings4 = nullptr;
    // The clip's object-reference table, not owned; an integer curve's value
    // times the set's m_BindingIndex1 bytes selects an entry.
    const int32_t* m_PPtrCurveMapping = nullptr;
};

struct AnimationSetClip
{
    const ClipMuscleConstant* m_Clip = nullptr;
    int32_t m_ClipIndex = -1;
    uint32_t m_BoundValueCount = 0;
    ClipBindings m_Bindings;
};

struct AnimationSet
{
    uint32_t m_BlendCapacity = 0;
    uint32_t m_LayerCount = 0;
    uint32_t m_ClipCount = 0;
    AnimationSetClip* m_Clips = nullptr;
    uint32_t m_ParameterCount = 0;
    int32_t* m_ParameterMap = nullptr;
    ValueArrayConstant* m_ValuesConstant = nullptr;
    ValueArrayMask** m_LayerMasks = nullptr;
    int32_t m_BindingIndex0 = -1;  // float index of the gravity weight
    int32_t m_BindingIndex1 = -1;  // byte stride of the object-reference tables
    bool m_HasMotionCurves = false;
};

struct AnimationSetMemory
{
    uint32_t m_ClipCount = 0;
    ClipMemory** m_ClipMemory = nullptr;  // null for empty slots
    ClipOutput* m_ClipOutput = nullptr;   // sized for the largest clip
};

// The blending capacity is twice the largest number of clips any of the
// controller's trees blends at once, and 2 when no tree blends any.
AnimationSet* CreateAnimationSet(const ControllerConstant* controller, uint32_t clipCount, memory::Allocator& alloc);
void DestroyAnimationSet(AnimationSet* set, memory::Allocator& alloc);
AnimationSetMemory* CreateAnimationSetMemory(const AnimationSet* set, bool useBoundValueCount,
                                             memory::Allocator& alloc);
void DestroyAnimationSetMemory(AnimationSetMemory* memory, memory::Allocator& alloc);
}  // namespace animation
}  // namespace cobrel
