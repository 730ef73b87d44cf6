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

// Marks a class, member or property that callers should stop using; the
// message says what to use instead.
class ObsoleteAttribute : public Attribute
{
    KELTO_SCRIPT_CLASS(Attribute)
public:
    void Ctor(String* message) { _message = message; }
    KELTO_MEMBER(String*, _message, .Flags(Kelto::kFieldPrivate));
    KELTO_PROPERTY_GET_DECL(String*, Message, const { return _message; })
};
}  // namespace System
