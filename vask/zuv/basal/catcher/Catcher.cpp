/*
 * Moves a catcher from NONE to CATCHING and then to one end state, CATCHED or CANCELED, invoking
 * the report delegate at that last step. Both endings test for CATCHING first, so the earlier one
 * wins and the later does nothing. A group passes one delegate to its sub-catchers and turns their
 * first report into its own ending.
 */
#include "vask/zuv/basal/catcher/Catcher.h"

#include "vask/zuv/Logging.h"

namespace vask::zuv::basal
{
void Catcher::Catch(Callback* onReport)
{
    if (State != CatcherState::NONE)
        Kelto::Raise<System::ObjectDisposedException>("A catcher starts only once");
    callback = onReport;
    // Set before DoCatch, because SetCatched ignores other states and a catch made inside DoCatch
    // would be lost.
    State = CatcherState::CATCHING;
    DoCatch();
}

void Catcher::Cancel()
{
    if (State != CatcherState::CATCHING)
        return;
    DoCancel();
    State = CatcherState::CANCELED;
    Report();
}

void Catcher::SetCatched()
{
    if (State != CatcherState::CATCHING)
        return;
    State = CatcherState::CATCHED;
    Report();
}

void Catcher::Report()
{
    // Dispose clears callback, so a catcher that ends afterwards changes state without reporting.
    if (Callback* to = callback)
        to->Invoke(this);
}

void ServiceCatcher::Callback(ZuvResponse* response)
{
    Response = response;
    // Runs while State is still unchanged; if the handler cancels this catcher, SetCatched below
    // does nothing.
    if (ResponseHandler* handler = Handler)
        handler->Invoke(response);
    SetCatched();
}

Kelto::Delegate<void(ZuvResponse*)>* ServiceCatcher::get_ResponseCallback()
{
    return Kelto::Delegate<void(ZuvResponse*)>::Bind<&ServiceCatcher::Callback>(this);
}

void ServiceCatcher::Dispose()
{
    callback = nullptr;
    Response = nullptr;
    Handler = nullptr;
}

void CatcherORGroup::Ctor(Kelto::Array<Catcher*>* catchers)
{
    Catcher::Ctor();
    subCatchers = Kelto::NotNull(catchers);
    for (int32_t i = 0; i < catchers->m_Length; ++i)
        Kelto::Ref<Catcher>(catchers->Elements()[i])->AutoDispose = false;
}

void CatcherORGroup::DoCatch()
{
    auto* report = Callback::Bind<&CatcherORGroup::OnSubReport>(this);
    for (int32_t i = 0; i < subCatchers->m_Length; ++i)
        Kelto::Ref<Catcher>(subCatchers->Elements()[i])->Catch(report);
}

void CatcherORGroup::DoCancel()
{
    // State is still CATCHING here, so without the flag the first sub's cancel report would make
    // the group CATCHED. With subs A and B, both reports return early and Cancel then reports
    // CANCELED once.
    cancelling = true;
    for (int32_t i = 0; i < subCatchers->m_Length; ++i)
        Kelto::Ref<Catcher>(subCatchers->Elements()[i])->Cancel();
    cancelling = false;
}

void CatcherORGroup::OnSubReport(Catcher* sub)
{
    vask::zuv::LogContext::GetLogger(System::String::FromUTF8("CatcherORGroup"))
        ->Info(System::String::Concat(System::String::FromUTF8("reported by "), Kelto::NotNull(sub)->ToString()),
               nullptr);
    if (cancelling || triggeredCatcher != nullptr || State != CatcherState::CATCHING)
        return;
    // Stored before SetCatched so that the receiver of the group's report can read it. The sub's
    // own state is not checked, so one cancelled separately also ends the group as CATCHED.
    triggeredCatcher = sub;
    cancelling = true;  // the others' reports come back here and are only logged
    for (int32_t i = 0; i < subCatchers->m_Length; ++i)
        if (subCatchers->Elements()[i] != sub)
            Kelto::Ref<Catcher>(subCatchers->Elements()[i])->Cancel();
    cancelling = false;
    SetCatched();
}

void CatcherORGroup::Dispose()
{
    callback = nullptr;
    // Null after an earlier Dispose, so a second call skips the loop.
    if (subCatchers != nullptr)
        for (int32_t i = 0; i < subCatchers->m_Length; ++i)
            if (Catcher* sub = subCatchers->Elements()[i])
                sub->Dispose();
    subCatchers = nullptr;
    triggeredCatcher = nullptr;
}

ServiceCatcher* Catcher::ForService()
{
    return Kelto::New<ServiceCatcher>();
}
CatcherORGroup* Catcher::ForCatchersOR(Kelto::Array<Catcher*>* catchers)
{
    return Kelto::New<CatcherORGroup>(catchers);
}
}  // namespace vask::zuv::basal

namespace vask::zuv::basal
{
KELTO_DEFINE_ENUM(CatcherState, ::Kelto::kGameAssembly, "vask.zuv.basal", "CatcherState")
}
KELTO_DEFINE(vask::zuv::basal::Catcher)
KELTO_DEFINE(vask::zuv::basal::ServiceCatcher)
KELTO_DEFINE(vask::zuv::basal::CatcherORGroup)
