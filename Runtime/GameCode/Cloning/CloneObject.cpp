/*
 * Copies an object, or a game object with its components and child objects, in stages that must
 * run in order. Collection makes fresh copies under the object creation lock and notes the
 * identifier pairs in a table. The table is then sorted, since lookups search it by halves, and
 * the data not yet copied is streamed from source to copy and its references remapped. Naming and
 * placing come next, and the copies are awoken last, so that they awake with their final name,
 * position and references.
 */
#include "Runtime/GameCode/Cloning/CloneObject.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Serialize/Persistent/AwakeFromLoadQueue.h"
#include "Runtime/File/SerializationCaching/BlockMemoryCacheWriter.h"
#include "Runtime/File/SerializationCaching/CachedReader.h"
#include "Runtime/File/SerializationCaching/CachedWriter.h"
#include "Runtime/File/SerializationCaching/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/SerializationMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

namespace
{
// Under the cloning flag game objects leave out their component list and
// transforms their hierarchy links: collection rebuilds both directly.
constexpr uint32_t kCloneWriteFlags = kTransferCloning;
constexpr uint32_t kCloneReadFlags = 0x10000000u | kTransferCloning;
constexpr size_t kReservedRemapEntries = 64;

CopyScriptingDataFunction gCopyScriptingData = nullptr;

bool PairLess(const std::pair<int32_t, int32_t>& entry, int32_t source)
{
    return entry.first < source;
}

// Needs a table sorted by source. With the pairs (10, 50) and (14, 51), 14 gives 51, while 12
// lands on the entry for 14, does not match and comes back as 12. A result equal to the input
// therefore means that there is no copy.
int32_t FindCopy(const TempRemapTable& table, int32_t source)
{
    const auto it = std::lower_bound(table.begin(), table.end(), source, PairLess);
    return it != table.end() && it->first == source ? it->second : source;
}

// The copy of one object's class, registered under the caller's lock.
Object* ProduceCopy(Object& source, TempRemapTable& table)
{
    Object* copy = Object::Produce(source.GetClassID(), 0, kMemBaseObject, kCreateUnderCallerLock);
    if (copy == nullptr)
        return nullptr;
    // The copy carries the source's hide flags until it is awoken.
    copy->SetHideFlags(source.GetHideFlags());
    if (gCopyScriptingData != nullptr && source.IsDerivedFrom(ClassID_KeltoBehaviour))
        gCopyScriptingData(*copy, source);
    table.emplace_back(source.GetInstanceID(), copy->GetInstanceID());
    return copy;
}

// Walks the hierarchy depth first and returns the copy's root, whose father is left unset: the
// caller one level up links it, and the topmost copy stays a root.
GameObject* CollectAndProduceGameObject(GameObject& source, TempRemapTable& table)
{
    auto* copy = static_cast<GameObject*>(ProduceCopy(source, table));
    if (copy == nullptr)
        return nullptr;
    source.CopyProperties(*copy);

    copy->GetComponentContainerInternal().reserve(size_t(source.GetComponentCount()));
    for (int i = 0; i < source.GetComponentCount(); ++i)
    {
        Component* component = source.GetComponentPtrAtIndex(i);
        if (component == nullptr)
            continue;
        // A component class without a factory has no copy; its siblings still do.
        if (auto* componentCopy = static_cast<Component*>(ProduceCopy(*component, table)))
            GameObject::AddComponentInternal(*copy, *componentCopy);
    }

    // The copy's transform is an ordinary component made by the loop above, so it can be queried
    // only from here on.
    const Transform* transform = source.QueryComponentTransform();
    Transform* transformCopy = copy->QueryComponentTransform();
    if (transform == nullptr || transformCopy == nullptr)
        return copy;
    transformCopy->CopyTRSNoNotification(*transform);
    Transform::TransformComList& children = transformCopy->GetChildrenInternal();
    children.reserve(size_t(transform->GetChildrenCount()));
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
    {
        GameObject* childSource = transform->GetChild(i).GetGameObjectPtr();
        if (childSource == nullptr)
            continue;
        GameObject* childCopy = CollectAndProduceGameObject(*childSource, table);
        Transform* childTransform = childCopy != nullptr ? childCopy->QueryComponentTransform() : nullptr;
        if (childTransform == nullptr)
            continue;
        // Both ends of the link are written by hand, father and child list, and must agree,
        // because the stream carries neither.
        childTransform->SetFatherInternal(transformCopy);
        children.push_back(ImmediatePtr<Transform>(childTransform));
    }
    return copy;
}

// Streams every collected source into its copy and remaps the copy's
// references through the table; game objects and transforms were copied
// during collection.
void CopySerializedDataAndRemap(const TempRemapTable& table)
{
    BlockMemoryCacheWriter stream(kMemTempAlloc);
    RemapFunctorTempRemapTable functor(table);
    // One remap pass serves every copy: its flag stack is back at its base
    // after each object.
    RemapPPtrTransfer remap(kCloneWriteFlags, true);
    remap.SetGenerateIDFunctor(&functor);
    // Each object is written, read back from offset 0 and remapped before the next one starts, so
    // one stream serves them all.
    for (const auto& [sourceID, copyID] : table)
    {
        Object* source = Object::IDToPointer(sourceID);
        Object* copy = Object::IDToPointer(copyID);
        if (source == nullptr || copy == nullptr)
            continue;
        const int32_t classID = source->GetClassID();
        // The exact class is compared, so a rect transform is not skipped here and has its data
        // streamed.
        if (classID == ClassID_GameObject || classID == ClassID_Transform)
            continue;

        StreamedBinaryWrite<false> write;
        CachedWriter& writer = write.Init(kCloneWriteFlags);
        writer.InitWrite(stream);
        source->VirtualRedirectTransfer(write);
        const size_t length = writer.GetPosition();
        // Also completes the stream, trimming its blocks to the length.
        writer.CompleteWriting();

        MemoryCacherReadBlocks blocks(stream.GetBlocks(), length, BlockMemoryCacheWriter::kBlockSize);
        StreamedBinaryRead<false> read;
        CachedReader& reader = read.Init(kCloneReadFlags, copy->GetMemoryLabel());
        reader.InitRead(blocks, 0, length);
        copy->VirtualRedirectTransfer(read);
        reader.End();

        // After the read the copy still refers to the source's objects; this pass redirects those
        // in the table and must follow the read.
        copy->VirtualRedirectTransfer(remap);
    }
}

GameObject* GameObjectOf(Object& object)
{
    if (object.IsDerivedFrom(ClassID_GameObject))
        return static_cast<GameObject*>(&object);
    if (object.IsDerivedFrom(ClassID_Component))
        return static_cast<Component&>(object).GetGameObjectPtr();
    return nullptr;
}

void AppendCloneSuffix(Object& copy)
{
    // Most names fit the stack: the suffixed name is then no heap block of
    // its own before the one the object keeps.
    static constexpr char kSuffix[] = "(Clone)";
    const char* name = copy.GetName();
    const size_t length = std::strlen(name);
    char local[128];
    // sizeof(kSuffix) is 8, seven characters and the terminator. A name of 120 characters fills
    // the 128 bytes exactly; one of 121 takes the string path.
    if (length + sizeof(kSuffix) > sizeof(local))
    {
        copy.SetName((std::string(name, length) + kSuffix).c_str());
        return;
    }
    std::memcpy(local, name, length);
    std::memcpy(local + length, kSuffix, sizeof(kSuffix));
    copy.SetName(local);
}
}  // namespace

