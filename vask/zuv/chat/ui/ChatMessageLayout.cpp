/*
 * Lays one chat message out as rows of pooled text labels and face sprites. Setting the message
 * clears the former layout, cuts the text into face codes, links and plain runs held in a list,
 * then places these from left to right. The placing methods share one cursor (positionX,
 * positionY, nowLineCount), and a row change moves it and raises the widget's height. Placing
 * stops at the row limit, so the tail of a long message is not shown. Labels that carry a link are
 * kept in linkMap with their parameters, which a tap turns into a chat operation event.
 */
#include "vask/zuv/chat/ui/ChatMessageLayout.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/widgets/text/WexoText.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/chat/ChatEvents.h"
#include "vask/zuv/chat/ChatMessageProcessor.h"
#include "vask/zuv/chat/ui/ChatScreenParts.h"
#include "vask/zuv/common/ScreenSteps.h"

namespace vask::zuv::chat
{
using basal::ZuvLudraUtil;
using basal::domain::ZuvColor;
using LudraEngine::GameObject;
using Effect = vask::widgets::UILabel::Effect;

using parts::Channels;
using parts::Live;
using parts::PartOf;

namespace
{
// Given to WexoText as both region height and line limit, so that in practice the width alone
// decides where text wraps.
constexpr int32_t kRegion = 10000;

vask::widgets::UIWidget* WidgetOf(GameObject* obj)
{
    return Live(obj) ? obj->GetComponent<vask::widgets::UIWidget>() : nullptr;
}

// Null becomes an empty string, so callers can search and cut the result without a check of their
// own.
std::string Utf8(System::String* text)
{
    return text != nullptr ? text->ToUTF8() : "";
}

// A face code is '#' and two digits, three bytes in all. The cast matters because isdigit is
// undefined for negative values, which bytes of non-ASCII UTF-8 text can be where char is signed.
bool IsFaceAt(const std::string& s, size_t i)
{
    return i + 2 < s.size() && s[i] == '#' && std::isdigit(static_cast<unsigned char>(s[i + 1])) &&
           std::isdigit(static_cast<unsigned char>(s[i + 2]));
}

// Moves every object of the used list to the idle one, hidden.
void Retire(ChatMessageContentController::Objects* used, ChatMessageContentController::Objects* idle)
{
    for (int32_t i = 0; i < used->get_Count(); ++i)
    {
        GameObject* obj = used->get_Item(i);
        // Objects that are no longer live go to neither list, so the pool forgets them here.
        if (Live(obj))
        {
            obj->SetActive(false);
            idle->Add(obj);
        }
    }
    used->Clear();
}

// Reuses the last idle object, or clones the template when none is idle. Either way the object
// ends up active and in the used list, where the next Retire finds it.
GameObject* Take(ChatMessageContentController::Objects* idle, ChatMessageContentController::Objects* used,
                 GameObject* templateObj, GameObject* container, bool collider)
{
    GameObject* obj = nullptr;
    if (idle->get_Count() > 0)
    {
        obj = idle->get_Item(idle->get_Count() - 1);
        idle->RemoveAt(idle->get_Count() - 1);
    }
    else
    {
        obj = ZuvLudraUtil::Clone(Kelto::NotNull(templateObj));
        // Added at cloning only, so a reused object does not gather a second collider.
        if (collider)
            obj->AddComponent<LudraEngine::BoxCollider>();
        ZuvLudraUtil::AddChildAndReset(obj, container);
    }
    obj->SetActive(true);
    used->Add(obj);
    return obj;
}
}  // namespace

// For a Face piece, info holds just the two digits; for a Text piece it holds the run itself, link
// markers included.
LabelType* LabelType::Create(System::String* info, InfoType type)
{
    auto* piece = Kelto::New<LabelType>();
    piece->info = info;
    piece->type = type;
    return piece;
}

void ChatMessageContentController::Ctor()
{
    MaxLineWidth = 690;
    cellHeight = 100;
    labelHeight = 25;
    MaxLineCount = 5;
    Addition = 50;
    list = Kelto::New<System::Collections::Generic::List<LabelType*>>();
    // Each pair of lists is one pool: the Caches/Ceches list holds hidden objects ready for reuse,
    // the Cur list those taken for the present message.
    labelCaches = Kelto::New<Objects>();
    labelCur = Kelto::New<Objects>();
    prefabCeches = Kelto::New<Objects>();
    prefabCur = Kelto::New<Objects>();
    linkMap = Kelto::New<Links>();
}

void ChatMessageContentController::Awake()
{
    common::SetOnClick(get_gameObject(), common::ClickHandler::Bind<&ChatMessageContentController::HideMenuHandler>(this));
}

void ChatMessageContentController::HideMenuHandler(GameObject*)
{
    ChatEvents::get_INS()->OnHideSecretMenu->Trigger(this, nullptr);
}

// Assigning rebuilds the whole layout, even when the same message is set again.
void ChatMessageContentController::set_Message(ChatMessage* value)
{
    message = value;
    AnalyseMessage();
}

int32_t ChatMessageContentController::get_Height()
{
    vask::widgets::UIWidget* widget = WidgetOf(get_gameObject());
    return widget != nullptr ? widget->get_height() : cellHeight;
}

void ChatMessageContentController::set_Height(int32_t value)
{
    if (vask::widgets::UIWidget* widget = WidgetOf(get_gameObject()))
        widget->set_height(value);
}

void ChatMessageContentController::AnalyseMessage()
{
    // Comes before the null test, so that setting a null message leaves an empty cell.
    Reset();
    if (message == nullptr)
        return;
    std::string body = Utf8(ChatMessageProcessor::GetMessageContent(message));
    if (message->IsSystemChat())
    {
        // System chat gets its coloured time put in front of the body, so the time is parsed and
        // wrapped as part of the text.
        const ZuvColor color = message->IsMyMessage() ? ZuvColor::PALE_GREEN : ZuvColor::PALE_BLUE;
        body = Utf8(ZuvLudraUtil::GetAndSetColorStr(ChatMessageProcessor::GetMessageTime(message), color)) + body;
    }
    ParseSymbol(Kelto::Str(body));
    ShowSymbol();
}

void ChatMessageContentController::Reset()
{
    positionX = 0;
    positionY = 0;
    nowLineCount = 0;
    // ChangeLine adds to the current height, so it must start again from cellHeight or it would
    // grow with each message.
    set_Height(cellHeight);
    list->Clear();
    Retire(labelCur, labelCaches);
    Retire(prefabCur, prefabCeches);
    linkMap->Clear();
}

// Splits the text at face codes and hands the runs between them to AddLabelType. With "hi#07!" the
// list receives "hi", the face "07" and "!".
void ChatMessageContentController::ParseSymbol(System::String* text)
{
    const std::string s = Utf8(text);
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i)
    {
        if (!IsFaceAt(s, i))
            continue;
        if (i > start)
            AddLabelType(Kelto::Str(s.substr(start, i - start)));
        list->Add(LabelType::Create(Kelto::Str(s.substr(i + 1, 2)), InfoType::Face));
        start = i + 3;
        // Skips the two digits; the loop's own increment passes the third byte.
        i += 2;
    }
    if (start < s.size())
        AddLabelType(Kelto::Str(s.substr(start)));
}

