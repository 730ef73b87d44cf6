/*
 * Indexes a disk folder of downloaded items, tracks their sizes and last-use times, and deletes
 * old ones to make room. GetCachingManager keeps one manager for the current root; its constructor
 * opens the shared cache, whose ReadCacheIndex starts a thread that measures the item folders and
 * enters them through AddToCache. That thread and the callers share the entries and the byte count
 * under m_Mutex, while m_Ready both reports a finished index and tells the thread to stop. A flock
 * on a folder's lock file keeps FreeSpace and ClearTempFolder from deleting it. New content is
 * staged in a temporary folder, then renamed into place.
 */
#include "Runtime/WebStream/CachingManager.h"

#include <fcntl.h>
#include <openssl/sha.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Runtime/Utilities/GUID.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace fs = std::filesystem;

namespace
{
constexpr const char* kInfoFileName = "__info";
constexpr const char* kLockFileName = "__lock";
constexpr const char* kCacheRootName = "LudraCache";
// An information file is a few lines; a longer one is not ours.
constexpr std::uintmax_t kMaxInfoFileSize = 1u << 20;

bool WriteWholeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out);
}

// Counts regular files at any depth, the info and lock files included. A missing folder gives 0,
// and an error while walking ends the sum early instead of throwing.
uint32_t FolderSize(const std::string& folder)
{
    uint32_t total = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        std::error_code sizeError;
        if (it->is_regular_file(sizeError))
            total += uint32_t(it->file_size(sizeError));
    }
    return total;
}

// Whether another holder keeps the folder's "__lock" locked.
bool LockIsHeld(const std::string& folder)
{
    const std::string path = folder + "/" + kLockFileName;
    // Opened without O_CREAT, so that probing leaves no lock file behind; a folder that has none
    // counts as not held.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    // A flock belongs to the open file, not the process, so this fresh descriptor also conflicts
    // with a CacheLockFile held elsewhere in this same process. LOCK_NB makes the probe return at
    // once.
    const bool held = flock(descriptor, LOCK_EX | LOCK_NB) != 0;
    if (!held)
        flock(descriptor, LOCK_UN);
    ::close(descriptor);
    return held;
}

// The number after the last '@' of the folder's own name: "item@12" gives 12, while "item" and
// "item@x" give 0.
int32_t VersionOfFolder(const std::string& folder)
{
    const std::string last = fs::path(folder).filename().string();
    const size_t at = last.rfind('@');
    if (at == std::string::npos)
        return 0;
    return int32_t(std::strtol(last.c_str() + at + 1, nullptr, 10));
}

// Owned here: made by GetCachingManager, deleted there when the root changes or by
// DestroyCachingManager. Null means the next GetCachingManager call builds a new one.
CachingManager* gCachingManager = nullptr;

// The engine's shutdown destroys the process-wide manager, so that the index
// thread of its cache is joined then rather than left running past the
// engine (it was joined only when a new library folder replaced the
// manager). After the web streams' clean-up, which may still write items.
void DestroyCachingManager()
{
    delete gCachingManager;
    gCachingManager = nullptr;
}
RegisterRuntimeInitializeAndCleanup gCachingManagerCleanup(nullptr, &DestroyCachingManager, -1);
}  // namespace

std::string GenerateHash(const void* bytes, size_t length)
{
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(static_cast<const unsigned char*>(bytes), length, digest);
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : digest)
    {
        // High half first, so the byte 0xa9 becomes "a9" and the 20 digest bytes become 40 digits.
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

// Takes the lock without waiting: false means that the file could not be opened or that another
// descriptor holds it. A lock this object already had is given up first, even if the new one then
// fails.
bool CacheLockFile::Open(const std::string& path)
{
    Close();
    m_Descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_Descriptor >= 0 && flock(m_Descriptor, LOCK_EX | LOCK_NB) != 0)
        Close();
    return IsOpen();
}

void CacheLockFile::Close()
{
    if (m_Descriptor < 0)
        return;
    flock(m_Descriptor, LOCK_UN);
    ::close(m_Descriptor);
    m_Descriptor = -1;
}

// ---- Cache -------------------------------------------------------------------------------

Cache::Cache(const std::string& root, const std::string& name, uint64_t maximumBytes)
    : m_Root(root), m_Name(name), m_MaximumBytes(maximumBytes)
{
}

