// A list that also maps each element to its index: add, membership and
// removal are constant time while iteration stays in list order. Removing
// any element but the last moves the last one into its place.
#pragma once

#include "LudraUI/UI/Core/ListSort.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Delegate.h"

namespace LudraEngine::UI
{
template <class T>
class IndexedSet : public System::Object
{
    KELTO_GENERIC_CLASS(IndexedSet, System::Object, "LudraEngine.UI", "IndexedSet`1")
    {
        c.template GenericArgument<T>();
    }

public:
    using ElementList = System::Collections::Generic::List<T>;
    using IndexMap = System::Collections::Generic::Dictionary<T, int32_t>;
    using Predicate = Kelto::Delegate<bool(T)>;
    using Comparison = Kelto::Delegate<int32_t(T, T)>;

    KELTO_MEMBER(ElementList*, m_List, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(IndexMap*, m_Dictionary, .Flags(Kelto::kFieldPrivate));

    void Ctor()
    {
        m_List = Kelto::New<ElementList>();
        m_Dictionary = Kelto::New<IndexMap>();
    }

    KELTO_METHOD_DECL(int32_t, get_Count, ()) { return m_List->get_Count(); }
    KELTO_METHOD_DECL(bool, get_IsReadOnly, ()) { return false; }
    KELTO_METHOD_DECL(bool, Contains, (T item)) { return m_Dictionary->ContainsKey(item); }
    KELTO_METHOD_DECL(int32_t, IndexOf, (T item))
    {
        int32_t index = -1;
        return m_Dictionary->TryGetValue(item, index) ? index : -1;
    }
    KELTO_METHOD_DECL(T, get_Item, (int32_t index)) { return m_List->get_Item(index); }
    KELTO_METHOD_DECL(void, set_Item, (int32_t index, T value))
    {
        T old = m_List->get_Item(index);
        m_Dictionary->Remove(old);
        m_List->set_Item(index, value);
        m_Dictionary->set_Item(value, index);
    }

    KELTO_METHOD_DECL(void, Add, (T item))
    {
        if (m_Dictionary->ContainsKey(item))
            return;
        m_List->Add(item);
        m_Dictionary->set_Item(item, m_List->get_Count() - 1);
    }
    KELTO_METHOD_DECL(bool, Remove, (T item))
    {
        int32_t index = IndexOf(item);
        if (index < 0)
            return false;
        RemoveAt(index);
        return true;
    }
    KELTO_METHOD_DECL(void, RemoveAt, (int32_t index))
    {
        T item = m_List->get_Item(index);
        m_Dictionary->Remove(item);
        int32_t last = m_List->get_Count() - 1;
        if (index != last)
        {
            T moved = m_List->get_Item(last);
            m_List->set_Item(index, moved);
            m_Dictionary->set_Item(moved, index);
        }
        m_List->RemoveAt(last);
    }
    // Both keep their storage, so a set filled and cleared every frame (the
    // rebuild queues) allocates nothing once warm.
    KELTO_METHOD_DECL(void, Clear, ())
    {
        m_List->Clear();
        m_Dictionary->Clear();
    }
    KELTO_METHOD_DECL(void, CopyTo, (Kelto::Array<T>* array, int32_t arrayIndex))
    {
        Kelto::NotNull(array);
        int32_t n = m_List->get_Count();
        if (arrayIndex < 0 || arrayIndex > array->m_Length - n)
            Kelto::Raise<System::ArgumentOutOfRangeException>("The array is too short for the set from this index.");
        for (int32_t i = 0; i < n; ++i)
            array->Elements()[arrayIndex + i] = m_List->get_Item(i);
    }

    // The element swapped into a removed one's place is tested next.
    KELTO_METHOD_DECL(void, RemoveAll, (Predicate * match))
    {
        Kelto::NotNull(match);
        int32_t i = 0;
        while (i < m_List->get_Count())
        {
            if (match->Invoke(m_List->get_Item(i)))
                Remove(m_List->get_Item(i));
            else
                ++i;
        }
    }

    // Stable, so equal elements keep their order and two runs lay out and
    // draw alike.
    KELTO_METHOD_DECL(void, Sort, (Comparison * comparison))
    {
        SortListStably(m_List.Get(), comparison);
        Reindex();
    }
    // Stable too, by a key per element (keys[i] is element i's; the keys
    // are reordered with the elements).
    void SortByKeys(System::Collections::Generic::List<int32_t>* keys)
    {
        SortListStablyByKey(m_List.Get(), keys);
        Reindex();
    }

    // The set keeps its order by swapping; an insert would have to move
    // every later index, so it is not offered.
    KELTO_METHOD_DECL(void, Insert, (int32_t, T))
    {
        Kelto::Raise<System::NotSupportedException>("An indexed set cannot insert at an index; use Add.");
    }
    // Sets are walked by index.
    KELTO_METHOD_DECL(System::Object*, GetEnumerator, ())
    {
        Kelto::Raise<System::NotImplementedException>("An indexed set has no enumerator; walk it by index.");
    }

private:
    void Reindex()
    {
        int32_t n = m_List->get_Count();
        for (int32_t i = 0; i < n; ++i)
            m_Dictionary->set_Item(m_List->get_Item(i), i);
    }
};
}  // namespace LudraEngine::UI
