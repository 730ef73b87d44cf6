// Flat containers of mixed animated and controller values: a layout (one
// entry per value: identifier, kind, slot) and value arrays and masks built
// for it, one packed typed array per kind, with the masked copies and blends
// the controller stacks its states and layers with.
#pragma once

#include <cstdint>

#include "Runtime/Serialize/Blobification/OffsetPtr.h"
#include "Runtime/cobrel/generic/Math.h"

namespace cobrel
{
enum ValueType : uint32_t
{
    kValueFloat = 1,
    kValueInt = 3,
    kValueBool = 4,
    kValuePosition = 6,
    kValueQuaternion = 7,
    kValueScale = 8,
    kValueTrigger = 9,
    kValueNone = 10
};

struct ValueConstant
{
    uint32_t m_ID = 0;
    uint32_t m_TypeID = 0;
    uint32_t m_Type = kValueNone;
    uint32_t m_Index = 0;

    static const char* GetTypeString() { return "ValueConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_TypeID, "m_TypeID");
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(m_Index, "m_Index");
    }
};

struct ValueArrayConstant
{
    uint32_t m_Count = 0;
    OffsetPtr<ValueConstant> m_ValueArray;

    static const char* GetTypeString() { return "ValueArrayConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferOffsetPtr(m_ValueArray, "m_ValueArray", m_Count, transfer);
    }
};

// The six typed arrays, in their fixed order; a mask holds one byte flag per
// slot in the same shape.
template <class B, class I, class F, class V>
struct ValueArrayShape
{
    uint32_t m_BoolCount = 0;
    OffsetPtr<B> m_BoolValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<I> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<F> m_FloatValues;
    uint32_t m_PositionCount = 0;
    OffsetPtr<V> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<V> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<V> m_ScaleValues;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferOffsetPtr(m_BoolValues, "m_BoolValues", m_BoolCount, transfer);
        // One byte per bool: the next count starts 4-aligned.
        transfer.Align();
        TransferOffsetPtr(m_IntValues, "m_IntValues", m_IntCount, transfer);
        TransferOffsetPtr(m_FloatValues, "m_FloatValues", m_FloatCount, transfer);
        TransferOffsetPtr(m_PositionValues, "m_PositionValues", m_PositionCount, transfer);
        TransferOffsetPtr(m_QuaternionValues, "m_QuaternionValues", m_QuaternionCount, transfer);
        TransferOffsetPtr(m_ScaleValues, "m_ScaleValues", m_ScaleCount, transfer);
    }
};

struct ValueArray : ValueArrayShape<bool, int32_t, float, math::float4>
{
    static const char* GetTypeString() { return "ValueArray"; }
};

struct ValueArrayMask : ValueArrayShape<uint8_t, uint8_t, uint8_t, uint8_t>
{
    static const char* GetTypeString() { return "ValueArrayMask"; }
};

namespace memory
{
class Allocator;
}

// Layouts. A create function answers null when its allocator has no room,
// having given back what it took.
bool SetupValueArrayConstant(ValueArrayConstant& layout, uint32_t kind, uint32_t count, memory::Allocator& alloc);
ValueArrayConstant* CreateValueArrayConstant(uint32_t kind, uint32_t count, memory::Allocator& alloc);
// The first count entries of source (count is clamped to the source's).
ValueArrayConstant* CreateValueArrayConstantCopy(const ValueArrayConstant& source, uint32_t count,
                                                 memory::Allocator& alloc);
void DestroyValueArrayConstant(ValueArrayConstant* layout, memory::Allocator& alloc);
// Index of the first entry with the identifier, or -1.
int32_t FindValueIndex(const ValueArrayConstant* layout, uint32_t id);

ValueArray* CreateValueArray(const ValueArrayConstant& layout, memory::Allocator& alloc);
void DestroyValueArray(ValueArray* values, memory::Allocator& alloc);
// Flags for the int, float, position, quaternion and scale slots (no bool
// flags), all clear.
ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant& layout, memory::Allocator& alloc);
void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& alloc);

// Over the int, float, position, quaternion and scale flags of the
// destination's counts.
void SetValueMask(ValueArrayMask& mask, bool value);
void CopyValueMask(ValueArrayMask& destination, const ValueArrayMask& source);
void OrValueMask(ValueArrayMask& destination, const ValueArrayMask& source);
void AndValueMask(ValueArrayMask& destination, const ValueArrayMask& source);
void InvertValueMask(ValueArrayMask& mask);

// The first min(source, destination) elements of every typed array.
void ValueArrayCopy(const ValueArray& source, ValueArray& destination);
// Destination entry i takes source entry map[i] where the kinds agree.
void ValueArrayCopy(const ValueArrayConstant& sourceLayout, const ValueArray& source,
                    const ValueArrayConstant& destinationLayout, ValueArray& destination, const int32_t* map);
// Source entry i goes to destination entry map[i] where the kinds agree.
void ValueArrayReverseCopy(const ValueArrayConstant& sourceLayout, const ValueArray& source,
                           const ValueArrayConstant& destinationLayout, ValueArray& destination, const int32_t* map);
// Slots of the destination's counts whose flag is set (resp. clear). A bool
// slot beyond the mask's bool flags counts as clear.
void ValueArrayCopy(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask);
void ValueArrayCopyInverseMask(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask);
// Both copies in one pass: slots whose flag is set from selected, the
// others from other. All three arrays must have the same counts.
void ValueArraySelect(const ValueArray& selected, const ValueArray& other, ValueArray& destination,
                      const ValueArrayMask& mask);

// Weighted blend of count sources into output over the selected slots; the
// fallback (may be null) fills up weights that sum below 1. The output may
// be one of the sources.
void ValueArrayBlend(const ValueArray* fallback, ValueArray& output, const ValueArray* const* sources,
                     const float* weights, uint32_t count, const ValueArrayMask& mask);
// One layer over the layers below it; untouched marks slots no layer has
// written yet, which start from base, and is cleared where this one writes.
void ValueArrayAdd(const ValueArray& base, const ValueArray& layer, const ValueArrayMask& layerMask, float weight,
                   bool additive, ValueArray& output, ValueArrayMask& untouched);
// values -= reference over the selected slots (quaternions: conj(ref) x value).
void ValueArraySub(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask);
// Spreads t of the start-stop difference into values so that a clip loops.
void ValueArrayLoop(const ValueArray& start, const ValueArray& stop, ValueArray& values, float t,
                    const ValueArrayMask& mask);
}  // namespace cobrel
