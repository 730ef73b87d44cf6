// The chat module's events, one set made on first use, and their arguments;
// the sender of each is the object that raises it.
#pragma once

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/chat/ChatDomain.h"
#include "vask/zuv/core/Event.h"

namespace vask::zuv::chat
{
class ChatEventArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    KELTO_METHOD_DECL(static ChatEventArgs*, Create, (ChatChannelType type));
    KELTO_MEMBER(ChatChannelType, ChannelType);
};

// The chat view's parameter when it opens for a private conversation.
class OpenChatEventArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    KELTO_METHOD_DECL(static OpenChatEventArgs*, Create, (ChatChannelType type, System::String* name));
    KELTO_MEMBER(ChatChannelType, ChannelType);
    KELTO_MEMBER(System::String*, SpeakToName);
};

class SecretChatEventArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    KELTO_METHOD_DECL(static SecretChatEventArgs*, Create, (System::String * name));
    KELTO_MEMBER(System::String*, SpeakToName);
};

class ChatOperationEventArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    using Texts = System::Collections::Generic::List<System::String*>;
    // The list reads operation, then its parameters; it is copied, not
    // changed. An empty list gives no arguments (none).
    KELTO_METHOD_DECL(static ChatOperationEventArgs*, Create, (Texts * list));
    KELTO_MEMBER(main::TextOperationType, OperationType);
    KELTO_MEMBER(Texts*, ParamList);
};

class ChatEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    template <class TArgs>
    using E = vask::core::Event<TArgs, System::Object*>;

    void Ctor();
    static ChatEvents* get_INS();
    KELTO_STATIC_MEMBER(ChatEvents*, INS);

    // A channel answer was applied.
    KELTO_MEMBER(E<ChatEventArgs*>*, OnChannelChange);
    KELTO_MEMBER(E<SecretChatEventArgs*>*, OnSpeakToSomeone);
    KELTO_MEMBER(E<vask::core::EventArgs*>*, OnHideSecretMenu);
    // A link of a message was tapped.
    KELTO_MEMBER(E<ChatOperationEventArgs*>*, OnChatOperation);
};

class ChatEventsEx : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The context is not used.
    KELTO_METHOD_DECL(static ChatEvents*, GetChatEvents, (System::Object*)) { return ChatEvents::get_INS(); }
    KELTO_METHOD_DECL(static ChatEvents::E<ChatEventArgs*>*, GetOnChannelChange, (ChatEvents * events))
    {
        return Kelto::NotNull(events)->OnChannelChange;
    }
    KELTO_METHOD_DECL(static ChatEvents::E<SecretChatEventArgs*>*, GetOnSpeakToSomeone, (ChatEvents * events))
    {
        return Kelto::NotNull(events)->OnSpeakToSomeone;
    }
    KELTO_METHOD_DECL(static ChatEvents::E<vask::core::EventArgs*>*, GetOnHideSecretMenu, (ChatEvents * events))
    {
        return Kelto::NotNull(events)->OnHideSecretMenu;
    }
    KELTO_METHOD_DECL(static ChatEvents::E<ChatOperationEventArgs*>*, GetOnChatOperation, (ChatEvents * events))
    {
        return Kelto::NotNull(events)->OnChatOperation;
    }
};
}  // namespace vask::zuv::chat
