/*
 * Records each box request on the single manager, then hands it to the installed opener, or logs a
 * warning with the type's number when there is none.
 */
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/zuv/core/ZuvCoreLiterals.h"

namespace vask::zuv::main
{
ConfirmBoxManager* ConfirmBoxManager::GetInstance()
{
    if (INS == nullptr)
        INS = Kelto::New<ConfirmBoxManager>();
    return INS;
}

void ConfirmBoxManager::OpenConfirmBox(ConfirmBoxType type, Params* param)
{
    // Both records are written before the opener runs, so the opener can read them back. The
    // resource changes only for an offer whose first argument is a boxed ResourcesType; otherwise
    // the earlier one stays.
    set_Param(param);
    if (type == ConfirmBoxType::BUY_RES_BOX && param != nullptr && param->m_Length > 0)
        if (System::Object* first = (*param)[0].Get();
            first != nullptr && first->GetKeltoClass() == Kelto::ClassOf<basal::domain::ResourcesType>())
            set_ResourceType(*Kelto::Unbox<basal::domain::ResourcesType>(first));
    if (Opener* open = opener)
    {
        open->Invoke(type, param);
        return;
    }
    LudraEngine::Debug::LogWarning(
        Kelto::Str("No box host shows confirm box type " + std::to_string(static_cast<int32_t>(type))));
}

KELTO_DEFINE_ENUM(ConfirmBoxType, ::Kelto::kGameAssembly, LudraLiterals::kConfigManagerNamespace, "ConfirmBoxType")
}  // namespace vask::zuv::main

KELTO_DEFINE(vask::zuv::main::ConfirmBoxManager)
