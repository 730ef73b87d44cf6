// Screen helpers of the main module: the tab registry, one selection state
// per kind of tabbed screen; the interface root's panels (ZuvUI), published
// by the root's controller, which also fixes the interface's virtual
// height; the common panel background; and the camera resizer.
#pragma once

#include "LudraEngine/Component.h"
#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/widgets/sprite/UI2DSprite.h"
#include "vask/zuv/common/ZuvTab.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UIRoot;
}
namespace vask::zuv::main
{
class ZuvTabManager : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using TabMap = System::Collections::Generic::Dictionary<int32_t, common::ZuvTab*>;

    void Ctor() { tabMap = Kelto::New<TabMap>(); }
    KELTO_METHOD_DECL(static ZuvTabManager*, Get, ());
    // A group registered before stays, and the new list is ignored.
    KELTO_METHOD_DECL(void, AddTab, (common::ZuvTabType type, common::ZuvTab::ItemTypeList* itemTypeList));
    KELTO_METHOD_DECL(bool, HasTab, (common::ZuvTabType type));
    // Nothing without a group of the type.
    KELTO_OVERLOAD_DECL(void, SelectTab, (common::ZuvTabType type, int32_t index));
    KELTO_OVERLOAD_DECL(void, SelectTab, (common::ZuvTabType type, common::ZuvTabItemType itemType));
    // NULL without a group of the type.
    KELTO_METHOD_DECL(common::ZuvTabItemType, GetSelectedItemType, (common::ZuvTabType type));

    KELTO_STATIC_MEMBER(ZuvTabManager*, INS);
    KELTO_MEMBER(TabMap*, tabMap);

private:
    common::ZuvTab* Find(common::ZuvTabType type);
};

// A screen's tab buttons over the registry's group of its type: the group
// made by the first controller of the type, the buttons' toggles following
// the group's selection every RATE frames, a click selecting its item.
class ZuvTabController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using TypeMap = System::Collections::Generic::Dictionary<LudraEngine::GameObject*, int32_t>;

    void Ctor()
    {
        selectItemType = true;
        RATE = 10;
        typeMap = Kelto::New<TypeMap>();
    }
    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ()) { RemoveHandler(); }
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, AddHandler, ());
    KELTO_METHOD_DECL(void, RemoveHandler, ());
    KELTO_METHOD_DECL(void, ClickBtnHandler, (LudraEngine::GameObject * btn));

    KELTO_MEMBER(common::ZuvTabType, tabType);
    KELTO_MEMBER(ObjectList*, btnList);
    KELTO_MEMBER(common::ZuvTab::ItemTypeList*, itemTypeList);
    KELTO_MEMBER(common::ZuvTabItemType, startItemType);
    KELTO_MEMBER(bool, selectItemType);
    KELTO_MEMBER(int32_t, RATE);
    KELTO_MEMBER(uint32_t, COUNT);
    // Item types by their value.
    KELTO_MEMBER(TypeMap*, typeMap);

private:
    int32_t Pairs();
};

// The toolkit's sprite animation stepped in game time (it follows the time
// scale); the base steps in real time.
class ZuvUISpriteAnimation : public vask::widgets::UISpriteAnimation
{
    KELTO_SCRIPT_CLASS(vask::widgets::UISpriteAnimation)
protected:
    KELTO_METHOD_DECL(void, Update, ()) override;
};

// The interface root's panels.
class ZuvUI : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_PROPERTY_DECL(
        LudraEngine::GameObject*, UIPanel, { return uiPanel; }, { uiPanel = value; })
    KELTO_PROPERTY_DECL(
        LudraEngine::GameObject*, ManorUIPanel, { return manorUIPanel; }, { manorUIPanel = value; })
    KELTO_PROPERTY_DECL(
        LudraEngine::GameObject*, BattlePanel, { return battlePanel; }, { battlePanel = value; })
    KELTO_PROPERTY_DECL(
        LudraEngine::GameObject*, BoxPanel, { return boxPanel; }, { boxPanel = value; })
    KELTO_PROPERTY_DECL(
        LudraEngine::GameObject*, GuidePanel, { return guidePanel; }, { guidePanel = value; })
    KELTO_PROPERTY_DECL(
        LudraEngine::GameObject*, TipsPanel, { return tipsPanel; }, { tipsPanel = value; })
    // The one the root's controller published last (Zuv::get_UI), or none.
    KELTO_METHOD_DECL(static ZuvUI*, get_Current, ());

    KELTO_MEMBER(LudraEngine::GameObject*, uiPanel, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(LudraEngine::GameObject*, manorUIPanel, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(LudraEngine::GameObject*, battlePanel, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(LudraEngine::GameObject*, boxPanel, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(LudraEngine::GameObject*, guidePanel, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(LudraEngine::GameObject*, tipsPanel, .Flags(Kelto::kFieldPrivate));
};

class UIRootController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // The root's height from the screen (once the screen is measured), then the panels published (and the
    // views' lookups of the main and box panels installed).
    KELTO_METHOD_DECL(void, Start, ());

    KELTO_MEMBER(LudraEngine::GameObject*, uiPanel);
    KELTO_MEMBER(LudraEngine::GameObject*, manorUIPanel);
    KELTO_MEMBER(LudraEngine::GameObject*, battlePanel);
    KELTO_MEMBER(LudraEngine::GameObject*, boxPanel);
    KELTO_MEMBER(LudraEngine::GameObject*, guidePanel);
    KELTO_MEMBER(LudraEngine::GameObject*, tipsPanel);
    KELTO_MEMBER(vask::widgets::UIRoot*, uiRoot);
};

class PanelViewBgController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // The first one seen becomes the template, deactivated, and the views'
    // background maker is installed.
    KELTO_METHOD_DECL(void, Awake, ());
    // An active copy of the template; none before one awoke.
    KELTO_METHOD_DECL(static LudraEngine::GameObject*, CreateBg, ());
    KELTO_STATIC_MEMBER(LudraEngine::GameObject*, thisGameObject);
};

class ZuvCameraResizer : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
};
}  // namespace vask::zuv::main
