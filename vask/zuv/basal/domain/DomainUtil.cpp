/*
 * Holds the parts of DomainUtil that need no template: the registry queries, which raise when no
 * registry is registered, and the byte fetching and logging behind the table loaders.
 */
#include "vask/zuv/basal/domain/DomainUtil.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "Runtime/Kelto/Runtime/Kelto.h"

namespace vask::zuv::basal::domain
{
bool DomainUtil::HasModel(int32_t itemID)
{
    return Registry()->HasModel(itemID);
}

bool DomainUtil::HasModel(System::String* alias)
{
    return Registry()->HasModel(alias);
}

vask::core::ByteArray* DomainUtil::TableBytes(System::String* fileName)
{
    // The window starts at 0 and spans the whole array, so dropping its offset and count loses
    // nothing.
    return DomainHost::GetConfigBytes(fileName).array;
}

void DomainUtil::LogLoadFailure(const Kelto::ScriptThrow& e)
{
    LudraEngine::Debug::LogException(e.Get());
}

// With 12 rows and most 10, the warning says 12 rows were found and the first 10 are read.
void DomainUtil::LogRowsLeftOut(System::String* fileName, int32_t count, int32_t most)
{
    LudraEngine::Debug::LogWarning(Kelto::Str("the table " + Kelto::NotNull(fileName)->ToUTF8() + " has " +
                                              std::to_string(count) + " rows; the first " + std::to_string(most) +
                                              " are read"));
}
}  // namespace vask::zuv::basal::domain

KELTO_DEFINE(vask::zuv::basal::domain::DomainUtil)
