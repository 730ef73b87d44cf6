/*
 * Builds the pointer array that a script call takes, one slot per argument in call order. Scalars
 * live in the list and are passed by address, so the list must stay alive and in place until the
 * call; objects, strings and arrays are passed as the pointer itself.
 */
#include "Runtime/Scripting/Backend/ScriptingArguments.h"

#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

void ScriptingArguments::Add(Kind kind, void* pointer)
{
    m_Kinds[m_Count] = kind;
    m_Pointers[m_Count] = pointer;
    ++m_Count;
}

void ScriptingArguments::AddBoolean(bool value)
{
    // Booleans cross as 32-bit values; the runtime reads the first byte.
    m_Scalars[m_Count].i = value ? 1 : 0;
    Add(kBoolean, &m_Scalars[m_Count].i);
}

void ScriptingArguments::AddInt(int32_t value)
{
    m_Scalars[m_Count].i = value;
    Add(kInteger, &m_Scalars[m_Count].i);
}

void ScriptingArguments::AddFloat(float value)
{
    m_Scalars[m_Count].f = value;
    Add(kFloat, &m_Scalars[m_Count].f);
}

void ScriptingArguments::AddString(const char* text)
{
    Add(kString, scripting_string_new(text));
}

void ScriptingArguments::AddObject(ScriptingObject* object)
{
    Add(kObject, object);
}

void ScriptingArguments::AddStruct(void* address)
{
    Add(kStruct, address);
}

void ScriptingArguments::AddArray(ScriptingArray* array)
{
    Add(kArray, array);
}

void ScriptingArguments::AdjustArgumentsToMatchMethod(ScriptingMethod method)
{
    const int parameters = scripting_method_get_argument_count(method);
    // Only ever shortens the list: 3 arguments for 1 parameter become 1, while too few stay too
    // few and fail CheckArgumentsAgainstMethod.
    if (parameters < m_Count)
        m_Count = parameters;
}

bool ScriptingArguments::CheckArgumentsAgainstMethod(ScriptingMethod method) const
{
    return scripting_method_get_argument_count(method) == m_Count;
}
