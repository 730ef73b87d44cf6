/*
 * Stores typed values as one array per kind, with a layout whose entries name the kind and slot of
 * each value, and masks that hold one 0/1 flag per slot. Creation counts the layout's entries per
 * kind and fills each array with a neutral value; if an allocation fails, everything built so far
 * is released and null comes back. The plain, masked and selecting copies pair slots by number,
 * while the copies that take two layouts go through a map between their entries. Blending,
 * layering, subtracting and loop correction work on the flagged slots and leave bools alone. Masks
 * created here carry no bool flags, so each masked operation treats bool slots as clear.
 */
#include "Runtime/cobrel/generic/ValueArray.h"

#include <algorithm>
#include <cstring>

namespace cobrel
{
namespace
{
using math::float4;

// The typed-array kinds in stored order, as indices into the count and
// pointer members of a shape.
enum Slot
{
    // The numbering is relied on: CreateValueArrayMask indexes a local pointer table by slot and
    // starts its loop at kSlotInt, so a new kind has to keep its place in the enum, that table and
    // Counts in step.
    kSlotBool,
    kSlotInt,
    kSlotFloat,
    kSlotPosition,
    kSlotQuaternion,
    kSlotScale,
    kSlotCount
};

// Triggers share the bool array, so both kinds give the same slot. An unknown kind gives -1, which
// CountSlots and CopyEntry pass over.
int SlotOf(uint32_t kind)
{
    switch (kind)
    {
        case kValueBool:
        case kValueTrigger:
            return kSlotBool;
        case kValueInt:
            return kSlotInt;
        case kValueFloat:
            return kSlotFloat;
        case kValuePosition:
            return kSlotPosition;
        case kValueQuaternion:
            return kSlotQuaternion;
        case kValueScale:
            return kSlotScale;
        default:
            return -1;
    }
}

// The default case stands for scale, so any slot outside the enum would also land on m_ScaleCount;
// callers must pass a valid slot.
template <class Shape>
uint32_t* Counts(Shape& shape, int slot)
{
    switch (slot)
    {
        case kSlotBool:
            return &shape.m_BoolCount;
        case kSlotInt:
            return &shape.m_IntCount;
        case kSlotFloat:
            return &shape.m_FloatCount;
        case kSlotPosition:
            return &shape.m_PositionCount;
        case kSlotQuaternion:
            return &shape.m_QuaternionCount;
        default:
            return &shape.m_ScaleCount;
    }
}

// Entries of types float, trigger, bool, float give 2 bools and 2 floats, or 0 bools when
// withBools is false. The result is the number of entries, not the highest m_Index plus one, so
// each entry's m_Index has to stay below the count of its kind for the arrays sized from it to
// hold it.
void CountSlots(const ValueArrayConstant& layout, uint32_t (&counts)[kSlotCount], bool withBools)
{
    std::fill(std::begin(counts), std::end(counts), 0u);
    const ValueConstant* entries = layout.m_ValueArray.Get();
    for (uint32_t i = 0; entries != nullptr && i < layout.m_Count; ++i)
    {
        const int slot = SlotOf(entries[i].m_Type);
        if (slot >= 0 && (withBools || slot != kSlotBool))
            ++counts[slot];
    }
}

// Count and pointer are cleared first and set again only once the array exists, so a failure
// leaves an empty kind that FreeShape can handle. Zero wanted elements is a success with a null
// pointer, which is why loops elsewhere must be bounded by the count.
template <class T>
bool AllocateFilled(OffsetPtr<T>& pointer, uint32_t& count, uint32_t wanted, size_t alignment, const T& value,
                    memory::Allocator& alloc)
{
    count = 0;
    pointer.Set(nullptr);
    if (wanted == 0)
        return true;
    T* elements = alloc.ConstructArray<T>(wanted, alignment);
    if (elements == nullptr)
        return false;
    std::fill(elements, elements + wanted, value);
    pointer.Set(elements);
    count = wanted;
    return true;
}

// Also used on half-built shapes: null arrays are skipped, so members that AllocateFilled has not
// reached yet must be null from construction. The record goes last because the array pointers are
// read from it.
template <class Shape>
void FreeShape(Shape* shape, memory::Allocator& alloc)
{
    if (shape == nullptr)
        return;
    void* arrays[] = {shape->m_BoolValues.Get(),       shape->m_IntValues.Get(),
                      shape->m_FloatValues.Get(),      shape->m_PositionValues.Get(),
                      shape->m_QuaternionValues.Get(), shape->m_ScaleValues.Get()};
    for (void* array : arrays)
        if (array != nullptr)
            alloc.Deallocate(array);
    alloc.Deallocate(shape);
}

// One kind's flags through f; the two arrays are distinct, so the loop can
// run many flags a step.
template <class F>
void CombineFlags(uint8_t* __restrict d, const uint8_t* __restrict s, uint32_t n, F f)
{
    for (uint32_t i = 0; i < n; ++i)
        d[i] = f(d[i], s[i]);
}

// Or and and of 0/1 flags eight at a time: what they are per byte holds for
// a word of bytes.
template <class F>
void CombineFlagWords(uint8_t* __restrict d, const uint8_t* __restrict s, uint32_t n, F f)
{
    // With n = 19, two words cover flags 0 to 15 and the byte loop takes 16 to 18. f has to be
    // purely bitwise: an operation that carries, such as addition, could spill from one flag into
    // the next.
    uint32_t i = 0;
    for (; i + 8 <= n; i += 8)
    {
        // Flag arrays are allocated with alignment 1, so words go through memcpy instead of a cast
        // pointer.
        uint64_t a, b;
        std::memcpy(&a, d + i, 8);
        std::memcpy(&b, s + i, 8);
        const uint64_t r = f(a, b);
        std::memcpy(d + i, &r, 8);
    }
    for (; i < n; ++i)
        d[i] = uint8_t(f(uint64_t(d[i]), uint64_t(s[i])));
}

// The destination's counts bound each loop, so the source needs at least as many flags of each
// kind. Unlike CombineMasks, there is no handling of a source whose array is null while the
// destination has slots.
template <class F>
void CombineMaskWords(ValueArrayMask& destination, const ValueArrayMask& source, F f)
{
    const auto run = [&](OffsetPtr<uint8_t> ValueArrayMask::*flags, uint32_t ValueArrayMask::*count) {
        uint8_t* d = (destination.*flags).Get();
        const uint8_t* s = (source.*flags).Get();
        // Or and and of a mask with itself change nothing, and the __restrict parameters do not
        // allow the same array to be passed twice.
        if (d != s)
            CombineFlagWords(d, s, destination.*count, f);
    };
    run(&ValueArrayMask::m_IntValues, &ValueArrayMask::m_IntCount);
    run(&ValueArrayMask::m_FloatValues, &ValueArrayMask::m_FloatCount);
    run(&ValueArrayMask::m_PositionValues, &ValueArrayMask::m_PositionCount);
    run(&ValueArrayMask::m_QuaternionValues, &ValueArrayMask::m_QuaternionCount);
    run(&ValueArrayMask::m_ScaleValues, &ValueArrayMask::m_ScaleCount);
}

// Applies f(destinationFlag, sourceFlag) over the mask kinds of destination
// (a missing source gives 0 flags).
template <class F>
void CombineMasks(ValueArrayMask& destination, const ValueArrayMask* source, F f)
{
    // A source that exists but has no array for this kind also reads as 0 flags, so copying from
    // it clears the destination's flags of that kind.
    const auto run = [&](OffsetPtr<uint8_t> ValueArrayMask::*flags, uint32_t ValueArrayMask::*count) {
        uint8_t* d = (destination.*flags).Get();
        const uint32_t n = destination.*count;
        const uint8_t* s = source != nullptr ? (source->*flags).Get() : nullptr;
        if (s != nullptr && s != d)
        {
            CombineFlags(d, s, n, f);
            return;
        }
        // Reached with s either null or equal to d. In the second case the destination's own flag
        // serves as both arguments, which keeps aliased arrays out of the __restrict loop.
        for (uint32_t i = 0; i < n; ++i)
            d[i] = f(d[i], s != nullptr ? d[i] : uint8_t(0));
    };
    run(&ValueArrayMask::m_IntValues, &ValueArrayMask::m_IntCount);
    run(&ValueArrayMask::m_FloatValues, &ValueArrayMask::m_FloatCount);
    run(&ValueArrayMask::m_PositionValues, &ValueArrayMask::m_PositionCount);
    run(&ValueArrayMask::m_QuaternionValues, &ValueArrayMask::m_QuaternionCount);
    run(&ValueArrayMask::m_ScaleValues, &ValueArrayMask::m_ScaleCount);
}

// With 5 source and 3 destination slots, 3 are copied; with 3 and 5, the destination's last two
// keep their values. The zero test keeps null pointers of empty kinds away from memcpy.
template <class T>
void CopyPrefix(const OffsetPtr<T>& source, uint32_t sourceCount, const OffsetPtr<T>& destination,
                uint32_t destinationCount)
{
    const uint32_t n = std::min(sourceCount, destinationCount);
    if (n != 0)
        std::memcpy(static_cast<void*>(destination.Get()), source.Get(), size_t(n) * sizeof(T));
}

// Copies one value between two layouts' slots of the same kind.
void CopyEntry(const ValueConstant& from, const ValueArray& source, const ValueConstant& to, ValueArray& destination)
{
    // The types are compared, not the slots: a bool and a trigger live in the same array, yet a
    // value is not copied from one to the other.
    if (from.m_Type != to.m_Type)
        return;
    switch (SlotOf(to.m_Type))
    {
        case kSlotBool:
            destination.m_BoolValues[to.m_Index] = source.m_BoolValues[from.m_Index];
            break;
        case kSlotInt:
            destination.m_IntValues[to.m_Index] = source.m_IntValues[from.m_Index];
            break;
        case kSlotFloat:
            destination.m_FloatValues[to.m_Index] = source.m_FloatValues[from.m_Index];
            break;
        case kSlotPosition:
            destination.m_PositionValues[to.m_Index] = source.m_PositionValues[from.m_Index];
            break;
        case kSlotQuaternion:
            destination.m_QuaternionValues[to.m_Index] = source.m_QuaternionValues[from.m_Index];
            break;
        case kSlotScale:
            destination.m_ScaleValues[to.m_Index] = source.m_ScaleValues[from.m_Index];
            break;
        default:
            break;
    }
}

// A flag of the mask; slots past the mask's own count read as clear.
inline bool Flag(const uint8_t* flags, uint32_t count, uint32_t i)
{
    return i < count && flags[i] != 0;
}

// The end of the run of flags that, from `start`, read set (or clear) as
// flag `start` does; at most `count`. Flags are 0 or 1, so eight of a run
// compare as one word; any other set value only takes the byte loop.
inline uint32_t RunEnd(const uint8_t* flags, uint32_t start, uint32_t count, bool set)
{
    // Flag `start` itself is not read again, and it must be below count. For 12 set flags followed
    // by clear ones, start 0 and count 20: end begins at 1, the word at 1 to 8 matches, the word
    // at 9 to 16 does not, and the byte loop walks from 9 to 12.
    const uint64_t word = set ? 0x0101010101010101ull : 0;
    uint32_t end = start + 1;
    for (uint64_t eight = 0; end + 8 <= count; end += 8)
    {
        std::memcpy(&eight, flags + end, sizeof eight);
        if (eight != word)
            break;
    }
    while (end < count && (flags[end] != 0) == set)
        ++end;
    return end;
}

// A run of slots at once: masks come in long runs (a layer's bones, the
// slots it leaves untouched), and per-slot choices cost a branch a slot.
template <class T>
void CopyRun(const T* source, T* destination, uint32_t count)
{
    // Equal pointers are skipped because memcpy needs separate ranges; this is what lets masked
    // copies and selections run in place. Ranges that overlap only partly are not covered.
    if (count != 0 && source != destination)
        std::memcpy(destination, source, size_t(count) * sizeof(T));
}

// Walks the flags run by run and copies the runs whose state equals `selected`. With flags 1,1,0,1
// and count 6, `selected` true copies slots 0, 1 and 3; false copies 2, then 4 and 5, which lie
// past the flags.
template <class T>
void CopyMasked(const OffsetPtr<T>& source, const OffsetPtr<T>& destination, uint32_t count,
                const OffsetPtr<uint8_t>& flags, uint32_t flagCount, bool selected)
{
    const T* s = source.Get();
    T* d = destination.Get();
    const uint8_t* f = flags.Get();
    // Slots beyond the flags count as clear.
    const uint32_t flagged = count < flagCount ? count : flagCount;
    for (uint32_t i = 0; i < flagged;)
    {
        const bool set = f[i] != 0;
        const uint32_t end = RunEnd(f, i, flagged, set);
        if (set == selected)
            CopyRun(s + i, d + i, end - i);
        i = end;
    }
    // The tail has no flags and so reads clear, which makes it part of the inverse copy only.
    if (!selected)
        CopyRun(s + flagged, d + flagged, count - flagged);
}

// destination[i] = flag i ? selected[i] : other[i]; slots beyond the flags
// count as clear.
template <class T>
void SelectMasked(const OffsetPtr<T>& selected, const OffsetPtr<T>& other, const OffsetPtr<T>& destination,
                  uint32_t count, const OffsetPtr<uint8_t>& flags, uint32_t flagCount)
{
    // The destination may be the same array as either input: runs taken from that input are
    // already in place and CopyRun skips them.
    const T* a = selected.Get();
    const T* b = other.Get();
    T* d = destination.Get();
    const uint8_t* f = flags.Get();
    const uint32_t flagged = count < flagCount ? count : flagCount;
    for (uint32_t i = 0; i < flagged;)
    {
        const bool set = f[i] != 0;
        const uint32_t end = RunEnd(f, i, flagged, set);
        CopyRun((set ? a : b) + i, d + i, end - i);
        i = end;
    }
    CopyRun(b + flagged, d + flagged, count - flagged);
}

// The destination's counts set the range, so the source must hold at least as many slots of each
// kind. With a mask that has no bool flags, `selected` true copies no bools and false copies all
// of them.
void CopyWithMask(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask, bool selected)
{
    CopyMasked(source.m_BoolValues, destination.m_BoolValues, destination.m_BoolCount, mask.m_BoolValues,
               mask.m_BoolCount, selected);
    CopyMasked(source.m_IntValues, destination.m_IntValues, destination.m_IntCount, mask.m_IntValues,
               mask.m_IntCount, selected);
    CopyMasked(source.m_FloatValues, destination.m_FloatValues, destination.m_FloatCount, mask.m_FloatValues,
               mask.m_FloatCount, selected);
    CopyMasked(source.m_PositionValues, destination.m_PositionValues, destination.m_PositionCount,
               mask.m_PositionValues, mask.m_PositionCount, selected);
    CopyMasked(source.m_QuaternionValues, destination.m_QuaternionValues, destination.m_QuaternionCount,
               mask.m_QuaternionValues, mask.m_QuaternionCount, selected);
    CopyMasked(source.m_ScaleValues, destination.m_ScaleValues, destination.m_ScaleCount, mask.m_ScaleValues,
               mask.m_ScaleCount, selected);
}

// Up to this many sources a blend reads them through local pointers and
// weights (nothing the output's stores could change), else through the
// source records at every slot.
constexpr uint32_t kLocalSources = 8;

// Weighted sum of one vector-like kind with the fallback topping up to 1.
// Each slot reads every source before it is written, so the output may be
// one of the sources.
template <class T, class Member>
void BlendLinear(const ValueArray* fallback, ValueArray& output, const ValueArray* const* sources,
                 const float* weights, uint32_t count, const uint8_t* flags, uint32_t slots, Member member)
{
    // Weights 0.5 and 0.2 leave 0.3 for the fallback, so a slot becomes 0.5 * a + 0.2 * b + 0.3 *
    // rest. Without a fallback the sum stays at 0.7 of full strength, and a total above 1 is not
    // scaled back either.
    T* out = (output.*member).Get();
    float weightSum = 0.0f;
    for (uint32_t k = 0; k < count; ++k)
        weightSum += weights[k];
    const T* rest = fallback != nullptr && weightSum < 1.0f ? (fallback->*member).Get() : nullptr;
    const float restWeight = 1.0f - weightSum;
    if (count <= kLocalSources)
    {
        const T* from[kLocalSources];
        float w[kLocalSources];
        for (uint32_t k = 0; k < count; ++k)
        {
            from[k] = (sources[k]->*member).Get();
            w[k] = weights[k];
        }
        // There is no flag count here, so the mask must have a flag for each of the output's
        // slots. A null flag array is acceptable only when slots is 0.
        for (uint32_t i = 0; i < slots; ++i)
        {
            if (flags[i] == 0)
                continue;
            T sum{};
            for (uint32_t k = 0; k < count; ++k)
                sum = sum + from[k][i] * w[k];
            if (rest != nullptr)
                sum = sum + rest[i] * restWeight;
            out[i] = sum;
        }
        return;
    }
    for (uint32_t i = 0; i < slots; ++i)
    {
        if (flags[i] == 0)
            continue;
        T sum{};
        for (uint32_t k = 0; k < count; ++k)
            sum = sum + (sources[k]->*member).Get()[i] * weights[k];
        if (rest != nullptr)
            sum = sum + rest[i] * restWeight;
        out[i] = sum;
    }
}

// Sign-aligned sums of rotations, then normalized.
void BlendQuaternions(const ValueArray* fallback, ValueArray& output, const ValueArray* const* sources,
                      const float* weights, uint32_t count, const uint8_t* flags)
{
    float weightSum = 0.0f;
    for (uint32_t k = 0; k < count; ++k)
        weightSum += weights[k];
    const float4* rest = fallback != nullptr && weightSum < 1.0f ? fallback->m_QuaternionValues.Get() : nullptr;
    const float restWeight = 1.0f - weightSum;
    float4* quaternions = output.m_QuaternionValues.Get();
    // When there are too many sources, `from` and `w` stay unset, so each read of them has to
    // remain behind the `local` test.
    const bool local = count <= kLocalSources;
    const float4* from[kLocalSources];
    float w[kLocalSources];
    for (uint32_t k = 0; local && k < count; ++k)
    {
        from[k] = sources[k]->m_QuaternionValues.Get();
        w[k] = weights[k];
    }
    for (uint32_t i = 0; i < output.m_QuaternionCount; ++i)
    {
        if (flags[i] == 0)
            continue;
        float4 sum(0, 0, 0, 0);
        for (uint32_t k = 0; k < count; ++k)
        {
            const float4 q = local ? from[k][i] : sources[k]->m_QuaternionValues.Get()[i];
            // q and -q are the same rotation, so the one on the sum's side is added. With sum
            // (0,0,0,0.5) and q (0,0,0,-1) at weight 0.5 the dot product is -0.5; q is flipped and
            // the sum becomes (0,0,0,1), where adding it as it stands would cancel to zero. The
            // comparison is with the running sum, so the order of the sources can affect the
            // result.
            sum += (math::signbit(math::dot(sum, q)) ? -q : q) * (local ? w[k] : weights[k]);
        }
        if (rest != nullptr)
        {
            const float4 q = rest[i];
            sum += (math::signbit(math::dot(sum, q)) ? -q : q) * restWeight;
        }
        // Normalizing makes the result independent of the total weight, so unlike the linear kinds
        // a rotation is not scaled down when the weights stay below 1 with no fallback.
        quaternions[i] = math::normalize(sum);
    }
}
}  // namespace

// Builds a layout of a single kind whose entries take slots 0 to count - 1; m_ID is left as
// constructed. Old entries are dropped without being released, so the layout must not own any at
// the call. On failure the layout is left empty.
bool SetupValueArrayConstant(ValueArrayConstant& layout, uint32_t kind, uint32_t count, memory::Allocator& alloc)
{
    layout.m_Count = 0;
    layout.m_ValueArray.Set(nullptr);
    if (count == 0)
        return true;
    ValueConstant* entries = alloc.ConstructArray<ValueConstant>(count, 4);
    if (entries == nullptr)
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        entries[i].m_Type = kind;
        entries[i].m_Index = i;
    }
    layout.m_Count = count;
    layout.m_ValueArray.Set(entries);
    return true;
}

