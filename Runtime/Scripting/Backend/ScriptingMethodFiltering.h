/*
 * Bit flags that narrow a method lookup, with tests for applying them. A method passes unless a
 * set bit rejects it, so 0 accepts everything, while instance and static together (3) reject every
 * method.
 */
#pragma once

namespace ScriptingMethodFiltering
{
enum MethodSearchFilter
{
    AnyMethod = 0,
    InstanceMethods = 1,
    StaticMethods = 2,
    NoArguments = 4,
    DontSearchBaseTypes = 8,
};

inline bool FilterOnSignature(int filter)
{
    // DontSearchBaseTypes is left out because it limits where to search, not the signature: a
    // filter of 8 gives false.
    return (filter & (InstanceMethods | StaticMethods | NoArguments)) != 0;
}

inline bool MethodDescriptionMatchesSearchFilter(int filter, bool isInstance, int parameterCount)
{
    if ((filter & StaticMethods) && isInstance)
        return false;
    if ((filter & InstanceMethods) && !isInstance)
        return false;
    if ((filter & NoArguments) && parameterCount > 0)
        return false;
    return true;
}
}  // namespace ScriptingMethodFiltering