void SetCopyScriptingDataFunction(CopyScriptingDataFunction function)
{
    gCopyScriptingData = function;
}

int32_t RemapFunctorTempRemapTable::GenerateInstanceID(int32_t oldInstanceID, uint32_t)
{
    return FindCopy(m_Table, oldInstanceID);
}

Object* CloneObjectImpl(Object* object, TempRemapTable& table)
{
    if (object == nullptr)
        return nullptr;
    table.clear();
    table.reserve(kReservedRemapEntries);

    GameObject* root = GameObjectOf(*object);
    // Held over the whole collection because ProduceCopy registers its objects on the strength of
    // this lock, and released before streaming.
    LockObjectCreation();
    if (root != nullptr)
        CollectAndProduceGameObject(*root, table);
    else
        ProduceCopy(*object, table);
    UnlockObjectCreation();

    std::sort(table.begin(), table.end());
    CopySerializedDataAndRemap(table);

    // For a component the whole game object was copied; this picks the component's counterpart out
    // of it. An unchanged identifier means that no copy of the object itself was made, so the
    // answer is null even if its siblings were copied.
    const int32_t copyID = FindCopy(table, object->GetInstanceID());
    return copyID != object->GetInstanceID() ? Object::IDToPointer(copyID) : nullptr;
}

void AwakeAndActivateClonedObjects(const TempRemapTable& table)
{
    AwakeFromLoadQueue queue(kMemTempAlloc);
    queue.Reserve(table.size());
    for (const auto& entry : table)
    {
        // Looked up by identifier, as a copy may have been destroyed since the table was filled.
        Object* copy = Object::IDToPointer(entry.second);
        if (copy == nullptr)
            continue;
        copy->SetHideFlags(0);
        queue.Add(*copy, nullptr, false);
    }
    queue.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad, false);
}

Object* CloneObject(Object& object)
{
    TempRemapTable table;
    Object* copy = CloneObjectImpl(&object, table);
    if (copy != nullptr)
        AppendCloneSuffix(*copy);
    // Runs for a null result too, because the table may still hold copies of other objects.
    AwakeAndActivateClonedObjects(table);
    return copy;
}

Object* InstantiateObject(Object& object, const Vector3f& worldPosition, const Quaternionf& worldRotation)
{
    TempRemapTable table;
    Object* copy = InstantiateObject(object, worldPosition, worldRotation, table);
    AwakeAndActivateClonedObjects(table);
    return copy;
}

Object* InstantiateObject(Object& object, const Vector3f& worldPosition, const Quaternionf& worldRotation,
                          TempRemapTable& table)
{
    Object* copy = CloneObjectImpl(&object, table);
    if (copy != nullptr)
    {
        GameObject* gameObject = GameObjectOf(*copy);
        Transform* transform = gameObject != nullptr ? gameObject->QueryComponentTransform() : nullptr;
        AppendCloneSuffix(*copy);
        if (transform != nullptr)
        {
            // A rect transform is awoken here, before it is placed, and a second time with the
            // other copies by AwakeAndActivateClonedObjects.
            if (transform->GetClassID() == ClassID_RectTransform)
                transform->AwakeFromLoad(kDefaultAwakeFromLoad);
            // The copy has no parent, so the world values are also its local ones.
            transform->SetPosition(worldPosition);
            transform->SetRotationSafe(worldRotation);
        }
    }
    return copy;
}
