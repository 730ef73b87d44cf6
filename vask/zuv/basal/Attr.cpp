/*
 * Reads the bag's map with a fallback for absent names, and empties and drops that map on
 * disposal.
 */
#include "vask/zuv/basal/Attr.h"

namespace vask::zuv::basal
{
System::Object* Attr::Get(System::String* name, System::Object* def)
{
    System::Object* value = nullptr;
    // A name stored with a null value gives null, not def.
    return map->TryGetValue(name, value) ? value : def;
}

void Attr::Dispose()
{
    if (map != nullptr)
        map->Clear();
    map = nullptr;
}
}  // namespace vask::zuv::basal

KELTO_DEFINE(vask::zuv::basal::Attr)
