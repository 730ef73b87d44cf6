// The fixed table of every engine class: identifier, base, name and whether
// it is abstract. Classes whose implementation is not linked are registered
// from it (without a factory) so class queries always answer from the full
// table; a class's own registration, with its factory, comes first.
#pragma once

#include <cstdint>

struct ClassTableEntry
{
    int32_t classID;
    int32_t baseClassID;  // -1 for Object
    const char* name;
    bool isAbstract;
};

const ClassTableEntry* GetClassTable(int& count);
