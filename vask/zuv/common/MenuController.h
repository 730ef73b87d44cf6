// Shared building blocks of the feature screens: a vertical pop-up menu of
// entries built from a list of menu types (an entry's press raises the menu
// event with its type), and the one-shot effect of an icon or panel (hidden
// until played, hidden again when its animation ends).
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/context/EventSets.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::zuv::common
{
class MenuItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ()) { AddHandler(); }
    KELTO_METHOD_DECL(void, AddHandler, ());
    // Raises OnClickMenu with the entry's type, then plays the click.
    KELTO_METHOD_DECL(void, ClickMenuHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, UpdateType, (vask::zuv::MenuType type));
    KELTO_PROPERTY_DECL(vask::zuv::MenuType, MenuType, { return menuType; }, { menuType = value; })

    KELTO_MEMBER(LudraEngine::GameObject*, label);
    KELTO_MEMBER(vask::zuv::MenuType, menuType, .Flags(Kelto::kFieldPrivate));
};

class MenuController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using MenuTypeList = System::Collections::Generic::List<vask::zuv::MenuType>;
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;
    // Entries go downwards by this much.
    static constexpr int32_t kVGap = -66;

    void Ctor()
    {
        menuVGap = kVGap;
        menuItemList = Kelto::New<ObjectList>();
    }
    KELTO_METHOD_DECL(void, Start, ()) { CreateBtns(); }
    // Entry i at the template's y + i * menuVGap; entries are made once and
    // reused, and those past a shorter list stay as they were.
    KELTO_METHOD_DECL(void, CreateBtns, ());
    KELTO_METHOD_DECL(void, ResetTypeList, (MenuTypeList * list));

    KELTO_MEMBER(LudraEngine::GameObject*, menuIns);
    KELTO_MEMBER(int32_t, menuVGap);
    KELTO_MEMBER(MenuTypeList*, TypeList);
    KELTO_MEMBER(ObjectList*, menuItemList);
};

class UIEffectController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Awake, ());
    // Plays unless it is playing already (with frames); forcePlay restarts it.
    KELTO_OVERLOAD_DECL(void, Show, (bool forcePlay));
    KELTO_OVERLOAD_DECL(void, Show, ()) { Show(false); }
    KELTO_METHOD_DECL(void, Play, ());
    // The object is shown exactly while its animation plays.
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
};
}  // namespace vask::zuv::common