// The thread must be joined in the body: m_Mutex and m_Entries are declared after m_Thread, so
// they would be destroyed before it while the thread still used them.
Cache::~Cache()
{
    m_Ready.store(true);  // asks the index thread to stop
    m_Thread.WaitForExit();
}

std::string Cache::URLToPath(const std::string& url, const Hash128& versionHash)
{
    std::string text = url.substr(url.rfind('/') == std::string::npos ? 0 : url.rfind('/') + 1);
    text = text.substr(0, text.find('?'));
    if (versionHash != Hash128())
        text += Hash128ToString(versionHash).c_str();
    return GenerateHash(text.data(), text.size());
}

// Without create this only joins text and touches no disk, which is why ReadCacheIndex can also
// use it to form the path of the info file.
std::string Cache::GetFolder(const std::string& folderName, bool create) const
{
    std::string path = m_Root.empty() ? m_Name : m_Root + "/" + m_Name;
    if (!folderName.empty())
        path += "/" + folderName;
    if (create)
    {
        std::error_code error;
        fs::create_directories(path, error);
        if (!fs::is_directory(path, error))
            return std::string();
    }
    return path;
}

void Cache::ReadCacheIndex()
{
    // Joins an earlier index thread first, so that two never fill the same entries.
    m_Thread.WaitForExit();
    // This default stays when the cache has no readable info file; otherwise the file's first
    // number replaces it.
    m_ExpirationTime = CachingManager::GenerateTimeStamp() + kExpirationDelay;
    {
        std::ifstream in(GetFolder(kInfoFileName, false));
        long long expiration = 0;
        if (in >> expiration)
            m_ExpirationTime = int32_t(expiration);
    }
    {
        Mutex::AutoLock lock(m_Mutex);
        // Must be cleared before the thread starts, since the thread takes a true value as the
        // request to stop and would leave at its first item.
        m_Ready.store(false);
        m_Entries.clear();
        m_UsedBytes = 0;
    }
    m_Thread.SetName("ReadCacheIndex");
    // When no thread can be started, the index is read on the calling thread before this returns.
    if (!m_Thread.Run(&Cache::IndexThread, this))
        ReadCacheIndexThreaded();
}

void* Cache::IndexThread(void* self)
{
    static_cast<Cache*>(self)->ReadCacheIndexThreaded();
    return nullptr;
}

void Cache::ReadCacheIndexThreaded()
{
    const std::string folder = GetFolder(std::string(), false);
    std::vector<std::string> items;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        std::error_code kindError;
        if (it->is_directory(kindError))
            items.push_back(it->path().string());
    }
    // Directory order is unspecified. Sorting fixes the order in which items with equal times
    // enter m_Entries, and so the order in which FreeSpace takes them.
    std::sort(items.begin(), items.end());
    for (const std::string& item : items)
    {
        // Checked once per item, so a stop waits for the item being measured. Leaving here skips
        // the info file, as the index is incomplete.
        if (m_Ready.load() || m_Thread.IsQuitSignaled())
            return;
        AddToCache(item, FolderSize(item));
    }
    // WriteCacheInfoFile locks m_Mutex again on this thread, so this relies on the mutex being
    // recursive.
    Mutex::AutoLock lock(m_Mutex);
    WriteCacheInfoFile(false);
    m_Ready.store(true);
}

void Cache::WaitUntilReady()
{
    m_Thread.WaitForExit(false);
}

void Cache::InsertEntry(const CachedFile& file)
{
    m_Entries.emplace(file.timeStamp, file);
}

// An unreadable info file gives time 0, which never expires but sorts before real times, so
// FreeSpace tries such items first. Expired folders are deleted and never counted. Callers add a
// folder once, as a second add would count its size again.
void Cache::AddToCache(const std::string& folder, uint32_t size)
{
    int32_t time = 0;
    if (!CachingManager::ReadInfoFile(folder, &time, nullptr))
        time = 0;
    // The delay is 150 * 86400 = 12960000 seconds: an item last used 151 days ago goes, one of 149
    // days stays.
    if (time > 0 && time < CachingManager::GenerateTimeStamp() - kExpirationDelay)
    {
        std::error_code error;
        fs::remove_all(folder, error);
        return;
    }
    Mutex::AutoLock lock(m_Mutex);
    m_UsedBytes += size;
    InsertEntry(CachedFile{folder, size, VersionOfFolder(folder), time});
}

