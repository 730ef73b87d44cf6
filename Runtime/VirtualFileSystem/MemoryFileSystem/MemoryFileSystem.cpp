/*
 * Keeps files and directories in one ordered map from relative lower-case path to a heap-allocated
 * node; a node with data is a file, one without is a directory. Open finds or makes the node, sets
 * its state to reading or writing and hangs a MemoryFile on the entry. Reads, writes and seeks
 * then go to that object without taking the map's mutex, until Close destroys it and, when no
 * other holder is left, sets the node idle. Lookups and changes of nodes after construction happen
 * under m_Mutex, and the private node helpers expect their caller to hold it.
 */
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFileSystem.h"

#include <cstring>
#include <new>

#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFile.h"

namespace
{
// Open stores a MemoryFile here and Close resets it to null, so the callers below treat null as
// "not open" and fail, or report 0, instead of dereferencing it.
MemoryFile* OpenFileOf(const FileEntryData& entry)
{
    return static_cast<MemoryFile*>(entry.file);
}

// Counterpart of the placement new in Open: the destructor is run by hand and the memory returned
// under the same kMemFile label, since plain delete does not match malloc_internal.
void DestroyMemoryFile(MemoryFile* file)
{
    file->~MemoryFile();
    free_alloc_internal(file, kMemFile);
}

// True for anything below the directory at any depth, but not for the directory itself. With
// directory "a", "a/x" and "a/y/z" match, while "ab" fails on the slash test and "a/" on the
// length test. The length test comes first and keeps the index into key in range.
bool IsUnder(const LudraStr& key, const LudraStr& directory)
{
    return key.size() > directory.size() + 1 && key.compare(0, directory.size(), directory) == 0 &&
           key[directory.size()] == '/';
}
}

MemoryFileSystem::MemoryFileSystem(const char* mountPoint) : m_Prefix(mountPoint)
{
    // The prefix is kept without its trailing slash ("mem:/" becomes "mem:"), so Enumerate can add
    // exactly one, and CanHandle also accepts "mem:data".
    if (!m_Prefix.empty() && m_Prefix.back() == '/')
        m_Prefix.pop_back();
    // The root is a directory node with an empty key. IsEmpty counts on it being there, Delete
    // refuses to remove it and Enumerate leaves it out of listings.
    FindOrCreateNode(LudraStr(), false);
}

MemoryFileSystem::~MemoryFileSystem()
{
    for (auto& item : m_Nodes)
        FreeNode(item.second);
}

// Lookups must use this form, or the same file would get two nodes: with the prefix "mem:", both
// "mem:/Data/X" and "mem:data/x" give "data/x". It reads only the prefix, so it needs no lock.
LudraStr MemoryFileSystem::KeyForPath(const char* path) const
{
    LudraStr key(SkipPathPrefix(path, m_Prefix.c_str(), m_Prefix.size(), true));
    ToLowerInplace(key);
    return key;
}

MemoryFileSystem::Node* MemoryFileSystem::FindNode(const LudraStr& key) const
{
    auto it = m_Nodes.find(key);
    return it != m_Nodes.end() ? it->second : nullptr;
}

// asFile matters only when the node is new: an existing node comes back unchanged, even if it is
// of the other kind, so callers must check node->data themselves. Parent directories are not
// created; "a/b" can exist without "a".
MemoryFileSystem::Node* MemoryFileSystem::FindOrCreateNode(const LudraStr& key, bool asFile)
{
    if (Node* existing = FindNode(key))
        return existing;
    void* memory = malloc_internal(sizeof(Node), alignof(Node), kMemFile, 0, "", __LINE__);
    Node* node = new (memory) Node {nullptr, DateTime(), kNodeIdle};
    if (asFile)
        node->data = NewMultiBlocksMemoryFileData(kMemFile);
    m_Nodes.emplace(key, node);
    return node;
}

// Releases only the node's own reference to the data, so a file still open on it can keep the
// bytes alive. The map entry is left in place, and the caller has to erase it or be done with the
// map.
void MemoryFileSystem::FreeNode(Node* node)
{
    if (node->data != nullptr)
        node->data->ReleaseData();
    node->~Node();
    free_alloc_internal(node, kMemFile);
}

