// System.Collections.Stack: the non-generic last-in first-out stack of
// objects, kept in a script array.
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace System::Collections
{
class Stack : public Object
{
    KELTO_SCRIPT_CLASS(Object)
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    void Ctor() {}
    KELTO_METHOD_DECL(int32_t, get_Count, ()) const { return _size; }
    KELTO_METHOD_DECL(void, Push, (Object* obj));
    // InvalidOperationException on an empty stack.
    KELTO_METHOD_DECL(Object*, Pop, ());
    KELTO_METHOD_DECL(Object*, Peek, ());
    KELTO_METHOD_DECL(void, Clear, ());

    KELTO_MEMBER(Kelto::Array<Object*>*, _array, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, _size, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, _version, .Flags(Kelto::kFieldPrivate));
};
}  // namespace System::Collections