void Cache::UpdateTimestamp(const std::string& folder, int32_t time)
{
    Mutex::AutoLock lock(m_Mutex);
    for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it)
    {
        if (it->second.path != folder)
            continue;
        // The time is the map key, so the entry must be copied, erased and inserted anew. The
        // erased iterator is invalid, hence the return. A folder without an entry changes nothing.
        CachedFile file = it->second;
        m_Entries.erase(it);
        file.timeStamp = time;
        InsertEntry(file);
        return;
    }
}

// The caller must hold m_Mutex.
uint64_t Cache::AvailableBytesLocked() const
{
    // Used bytes above the maximum leave no room (not a wrapped huge one).
    return m_MaximumBytes > m_UsedBytes ? m_MaximumBytes - m_UsedBytes : 0;
}

// With a maximum of 1000 and five items of 180, 100 bytes are free. Asking for 300 deletes the
// oldest (280 free), passes over held or used items, deletes the next (460 free) and stops. A
// false result may still have deleted items.
bool Cache::FreeSpace(uint64_t bytes)
{
    Mutex::AutoLock lock(m_Mutex);
    for (auto it = m_Entries.begin(); it != m_Entries.end() && AvailableBytesLocked() < bytes;)
    {
        const std::string& folder = it->second.path;
        std::error_code error;
        const bool deletable = fs::is_directory(folder, error) && !LockIsHeld(folder) && m_InUse.count(folder) == 0;
        if (deletable && fs::remove_all(folder, error) != static_cast<std::uintmax_t>(-1) && !error)
        {
            // The size must be read before the erase destroys the entry; the minimum keeps the
            // unsigned count from wrapping below zero. An item whose deletion fails keeps its
            // entry and stays counted.
            m_UsedBytes -= std::min<uint64_t>(m_UsedBytes, it->second.size);
            it = m_Entries.erase(it);
        }
        else
            ++it;
    }
    return AvailableBytesLocked() >= bytes;
}

// The path must match the entry's text exactly. Marks form a set and do not nest: one DidUnload
// ends any number of them.
void Cache::MarkInUse(const std::string& folder)
{
    Mutex::AutoLock lock(m_Mutex);
    m_InUse.insert(folder);
}

void Cache::DidUnload(const std::string& folder)
{
    Mutex::AutoLock lock(m_Mutex);
    m_InUse.erase(folder);
}

// Writes three lines: the expiration time, the number 1 and the smallest entry time, or 0 without
// entries. The folder is not created here; if it is missing, the result is false.
bool Cache::WriteCacheInfoFile(bool updateExpiration)
{
    Mutex::AutoLock lock(m_Mutex);
    std::error_code error;
    const std::string folder = GetFolder(std::string(), false);
    if (!fs::is_directory(folder, error))
        return false;
    if (updateExpiration)
        m_ExpirationTime = CachingManager::GenerateTimeStamp() + kExpirationDelay;
    const unsigned long long oldest = m_Entries.empty() ? 0 : (unsigned long long)(int64_t(m_Entries.begin()->first));
    // Two 20-digit numbers, the 1, three line breaks and the terminator need at most 45
    // characters.
    char text[96];
    std::snprintf(text, sizeof text, "%llu\n%d\n%llu\n", (unsigned long long)(int64_t(m_ExpirationTime)), 1, oldest);
    return WriteWholeFile(folder + "/" + kInfoFileName, text);
}

uint64_t Cache::GetUsedBytes()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_UsedBytes;
}

int32_t Cache::GetExpirationTime()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_ExpirationTime;
}

// Returns copies, oldest first, so the caller can walk them without the lock.
std::vector<Cache::CachedFile> Cache::GetEntries()
{
    Mutex::AutoLock lock(m_Mutex);
    std::vector<CachedFile> out;
    for (const auto& entry : m_Entries)
        out.push_back(entry.second);
    return out;
}

// ---- CachingManager ----------------------------------------------------------------------

CachingManager::CachingManager(const std::string& root) : m_Root(root)
{
    Reset();
}

CachingManager::~CachingManager()
{
    Dispose();
}

void CachingManager::Reset()
{
    Dispose();
    // INT64_MAX in effect sets no size limit.
    SetCurrentCache(kSharedCacheName, uint64_t(INT64_MAX));
    ClearTempFolder();
}

