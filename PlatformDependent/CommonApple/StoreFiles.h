// What the platform's small persistent stores (player preferences, user
// defaults, keychain items) share: a line-based text file whose fields
// escape "%", blanks, control bytes and the field separators as %XX, read
// within a size bound, written to a temporary file renamed over the old
// one, and a damaged file moved aside so the next write cannot lose it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace storefiles
{
// Where a store lives (memory, or its file at an explicit or its default
// path) and whether that file has been read; the store's lock guards it.
struct StorePlace
{
    bool memoryOnly = true;
    std::string explicitPath;
    bool loaded = false;
    // False after a file was found that could not be read or set aside.
    bool writable = true;

    void UseMemory()
    {
        memoryOnly = true;
        loaded = false;
    }
    void UseFile(const std::string& path)
    {
        memoryOnly = false;
        explicitPath = path;
        loaded = false;
    }
    // The explicit path, or that path in the library folder.
    std::string Path(const char* inLibrary) const;
    // True at the first use since the place was chosen: the store empties
    // itself and, for a file, reads it.
    bool BeginLoad()
    {
        if (loaded)
            return false;
        loaded = true;
        writable = true;
        return true;
    }
};

// Escapes "%", bytes up to the blank, DEL and the extra characters given.
void Escape(const std::string& text, std::string& out, const char* alsoEscaped = "");
size_t EscapedSize(const std::string& text, const char* alsoEscaped = "");
// False on a "%" not followed by two hexadecimal digits.
bool Unescape(const char* begin, const char* end, std::string& out);
int HexDigit(char c);

enum class ReadResult
{
    Missing,   // no file: an empty store
    Read,      // text holds the file
    TooLarge,  // longer than the limit
    Failed,    // could not be read (the store must not overwrite it)
};
ReadResult ReadFile(const std::string& path, size_t limit, std::string& text);

// Reads a whole-file store: a missing file leaves it empty; one that cannot
// be read leaves it empty and not writable; one too large, or that decode
// refuses (a damaged file), is set aside and leaves it empty, writable when
// the file could be moved.
void LoadFile(const std::string& path, size_t limit, const char* store,
              const std::function<bool(const std::string& text)>& decode, bool& writable);

// Moves the file to path + ".damaged"; the store's name and the reason go
// to the system log (never the file's content). False when it could not be
// moved (the store must then not overwrite it).
bool SetAside(const std::string& path, const char* store, const char* reason);

// Writes the text to a temporary file beside the path (named per process),
// with that file mode, flushed to storage, then renames it over the path,
// making the path's folders first. False (logged under the store's name)
// when any step fails.
bool WriteFileAtomically(const std::string& path, const std::string& text, unsigned mode, const char* store);
}  // namespace storefiles
