// The toolkit's growable list: its storage array and element count are public
// fields, so owners fill and read the array in place (geometry, draw calls,
// per-class lists of components).
//
// Invariants: 0 <= size <= buffer's length, and size is 0 while buffer is
// null. Slots from size up to the capacity hold the default value when a
// removal freed them and keep their old values after Clear. The capacity is 32
// at the first growth and doubles from there; Clear keeps the storage, so a
// list refilled each frame allocates only when it outgrows its largest fill.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "LudraEngine/Object.h"
#include "Runtime/Kelto/System/Collections/Generic/Comparer.h"
#include "Runtime/Kelto/System/Delegate.h"

namespace vask::widgets
{
// Element equality of the list's searches: engine objects by the engine's
// liveness-aware equality (a destroyed object equals null), strings by text,
// numbers and vectors exactly, component by component; a record type that
// holds references names its own test as a static ListEquals.
template <class T>
bool ListElementsEqual(const T& a, const T& b)
{
    if constexpr (requires { T::ListEquals(a, b); })
        return T::ListEquals(a, b);
    else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<LudraEngine::Object, std::remove_pointer_t<T>>)
        return LudraEngine::Object::op_Equality(a, b);
    else if constexpr (std::is_same_v<T, System::String*>)
        return System::String::Equals(a, b);
    else if constexpr (Kelto::ScriptPointer<T> || std::is_arithmetic_v<T> || std::is_enum_v<T>)
        return Kelto::ValueEquals<T>(a, b);
    else if constexpr (requires { a.x; a.y; a.z; a.w; })
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    else if constexpr (requires { a.x; a.y; a.z; })
        return a.x == b.x && a.y == b.y && a.z == b.z;
    else if constexpr (requires { a.x; a.y; })
        return a.x == b.x && a.y == b.y;
    else if constexpr (requires { a.r; a.g; a.b; a.a; })
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    else
    {
        static_assert(std::has_unique_object_representations_v<T>, "give the record a static ListEquals");
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
}

template <class T>
class BetterList : public System::Object
{
    KELTO_GENERIC_CLASS(BetterList, System::Object, "vask.widgets", "BetterList`1") { c.template GenericArgument<T>(); }

public:
    // Greater than 0 when left must come after right.
    using CompareFunc = Kelto::Delegate<int32_t(T, T)>;
    using Stored = typename Kelto::Array<T>::Stored;

    KELTO_MEMBER(Kelto::Array<T>*, buffer);
    KELTO_MEMBER(int32_t, size);

    void Ctor() {}

    // Checked against the capacity, not the size: a slot past the size reads
    // or writes without error.
    KELTO_METHOD_DECL(T, get_Item, (int32_t i)) { return (*buffer.Get())[i]; }
    KELTO_METHOD_DECL(void, set_Item, (int32_t i, T value)) { (*buffer.Get())[i] = value; }
    int32_t Capacity() const { return buffer == nullptr ? 0 : buffer->m_Length; }

    KELTO_METHOD_DECL(void, Add, (T item))
    {
        if (buffer == nullptr || size == buffer->m_Length)
            AllocateMore();
        buffer->Elements()[size++] = item;
    }
    // n more elements at the end, grown as Add grows, to be written through
    // the pointer: for the geometry's plain values (no references to trace).
    T* Extend(int32_t n)
    {
        static_assert(!std::is_pointer_v<T>, "elements written in place hold no references");
        while (Capacity() < size + n)
            AllocateMore();
        T* at = buffer->Elements() + size;
        size += n;
        return at;
    }
    // An index outside 0..size-1 appends.
    KELTO_METHOD_DECL(void, Insert, (int32_t index, T item));
    KELTO_METHOD_DECL(bool, Contains, (T item)) { return IndexOf(item) >= 0; }
    KELTO_METHOD_DECL(int32_t, IndexOf, (T item));
    KELTO_METHOD_DECL(bool, Remove, (T item));
    // An index outside 0..size-1 changes nothing.
    KELTO_METHOD_DECL(void, RemoveAt, (int32_t index));
    // The last element, or the default value on an empty list.
    KELTO_METHOD_DECL(T, Pop, ());
    KELTO_METHOD_DECL(void, Clear, ()) { size = 0; }
    KELTO_METHOD_DECL(void, Release, ())
    {
        buffer = nullptr;
        size = 0;
    }
    KELTO_METHOD_DECL(void, Trim, ());
    // The list's own storage, trimmed to the size (null when empty): the
    // caller shares it with the list.
    KELTO_METHOD_DECL(Kelto::Array<T>*, ToArray, ())
    {
        Trim();
        return buffer;
    }
    // Stable: elements that compare equal (result <= 0) are never swapped, and
    // a comparer that is not antisymmetric still ends, since only strict
    // "after" results move anything.
    KELTO_METHOD_DECL(void, Sort, (CompareFunc * comparer));
    // The same with a C++ comparer, for the toolkit's own sorts, which need no
    // delegate object per call.
    template <class F>
    void SortWith(F compare);

