// The VIP screen: the player's VIP level as digit sprites, the experience
// with its bar and what the next level needs; its page of levels browses one
// level at a time (a button a level, the browsed level's digits, description
// and rights lines). A level button's touch selects its level and tells the
// page by an engine message. The VIP level-up box shows the browsed level's
// rights.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/core/Event.h"

namespace LudraEngine
{
class GameObject;
}

namespace vask::zuv::player
{
class VIPUIController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Info = vask::core::Event<vask::core::EventArgs*, System::Object*>::Info;
    // The information text names the next level below this one; from it on
    // it says the top is reached.
    static constexpr int32_t kTopVIPLevel = 15;

    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, VipOwnerChangedHandler, (Info * info));
    KELTO_METHOD_DECL(void, CloseBtnClickHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, levelIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, levelIcon1);
    KELTO_MEMBER(LudraEngine::GameObject*, expBar);
    KELTO_MEMBER(LudraEngine::GameObject*, expLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, infoLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, vipInfoContainer);
    KELTO_MEMBER(bool, changed);
};

class VIPInfoController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;
    // The browsed level's first digit's x with one and with two digits.
    static constexpr float kOneDigitX = -40;
    static constexpr float kTwoDigitsX = -50;

    void Ctor()
    {
        vipItemList = Kelto::New<ObjectList>();
        vipRightItemList = Kelto::New<ObjectList>();
    }
    // A button a level: the template is level 1's, copies for the others.
    KELTO_METHOD_DECL(void, Start, ());
    // Browses the player's VIP level, level 1 at VIP 0.
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, SelectLevel, ()) { changed = true; }
    KELTO_METHOD_DECL(void, Update, ());

    KELTO_MEMBER(LudraEngine::GameObject*, levelIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, levelIcon1);
    KELTO_MEMBER(LudraEngine::GameObject*, vipInfoScrollView);
    KELTO_MEMBER(LudraEngine::GameObject*, vipInfoGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, vipInfoLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, vipInfoItem);
    KELTO_MEMBER(LudraEngine::GameObject*, vipScrollView);
    KELTO_MEMBER(LudraEngine::GameObject*, vipGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, vipItem);
    KELTO_MEMBER(ObjectList*, vipItemList);
    KELTO_MEMBER(ObjectList*, vipRightItemList);
    KELTO_MEMBER(bool, changed);
};

class VIPLevelItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    static constexpr float kOneDigitX = -15;
    static constexpr float kTwoDigitsX = -25;

    KELTO_METHOD_DECL(void, UpdateByData, (int32_t value));
    // The selection mark shows on the browsed level's button.
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, Select, ()) { changed = true; }
    // Browses this level and tells the page above.
    KELTO_METHOD_DECL(void, OnClick, ());

    KELTO_MEMBER(LudraEngine::GameObject*, numIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, numIcon1);
    KELTO_MEMBER(LudraEngine::GameObject*, selectIcon);
    KELTO_MEMBER(int32_t, level);
    KELTO_MEMBER(bool, changed);
};

// The VIP level-up box (pop-up box 1): the browsed level's number and a
// line for each of its rights (copies of the template made as needed; lines
// past the rights are left as they are). Nothing opens it: a VIP rise shows
// in the city's header.
class VIPLevelUpgradeBoxController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;
    static constexpr int32_t kBoxID = 1;

    void Ctor() { vipRightItemList = Kelto::New<ObjectList>(); }
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ()) { changed = true; }
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, CloseBtnClickHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, levelIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollView);
    KELTO_MEMBER(LudraEngine::GameObject*, table);
    KELTO_MEMBER(LudraEngine::GameObject*, rightItem);
    KELTO_MEMBER(ObjectList*, vipRightItemList);
    KELTO_MEMBER(bool, changed);
};

class VIPRightInfoController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, UpdateByData, (System::String * desc));
    KELTO_MEMBER(LudraEngine::GameObject*, infoLabel);
};
}  // namespace vask::zuv::player
