/*
 * Turns objects stored in serialized files into live ones, in two phases. The read phase resolves
 * an instance identifier to a file and local identifier, opens the file on demand, produces the
 * object and fills it, and keeps it in an activation queue outside the object registry.
 * Integration then takes the objects from that queue, registers them and awakes them. Objects
 * referred to during a read are only given an address and are read later by a loop, so cycles need
 * no recursion. The main lock guards files and identifiers, the integration lock guards the queue,
 * and the main lock is taken first when both are held.
 */
#include "Runtime/Serialize/Persistent/PersistentManager.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <utility>
#include <climits>
#include <cstring>
#include <string>
#include <unordered_set>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Containers/DenseHashMap.h"
#include "Runtime/Containers/HashFunctions.h"
#include "Runtime/Serialize/Persistent/LoadProgress.h"
#include "Runtime/Serialize/Persistent/SerializedFile.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/File/AsyncReadManagerThreaded.h"
#include "Runtime/File/DataFileFailures.h"
#include "Runtime/File/FileVFS.h"
#include "Runtime/Serialize/Persistent/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/SerializationMetaFlags.h"
#include "Runtime/File/SerializationCaching/ResourceImage.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"

struct DestroyedFileIDs
{
    std::unordered_set<int64_t, std::hash<int64_t>, std::equal_to<>, stl_allocator<int64_t, kMemSerialization, 16>> ids;
};

// The identifier tables.
class Remapper
{
public:
    // Gives the same instance identifier for the same file and local identifier until the pair is
    // removed. It does not look into the file, so an identifier may be given to an object that
    // does not exist.
    int32_t GetOrGenerateMemoryID(const SerializedObjectIdentifier& identifier);
    bool InstanceIDToSerializedObjectIdentifier(int32_t instanceID, SerializedObjectIdentifier& out) const;
    void Remove(int32_t instanceID);
    void RemoveCompletePathID(int32_t serializedFileIndex, dynamic_array<int32_t>& removed);
    void GetAllLoadedObjectsAtPath(int32_t serializedFileIndex, std::set<int32_t>& out) const;
    bool IsSetup(int32_t instanceID) const { return m_InstanceIDToSerialized.count(instanceID) != 0; }

    // Scene loads number a file's objects from a fresh range without table
    // entries. False when the range does not fit in 32-bit identifiers.
    bool SetupPreallocatedRange(int32_t serializedFileIndex, int64_t highestLocalIdentifier);
    void ClearPreallocatedRange();
    int32_t GetPreallocatedFirst() const { return m_PreallocatedFirst; }

    // The highest instance identifier handed out so far. It moves in steps of 2, so identifiers
    // from these tables are even and positive; 0 is left to mean null.
    int32_t m_HighestMemoryID = 0;

private:
    template <class K, class V>
    using Map = std::map<K, V, std::less<K>, stl_allocator<std::pair<const K, V>, kMemSerialization, 16>>;
    // The two maps are inverses of each other: an entry is added to both and removed from both.
    // The first must sort by file index before local identifier, because the methods that handle a
    // whole file walk one contiguous stretch of it.
    Map<SerializedObjectIdentifier, int32_t> m_SerializedToInstanceID;
    Map<int32_t, SerializedObjectIdentifier> m_InstanceIDToSerialized;
    // The range of the scene now being loaded, both ends included. A file index of -1 means that
    // there is none.
    int32_t m_PreallocatedFirst = 0;
    int32_t m_PreallocatedLast = 0;
    int32_t m_PreallocatedFileIndex = -1;
};

// What is kept for one file index. The slot outlives its stream: a file may be closed and opened
// again, and the destroyed identifiers survive that unless the caller asks to forget them.
struct StreamNameSpace
{
    SerializedFile* stream = nullptr;
    int64_t highestID = 0;
    // Local identifiers destroyed from the file, so that they are not loaded
    // again; made on the first destroy. A hash set: scenes destroy objects by
    // the hundred thousand, and every load asks about each one.
    DestroyedFileIDs* destroyedObjects = nullptr;
};

// One object between its production and its integration. With loadStarted false it has only an
// address, handed out so that others can refer to it. With loadStarted true its contents are being
// read, and with completed true it may be integrated. The queue owns the object until it is taken
// out.
struct ThreadedAwakeData
{
    int32_t instanceID = 0;
    const TypeTree* oldType = nullptr;
    Object* object = nullptr;
    bool oldTypeChanged = false;
    bool completed = false;
    bool loadStarted = false;
};

struct PersistentManager::State
{
    using IntMap = std::map<int32_t, int32_t, std::less<int32_t>, stl_allocator<std::pair<const int32_t, int32_t>, kMemSerialization, 16>>;
    using ActivationQueue = dense_hash_map<int32_t, ThreadedAwakeData, InstanceIDHashFunctor>;

    // Deques: slots are added while references to others are held.
    std::deque<StreamNameSpace> m_Streams;
    // One map for each file. The first leads from a global file index to the number the file
    // itself uses for it, the second leads back. Number 0 is the file itself and number n is the
    // nth entry of its list of external files.
    std::deque<IntMap> m_GlobalToLocalNameSpace;
    std::deque<IntMap> m_LocalToGlobalNameSpace;
    Remapper m_Remapper;
    std::vector<std::pair<LudraStr, LudraStr>> m_PathRemap;
    std::set<LudraStr> m_MemoryLoadedOrCachedPaths;
    ActivationQueue m_ThreadedObjectActivationQueue;
};

namespace
{
// Null until a setter is installed; behaviours produced before that get no script assigned here.
std::atomic<BehaviourScriptSetter> gBehaviourScriptSetter{nullptr};

// The position is the image's slot number, which is compared with kStreamingResourceImage when
// files are opened, so the order of this list matters.
constexpr const char* kResourceImageExtensions[kResourceImageCount] = {"resG", "res", "resS"};

// External references name files by path; only paths inside the data folder
// (relative, without "..") and inside mounted archives are followed, so a
// file cannot make the engine open arbitrary device paths.
bool IsResolvableExternalPath(const LudraStr& path)
{
    std::string_view rest(path.data(), path.size());
    constexpr std::string_view kArchivePrefix = "archive:/";
    if (rest.substr(0, kArchivePrefix.size()) == kArchivePrefix)
        return !HasParentPathComponent(rest.substr(kArchivePrefix.size()));
    // An empty path passes. It gets a file index like any other, but opening it yields no stream,
    // so references through it find no object.
    return rest.empty() || IsContainedRelativePath(rest);
}

bool IsBuiltinResourcesPath(const LudraStr& path)
{
    return StrICmp(path.c_str(), "library/ludra default resources") == 0 ||
           StrICmp(path.c_str(), "library/ludra editor resources") == 0;
}

// The object was produced but never entered into the registry: its memory
// can go without the registry's destruction steps.
void FreeUnregisteredObject(Object* object)
{
    delete_object_internal_step2(object);
}

// What a file held is repaired before it awakes: the classes' consistency
// checks bring stored values into the ranges their awakening relies on.
void CheckAndAwakeLoadedObject(Object& object)
{
    object.CheckConsistency();
    object.AwakeFromLoad(kLoadedFromFileAwakeFromLoad);
}

// Points into memory that CleanupPersistentManager destroys and frees; null before start-up and
// after clean-up.
PersistentManager* gPersistentManager = nullptr;
}  // namespace

void SetBehaviourScriptFunction(BehaviourScriptSetter function)
{
    gBehaviourScriptSetter.store(function, std::memory_order_release);
}

// --- LoadProgress ---

void LoadProgress::AdvanceOnly()
{
    // Capped at itemCount, so that more calls than announced items cannot push the share past its
    // end.
    processedItems = std::min(processedItems + 1.0f, itemCount);
    if (progress == nullptr)
        return;
    // With 4 items and a total of 0.5, the third item gives 3 * 0.5 / 4 = 0.375. If the count then
    // grows to 8, the fourth gives 0.25, which is below the stored value and is not written. With
    // no items at all the whole share counts as done.
    const float value = itemCount == 0 ? totalProgress : std::min(processedItems * totalProgress / itemCount, totalProgress);
    if (value > progress->load(std::memory_order_relaxed))
        progress->store(value, std::memory_order_relaxed);
}