void CachingManager::SetCurrentCache(const std::string& name, uint64_t maximumBytes)
{
    // The old cache goes first, which waits for its index thread, so two caches never index at
    // once here. References from GetCurrentCache end with it.
    delete m_Current;
    m_Current = new Cache(m_Root, name, maximumBytes);
    m_Current->ReadCacheIndex();
}

// Leaves no current cache: GetCurrentCache must not be called again until SetCurrentCache or Reset
// has made one.
void CachingManager::Dispose()
{
    delete m_Current;
    m_Current = nullptr;
}

// A new GUID for each call keeps callers apart. The folder comes back unlocked, so ClearTempFolder
// may delete it until the caller holds its "__lock".
std::string CachingManager::GetTempFolder()
{
    LudraGUID guid;
    guid.Init();
    const std::string folder = m_Root + "/" + kTempFolderName + "/" + GUIDToString(guid).c_str();
    std::error_code error;
    fs::create_directories(folder, error);
    return fs::is_directory(folder, error) ? folder : std::string();
}

void CachingManager::ClearTempFolder()
{
    std::error_code error;
    for (fs::directory_iterator it(m_Root + "/" + kTempFolderName, error), end; !error && it != end;
         it.increment(error))
    {
        if (LockIsHeld(it->path().string()))
            continue;
        std::error_code removeError;
        fs::remove_all(it->path(), removeError);
    }
}

bool CachingManager::MoveTempFolder(const std::string& from, const std::string& to)
{
    std::error_code error;
    fs::create_directories(fs::path(to).parent_path(), error);
    // A rename needs both paths on one file system and fails if the target is a folder with
    // content. It also resets error, so only its own outcome decides the result.
    fs::rename(from, to, error);
    return !error;
}

void CachingManager::DidUnloadAssetBundle(const std::string& folder)
{
    if (m_Current != nullptr)
        m_Current->DidUnload(folder);
}

int32_t CachingManager::GenerateTimeStamp()
{
    return int32_t(std::time(nullptr));
}

// The time is stored before the names are checked, so a false result can still have changed it and
// left some names behind. Without names, the three header lines are enough.
bool CachingManager::ReadInfoFile(const std::string& folder, int32_t* time, std::vector<std::string>* names)
{
    const std::string path = folder + "/" + kInfoFileName;
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error || size > kMaxInfoFileSize)
        return false;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    if (lines.size() < 3)
        return false;
    char* end = nullptr;
    const long marker = std::strtol(lines[0].c_str(), &end, 10);
    // The cache's own info file starts with a positive time, so the negative marker keeps it from
    // being read as an item's.
    if (end == lines[0].c_str() || marker >= 0)
        return false;
    if (time != nullptr)
        *time = int32_t(std::strtol(lines[1].c_str(), nullptr, 10));
    if (names == nullptr)
        return true;
    const long count = std::strtol(lines[2].c_str(), nullptr, 10);
    names->clear();
    for (size_t i = 3; i < lines.size() && long(names->size()) < count; ++i)
    {
        if (!IsContainedRelativePath(lines[i]))
            return false;
        names->push_back(lines[i]);
    }
    return !names->empty() && long(names->size()) >= count;
}

// For the name "a" and time 5 the lines are -1, 5, 1 and a: 9 bytes. The folder must exist, and a
// name must not contain a line break, as ReadInfoFile takes one name per line.
size_t CachingManager::WriteInfoFile(const std::string& folder, const std::vector<std::string>& names, int32_t time)
{
    std::string text = "-1\n" + std::to_string(time) + "\n" + std::to_string(names.size()) + "\n";
    for (const std::string& name : names)
        text += name + "\n";
    return WriteWholeFile(folder + "/" + kInfoFileName, text) ? text.size() : 0;
}

CachingManager& GetCachingManager()
{
    // Follows the platform's library folder (which a test may move).
    const std::string library = LudraLibraryDir() != nullptr ? LudraLibraryDir() : "";
    const std::string root = library.empty() ? std::string() : library + "/" + kCacheRootName;
    // A changed library folder replaces the manager, so callers should not keep the returned
    // reference across such a change.
    if (gCachingManager != nullptr && gCachingManager->GetRoot() != root)
    {
        delete gCachingManager;
        gCachingManager = nullptr;
    }
    if (gCachingManager == nullptr)
        gCachingManager = new CachingManager(root);
    return *gCachingManager;
}
