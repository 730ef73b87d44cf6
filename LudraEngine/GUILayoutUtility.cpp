/*
 * Keeps one layout tree per instance or window ID and runs the automatic layout over it. In a
 * Layout event the Begin calls start a fresh tree, the group and rectangle calls append nodes to
 * the innermost open group, and a layout call then sizes and places them. In other events, Used
 * aside, the same calls read the stored nodes in turn, so they must come in the same order. They
 * share a working LayoutCache whose references come from the selected stored one, and whose
 * topLevel moves with the group stack.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/GUILayoutUtility.h"

#include <algorithm>
#include <string>

#include "LudraEngine/Event.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/GUIUtility.h"
#include "LudraEngine/InternalCall.h"
#include "LudraEngine/Screen.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

namespace LudraEngine
{
namespace
{
constexpr const char* kGroupWhereControlWas =
    "A layout group was begun where the Layout event made a control, in the event ";
constexpr const char* kNotALayoutGroup = "The type given for a layout group does not derive from GUILayoutGroup.";

EventType CurrentLayoutEvent()
{
    Event* event = Event::get_current();
    if (event == nullptr)
        Kelto::Raise<System::NullReferenceException>("No GUI event is current.");
    return event->get_type();
}

// The Layout and Used events make nodes (the Used event's are dropped with
// the tree at the next Layout); the others read what the Layout made.
bool MakesNodes(EventType type)
{
    return type == EventType::Layout || type == EventType::Used;
}
}  // namespace

// Stands in wherever no placed rectangle exists yet, so its position and size mean nothing to a
// control.
Rect GUILayoutUtility::kDummyRect = Rect(0, 0, 1, 1);

void LayoutCache::Ctor()
{
    topLevel = Kelto::New<GUILayoutGroup>();
    layoutGroups = Kelto::New<LudraEngineInternal::GenericStack>();
    windows = Kelto::New<GUILayoutGroup>();
    // The root sits at the bottom of the stack, so the Peek after a balanced Pop still finds a
    // group.
    layoutGroups->Push(topLevel);
}

LayoutCache* GUILayoutUtility::Current()
{
    if (current == nullptr)
    {
        storedLayouts = Kelto::New<Caches>();
        storedWindows = Kelto::New<Caches>();
        current = Kelto::New<LayoutCache>();
    }
    return current;
}

// Copies references, not trees: nodes added or groups pushed through the working cache show in the
// stored one, but assigning a new group to one of them does not reach the other.
void GUILayoutUtility::Mirror(LayoutCache* cache)
{
    LayoutCache* working = Current();
    working->topLevel = cache->topLevel;
    working->layoutGroups = cache->layoutGroups;
    working->windows = cache->windows;
}

LayoutCache* GUILayoutUtility::SelectIDList(int32_t instanceID, bool isWindow)
{
    // Called for its effect: it creates both stores, which are read on the next line.
    Current();
    // Separate stores keep window 5 and instance 5 from sharing a tree.
    Caches* store = isWindow ? storedWindows : storedLayouts;
    LayoutCache* cache = nullptr;
    // An ID first met outside a Layout event gets an empty tree, so asking it for a node raises
    // the argument error from GetNext.
    if (!store->TryGetValue(instanceID, cache))
    {
        cache = Kelto::New<LayoutCache>();
        store->set_Item(instanceID, cache);
    }
    Mirror(cache);
    return cache;
}

void GUILayoutUtility::Begin(int32_t instanceID)
{
    LayoutCache* cache = SelectIDList(instanceID, false);
    if (CurrentLayoutEvent() != EventType::Layout)
    {
        Mirror(cache);
        return;
    }
    // The new root goes into both caches, or later events would select the old tree. The stack
    // needs no such assignment: both caches hold the same one, and it is emptied in place.
    cache->topLevel = current->topLevel = Kelto::New<GUILayoutGroup>();
    current->layoutGroups->Clear();
    current->layoutGroups->Push(current->topLevel);
    cache->windows = current->windows = Kelto::New<GUILayoutGroup>();
}

void GUILayoutUtility::BeginWindow(int32_t windowID, GUIStyle* style, GUILayoutOptions* options)
{
    LayoutCache* cache = SelectIDList(windowID, true);
    if (CurrentLayoutEvent() != EventType::Layout)
    {
        Mirror(cache);
        return;
    }
    GUILayoutGroup* top = Kelto::New<GUILayoutGroup>();
    cache->topLevel = current->topLevel = top;
    // Setting the style also applies its settings, so the options come afterwards to have the last
    // word.
    top->set_style(style);
    top->windowID = windowID;
    if (options != nullptr)
        top->ApplyOptions(options);
    current->layoutGroups->Clear();
    current->layoutGroups->Push(top);
    cache->windows = current->windows = Kelto::New<GUILayoutGroup>();
}

void GUILayoutUtility::Layout()
{
    GUILayoutGroup* top = Current()->topLevel;
    // BeginWindow stores its ID in the root, and a root with an ID other than -1 is placed as a
    // single group instead of against the screen.
    if (top->windowID == -1)
    {
        top->CalcWidth();
        // Reads maxWidth only after CalcWidth has settled it. On a screen 800 wide, a root asking
        // for at most 300 gets 300, and one asking for 1200 gets 800.
        top->SetHorizontal(0, std::min(float(Screen::get_width()), top->maxWidth));
        top->CalcHeight();
        top->SetVertical(0, std::min(float(Screen::get_height()), top->maxHeight));
    }
    else
        LayoutSingleGroup(top);
    LayoutFreeGroup(current->windows);
}

void GUILayoutUtility::LayoutFromEditorWindow()
{
    GUILayoutGroup* top = Current()->topLevel;
    top->CalcWidth();
    // Takes the whole screen size whatever the content's maximum is: a root asking for 300 still
    // gets 800 on a screen 800 wide.
    top->SetHorizontal(0, float(Screen::get_width()));
    top->CalcHeight();
    top->SetVertical(0, float(Screen::get_height()));
    LayoutFreeGroup(current->windows);
}

// Each entry must be a group, which holds because only GroupFor adds to this list. The rewind lets
// the next event's BeginLayoutArea start from the first area again.
void GUILayoutUtility::LayoutFreeGroup(GUILayoutGroup* group)
{
    for (GUILayoutEntry* entry : *group->entries)
        LayoutSingleGroup(Kelto::ObjectCast<GUILayoutGroup>(entry));
    group->ResetCursor();
}

void GUILayoutUtility::LayoutSingleGroup(GUILayoutGroup* group)
{
    if (!group->isWindow)
    {
        // An area keeps the position and size BeginArea gave it.
        const float minWidth = group->minWidth;
        const float maxWidth = group->maxWidth;
        // The limits are saved first because the calculation may replace them with what the
        // children need. With both saved as 200 and a calculated maximum of 350, the clamp gives
        // 200.
        group->CalcWidth();
        group->SetHorizontal(group->rect.get_x(), Mathf::Clamp(group->maxWidth, minWidth, maxWidth));
        const float minHeight = group->minHeight;
        const float maxHeight = group->maxHeight;
        group->CalcHeight();
        group->SetVertical(group->rect.get_y(), Mathf::Clamp(group->maxHeight, minHeight, maxHeight));
        return;
    }
    group->CalcWidth();
    const Rect window = Internal_GetWindowRect(group->windowID);
    // Here the clamp uses the calculated limits, so the window makes room for its content: a
    // window 100 wide whose group needs at least 150 becomes 150.
    group->SetHorizontal(window.get_x(), Mathf::Clamp(window.get_width(), group->minWidth, group->maxWidth));
    group->CalcHeight();
    group->SetVertical(window.get_y(), Mathf::Clamp(window.get_height(), group->minHeight, group->maxHeight));
    // The rectangle is complete only after the vertical pass, so the window is moved last.
    Internal_MoveWindow(group->windowID, group->rect);
}

Rect GUILayoutUtility::Internal_GetWindowRect(int32_t windowID)
{
    LUDRA_ICALL(fn, Rect (*)(int32_t), "LudraEngine.GUILayoutUtility::Internal_GetWindowRect(System.Int32)");
    return fn(windowID);
}

void GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow(int32_t windowID, Rect& rect)
{
    LUDRA_ICALL(fn, void (*)(int32_t, Rect&),
                "LudraEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow(System.Int32,LudraEngine.Rect&)");
    fn(windowID, rect);
}

GUILayoutGroup* GUILayoutUtility::CreateGUILayoutGroupInstanceOfType(System::Type* type)
{
    Kelto::ScriptClass* group = Kelto::ClassOf<GUILayoutGroup>();
    if (type == nullptr || !Kelto::IsSubclassOf(type->m_Class, group))
        Kelto::Raise<System::ArgumentException>(kNotALayoutGroup);
    if (type->m_Class == group)
        return Kelto::New<GUILayoutGroup>();
    // A derived type is known only at run time, so the scripting backend allocates it and runs its
    // default constructor as a separate step. A constructor's exception comes back through the out
    // parameter and is thrown on before the object can be used.
    ScriptingObject* made = scripting_object_new(type->m_Class);
    if (made == nullptr)
        Kelto::Raise<System::ArgumentException>(kNotALayoutGroup);
    ScriptingException* exception = nullptr;
    scripting_object_invoke_default_constructor(made, &exception);
    if (exception != nullptr)
        Kelto::Throw(exception);
    return static_cast<GUILayoutGroup*>(reinterpret_cast<System::Object*>(made));
}

// The next node of the parent as a group: made in the Layout and Used
// events, the cached one otherwise (rewound for this event's walk).
GUILayoutGroup* GUILayoutUtility::GroupFor(GUILayoutGroup* parent, GUIStyle* style, GUILayoutOptions* options,
                                           System::Type* layoutType)
{
    const EventType type = CurrentLayoutEvent();
    if (MakesNodes(type))
    {
        GUILayoutGroup* made = CreateGUILayoutGroupInstanceOfType(layoutType);
        made->set_style(style);
        if (options != nullptr)
            made->ApplyOptions(options);
        parent->Add(made);
        return made;
    }
    // The cast gives null when the node at this place is a leaf, meaning the calls differ from
    // those of the Layout event.
    auto* cached = dynamic_cast<GUILayoutGroup*>(parent->GetNext());
    if (cached == nullptr)
        Kelto::Raise<System::ArgumentException>(std::string(kGroupWhereControlWas) + Event::NameOfType(type));
    cached->ResetCursor();
    return cached;
}

GUILayoutGroup* GUILayoutUtility::BeginLayoutGroup(GUIStyle* style, GUILayoutOptions* options, System::Type* layoutType)
{
    GUILayoutGroup* group = GroupFor(Current()->topLevel, style, options, layoutType);
    current->layoutGroups->Push(group);
    // Only the working cache moves to the inner group; the stored one keeps the root, which the
    // next event starts from.
    current->topLevel = group;
    return group;
}

void GUILayoutUtility::EndLayoutGroup()
{
    // Each call must match one begun group or area, since the group left on top after the Pop
    // becomes the one that receives or hands out nodes.
    LudraEngineInternal::GenericStack* stack = Current()->layoutGroups;
    stack->Pop();
    current->topLevel = Kelto::ObjectCast<GUILayoutGroup>(stack->Peek());
}

GUILayoutGroup* GUILayoutUtility::BeginLayoutArea(GUIStyle* style, System::Type* layoutType)
{
    // An area hangs from the windows list, not from the open group, so it takes no space there and
    // is placed after the root. It shares the group stack, so popping it returns to the group that
    // was open.
    GUILayoutGroup* group = GroupFor(Current()->windows, style, nullptr, layoutType);
    current->layoutGroups->Push(group);
    current->topLevel = group;
    return group;
}

Rect GUILayoutUtility::DoGetRect(GUIContent* content, GUIStyle* style, GUILayoutOptions* options)
{
    GUIUtility::CheckOnGUI();
    const EventType type = CurrentLayoutEvent();
    if (type == EventType::Layout)
    {
        // A height that depends on the width can't be known before the horizontal pass, so such
        // content gets a node that measures itself later. Other content is measured now, and an 80
        // by 20 result becomes both minimum and maximum before the style and options apply.
        if (style->get_isHeightDependantOnWidth())
            Current()->topLevel->Add(Kelto::New<GUIWordWrapSizer>(style, content, options));
        else
        {
            const Vector2 size = style->CalcSize(content);
            Current()->topLevel->Add(Kelto::New<GUILayoutEntry>(size.x, size.x, size.y, size.y, style, options));
        }
        return kDummyRect;
    }
    // The cursor must stay untouched here: groups begun during a Used event are new and empty, and
    // GetNext on one would raise.
    if (type == EventType::Used)
        return kDummyRect;
    // Nodes are matched by order alone. If the Layout event made A, B and C and this event skips
    // B, then C receives B's rectangle.
    return Current()->topLevel->GetNext()->rect;
}

Rect GUILayoutUtility::DoGetRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style,
                                 GUILayoutOptions* options)
{
    const EventType type = CurrentLayoutEvent();
    if (type == EventType::Layout)
    {
        Current()->topLevel->Add(Kelto::New<GUILayoutEntry>(minWidth, maxWidth, minHeight, maxHeight, style, options));
        return kDummyRect;
    }
    if (type == EventType::Used)
        return kDummyRect;
    return Current()->topLevel->GetNext()->rect;
}

GUIStyle* GUILayoutUtility::get_spaceStyle()
{
    if (s_SpaceStyle == nullptr)
        s_SpaceStyle = Kelto::New<GUIStyle>();
    // Set again on each call because the one instance is shared, and a caller may have changed it.
    s_SpaceStyle->set_stretchWidth(false);
    return s_SpaceStyle;
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::LayoutCache)
KELTO_DEFINE(LudraEngine::GUILayoutUtility)
