// The nodes of the immediate-mode GUI's automatic layout: a leaf entry with
// its size limits and style, a group of nodes along one axis, a group that
// may scroll, and a word-wrapped text whose height follows its width.
//
// A Layout event builds the tree, then four passes settle it: widths bottom
// up, x top down, heights bottom up, y top down. Widths come first so that a
// wrapped text is measured for the width it was placed at. Every later event
// walks the same tree through each group's cursor and reads the rectangles.
#pragma once

#include "LudraEngine/GUIContent.h"
#include "LudraEngine/GUIStyle.h"
#include "LudraEngine/Rect.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace LudraEngine
{
// One limit or stretch a layout call asks for (made by GUILayout's option
// makers). The value is boxed: a float for the six size kinds, an int for
// the two stretch kinds and for spacing.
class GUILayoutOption : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The alignment and equal-size kinds (8 to 12) are accepted and ignored.
    enum class Type : int32_t
    {
        fixedWidth = 0,
        fixedHeight = 1,
        minWidth = 2,
        maxWidth = 3,
        minHeight = 4,
        maxHeight = 5,
        stretchWidth = 6,
        stretchHeight = 7,
        alignStart = 8,
        alignMiddle = 9,
        alignEnd = 10,
        alignJustify = 11,
        equalSize = 12,
        spacing = 13,
    };

    KELTO_MEMBER(Type, type);
    KELTO_MEMBER(System::Object*, value);

    void Ctor(Type inType, System::Object* inValue)
    {
        type = inType;
        value = inValue;
    }
    // The value as the kind's type; a box of the other type raises the
    // invalid-cast error, a null one the null-reference error.
    float FloatValue();
    int32_t IntValue();
};
KELTO_ENUM(GUILayoutOption::Type)

using GUILayoutOptions = Kelto::Array<GUILayoutOption*>;

class GUILayoutEntry : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(float, minWidth);
    // 0 once the options are applied: no limit was given.
    KELTO_MEMBER(float, maxWidth);
    KELTO_MEMBER(float, minHeight);
    KELTO_MEMBER(float, maxHeight);
    // Written by the placement passes only.
    KELTO_MEMBER(Rect, rect);
    // Weights of the surplus the node takes; 0 never stretches.
    KELTO_MEMBER(int32_t, stretchWidth);
    KELTO_MEMBER(int32_t, stretchHeight);
    KELTO_MEMBER(GUIStyle*, m_Style, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER_DECL(Rect, kDummyRect);
    // The debug text's current depth.
    KELTO_STATIC_MEMBER(int32_t, indent);

    // A null style is the none style.
    KELTO_OVERLOAD_DECL(void, Ctor, (float inMinWidth, float inMaxWidth, float inMinHeight, float inMaxHeight,
                                     GUIStyle* style));
    // The style must not be null.
    KELTO_OVERLOAD_DECL(void, Ctor, (float inMinWidth, float inMaxWidth, float inMinHeight, float inMaxHeight,
                                     GUIStyle* style, GUILayoutOptions* options));

    KELTO_PROPERTY_DECL(GUIStyle*, style, { return m_Style; }, {
        m_Style = value;
        ApplyStyleSettings(value);
    })
    KELTO_METHOD_DECL(virtual RectOffset*, get_margin, ()) { return m_Style->get_margin(); }
    // A leaf's limits are final once it is made.
    KELTO_METHOD_DECL(virtual void, CalcWidth, ()) {}
    KELTO_METHOD_DECL(virtual void, CalcHeight, ()) {}
    KELTO_METHOD_DECL(virtual void, SetHorizontal, (float x, float width));
    KELTO_METHOD_DECL(virtual void, SetVertical, (float y, float height));
    KELTO_METHOD_DECL(virtual void, ApplyStyleSettings, (GUIStyle * style));
    // A null array changes nothing.
    KELTO_METHOD_DECL(virtual void, ApplyOptions, (GUILayoutOptions * options));
    KELTO_METHOD_DECL(System::String*, ToString, ()) override;
};

