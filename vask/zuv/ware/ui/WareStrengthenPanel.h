// The strengthen tab (WareStrengthenPanelController): the fighter's slots in
// strengthening mode, the chosen slot's icon, level, abilities and the coin
// cost of its next level; one step (105201) or one-key strengthening of five
// (105202). A reply shows the levels and abilities gained and a pop-up for
// each step that gained two levels or more; both buttons stay disabled
// from the request to the end of its pop-ups.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/fighter/module/FighterEvents.h"
#include "vask/zuv/ware/WareEvents.h"

namespace LudraEngine
{
class GameObject;
class BoxCollider;
}  // namespace LudraEngine
namespace vask::zuv::basal
{
class ZuvResponse;
}
namespace vask::zuv::fighter
{
class Fighter;
}

namespace vask::zuv::ware
{
class FighterWare;
class SelectWareController;
class WareEquipController;

class WareStrengthenPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using PlainInfo = WareEvents::E<vask::core::EventArgs*>::Info;
    using ClickInfo = WareEvents::E<ClickWareEquipEventArgs*>::Info;
    using ResourceInfo = MainEvents::E<ResourceChangedArgs*>::Info;
    using FighterInfo = fighter::FighterEvents::E<vask::core::EventArgs*>::Info;
    static constexpr int32_t kOneKeyTimes = 5;
    static constexpr float kTipSeconds = 1.5f;

    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(fighter::Fighter*, get_Fighter, ()) { return fighter; }
    KELTO_METHOD_DECL(void, set_Fighter, (fighter::Fighter * value));
    KELTO_METHOD_DECL(void, SetData, ());
    KELTO_METHOD_DECL(void, Reset, ());
    KELTO_METHOD_DECL(void, SetCostLabel, ());
    KELTO_METHOD_DECL(void, OnClickStrengthenBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickOneKeyStrengthenBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnChangedWareStrengthenResultHandler, (PlainInfo * info));
    KELTO_METHOD_DECL(void, ResourceChangedHandler, (ResourceInfo * info));
    KELTO_METHOD_DECL(void, OnClickWareEquipHandler, (ClickInfo * info));
    KELTO_METHOD_DECL(void, OnDelayUpdateHandler, (PlainInfo * info));
    KELTO_METHOD_DECL(void, OnFighterOwnerChangedHandler, (FighterInfo * info));
    KELTO_METHOD_DECL(void, StrengthenSuccCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, OneKeyStrengthenSuccCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(Kelto::Enumerator, DoAnime, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, ShowAnime, (int32_t rate, LudraEngine::GameObject* label));
    KELTO_METHOD_DECL(void, EnableButtons, (bool enabled));

    KELTO_MEMBER(LudraEngine::GameObject*, wareEquipContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, selectWareContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, strengthenBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, oneKeyStrengthenBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, levelLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, attributeLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, addLevelLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, addAttributeLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, costDescLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, costLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, moveContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, moveLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, attrBg1);
    KELTO_MEMBER(LudraEngine::GameObject*, attrBg2);
    KELTO_MEMBER(WareEquipController*, wareEquipController);
    KELTO_MEMBER(SelectWareController*, selectWareController);
    KELTO_MEMBER(LudraEngine::BoxCollider*, strengthenBtnBC);
    KELTO_MEMBER(LudraEngine::BoxCollider*, oneKeyStrengthenBtnBC);
    KELTO_MEMBER(fighter::Fighter*, fighter);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(Objects*, moveList);
    KELTO_MEMBER(ware::FighterWare*, FighterWare);
    // The running pop-up fiber, 0 while none runs.
    KELTO_MEMBER(uint32_t, animeID);
    // The buttons' state as last set (the colliders follow it).
    KELTO_MEMBER(bool, ButtonsEnabled);

private:
    void Listen(bool on);
    void SetAbility();
    void SetLimit();
    void Tip(const char* text);
    bool HasWare();
};
}  // namespace vask::zuv::ware