void LoadProgress::ItemProcessed(Object* object)
{
    // Reports the object only. Counting is separate because AdvanceOnly also runs for items that
    // are skipped and have no object to report.
    if (callback != nullptr)
        callback(object, userData);
}

// --- Remapper ---

int32_t Remapper::GetOrGenerateMemoryID(const SerializedObjectIdentifier& identifier)
{
    // A file index of -1 stands for no file, so the reference is null.
    if (identifier.serializedFileIndex == -1)
        return 0;
    // Objects of the scene being loaded get their identifier by arithmetic and leave no table
    // entry. With a first identifier of 10002, local identifier 3 becomes 10008. The lookup in the
    // other direction reverses this.
    if (identifier.serializedFileIndex == m_PreallocatedFileIndex)
    {
        const int64_t id = int64_t(m_PreallocatedFirst) + 2 * identifier.localIdentifierInFile;
        if (identifier.localIdentifierInFile < 0 || identifier.localIdentifierInFile > INT32_MAX || id > INT32_MAX)
            return 0;
        return int32_t(id);
    }
    auto it = m_SerializedToInstanceID.find(identifier);
    if (it != m_SerializedToInstanceID.end())
        return it->second;
    // Tested before the addition, so that the sum cannot leave the 32-bit range. Callers see 0,
    // the null reference.
    if (m_HighestMemoryID > INT32_MAX - 2)
    {
        ErrorString("No instance identifiers are left for objects of serialized files");
        return 0;
    }
    m_HighestMemoryID += 2;
    m_SerializedToInstanceID.emplace(identifier, m_HighestMemoryID);
    m_InstanceIDToSerialized.emplace(m_HighestMemoryID, identifier);
    return m_HighestMemoryID;
}

bool Remapper::InstanceIDToSerializedObjectIdentifier(int32_t instanceID, SerializedObjectIdentifier& out) const
{
    // The range is asked before the tables because its identifiers are not in them. 10008 in a
    // range that starts at 10002 gives (10008 - 10002) / 2 = 3.
    if (m_PreallocatedFileIndex != -1 && instanceID >= m_PreallocatedFirst && instanceID <= m_PreallocatedLast)
    {
        out.serializedFileIndex = m_PreallocatedFileIndex;
        out.localIdentifierInFile = (instanceID - m_PreallocatedFirst) / 2;
        return true;
    }
    auto it = m_InstanceIDToSerialized.find(instanceID);
    if (it == m_InstanceIDToSerialized.end())
    {
        // Also on failure the output is set to a defined value: no file, identifier 0.
        out.serializedFileIndex = -1;
        out.localIdentifierInFile = 0;
        return false;
    }
    out = it->second;
    return true;
}

void Remapper::Remove(int32_t instanceID)
{
    auto it = m_InstanceIDToSerialized.find(instanceID);
    if (it == m_InstanceIDToSerialized.end())
        return;
    // The reverse entry goes first, since its key is read from the entry that the next line
    // erases.
    m_SerializedToInstanceID.erase(it->second);
    m_InstanceIDToSerialized.erase(it);
}

void Remapper::RemoveCompletePathID(int32_t serializedFileIndex, dynamic_array<int32_t>& removed)
{
    SerializedObjectIdentifier first;
    first.serializedFileIndex = serializedFileIndex;
    // The smallest possible local identifier makes the search land on the file's first entry,
    // negative identifiers included.
    first.localIdentifierInFile = INT64_MIN;
    auto it = m_SerializedToInstanceID.lower_bound(first);
    while (it != m_SerializedToInstanceID.end() && it->first.serializedFileIndex == serializedFileIndex)
    {
        if (it->first.serializedFileIndex != serializedFileIndex)
            ErrorString("i->first.serializedFileIndex != serializedFileIndex");
        removed.push_back(it->second);
        // Both directions go together, and erase returns the next entry, so the walk goes on
        // without using a dead iterator.
        m_InstanceIDToSerialized.erase(it->second);
        it = m_SerializedToInstanceID.erase(it);
    }
}

void Remapper::GetAllLoadedObjectsAtPath(int32_t serializedFileIndex, std::set<int32_t>& out) const
{
    SerializedObjectIdentifier first;
    first.serializedFileIndex = serializedFileIndex;
    first.localIdentifierInFile = INT64_MIN;
    for (auto it = m_SerializedToInstanceID.lower_bound(first);
         it != m_SerializedToInstanceID.end() && it->first.serializedFileIndex == serializedFileIndex; ++it)
    {
        // An entry alone does not mean the object is loaded; identifiers are also given out for
        // mere references. Only those the registry can find are reported.
        if (Object::IDToPointer(it->second) != nullptr)
            out.insert(it->second);
    }
}

bool Remapper::SetupPreallocatedRange(int32_t serializedFileIndex, int64_t highestLocalIdentifier)
{
    // The range starts after the highest identifier in use. With 10000 in use and a highest local
    // identifier of 5, it runs from 10002 to 10012.
    const int64_t first = int64_t(m_HighestMemoryID) + 2;
    const int64_t last = first + 2 * highestLocalIdentifier;
    if (highestLocalIdentifier < 0 || highestLocalIdentifier > INT32_MAX || last > INT32_MAX)
        return false;
    // Moves past the whole range, gaps included, so that tables and later ranges cannot hand out
    // one of its identifiers again.
    m_HighestMemoryID = int32_t(last);
    m_PreallocatedFirst = int32_t(first);
    m_PreallocatedLast = int32_t(last);
    m_PreallocatedFileIndex = serializedFileIndex;
    return true;
}

void Remapper::ClearPreallocatedRange()
{
    // m_HighestMemoryID is not lowered here: objects numbered from the range are still alive and
    // keep their identifiers. After this those identifiers no longer lead back to a file.
    m_PreallocatedFirst = 0;
    m_PreallocatedLast = 0;
    m_PreallocatedFileIndex = -1;
}

// --- PersistentManager ---

PersistentManager::PersistentManager(int options, int cacheCount)
    : m_State(new State()), m_CacheCount(cacheCount), m_Options(options)
{
    // The hash map needs two keys that are not used by entries: one marks empty places, the other
    // erased ones. Both must be set before the map is used, and being negative they cannot meet
    // the positive identifiers the tables give out.
    m_State->m_ThreadedObjectActivationQueue.set_empty_key(-1);
    m_State->m_ThreadedObjectActivationQueue.set_deleted_key(-2);
    SetPersistentManagerInterface(this);
}

PersistentManager::~PersistentManager()
{
    // Another manager may have taken the interface since; only this one's own entry is withdrawn.
    if (GetPersistentManagerInterface() == this)
        SetPersistentManagerInterface(nullptr);
    for (size_t i = 0; i < m_State->m_Streams.size(); ++i)
        CloseStream(int32_t(i), true);
    // Objects still waiting here were not registered, so nothing else would free them.
    for (auto& [id, data] : m_State->m_ThreadedObjectActivationQueue)
        FreeUnregisteredObject(data.object);
    delete m_State;
}

int32_t PersistentManager::GetHighestMemoryID() const
{
    return m_State->m_Remapper.m_HighestMemoryID;
}

void PersistentManager::AddStream()
{
    // The three lists grow together, because one file index addresses all of them.
    m_State->m_Streams.emplace_back();
    m_State->m_GlobalToLocalNameSpace.emplace_back();
    m_State->m_LocalToGlobalNameSpace.emplace_back();
}

// The set is keyed by local identifier, so the answer does not depend on whether the file is open
// at the moment.
bool PersistentManager::IsDestroyed(const StreamNameSpace& nameSpace, int64_t fileID) const
{
    if (nameSpace.destroyedObjects == nullptr)
        return false;
    return nameSpace.destroyedObjects->ids.count(fileID) != 0;
}