bool MemoryFileSystem::CreateFileFromData(const char* path, void* data, UInt64 size, bool takeOwnership)
{
    Mutex::AutoLock lock(m_Mutex);
    Node* node = FindOrCreateNode(KeyForPath(path), false);
    // An existing file gives up its old bytes here before the node is pointed at the new block.
    if (node->data != nullptr)
        node->data->ReleaseData();
    node->data = NewSingleBlockMemoryFileData(kMemFile, data, size, takeOwnership);
    return true;
}

bool MemoryFileSystem::IsEmpty() const
{
    Mutex::AutoLock lock(m_Mutex);
    // One node is the root itself.
    return m_Nodes.size() == 1;
}

bool MemoryFileSystem::Open(FileEntryData& entry, FilePermission permission, FileAutoBehavior)
{
    Mutex::AutoLock lock(m_Mutex);
    const LudraStr key = KeyForPath(entry.path);
    Node* node = nullptr;
    // Remembered so that a failed open can put the node back as it was.
    int32_t previousState = kNodeIdle;
    if (permission == kReadPermission)
    {
        node = FindNode(key);
        // A reader never creates a node, and it is turned away while the node is in the writing
        // state. A directory node does pass this test and opens as an empty file.
        if (node == nullptr || node->state == kNodeWriting)
            return false;
        previousState = node->state;
        node->state = kNodeReading;
    }
    else if (permission == kWritePermission || permission == kReadWritePermission || permission == kAppendPermission)
    {
        node = FindOrCreateNode(key, true);
        // Having no data means the path names a directory, which cannot be written. Existing
        // readers do not block a writer: only kNodeWriting does.
        if (node->data == nullptr || node->state == kNodeWriting)
            return false;
        previousState = node->state;
        node->state = kNodeWriting;
    }
    else
        return false;

    void* memory = malloc_internal(sizeof(MemoryFile), alignof(MemoryFile), kMemFile, 0, "", __LINE__);
    MemoryFile* file = new (memory) MemoryFile(node->data, permission, kMemFile);
    // A directory node has no data: the file makes its own, empty.
    if (permission == kWritePermission && !file->SetLength(0))
        file->Close();
    else if (permission == kAppendPermission && !file->Seek(0, kFileOriginEnd))
        file->Close();

    // A failed truncate or seek closed the file above, so one test covers both. Restoring the
    // state matters when readers were there first: the node goes back to kNodeReading instead of
    // staying locked for writing.
    if (!file->IsOpen())
    {
        DestroyMemoryFile(file);
        node->state = previousState;
        entry.lastError = -1;
        return false;
    }
    entry.handler = this;
    entry.accessor = this;
    entry.file = file;
    return true;
}

bool MemoryFileSystem::Read(FileEntryData& entry, UInt64 position, UInt64 size, void* buffer, UInt64* actual)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr && file->Read(position, size, buffer, actual);
}

bool MemoryFileSystem::Read(FileEntryData& entry, UInt64 size, void* buffer, UInt64* actual)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr && file->Read(size, buffer, actual);
}

bool MemoryFileSystem::Write(FileEntryData& entry, UInt64 position, UInt64 size, const void* data, UInt64* actual)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr && file->Write(position, size, data, actual);
}

bool MemoryFileSystem::Write(FileEntryData& entry, UInt64 size, const void* data, UInt64* actual)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr && file->Write(size, data, actual);
}

bool MemoryFileSystem::Close(FileEntryData& entry)
{
    MemoryFile* file = OpenFileOf(entry);
    if (file == nullptr)
        return false;
    // The file has to go before the reference count is looked at below; otherwise its own hold on
    // the data would still be counted and the node would not become idle.
    DestroyMemoryFile(file);
    entry.file = nullptr;
    entry.lastError = 0;

    Mutex::AutoLock lock(m_Mutex);
    // The node may be gone already, because Delete does not wait for open files. Closing still
    // succeeds then.
    if (Node* node = FindNode(KeyForPath(entry.path)))
    {
        // A count of 1 is the node's own reference, so nobody else holds the data. With a writer
        // and two readers open, closing the writer first leaves the state at kNodeWriting until
        // both readers have closed too.
        if (node->data == nullptr || node->data->GetRefCount() == 1)
            node->state = kNodeIdle;
    }
    return true;
}

