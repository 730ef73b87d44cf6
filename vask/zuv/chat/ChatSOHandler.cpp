/*
 * Turns chat replies into stored messages and tells the rest of the game about them. A successful
 * channel reply goes through ChannelDTOHandler to ApplyChannel, which moves the channel's times,
 * stores a ToMessage result per line and raises OnChannelChange last, so that listeners find the
 * store up to date. RemindHandler closes the circle: it asks for notices newer than the stored
 * channel time, and the answer comes back through ChannelDTOHandler and moves that time on.
 */
#include "vask/zuv/chat/ChatSOHandler.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/dto/ChannelDTO.h"
#include "vask/dto/ChatDTO.h"
#include "vask/dto/RemindDTO.h"
#include "vask/dto/TextAttributeDTO.h"
#include "vask/dto/TextPlayerDTO.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/chat/ChatDomain.h"
#include "vask/zuv/chat/ChatEvents.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::chat
{
using basal::domain::DomainUtil;
using main::TextAttributeProcessor;
template <class T>
using List = System::Collections::Generic::List<T>;

namespace
{
ChatChannelOwner* Channels()
{
    return Kelto::NotNull(DomainUtil::GD<ChatChannelOwner>());
}

// Parameter i of a notice: the entries its path gives, or one empty text
// and a warning when the path does not lead to a value.
void AddParams(List<System::Object*>* into, List<dto::TextAttributeDTO*>* records, ChatSystemNoticeModel* model,
               List<main::TextContentProcessType>* processes, List<main::TextParamAttribute>* kinds, int32_t i)
{
    // The processor takes lists, so the one path, process and kind are wrapped. Working on one
    // parameter at a time keeps a failing path from costing the notice its other parameters.
    auto* path = Kelto::New<List<System::String*>>();
    path->Add(model->DataFormatList->get_Item(i));
    auto* process = Kelto::New<List<main::TextContentProcessType>>();
    // A row may list fewer processes than paths: with two paths and one process, parameter 1 gets
    // NONE.
    process->Add(i < processes->get_Count() ? processes->get_Item(i) : main::TextContentProcessType::NONE);
    auto* kind = Kelto::New<List<main::TextParamAttribute>>();
    if (i < kinds->get_Count())
        kind->Add(kinds->get_Item(i));
    else
        kind->Add(static_cast<main::TextParamAttribute>(0));
    try
    {
        auto* values = TextAttributeProcessor::GetShowParamStrList(records, path, process, kind);
        // A path can give several entries, and each takes a place of its own in the list, so the
        // parameters after it move up.
        for (int32_t v = 0; v < values->get_Count(); ++v)
            into->Add(values->get_Item(v));
    }
    catch (const Kelto::ScriptThrow&)
    {
        LudraEngine::Debug::LogWarning(Kelto::Str("chat: the notice parameter " + std::to_string(i) + " of the content type " +
                                                  std::to_string(static_cast<int32_t>(model->GetTextContentType())) +
                                                  " has no value; shown empty"));
        // Holds the place, so that the parameters after this one keep their index and the
        // template's {1} does not show what belongs to {2}.
        into->Add(System::String::Empty());
    }
}

// Fills the message's ParamList in the order of the row's paths. Without a row, paths or records
// the list is left as it is, and the template is shown without parameters.
void SetNoticeParams(ChatMessage* message, List<dto::TextAttributeDTO*>* records)
{
    ChatSystemNoticeModel* model = message->GetNoticeModel();
    if (model == nullptr || model->DataFormatList == nullptr || records == nullptr)
        return;
    List<main::TextContentProcessType>* processes = nullptr;
    List<main::TextParamAttribute>* kinds = nullptr;
    // Both lists are made from names in the row, and an unknown name throws. They are read before
    // the loop, so a bad row adds no parameter at all rather than some of them.
    try
    {
        processes = model->GetTextProcessTypeList();
        kinds = model->GetAttributeTypeList();
    }
    catch (const Kelto::ScriptThrow&)
    {
        LudraEngine::Debug::LogWarning(Kelto::Str("chat: the notice row of the content type " +
                                                  std::to_string(static_cast<int32_t>(message->ContentType)) +
                                                  " names an unknown process or attribute type; its parameters are left out"));
        return;
    }
    for (int32_t i = 0; i < model->DataFormatList->get_Count(); ++i)
        AddParams(message->ParamList, records, model, processes, kinds, i);
}
}  // namespace

// The three chat operations answer with the same kind of body and share a handler. Listening for
// SUCCEED keeps failed replies away from the store.
void ChatSOHandler::OnInit()
{
    using Chat = server::ChatService;
    const auto succeed = basal::SOListenType::SUCCEED;
    AddListen(Chat::OPERATION_ID_GetChannel, Callback::Bind<&ChatSOHandler::ChannelDTOHandler>(this), succeed);
    AddListen(Chat::OPERATION_ID_Speak, Callback::Bind<&ChatSOHandler::ChannelDTOHandler>(this), succeed);
    AddListen(Chat::OPERATION_ID_SpeakToOther, Callback::Bind<&ChatSOHandler::ChannelDTOHandler>(this), succeed);
    AddListen(server::PlayerService::OPERATION_ID_CheckRemind, Callback::Bind<&ChatSOHandler::RemindHandler>(this), succeed);
}

void ChatSOHandler::ChannelDTOHandler(basal::ZuvResponse* response)
{
    // A missing body and a body of another type both end up null here; neither touches the store
    // or raises the event.
    auto* channel = dynamic_cast<dto::ChannelDTO*>(Kelto::NotNull(response)->body.Get());
    if (channel == nullptr)
    {
        LudraEngine::Debug::LogWarning(Kelto::Str("chat: a channel reply carries no channel"));
        return;
    }
    ApplyChannel(channel);
}

// Builds a message without storing it. The channel type comes from the reply, as the line does not
// carry one. The line must not be null; ApplyChannel skips null entries before it calls.
ChatMessage* ChatSOHandler::ToMessage(int32_t channelType, dto::ChatDTO* line)
{
    Kelto::NotNull(line);
    auto* message = Kelto::New<ChatMessage>();
    message->ChannelType = static_cast<ChatChannelType>(channelType);
    message->content = line->get_content();
    message->Time = line->get_time();
    message->SpeakerType = static_cast<ChatSpeakerType>(line->get_speakerType());
    message->ContentType = static_cast<main::TextContentType>(line->get_contentType());
    auto* speaker = Kelto::New<ChatPlayer>();
    speaker->PlayerID = line->get_speakerID();
    speaker->name = line->get_speakerName();
    speaker->Head = line->get_speakerHead();
    speaker->set_VipLevel(line->get_speakerVipLevel());
    message->Speaker = speaker;
    auto* records = line->get_attributeList();
    if (message->IsPrivateChat())
    {
        // The other side of a private line is the player of its first record; later records are
        // not looked at. Without one, Target stays unset, and readers have to allow for that.
        dto::TextAttributeDTO* first = records != nullptr && records->get_Count() > 0 ? records->get_Item(0) : nullptr;
        dto::TextPlayerDTO* target = first != nullptr ? first->get_player() : nullptr;
        if (target != nullptr)
        {
            auto* player = Kelto::New<ChatPlayer>();
            player->PlayerID = target->get_playerID();
            player->name = target->get_playerName();
            message->Target = player;
        }
    }
    else if (message->IsSystemChat())
    {
        SetNoticeParams(message, records);
    }
    return message;
}

void ChatSOHandler::ApplyChannel(dto::ChannelDTO* channel)
{
    Kelto::NotNull(channel);
    ChatChannelOwner* owner = Channels();
    const auto type = static_cast<ChatChannelType>(channel->get_typeID());
    // The channel's own two times move to the same value, so a reply without lines does not make
    // the channel look as if it had something new.
    owner->UpdateChannelTime(type, channel->get_time());
    owner->UpdateChannelNewMessageTime(type, channel->get_time());
    // A reply of any channel also carries the private channel's newest time.
    owner->UpdateChannelNewMessageTime(ChatChannelType::PERSON, channel->get_chatNewRecordTime());
    // The reply may come without a list, and its times and the event below still count.
    if (auto* lines = channel->get_chatList())
        for (int32_t i = 0; i < lines->get_Count(); ++i)
            if (dto::ChatDTO* line = lines->get_Item(i))
                owner->AddMessage(ToMessage(channel->get_typeID(), line));
    // Raised after the lines are stored: the ticker reads the store inside this call. It is raised
    // for a reply without lines too.
    ChatEvents::get_INS()->OnChannelChange->Trigger(this, ChatEventArgs::Create(type));
}

void ChatSOHandler::RemindHandler(basal::ZuvResponse* response)
{
    auto* remind = dynamic_cast<dto::RemindDTO*>(Kelto::NotNull(response)->body.Get());
    if (remind == nullptr)
        return;
    ChatChannelOwner* owner = Channels();
    owner->UpdateChannelNewMessageTime(ChatChannelType::PERSON, remind->get_chatNewRecordTime());
    const int64_t noticeTime = owner->GetChannelTime(ChatChannelType::NOTICE);
    // An equal time fetches nothing. The stored time is also the one sent, so the request names
    // the point from which notices are wanted.
    if (remind->get_noticeLastTime() > noticeTime)
        Kelto::NotNull(Zuv::GetService<server::ChatService>())
            ->GetChannel(static_cast<int32_t>(ChatChannelType::NOTICE), noticeTime, nullptr);
}
}  // namespace vask::zuv::chat

KELTO_DEFINE_NAMED(vask::zuv::chat::ChatSOHandler, "vask.zuv.chat", "ChatSOHandler")
