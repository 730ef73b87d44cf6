// Running a function on the runtime's thread pool and handing back a result
// that finishes when it has run. A function that raises leaves the result
// failed (IsError), never unfinished, and the pool logs the raise.
#pragma once

#include "Runtime/Kelto/System/Delegate.h"
#include "Runtime/Kelto/System/Threading/Thread.h"
#include "vask/zuv/basal/CResult.h"

namespace vask::zuv::basal
{
class CommonUtil : public System::Object
{
    KELTO_CLASS(CommonUtil, System::Object)
public:
    template <class... P>
    static SimpleCResult* InvokeAsync(Kelto::Delegate<void(P...)>* d, P... params)
    {
        Kelto::NotNull(d);
        SimpleCResult* result = Kelto::New<SimpleCResult>();
        Queue(System::Threading::ThreadPool::WaitCallback::FromLambda([result, d, params...](System::Object*) {
            try
            {
                d->Invoke(params...);
            }
            catch (...)
            {
                result->SetError();
                throw;
            }
            result->SetSucceed();
        }));
        return result;
    }

    template <class R, class... P>
    static SimpleCResultOf<R>* InvokeAsync(Kelto::Delegate<R(P...)>* d, P... params)
        requires(!std::is_void_v<R>)
    {
        Kelto::NotNull(d);
        SimpleCResultOf<R>* result = Kelto::New<SimpleCResultOf<R>>();
        Queue(System::Threading::ThreadPool::WaitCallback::FromLambda([result, d, params...](System::Object*) {
            try
            {
                result->SetResult(d->Invoke(params...));
            }
            catch (...)
            {
                result->SetError();
                throw;
            }
            result->SetSucceed();
        }));
        return result;
    }

private:
    // Raises InvalidOperationException when the pool refuses the work.
    static void Queue(System::Threading::ThreadPool::WaitCallback* work);
};
}  // namespace vask::zuv::basal