// Opens the file on first use and returns the open one afterwards. The returned slot may have a
// null stream, which callers must test. A failed attempt leaves the slot empty, so the next call
// tries again. The index must be in range, and the caller holds the main lock.
StreamNameSpace& PersistentManager::GetStreamNameSpaceInternal(int32_t serializedFileIndex)
{
    StreamNameSpace& nameSpace = m_State->m_Streams[size_t(serializedFileIndex)];
    if (nameSpace.stream != nullptr)
        return nameSpace;
    const LudraStr path = PathIDToPathNameInternal(serializedFileIndex);
    if (path.empty())
        return nameSpace;
    const LudraStr absolute = RemapToAbsolutePath(path.c_str());
    if (!IsFileCreated(absolute.c_str()))
    {
        RecordDataFileFailure(absolute.c_str(), "missing");
        return nameSpace;
    }
    // Decided by the path as it was registered, not by the absolute one, which a remap may have
    // changed.
    const uint32_t options = IsBuiltinResourcesPath(path) ? uint32_t(kTransferBuiltinResources) : 0u;

    SerializedFile* file = SerializedFile::Create();
    nameSpace.stream = file;
    ResourceImageGroup images;
    for (int i = 0; i < kResourceImageCount; ++i)
    {
        // The images lie beside the file: for "level0" the last one tried is "level0.resS". Those
        // that do not exist leave their slot unset.
        const LudraStr imagePath = absolute + "." + kResourceImageExtensions[i];
        if (IsFileCreated(imagePath.c_str()))
            images.resourceImages[i] = new ResourceImage(imagePath.c_str(), i == kStreamingResourceImage);
    }
    if (file->InitializeRead(absolute.c_str(), images, kSerializedFileCacheBlockSize, size_t(m_CacheCount), options, 0, -1))
    {
        PostLoadStreamNameSpace(nameSpace, serializedFileIndex);
    }
    else
    {
        // Said once per attempt, so that a refused file never looks like an
        // empty one.
        ErrorString(std::string("The serialized file \"") + absolute.c_str() +
                    "\" could not be read: its header or object table is damaged, or its format is not one this "
                    "engine reads.");
        RecordDataFileFailure(absolute.c_str(), "unreadable: damaged header or object table, or a format this "
                                                "engine does not read");
        // Released and cleared together, so that later calls do not take the refused file for an
        // open one.
        file->Release();
        nameSpace.stream = nullptr;
    }
    return nameSpace;
}

// Builds the two number maps of a file that has just been opened. External files are numbered here
// but not opened; that happens when one of their objects is asked for.
void PersistentManager::PostLoadStreamNameSpace(StreamNameSpace& nameSpace, int32_t serializedFileIndex)
{
    SerializedFile& file = *nameSpace.stream;
    nameSpace.highestID = std::max(nameSpace.highestID, file.GetHighestID());
    const SerializedFile::ExternalRefs& externals = file.GetExternalRefs();
    for (size_t i = 0; i < externals.size(); ++i)
    {
        if (!IsResolvableExternalPath(externals[i].pathName))
        {
            WarningString(std::string("Ignoring a reference to a file outside the data folder: \"") +
                          externals[i].pathName.c_str() + "\" in \"" + file.GetPathName().c_str() + "\"");
            // The position is skipped, not closed up: with the second of three entries refused,
            // numbers 1 and 3 are mapped, and a reference through 2 resolves to null.
            continue;
        }
        const int32_t global = InsertFileIdentifierInternal(externals[i], true);
        m_State->m_GlobalToLocalNameSpace[size_t(serializedFileIndex)][global] = int32_t(i + 1);
        m_State->m_LocalToGlobalNameSpace[size_t(serializedFileIndex)][int32_t(i + 1)] = global;
    }
    // Written after the externals, so that a file which lists itself still gets number 0 for its
    // own index.
    m_State->m_GlobalToLocalNameSpace[size_t(serializedFileIndex)][serializedFileIndex] = 0;
    m_State->m_LocalToGlobalNameSpace[size_t(serializedFileIndex)][0] = serializedFileIndex;
}

std::string PersistentManager::UnavailableObjectText(const SerializedObjectIdentifier& identifier)
{
    const LudraStr path = PathIDToPathNameInternal(identifier.serializedFileIndex);
    const bool loaded = identifier.serializedFileIndex >= 0 &&
                        size_t(identifier.serializedFileIndex) < m_State->m_Streams.size() &&
                        m_State->m_Streams[size_t(identifier.serializedFileIndex)].stream != nullptr;
    return "object " + std::to_string(identifier.localIdentifierInFile) + " of \"" + path.c_str() + "\" (" +
           (loaded ? "the file has no such object" : "the file cannot be loaded") + ")";
}

// A file that was read but lacks an object another file refers to is as
// broken as one that cannot be read (that one has said so already).
void PersistentManager::RecordMissingObject(const SerializedObjectIdentifier& identifier)
{
    const bool loaded = identifier.serializedFileIndex >= 0 && size_t(identifier.serializedFileIndex) < m_State->m_Streams.size() &&
                        m_State->m_Streams[size_t(identifier.serializedFileIndex)].stream != nullptr;
    // Leaves only the case of an open file without the object; a file that failed to open was
    // recorded when that was tried.
    if (!loaded)
        return;
    const LudraStr path = PathIDToPathNameInternal(identifier.serializedFileIndex);
    RecordDataFileFailure(RemapToAbsolutePath(path.c_str()).c_str(),
                          "has no object " + std::to_string(identifier.localIdentifierInFile) + " that is referred to");
}

// Null covers several cases: an index out of range, a file that cannot be opened, an object the
// file lacks, and one destroyed since. Asking may open the file.
SerializedFile* PersistentManager::GetSerializedFileInternalIfObjectAvailable(int32_t serializedFileIndex, int64_t fileID)
{
    if (serializedFileIndex < 0 || size_t(serializedFileIndex) >= m_State->m_Streams.size())
        return nullptr;
    StreamNameSpace& nameSpace = GetStreamNameSpaceInternal(serializedFileIndex);
    if (nameSpace.stream == nullptr || !nameSpace.stream->IsAvailable(fileID) || IsDestroyed(nameSpace, fileID))
        return nullptr;
    return nameSpace.stream;
}

// Drops the file and its number maps, which are built anew when it is opened again. The identifier
// tables are not touched, so objects of the file keep their instance identifiers across a close.
void PersistentManager::CloseStream(int32_t serializedFileIndex, bool forgetDestroyed)
{
    StreamNameSpace& nameSpace = m_State->m_Streams[size_t(serializedFileIndex)];
    if (nameSpace.stream != nullptr)
    {
        nameSpace.stream->Release();
        nameSpace.stream = nullptr;
    }
    m_State->m_GlobalToLocalNameSpace[size_t(serializedFileIndex)].clear();
    m_State->m_LocalToGlobalNameSpace[size_t(serializedFileIndex)].clear();
    if (forgetDestroyed && nameSpace.destroyedObjects != nullptr)
    {
        delete nameSpace.destroyedObjects;
        nameSpace.destroyedObjects = nullptr;
    }
}

// --- Lookups ---

bool PersistentManager::InstanceIDToSerializedObjectIdentifier(int32_t instanceID, SerializedObjectIdentifier& out)
{
    Mutex::AutoLock lock(m_Mutex);
    return m_State->m_Remapper.InstanceIDToSerializedObjectIdentifier(instanceID, out);
}

