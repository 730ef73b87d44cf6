// A stable sort of a script list in place, for the short and mostly ordered
// lists the canvas library sorts every frame: an insertion sort through the
// list's indexer, so it needs no scratch storage and every store passes the
// barrier.
#pragma once

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Delegate.h"

namespace LudraEngine::UI
{
// Equal elements keep their order; O(n²) moves in the worst case.
template <class T>
void SortListStably(System::Collections::Generic::List<T>* list, Kelto::Delegate<int32_t(T, T)>* comparison)
{
    Kelto::NotNull(comparison);
    const int32_t n = list->get_Count();
    for (int32_t i = 1; i < n; ++i)
    {
        T item = list->get_Item(i);
        int32_t j = i - 1;
        while (j >= 0 && comparison->Invoke(list->get_Item(j), item) > 0)
        {
            list->set_Item(j + 1, list->get_Item(j));
            --j;
        }
        list->set_Item(j + 1, item);
    }
}

// The same sort by a key each element has (keys[i] is element i's), both
// lists reordered together: each key is worked out once, not at every
// comparison.
template <class T>
void SortListStablyByKey(System::Collections::Generic::List<T>* list, System::Collections::Generic::List<int32_t>* keys)
{
    const int32_t n = list->get_Count();
    if (Kelto::NotNull(keys)->get_Count() != n)
        Kelto::Raise<System::ArgumentException>("Each element needs one key.\nParameter name: keys");
    for (int32_t i = 1; i < n; ++i)
    {
        T item = list->get_Item(i);
        const int32_t key = keys->get_Item(i);
        int32_t j = i - 1;
        while (j >= 0 && keys->get_Item(j) > key)
        {
            list->set_Item(j + 1, list->get_Item(j));
            keys->set_Item(j + 1, keys->get_Item(j));
            --j;
        }
        list->set_Item(j + 1, item);
        keys->set_Item(j + 1, key);
    }
}
}  // namespace LudraEngine::UI
