/*
 * Builds the argument objects of the chat events and the one set of events they are raised on.
 * Raisers and listeners meet because both take the set from get_INS, which makes it on the first
 * call and keeps it in INS; an event of a separately made set would not reach those listeners.
 */
#include "vask/zuv/chat/ChatEvents.h"

#include <string>

#include "vask/zuv/util/Enums.h"

namespace vask::zuv::chat
{
namespace
{
// The name gets the class in front: OnChatOperation becomes ChatEvents.OnChatOperation.
template <class TArgs>
ChatEvents::E<TArgs>* Named(const char* name)
{
    return Kelto::New<ChatEvents::E<TArgs>>(Kelto::Str(std::string("ChatEvents.") + name));
}
}  // namespace

ChatEventArgs* ChatEventArgs::Create(ChatChannelType type)
{
    auto* args = Kelto::New<ChatEventArgs>();
    args->ChannelType = type;
    return args;
}

OpenChatEventArgs* OpenChatEventArgs::Create(ChatChannelType type, System::String* name)
{
    auto* args = Kelto::New<OpenChatEventArgs>();
    args->ChannelType = type;
    args->SpeakToName = name;
    return args;
}

SecretChatEventArgs* SecretChatEventArgs::Create(System::String* name)
{
    auto* args = Kelto::New<SecretChatEventArgs>();
    args->SpeakToName = name;
    return args;
}

ChatOperationEventArgs* ChatOperationEventArgs::Create(Texts* list)
{
    if (list == nullptr || list->get_Count() == 0)
        return nullptr;
    auto* copy = Kelto::New<Texts>();
    for (int32_t i = 0; i < list->get_Count(); ++i)
        copy->Add(list->get_Item(i));
    auto* args = Kelto::New<ChatOperationEventArgs>();
    // The operation is read before its entry is removed, which leaves only parameters: a list of
    // an operation, a and b gives the ParamList a, b, and an operation alone gives an empty list,
    // not none. A throw from ToEnum is not caught here and reaches the caller.
    args->OperationType = util::Enums::ToEnum<main::TextOperationType>(copy->get_Item(0));
    copy->RemoveAt(0);
    args->ParamList = copy;
    return args;
}

void ChatEvents::Ctor()
{
    OnChannelChange = Named<ChatEventArgs*>("OnChannelChange");
    OnSpeakToSomeone = Named<SecretChatEventArgs*>("OnSpeakToSomeone");
    OnHideSecretMenu = Named<vask::core::EventArgs*>("OnHideSecretMenu");
    OnChatOperation = Named<ChatOperationEventArgs*>("OnChatOperation");
}

ChatEvents* ChatEvents::get_INS()
{
    if (INS == nullptr)
        INS = Kelto::New<ChatEvents>();
    return INS;
}
}  // namespace vask::zuv::chat

KELTO_DEFINE_NAMED(vask::zuv::chat::ChatEventArgs, "vask.zuv.chat", "ChatEventArgs")
KELTO_DEFINE_NAMED(vask::zuv::chat::OpenChatEventArgs, "vask.zuv.chat", "OpenChatEventArgs")
KELTO_DEFINE_NAMED(vask::zuv::chat::SecretChatEventArgs, "vask.zuv.chat", "SecretChatEventArgs")
KELTO_DEFINE_NAMED(vask::zuv::chat::ChatOperationEventArgs, "vask.zuv.chat", "ChatOperationEventArgs")
KELTO_DEFINE_NAMED(vask::zuv::chat::ChatEvents, "vask.zuv.chat", "ChatEvents")
KELTO_DEFINE_NAMED(vask::zuv::chat::ChatEventsEx, "vask.zuv.chat", "ChatEventsEx")
