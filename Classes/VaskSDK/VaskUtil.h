// The native helpers of the account bridge: C texts from and to strings,
// and the message that carries a word back to a named script object.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace vask
{
class VaskUtil
{
public:
    // A C text is read up to this many bytes; the rest is left out.
    static constexpr size_t kMaxTextBytes = 4096;

    // The C text as UTF-8, at most kMaxTextBytes and never a broken
    // character; a byte that starts no UTF-8 character becomes U+FFFD.
    // An empty string for null.
    static std::string cStr2NStr(const char* text);
    // A new C copy (malloc) that the receiver frees with free().
    static char* nStr2CStr(const std::string& text);
    // Null for null; else a malloc copy with its terminator.
    static char* makeCStrCopy(const char* text);

    // The three texts go to the engine's message queue, which copies them.
    static void sendMessage2Ludra1(const char* objectName, const char* methodName, const char* message);
    static void sendMessage2Ludra2(const std::string& objectName, const std::string& methodName,
                                   const std::string& message);

    // Tests: messages go to this instead of the engine's queue (none: the queue).
    using MessageSink = std::function<void(const char* objectName, const char* methodName, const char* message)>;
    static void SetMessageSinkForTesting(MessageSink sink);
};
}  // namespace vask