// A layout whose entries cannot be allocated is released again, so the caller gets either a
// complete layout or null.
ValueArrayConstant* CreateValueArrayConstant(uint32_t kind, uint32_t count, memory::Allocator& alloc)
{
    ValueArrayConstant* layout = alloc.Construct<ValueArrayConstant>(4);
    if (layout != nullptr && !SetupValueArrayConstant(*layout, kind, count, alloc))
    {
        alloc.Deallocate(layout);
        return nullptr;
    }
    return layout;
}

// Copies the first `count` entries with type, ID and slot unchanged. Asking for more than the
// source has is cut to its size, and a source without entries gives an empty layout, not null.
ValueArrayConstant* CreateValueArrayConstantCopy(const ValueArrayConstant& source, uint32_t count,
                                                 memory::Allocator& alloc)
{
    count = source.m_ValueArray.IsNull() ? 0 : std::min(count, source.m_Count);
    ValueArrayConstant* layout = alloc.Construct<ValueArrayConstant>(4);
    // Covers two outcomes: null if the record could not be allocated, or a valid record with no
    // entries.
    if (layout == nullptr || count == 0)
        return layout;
    ValueConstant* entries = alloc.ConstructArray<ValueConstant>(count, 4);
    if (entries == nullptr)
    {
        alloc.Deallocate(layout);
        return nullptr;
    }
    std::memcpy(static_cast<void*>(entries), source.m_ValueArray.Get(), size_t(count) * sizeof(ValueConstant));
    layout->m_Count = count;
    layout->m_ValueArray.Set(entries);
    return layout;
}

