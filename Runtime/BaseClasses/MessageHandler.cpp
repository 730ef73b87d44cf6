#include "Runtime/BaseClasses/MessageHandler.h"

#include <algorithm>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Utilities/LogAssert.h"

// --- MessageIdentifier ---

namespace
{
// Static identifiers link themselves in during static construction, before
// any allocator is guaranteed to run, so the list is intrusive.
MessageIdentifier* gFirstRegistered = nullptr;
MessageIdentifier* gLastRegistered = nullptr;
}  // namespace

MessageIdentifier::MessageIdentifier(const char* name, int32_t options_, int32_t parameterClassID,
                                     const char* scriptParameterName)
    : MessageIdentifier(name, options_, parameterClassID, scriptParameterName, true)
{
}

MessageIdentifier::MessageIdentifier(const char* name, int32_t options_, int32_t parameterClassID,
                                     const char* scriptParameterName, bool registerGlobally)
    : messageName(name),
      scriptParamName(scriptParameterName),
      messageID(-1),
      parameterClassId(parameterClassID),
      options(options_)
{
    if (!registerGlobally)
        return;
    if (gLastRegistered != nullptr)
        gLastRegistered->m_NextRegistered = this;
    else
        gFirstRegistered = this;
    gLastRegistered = this;
}

MessageIdentifier::MessageIdentifier(const MessageIdentifier& other)
    : messageName(other.messageName),
      scriptParamName(other.scriptParamName),
      messageID(other.messageID),
      parameterClassId(other.parameterClassId),
      options(other.options)
{
}

MessageIdentifier& MessageIdentifier::operator=(const MessageIdentifier& other)
{
    messageName = other.messageName;
    scriptParamName = other.scriptParamName;
    messageID = other.messageID;
    parameterClassId = other.parameterClassId;
    options = other.options;
    return *this;
}

MessageIdentifier* MessageIdentifier::GetFirstRegistered()
{
    return gFirstRegistered;
}

void MessageIdentifier::Cleanup()
{
    // The statics stay; only the list is forgotten.
    gFirstRegistered = nullptr;
    gLastRegistered = nullptr;
}

static bool SameText(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return std::strcmp(a, b) == 0;
}

MessageIdentifier::SortedMessages MessageIdentifier::SortMessages(const MessageIdentifier* const* identifiers,
                                                                  size_t count, bool notNumbered)
{
    SortedMessages sorted;
    for (size_t i = 0; i < count; ++i)
    {
        const MessageIdentifier& identifier = *identifiers[i];
        if (((identifier.options & kNotNumbered) != 0) != notNumbered)
            continue;
        auto [it, inserted] = sorted.emplace(identifier.messageName, identifier);
        if (inserted)
            continue;
        const MessageIdentifier& first = it->second;
        if (first.parameterClassId != identifier.parameterClassId ||
            !SameText(first.scriptParamName, identifier.scriptParamName))
            ErrorString(std::string("There are conflicting definitions of the message: ") + identifier.messageName +
                        ". The parameter of one message has to be the same across all definitions of that message.");
        if (first.options != identifier.options)
            ErrorString(std::string("There are conflicting options of the message: ") + identifier.messageName);
    }
    return sorted;
}

MessageIdentifier::SortedMessages MessageIdentifier::GetSortedMessages(bool notNumbered)
{
    std::vector<const MessageIdentifier*> all;
    for (const MessageIdentifier* it = gFirstRegistered; it != nullptr; it = it->m_NextRegistered)
        all.push_back(it);
    return SortMessages(all.data(), all.size(), notNumbered);
}

// --- MessageForwarder ---

void MessageForwarder::RegisterMessageCallback(int messageID, MessageCallback callback, int32_t parameterType)
{
    if (messageID < 0)
        return;
    if (m_Callbacks.size() <= static_cast<size_t>(messageID))
    {
        m_Callbacks.resize(static_cast<size_t>(messageID) + 1, nullptr);
        m_ParameterTypes.resize(static_cast<size_t>(messageID) + 1, 0);
    }
    m_Callbacks[messageID] = callback;
    m_ParameterTypes[messageID] = parameterType;
}

void MessageForwarder::RegisterAllMessagesCallback(MessageCallback callback, CanHandleMessageCallback canHandle)
{
    m_GeneralCallback = callback;
    m_CanHandleCallback = canHandle;
}

