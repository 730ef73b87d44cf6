// The script side of every engine object: the wrapper an engine object is
// reached through. Its two fields lead every wrapper's layout (the native
// side writes them).
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
class Object : public System::Object
{
    KELTO_CLASS(Object, System::Object)
public:
    KELTO_MEMBER(int32_t, m_InstanceID, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(void*, m_CachedPtr, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
};
}  // namespace LudraEngine