LudraStr PersistentManager::GetAbsolutePathOfObject(int32_t instanceID)
{
    LudraStr path;
    {
        Mutex::AutoLock lock(m_Mutex);
        SerializedObjectIdentifier identifier;
        if (!m_State->m_Remapper.InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
            return LudraStr();
        path = PathIDToPathNameInternal(identifier.serializedFileIndex);
    }
    // The main lock has been released here; the remap table has a lock of its own.
    return path.empty() ? path : RemapToAbsolutePath(path.c_str());
}

int32_t PersistentManager::GetInstanceIDFromPathAndFileID(const char* path, int64_t fileID)
{
    Mutex::AutoLock lock(m_Mutex);
    SerializedObjectIdentifier identifier;
    // Registers the path if it is new. The file is neither opened nor asked whether it holds the
    // object.
    identifier.serializedFileIndex = InsertPathNameInternal(path, true);
    identifier.localIdentifierInFile = fileID;
    return m_State->m_Remapper.GetOrGenerateMemoryID(identifier);
}

int32_t PersistentManager::GetClassIDFromPathAndFileID(const char* path, int64_t fileID)
{
    Mutex::AutoLock lock(m_Mutex);
    const int32_t index = InsertPathNameInternal(path, true);
    // Opens the file if needed, unlike the lookup of an instance identifier above.
    SerializedFile* file = GetSerializedFileInternalIfObjectAvailable(index, fileID);
    return file != nullptr ? file->GetClassID(fileID) : -1;
}

int32_t PersistentManager::GetSerializedClassID(int32_t instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    SerializedObjectIdentifier identifier;
    if (!m_State->m_Remapper.InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
        return -1;
    SerializedFile* file =
        GetSerializedFileInternalIfObjectAvailable(identifier.serializedFileIndex, identifier.localIdentifierInFile);
    return file != nullptr ? file->GetClassID(identifier.localIdentifierInFile) : -1;
}

bool PersistentManager::IsObjectAvailable(int32_t instanceID)
{
    // An object read and waiting for its integration is there without its
    // file, which the load may have closed already: a game object's
    // consistency check asks this of each component before they integrate.
    {
        Mutex::AutoLock integrationLock(m_IntegrationMutex);
        auto it = m_State->m_ThreadedObjectActivationQueue.find(instanceID);
        if (it != m_State->m_ThreadedObjectActivationQueue.end() && it->second.completed)
            return true;
    }
    // The integration lock is released before this call takes the main lock. Holding it here would
    // reverse the order of the two locks and could deadlock with a loading thread.
    const int32_t classID = GetSerializedClassID(instanceID);
    if (classID == -1)
        return false;
    const Object::RTTI* rtti = Object::ClassIDToRTTI(classID);
    // A class that is unknown or abstract cannot be produced, so its object counts as unavailable
    // although the file has it.
    return rtti != nullptr && !rtti->isAbstract;
}

void PersistentManager::GetAllFileIDs(const char* path, dynamic_array<int64_t>& out)
{
    Mutex::AutoLock lock(m_Mutex);
    const int32_t index = InsertPathNameInternal(path, true);
    StreamNameSpace& nameSpace = GetStreamNameSpaceInternal(index);
    if (nameSpace.stream == nullptr)
        return;
    // Results are appended to the caller's list, which is not cleared, and objects destroyed from
    // the file are left out.
    dynamic_array<int64_t> all(kMemTempAlloc);
    nameSpace.stream->GetAllFileIDs(all);
    for (int64_t fileID : all)
    {
        if (!IsDestroyed(nameSpace, fileID))
            out.push_back(fileID);
    }
}

void PersistentManager::GetAllFileIDsAndClassIDsFromPath(const char* path, std::vector<int64_t>& fileIDs,
                                                         std::vector<int32_t>& classIDs)
{
    Mutex::AutoLock lock(m_Mutex);
    dynamic_array<int64_t> ids(kMemTempAlloc);
    // Takes the main lock a second time on the same thread, so the mutex has to be recursive.
    // Holding it over both calls keeps the file from being closed between them.
    GetAllFileIDs(path, ids);
    SerializedFile* file = GetSerializedFileInternal(path);
    for (int64_t fileID : ids)
    {
        fileIDs.push_back(fileID);
        classIDs.push_back(file != nullptr ? file->GetClassID(fileID) : -1);
    }
}

void PersistentManager::GetLoadedInstanceIDsAtPath(const char* path, std::set<int32_t>& out)
{
    Mutex::AutoLock lock(m_Mutex);
    // Asks without creating, so that a query about an unknown path does not register it.
    const int32_t index = InsertPathNameInternal(path, false);
    if (index != -1)
        m_State->m_Remapper.GetAllLoadedObjectsAtPath(index, out);
}

bool PersistentManager::IsStreamLoaded(const char* path)
{
    Mutex::AutoLock lock(m_Mutex);
    const int32_t index = InsertPathNameInternal(path, false);
    return index != -1 && m_State->m_Streams[size_t(index)].stream != nullptr;
}

bool PersistentManager::HasMemoryOrCachedSerializedFile(const char* path)
{
    Mutex::AutoLock lock(m_MemoryLoadedOrCachedPathsMutex);
    return m_State->m_MemoryLoadedOrCachedPaths.count(LudraStr(path)) != 0;
}

SerializedFile* PersistentManager::GetSerializedFileInternal(const char* path)
{
    // The caller holds the main lock. The result is null when the file cannot be opened, and it is
    // valid only until the stream is closed.
    const int32_t index = InsertPathNameInternal(path, true);
    return GetStreamNameSpaceInternal(index).stream;
}

bool PersistentManager::RemoveObjectsFromPath(const char* path)
{
    Mutex::AutoLock lock(m_Mutex);
    const int32_t index = InsertPathNameInternal(path, false);
    if (index == -1)
        return false;
    dynamic_array<int32_t> removed(kMemTempAlloc);
    // Forgets the pairing of identifiers and file only: the stream stays open and live objects are
    // not destroyed. A later request for the same objects gets new identifiers.
    m_State->m_Remapper.RemoveCompletePathID(index, removed);
    return true;
}

void PersistentManager::DoneLoadingManagers()
{
    {
        Mutex::AutoLock lock(m_Mutex);
        // Leaves the identifiers up to 10000 to what was loaded so far; the next one from the
        // tables is at least 10002. A higher value is kept.
        if (m_State->m_Remapper.m_HighestMemoryID < 10000)
            m_State->m_Remapper.m_HighestMemoryID = 10000;
    }
    Object::DoneLoadingManagers();
}

// Cuts an object's tie to its file. With kDestroyFromFile its local identifier is also noted as
// destroyed, so that the file does not bring it back. An identifier without a live object is
// handled too, but a live object that is not persistent is left alone.
void PersistentManager::MakeObjectUnpersistent(int32_t instanceID, int mode)
{
    Object* object = Object::IDToPointer(instanceID);
    if (object != nullptr && !object->IsPersistent())
        return;
    Mutex::AutoLock lock(m_Mutex);
    SerializedObjectIdentifier identifier;
    if (m_State->m_Remapper.InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
    {
        if (mode == kDestroyFromFile && identifier.serializedFileIndex >= 0 &&
            size_t(identifier.serializedFileIndex) < m_State->m_Streams.size())
        {
            // May open the file, but the note is kept in the slot even if that fails.
            StreamNameSpace& nameSpace = GetStreamNameSpaceInternal(identifier.serializedFileIndex);
            if (nameSpace.destroyedObjects == nullptr)
                nameSpace.destroyedObjects = new DestroyedFileIDs();
            nameSpace.destroyedObjects->ids.insert(identifier.localIdentifierInFile);
        }
        // Comes after the local identifier has been used; from here on the instance identifier
        // leads to no file.
        m_State->m_Remapper.Remove(instanceID);
    }
    if (object != nullptr)
        object->SetIsPersistent(false);
}

// --- Path remaps ---

namespace
{
struct InsensitiveLess
{
    // Must order paths just as the equality tests of the two users do, without regard to case, or
    // the binary search would miss entries.
    bool operator()(const std::pair<LudraStr, LudraStr>& entry, const char* path) const
    {
        return StrICmp(entry.first.c_str(), path) < 0;
    }
};
}  // namespace

void PersistentManager::SetPathRemap(const char* path, const char* replacement)
{
    // Set up at start-up, but lookups may run on the loading thread: the
    // table has its own lock.
    Mutex::AutoLock lock(m_PathRemapMutex);
    auto it = std::lower_bound(m_State->m_PathRemap.begin(), m_State->m_PathRemap.end(), path, InsensitiveLess());
    const bool found = it != m_State->m_PathRemap.end() && StrICmp(it->first.c_str(), path) == 0;
    // A null or empty replacement removes the entry, and does nothing if there is none.
    if (replacement == nullptr || replacement[0] == '\0')
    {
        if (found)
            m_State->m_PathRemap.erase(it);
        return;
    }
    // Inserted at the place the search returned, which keeps the table sorted. A path that already
    // has an entry keeps the one it has.
    if (!found)
        m_State->m_PathRemap.insert(it, std::make_pair(LudraStr(path), LudraStr(replacement)));
}

LudraStr PersistentManager::RemapToAbsolutePath(const char* path)
{
    {
        Mutex::AutoLock lock(m_PathRemapMutex);
        auto it = std::lower_bound(m_State->m_PathRemap.begin(), m_State->m_PathRemap.end(), path, InsensitiveLess());
        // A replacement is returned as it was given; only paths without one go through the general
        // conversion.
        if (it != m_State->m_PathRemap.end() && StrICmp(it->first.c_str(), path) == 0)
            return it->second;
    }
    return PathToAbsolutePath(path);
}

// --- File references ---

namespace
{
// A reference that resolves to nothing reads as null, as it always has; it is
// no longer silent. The first few are named, the rest only counted, so that a
// badly damaged folder does not flood the console.
constexpr int kNamedUnresolvedReferences = 5;
std::atomic<int> g_UnresolvedReferences {0};

// Takes the text as a function: past the first few it is never built.
template <class Text>
void WarnUnresolvedReference(Text&& what)
{
    // Each caller gets its own number from the atomic increment. 1 to 5 are named, 6 prints the
    // closing notice, and from 7 on they are only counted.
    const int n = ++g_UnresolvedReferences;
    if (n <= kNamedUnresolvedReferences)
        WarningString("A reference cannot be resolved and reads as null: " + what());
    else if (n == kNamedUnresolvedReferences + 1)
        WarningString("More references cannot be resolved and read as null; they are counted, not listed");
}
}  // namespace

int PersistentManager::GetUnresolvedReferenceCount()
{
    return g_UnresolvedReferences.load();
}

void PersistentManager::LocalSerializedObjectIdentifierToInstanceIDInternal(const LocalSerializedObjectIdentifier& local,
                                                                           int32_t& instanceID)
{
    // Uses the file that is being read. Outside a read that is -1, and the reference then comes
    // out as null.
    LocalSerializedObjectIdentifierToInstanceIDInternal(m_ActiveNameSpace, local, instanceID);
}

void PersistentManager::LocalSerializedObjectIdentifierToInstanceIDInternal(int32_t nameSpace,
                                                                           const LocalSerializedObjectIdentifier& local,
                                                                           int32_t& instanceID)
{
    // Set first, so that each early return below leaves a null reference.
    instanceID = 0;
    // Local identifier 0 is an ordinary null reference and gives no warning.
    if (local.localIdentifierInFile == 0)
        return;
    // External number 0 means the file itself, which needs no map.
    int32_t global = nameSpace;
    if (local.localSerializedFileIndex != 0)
    {
        if (nameSpace < 0 || size_t(nameSpace) >= m_State->m_LocalToGlobalNameSpace.size())
            return;
        const State::IntMap& map = m_State->m_LocalToGlobalNameSpace[size_t(nameSpace)];
        auto it = map.find(local.localSerializedFileIndex);
        if (it == map.end())
        {
            WarnUnresolvedReference([&] {
                return "object " + std::to_string(local.localIdentifierInFile) + " of external file " +
                       std::to_string(local.localSerializedFileIndex) + ", which \"" +
                       PathIDToPathNameInternal(nameSpace).c_str() + "\" does not list";
            });
            RecordDataFileFailure(RemapToAbsolutePath(PathIDToPathNameInternal(nameSpace).c_str()).c_str(),
                                  "refers to an external file it does not list");
            return;
        }
        global = it->second;
    }
    SerializedObjectIdentifier identifier;
    identifier.serializedFileIndex = global;
    identifier.localIdentifierInFile = local.localIdentifierInFile;
    // Whether the object exists is not asked here. One that is missing is noticed when it is
    // preallocated or read.
    instanceID = m_State->m_Remapper.GetOrGenerateMemoryID(identifier);
}

// The way back, for writing: expresses an object as an external file number and local identifier,
// as seen from the file being written. Both are 0, a null reference, if the object belongs to no
// file or no file is being written.
void PersistentManager::InstanceIDToLocalSerializedObjectIdentifierInternal(int32_t instanceID,
                                                                           LocalSerializedObjectIdentifier& out)
{
    out.localSerializedFileIndex = 0;
    out.localIdentifierInFile = 0;
    SerializedObjectIdentifier identifier;
    if (instanceID == 0 || !m_State->m_Remapper.InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
        return;
    const int32_t space = m_ActiveWriteNameSpace;
    if (space < 0 || size_t(space) >= m_State->m_GlobalToLocalNameSpace.size())
        return;
    State::IntMap& globalToLocal = m_State->m_GlobalToLocalNameSpace[size_t(space)];
    auto it = globalToLocal.find(identifier.serializedFileIndex);
    int32_t localIndex = 0;
    if (it != globalToLocal.end())
    {
        localIndex = it->second;
    }
    else
    {
        SerializedFile* file = GetStreamNameSpaceInternal(space).stream;
        if (file == nullptr)
            return;
        // The file does not list the target yet, so it is added at the end. The new number is the
        // length of the list: after two entries the new one is 3, in line with the numbers given
        // when a file is opened.
        file->AddExternalRef(PathIDToFileIdentifierInternal(identifier.serializedFileIndex));
        localIndex = int32_t(file->GetExternalRefs().size());
        // Both maps must learn the new number, or the next reference to the same file would add a
        // second entry.
        globalToLocal[identifier.serializedFileIndex] = localIndex;
        m_State->m_LocalToGlobalNameSpace[size_t(space)][localIndex] = identifier.serializedFileIndex;
    }
    out.localSerializedFileIndex = localIndex;
    out.localIdentifierInFile = identifier.localIdentifierInFile;
}

void PersistentManager::InstanceIDToLocalSerializedObjectIdentifier(int32_t instanceID,
                                                                    LocalSerializedObjectIdentifier& out)
{
    Mutex::AutoLock lock(m_Mutex);
    InstanceIDToLocalSerializedObjectIdentifierInternal(instanceID, out);
}

int32_t PersistentManager::LocalSerializedObjectIdentifierToInstanceID(const LocalSerializedObjectIdentifier& local)
{
    Mutex::AutoLock lock(m_Mutex);
    int32_t instanceID = 0;
    // Gives a useful result only on a thread that is inside a read, since the reference is
    // resolved against the file being read.
    LocalSerializedObjectIdentifierToInstanceIDInternal(local, instanceID);
    return instanceID;
}

// --- Streams ---

bool PersistentManager::LoadFileStream(const char* path, const char* hostPath, uint32_t options, uint32_t startOffset,
                                       int64_t availableLength)
{
    Mutex::AutoLock lock(m_Mutex);
    const int32_t index = InsertPathNameInternal(path, true);
    StreamNameSpace& nameSpace = m_State->m_Streams[size_t(index)];
    // A second load is refused instead of replacing the stream, which others may be using.
    if (nameSpace.stream != nullptr)
    {
        ErrorString("Tryng to load a stream which is already loaded.");
        return false;
    }
    if (!IsFileCreated(hostPath))
        return false;
    SerializedFile* file = SerializedFile::Create();
    if (!file->InitializeRead(hostPath, ResourceImageGroup(), kSerializedFileCacheBlockSize, size_t(m_CacheCount),
                              options, startOffset, availableLength))
    {
        file->Release();
        return false;
    }
    // Keeps UnloadNonDirtyStreams from closing it. The file may have been opened from another host
    // path or at an offset, and opening it again by its registered path alone would not find it.
    file->SetKeptOpen(true);
    nameSpace.stream = file;
    PostLoadStreamNameSpace(nameSpace, index);
    Mutex::AutoLock pathsLock(m_MemoryLoadedOrCachedPathsMutex);
    m_State->m_MemoryLoadedOrCachedPaths.insert(LudraStr(path));
    return true;
}

bool PersistentManager::UnloadStream(const char* path, bool forgetDestroyed)
{
    Mutex::AutoLock lock(m_Mutex);
    const int32_t index = InsertPathNameInternal(path, false);
    if (index == -1)
        return false;
    // Closes the file even if it is marked to be kept open. Instance identifiers of its objects
    // remain.
    CloseStream(index, forgetDestroyed);
    Mutex::AutoLock pathsLock(m_MemoryLoadedOrCachedPathsMutex);
    m_State->m_MemoryLoadedOrCachedPaths.erase(LudraStr(path));
    return true;
}

void PersistentManager::UnloadNonDirtyStreams()
{
    Mutex::AutoLock lock(m_Mutex);
    int closed = 0;
    int left = 0;
    for (size_t i = 0; i < m_State->m_Streams.size(); ++i)
    {
        StreamNameSpace& nameSpace = m_State->m_Streams[i];
        if (nameSpace.stream == nullptr)
            continue;
        // A file counts as dirty when objects have been destroyed from it.
        const bool dirty = nameSpace.destroyedObjects != nullptr && !nameSpace.destroyedObjects->ids.empty();
        if (nameSpace.stream->IsKeptOpen() || dirty)
        {
            ++left;
            continue;
        }
        CloseStream(int32_t(i), false);
        ++closed;
    }
    printf_console("Unloading %d Unused Serialized files (Serialized files now loaded: %d)\n", closed, left);
}

// --- Read phase ---

Object* PersistentManager::ProduceObjectInternal(int32_t serializedFileIndex, SerializedFile& file, int64_t fileID,
                                                 int32_t instanceID)
{
    int32_t classID = 0;
    LocalSerializedObjectIdentifier script;
    MemLabelId label = kMemBaseObject;
    // The class, the script and the memory label come from the file's object table, so the object
    // can be produced before its contents are read.
    if (!file.GetProduceData(fileID, classID, script, label))
        return nullptr;
    // Registration is deferred: until integration the object is found through the activation queue
    // and not through the registry.
    Object* object = Object::Produce(classID, instanceID, label, kCreateDeferRegistration);
    if (object == nullptr)
    {
        ErrorString("Could not produce class with ID " + std::to_string(classID));
        return nullptr;
    }
    if (script.localIdentifierInFile != 0 && Object::IsDerivedFromClassID(classID, ClassID_KeltoBehaviour))
    {
        int32_t scriptInstanceID = 0;
        // Resolved against the file passed in and not the active one, because an object of one
        // file may be preallocated while another file is being read.
        LocalSerializedObjectIdentifierToInstanceIDInternal(serializedFileIndex, script, scriptInstanceID);
        if (BehaviourScriptSetter setter = gBehaviourScriptSetter.load(std::memory_order_acquire))
            setter(*object, scriptInstanceID);
    }
    return object;
}

// Returns the waiting object for an identifier or produces it and adds it, so that one identifier
// has one address however many objects refer to it. loadStarted is true when the caller will read
// the contents right away; it is only ever raised here. If production fails, no entry is added and
// the result is null.
Object* PersistentManager::CreateThreadActivationQueueEntry(int32_t serializedFileIndex, SerializedFile& file,
                                                            int64_t fileID, int32_t instanceID, bool loadStarted)
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    auto it = m_State->m_ThreadedObjectActivationQueue.find(instanceID);
    if (it != m_State->m_ThreadedObjectActivationQueue.end())
    {
        if (loadStarted)
            it->second.loadStarted = true;
        return it->second.object;
    }
    Object* object = ProduceObjectInternal(serializedFileIndex, file, fileID, instanceID);
    if (object == nullptr)
        return nullptr;
    ThreadedAwakeData data;
    data.instanceID = instanceID;
    data.object = object;
    data.loadStarted = loadStarted;
    m_State->m_ThreadedObjectActivationQueue.insert(std::make_pair(instanceID, data));
    return object;
}

void PersistentManager::PostReadActivationQueue(int32_t instanceID, const TypeTree* oldType, bool didTypeTreeChange)
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    auto it = m_State->m_ThreadedObjectActivationQueue.find(instanceID);
    if (it == m_State->m_ThreadedObjectActivationQueue.end())
        return;
    // The part of awakening that may run on the loading thread. It comes before completed is set,
    // so that integration cannot take the object earlier.
    it->second.object->AwakeFromLoadThreaded();
    it->second.oldType = oldType;
    it->second.oldTypeChanged = didTypeTreeChange;
    it->second.completed = true;
}

Object* PersistentManager::ReadObjectThreaded(int32_t instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    {
        Mutex::AutoLock integrationLock(m_IntegrationMutex);
        auto it = m_State->m_ThreadedObjectActivationQueue.find(instanceID);
        // A started object is returned even if its read has not finished. This ends cycles: when A
        // and B refer to each other, the second request for A gets its address instead of another
        // read.
        if (it != m_State->m_ThreadedObjectActivationQueue.end() && it->second.loadStarted)
            return it->second.object;
    }
    SerializedObjectIdentifier identifier;
    if (!m_State->m_Remapper.InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
        return nullptr;
    SerializedFile* file =
        GetSerializedFileInternalIfObjectAvailable(identifier.serializedFileIndex, identifier.localIdentifierInFile);
    if (file == nullptr)
    {
        WarnUnresolvedReference([&] { return UnavailableObjectText(identifier); });
        RecordMissingObject(identifier);
        return nullptr;
    }
    Object* object = CreateThreadActivationQueueEntry(identifier.serializedFileIndex, *file,
                                                      identifier.localIdentifierInFile, instanceID, true);
    if (object == nullptr)
        return nullptr;
    const TypeTree* oldType = nullptr;
    bool changed = false;
    // References in the contents are numbered as this file sees them, so it has to be the active
    // one for exactly the length of the read.
    m_ActiveNameSpace = identifier.serializedFileIndex;
    file->ReadObject(identifier.localIdentifierInFile, kCreateDeferRegistration, true, &oldType, &changed, *object);
    m_ActiveNameSpace = -1;
    PostReadActivationQueue(instanceID, oldType, changed);
    return object;
}

// Gives an address for a reference without reading the object. A live object is preferred, then a
// waiting one; otherwise an empty object is queued with loadStarted false, and
// LoadRemainingPreallocatedObjectsInternal fills it later.
Object* PersistentManager::PreallocateObjectThreaded(int32_t instanceID)
{
    // The main lock first, as everywhere: a thread that does not hold it yet
    // must not wait for it while holding the integration lock.
    Mutex::AutoLock lock(m_Mutex);
    Mutex::AutoLock integrationLock(m_IntegrationMutex);
    if (Object* live = Object::IDToPointer(instanceID))
        return live;
    auto it = m_State->m_ThreadedObjectActivationQueue.find(instanceID);
    if (it != m_State->m_ThreadedObjectActivationQueue.end())
        return it->second.object;
    SerializedObjectIdentifier identifier;
    if (!m_State->m_Remapper.InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
        return nullptr;
    SerializedFile* file =
        GetSerializedFileInternalIfObjectAvailable(identifier.serializedFileIndex, identifier.localIdentifierInFile);
    if (file == nullptr)
    {
        WarnUnresolvedReference([&] { return UnavailableObjectText(identifier); });
        RecordMissingObject(identifier);
        return nullptr;
    }
    return CreateThreadActivationQueueEntry(identifier.serializedFileIndex, *file, identifier.localIdentifierInFile,
                                            instanceID, false);
}

// Reads all objects that so far have only an address. Each read may add further ones, so the queue
// is searched again until a pass finds none: if A refers to B and B to C, B is read in the first
// pass and C in the second.
void PersistentManager::LoadRemainingPreallocatedObjectsInternal()
{
    dynamic_array<int32_t> pending(kMemTempAlloc);
    pending.reserve(100);
    while (true)
    {
        pending.clear();
        {
            Mutex::AutoLock integrationLock(m_IntegrationMutex);
            // The identifiers are copied out first, since reading inserts into the map and would
            // invalidate this iteration.
            for (auto& [id, data] : m_State->m_ThreadedObjectActivationQueue)
            {
                if (!data.loadStarted)
                    pending.push_back(id);
            }
        }
        if (pending.empty())
            return;
        for (int32_t id : pending)
        {
            if (ReadObjectThreaded(id) != nullptr)
                continue;
            // Its file went away since it was given an address: drop it, or
            // this loop would never end.
            Mutex::AutoLock integrationLock(m_IntegrationMutex);
            auto it = m_State->m_ThreadedObjectActivationQueue.find(id);
            // The entry is looked up again, because the lock was not held in this function during
            // the read and insertions may have moved it.
            if (it != m_State->m_ThreadedObjectActivationQueue.end() && !it->second.loadStarted)
            {
                Object* object = it->second.object;
                m_State->m_ThreadedObjectActivationQueue.erase(it);
                FreeUnregisteredObject(object);
            }
        }
    }
}

void PersistentManager::LoadObjectsThreaded(const int32_t* instanceIDs, int count, LoadProgress& progress)
{
    if (count <= 0)
        return;
    Mutex::AutoLock lock(m_Mutex);
    dynamic_array<int32_t> ids(kMemTempAlloc);
    // A copy, because the check below overwrites identifiers with 0 and the caller's array is
    // constant.
    ids.assign(instanceIDs, instanceIDs + count);
    CheckInstanceIDsLoaded(ids.data(), count);
    for (int32_t instanceID : ids)
    {
        // Counted before the tests, so that skipped items move the progress as well.
        progress.AdvanceOnly();
        if (instanceID == 0)
            continue;
        SerializedObjectIdentifier identifier;
        if (!m_State->m_Remapper.InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
            continue;
        SerializedFile* file =
            GetSerializedFileInternalIfObjectAvailable(identifier.serializedFileIndex, identifier.localIdentifierInFile);
        if (file == nullptr)
            continue;
        Object* object = CreateThreadActivationQueueEntry(identifier.serializedFileIndex, *file,
                                                          identifier.localIdentifierInFile, instanceID, true);
        if (object == nullptr)
            continue;
        const TypeTree* oldType = nullptr;
        bool changed = false;
        m_ActiveNameSpace = identifier.serializedFileIndex;
        file->ReadObject(identifier.localIdentifierInFile, kCreateDeferRegistration, true, &oldType, &changed, *object);
        PostReadActivationQueue(instanceID, oldType, changed);
        m_ActiveNameSpace = -1;
        progress.ItemProcessed(object);
    }
    // Reads what the loaded objects refer to, and also requested objects that were already waiting
    // unread and were therefore set to 0 above.
    LoadRemainingPreallocatedObjectsInternal();
}

// Loads the given objects of a file, or with a count of -1 all that were not destroyed from it,
// and writes their instance identifiers to instanceIDs. Returns 0 on success and 1 if the file
// cannot be opened or a scene's identifiers do not fit. Single objects that cannot be produced are
// skipped without failing the load.
int PersistentManager::LoadFileCompletelyThreaded(const char* path, int64_t* fileIDs, int32_t* instanceIDs, int count,
                                                  bool loadScene, LoadProgress& progress)
{
    Mutex::AutoLock lock(m_Mutex);
    const int32_t index = InsertPathNameInternal(path, true);
    StreamNameSpace& nameSpace = GetStreamNameSpaceInternal(index);
    if (nameSpace.stream == nullptr)
        return 1;
    SerializedFile& file = *nameSpace.stream;

    dynamic_array<int64_t> ownFileIDs(kMemTempAlloc);
    dynamic_array<int32_t> ownInstanceIDs(kMemTempAlloc);
    if (count == -1)
    {
        dynamic_array<int64_t> all(kMemTempAlloc);
        file.GetAllFileIDs(all);
        for (int64_t fileID : all)
        {
            if (!IsDestroyed(nameSpace, fileID))
                ownFileIDs.push_back(fileID);
        }
        count = int(ownFileIDs.size());
        // The caller could not know this number beforehand, so it is added to the progress now.
        progress.itemCount += float(count);
        ownInstanceIDs.resize_initialized(size_t(count), 0);
        fileIDs = ownFileIDs.data();
        instanceIDs = ownInstanceIDs.data();
    }

    if (loadScene)
    {
        if (count > 0)
        {
            // The range is 2 * (highest local identifier) wide: refuse files
            // whose identifiers would leave the 32-bit identifier space.
            int64_t highest = 0;
            for (int i = 0; i < count; ++i)
            {
                if (fileIDs[i] < 0 || fileIDs[i] > INT32_MAX)
                {
                    // -1 marks a local identifier that cannot be numbered; the test after the loop
                    // refuses the whole file.
                    highest = -1;
                    break;
                }
                highest = std::max(highest, fileIDs[i]);
            }
            if (highest < 0 || !m_State->m_Remapper.SetupPreallocatedRange(index, highest))
            {
                ErrorString(std::string("The scene file \"") + path +
                            "\" holds local identifiers too large to number its objects");
                RecordDataFileFailure(RemapToAbsolutePath(path).c_str(),
                                      "holds local identifiers too large to number its objects");
                return 1;
            }
            const int64_t first = m_State->m_Remapper.GetPreallocatedFirst();
            // The same formula as in the Remapper, so references among the scene's objects resolve
            // to these very identifiers. With a first of 10002, local identifier 7 becomes 10016.
            for (int i = 0; i < count; ++i)
                instanceIDs[i] = int32_t(first + 2 * fileIDs[i]);
        }
    }
    else
    {
        for (int i = 0; i < count; ++i)
        {
            SerializedObjectIdentifier identifier;
            identifier.serializedFileIndex = index;
            identifier.localIdentifierInFile = fileIDs[i];
            instanceIDs[i] = m_State->m_Remapper.GetOrGenerateMemoryID(identifier);
        }
        // Objects already live or waiting are set to 0 and skipped below. A scene needs no such
        // check, as its range is fresh.
        CheckInstanceIDsLoaded(instanceIDs, count);
    }

    // Script records are read before everything else of the file: a script
    // behaviour binds its record while it is read, and a record still unread
    // then could not be loaded from inside that read.
    m_ActiveNameSpace = index;
    for (const bool scripts : {true, false})
    {
        for (int i = 0; i < count; ++i)
        {
            // Each object passes this test in exactly one of the two rounds, so it is read and
            // counted once.
            if ((file.GetClassID(fileIDs[i]) == ClassID_KeltoScript) != scripts)
                continue;
            progress.AdvanceOnly();
            if (instanceIDs[i] == 0)
                continue;
            Object* object = CreateThreadActivationQueueEntry(index, file, fileIDs[i], instanceIDs[i], true);
            if (object == nullptr)
                continue;
            const TypeTree* oldType = nullptr;
            bool changed = false;
            file.ReadObject(fileIDs[i], kCreateDeferRegistration, !loadScene, &oldType, &changed, *object);
            PostReadActivationQueue(instanceIDs[i], oldType, changed);
            progress.ItemProcessed(object);
        }
    }
    m_ActiveNameSpace = -1;
    LoadRemainingPreallocatedObjectsInternal();
    // Only after the remaining objects have been read: finding their place in the file still
    // depends on the range.
    if (loadScene)
        m_State->m_Remapper.ClearPreallocatedRange();
    return 0;
}

void PersistentManager::CheckInstanceIDsLoaded(int32_t* instanceIDs, int count)
{
    {
        Mutex::AutoLock integrationLock(m_IntegrationMutex);
        dynamic_array<int32_t> waiting(kMemTempAlloc);
        waiting.reserve(m_State->m_ThreadedObjectActivationQueue.size());
        for (auto& [id, data] : m_State->m_ThreadedObjectActivationQueue)
            waiting.push_back(id);
        // Sorted once for the binary searches below. With 12 and 20 waiting, a request for 10, 12,
        // 14 becomes 10, 0, 14; the registry then does the same for live objects.
        std::sort(waiting.begin(), waiting.end());
        for (int i = 0; i < count; ++i)
        {
            if (std::binary_search(waiting.begin(), waiting.end(), instanceIDs[i]))
                instanceIDs[i] = 0;
        }
    }
    Object::CheckInstanceIDsLoaded(instanceIDs, count);
}

Object* PersistentManager::GetFromActivationQueue(int32_t instanceID)
{
    Mutex::AutoLock integrationLock(m_IntegrationMutex);
    auto it = m_State->m_ThreadedObjectActivationQueue.find(instanceID);
    // Also returns objects whose contents are not read yet; use it for the address only.
    return it != m_State->m_ThreadedObjectActivationQueue.end() ? it->second.object : nullptr;
}

Object* PersistentManager::GetPartiallyLoadedObject(int32_t instanceID)
{
    Mutex::AutoLock integrationLock(m_IntegrationMutex);
    auto it = m_State->m_ThreadedObjectActivationQueue.find(instanceID);
    // Returns only objects whose read has finished, though they are not yet registered or awoken.
    return it != m_State->m_ThreadedObjectActivationQueue.end() && it->second.completed ? it->second.object : nullptr;
}

size_t PersistentManager::GetActivationQueueSize()
{
    Mutex::AutoLock integrationLock(m_IntegrationMutex);
    return m_State->m_ThreadedObjectActivationQueue.size();
}

// --- Integration ---

Object* PersistentManager::IntegrateObjectAndUnlockIntegrationMutexInternal(int32_t instanceID)
{
    // The caller must hold the integration lock, and it is released on both ways out.
    auto it = m_State->m_ThreadedObjectActivationQueue.find(instanceID);
    if (it == m_State->m_ThreadedObjectActivationQueue.end() || !it->second.completed)
    {
        m_IntegrationMutex.Unlock();
        return nullptr;
    }
    Object* object = it->second.object;
    m_State->m_ThreadedObjectActivationQueue.erase(it);
    // Registered before the lock is released, so that another thread finds the object in the queue
    // or in the registry and not in neither.
    Object::RegisterInstanceID(object);
    m_IntegrationMutex.Unlock();
    // Awakening runs without the integration lock held by this method, since it may ask for other
    // objects.
    CheckAndAwakeLoadedObject(*object);
    return object;
}

Object* PersistentManager::ReadObject(int32_t instanceID, AwakeFromLoadMode)
{
    m_IntegrationMutex.Lock();
    // The object may have been read ahead on a loading thread; then it only has to be integrated.
    if (Object* integrated = IntegrateObjectAndUnlockIntegrationMutexInternal(instanceID))
        return integrated;

    Mutex::AutoLock lock(m_Mutex);
    // The reading methods hold the main lock for as long as a file is active. Having that lock and
    // seeing an active file therefore means that this same thread is inside a read.
    if (m_ActiveNameSpace != -1)
    {
        ErrorString("Recursive Serialization is not supported. You can't dereference a PPtr while loading. "
                    "(Constructors of script classes may not load objects either eg. "
                    "EditorGUIUtility.TextContent should be moved to OnEnable. See stacktrace.)");
        return nullptr;
    }
    Object* object = ReadObjectThreaded(instanceID);
    // The references of the new object were only given addresses; this reads them and awakes all
    // that is waiting.
    if (object != nullptr)
        LoadAndIntegrateAllPreallocatedObjects();
    return object;
}

// Hands all waiting objects over and empties the queue. Nothing tests whether they were read, so
// the remaining ones must have been loaded before. The objects are then in neither queue nor
// registry until the receiver registers them.
void PersistentManager::ExtractAwakeFromLoadQueue(AwakeFromLoadQueue& queue)
{
    Mutex::AutoLock integrationLock(m_IntegrationMutex);
    queue.Reserve(m_State->m_ThreadedObjectActivationQueue.size());
    for (auto& [id, data] : m_State->m_ThreadedObjectActivationQueue)
        queue.Add(*data.object, data.oldType, data.oldTypeChanged);
    m_State->m_ThreadedObjectActivationQueue.clear();
}

void PersistentManager::ExtractAwakeFromLoadQueue(const int32_t* instanceIDs, int count, AwakeFromLoadQueue& queue)
{
    Mutex::AutoLock integrationLock(m_IntegrationMutex);
    for (int i = 0; i < count; ++i)
    {
        auto it = m_State->m_ThreadedObjectActivationQueue.find(instanceIDs[i]);
        // Identifiers that are not waiting are passed over, so the list may hold zeros or objects
        // integrated earlier.
        if (it == m_State->m_ThreadedObjectActivationQueue.end())
            continue;
        queue.Add(*it->second.object, it->second.oldType, it->second.oldTypeChanged);
        m_State->m_ThreadedObjectActivationQueue.erase(it);
    }
}

void PersistentManager::ExtractTimeSliceAwakeFromLoadQueue(dynamic_array<int32_t>& queue)
{
    Mutex::AutoLock integrationLock(m_IntegrationMutex);
    // Only lists the identifiers; the entries stay and are taken out later one by one or in
    // groups.
    for (auto& [id, data] : m_State->m_ThreadedObjectActivationQueue)
        queue.push_back(id);
}

void PersistentManager::IntegrateAllThreadedObjects()
{
    AwakeFromLoadQueue queue(kMemTempAlloc);
    ExtractAwakeFromLoadQueue(queue);
    // All are registered before the first awakes, so that objects of one load can find each other
    // in any order.
    queue.RegisterObjectInstanceIDs();
    queue.PersistentManagerAwakeFromLoad();
}

void PersistentManager::LoadAndIntegrateAllPreallocatedObjects()
{
    Mutex::AutoLock lock(m_Mutex);
    Mutex::AutoLock integrationLock(m_IntegrationMutex);
    // Awakening may bring new objects into the queue, so one round may not be enough.
    while (!m_State->m_ThreadedObjectActivationQueue.empty())
    {
        LoadRemainingPreallocatedObjectsInternal();
        IntegrateAllThreadedObjects();
    }
}

// Reads an object's contents again into the same live object, so pointers to it stay good. It does
// not pass through the activation queue. Returns false if the object has no file or its file no
// longer offers it.
bool PersistentManager::ReloadFromDisk(Object* object)
{
    Mutex::AutoLock lock(m_Mutex);
    SerializedObjectIdentifier identifier;
    if (!m_State->m_Remapper.InstanceIDToSerializedObjectIdentifier(object->GetInstanceID(), identifier))
    {
        ErrorString("Trying to reload asset from disk that is not stored on disk");
        return false;
    }
    SerializedFile* file =
        GetSerializedFileInternalIfObjectAvailable(identifier.serializedFileIndex, identifier.localIdentifierInFile);
    if (file == nullptr)
    {
        ErrorString("Trying to reload asset but can't find object on disk");
        return false;
    }
    m_ActiveNameSpace = identifier.serializedFileIndex;
    file->ReadObject(identifier.localIdentifierInFile, kCreateDeferRegistration, true, nullptr, nullptr, *object);
    object->AwakeFromLoadThreaded();
    // Cleared before the awakening, which may load other objects: ReadObject refuses while a file
    // is active.
    m_ActiveNameSpace = -1;
    CheckAndAwakeLoadedObject(*object);
    // The new contents may refer to objects not loaded before, which have only an address so far.
    LoadAndIntegrateAllPreallocatedObjects();
    return true;
}

// --- The one manager ---

PersistentManager& GetPersistentManager()
{
    // Must not be called before start-up has set the manager or after clean-up;
    // GetPersistentManagerPtr can be tested for null.
    return *gPersistentManager;
}

PersistentManager* GetPersistentManagerPtr()
{
    return gPersistentManager;
}

void CleanupPersistentManager()
{
    if (gPersistentManager != nullptr)
    {
        // The manager was built in place, so its destructor is called by hand and the memory goes
        // back to the allocator with the label it was taken with.
        gPersistentManager->~PersistentManager();
        free_alloc_internal(gPersistentManager, kMemManager);
    }
    gPersistentManager = nullptr;
    // Runs even without a manager, and after the manager's destructor has released its files.
    CleanupAsyncReadManager();
}

void SetPersistentManagerForInit(PersistentManager* manager)
{
    // Takes over the pointer without destroying an earlier manager.
    gPersistentManager = manager;
}