// The entries are released before the record, since their pointer is stored in it.
void DestroyValueArrayConstant(ValueArrayConstant* layout, memory::Allocator& alloc)
{
    if (layout == nullptr)
        return;
    if (!layout->m_ValueArray.IsNull())
        alloc.Deallocate(layout->m_ValueArray.Get());
    alloc.Deallocate(layout);
}

// Returns the position in the entry list, not the entry's m_Index, so the result has the form that
// the maps of the layout copies use, -1 for no match included. When an ID occurs twice, the first
// entry wins.
int32_t FindValueIndex(const ValueArrayConstant* layout, uint32_t id)
{
    if (layout == nullptr || layout->m_ValueArray.IsNull())
        return -1;
    const ValueConstant* entries = layout->m_ValueArray.Get();
    for (uint32_t i = 0; i < layout->m_Count; ++i)
        if (entries[i].m_ID == id)
            return int32_t(i);
    return -1;
}

// Fresh values form a neutral pose: zero positions, identity rotations and scales of 1, so slots
// that nothing writes still make a valid transform.
ValueArray* CreateValueArray(const ValueArrayConstant& layout, memory::Allocator& alloc)
{
    uint32_t counts[kSlotCount];
    CountSlots(layout, counts, true);
    ValueArray* values = alloc.Construct<ValueArray>(4);
    if (values == nullptr)
        return nullptr;
    // The && chain stops at the first failed allocation, and FreeShape then releases the arrays
    // made before it.
    const bool ok =
        AllocateFilled(values->m_BoolValues, values->m_BoolCount, counts[kSlotBool], 1, false, alloc) &&
        AllocateFilled(values->m_IntValues, values->m_IntCount, counts[kSlotInt], 4, int32_t(0), alloc) &&
        AllocateFilled(values->m_FloatValues, values->m_FloatCount, counts[kSlotFloat], 4, 0.0f, alloc) &&
        AllocateFilled(values->m_PositionValues, values->m_PositionCount, counts[kSlotPosition], 16,
                       float4(0, 0, 0, 0), alloc) &&
        AllocateFilled(values->m_QuaternionValues, values->m_QuaternionCount, counts[kSlotQuaternion], 16,
                       math::quatIdentity(), alloc) &&
        AllocateFilled(values->m_ScaleValues, values->m_ScaleCount, counts[kSlotScale], 16, float4(1, 1, 1, 1),
                       alloc);
    if (!ok)
    {
        FreeShape(values, alloc);
        return nullptr;
    }
    return values;
}

