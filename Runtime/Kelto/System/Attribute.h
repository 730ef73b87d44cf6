// The base class of script attributes: classes whose instances a class,
// field or property carries (Kelto::FindAttributeObject finds them).
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace System
{
class Attribute : public Object
{
    KELTO_SCRIPT_CLASS(Object)
};
}  // namespace System
