#include "vask/zuv/basal/CommonUtil.h"

namespace vask::zuv::basal
{
void CommonUtil::Queue(System::Threading::ThreadPool::WaitCallback* work)
{
    if (!System::Threading::ThreadPool::QueueUserWorkItem(work))
        Kelto::Raise<System::InvalidOperationException>("The thread pool refused the work");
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
KELTO_DEFINE_CLASS(vask::zuv::basal::CommonUtil, ::Kelto::kGameAssembly, "vask.zuv.basal", "CommonUtil") {}