void DestroyValueArray(ValueArray* values, memory::Allocator& alloc)
{
    FreeShape(values, alloc);
}

ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant& layout, memory::Allocator& alloc)
{
    uint32_t counts[kSlotCount];
    CountSlots(layout, counts, false);
    ValueArrayMask* mask = alloc.Construct<ValueArrayMask>(4);
    if (mask == nullptr)
        return nullptr;
    // Starts after kSlotBool, so m_BoolValues and m_BoolCount keep their constructed state; this
    // is why the mask functions have no bool case.
    for (int slot = kSlotInt; slot < kSlotCount; ++slot)
    {
        // Has to follow the order of the Slot enum, because `slot` indexes it directly.
        OffsetPtr<uint8_t>* pointers[] = {&mask->m_BoolValues,     &mask->m_IntValues,
                                          &mask->m_FloatValues,    &mask->m_PositionValues,
                                          &mask->m_QuaternionValues, &mask->m_ScaleValues};
        if (!AllocateFilled(*pointers[slot], *Counts(*mask, slot), counts[slot], 1, uint8_t(0), alloc))
        {
            FreeShape(mask, alloc);
            return nullptr;
        }
    }
    SetValueMask(*mask, false);
    return mask;
}

void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& alloc)
{
    FreeShape(mask, alloc);
}