    // The list's enumerator: it reads the size afresh at each step and does
    // not notice changes; it cannot be reset.
    class Enumerator
    {
    public:
        explicit Enumerator(BetterList* list) : m_List(list) {}
        bool MoveNext();
        T get_Current() const { return m_Current; }
        void Reset() { Kelto::Raise<System::NotSupportedException>("Specified method is not supported."); }
        void Dispose() { m_State = kFinished; }

    private:
        enum State { kNotStarted, kRunning, kFinished };
        BetterList* m_List;
        int32_t m_Index = 0;
        State m_State = kNotStarted;
        T m_Current{};
    };
    Enumerator GetEnumerator() { return Enumerator(this); }

    // Range-for over the elements in index order, the size read at each step.
    class Cursor
    {
    public:
        explicit Cursor(BetterList* list) : m_Enumerator(list) { m_More = m_Enumerator.MoveNext(); }
        T operator*() const { return m_Enumerator.get_Current(); }
        Cursor& operator++()
        {
            m_More = m_Enumerator.MoveNext();
            return *this;
        }
        bool operator!=(std::nullptr_t) const { return m_More; }

    private:
        Enumerator m_Enumerator;
        bool m_More;
    };
    Cursor begin() { return Cursor(this); }
    std::nullptr_t end() { return nullptr; }

    // The growth step: 32 at first, then twice the capacity; the whole old
    // array is kept when the list holds anything.
    KELTO_METHOD_DECL(void, AllocateMore, ());

private:
    Stored* Elements() { return buffer.Get()->Elements(); }
    void RemoveSlot(int32_t index);
};

template <class T>
void BetterList<T>::AllocateMore()
{
    int32_t capacity = Capacity();
    int32_t grown = buffer == nullptr ? 32 : (capacity * 2 > 32 ? capacity * 2 : 32);
    Kelto::Array<T>* next = Kelto::Array<T>::New(grown);
    if (buffer != nullptr && size > 0)
        Kelto::CopyElements<T>(next->Elements(), Elements(), capacity);
    buffer = next;
}

template <class T>
void BetterList<T>::Insert(int32_t index, T item)
{
    if (buffer == nullptr || size == buffer->m_Length)
        AllocateMore();
    if (index < 0 || index >= size)
    {
        Elements()[size++] = item;
        return;
    }
    Stored* e = Elements();
    Kelto::CopyElements<T>(e + index + 1, e + index, size - index);
    e[index] = item;
    ++size;
}

template <class T>
int32_t BetterList<T>::IndexOf(T item)
{
    if (buffer == nullptr)
        return -1;
    for (int32_t i = 0; i < size; ++i)
        if (ListElementsEqual<T>(Elements()[i], item))
            return i;
    return -1;
}

template <class T>
bool BetterList<T>::Remove(T item)
{
    int32_t i = IndexOf(item);
    if (i < 0)
        return false;
    RemoveSlot(i);
    return true;
}

template <class T>
void BetterList<T>::RemoveAt(int32_t index)
{
    if (buffer != nullptr && index >= 0 && index < size)
        RemoveSlot(index);
}

template <class T>
void BetterList<T>::RemoveSlot(int32_t index)
{
    --size;
    Stored* e = Elements();
    e[index] = T{};
    Kelto::CopyElements<T>(e + index, e + index + 1, size - index);
    e[size] = T{};
}

template <class T>
T BetterList<T>::Pop()
{
    if (buffer == nullptr || size == 0)
        return T{};
    Stored* e = Elements();
    T last = e[--size];
    e[size] = T{};
    return last;
}

template <class T>
void BetterList<T>::Trim()
{
    if (size <= 0)
    {
        buffer = nullptr;
        return;
    }
    if (buffer->m_Length > size)
    {
        Kelto::Array<T>* exact = Kelto::Array<T>::New(size);
        Kelto::CopyElements<T>(exact->Elements(), Elements(), size);
        buffer = exact;
    }
}

template <class T>
template <class F>
void BetterList<T>::SortWith(F compare)
{
    const int32_t max = size - 1;
    int32_t start = 0;
    bool changed = true;
    while (changed)
    {
        changed = false;
        for (int32_t i = start; i < max; ++i)
        {
            Stored* e = Elements();
            if (compare(static_cast<T>(e[i]), static_cast<T>(e[i + 1])) > 0)
            {
                T moved = e[i];
                e[i] = static_cast<T>(e[i + 1]);
                e[i + 1] = moved;
                changed = true;
            }
            else if (!changed)
                start = i == 0 ? 0 : i - 1;
        }
    }
}

template <class T>
void BetterList<T>::Sort(CompareFunc* comparer)
{
    SortWith([comparer](T left, T right) { return comparer->Invoke(left, right); });
}

template <class T>
bool BetterList<T>::Enumerator::MoveNext()
{
    if (m_State == kFinished)
        return false;
    if (m_State == kNotStarted)
    {
        if (m_List->buffer == nullptr)
        {
            m_State = kFinished;
            return false;
        }
        m_State = kRunning;
        m_Index = 0;
    }
    else
        ++m_Index;
    if (m_Index < m_List->size)
    {
        m_Current = m_List->buffer->Elements()[m_Index];
        return true;
    }
    m_State = kFinished;
    m_Current = T{};
    return false;
}
}  // namespace vask::widgets