// Cuts a run at its links and keeps the markers on the link piece, since AnalyseString later has
// to recognise it. With "[" and "]" as markers, "a[b]c" gives "a", "[b]" and "c". A prefix without
// a suffix stays in the plain text.
void ChatMessageContentController::AddLabelType(System::String* text)
{
    const std::string s = Utf8(text);
    const std::string prefix = Utf8(ChatMessageProcessor::GetLinkPrefix());
    const std::string suffix = Utf8(ChatMessageProcessor::GetLinkSuffix());
    auto add = [this](const std::string& piece) {
        if (!piece.empty())
            list->Add(LabelType::Create(Kelto::Str(piece), InfoType::Text));
    };
    // An empty marker would match at every position, so without both markers the run is kept
    // whole.
    if (prefix.empty() || suffix.empty())
    {
        add(s);
        return;
    }
    size_t at = 0;
    while (at < s.size())
    {
        const size_t open = s.find(prefix, at);
        if (open == std::string::npos)
            break;
        const size_t close = s.find(suffix, open + prefix.size());
        if (close == std::string::npos)
            break;
        add(s.substr(at, open - at));
        add(s.substr(open, close + suffix.size() - open));
        at = close + suffix.size();
    }
    add(s.substr(at));
}

void ChatMessageContentController::ShowSymbol()
{
    for (int32_t i = 0; i < list->get_Count() && nowLineCount < MaxLineCount; ++i)
    {
        LabelType* piece = list->get_Item(i);
        if (piece->type == InfoType::Face)
        {
            CreateFace(piece->info);
            continue;
        }
        const std::string s = Utf8(piece->info);
        size_t start = 0;
        while (true)
        {
            const size_t end = s.find('\n', start);
            CreateTextLabel(Kelto::Str(s.substr(start, end == std::string::npos ? std::string::npos : end - start)));
            if (end == std::string::npos)
                break;
            ChangeLine();
            start = end + 1;
        }
    }
}