// Writes exactly 0 or 1, which the word-wise combining, the inversion by xor and the word compare
// in RunEnd build on.
void SetValueMask(ValueArrayMask& mask, bool value)
{
    const auto run = [&](OffsetPtr<uint8_t> ValueArrayMask::*flags, uint32_t ValueArrayMask::*count) {
        if (mask.*count != 0)
            std::memset((mask.*flags).Get(), value ? 1 : 0, mask.*count);
    };
    run(&ValueArrayMask::m_IntValues, &ValueArrayMask::m_IntCount);
    run(&ValueArrayMask::m_FloatValues, &ValueArrayMask::m_FloatCount);
    run(&ValueArrayMask::m_PositionValues, &ValueArrayMask::m_PositionCount);
    run(&ValueArrayMask::m_QuaternionValues, &ValueArrayMask::m_QuaternionCount);
    run(&ValueArrayMask::m_ScaleValues, &ValueArrayMask::m_ScaleCount);
}

// The destination's own flags are ignored. It goes through CombineMasks, so a source kind with no
// array clears the destination's flags.
void CopyValueMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    CombineMasks(destination, &source, [](uint8_t, uint8_t s) { return s; });
}

void OrValueMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    // Flags are 0 or 1.
    CombineMaskWords(destination, source, [](uint64_t d, uint64_t s) { return d | s; });
}

void AndValueMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    CombineMaskWords(destination, source, [](uint64_t d, uint64_t s) { return d & s; });
}

// No source is needed, as the lambda ignores its second argument. Only the lowest bit is flipped:
// a flag of 2 would become 3 and still read as set, so flags must be 0 or 1.
void InvertValueMask(ValueArrayMask& mask)
{
    CombineMasks(mask, nullptr, [](uint8_t d, uint8_t) { return uint8_t(d ^ 1u); });
}

// Matches slots by number without looking at any layout, so both arrays should come from layouts
// that number their slots alike. Slots beyond the shorter side are left as they were.
void ValueArrayCopy(const ValueArray& source, ValueArray& destination)
{
    CopyPrefix(source.m_BoolValues, source.m_BoolCount, destination.m_BoolValues, destination.m_BoolCount);
    CopyPrefix(source.m_IntValues, source.m_IntCount, destination.m_IntValues, destination.m_IntCount);
    CopyPrefix(source.m_FloatValues, source.m_FloatCount, destination.m_FloatValues, destination.m_FloatCount);
    CopyPrefix(source.m_PositionValues, source.m_PositionCount, destination.m_PositionValues,
               destination.m_PositionCount);
    CopyPrefix(source.m_QuaternionValues, source.m_QuaternionCount, destination.m_QuaternionValues,
               destination.m_QuaternionCount);
    CopyPrefix(source.m_ScaleValues, source.m_ScaleCount, destination.m_ScaleValues, destination.m_ScaleCount);
}

// The map has one element per destination entry: the position of its source entry, or -1 to leave
// it alone. Map {2, -1, 0} fills destination entry 0 from source entry 2, keeps entry 1 and fills
// entry 2 from source entry 0.
void ValueArrayCopy(const ValueArrayConstant& sourceLayout, const ValueArray& source,
                    const ValueArrayConstant& destinationLayout, ValueArray& destination, const int32_t* map)
{
    const ValueConstant* from = sourceLayout.m_ValueArray.Get();
    const ValueConstant* to = destinationLayout.m_ValueArray.Get();
    for (uint32_t i = 0; to != nullptr && i < destinationLayout.m_Count; ++i)
        if (map[i] != -1)
            CopyEntry(from[map[i]], source, to[i], destination);
}

