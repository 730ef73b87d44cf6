// The body of one chat message inside a row: plain runs, faces and link
// spans laid out left to right as pooled labels and sprites, wrapped at the
// line width, at most MaxLineCount lines, the height growing a line at a
// time; a tap on a link raises OnChatOperation with its parameters.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/chat/ChatDomain.h"

namespace LudraEngine
{
class GameObject;
}

namespace vask::zuv::chat
{
enum class InfoType : int32_t
{
    Text = 0,
    Face = 1,
};
KELTO_ENUM(InfoType)

class LabelType : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(static LabelType*, Create, (System::String * info, InfoType type));
    KELTO_MEMBER(System::String*, info);
    KELTO_MEMBER(InfoType, type);
};

class ChatMessageContentController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using Texts = System::Collections::Generic::List<System::String*>;
    using Links = System::Collections::Generic::Dictionary<LudraEngine::GameObject*, Texts*>;
    // The face codes a body may hold ("#" and two digits) and the prefix of
    // their sprites' names.
    static constexpr const char* kFacePrefix = "face_";

    void Ctor();
    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, set_Message, (ChatMessage * value));
    KELTO_METHOD_DECL(ChatMessage*, get_Message, ()) { return message; }
    KELTO_METHOD_DECL(void, UpdateMessage, ()) { AnalyseMessage(); }
    KELTO_METHOD_DECL(int32_t, get_Height, ());
    KELTO_METHOD_DECL(void, set_Height, (int32_t value));
    // The bubble's width: the whole body's printed width and the margin,
    // within MinWidth and MaxLineWidth.
    KELTO_METHOD_DECL(int32_t, get_LineWidth, ());

    KELTO_METHOD_DECL(void, AnalyseMessage, ());
    KELTO_METHOD_DECL(void, Reset, ());
    KELTO_METHOD_DECL(void, ParseSymbol, (System::String * text));
    KELTO_METHOD_DECL(void, AddLabelType, (System::String * text));
    KELTO_METHOD_DECL(void, ShowSymbol, ());
    KELTO_METHOD_DECL(void, CreateTextLabel, (System::String * s));
    KELTO_METHOD_DECL(void, CreateFace, (System::String * code));
    KELTO_METHOD_DECL(void, ChangeLine, ());
    KELTO_METHOD_DECL(LudraEngine::GameObject*, GetTextLabel, ());
    KELTO_METHOD_DECL(LudraEngine::GameObject*, GetFace, ());
    KELTO_METHOD_DECL(void, ClickHandler, (LudraEngine::GameObject * label));
    KELTO_METHOD_DECL(void, HideMenuHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, messageContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, labelIns);
    KELTO_MEMBER(LudraEngine::GameObject*, faceIns);
    KELTO_MEMBER(int32_t, MaxLineWidth);
    KELTO_MEMBER(int32_t, cellHeight);
    KELTO_MEMBER(int32_t, labelHeight);
    KELTO_MEMBER(int32_t, MaxLineCount);
    KELTO_MEMBER(int32_t, Addition);
    KELTO_MEMBER(int32_t, positionX);
    KELTO_MEMBER(int32_t, positionY);
    KELTO_MEMBER(System::Collections::Generic::List<LabelType*>*, list);
    KELTO_MEMBER(Objects*, labelCaches);
    KELTO_MEMBER(Objects*, labelCur);
    KELTO_MEMBER(Objects*, prefabCeches);
    KELTO_MEMBER(Objects*, prefabCur);
    KELTO_MEMBER(ChatMessage*, message);
    KELTO_MEMBER(int32_t, nowLineCount);
    KELTO_MEMBER(Links*, linkMap);
    KELTO_MEMBER(int32_t, MinWidth);
};
}  // namespace vask::zuv::chat