// Places as much of the text as fits in the rest of the row, then calls itself with the remainder
// on the next row. Each such call follows a ChangeLine, so the row limit ends the recursion.
void ChatMessageContentController::CreateTextLabel(System::String* s)
{
    if (nowLineCount >= MaxLineCount)
        return;
    bool isLink = false;
    ChatMessageProcessor::Texts* params = nullptr;
    ZuvColor color = ZuvColor::WHITE;
    System::String* text = ChatMessageProcessor::AnalyseString(s, isLink, params, color);
    // Keeps the wrap width below above zero.
    if (positionX >= MaxLineWidth)
    {
        ChangeLine();
        if (nowLineCount >= MaxLineCount)
            return;
    }
    GameObject* labelObj = GetTextLabel();
    auto* label = Kelto::NotNull(labelObj->GetComponent<vask::widgets::UILabel>());
    using vask::widgets::WexoText;
    // WexoText holds its settings in static state, so they are set anew before wrapping; the lines
    // below replace what the label itself put there.
    label->UpdateWexoText();
    WexoText::fontSize = label->get_fontSize();
    WexoText::finalSize = label->get_fontSize();
    WexoText::dynamicFont = label->get_trueTypeFont();
    WexoText::maxLines = kRegion;
    WexoText::regionWidth = MaxLineWidth - positionX;
    WexoText::regionHeight = kRegion;
    WexoText::Update(false);
    System::String* wrapped = nullptr;
    WexoText::WrapText(text, wrapped, false);
    const std::string all = Utf8(wrapped);
    const size_t br = all.find('\n');
    const std::string first = all.substr(0, br);
    ZuvLudraUtil::SetLabelText(labelObj, Kelto::Str(first), color, Effect::Shadow);
    labelObj->get_transform()->set_localPosition(LudraEngine::Vector3(static_cast<float>(positionX), static_cast<float>(positionY), 0));
    const LudraEngine::Vector2 size = label->get_printedSize();
    if (isLink)
    {
        // Keyed by the label object, which is what ClickHandler receives.
        linkMap->set_Item(labelObj, params);
        if (auto* box = labelObj->GetComponent<LudraEngine::BoxCollider>())
        {
            box->set_size(LudraEngine::Vector3(size.x, size.y, 0));
            // The box reaches right and down from the label's origin: a text of 80 by 20 has its
            // centre at (40, -10).
            box->set_center(LudraEngine::Vector3(size.x * 0.5f, size.y * -0.5f, 0));
        }
        common::SetOnClick(labelObj, common::ClickHandler::Bind<&ChatMessageContentController::ClickHandler>(this));
    }
    positionX += static_cast<int32_t>(size.x + 0.5f);
    if (br == std::string::npos)
        return;
    // The later breaks were made for the narrower rest of this row, so they are removed and the
    // text is wrapped again at full width. At positionX 500 the first wrap has 190 units, the next
    // 690.
    std::string rest = all.substr(br + 1);
    for (size_t at = rest.find('\n'); at != std::string::npos; at = rest.find('\n'))
        rest.erase(at, 1);
    if (rest.empty())
        return;
    ChangeLine();
    System::String* next = Kelto::Str(rest);
    // The continuation of a link is a link of the same parameters.
    if (isLink)
        next = ChatMessageProcessor::FormatString(next, params, color);
    CreateTextLabel(next);
}