// Here the map is indexed by source entry, so a map made for ValueArrayCopy from A to B also
// carries values from B back to A. With map {2, -1, 0}, source entry 0 goes to destination entry
// 2. If two source entries name the same destination, the later one stays.
void ValueArrayReverseCopy(const ValueArrayConstant& sourceLayout, const ValueArray& source,
                           const ValueArrayConstant& destinationLayout, ValueArray& destination, const int32_t* map)
{
    const ValueConstant* from = sourceLayout.m_ValueArray.Get();
    const ValueConstant* to = destinationLayout.m_ValueArray.Get();
    for (uint32_t i = 0; from != nullptr && i < sourceLayout.m_Count; ++i)
        if (map[i] != -1)
            CopyEntry(from[i], source, to[map[i]], destination);
}

void ValueArrayCopy(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask)
{
    CopyWithMask(source, destination, mask, true);
}

// Bool slots come from `other` when the mask has no bool flags, as is the case for masks from
// CreateValueArrayMask.
void ValueArraySelect(const ValueArray& selected, const ValueArray& other, ValueArray& destination,
                      const ValueArrayMask& mask)
{
    const ValueArray& a = selected;
    const ValueArray& b = other;
    ValueArray& d = destination;
    const ValueArrayMask& m = mask;
    SelectMasked(a.m_BoolValues, b.m_BoolValues, d.m_BoolValues, d.m_BoolCount, m.m_BoolValues, m.m_BoolCount);
    SelectMasked(a.m_IntValues, b.m_IntValues, d.m_IntValues, d.m_IntCount, m.m_IntValues, m.m_IntCount);
    SelectMasked(a.m_FloatValues, b.m_FloatValues, d.m_FloatValues, d.m_FloatCount, m.m_FloatValues, m.m_FloatCount);
    SelectMasked(a.m_PositionValues, b.m_PositionValues, d.m_PositionValues, d.m_PositionCount, m.m_PositionValues,
                 m.m_PositionCount);
    SelectMasked(a.m_QuaternionValues, b.m_QuaternionValues, d.m_QuaternionValues, d.m_QuaternionCount,
                 m.m_QuaternionValues, m.m_QuaternionCount);
    SelectMasked(a.m_ScaleValues, b.m_ScaleValues, d.m_ScaleValues, d.m_ScaleCount, m.m_ScaleValues, m.m_ScaleCount);
}

// Slots past the mask's counts are copied too, so with a mask that has no bool flags this
// overwrites all the destination's bools.
void ValueArrayCopyInverseMask(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask)
{
    CopyWithMask(source, destination, mask, false);
}

void ValueArrayBlend(const ValueArray* fallback, ValueArray& output, const ValueArray* const* sources,
                     const float* weights, uint32_t count, const ValueArrayMask& mask)
{
    BlendLinear<float4>(fallback, output, sources, weights, count, mask.m_PositionValues.Get(),
                        output.m_PositionCount, &ValueArray::m_PositionValues);
    BlendQuaternions(fallback, output, sources, weights, count, mask.m_QuaternionValues.Get());

    BlendLinear<float4>(fallback, output, sources, weights, count, mask.m_ScaleValues.Get(), output.m_ScaleCount,
                        &ValueArray::m_ScaleValues);
    BlendLinear<float>(fallback, output, sources, weights, count, mask.m_FloatValues.Get(), output.m_FloatCount,
                       &ValueArray::m_FloatValues);

    // With no sources the linear kinds have by now taken the fallback at full weight in their
    // flagged slots; ints have no fallback, and sources[0] below would not exist.
    if (count == 0)
        return;
    // Integers cannot be mixed, so the source with the largest weight supplies all of them.
    // Weights 0.4, 0.4, 0.2 pick source 0, since a tie keeps the earlier one. The fallback does
    // not compete, however large its share is.
    uint32_t chosen = 0;
    for (uint32_t k = 1; k < count; ++k)
        if (weights[k] > weights[chosen])
            chosen = k;
    const int32_t* from = sources[chosen]->m_IntValues.Get();
    const uint8_t* intFlags = mask.m_IntValues.Get();
    int32_t* ints = output.m_IntValues.Get();
    for (uint32_t i = 0; i < output.m_IntCount; ++i)
        if (intFlags[i] != 0)
            ints[i] = from[i];
}

