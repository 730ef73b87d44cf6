#include "vask/zuv/context/DomainPhase.h"

#include "LudraEngine/Debug.h"
#include "vask/zuv/basal/CResult.h"
#include "vask/zuv/basal/CommonUtil.h"
#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv
{
Kelto::Enumerator DomainPhase::Run(Loader* loader)
{
    Kelto::Ref<DomainPhase> phase = Kelto::New<DomainPhase>(Kelto::NotNull(loader));
    using Action = Kelto::Delegate<void()>;
    Kelto::Ref<basal::SimpleCResult> result = basal::CommonUtil::InvokeAsync(Action::Bind<&DomainPhase::Work>(phase.Get()));
    co_yield result.Get();
    // A loader that failed registers nothing: the configuration stops here,
    // before any later phase could look for an owner it did not make.
    if (!result->get_IsSucceed())
    {
        basal::Config::FailRunning(phase->error != nullptr ? phase->error.Get() : Kelto::Str("the domain loader failed").Get());
        co_return;
    }
    // The worker only makes the domains: the context takes them here.
    for (int32_t i = 0; i + 1 < phase->pending->get_Count(); i += 2)
        Zuv::RegisterDomain(phase->pending->get_Item(i), phase->pending->get_Item(i + 1));
}

void DomainPhase::Work()
{
    try
    {
        loader->Invoke(Registration::Bind<&DomainPhase::Keep>(this));
    }
    catch (const Kelto::ScriptThrow& e)
    {
        LudraEngine::Debug::LogException(e.Get());
        // Read on the main thread once the phase's result is finished.
        error = Kelto::Str(e.what());
        throw;
    }
}

bool DomainPhase::Keep(System::Object* key, System::Object* domain)
{
    pending->Add(key);
    pending->Add(domain);
    return true;
}
}  // namespace vask::zuv

KELTO_DEFINE(vask::zuv::DomainPhase)
