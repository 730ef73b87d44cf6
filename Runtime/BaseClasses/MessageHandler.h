// Per-class message callbacks and the bit matrix of which class handles which
// message, built once at start-up, with an enable bit per (class, message)
// that switches delivery off and on while the handling stays known.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/MessageIdentifier.h"

struct MessageData
{
    int32_t type = 0;  // parameter class identifier; 0 none
    intptr_t data = 0;  // an int, a bool, a float's bits or an object pointer
    ScriptingObject* scriptData = nullptr;

    void SetInt(int32_t value)
    {
        type = kMessageParameterInt;
        data = value;
    }
    void SetBool(bool value)
    {
        type = kMessageParameterBool;
        data = value ? 1 : 0;
    }
    void SetFloat(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        type = kMessageParameterFloat;
        data = static_cast<intptr_t>(bits);
    }
    void SetObject(Object* object, int32_t classID)
    {
        type = classID;
        data = reinterpret_cast<intptr_t>(object);
    }
    void SetScriptObject(ScriptingObject* object)
    {
        type = kMessageParameterScriptObject;
        scriptData = object;
    }
    void SetPointer(const void* pointer, int32_t parameterType)
    {
        type = parameterType;
        data = reinterpret_cast<intptr_t>(pointer);
    }
    int32_t GetInt() const { return static_cast<int32_t>(data); }
    bool GetBool() const { return data != 0; }
    float GetFloat() const
    {
        const uint32_t bits = static_cast<uint32_t>(data);
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    Object* GetObject() const { return reinterpret_cast<Object*>(data); }
    const void* GetPointer() const { return reinterpret_cast<const void*>(data); }
};

using MessageCallback = void (*)(Object* receiver, int messageIndex, MessageData& data);
using CanHandleMessageCallback = bool (*)(Object* receiver, int messageIndex, MessageData& data);

class MessageForwarder
{
public:
    void RegisterMessageCallback(int messageID, MessageCallback callback, int32_t parameterType);
    void RegisterAllMessagesCallback(MessageCallback callback, CanHandleMessageCallback canHandle);
    // Messages without an own callback take the base's; so does a missing
    // general callback.
    void AddBaseMessages(const MessageForwarder& base);

    bool HasMessageCallback(const MessageIdentifier& message) const;
    bool WillHandleMessage(Object* receiver, const MessageIdentifier& message) const;
    void HandleMessage(Object* receiver, int messageID, MessageData& data) const;

    MessageCallback GetMessageCallback(int messageID) const
    {
        return messageID >= 0 && static_cast<size_t>(messageID) < m_Callbacks.size() ? m_Callbacks[messageID]
                                                                                     : nullptr;
    }
    int32_t GetMessageParameter(int messageID) const
    {
        return messageID >= 0 && static_cast<size_t>(messageID) < m_ParameterTypes.size()
                   ? m_ParameterTypes[messageID]
                   : 0;
    }
    MessageCallback GetGeneralCallback() const { return m_GeneralCallback; }

private:
    std::vector<MessageCallback> m_Callbacks;
    std::vector<int32_t> m_ParameterTypes;
    MessageCallback m_GeneralCallback = nullptr;
    CanHandleMessageCallback m_CanHandleCallback = nullptr;
};

class MessageHandler
{
public:
    void InitializeMessageIdentifiers();
    void Initialize(const std::vector<MessageForwarder>& forwarders);

    bool HasMessageCallback(int32_t classID, int messageID) const { return BitAt(m_Matrix, classID, messageID); }
    // Whether a send delivers the message to the class now: it handles it
    // and delivery is not switched off.
    bool DeliversMessage(int32_t classID, int messageID) const { return BitAt(m_Delivered, classID, messageID); }
    // Delivery of one message to every component of one class (not its
    // derived classes) off or on; main thread only.
    void SetMessageEnabled(int32_t classID, int messageID, bool enabled);
    bool WillHandleMessage(Object* receiver, int32_t classID, int messageID) const;
    void HandleMessage(Object* receiver, int32_t classID, int messageID, MessageData& data) const
    {
        m_Forwarders[classID].HandleMessage(receiver, messageID, data);
    }

    int MessageNameToIndex(const char* name) const;
    const char* MessageIDToName(int messageID) const;
    int32_t MessageIDToParameter(int messageID) const;
    const MessageIdentifier& MessageIDToMessageIdentifier(int messageID) const { return m_Messages[messageID]; }
    int GetMessageCount() const { return m_MessageCount; }
    int GetClassCount() const { return m_ClassCount; }

private:
    // The bit of (class, message) in the matrices; false out of range.
    bool BitIndex(int32_t classID, int messageID, size_t& bit) const
    {
        if (static_cast<uint32_t>(classID) >= static_cast<uint32_t>(m_ClassCount) ||
            static_cast<uint32_t>(messageID) >= static_cast<uint32_t>(m_MessageCount))
            return false;
        bit = static_cast<size_t>(classID) + static_cast<size_t>(m_ClassCount) * messageID;
        return true;
    }
    bool BitAt(const std::vector<uint32_t>& bits, int32_t classID, int messageID) const
    {
        size_t bit;
        return BitIndex(classID, messageID, bit) && ((bits[bit >> 5] >> (bit & 31)) & 1u);
    }

    std::vector<uint32_t> m_Matrix;
    // m_Matrix without the pairs switched off.
    std::vector<uint32_t> m_Delivered;
    std::vector<MessageForwarder> m_Forwarders;
    int m_ClassCount = 0;
    int m_MessageCount = 0;
    std::vector<MessageIdentifier> m_Messages;
    std::map<std::string, int> m_NameToIndex;
};

// What the script host's general callback does with a message: a disabled
// script behaviour does not get messages marked "not to disabled".
inline bool ShouldDeliverMessageToScript(const MessageIdentifier& message, bool behaviourEnabled)
{
    if ((message.options & MessageIdentifier::kSendToScripts) == 0)
        return false;
    return behaviourEnabled || (message.options & MessageIdentifier::kDontSendToDisabled) == 0;
}

