// What a script class implements to hear of its own serialization: the
// serializer of script fields calls OnAfterDeserialize once it has filled
// the object from stored data, and OnBeforeSerialize before it writes it.
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
class ISerializationCallbackReceiver
{
    KELTO_SCRIPT_INTERFACE()
public:
    KELTO_METHOD_DECL(virtual void, OnBeforeSerialize, ()) = 0;
    KELTO_METHOD_DECL(virtual void, OnAfterDeserialize, ()) = 0;

protected:
    ~ISerializationCallbackReceiver() = default;
};
}  // namespace LudraEngine
