// One screen, panel, pop-up box or overlay of the game, known by its key
// and its layer. Opening loads its root once (through its root loader),
// activates it and gives its widget panels depths above every panel placed
// before in its layer; closing deactivates the root, which is kept for the
// next opening. A covered panel sleeps and is woken later.
//
// Depths: each layer hands out blocks from its type's value on, as many
// depths as the view has panels, blocks 10 apart. A layer's counter starts
// over once none of its views is open, so a long run does not drift into
// the next layer.
#pragma once

#include <cstdint>
#include <type_traits>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "vask/zuv/basal/CResult.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UIPanel;
}
namespace vask::zuv::basal
{
enum class ViewType : int32_t
{
    BASE = 100,
    PANEL = 200,
    BOX = 21000,
    GUIDE = 28000,
    TOOLTIP = 30000,
};
KELTO_ENUM(ViewType)

class ViewTypes : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Every layer but BASE and TOOLTIP.
    KELTO_METHOD_DECL(static bool, IsBlocking, (ViewType self));
    // The layers in declaration order.
    static constexpr ViewType kAll[] = {ViewType::BASE, ViewType::PANEL, ViewType::BOX, ViewType::GUIDE,
                                        ViewType::TOOLTIP};
};

enum class ViewState : int32_t
{
    OPENING = 0,
    OPENED = 1,
    SLEEPPING = 2,
    CLOSING = 3,
    CLOSED = 4,
};
KELTO_ENUM(ViewState)

class ViewAttrKeys : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // A flag: the panel gets no common background.
    static constexpr const char* NO_BG = "NO_BG";
    // For the screens' own use.
    static constexpr const char* MANOR_UI_MODE = "MANOR_UI_MODE";
};

using RootResult = SimpleCResultOf<LudraEngine::GameObject*>;

class ViewRootLoader
{
    KELTO_SCRIPT_INTERFACE()
public:
    // Finishes with the root, or with its error flag.
    virtual RootResult* Load() = 0;
    virtual void Unload(LudraEngine::GameObject* viewRoot) = 0;

protected:
    ~ViewRootLoader() = default;
};

// An object that exists already, activated a frame later.
class GameObjectViewRootLoader : public System::Object, public ViewRootLoader
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::zuv::basal::ViewRootLoader>()))
public:
    void Ctor(LudraEngine::GameObject* root) { gameObject = root; }
    RootResult* Load() override;
    void Unload(LudraEngine::GameObject*) override {}
    KELTO_MEMBER(LudraEngine::GameObject*, gameObject);

private:
    Kelto::Enumerator DoLoad(RootResult* result);
};

// A prefab cloned out of a bundle through the context's asset storage.
class PrefabViewRootLoader : public System::Object, public ViewRootLoader
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::zuv::basal::ViewRootLoader>()))
public:
    void Ctor(System::String* bundle, System::String* prefab)
    {
        assetBundleName = bundle;
        prefabName = prefab;
    }
    RootResult* Load() override;
    void Unload(LudraEngine::GameObject* viewRoot) override;
    KELTO_MEMBER(System::String*, assetBundleName);
    KELTO_MEMBER(System::String*, prefabName);

private:
    Kelto::Enumerator DoLoad(RootResult* result);
};

class View : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // By the layer's value.
    using DepthMap = System::Collections::Generic::Dictionary<int32_t, int32_t>;
    using AttrMap = System::Collections::Generic::Dictionary<System::String*, System::Object*>;

    void Ctor(System::String* viewKey, ViewRootLoader* rootProxy) { Ctor(viewKey, rootProxy, ViewType::PANEL); }
    void Ctor(System::String* viewKey, ViewRootLoader* rootProxy, ViewType viewType);

    KELTO_PROPERTY_GET_DECL(ViewType, Type, { return type; })
    KELTO_PROPERTY_GET_DECL(System::String*, Key, { return key; })
    KELTO_PROPERTY_GET_DECL(ViewState, State, { return state; })
    KELTO_PROPERTY_GET_DECL(LudraEngine::GameObject*, ViewRoot, { return viewRoot; })

    // Coroutines the view manager runs in its fibers. A root that does not
    // load leaves the view CLOSED.
    KELTO_METHOD_DECL(Kelto::Enumerator, Open, (System::Object * param));
    KELTO_METHOD_DECL(Kelto::Enumerator, Close, ());
    // False, data none, when the view is not OPENED.
    bool Sleep(System::Object*& data);
    KELTO_METHOD_DECL(void, WakeUp, (System::Object * data));

    KELTO_METHOD_DECL(View*, SetAttr, (System::String * attrKey, System::Object* value));
    // The stored value as T, or defValue; a value of another class raises
    // InvalidCastException.
    template <class T>
    T GetAttr(System::String* attrKey, T defValue);

    KELTO_METHOD_DECL(void, UpdatePanelDepth, ());
    KELTO_METHOD_DECL(int32_t, NextDepthOffset, (int32_t count));
    KELTO_METHOD_DECL(static int32_t, PanelComparator, (vask::widgets::UIPanel * a, vask::widgets::UIPanel* b));

    // Layers' next free depth, shared by all views.
    KELTO_STATIC_MEMBER(DepthMap*, depthOffsetMap);
    // Views OPENED per layer, which decides when a layer starts over.
    KELTO_STATIC_MEMBER(DepthMap*, openedCountMap);
    KELTO_MEMBER(ViewType, type);
    KELTO_MEMBER(System::String*, key);
    KELTO_MEMBER(ViewRootLoader*, viewRootLoader);
    KELTO_MEMBER(LudraEngine::GameObject*, viewRoot);
    KELTO_MEMBER(ViewState, state);
    KELTO_MEMBER(System::Object*, openParam);
    KELTO_MEMBER(AttrMap*, attributeMap);

private:
    // Every state change goes through here, which counts the open views.
    void SetState(ViewState next);
    System::Object* FindAttr(System::String* attrKey, bool& found);
    [[noreturn]] static void WrongAttrClass();
};

template <class T>
T View::GetAttr(System::String* attrKey, T defValue)
{
    bool found = false;
    System::Object* value = FindAttr(attrKey, found);
    if (!found)
        return defValue;
    if constexpr (std::is_pointer_v<T>)
        return Kelto::Cast<std::remove_pointer_t<T>>(value);
    else
    {
        if (value == nullptr || value->GetKeltoClass() != Kelto::ClassOf<T>())
            WrongAttrClass();
        return *Kelto::Unbox<T>(value);
    }
}
}  // namespace vask::zuv::basal
