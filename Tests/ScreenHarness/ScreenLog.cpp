/*
 * Keeps four append-only text logs in rooms of fixed size, reached through small handles that hold
 * an index into a shared array of stores. An add puts its text straight into the store's text room
 * and then records frame and offset, so the count grows only once the text is complete. Lookups
 * take the count under the store's lock and read the entry after letting go, which relies on
 * entries staying as they are until Clear. A line that finds no room, in lines or in text, is left
 * out whole and counted.
 */
#include "Tests/ScreenHarness/ScreenLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <sys/mman.h>

namespace
{
struct Line
{
    int32_t frame;
    uint32_t offset;  // into the store's text, NUL-terminated
};

// The room of a log's lines or text: memory mapped from the system, which
// costs nothing until used and outlives the engine's memory manager. Not
// static arrays: the script collector scans static data as roots at every
// try at a collection's final mark, and 60 MB of logs made each try take
// about 8 ms. None when the system gives none (every line is then dropped).
template <class T>
T* MapRoom(size_t count)
{
    void* room = mmap(nullptr, count * sizeof(T), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                      -1, 0);
    return room != MAP_FAILED ? static_cast<T*>(room) : nullptr;
}

// One log's room, fixed. Engine lines may come from the loading thread and
// the job workers, hence the lock (a mutex allocates nothing).
struct Store
{
    Store(int lineRoom_, uint32_t textRoom_)
        : lines(MapRoom<Line>(size_t(lineRoom_))), lineRoom(lines != nullptr ? lineRoom_ : 0),
          text(MapRoom<char>(textRoom_)), textRoom(text != nullptr ? textRoom_ : 0)
    {
        // With no text room the line room becomes 0 too, so each add stops at its first test (0 ==
        // 0) before it touches the null text pointer.
        if (text == nullptr)
            lineRoom = 0;
    }
    Line* lines;
    int lineRoom;
    char* text;
    uint32_t textRoom;
    int count = 0;
    uint32_t used = 0;
    int dropped = 0;
    std::mutex lock;
};

// The position here is the store number the handles carry, so the order must match kLogs and the
// accessors at the end. The draw calls' 48 MiB over 262144 lines allow 192 bytes a line on
// average.
Store gStores[] = {
    {16384, 2u << 20},    // events
    {1 << 18, 48u << 20}, // draw calls
    {1 << 16, 4u << 20},  // sounds
    {1 << 16, 4u << 20},  // tweens
};

int32_t (*gFrameSource)() = nullptr;

int32_t SourcedFrame()
{
    return gFrameSource != nullptr ? gFrameSource() : -1;
}

void AddStoreLine(Store& store, int32_t frame, const char* format, va_list args)
{
    std::lock_guard<std::mutex> hold(store.lock);
    // The used part never passes the text room, so this unsigned difference cannot wrap.
    const uint32_t room = store.textRoom - store.used;
    if (store.count == store.lineRoom || room < 2)
    {
        ++store.dropped;
        return;
    }
    const int length = std::vsnprintf(store.text + store.used, room, format, args);
    // The result is the length the whole text wants, without its NUL: with 10 bytes left, 9 fits
    // and 10 does not. A cut line is dropped, not kept short.
    if (length < 0 || uint32_t(length) >= room)
    {
        // The used count has not moved, so the next add writes over the partial text.
        store.text[store.used] = '\0';
        ++store.dropped;
        return;
    }
    store.lines[store.count++] = {frame, store.used};
    store.used += uint32_t(length) + 1;
}

const ScreenLog kLogs[] = {ScreenLog(0), ScreenLog(1), ScreenLog(2), ScreenLog(3)};
}  // namespace

void ScreenLog::Add(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    // The frame is asked for before the store's lock is taken, so the source runs outside it.
    AddStoreLine(gStores[m_Store], SourcedFrame(), format, args);
    va_end(args);
}

