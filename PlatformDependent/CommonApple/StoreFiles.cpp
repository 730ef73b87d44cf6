/*
 * Provides the file handling that stores with a text file share: escaping bytes so that blanks and
 * line ends can separate fields, reading with a size limit, putting bad files aside and replacing
 * a file in one step. LoadFile joins the reading half, ReadFile, then the caller's decode, then
 * SetAside on failure, and tells through writable whether the store may later call
 * WriteFileAtomically. Failures are returned and not thrown.
 */
#include "PlatformDependent/CommonApple/StoreFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "PlatformDependent/CommonApple/StringHelpers.h"
#include "PlatformDependent/CommonApple/SystemLog.h"

namespace storefiles
{
namespace
{
// The one rule behind both Escape and EscapedSize, so a computed size matches the written text.
// Bytes from 0x80 up pass unless the caller lists them, which keeps UTF-8 readable.
bool NeedsEscape(unsigned char c, const char* alsoEscaped)
{
    return c == '%' || c <= 0x20 || c == 0x7f || (c != 0 && std::strchr(alsoEscaped, c) != nullptr);
}

// Makes each missing folder from the top down: for "/a/b/c" first "/a", then "/a/b". The last part
// is the file and is left alone. On false, errno tells the caller why.
bool MakeParentFolders(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return true;
    const std::string folder = path.substr(0, slash);
    size_t position = 0;
    while (position != std::string::npos)
    {
        // Searching from position + 1 skips a leading slash. When no slash is left, substr takes
        // the whole folder and the loop ends after it.
        position = folder.find('/', position + 1);
        const std::string partial = folder.substr(0, position);
        if (!partial.empty() && mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}
}  // namespace

std::string StorePlace::Path(const char* inLibrary) const
{
    return !explicitPath.empty() ? explicitPath : std::string(LudraLibraryDir()) + "/" + inLibrary;
}

// Appends to out without clearing it, which lets Sync build a whole file in one string.
void Escape(const std::string& text, std::string& out, const char* alsoEscaped)
{
    static const char kHex[] = "0123456789ABCDEF";
    // Unsigned, so that a byte such as 0xe4 gives the index 14 and not a negative one.
    for (unsigned char c : text)
    {
        if (NeedsEscape(c, alsoEscaped))
        {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
        else
        {
            out += char(c);
        }
    }
}

size_t EscapedSize(const std::string& text, const char* alsoEscaped)
{
    size_t size = 0;
    for (unsigned char c : text)
        size += NeedsEscape(c, alsoEscaped) ? 3 : 1;
    return size;
}

// Takes both cases: Escape writes capitals, the float bits of the preferences are in small
// letters.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Replaces out. On false it may hold the part decoded so far.
bool Unescape(const char* begin, const char* end, std::string& out)
{
    out.clear();
    for (const char* p = begin; p < end; ++p)
    {
        if (*p != '%')
        {
            out += *p;
            continue;
        }
        // A "%" needs two more bytes before end; fewer means the text was cut short.
        if (end - p < 3)
            return false;
        const int high = HexDigit(p[1]);
        const int low = HexDigit(p[2]);
        if (high < 0 || low < 0)
            return false;
        out += char(high * 16 + low);
        // Skips the two digits; the loop itself steps over the "%".
        p += 2;
    }
    return true;
}

ReadResult ReadFile(const std::string& path, size_t limit, std::string& text)
{
    text.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    bool tooLarge = false;
    ReadOpenFileBounded(file, limit, text, tooLarge);
    // Must be asked before fclose, after which the stream may not be used.
    const bool error = std::ferror(file) != 0;
    std::fclose(file);
    if (tooLarge)
        return ReadResult::TooLarge;
    return error ? ReadResult::Failed : ReadResult::Read;
}

// Changes nothing but writable, so the caller's items must be empty beforehand and decode must
// leave none behind when it returns false. A missing file counts as an empty, writable store.
void LoadFile(const std::string& path, size_t limit, const char* store,
              const std::function<bool(const std::string& text)>& decode, bool& writable)
{
    writable = true;
    std::string text;
    const ReadResult read = ReadFile(path, limit, text);
    if (read == ReadResult::Missing)
        return;
    if (read == ReadResult::Failed)
    {
        PlatformSystemLog("%s: cannot read %s; it will not be written\n", store, path.c_str());
        writable = false;
        return;
    }
    if (read == ReadResult::TooLarge)
        writable = SetAside(path, store, "too large");
    else if (!decode(text))
        writable = SetAside(path, store, "damaged");
}

// Renames over any earlier ".damaged" file, so just the latest is kept. On false the bad file is
// still in place and the caller must not write over it.
bool SetAside(const std::string& path, const char* store, const char* reason)
{
    const std::string aside = path + ".damaged";
    if (std::rename(path.c_str(), aside.c_str()) != 0)
    {
        PlatformSystemLog("%s: %s is %s and cannot be set aside (%s); it will not be written\n", store, path.c_str(),
                          reason, std::strerror(errno));
        return false;
    }
    PlatformSystemLog("%s: %s is %s; set aside as %s, starting empty\n", store, path.c_str(), reason, aside.c_str());
    return true;
}

// Writes a temporary file in the same folder and renames it over the old one, so a reader finds
// either the old text or the new, never a part. On failure the old file stays. Calls for one path
// within one process must take turns, since they share the temporary name; Sync makes them under
// its lock.
bool WriteFileAtomically(const std::string& path, const std::string& text, unsigned mode, const char* store)
{
    if (!MakeParentFolders(path))
    {
        PlatformSystemLog("%s: cannot make the folder of %s (%s)\n", store, path.c_str(), std::strerror(errno));
        return false;
    }
    // Named per process: two players sharing one file never write into one temporary file.
    const std::string temporary = path + "." + std::to_string(getpid()) + ".tmp";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode_t(mode));
    if (fd < 0)
    {
        PlatformSystemLog("%s: cannot write %s (%s)\n", store, temporary.c_str(), std::strerror(errno));
        return false;
    }
    // An older temporary file keeps its mode through O_CREAT: set it.
    bool ok = fchmod(fd, mode_t(mode)) == 0;
    size_t written = 0;
    while (ok && written < text.size())
    {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            written += size_t(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    ok = ok && fsync(fd) == 0;
    // close comes first in the expression so that it runs even after an earlier failure.
    ok = close(fd) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        PlatformSystemLog("%s: writing %s failed (%s)\n", store, path.c_str(), std::strerror(errno));
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
}  // namespace storefiles
