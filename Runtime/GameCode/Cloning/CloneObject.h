// Copying engine objects and whole game-object hierarchies. Every copy is
// made by streaming the source's serialized data into a fresh object of the
// same class, then pointing the references inside the copies at the copies.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"

class Object;
struct Vector3f;
struct Quaternionf;

// (source instance identifier, copy instance identifier), sorted by source
// once collection is complete.
using TempRemapTable = std::vector<std::pair<int32_t, int32_t>>;

// Answers the copy's identifier for a source of the table, any other
// identifier unchanged.
class RemapFunctorTempRemapTable : public GenerateIDFunctor
{
public:
    explicit RemapFunctorTempRemapTable(const TempRemapTable& table) : m_Table(table) {}
    int32_t GenerateInstanceID(int32_t oldInstanceID, uint32_t metaFlags) override;

private:
    const TempRemapTable& m_Table;
};

// Gives a script behaviour's copy the source's script data; installed by the
// script host (KeltoBehaviour::SetScriptingDataFrom). Until one is installed
// script behaviours are copied with their serialized data only.
using CopyScriptingDataFunction = void (*)(Object& copy, Object& source);
void SetCopyScriptingDataFunction(CopyScriptingDataFunction function);

// The copy of object (a game object with its hierarchy; for a component, its
// whole game object), or null. Collects every source/copy pair into table.
Object* CloneObjectImpl(Object* object, TempRemapTable& table);

// Clears the copies' hide flags and awakes them in the engine's awake order,
// as objects created from code.
void AwakeAndActivateClonedObjects(const TempRemapTable& table);

// A named, awake copy ("(Clone)" appended to the name) or null.
Object* CloneObject(Object& object);
// As CloneObject, with the copy's root placed at a world position and rotation.
Object* InstantiateObject(Object& object, const Vector3f& worldPosition, const Quaternionf& worldRotation);
// The same copy, named and placed but not yet awake, its pairs collected
// into table: the caller sets the copies up, then awakes them
// (AwakeAndActivateClonedObjects).
Object* InstantiateObject(Object& object, const Vector3f& worldPosition, const Quaternionf& worldRotation,
                          TempRemapTable& table);