void ChatMessageContentController::CreateFace(System::String* code)
{
    if (nowLineCount >= MaxLineCount)
        return;
    // Taken before the fit is known because the width comes from the sprite. If no row is left the
    // face is hidden, yet stays in the used list for the next Reset to reclaim.
    GameObject* face = GetFace();
    auto* sprite = face->GetComponent<vask::widgets::UISprite>();
    int32_t width = 0;
    if (sprite != nullptr)
    {
        sprite->set_spriteName(Kelto::Str(std::string(kFacePrefix) + Utf8(code)));
        sprite->set_pivot(vask::widgets::Pivot::TopLeft);
        width = sprite->get_width();
    }
    // A face that ends exactly on the limit stays: 666 + 24 = 690 fits, 680 + 24 moves to the next
    // row.
    if (MaxLineWidth < positionX + width)
    {
        ChangeLine();
        if (nowLineCount >= MaxLineCount)
        {
            face->SetActive(false);
            return;
        }
    }
    face->get_transform()->set_localPosition(LudraEngine::Vector3(static_cast<float>(positionX), static_cast<float>(positionY), 0));
    positionX += width;
}

void ChatMessageContentController::ChangeLine()
{
    ++nowLineCount;
    // The last increment marks the cell as full without moving the cursor or adding height. With
    // the defaults, four breaks take the height from 100 to 200 and the fifth just stops the
    // layout.
    if (nowLineCount >= MaxLineCount)
        return;
    positionX = 0;
    positionY -= labelHeight;
    set_Height(get_Height() + labelHeight);
}

GameObject* ChatMessageContentController::GetTextLabel()
{
    return Take(labelCaches, labelCur, labelIns, messageContainer, true);
}

GameObject* ChatMessageContentController::GetFace()
{
    return Take(prefabCeches, prefabCur, faceIns, messageContainer, false);
}

void ChatMessageContentController::ClickHandler(GameObject* label)
{
    Texts* params = nullptr;
    // A pooled label may still have the click handler from an earlier link; having no entry in
    // linkMap, it does nothing.
    if (!linkMap->TryGetValue(label, params))
        return;
    ChatOperationEventArgs* args = nullptr;
    try
    {
        args = ChatOperationEventArgs::Create(params);
    }
    catch (const Kelto::ScriptThrow&)
    {
        LudraEngine::Debug::LogWarning(Kelto::Str("chat: a link names no text operation; the tap does nothing"));
        return;
    }
    if (args != nullptr)
        ChatEvents::get_INS()->OnChatOperation->Trigger(this, args);
}

// Uses the label template as a ruler: sets the message on it, reads the printed width, then
// empties it again so that later clones do not start with this text.
int32_t ChatMessageContentController::get_LineWidth()
{
    int32_t printed = 0;
    auto* label = Live(labelIns) ? labelIns->GetComponent<vask::widgets::UILabel>() : nullptr;
    if (label != nullptr && message != nullptr)
    {
        ZuvLudraUtil::SetLabelText(labelIns, ChatMessageProcessor::GetMessageContent(message), Effect::Shadow);
        printed = static_cast<int32_t>(label->get_printedSize().x + 0.5f);
        ZuvLudraUtil::SetLabelText(labelIns, System::String::Empty(), Effect::Shadow);
    }
    // With the defaults, a printed width of 300 gives 350, while 650 gives 700 and is cut to 690.
    const int32_t w = printed + Addition;
    if (w < MinWidth)
        return MinWidth;
    return w < MaxLineWidth ? w : MaxLineWidth;
}

KELTO_DEFINE_ENUM_MEMBERS(InfoType, ::Kelto::kGameAssembly, "vask.zuv.chat", "InfoType", Kelto::Member("Text", InfoType::Text),
                          Kelto::Member("Face", InfoType::Face))
}  // namespace vask::zuv::chat

KELTO_DEFINE_NAMED(vask::zuv::chat::LabelType, "vask.zuv.chat", "LabelType")
KELTO_DEFINE_NAMED(vask::zuv::chat::ChatMessageContentController, "vask.zuv.chat", "ChatMessageContentController")
