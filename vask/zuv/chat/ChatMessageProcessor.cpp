/*
 * Turns chat messages into display text and takes link spans in such text apart again. A notice's
 * parameters replace its numbered placeholders, as link spans in GetMessageContent and as colour
 * tags in GetPromptMessageContent. FormatWith writes a span and AnalyseString reads it, so both
 * must keep one order: link prefix, parameters, close mark, colour prefix, colour name, close
 * mark, text, colour suffix, link suffix. The markers come from the properties, and a parameter's
 * shown text is escaped before it goes between them, so that markers typed in it do not count.
 */
#include "vask/zuv/chat/ChatMessageProcessor.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/widgets/text/WexoText.h"
#include "vask/zuv/basal/CommonUtil.h"
#include "vask/zuv/basal/filter/ShieldWordUtil.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/chat/ChatDomain.h"
#include "vask/zuv/chat/ZuvChatLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::chat
{
namespace L = LudraLiterals;
using basal::domain::ZuvColor;

namespace
{
constexpr char kOpenMark = '[';
constexpr char kCloseMark = ']';
constexpr char kSeparator = '|';
constexpr const char* kColorEndTag = "[-]";
constexpr const char* kPrivateBetween = " to ";
constexpr const char* kSpeakerEnd = ":";

std::string Property(const char* key)
{
    basal::Properties* values = Zuv::GetPValue();
    System::String* text = values != nullptr ? values->GetText(Kelto::Str(key), System::String::Empty()) : nullptr;
    return text != nullptr ? text->ToUTF8() : "";
}

std::string Utf8(System::String* text)
{
    return text != nullptr ? text->ToUTF8() : "";
}

std::string TextOf(System::Object* value)
{
    if (value == nullptr)
        return "";
    return Utf8(value->ToString());
}

std::string Placeholder(int32_t i)
{
    return "{" + std::to_string(i) + "}";
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return;
    // The search resumes behind the inserted text. A one-character marker is still contained in
    // its broken form, so searching that again would never end; an empty pattern, which matches
    // everywhere, is turned away above for the same reason.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

void RemoveAll(std::string& text, const std::string& what)
{
    ReplaceAll(text, what, "");
}

// The four markers of the properties, read once for a whole message.
struct Markers
{
    std::string linkPrefix = Property(L::kChatLinkPrefixKey);
    std::string linkSuffix = Property(L::kChatLinkSuffixKey);
    std::string colorPrefix = Property(L::kChatColorPrefixKey);
    std::string colorSuffix = Property(L::kChatColorSuffixKey);
};

// Every piece between separators, empty ones included, added to the list.
ChatMessageProcessor::Texts* Split(const std::string& list, ChatMessageProcessor::Texts* into)
{
    // The text "a|b|" gives a, b and an empty piece; an empty text gives one empty piece.
    size_t start = 0;
    while (true)
    {
        const size_t bar = list.find(kSeparator, start);
        into->Add(Kelto::Str(list.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
        if (bar == std::string::npos)
            return into;
        start = bar + 1;
    }
}

// Entry i of the row's operation list split into its link parameters; an
// entry past the list, or an empty one, is no parameters.
ChatMessageProcessor::Texts* LinkParams(ChatSystemNoticeModel* model, int32_t i)
{
    auto* params = Kelto::New<ChatMessageProcessor::Texts>();
    auto* entries = model->OperationParamList.Get();
    if (entries == nullptr || i >= entries->get_Count())
        return params;
    const std::string entry = Utf8(entries->get_Item(i));
    return entry.empty() ? params : Split(entry, params);
}

// A zero-width space after a marker's first character: the marker shows as
// typed but no longer reads as one, so a typed link span opens nothing.
std::string Broken(const std::string& marker)
{
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so a marker starting with a
    // three-byte character is cut after byte 3, not inside it. The marker must not be empty, as
    // the second substr would throw.
    size_t first = 1;
    while (first < marker.size() && (static_cast<unsigned char>(marker[first]) & 0xC0) == 0x80)
        ++first;
    return marker.substr(0, first) + "\xE2\x80\x8B" + marker.substr(first);
}

std::string EscapeWith(const std::string& text, const Markers& markers)
{
    std::string s = text;
    // Markers are broken before EscapeSymbols runs, while they still stand in the text as typed.
    // An empty marker is passed over because Broken cannot take one.
    for (const std::string* marker : {&markers.linkPrefix, &markers.linkSuffix, &markers.colorPrefix, &markers.colorSuffix})
        if (!marker->empty())
            ReplaceAll(s, *marker, Broken(*marker));
    return Utf8(widgets::WexoText::EscapeSymbols(Kelto::Str(s)));
}

std::string FormatWith(const std::string& text, ChatMessageProcessor::Texts* params, ZuvColor color, const Markers& markers)
{
    // Without a link prefix every text would read as a link: links are off.
    if (markers.linkPrefix.empty())
        return text;
    // With the markers (L, L), (C and C), the parameters a and b, WHITE and the text Hi, the span
    // reads (La|b|](CWHITE]HiC)L). The text goes in unchanged, so any escaping is the caller's
    // part.
    std::string span = markers.linkPrefix;
    for (int32_t i = 0, n = params != nullptr ? params->get_Count() : 0; i < n; ++i)
        span += Utf8(params->get_Item(i)) + kSeparator;
    span += kCloseMark;
    span += markers.colorPrefix + Utf8(util::Enums::GetName(color)) + kCloseMark;
    return span + text + markers.colorSuffix + markers.linkSuffix;
}

// A colour list that is missing or shorter than the parameters is no error: the rest are WHITE.
ZuvColor ColorAt(System::Collections::Generic::List<ZuvColor>* colors, int32_t i)
{
    return colors != nullptr && i < colors->get_Count() ? colors->get_Item(i) : ZuvColor::WHITE;
}

// The row's colours; a row whose colour names do not parse draws every
// parameter WHITE.
System::Collections::Generic::List<ZuvColor>* Colors(ChatSystemNoticeModel* model)
{
    try
    {
        return model->GetColorList();
    }
    catch (const Kelto::ScriptThrow&)
    {
        LudraEngine::Debug::LogWarning(Kelto::Str("chat: a notice row names a colour the palette lacks"));
        return nullptr;
    }
}

System::String* Plain(System::String* s, bool& isLink, ChatMessageProcessor::Texts*& params, ZuvColor& color, const char* why)
{
    // All three outputs are set here, so a caller finds no leftovers from an earlier span.
    // Ordinary text passes no reason and is not logged.
    isLink = false;
    params = Kelto::New<ChatMessageProcessor::Texts>();
    color = ZuvColor::WHITE;
    if (why != nullptr)
        LudraEngine::Debug::LogWarning(Kelto::Str(std::string("chat: a link span ") + why + "; shown plain"));
    return s != nullptr ? s : System::String::Empty();
}
}  // namespace

System::String* ChatMessageProcessor::GetLinkPrefix()
{
    return Kelto::Str(Property(L::kChatLinkPrefixKey));
}

System::String* ChatMessageProcessor::GetLinkSuffix()
{
    return Kelto::Str(Property(L::kChatLinkSuffixKey));
}

System::String* ChatMessageProcessor::GetColorPrefix()
{
    return Kelto::Str(Property(L::kChatColorPrefixKey));
}

System::String* ChatMessageProcessor::GetColorSuffix()
{
    return Kelto::Str(Property(L::kChatColorSuffixKey));
}

System::String* ChatMessageProcessor::Escape(System::String* text)
{
    return Kelto::Str(EscapeWith(Utf8(text), Markers()));
}

System::String* ChatMessageProcessor::GetMessageTime(ChatMessage* message)
{
    const std::string time = Utf8(basal::CommonUtil::GetTimeTextByFormat_3(Kelto::NotNull(message)->Time));
    return Kelto::Str(std::string(1, kOpenMark) + time + kCloseMark);
}

System::String* ChatMessageProcessor::GetMessageSpeakerInfo(ChatMessage* message)
{
    Kelto::NotNull(message);
    const Markers markers;
    // The speaker is required, while the target is optional. The own player's private message to P
    // gives "Me to P:", and in another channel it gives "Me:".
    std::string line = EscapeWith(Utf8(Kelto::NotNull(message->Speaker)->GetShowName()), markers);
    // A private line without its addressee shows its speaker alone.
    if (message->IsPrivateChat() && message->Target != nullptr)
        line += kPrivateBetween + EscapeWith(Utf8(message->Target->GetShowName()), markers);
    return Kelto::Str(line + kSpeakerEnd);
}

ZuvColor ChatMessageProcessor::GetMessageColor(ChatMessage* message)
{
    // A message without a speaker does not count as the player's own and gets PALE_BLUE.
    return Kelto::NotNull(message)->IsMyMessage() ? ZuvColor::PALE_GREEN : ZuvColor::PALE_BLUE;
}

System::String* ChatMessageProcessor::GetMessageContent(ChatMessage* message)
{
    Kelto::NotNull(message);
    // Words are shielded before escaping: the zero-width space put into a marker could split a
    // word, and the filter would then see different text.
    if (!message->IsSystemChat())
        return Escape(main::ShieldWordUtil::ShieldWord(message->get_Content()));
    std::string body = Utf8(message->get_Content());
    ChatSystemNoticeModel* model = message->GetNoticeModel();
    if (model == nullptr)
        return Kelto::Str(body);
    auto* colors = Colors(model);
    auto* params = Kelto::NotNull(message->ParamList.Get());
    const Markers markers;
    for (int32_t i = 0; i < params->get_Count(); ++i)
    {
        const std::string shown = EscapeWith(TextOf(params->get_Item(i)), markers);
        // Index i ties together placeholder {i}, entry i of the row's operation list and colour i,
        // so the row's lists must follow the order of ParamList. A placeholder used twice is
        // filled twice.
        ReplaceAll(body, Placeholder(i), FormatWith(shown, LinkParams(model, i), ColorAt(colors, i), markers));
    }
    return Kelto::Str(body);
}

System::String* ChatMessageProcessor::GetPromptMessageContent(ChatMessage* message)
{
    Kelto::NotNull(message);
    std::string body = Utf8(message->get_Content());
    ChatSystemNoticeModel* model = message->GetNoticeModel();
    // Unlike in GetMessageContent, placeholders are filled even without a row, in WHITE.
    auto* colors = model != nullptr ? Colors(model) : nullptr;
    auto* params = Kelto::NotNull(message->ParamList.Get());
    const Markers markers;
    for (int32_t i = 0; i < params->get_Count(); ++i)
    {
        const std::string tag = std::string(1, kOpenMark) + Utf8(basal::domain::ZuvColors::GetColorValueBy16(ColorAt(colors, i))) +
                                kCloseMark + EscapeWith(TextOf(params->get_Item(i)), markers) + kColorEndTag;
        ReplaceAll(body, Placeholder(i), tag);
    }
    // Done last so that line breaks brought in by parameters go as well; nothing takes their
    // place, so two lines join without a space.
    RemoveAll(body, "\n");
    return Kelto::Str(body);
}

System::String* ChatMessageProcessor::FormatString(System::String* text, Texts* params, ZuvColor color)
{
    return Kelto::Str(FormatWith(Utf8(text), params, color, Markers()));
}

System::String* ChatMessageProcessor::AnalyseString(System::String* s, bool& isLink, Texts*& params, ZuvColor& color)
{
    const std::string text = Utf8(s);
    const Markers markers;
    const std::string& prefix = markers.linkPrefix;
    // An empty prefix would match any text, so it means no links. The span must start the text; a
    // later one is not looked for.
    if (prefix.empty() || text.compare(0, prefix.size(), prefix) != 0)
        return Plain(s, isLink, params, color, nullptr);
    // The first close mark ends the parameters, so a parameter must not contain one.
    const size_t close = text.find(kCloseMark, prefix.size());
    if (close == std::string::npos)
        return Plain(s, isLink, params, color, "has no close mark");
    const std::string& linkSuffix = markers.linkSuffix;
    const size_t end = linkSuffix.empty() ? std::string::npos : text.find(linkSuffix, close + 1);
    if (end == std::string::npos)
        return Plain(s, isLink, params, color, "has no link suffix");
    const std::string rest = text.substr(close + 1, end - close - 1);
    const std::string& colorPrefix = markers.colorPrefix;
    const size_t nameEnd = rest.find(kCloseMark);
    // A close mark inside the colour prefix puts nameEnd below the prefix's size, and the length
    // computed below would wrap around: with the prefix [c] it is found at 2, below 3.
    if (nameEnd == std::string::npos || rest.compare(0, colorPrefix.size(), colorPrefix) != 0 || nameEnd < colorPrefix.size())
        return Plain(s, isLink, params, color, "has no colour");
    ZuvColor parsed;
    try
    {
        parsed = util::Enums::ToEnum<ZuvColor>(Kelto::Str(rest.substr(colorPrefix.size(), nameEnd - colorPrefix.size())));
    }
    catch (const Kelto::ScriptThrow&)
    {
        return Plain(s, isLink, params, color, "names no colour of the palette");
    }
    const std::string& colorSuffix = markers.colorSuffix;
    const size_t shownEnd = colorSuffix.empty() ? std::string::npos : rest.find(colorSuffix, nameEnd + 1);
    if (shownEnd == std::string::npos)
        return Plain(s, isLink, params, color, "has no colour suffix");
    // Success is reported only once every check has passed. The span of FormatWith's example gives
    // the params a, b and an empty piece, the color WHITE and the returned text Hi.
    params = Split(text.substr(prefix.size(), close - prefix.size()), Kelto::New<Texts>());
    isLink = true;
    color = parsed;
    return Kelto::Str(rest.substr(nameEnd + 1, shownEnd - nameEnd - 1));
}
}  // namespace vask::zuv::chat

KELTO_DEFINE_NAMED(vask::zuv::chat::ChatMessageProcessor, "vask.zuv.chat", "ChatMessageProcessor")
