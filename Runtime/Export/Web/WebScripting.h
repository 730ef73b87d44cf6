// Messages from native code to scripts: queued from any thread by
// LudraSendMessage, delivered on the main thread once per frame to the
// script behaviours of the active object with the given hierarchy path.
//
// Delivery takes the queue out under its lock and runs the scripts outside
// it, so a message queued while delivering (by another thread, or by a
// receiver on the main thread) is delivered in the next frame: a receiver
// that messages itself cannot keep one frame looping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Threads/Mutex.h"

// A message's argument. Kinds: 2 integer, 3 float, 4 text, 5 array; any other
// kind reaches scripts as null.
struct VariantValue
{
    enum Kind : int32_t
    {
        kNone = 0,
        kInteger = 2,
        kFloat = 3,
        kText = 4,
        kArray = 5,
    };
    Kind kind = kNone;
    int32_t integer = -1;
    float real = -1.0f;
    std::string text;
    std::vector<VariantValue> elements;
};

struct WebMessage
{
    std::string objectPath;
    std::string methodName;
    VariantValue argument;
};

class WebScripting
{
public:
    // Made on first use (safely, whichever thread comes first).
    static WebScripting& Get();

    void AddSendMessages(size_t count, const WebMessage* messages);
    // Main thread, once per frame.
    void ProcessSendMessages();
    size_t GetQueuedCount();

private:
    Mutex m_Mutex;
    std::vector<WebMessage> m_Messages;
};

// A script object for the argument; arrays nested more than
// kMaxVariantDepth deep carry null from there on.
inline constexpr int kMaxVariantDepth = 10;
ScriptingObject* VariantToScriptingObject(const VariantValue& value, int depth = 0);

// The message text must not be null; the names may be (read as "").
extern "C" void LudraSendMessage(const char* objectPath, const char* methodName, const char* message);
