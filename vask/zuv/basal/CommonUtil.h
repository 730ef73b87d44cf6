// Running a function on the runtime's thread pool and handing back a result
// that finishes when it has run. A function that raises leaves the result
// failed (IsError), never unfinished, and the pool logs the raise.
#pragma once

#include <cstdint>
#include <type_traits>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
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
    static System::String* GetTimeTextByFormat_3(int64_t time);
    // The local date and time of the moment: "yyyy-MM-dd HH:mm".
    static System::String* GetTimeTextByFormat_4(int64_t time);
    // `time` (server milliseconds) minus the current server time.
    static int64_t GetIntervalMilliseconds(int64_t time);
    // 0 once `time` is reached; otherwise the whole seconds left plus one.
    static int64_t GetIntervalSeconds(int64_t time);

private:
    static System::AsyncCallback* Completion();
};
}  // namespace vask::zuv::basal