void ScreenLog::AddAt(int32_t frame, const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    AddStoreLine(gStores[m_Store], frame, format, args);
    va_end(args);
}

void ScreenLog::AddTextAt(int32_t frame, const char* text) const
{
    Store& store = gStores[m_Store];
    std::lock_guard<std::mutex> hold(store.lock);
    const size_t length = std::strlen(text);
    // Compared as size_t, before the length is narrowed to 32 bits. An empty text may take the
    // last free byte here, while the formatted adds want at least two.
    if (store.count == store.lineRoom || length + 1 > store.textRoom - store.used)
    {
        ++store.dropped;
        return;
    }
    std::memcpy(store.text + store.used, text, length + 1);
    store.lines[store.count++] = {frame, store.used};
    store.used += uint32_t(length) + 1;
}

int ScreenLog::Count() const
{
    Store& store = gStores[m_Store];
    std::lock_guard<std::mutex> hold(store.lock);
    return store.count;
}

const char* ScreenLog::Text(int index) const
{
    const Store& store = gStores[m_Store];
    // Count takes the lock, which is not recursive, so it must not be held here. The pointer leads
    // into the store itself: after a Clear, later lines overwrite what it shows.
    return index >= 0 && index < Count() ? store.text + store.lines[index].offset : "";
}

int32_t ScreenLog::Frame(int index) const
{
    return index >= 0 && index < Count() ? gStores[m_Store].lines[index].frame : -1;
}

int ScreenLog::Find(const char* text, int from) const
{
    // Taken once, so lines added during the search are not looked at.
    const int count = Count();
    for (int i = from < 0 ? 0 : from; i < count; ++i)
        if (std::strcmp(Text(i), text) == 0)
            return i;
    return -1;
}

int ScreenLog::FindStarting(const char* prefix, int from) const
{
    const int count = Count();
    const size_t length = std::strlen(prefix);
    for (int i = from < 0 ? 0 : from; i < count; ++i)
        if (std::strncmp(Text(i), prefix, length) == 0)
            return i;
    return -1;
}

int ScreenLog::CountOf(const char* text) const
{
    int n = 0;
    // After a hit on the last line the search starts at the count, finds nothing and returns -1,
    // which ends the loop.
    for (int i = Find(text); i >= 0; i = Find(text, i + 1))
        ++n;
    return n;
}

int ScreenLog::CountStarting(const char* prefix) const
{
    int n = 0;
    for (int i = FindStarting(prefix); i >= 0; i = FindStarting(prefix, i + 1))
        ++n;
    return n;
}

void ScreenLog::Clear() const
{
    Store& store = gStores[m_Store];
    std::lock_guard<std::mutex> hold(store.lock);
    // The counters alone are reset; the mapping stays and its old text is overwritten from the
    // start.
    store.count = 0;
    store.used = 0;
    store.dropped = 0;
}

int ScreenLog::Dropped() const
{
    Store& store = gStores[m_Store];
    std::lock_guard<std::mutex> hold(store.lock);
    return store.dropped;
}

void ScreenLog::Print() const
{
    const int count = Count();
    for (int i = 0; i < count; ++i)
        std::fprintf(stderr, "  %d %s\n", int(Frame(i)), Text(i));
}

bool ScreenLog::WriteTo(const std::string& path) const
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const int count = Count();
    for (int i = 0; i < count; ++i)
        std::fprintf(file, "%d %s\n", int(Frame(i)), Text(i));
    // Buffered lines may reach the file only at the close, so its result decides too.
    return std::fclose(file) == 0;
}

const ScreenLog& Events()
{
    return kLogs[0];
}

const ScreenLog& DrawCalls()
{
    return kLogs[1];
}

const ScreenLog& Sounds()
{
    return kLogs[2];
}

const ScreenLog& Tweens()
{
    return kLogs[3];
}

void SetScreenLogFrameSource(int32_t (*source)())
{
    gFrameSource = source;
}