bool MemoryFileSystem::Seek(FileEntryData& entry, UInt64 offset, FileOrigin origin)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr && file->Seek(offset, origin);
}

UInt64 MemoryFileSystem::Position(FileEntryData& entry)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr ? file->Position() : 0;
}

bool MemoryFileSystem::SetLength(FileEntryData& entry, UInt64 length)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr && file->SetLength(length);
}

// An open entry asks its own file; otherwise the size comes from the node, with 0 for a directory
// or an unknown path.
UInt64 MemoryFileSystem::Size(FileEntryData& entry)
{
    if (MemoryFile* file = OpenFileOf(entry))
        return file->Size();
    Mutex::AutoLock lock(m_Mutex);
    Node* node = FindNode(KeyForPath(entry.path));
    return node != nullptr && node->data != nullptr ? node->data->Size() : 0;
}

bool MemoryFileSystem::CanHandle(const char* path) const
{
    return BeginsWith(path, m_Prefix);
}

LudraStr MemoryFileSystem::ToAbsolute(const char* path) const
{
    return AppendPathName(m_Prefix, path);
}

bool MemoryFileSystem::IsAbsoluteFilePath(const char* path) const
{
    return BeginsWith(path, m_Prefix);
}

void MemoryFileSystem::InitializeFileEntry(FileEntryData& entry)
{
    entry.handler = this;
    entry.accessor = this;
}

void MemoryFileSystem::DestroyFileEntry(FileEntryData&)
{
}

const char* MemoryFileSystem::Name() const
{
    return "Memory";
}

// The parent's path is written to out in either case; the result tells whether a node exists for
// it.
bool MemoryFileSystem::Parent(const FileEntryData& entry, LudraStr& out)
{
    out = DeleteLastPathNameComponent(entry.path);
    Mutex::AutoLock lock(m_Mutex);
    return FindNode(KeyForPath(out.c_str())) != nullptr;
}

// Returns a pointer into entry.path, so it is valid only as long as that path. A backslash counts
// as a separator only when there is no slash at all: "a\\b/c" gives "c".
const char* MemoryFileSystem::Filename(const FileEntryData& entry)
{
    const char* slash = std::strrchr(entry.path, '/');
    if (slash != nullptr)
        return slash + 1;
    const char* backslash = std::strrchr(entry.path, '\\');
    return backslash != nullptr ? backslash + 1 : entry.path;
}

bool MemoryFileSystem::IsDir(const FileEntryData& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    Node* node = FindNode(KeyForPath(entry.path));
    return node != nullptr && node->data == nullptr;
}

// This group of operations has no support here and reports failure or an empty value without
// looking at the entry.
bool MemoryFileSystem::IsHidden(const FileEntryData&) { return false; }
bool MemoryFileSystem::IsSymLink(const FileEntryData&) { return false; }
bool MemoryFileSystem::HasFastHash(const FileEntryData&, Hash128&) { return false; }
bool MemoryFileSystem::SetFlags(const FileEntryData&, unsigned, unsigned) { return false; }
bool MemoryFileSystem::MoveToTrash(const FileEntryData&) { return false; }
bool MemoryFileSystem::Target(const FileEntryData&, FileSystemEntry&) { return false; }
bool MemoryFileSystem::Copy(const FileEntryData&, const FileEntryData&) { return false; }
LudraGUID MemoryFileSystem::GetAssetGUID(const FileEntryData&) { return LudraGUID(); }
bool MemoryFileSystem::MakeLocal(const FileEntryData&, bool) { return false; }

DateTime MemoryFileSystem::LastModified(const FileEntryData& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    Node* node = FindNode(KeyForPath(entry.path));
    return node != nullptr ? node->time : DateTime();
}

bool MemoryFileSystem::IsLocked(const FileEntryData& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    Node* node = FindNode(KeyForPath(entry.path));
    // Only a writer counts as a lock; a file held just by readers reports false.
    return node != nullptr && node->data != nullptr && node->state == kNodeWriting;
}

bool MemoryFileSystem::CreateAsFile(const FileEntryData& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    const LudraStr key = KeyForPath(entry.path);
    if (FindNode(key) != nullptr)
        return false;
    FindOrCreateNode(key, true);
    return true;
}