void MessageForwarder::AddBaseMessages(const MessageForwarder& base)
{
    const size_t size = std::max(m_Callbacks.size(), base.m_Callbacks.size());
    m_Callbacks.resize(size, nullptr);
    m_ParameterTypes.resize(size, 0);
    for (size_t i = 0; i < base.m_Callbacks.size(); ++i)
    {
        if (m_Callbacks[i] == nullptr)
        {
            m_Callbacks[i] = base.m_Callbacks[i];
            m_ParameterTypes[i] = base.m_ParameterTypes[i];
        }
    }
    if (m_GeneralCallback == nullptr)
    {
        m_GeneralCallback = base.m_GeneralCallback;
        m_CanHandleCallback = base.m_CanHandleCallback;
    }
}

bool MessageForwarder::HasMessageCallback(const MessageIdentifier& message) const
{
    if (GetMessageCallback(message.messageID) != nullptr)
        return true;
    return m_GeneralCallback != nullptr && (message.options & MessageIdentifier::kSendToScripts) != 0;
}

bool MessageForwarder::WillHandleMessage(Object* receiver, const MessageIdentifier& message) const
{
    if (GetMessageCallback(message.messageID) != nullptr)
        return true;
    if (m_GeneralCallback == nullptr || (message.options & MessageIdentifier::kSendToScripts) == 0)
        return false;
    if (m_CanHandleCallback == nullptr)
        return false;
    MessageData empty;
    return m_CanHandleCallback(receiver, message.messageID, empty);
}

void MessageForwarder::HandleMessage(Object* receiver, int messageID, MessageData& data) const
{
    if (MessageCallback callback = GetMessageCallback(messageID))
        callback(receiver, messageID, data);
    else if (m_GeneralCallback != nullptr)
        m_GeneralCallback(receiver, messageID, data);
}

// --- MessageHandler ---

void MessageHandler::InitializeMessageIdentifiers()
{
    MessageIdentifier::SortedMessages sorted = MessageIdentifier::GetSortedMessages(false);
    m_Messages.clear();
    m_NameToIndex.clear();
    int next = 0;
    for (auto& [name, identifier] : sorted)
    {
        identifier.messageID = next;
        m_Messages.push_back(identifier);
        m_NameToIndex[name] = next;
        ++next;
    }
    m_MessageCount = next;
    for (MessageIdentifier* it = MessageIdentifier::GetFirstRegistered(); it != nullptr; it = it->GetNextRegistered())
    {
        auto found = m_NameToIndex.find(it->messageName);
        if (found != m_NameToIndex.end() && (it->options & MessageIdentifier::kNotNumbered) == 0)
            it->messageID = found->second;
    }
}

void MessageHandler::Initialize(const std::vector<MessageForwarder>& forwarders)
{
    m_Forwarders = forwarders;
    m_ClassCount = static_cast<int>(forwarders.size());
    const size_t bits = static_cast<size_t>(m_ClassCount) * static_cast<size_t>(m_MessageCount);
    m_Matrix.assign((bits + 31) / 32, 0u);
    for (int classID = 0; classID < m_ClassCount; ++classID)
    {
        const MessageForwarder& forwarder = m_Forwarders[classID];
        for (int messageID = 0; messageID < m_MessageCount; ++messageID)
        {
            const MessageIdentifier& message = m_Messages[messageID];
            if (!forwarder.HasMessageCallback(message))
                continue;
            const int32_t declared = forwarder.GetMessageParameter(messageID);
            if (forwarder.GetMessageCallback(messageID) != nullptr && declared != 0 &&
                declared != message.parameterClassId)
            {
                char text[512];
                std::snprintf(text, sizeof(text),
                              "The message: %s in the class with classID: %d uses a parameter type that is different "
                              "from the message's parameter type: %d != %d.",
                              message.messageName, classID, declared, message.parameterClassId);
                ErrorString(text);
                continue;
            }
            const size_t bit = static_cast<size_t>(classID) + static_cast<size_t>(m_ClassCount) * messageID;
            m_Matrix[bit >> 5] |= 1u << (bit & 31);
        }
    }
    m_Delivered = m_Matrix;
}

void MessageHandler::SetMessageEnabled(int32_t classID, int messageID, bool enabled)
{
    size_t bit;
    if (!BitIndex(classID, messageID, bit))
        return;
    const uint32_t one = 1u << (bit & 31);
    if (enabled)
        m_Delivered[bit >> 5] |= m_Matrix[bit >> 5] & one;
    else
        m_Delivered[bit >> 5] &= ~one;
}

