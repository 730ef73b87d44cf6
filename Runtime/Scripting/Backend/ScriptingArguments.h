// The argument list of a native call into a script method: at most ten
// arguments, scalars stored in the list itself so that the runtime can be
// handed their addresses.
#pragma once

#include <cstdint>

#include "Runtime/Scripting/ScriptingTypes.h"

class ScriptingArguments
{
public:
    static constexpr int kMaxArgs = 10;
    enum Kind : int32_t
    {
        kBoolean = 0,
        kInteger = 1,
        kFloat = 2,
        kString = 3,
        kObject = 4,
        kStruct = 5,
        kArray = 6,
    };

    // Callers add at most kMaxArgs; the Add operations do not check.
    void AddBoolean(bool value);
    void AddInt(int32_t value);
    void AddFloat(float value);
    // The script string is made now, from the text as it is at this call.
    void AddString(const char* text);
    void AddObject(ScriptingObject* object);
    // The caller keeps the value alive until the call.
    void AddStruct(void* address);
    void AddArray(ScriptingArray* array);

    int GetCount() const { return m_Count; }
    Kind GetKind(int index) const { return m_Kinds[index]; }
    void** InArgs() { return m_Pointers; }
    // Drops the arguments the method has no parameters for.
    void AdjustArgumentsToMatchMethod(ScriptingMethod method);
    bool CheckArgumentsAgainstMethod(ScriptingMethod method) const;

private:
    union Scalar
    {
        int32_t i;
        float f;
    };
    void Add(Kind kind, void* pointer);

    Kind m_Kinds[kMaxArgs] = {};
    void* m_Pointers[kMaxArgs] = {};
    Scalar m_Scalars[kMaxArgs] = {};
    int m_Count = 0;
};