bool MemoryFileSystem::CreateAsDir(const FileEntryData& entry)
{
    const LudraStr path = StandardizePathName(entry.path);
    Mutex::AutoLock lock(m_Mutex);
    const LudraStr key = KeyForPath(path.c_str());
    if (FindNode(key) != nullptr)
        return false;
    FindOrCreateNode(key, false);
    return true;
}

bool MemoryFileSystem::Delete(const FileEntryData& entry, bool recursive)
{
    Mutex::AutoLock lock(m_Mutex);
    const LudraStr key = KeyForPath(entry.path);
    // An empty key is the root, which must outlive every other node.
    if (key.empty())
        return false;
    auto it = m_Nodes.find(key);
    if (it == m_Nodes.end())
        return false;
    if (it->second->data == nullptr)
    {
        LudraStr first = key;
        first += '/';
        // Keys below a directory are contiguous in the map and start at or after "a/" for
        // directory "a". "a-b" sorts before that point and "ab" after the run, so neither is
        // touched.
        auto contents = m_Nodes.lower_bound(first);
        const bool hasContents = contents != m_Nodes.end() && IsUnder(contents->first, key);
        // Checked before anything is freed, so a refused delete leaves the tree whole.
        if (hasContents && !recursive)
            return false;
        while (contents != m_Nodes.end() && IsUnder(contents->first, key))
        {
            FreeNode(contents->second);
            // erase hands back the next iterator, and in a std::map it leaves the iterator to the
            // directory itself valid for the removal below.
            contents = m_Nodes.erase(contents);
        }
    }
    FreeNode(it->second);
    m_Nodes.erase(it);
    return true;
}

bool MemoryFileSystem::Lock(FileEntryData&, FileLockMode)
{
    Mutex::AutoLock lock(m_Mutex);
    return false;
}

bool MemoryFileSystem::Touch(const FileEntryData&)
{
    Mutex::AutoLock lock(m_Mutex);
    return false;
}

bool MemoryFileSystem::Enumerate(const char* path, FileEntryInfoArray& out, bool recursive, void**, uint32_t flags)
{
    Mutex::AutoLock lock(m_Mutex);
    // The form of the path asked for decides the form of the results: "mem:/a" lists "mem:/a/x",
    // while "a" lists "a/x". Names come back in lower case, as the keys hold them.
    const bool absolute = IsAbsoluteFilePath(path);
    LudraStr key = KeyForPath(path);
    if (!key.empty() && key.back() == '/')
        key.pop_back();

    auto it = m_Nodes.begin();
    if (!key.empty())
    {
        if (FindNode(key) == nullptr)
            return false;
        LudraStr first = key;
        first += '/';
        it = m_Nodes.lower_bound(first);
    }
    // Unlike the local handler's pre-order walk, a recursive listing here is
    // the map's own key order, each node judged by the flags on its own: one
    // pass over the ordered keys under the lock, no descent. So a name with a
    // character sorting before "/" (such as "d!x") comes between "d" and
    // "d/...", and a directory the flags drop still has its contents listed.
    const size_t childStart = key.empty() ? 0 : key.size() + 1;
    for (; it != m_Nodes.end(); ++it)
    {
        const LudraStr& nodeKey = it->first;
        if (nodeKey.empty())
            continue;
        // The keys below the directory form one run, so the first that does not belong ends the
        // walk.
        if (!key.empty() && !IsUnder(nodeKey, key))
            break;
        if (!recursive && nodeKey.find('/', childStart) != LudraStr::npos)
            continue;

        FileEntryInfo info {};
        LudraStr entryPath;
        if (absolute)
        {
            entryPath = m_Prefix;
            entryPath += '/';
        }
        entryPath += nodeKey;
        // Bounds the copy below, which also takes the terminating zero. A longer path is left out
        // of the listing without failing the call.
        if (entryPath.size() > kMaxPathLength)
            continue;
        std::memcpy(info.path, entryPath.c_str(), entryPath.size() + 1);
        info.isDirectory = it->second->data == nullptr;
        info.lastModified = it->second->time;
        AppendFileEntryInfo(out, info, flags);
    }
    return true;
}

bool MemoryFileSystem::Exists(const FileEntryData& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    return FindNode(KeyForPath(entry.path)) != nullptr;
}
