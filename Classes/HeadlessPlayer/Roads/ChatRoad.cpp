#include <string>
#include <vector>

#include "Classes/HeadlessPlayer/Roads/Road.h"
#include "Classes/HeadlessPlayer/Roads/RoadSteps.h"
#include "Classes/HeadlessPlayer/Roads/RoadWriter.h"
#include "LudraEngine/GameObject.h"
#include "vask/widgets/input/UIInput.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/chat/ChatDomain.h"
#include "vask/zuv/chat/ChatPromptsController.h"
#include "vask/zuv/chat/ChatSceneClasses.h"
#include "vask/zuv/chat/ui/ChatMessageLayout.h"
#include "vask/zuv/chat/ui/ChatMessageRows.h"
#include "vask/zuv/chat/ui/ChatScreen.h"
#include "vask/zuv/chat/ui/ChatScreenClasses.h"
#include "vask/zuv/chat/ui/ChatSendMessageController.h"

namespace roads
{
namespace
{
// The chat road from the main city: the city's chat button opens the chat
// screen on the world channel; once its rows show, the line is typed into
// the public input and sent; the own line comes back in the list while the
// button counts the pause down; the close button; back in the city the
// reminder's newer notice is fetched and the ticker scrolls it.
enum class ChatStep
{
    BUTTON,
    ROWS,
    POST,
    POSTED,
    COUNTDOWN,
    CLOSE,
    CLOSED,
    TICKER,
};

// A label's text as it is drawn: without the toolkit's colour tags and the
// invisible mark an escaped tag opener carries.
std::string DrawnText(const std::string& text)
{
    std::string plain = WithoutMarkup(text);
    const std::string mark = "\xE2\x80\x8B";
    for (size_t at = plain.find(mark); at != std::string::npos; at = plain.find(mark, at))
        plain.erase(at, mark.size());
    return plain;
}

// What a shown row of the chat screen draws, its title's speaker line and
// then its body's labels; the body's links are counted into links. Empty
// until the row has laid out the message it shows.
std::string ChatRowShows(LudraEngine::GameObject* row, int32_t& links)
{
    using namespace vask::zuv::chat;
    auto* controller = row->GetComponent<ChatMessageController>();
    ChatMessage* message = controller != nullptr ? controller->get_Message() : nullptr;
    if (message == nullptr)
        return std::string();
    LudraEngine::GameObject* look = message->IsSystemChat()  ? controller->systemChat.Get()
                                    : message->IsMyMessage() ? controller->myChat.Get()
                                                             : controller->otherChat.Get();
    auto* body = look != nullptr ? look->GetComponentInChildren<ChatMessageContentController>() : nullptr;
    if (body == nullptr || body->message != message || body->labelCur->get_Count() == 0)
        return std::string();
    auto* title = look->GetComponentInChildren<ChatMessageTitleController>();
    std::string shown = title != nullptr ? DrawnText(LabelText(title->name)) + " " : std::string();
    for (int32_t i = 0; i < body->labelCur->get_Count(); ++i)
        if (LudraEngine::GameObject* label = body->labelCur->get_Item(i); label->get_activeSelf())
            shown += DrawnText(LabelText(label));
    links += body->linkMap->get_Count();
    return shown;
}

// The shown rows of the screen, each laid out: "<speaker line> <body>"
// joined by " | ", and their links; empty until every one has laid out.
std::string ChatRowsShown(vask::zuv::chat::ChatController* screen, int32_t& links)
{
    std::string all;
    int32_t shown = 0;
    links = 0;
    for (int32_t i = 0; i < screen->itemList->get_Count(); ++i)
    {
        LudraEngine::GameObject* row = screen->itemList->get_Item(i);
        if (!row->get_activeSelf())
            continue;
        const std::string text = ChatRowShows(row, links);
        if (text.empty())
            return std::string();
        all += (shown++ > 0 ? " | " : "") + text;
    }
    return all;
}

std::string SendCaption(vask::zuv::chat::ChatController* screen)
{
    vask::zuv::chat::ChatSendMessageController* panel = screen != nullptr ? screen->GetSendPanel() : nullptr;
    auto* label = panel != nullptr ? panel->sendBtn->GetComponentInChildren<vask::widgets::UILabel>() : nullptr;
    return label != nullptr && label->get_text() != nullptr ? label->get_text()->ToUTF8() : std::string();
}

class ChatRoad final : public Road
{
public:
    // The line to post is the login input's "chat=".
    explicit ChatRoad(RoadSteps& steps) : m_Steps(steps), m_Text(steps.LoginInput("chat")) {}
    RoadOutcome Walk(const RoadFrame& frame) override;

private:
    void Step(const std::string& milestone) { m_Steps.Writer().Step("Chat", milestone); }

