/*
 * Drops log messages already reported, by keeping each reported triple in a set and passing only
 * new ones to DebugStringToFile. The set's pointer is also the filter's switch: while it is null,
 * nothing is remembered or dropped.
 */
#include "Runtime/Utilities/LogUtility.h"

#include <cstring>
#include <set>
#include <string>

#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
struct RepeatingLogMessage
{
    std::string message;
    int32_t mode;
    int32_t instanceID;
};

// By instance identifier, then mode, then text; texts compare bytewise over the
// shorter length and the shorter one is smaller on a tie.
struct RepeatingLogMessageLess
{
    bool operator()(const RepeatingLogMessage& a, const RepeatingLogMessage& b) const
    {
        if (a.instanceID != b.instanceID)
            return a.instanceID < b.instanceID;
        if (a.mode != b.mode)
            return a.mode < b.mode;
        const size_t shorter = a.message.size() < b.message.size() ? a.message.size() : b.message.size();
        // For "ab" and "abc" the two shared bytes tie, so the sizes 2 and 3 decide below.
        const int c = std::memcmp(a.message.data(), b.message.data(), shorter);
        if (c != 0)
            return c < 0;
        return a.message.size() < b.message.size();
    }
};

using RepeatingLogMessageSet = std::set<RepeatingLogMessage, RepeatingLogMessageLess>;

// Used from the main thread only, as the rest of the engine's load clean-up is.
RepeatingLogMessageSet* gRepeatingMessages = nullptr;
}

static RegisterRuntimeInitializeAndCleanup sRepeatingLogMessagesRegistration(InitializeRepeatingLogMessages,
                                                                             DestroyRepeatingLogMessages, 0);

void InitializeRepeatingLogMessages()
{
    // A repeated call keeps the existing set and what it has seen.
    if (gRepeatingMessages == nullptr)
        gRepeatingMessages = new RepeatingLogMessageSet();
}

void DestroyRepeatingLogMessages()
{
    delete gRepeatingMessages;
    // Null switches the filter off and lets a later initialisation allocate a new set.
    gRepeatingMessages = nullptr;
}

void ClearRepeatingLogMessageState()
{
    if (gRepeatingMessages != nullptr)
        gRepeatingMessages->clear();
}

void LogRepeatingStringWithFlags(const char* message, int32_t mode, int32_t instanceID)
{
    // std::string cannot be built from null; a null message therefore shares its key with an empty
    // one.
    if (message == nullptr)
        message = "";
    if (gRepeatingMessages != nullptr)
    {
        RepeatingLogMessage key{message, mode, instanceID};
        // One insert both looks up and records: it fails when an equal triple is present.
        if (!gRepeatingMessages->insert(std::move(key)).second)
            return;
    }
    DebugStringToFile(message, 0, "", 0, mode, instanceID, 0, nullptr);
}
