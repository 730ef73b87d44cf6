// A script handle on an engine record that is not an engine object (an
// animation state, say): compared by the record it names, m_Ptr.
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
class TrackedReference : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(void*, m_Ptr, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    // A null reference equals one whose record is gone.
    KELTO_METHOD_DECL(static bool, op_Equality, (TrackedReference* x, TrackedReference* y));
    KELTO_METHOD_DECL(static bool, op_Inequality, (TrackedReference* x, TrackedReference* y)) { return !op_Equality(x, y); }
    KELTO_METHOD_DECL(bool, Equals, (System::Object* o)) override;
    KELTO_METHOD_DECL(int32_t, GetHashCode, ()) override;
};
}  // namespace LudraEngine
