// Named messages that components of one game object send each other. Every
// MessageIdentifier is a static object; start-up numbers them densely by name.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>

#include "Runtime/BaseClasses/BaseClassesFwd.h"

// Parameter class identifiers beyond the engine's classes.
enum : int32_t
{
    kMessageParameterNone = 0,
    kMessageParameterInt = 100000,
    kMessageParameterBool = 100001,
    kMessageParameterFloat = 100002,
    kMessageParameterScriptObject = 100003,
    kMessageParameterCollision = 100004,
    kMessageParameterVelocityChange = 100005,
    kMessageParameterRootMotion = 100006,
    kMessageParameterCollision2D = 100007,
    kMessageParameterAudioMixerValue = 100008,
    kMessageParameterAudioMixerSwitch = 100009,
};

struct MessageIdentifier
{
    enum Options : int32_t
    {
        kDontSendToScripts = 0,
        kSendToScripts = 1,
        kNotNumbered = 2,
        kDontSendToDisabled = 4,
    };

    const char* messageName;
    const char* scriptParamName;
    int32_t messageID;
    int32_t parameterClassId;
    int32_t options;

    // Registers the identifier in the global list (static objects only).
    MessageIdentifier(const char* name, int32_t options = kDontSendToScripts, int32_t parameterClassID = 0,
                      const char* scriptParameterName = nullptr);
    // An identifier outside the global list (copies, tables built by tests).
    MessageIdentifier(const char* name, int32_t options, int32_t parameterClassID, const char* scriptParameterName,
                      bool registerGlobally);
    MessageIdentifier(const MessageIdentifier& other);
    MessageIdentifier& operator=(const MessageIdentifier& other);

    struct NameLess
    {
        bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
    };
    using SortedMessages = std::map<const char*, MessageIdentifier, NameLess>;

    // The registered identifiers, in registration order.
    static MessageIdentifier* GetFirstRegistered();
    MessageIdentifier* GetNextRegistered() const { return m_NextRegistered; }

    // Every registered identifier whose "not numbered" option equals the
    // flag, by name; conflicting definitions are logged and the first stays.
    static SortedMessages GetSortedMessages(bool notNumbered);
    static SortedMessages SortMessages(const MessageIdentifier* const* identifiers, size_t count, bool notNumbered);
    static void Cleanup();

private:
    MessageIdentifier* m_NextRegistered = nullptr;
};
