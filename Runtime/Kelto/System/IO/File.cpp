/*
 * Reads, replaces, tests and deletes whole files through POSIX calls. The methods that raise pass
 * their path through CheckedPath first and turn a failed call's errno into an IOException through
 * RaiseFileError, while Exists answers false instead. Descriptors are plain ints, so each error
 * path closes its own before raising.
 */
#include "Runtime/Kelto/System/IO/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <string>

namespace System::IO
{
namespace
{
[[noreturn]] void RaiseFileError(const char* what, const std::string& path, int error)
{
    Kelto::Raise<IOException>(std::string(what) + " \"" + path + "\": " + std::strerror(error));
}

std::string CheckedPath(String* path)
{
    if (path == nullptr)
        Kelto::Raise<ArgumentNullException>("Value cannot be null.\nParameter name: path");
    std::string p = path->ToUTF8();
    if (p.empty())
        Kelto::Raise<ArgumentException>("The path is empty.");
    // The system calls take the path by c_str(), which ends at the first null character: "a\0b"
    // would quietly act on the file "a".
    if (p.find('\0') != std::string::npos)
        Kelto::Raise<ArgumentException>("The path holds a null character.");
    return p;
}

// Writes all of it, through interruptions and short writes; errno on false.
bool WriteFully(int fd, const uint8_t* data, size_t size)
{
    while (size > 0)
    {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

KELTO_DEFINE(File)

bool File::Exists(String* path)
{
    if (path == nullptr)
        return false;
    const std::string p = path->ToUTF8();
    struct stat st;
    return !p.empty() && p.find('\0') == std::string::npos && ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void File::Delete(String* path)
{
    const std::string p = CheckedPath(path);
    if (::unlink(p.c_str()) != 0 && errno != ENOENT)
        RaiseFileError("Could not delete", p, errno);
}

Kelto::Array<uint8_t>* File::ReadAllBytes(String* path)
{
    const std::string p = CheckedPath(path);
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        RaiseFileError("Could not open", p, errno);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        const int error = S_ISREG(st.st_mode) ? errno : EISDIR;
        ::close(fd);
        RaiseFileError("Could not read", p, error);
    }
    // Array lengths are int32_t, so a file of more than 2147483647 bytes is turned away before the
    // cast below could cut its size.
    if (st.st_size > std::numeric_limits<int32_t>::max())
    {
        ::close(fd);
        RaiseFileError("Could not read", p, EFBIG);
    }
    Kelto::Array<uint8_t>* bytes = Kelto::Array<uint8_t>::New(static_cast<int32_t>(st.st_size));
    size_t done = 0;
    const size_t size = static_cast<size_t>(st.st_size);
    while (done < size)
    {
        // A read may return fewer bytes than asked, so each pass goes on at done. The size was
        // fixed by fstat: bytes added to the file later are not read.
        const ssize_t n = ::read(fd, bytes->Elements() + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            // A file that shrank under us, or a failing device.
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            RaiseFileError("Could not read", p, error);
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return bytes;
}

void File::WriteAllBytes(String* path, Kelto::Array<uint8_t>* bytes)
{
    const std::string p = CheckedPath(path);
    if (bytes == nullptr)
        Kelto::Raise<ArgumentNullException>("Value cannot be null.\nParameter name: bytes");
    // Being in the target's own folder keeps both names on one file system, which rename needs.
    const std::string temporary = p + ".partial";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        RaiseFileError("Could not create", temporary, errno);
    const bool written = WriteFully(fd, bytes->Elements(), static_cast<size_t>(bytes->m_Length));
    // Taken before close, which may overwrite errno.
    int error = written ? 0 : errno;
    // Some file systems report a failed write only at close, so its result counts too, but an
    // earlier error is kept as the likelier cause.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    // Reached only with all bytes written and the descriptor closed; rename then swaps the new
    // file in as one step, so a reader opening the path finds the old content or the new, not a
    // mixture.
    if (error == 0 && ::rename(temporary.c_str(), p.c_str()) != 0)
        error = errno;
    if (error != 0)
    {
        ::unlink(temporary.c_str());
        RaiseFileError("Could not write", p, error);
    }
}
}  // namespace System::IO
