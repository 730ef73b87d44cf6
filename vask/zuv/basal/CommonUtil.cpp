#include "vask/zuv/basal/CommonUtil.h"

#include "vask/zuv/basal/Service.h"
#include "vask/zuv/basal/Times.h"

namespace vask::zuv::basal
{
void CommonUtil::AsyncCallback(System::IAsyncResult* asyncResult)
{
    auto* state = dynamic_cast<AsyncState*>(Kelto::NotNull(asyncResult)->get_AsyncState());
    Kelto::NotNull(state)->EndInvoke(asyncResult);
}

System::AsyncCallback* CommonUtil::Completion()
{
    return System::AsyncCallback::Bind<&CommonUtil::AsyncCallback>();
}
}  // namespace vask::zuv::basal

KELTO_DEFINE_CLASS(vask::zuv::basal::CResult, ::Kelto::kGameAssembly, "vask.zuv.basal", "CResult") {}
KELTO_DEFINE_CLASS(vask::zuv::basal::SimpleCResult, ::Kelto::kGameAssembly, "vask.zuv.basal", "SimpleCResult")
{
    c.Implements<vask::zuv::basal::CResult>();
    c.Implements<System::IDisposable>();
    KELTO_METHOD(SetSucceed);
    KELTO_METHOD(SetError);
    KELTO_METHOD(SetResult);
    KELTO_METHOD(get_Result);
    KELTO_METHOD(Dispose);
}
KELTO_DEFINE_CLASS(vask::zuv::basal::CommonUtil, ::Kelto::kGameAssembly, "vask.zuv.basal", "CommonUtil")
{
    KELTO_STATIC_METHOD(AsyncCallback);
}
KELTO_DEFINE_CLASS(vask::zuv::basal::AsyncState, ::Kelto::kGameAssembly, "vask.zuv.basal", "AsyncState") {}
KELTO_DEFINE_CLASS(vask::zuv::basal::Service, ::Kelto::kGameAssembly, "vask.zuv.basal", "Service") {}

System::DateTime vask::zuv::basal::Times::get_FROM_19700101()
{
    static const System::DateTime epoch =
        System::DateTime::Create(1970, 1, 1, 0, 0, 0, 0, System::DateTimeKind::Utc).ToLocalTime();
    return epoch;
}
KELTO_DEFINE_CLASS(vask::zuv::basal::Times, ::Kelto::kGameAssembly, "vask.zuv.basal", "Times")
{
    KELTO_STATIC_METHOD(get_FROM_19700101);
    KELTO_STATIC_METHOD(GetTime);
}
