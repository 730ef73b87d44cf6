// The records of the compiled command queues: one command per transferred
// field (a nested object's commands follow the command that owns them), the
// object a command addresses and the context a run hands every command.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Scripting/ScriptingTypes.h"

// Kind codes: 1 streamed read, 2 swapped streamed read (never cached),
// 3 streamed write, 5 safe read, 6 type-tree generation, 7 remapping.
struct TransferRequestSignature
{
    uint8_t kind = 0;
    uint8_t referencesOnly = 0;
};

// The data a command addresses: a heap object (boxed, with its object
// header) or raw value storage inside another object or an array.
struct GeneralKeltoObject
{
    bool boxed = true;
    void* data = nullptr;
    ScriptingClass* klass = nullptr;
};

struct SerializationCommandArguments;
struct RuntimeSerializationCommandInfo;
using SerializationCommandFunction = void (*)(const SerializationCommandArguments& arguments,
                                              RuntimeSerializationCommandInfo& info);

struct StaticTransferFieldInfo
{
    ScriptingField* field = nullptr;
    const char* fieldName = nullptr;
    const char* typeName = nullptr;
    ScriptingClass* fieldClass = nullptr;
    int32_t typeCode = 0;
    // From the start of an object of the declaring class, its header included.
    int32_t offset = 0;
    uint32_t metaFlags = 0;
    ScriptingClass* transferClass = nullptr;
    int32_t transferTypeCode = 0;
};

struct SerializationCommandArguments
{
    StaticTransferFieldInfo info;
    const char* elementTypeName = nullptr;
    // A renamed field's former names, null-terminated (see FormerNamesOf).
    const char* const* formerNames = nullptr;
    SerializationCommandFunction elementFunction = nullptr;
    uint32_t nestedCommandCount = 0;
    ScriptingMethod callback;
    bool beforeSerialization = false;
    bool afterDeserialization = false;
};

struct SerializationCommand
{
    SerializationCommandFunction function = nullptr;
    SerializationCommandArguments arguments;
};

using SerializationCommandQueue = dynamic_array<SerializationCommand>;

struct SerializationCommandProvider
{
    const SerializationCommand* begin = nullptr;
    const SerializationCommand* current = nullptr;
    const SerializationCommand* end = nullptr;
    size_t remaining = 0;
};

// A collection being transferred; length -1 means there is no array.
struct ArrayInfo
{
    ScriptingArray* array = nullptr;
    int32_t length = -1;
};

struct RuntimeSerializationCommandInfo
{
    GeneralKeltoObject object;
    SerializationCommandProvider* provider = nullptr;
    void* transfer = nullptr;
    ArrayInfo* array = nullptr;
};

struct CachedSerializationData
{
    static constexpr int kCapacity = 7;
    struct Entry
    {
        TransferRequestSignature signature;
        SerializationCommandQueue queue{kMemSerialization};
    };
    int32_t count = 0;
    Entry entries[kCapacity];

    const SerializationCommandQueue* Get(TransferRequestSignature signature) const
    {
        for (int32_t i = 0; i < count; ++i)
            if (entries[i].signature.kind == signature.kind &&
                entries[i].signature.referencesOnly == signature.referencesOnly)
                return &entries[i].queue;
        return nullptr;
    }
};
