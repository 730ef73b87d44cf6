// The compiled controller: its layers, the state machines they play, the
// layout of its parameters and their defaults, one blob that the controller
// asset's chained allocator owns.
#pragma once

#include <cstdint>

#include "Runtime/Serialize/Blobification/OffsetPtr.h"
#include "Runtime/cobrel/generic/Bitset.h"
#include "Runtime/cobrel/generic/ValueArray.h"
#include "Runtime/cobrel/statemachine/StateMachineTransfer.h"

namespace cobrel
{
namespace skeleton
{
struct SkeletonMaskElement
{
    uint32_t m_PathHash = 0;
    float m_Weight = 0.0f;

    static const char* GetTypeString() { return "SkeletonMaskElement"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_PathHash, "m_PathHash");
        transfer.Transfer(m_Weight, "m_Weight");
    }
};

// The transforms a layer affects, by path hash, with a weight each.
struct SkeletonMask
{
    uint32_t m_Count = 0;
    OffsetPtr<SkeletonMaskElement> m_Data;

    static const char* GetTypeString() { return "SkeletonMask"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferOffsetPtr(m_Data, "m_Data", m_Count, transfer);
    }
};
}  // namespace skeleton

namespace animation
{
enum LayerBlendingMode : int32_t
{
    kLayerBlendingOverride = 0,
    kLayerBlendingAdditive = 1
};

struct LayerConstant
{
    uint32_t m_StateMachineIndex = 0;
    // 0 for the layer that owns its state machine, above 0 for a layer
    // synchronized with it.
    uint32_t m_StateMachineMotionSetIndex = 0;
    bitset<59> m_BodyMask;
    OffsetPtr<skeleton::SkeletonMask> m_SkeletonMask;
    uint32_t m_Binding = 0;
    int32_t m_LayerBlendingMode = kLayerBlendingOverride;
    float m_DefaultWeight = 0.0f;
    bool m_IKPass = true;
    bool m_SyncedLayerAffectsTiming = false;

    static const char* GetTypeString() { return "LayerConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StateMachineIndex, "m_StateMachineIndex");
        transfer.Transfer(m_StateMachineMotionSetIndex, "m_StateMachineMotionSetIndex");
        transfer.Transfer(m_BodyMask, "m_BodyMask");
        transfer.Transfer(m_SkeletonMask, "m_SkeletonMask");
        transfer.Transfer(m_Binding, "m_Binding");
        // The stored name keeps the cast of the tool that first wrote it.
        transfer.Transfer(m_LayerBlendingMode, "(int&)m_LayerBlendingMode");
        transfer.Transfer(m_DefaultWeight, "m_DefaultWeight");
        transfer.Transfer(m_IKPass, "m_IKPass");
        transfer.Transfer(m_SyncedLayerAffectsTiming, "m_SyncedLayerAffectsTiming");
        transfer.Align();
    }
};

struct ControllerConstant
{
    uint32_t m_LayerCount = 0;
    OffsetPtr<OffsetPtr<LayerConstant>> m_LayerArray;
    uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<statemachine::StateMachineConstant>> m_StateMachineArray;
    OffsetPtr<ValueArrayConstant> m_Values;
    OffsetPtr<ValueArray> m_DefaultValues;

    static const char* GetTypeString() { return "ControllerConstant"; }
    // Old data named the layers after the humanoid layers they once were.
    static void InitializeClass();
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferOffsetPtr(m_LayerArray, "m_LayerArray", m_LayerCount, transfer);
        TransferOffsetPtr(m_StateMachineArray, "m_StateMachineArray", m_StateMachineCount, transfer);
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_DefaultValues, "m_DefaultValues");
    }
};
}  // namespace animation
}  // namespace cobrel

namespace cobrel
{
namespace animation
{
// Bytes a reader takes from the blob allocator for this controller: what a
// writer stores as the blob's size.
uint32_t ControllerConstantBlobSize(const ControllerConstant& controller);

// Whether a controller read from stored data can be evaluated: every record
// and array inside the blob's blocks; layers on existing state machines and
// motion sets; every machine with a default state, each state with a tree
// index (-1 or a tree) and a leaf info per motion set; transition and
// selector destinations a state, a selector (30000 + index) or none; tree
// nodes after their parents, with a known blend type and the data their
// children need; clip ids below clipCount or none; parameter slots inside
// the default values.
bool ValidateControllerConstant(const ControllerConstant& controller, uint32_t clipCount,
                                const memory::ChainedAllocator& blob);
}  // namespace animation
}  // namespace cobrel
