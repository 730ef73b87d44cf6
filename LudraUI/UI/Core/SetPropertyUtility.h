// The change-detecting setter of the canvas components' properties: the
// field is written, and the caller told to mark itself dirty, only when the
// value really changes.
#pragma once

#include "LudraEngine/Color.h"
#include "LudraUI/UI/UIAssembly.h"
#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine::UI
{
class SetPropertyUtility : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The four components compared exactly.
    KELTO_METHOD_DECL(static bool, SetColor, (LudraEngine::Color & currentValue, LudraEngine::Color newValue))
    {
        if (currentValue.r == newValue.r && currentValue.g == newValue.g && currentValue.b == newValue.b &&
            currentValue.a == newValue.a)
            return false;
        currentValue = newValue;
        return true;
    }

    // By the value type's own equality.
    template <class T>
    static bool SetStruct(T& currentValue, T newValue)
    {
        if (currentValue == newValue)
            return false;
        currentValue = newValue;
        return true;
    }

    // Both null are equal; otherwise the current value's own equality
    // decides, so a null current value differs from any other.
    template <class Field, class T>
    static bool SetClass(Field& currentValue, T* newValue)
    {
        T* current = currentValue;
        if (current == nullptr && newValue == nullptr)
            return false;
        if (current != nullptr && Kelto::ToObject(current)->Equals(Kelto::ToObject(newValue)))
            return false;
        currentValue = newValue;
        return true;
    }
};
}  // namespace LudraEngine::UI
