// The automatic layout's state: one layout tree per GUI owner and per window,
// the working set the layout calls use, the stack of open groups, and the
// node each call gets (a new one in the Layout event, the cached one after).
//
// Every event of an owner works on the tree its last Layout event built,
// measured and placed; each group's cursor starts at 0 in every event, so
// the same sequence of calls gets the same rectangles.
#pragma once

#include "LudraEngine/AttributeHelperEngine.h"
#include "LudraEngine/GUILayoutEntry.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"

namespace LudraEngine
{
class LayoutCache : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Stored: the owner's root group. In the working set: the innermost open
    // group, which takes or hands out the next node.
    KELTO_MEMBER(GUILayoutGroup*, topLevel);
    // The open groups, root at the bottom.
    KELTO_MEMBER(LudraEngineInternal::GenericStack*, layoutGroups);
    // The free-floating groups of areas; never placed itself.
    KELTO_MEMBER(GUILayoutGroup*, windows);

    void Ctor();
};

class GUILayoutUtility : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Caches = System::Collections::Generic::Dictionary<int32_t, LayoutCache*>;
    // By owner instance ID and by window ID; caches are never removed.
    KELTO_STATIC_MEMBER(Caches*, storedLayouts, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(Caches*, storedWindows, .Flags(Kelto::kFieldPrivate));
    // A cache of its own whose fields mirror the selected one.
    KELTO_STATIC_MEMBER(LayoutCache*, current);
    KELTO_STATIC_MEMBER_DECL(Rect, kDummyRect, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(GUIStyle*, s_SpaceStyle, .Flags(Kelto::kFieldPrivate));

    // Creates the cache on first use; current then mirrors it.
    KELTO_METHOD_DECL(static LayoutCache*, SelectIDList, (int32_t instanceID, bool isWindow));
    // A fresh tree in the Layout event, the last one's otherwise.
    KELTO_METHOD_DECL(static void, Begin, (int32_t instanceID));
    KELTO_METHOD_DECL(static void, BeginWindow, (int32_t windowID, GUIStyle* style, GUILayoutOptions* options));
    KELTO_METHOD_DECL(static void, EndGroup, (System::String*)) {}
    // The game's layout: the top level as large as it asks, within the
    // screen, at the origin; then every area by itself.
    KELTO_METHOD_DECL(static void, Layout, ());
    // The top level takes the whole surface.
    KELTO_METHOD_DECL(static void, LayoutFromEditorWindow, ());
    KELTO_METHOD_DECL(static void, LayoutFreeGroup, (GUILayoutGroup * group));
    KELTO_METHOD_DECL(static void, LayoutSingleGroup, (GUILayoutGroup * group));
    // (0, 0, 0, 0) when no window has the ID.
    KELTO_METHOD_DECL(static Rect, Internal_GetWindowRect, (int32_t windowID));
    // A window whose rectangle differs takes this one and is marked moved.
    KELTO_METHOD_DECL(static void, Internal_MoveWindow, (int32_t windowID, Rect rect))
    {
        INTERNAL_CALL_Internal_MoveWindow(windowID, rect);
    }
    // The argument error for a type that is not a layout group.
    KELTO_METHOD_DECL(static GUILayoutGroup*, CreateGUILayoutGroupInstanceOfType, (System::Type * type));
    KELTO_METHOD_DECL(static GUILayoutGroup*, BeginLayoutGroup,
                      (GUIStyle * style, GUILayoutOptions* options, System::Type* layoutType));
    KELTO_METHOD_DECL(static void, EndLayoutGroup, ());
    // An area's group: among the free-floating ones, not in the tree.
    KELTO_METHOD_DECL(static GUILayoutGroup*, BeginLayoutArea, (GUIStyle * style, System::Type* layoutType));
    KELTO_STATIC_OVERLOAD_DECL(Rect, GetRect, (GUIContent * content, GUIStyle* style, GUILayoutOptions* options))
    {
        return DoGetRect(content, style, options);
    }
    KELTO_STATIC_OVERLOAD_DECL(Rect, GetRect, (float width, float height, GUIStyle* style, GUILayoutOptions* options))
    {
        return DoGetRect(width, width, height, height, style, options);
    }
    // (0, 0, 1, 1) in the Layout and Used events; the node's rectangle after.
    KELTO_STATIC_OVERLOAD_DECL(Rect, DoGetRect, (GUIContent * content, GUIStyle* style, GUILayoutOptions* options));
    KELTO_STATIC_OVERLOAD_DECL(Rect, DoGetRect,
                               (float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style,
                                GUILayoutOptions* options));
    // One style for every call, its width stretch always off: gaps never stretch by style.
    KELTO_STATIC_PROPERTY_GET_DECL(GUIStyle*, spaceStyle, ;)

private:
    KELTO_METHOD_DECL(static void, INTERNAL_CALL_Internal_MoveWindow, (int32_t windowID, Rect& rect));
    // The working set, made with the caches on first use.
    static LayoutCache* Current();
    static void Mirror(LayoutCache* cache);
    static GUILayoutGroup* GroupFor(GUILayoutGroup* parent, GUIStyle* style, GUILayoutOptions* options,
                                    System::Type* layoutType);
};
}  // namespace LudraEngine
