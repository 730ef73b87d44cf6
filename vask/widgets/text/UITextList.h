// One label turned into a scrolling list of entries (a message log, a chat
// box): entries are added at the end, wrapped to the label's width, and the
// label shows the lines that fit its height from the line the scroll value
// picks. The wheel, a drag or a scroll bar scroll it. A list's entries live
// in a history under its object's name for the whole run, so a list made
// again under that name (a reopened screen) shows them again.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/Vector2.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "vask/widgets/core/BetterList.h"
#include "vask/widgets/core/WidgetSupport.h"

namespace vask::widgets
{
class UILabel;
class UIProgressBar;

class UITextList : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    enum class Style : int32_t
    {
        Text = 0,
        Chat = 1,
    };

    // One entry: as added (markup included) and wrapped, a line an element.
    class Paragraph : public System::Object
    {
        KELTO_SCRIPT_CLASS(System::Object)
    public:
        KELTO_MEMBER(System::String*, text);
        KELTO_MEMBER(Kelto::Array<System::String*>*, lines);
        KELTO_METHOD_DECL(void, Ctor, ()) {}
    };
    using Paragraphs = BetterList<Paragraph*>;
    using History = System::Collections::Generic::Dictionary<System::String*, Paragraphs*>;

    KELTO_MEMBER(UILabel*, textLabel);
    KELTO_MEMBER(UIProgressBar*, scrollBar);
    KELTO_MEMBER(Style, style);
    // Below 1 reads as 1.
    KELTO_MEMBER(int32_t, paragraphHistory);

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_PROPERTY_GET_DECL(Paragraphs*, paragraphs, ;)
    KELTO_PROPERTY_GET_DECL(bool, isValid, ;)
    KELTO_PROPERTY_DECL(float, scrollValue, { return mScroll; }, ;)
    KELTO_PROPERTY_GET_DECL(float, lineHeight, ;)
    KELTO_PROPERTY_GET_DECL(int32_t, scrollHeight, ;)

    KELTO_OVERLOAD_DECL(void, Add, (System::String * text)) { Add(text, true); }
    // The flag has no effect.
    KELTO_OVERLOAD_DECL(void, Add, (System::String * text, bool updateVisible));
    KELTO_METHOD_DECL(void, Clear, ());

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, OnScroll, (float val));
    KELTO_METHOD_DECL(void, OnDrag, (LudraEngine::Vector2 delta));
    KELTO_METHOD_DECL(void, OnScrollBar, ());

protected:
    KELTO_METHOD_DECL(void, Rebuild, ());
    KELTO_METHOD_DECL(void, UpdateVisibleText, ());

private:
    KELTO_MEMBER(float, mScroll, WEXO_STATE);
    KELTO_MEMBER(int32_t, mTotalLines, WEXO_STATE);
    KELTO_MEMBER(int32_t, mLastWidth, WEXO_STATE);
    KELTO_MEMBER(int32_t, mLastHeight, WEXO_STATE);
    KELTO_MEMBER(Paragraphs*, mParagraphs, WEXO_STATE);
    KELTO_STATIC_MEMBER(History*, mHistory);
    int32_t MaxLines();
};
KELTO_ENUM(UITextList::Style)
}  // namespace vask::widgets