class GUILayoutGroup : public GUILayoutEntry
{
    KELTO_SCRIPT_CLASS(GUILayoutEntry)
public:
    KELTO_MEMBER(System::Collections::Generic::List<GUILayoutEntry*>*, entries);
    KELTO_MEMBER(bool, isVertical);
    // Children placed from 0 instead of the group's corner (areas).
    KELTO_MEMBER(bool, resetCoords);
    KELTO_MEMBER(float, spacing);
    KELTO_MEMBER(bool, sameSize);
    // Placed from its window's rectangle when its owner sets this.
    KELTO_MEMBER(bool, isWindow);
    KELTO_MEMBER(int32_t, windowID);
    // The next child GetNext hands out.
    KELTO_MEMBER(int32_t, cursor);
    KELTO_MEMBER(int32_t, stretchableCountX);
    KELTO_MEMBER(int32_t, stretchableCountY);
    KELTO_MEMBER(bool, userSpecifiedWidth);
    KELTO_MEMBER(bool, userSpecifiedHeight);
    KELTO_MEMBER(float, childMinWidth);
    KELTO_MEMBER(float, childMaxWidth);
    KELTO_MEMBER(float, childMinHeight);
    KELTO_MEMBER(float, childMaxHeight);
    // Copied from the style, or the children's outer margins taken over.
    KELTO_MEMBER(RectOffset*, m_Margin, .Flags(Kelto::kFieldPrivate));

    void Ctor();
    KELTO_METHOD_DECL(RectOffset*, get_margin, ()) override { return m_Margin; }
    KELTO_METHOD_DECL(void, ApplyStyleSettings, (GUIStyle * style)) override;
    KELTO_METHOD_DECL(void, ApplyOptions, (GUILayoutOptions * options)) override;
    KELTO_METHOD_DECL(void, ResetCursor, ()) { cursor = 0; }
    KELTO_METHOD_DECL(void, Add, (GUILayoutEntry * entry)) { entries->Add(entry); }
    // Past the last child: the argument error, and the cursor stays.
    KELTO_METHOD_DECL(GUILayoutEntry*, GetNext, ());
    KELTO_METHOD_DECL(void, CalcWidth, ()) override;
    KELTO_METHOD_DECL(void, SetHorizontal, (float x, float width)) override;
    KELTO_METHOD_DECL(void, CalcHeight, ()) override;
    KELTO_METHOD_DECL(void, SetVertical, (float y, float height)) override;
    KELTO_METHOD_DECL(System::String*, ToString, ()) override;
};

// A group that may be smaller than its content: a scrollable axis reports
// at most 32 upward and places its content at the size it asked for.
class GUIScrollGroup : public GUILayoutGroup
{
    KELTO_SCRIPT_CLASS(GUILayoutGroup)
public:
    // What the content asked for in the last calculation.
    KELTO_MEMBER(float, calcMinWidth);
    KELTO_MEMBER(float, calcMaxWidth);
    KELTO_MEMBER(float, calcMinHeight);
    KELTO_MEMBER(float, calcMaxHeight);
    // The visible content area of the last placement.
    KELTO_MEMBER(float, clientWidth);
    KELTO_MEMBER(float, clientHeight);
    KELTO_MEMBER(bool, allowHorizontalScroll);
    KELTO_MEMBER(bool, allowVerticalScroll);
    KELTO_MEMBER(bool, needsHorizontalScrollbar);
    // Set by the group's owner; only read here.
    KELTO_MEMBER(bool, needsVerticalScrollbar);
    KELTO_MEMBER(GUIStyle*, horizontalScrollbar);
    KELTO_MEMBER(GUIStyle*, verticalScrollbar);

    void Ctor();
    KELTO_METHOD_DECL(void, CalcWidth, ()) override;
    KELTO_METHOD_DECL(void, SetHorizontal, (float x, float width)) override;
    KELTO_METHOD_DECL(void, CalcHeight, ()) override;
    KELTO_METHOD_DECL(void, SetVertical, (float y, float height)) override;
};

// A wrapped text: its widths from the style's range for the content, its
// height measured at the width the horizontal pass gave it.
class GUIWordWrapSizer : public GUILayoutEntry
{
    KELTO_SCRIPT_CLASS(GUILayoutEntry)
public:
    // A private copy: the caller's content may be the shared temporary.
    KELTO_MEMBER(GUIContent*, content);
    // The height limits the options gave; 0 for none.
    KELTO_MEMBER(float, forcedMinHeight);
    KELTO_MEMBER(float, forcedMaxHeight);

    void Ctor(GUIStyle* style, GUIContent* inContent, GUILayoutOptions* options);
    KELTO_METHOD_DECL(void, CalcWidth, ()) override;
    KELTO_METHOD_DECL(void, CalcHeight, ()) override;
};
}  // namespace LudraEngine
