// Refilling an object that is used again: a spare status, buff or firer
// taken back for its next use gets all its references at once, and an
// array kept from round to round gets its first elements again. Such memory
// is old (the collector has usually marked it), so each barrier store would
// report the same page again; these store the values directly and report
// what they changed once.
//
// Why that is sound: the collector reads and clears what was reported only
// when it begins a mark, so a report stands for every store made before the
// next mark begins. The values are kept in this frame (arguments, or a
// buffer on the stack, which the collector scans as a root) from before the
// first store until after the report, so a mark ending in between finds them
// there, and one beginning in between sees the report. Game code writes
// references only through Ref, the collections and these: none of it
// reasons about the collector.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Runtime/Kelto/System/Object.h"

namespace Kelto
{
// One reference of a refill: a reference field (or element) and its value.
template <class T>
struct RefillSlot
{
    Ref<T>& slot;
    T* value;
};
template <class T>
RefillSlot<T> Put(Ref<T>& slot, std::type_identity_t<T>* value)
{
    return {slot, value};
}

namespace detail
{
// Keeps a value in a register or the frame until here.
template <class T>
[[gnu::always_inline]] inline void KeepOneInFrame(T* value)
{
    asm volatile("" : : "r"(value));
}

template <class T>
[[gnu::always_inline]] inline void StoreUnreported(Ref<T>& slot, T* value)
{
    static_assert(sizeof(Ref<T>) == sizeof(T*), "a reference slot is its pointer");
    std::memcpy(static_cast<void*>(&slot), &value, sizeof value);
}

[[gnu::always_inline]] inline bool LiesIn(const void* slot, uintptr_t begin, size_t bytes)
{
    return reinterpret_cast<uintptr_t>(slot) - begin < bytes;
}
}  // namespace detail

// Stores each value into its slot, reference fields of `object`, and
// reports the object changed once when any value is not null (the thread's
// open chunk, which the collector scans as a root and reports whole when it
// closes, needs no report):
//   Kelto::Refill(bout, Kelto::Put(bout->firer, firer), Kelto::Put(bout->target, target));
// A slot outside the object is reported on its own.
template <class O, class... T>
    requires(sizeof...(T) > 0)
[[gnu::always_inline]] inline void Refill(O* object, RefillSlot<T>... refills)
{
    (detail::StoreUnreported(refills.slot, refills.value), ...);
    if (((refills.value != nullptr) || ...) && detail::g_TrackStores)
    {
        // The slots' tests fold away where they are the object's fields.
        const uintptr_t begin = reinterpret_cast<uintptr_t>(object);
        if ((detail::LiesIn(&refills.slot, begin, sizeof(O)) && ...))
        {
            if (!detail::IsUnreported(object))
                MarkRangeChanged(object, sizeof(O));
        }
        else
            (MarkChanged(&refills.slot), ...);
    }
    (detail::KeepOneInFrame(refills.value), ...);
}

// Stores `valueAt(i)` into element i of `array` for i in [0, count) and
// reports the elements changed once a block of them; the values are held on
// the stack until their block is reported. IndexOutOfRangeException when
// the array is null or shorter than `count`.
//   Kelto::RefillElements(queue->ItemArray(), n, [&](int32_t i) { return sorted[i]; });
template <class T, class ValueAt>
void RefillElements(Array<T*>* array, int32_t count, ValueAt&& valueAt)
{
    if (count <= 0)
        return;
    if (array == nullptr || count > array->m_Length)
        ThrowIndexOutOfRange();
    constexpr int32_t kBlock = 32;
    T* held[kBlock];
    auto* slots = array->Elements();
    for (int32_t first = 0; first < count; first += kBlock)
    {
        const int32_t n = count - first < kBlock ? count - first : kBlock;
        bool any = false;
        for (int32_t i = 0; i < n; ++i)
        {
            T* value = valueAt(first + i);
            held[i] = value;
            any |= value != nullptr;
        }
        std::memcpy(static_cast<void*>(slots + first), held, static_cast<size_t>(n) * sizeof(T*));
        const bool open = detail::IsUnreported(slots + first) && detail::IsUnreported(slots + first + n - 1);
        if (any && detail::g_TrackStores && !open)
            MarkRangeChanged(slots + first, static_cast<size_t>(n) * sizeof(T*));
        // The block's values stay on the stack until the report.
        asm volatile("" : : "r"(&held[0]) : "memory");
    }
}
template <class T, class ValueAt>
void RefillElements(Ref<Array<T*>> array, int32_t count, ValueAt&& valueAt)
{
    RefillElements(array.Get(), count, valueAt);
}
}  // namespace Kelto
