#include "vask/zuv/basal/Attr.h"

namespace vask::zuv::basal
{
System::Object* Attr::Get(System::String* name, System::Object* def)
{
    System::Object* value = nullptr;
    return map->TryGetValue(name, value) ? value : def;
}

void Attr::Dispose()
{
    if (map != nullptr)
        map->Clear();
    map = nullptr;
}
}  // namespace vask::zuv::basal

KELTO_DEFINE_CLASS(vask::zuv::basal::Attr, ::Kelto::kGameAssembly, "vask.zuv.basal", "Attr")
{
    c.Implements<System::IDisposable>();
    KELTO_METHOD_OVERLOAD(Get, System::Object* (vask::zuv::basal::Attr::*)(System::String*, System::Object*));
    KELTO_METHOD(Has);
    KELTO_METHOD(Set);
    KELTO_METHOD(get_Item);
    KELTO_METHOD(set_Item);
    KELTO_METHOD(Dispose);
}