bool MessageHandler::WillHandleMessage(Object* receiver, int32_t classID, int messageID) const
{
    if (!DeliversMessage(classID, messageID))
        return false;
    return m_Forwarders[classID].WillHandleMessage(receiver, m_Messages[messageID]);
}

int MessageHandler::MessageNameToIndex(const char* name) const
{
    auto it = m_NameToIndex.find(name);
    return it != m_NameToIndex.end() ? it->second : -1;
}

const char* MessageHandler::MessageIDToName(int messageID) const
{
    return messageID >= 0 && messageID < m_MessageCount ? m_Messages[messageID].messageName : "";
}

int32_t MessageHandler::MessageIDToParameter(int messageID) const
{
    return messageID >= 0 && messageID < m_MessageCount ? m_Messages[messageID].parameterClassId : 0;
}

// --- Registration through GameObject ---

namespace
{
MessageHandler* gMessageHandler = nullptr;
std::vector<MessageForwarder>* gForwarders = nullptr;
int32_t gHighestComponentClassID = -1;

int32_t GetHighestGOComponentClassID()
{
    if (gHighestComponentClassID < 0)
    {
        std::vector<int32_t> derived;
        Object::FindAllDerivedClasses(ClassID_Component, derived, false);
        gHighestComponentClassID = derived.empty() ? ClassID_Component : derived.back();
    }
    return gHighestComponentClassID;
}

MessageForwarder& ForwarderFor(int32_t classID)
{
    if (gForwarders == nullptr)
        gForwarders = NewWithLabel<std::vector<MessageForwarder>>(kMemNewDelete);
    const size_t size = static_cast<size_t>(std::max(classID, GetHighestGOComponentClassID())) + 1;
    if (gForwarders->size() < size)
        gForwarders->resize(size);
    return (*gForwarders)[classID];
}
}  // namespace

namespace Ludra
{
void GameObject::InitializeMessageIdentifiers()
{
    if (gMessageHandler == nullptr)
        gMessageHandler = NewWithLabel<MessageHandler>(kMemNewDelete);
    if (gForwarders == nullptr)
        gForwarders = NewWithLabel<std::vector<MessageForwarder>>(kMemNewDelete);
    gMessageHandler->InitializeMessageIdentifiers();
}

void GameObject::RegisterMessageHandler(int32_t classID, const MessageIdentifier& message, MessageCallback callback,
                                        int32_t parameterType)
{
    if (classID < 0)
        return;
    ForwarderFor(classID).RegisterMessageCallback(message.messageID, callback, parameterType);
}

void GameObject::RegisterAllMessagesHandler(int32_t classID, MessageCallback callback,
                                            CanHandleMessageCallback canHandle)
{
    if (classID < 0)
        return;
    ForwarderFor(classID).RegisterAllMessagesCallback(callback, canHandle);
}

void GameObject::InitializeMessageHandlers()
{
    if (gMessageHandler == nullptr)
        InitializeMessageIdentifiers();
    std::vector<int32_t> classes;
    Object::FindAllDerivedClasses(ClassID_Object, classes, false);
    const int32_t highest = classes.empty() ? 0 : classes.back();
    gForwarders->resize(static_cast<size_t>(highest) + 1);
    for (int32_t classID : classes)
    {
        MessageForwarder& forwarder = (*gForwarders)[classID];
        for (const Object::RTTI* base = Object::ClassIDToRTTI(classID)->base;
             base != nullptr && base->classID != ClassID_Object; base = base->base)
            forwarder.AddBaseMessages((*gForwarders)[base->classID]);
    }
    gMessageHandler->Initialize(*gForwarders);
    gForwarders->clear();
}

MessageHandler& GameObject::GetMessageHandler()
{
    return *gMessageHandler;
}

bool GameObject::HasMessageHandler()
{
    return gMessageHandler != nullptr;
}

void GameObject::CleanupClass()
{
    DeleteWithLabel(gMessageHandler, kMemNewDelete);
    gMessageHandler = nullptr;
    DeleteWithLabel(gForwarders, kMemNewDelete);
    gForwarders = nullptr;
    gHighestComponentClassID = -1;
    DestroyGameObjectManager();
}
}  // namespace Ludra
