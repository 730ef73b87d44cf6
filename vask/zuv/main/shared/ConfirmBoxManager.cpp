/*
 * Passes each request for a confirm box on to the opener delegate, so callers need not know who
 * shows it; with no opener set, a warning names the type's number and nothing opens.
 */
#include "vask/zuv/main/shared/ConfirmBoxManager.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "Runtime/Literals/ZuvMainSharedLiterals.h"

namespace vask::zuv::main
{
// The one instance is made at the first call.
ConfirmBoxManager* ConfirmBoxManager::GetInstance()
{
    if (INS == nullptr)
        INS = Kelto::New<ConfirmBoxManager>();
    return INS;
}

void ConfirmBoxManager::OpenConfirmBox(ConfirmBoxType type, Params* param)
{
    if (Opener* open = opener)
    {
        open->Invoke(type, param);
        return;
    }
    LudraEngine::Debug::LogWarning(Kelto::Str("No box host shows confirm box type " +
                                              std::to_string(static_cast<int32_t>(type))));
}

KELTO_DEFINE_ENUM(ConfirmBoxType, ::Kelto::kGameAssembly, LudraLiterals::kConfigManagerNamespace, "ConfirmBoxType")
}  // namespace vask::zuv::main

KELTO_DEFINE(vask::zuv::main::ConfirmBoxManager)
