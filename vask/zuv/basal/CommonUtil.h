// Running a function on the runtime's thread pool and handing back a result
// that finishes when it has run. A function that raises leaves the result
// failed (IsError), never unfinished, and the pool logs the raise.
#pragma once

#include <cstdint>
#include <type_traits>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/LinkedList.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/Generic/SortedList.h"
#include "Runtime/Kelto/System/DateTime.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "Runtime/Kelto/System/Diagnostics/Stopwatch.h"
#include "vask/zuv/basal/AsyncState.h"

namespace vask::zuv::basal
{
class CommonUtil : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Starts d(params...) on the pool (the delegate's begin-call with
    // AsyncCallback) and returns its unfinished result.
    template <class... P>
    static SimpleCResult* InvokeAsync(Kelto::Delegate<void(P...)>* d, std::type_identity_t<P>... params)
    {
        Kelto::NotNull(d);
        SimpleCResult* result = Kelto::New<SimpleCResult>();
        Kelto::BeginInvoke(d, Completion(), Kelto::New<ActionAsyncState<P...>>(result, d), params...);
        return result;
    }

    template <class R, class... P>
    static SimpleCResultOf<R>* InvokeAsync(Kelto::Delegate<R(P...)>* d, std::type_identity_t<P>... params)
        requires(!std::is_void_v<R>)
    {
        Kelto::NotNull(d);
        SimpleCResultOf<R>* result = Kelto::New<SimpleCResultOf<R>>();
        Kelto::BeginInvoke(d, Completion(), Kelto::New<FuncAsyncState<R, P...>>(result, d), params...);
        return result;
    }

    // The completion routine of every form, on the pool thread: the call's
    // state ends it.
    KELTO_METHOD_DECL(static void, AsyncCallback, (System::IAsyncResult* asyncResult));

    static bool IsNullOrEmpty(System::String* str) { return str == nullptr || str->get_Length() == 0; }
    // A counted collection that is absent or holds nothing.
    template <class C>
    static bool IsNullOrEmpty(C* collection)
        requires requires(C* c) { c->get_Count(); }
    {
        return collection == nullptr || collection->get_Count() == 0;
    }

    // A linked list's first and last values (the type's default when the
    // list is absent or empty); Pop removes the value.
    template <class T>
    static T PeekFirst(System::Collections::Generic::LinkedList<T>* self)
    {
        return IsNullOrEmpty(self) ? T{} : self->FirstValue();
    }
    template <class T>
    static T PopFirst(System::Collections::Generic::LinkedList<T>* self)
    {
        if (IsNullOrEmpty(self))
            return T{};
        T value = self->FirstValue();
        self->RemoveFirst();
        return value;
    }
    template <class T>
    static T PeekLast(System::Collections::Generic::LinkedList<T>* self)
    {
        return IsNullOrEmpty(self) ? T{} : self->LastValue();
    }
    template <class T>
    static T PopLast(System::Collections::Generic::LinkedList<T>* self)
    {
        if (IsNullOrEmpty(self))
            return T{};
        T value = self->LastValue();
        self->RemoveLast();
        return value;
    }
    // The first value from the front that match accepts, in result; false
    // (and the default in result) when none does or the list is absent or
    // empty. NullReferenceException for no match while there are values.
    template <class T>
    static bool SearchFirst(System::Collections::Generic::LinkedList<T>* self, Kelto::Delegate<bool(T)>* match, T& result)
    {
        result = T{};
        if (IsNullOrEmpty(self))
            return false;
        Kelto::NotNull(match);
        for (auto value : *self)
        {
            if (match->Invoke(value))
            {
                result = value;
                return true;
            }
        }
        return false;
    }
    // A new stopwatch of the runtime, already running.
    KELTO_METHOD_DECL(static System::Diagnostics::Stopwatch*, StartWatch, ()) { return System::Diagnostics::Stopwatch::StartNew(); }

    // A sorted list's smallest-key and largest-key values (the value type's
    // default when the list is absent or empty); Pop removes the entry.
    template <class K, class V>
    static V PeekFirst(System::Collections::Generic::SortedList<K, V>* self)
    {
        return IsNullOrEmpty(self) ? V{} : self->GetByIndex(0);
    }
    template <class K, class V>
    static V PopFirst(System::Collections::Generic::SortedList<K, V>* self)
    {
        if (IsNullOrEmpty(self))
            return V{};
        V value = self->GetByIndex(0);
        self->RemoveAt(0);
        return value;
    }
    template <class K, class V>
    static V PeekLast(System::Collections::Generic::SortedList<K, V>* self)
    {
        return IsNullOrEmpty(self) ? V{} : self->GetByIndex(self->get_Count() - 1);
    }
    template <class K, class V>
    static V PopLast(System::Collections::Generic::SortedList<K, V>* self)
    {
        if (IsNullOrEmpty(self))
            return V{};
        V value = self->GetByIndex(self->get_Count() - 1);
        self->RemoveAt(self->get_Count() - 1);
        return value;
    }

    // Makes the list when there is none, then appends.
    template <class T>
    static void AddToList(System::Collections::Generic::List<T>*& list, T item)
    {
        if (list == nullptr)
            list = Kelto::New<System::Collections::Generic::List<T>>();
        list->Add(item);
    }
    // Appends every element of `from` to `to`, which is not cleared first.
    template <class E, class T>
    static System::Collections::Generic::List<T>* CopyList(E* from, System::Collections::Generic::List<T>* to)
    {
        Kelto::NotNull(to);
        for (auto element : *Kelto::NotNull(from))
            to->Add(element);
        return to;
    }
    // The elements in order; ArgumentNullException for an absent source.
    template <class T>
    static Kelto::Array<T>* ToArray(System::Collections::Generic::List<T>* source)
    {
        if (source == nullptr)
            Kelto::Raise<System::ArgumentNullException>("ToArray needs a source");
        auto* array = Kelto::Array<T>::New(source->get_Count());
        for (int32_t i = 0; i < source->get_Count(); ++i)
            (*array)[i] = source->get_Item(i);
        return array;
    }
    // Each element cast to TResult (InvalidCastException for another class).
    template <class TResult, class TSource>
    static Kelto::Array<TResult*>* ToArray(System::Collections::Generic::List<TSource*>* source)
    {
        if (source == nullptr)
            Kelto::Raise<System::ArgumentNullException>("ToArray needs a source");
        auto* array = Kelto::Array<TResult*>::New(source->get_Count());
        for (int32_t i = 0; i < source->get_Count(); ++i)
            (*array)[i] = Kelto::Cast<TResult>(source->get_Item(i));
        return array;
    }
    // Each element through `convert`.
    template <class TSource, class TResult>
    static Kelto::Array<TResult>* ToArray(System::Collections::Generic::List<TSource>* source,
                                          Kelto::Delegate<TResult(TSource)>* convert)
    {
        if (source == nullptr)
            Kelto::Raise<System::ArgumentNullException>("ToArray needs a source");
        if (convert == nullptr)
            Kelto::Raise<System::ArgumentNullException>("ToArray needs a conversion");
        auto* array = Kelto::Array<TResult>::New(source->get_Count());
        for (int32_t i = 0; i < source->get_Count(); ++i)
            (*array)[i] = convert->Invoke(source->get_Item(i));
        return array;
    }
    // The elements' own texts in index order, the separator between two.
    template <class T>
    static System::String* Join(System::Collections::Generic::List<T>* list, System::String* separator)
    {
        Kelto::NotNull(list);
        System::String* joined = Kelto::Str("");
        for (int32_t i = 0; i < list->get_Count(); ++i)
        {
            System::Object* element = nullptr;
            if constexpr (std::is_pointer_v<T>)
                element = list->get_Item(i);
            else
                element = Kelto::Box(list->get_Item(i));
            if (i > 0)
                joined = System::String::Concat(joined, separator);
            joined = System::String::Concat(joined, TextOf(element));
        }
        return joined;
    }
    // In place: every index swaps with a position drawn over the whole list.
    template <class T>
    static System::Collections::Generic::List<T>* ShuffleList(System::Collections::Generic::List<T>* list)
    {
        Kelto::NotNull(list);
        const int32_t n = list->get_Count();
        Kelto::Array<int32_t>* targets = DrawSwapTargets(n);
        for (int32_t i = 0; i < n; ++i)
        {
            const int32_t j = (*targets)[i];
            T held = list->get_Item(i);
            list->set_Item(i, list->get_Item(j));
            list->set_Item(j, held);
        }
        return list;
    }

    // The elements from fromIndex up to, not including, the end index
    // `length`, and not past the end of the list.
    template <class T>
    static System::Collections::Generic::List<T>* Slice(System::Collections::Generic::List<T>* list, int32_t fromIndex,
                                                         int32_t length)
    {
        Kelto::NotNull(list);
        auto* slice = Kelto::New<System::Collections::Generic::List<T>>();
        const int32_t end = length < list->get_Count() ? length : list->get_Count();
        for (int32_t i = fromIndex; i < end; ++i)
            slice->Add(list->get_Item(i));
        return slice;
    }
    // Page `page` (from 1) of onePageNum elements each.
    template <class T>
    static System::Collections::Generic::List<T>* GetPageItem(System::Collections::Generic::List<T>* list, int32_t page,
                                                               int32_t onePageNum)
    {
        return Slice(list, (page - 1) * onePageNum, page * onePageNum);
    }
    // The value under the key (the value type's default when absent); the
    // entry leaves the dictionary, as its callers expect.
    template <class K, class V>
    static V RemoveEx(System::Collections::Generic::Dictionary<K, V>* self, K key)
    {
        V value{};
        if (Kelto::NotNull(self)->TryGetValue(key, value))
            self->Remove(key);
        return value;
    }

    // `count` distinct integers from min (inclusive) to max (exclusive), in
    // drawing order. A count of 0 or less, or above max - min, raises
    // ArgumentException.
    static Kelto::Array<int32_t>* RandomIntArray(int32_t min, int32_t max, int32_t count);
    // min(count, list count) distinct elements picked at random.
    template <class T>
    static System::Collections::Generic::List<T>* RandomExtract(System::Collections::Generic::List<T>* list, int32_t count)
    {
        Kelto::NotNull(list);
        const int32_t n = count < list->get_Count() ? count : list->get_Count();
        Kelto::Array<int32_t>* picks = RandomIntArray(0, list->get_Count(), n);
        auto* picked = Kelto::New<System::Collections::Generic::List<T>>();
        for (int32_t i : *picks)
            picked->Add(list->get_Item(i));
        return picked;
    }

    // A duration's whole hours (truncated toward zero), minutes and seconds
    // given to the format's placeholders {0}, {1}, {2}.
    static System::String* GetTimeTextByFormat_1(int64_t time, System::String* format);
    static System::String* GetTimeTextByFormat_1(int64_t time);
    // Minutes and seconds, the hours dropped.
    static System::String* GetTimeTextByFormat_2(int64_t time, System::String* format);
    static System::String* GetTimeTextByFormat_2(int64_t time);
    // A moment (server milliseconds) as its local hour and minute, "HH:mm".
    // Server times are shown with the zone's offset in force at them, as
    // Times reads local times back: with the offset of 1970 a summer time
    // would show an hour out.
    static System::String* GetTimeTextByFormat_3(int64_t time);
    // The hour (0 to 23) and minute of the server time's local time given
    // to the format's placeholders {0}, {1}.
    static System::String* GetTimeTextByFormat_3(int64_t time, System::String* format);
    // The local date of the moment: "yyyy-MM-dd".
    static System::String* GetTimeTextByFormat_4(int64_t time);
    // The month, day and year of the server time's local date given to the
    // format's placeholders {0}, {1}, {2}.
    static System::String* GetTimeTextByFormat_4(int64_t time, System::String* format);
    // The local date and time of a server time, with the zone's offset in
    // force at it (not the offset of 1970, which puts a summer time an hour
    // out); Times::GetTime gives `time` back.
    static System::DateTime GetDateTimeFromServer(int64_t time);
    // `time` (server milliseconds) minus the current server time.
    static int64_t GetIntervalMilliseconds(int64_t time);
    // 0 once `time` is reached; otherwise the whole seconds left plus one.
    static int64_t GetIntervalSeconds(int64_t time);

private:
    static System::AsyncCallback* Completion();
    static System::String* TextOf(System::Object* element);
    // n draws, each from 0 (inclusive) to n (exclusive), of one generator
    // seeded from the system clock for this call.
    static Kelto::Array<int32_t>* DrawSwapTargets(int32_t n);
};
}  // namespace vask::zuv::basal