void ValueArrayAdd(const ValueArray& base, const ValueArray& layer, const ValueArrayMask& layerMask, float weight,
                   bool additive, ValueArray& output, ValueArrayMask& untouched)
{
    // Visits the selected slots of one kind: f(base value, layer value) is
    // stored, and the slot is no longer untouched.
    const auto visit = [&](auto member, OffsetPtr<uint8_t> ValueArrayMask::*flags, uint32_t ValueArray::*count,
                           auto f) {
        const auto* layerValues = (layer.*member).Get();
        const auto* baseValues = (base.*member).Get();
        auto* out = (output.*member).Get();
        const uint8_t* selected = (layerMask.*flags).Get();
        uint8_t* fresh = (untouched.*flags).Get();
        // The layer's count bounds the loop, so base, output and both masks need at least that
        // many slots of the kind.
        for (uint32_t i = 0; i < layer.*count; ++i)
        {
            if (selected[i] == 0)
                continue;
            out[i] = f(fresh[i] != 0 ? baseValues[i] : out[i], layerValues[i]);
            // Cleared only after the line above has read it; the other way round the first layer
            // would build on whatever the output held.
            fresh[i] = 0;
        }
    };
    // At weight 1 or more the layer's value is taken as it is, free of the rounding in b + (v -
    // b). The additive form has no such limit and keeps scaling with the weight.
    const auto vector = [&](const float4& b, const float4& v) {
        if (additive)
            return b + v * weight;
        return weight < 1.0f ? b + (v - b) * weight : v;
    };
    visit(&ValueArray::m_PositionValues, &ValueArrayMask::m_PositionValues, &ValueArray::m_PositionCount, vector);
    visit(&ValueArray::m_QuaternionValues, &ValueArrayMask::m_QuaternionValues, &ValueArray::m_QuaternionCount,
          [&](const float4& b, const float4& v) {
              // The factor order matches ValueArraySub, which stores conj(reference) * value:
              // multiplying the base on the left by such a difference gives the value back when
              // base equals the reference.
              if (additive)
                  return math::quatMul(b, math::weightedRotation(v, weight));
              return weight < 1.0f ? math::nlerp(b, v, weight) : v;
          });
    visit(&ValueArray::m_ScaleValues, &ValueArrayMask::m_ScaleValues, &ValueArray::m_ScaleCount, vector);
    visit(&ValueArray::m_FloatValues, &ValueArrayMask::m_FloatValues, &ValueArray::m_FloatCount,
          [&](float b, float v) {
              if (additive)
                  return b + v * weight;
              return weight < 1.0f ? v * weight + b * (1.0f - weight) : v;
          });
    // Ignores `additive`. At exactly 0.5 the base value is stored, and the slot still counts as
    // touched.
    visit(&ValueArray::m_IntValues, &ValueArrayMask::m_IntValues, &ValueArray::m_IntCount,
          [&](int32_t b, int32_t v) { return weight > 0.5f ? v : b; });
}

// Turns the flagged values, in place, into differences from the reference, the form ValueArrayAdd
// expects for an additive layer. A scale of 1.5 against 1.0 becomes 0.5, so an unchanged scale is
// 0 here, not 1. Ints keep their full values.
void ValueArraySub(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask)
{
    for (uint32_t i = 0; i < values.m_PositionCount; ++i)
        if (mask.m_PositionValues[i] != 0)
            values.m_PositionValues[i] = values.m_PositionValues[i] - reference.m_PositionValues[i];
    for (uint32_t i = 0; i < values.m_QuaternionCount; ++i)
        if (mask.m_QuaternionValues[i] != 0)
            values.m_QuaternionValues[i] = math::normalize(
                math::quatMul(math::conj(reference.m_QuaternionValues[i]), values.m_QuaternionValues[i]));
    for (uint32_t i = 0; i < values.m_ScaleCount; ++i)
        if (mask.m_ScaleValues[i] != 0)
            values.m_ScaleValues[i] = values.m_ScaleValues[i] - reference.m_ScaleValues[i];
    for (uint32_t i = 0; i < values.m_FloatCount; ++i)
        if (mask.m_FloatValues[i] != 0)
            values.m_FloatValues[i] = values.m_FloatValues[i] - reference.m_FloatValues[i];
}

// Spreads the gap between the first and last pose over the range, so that the end meets the start.
// With start 0 and stop 0.2, a value of 0.2 at t = 1 becomes 0, while at t = 0 nothing is added.
// Ints are not changed.
void ValueArrayLoop(const ValueArray& start, const ValueArray& stop, ValueArray& values, float t,
                    const ValueArrayMask& mask)
{
    for (uint32_t i = 0; i < values.m_PositionCount; ++i)
        if (mask.m_PositionValues[i] != 0)
            values.m_PositionValues[i] =
                values.m_PositionValues[i] + (start.m_PositionValues[i] - stop.m_PositionValues[i]) * t;
    for (uint32_t i = 0; i < values.m_QuaternionCount; ++i)
        if (mask.m_QuaternionValues[i] != 0)
        {
            // This is the rotation that takes stop to start when multiplied on its right, so the
            // correction below must also be the right factor.
            const float4 difference = math::quatMul(math::conj(stop.m_QuaternionValues[i]), start.m_QuaternionValues[i]);
            values.m_QuaternionValues[i] =
                math::normalize(math::quatMul(values.m_QuaternionValues[i], math::weightedRotation(difference, t)));
        }
    for (uint32_t i = 0; i < values.m_ScaleCount; ++i)
        if (mask.m_ScaleValues[i] != 0)
            values.m_ScaleValues[i] = values.m_ScaleValues[i] + (start.m_ScaleValues[i] - stop.m_ScaleValues[i]) * t;
    for (uint32_t i = 0; i < values.m_FloatCount; ++i)
        if (mask.m_FloatValues[i] != 0)
            values.m_FloatValues[i] = values.m_FloatValues[i] + (start.m_FloatValues[i] - stop.m_FloatValues[i]) * t;
}
}  // namespace cobrel