    RoadSteps& m_Steps;
    ChatStep m_Step = ChatStep::BUTTON;
    std::string m_Text;
    bool m_AskedSaid = false;             // the world channel's time the screen asked from was told
    std::vector<std::string> m_Captions;  // the send button's captions since the post, as they changed
};

RoadOutcome ChatRoad::Walk(const RoadFrame& frame)
{
    using namespace vask::zuv;
    using chat::ChatChannelType;
    const double now = frame.now;
    try
    {
        auto* screen = ShownOne<chat::ChatController>();
        chat::ChatChannelOwner* channels = basal::domain::DomainUtil::GD<chat::ChatChannelOwner>();
        if (screen != nullptr && m_Step >= ChatStep::POSTED)
        {
            const std::string caption = SendCaption(screen);
            if (m_Captions.empty() || m_Captions.back() != caption)
                m_Captions.push_back(caption);
        }
        switch (m_Step)
        {
        case ChatStep::BUTTON:
            if (frame.number - frame.entered >= 10 && m_Steps.PressNamed("Chat", "the city's chat button", now))
                m_Step = ChatStep::ROWS;
            return RoadOutcome::WALKING;
        case ChatStep::ROWS:
        {
            if (screen == nullptr || channels == nullptr)
                return RoadOutcome::WALKING;
            chat::ChatChannel* world = channels->GetChannel(ChatChannelType::WORLD);
            if (!m_AskedSaid && world->messageList->get_Count() == 0)
            {
                Step("asked for the world channel from " + std::to_string(world->Time));
                m_AskedSaid = true;
            }
            int32_t links = 0;
            const std::string rows = world->messageList->get_Count() > 0 ? ChatRowsShown(screen, links) : std::string();
            if (rows.empty())
                return RoadOutcome::WALKING;
            Step("the world channel shows " + rows + " (" + std::to_string(links) + " links)");
            m_Step = ChatStep::POST;
            return RoadOutcome::WALKING;
        }
        case ChatStep::POST:
        {
            LudraEngine::GameObject* input = LudraEngine::GameObject::Find(Kelto::Str("ChatCommonInput"));
            LudraEngine::GameObject* send = LudraEngine::GameObject::Find(Kelto::Str("ChatSendBtn"));
            if (input == nullptr || !m_Steps.SeenLongEnough(send, "ChatSendBtn"))
                return RoadOutcome::WALKING;
            // Typed as the player types it, into the input's own text.
            Kelto::NotNull(input->GetComponent<vask::widgets::UIInput>())->set_value(Kelto::Str(m_Text));
            if (m_Steps.PressOn(send, "the send button", now))
                m_Step = ChatStep::POSTED;
            return RoadOutcome::WALKING;
        }
        case ChatStep::POSTED:
        {
            if (screen == nullptr || !channels->HasMyNewMessage(ChatChannelType::WORLD))
                return RoadOutcome::WALKING;
            int32_t links = 0;
            const std::string rows = ChatRowsShown(screen, links);
            if (rows.find(m_Text) == std::string::npos)
                return RoadOutcome::WALKING;
            Step("posted \"" + m_Text + "\", the list shows " + rows);
            m_Step = ChatStep::COUNTDOWN;
            return RoadOutcome::WALKING;
        }
        case ChatStep::COUNTDOWN:
        {
            // Two steps of the pause are enough to see it count.
            std::string counted;
            int32_t steps = 0;
            for (const std::string& caption : m_Captions)
                if (!caption.empty() && caption.find_first_not_of("0123456789") == std::string::npos)
                {
                    counted += (steps++ > 0 ? ", " : "") + caption;
                }
            if (steps < 2)
                return RoadOutcome::WALKING;
            Step("the send button counts " + counted);
            m_Step = ChatStep::CLOSE;
            return RoadOutcome::WALKING;
        }
        case ChatStep::CLOSE:
            if (m_Steps.PressNamed("ChatCloseBtn", "the chat screen's close button", now))
                m_Step = ChatStep::CLOSED;
            return RoadOutcome::WALKING;
        case ChatStep::CLOSED:
            if (screen != nullptr)
                return RoadOutcome::WALKING;
            Step("back in the city");
            m_Step = ChatStep::TICKER;
            return RoadOutcome::WALKING;
        case ChatStep::TICKER:
        {
            auto* ticker = ShownOne<chat::ChatPromptsController>();
            if (ticker == nullptr || !ticker->showing || ticker->label == nullptr || !ticker->label->get_activeSelf())
                return RoadOutcome::WALKING;
            const std::string text = LabelText(ticker->label);
            if (text.empty())
                return RoadOutcome::WALKING;
            Step("the ticker scrolls \"" + DrawnText(text) + "\" (" + text + ")");
            return RoadOutcome::DONE;
        }
        }
    }
    catch (const Kelto::ScriptThrow&)
    {
        m_Steps.Writer().Say("The chat road could not be walked");
        return RoadOutcome::FAILED;
    }
    return RoadOutcome::WALKING;
}
}  // namespace

std::unique_ptr<Road> MakeChatRoad(RoadSteps& steps)
{
    return std::make_unique<ChatRoad>(steps);
}
}  // namespace roads
