// Running a function on the runtime's thread pool and handing back a result
// that finishes when it has run. A function that raises leaves the result
// failed (IsError), never unfinished, and the pool logs the raise.
#pragma once

#include <type_traits>

#include "vask/zuv/basal/AsyncState.h"

namespace vask::zuv::basal
{
class CommonUtil : public System::Object
{
    KELTO_CLASS(CommonUtil, System::Object)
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
    static void AsyncCallback(System::IAsyncResult* asyncResult);

private:
    static System::AsyncCallback* Completion();
};
}  // namespace vask::zuv::basal
