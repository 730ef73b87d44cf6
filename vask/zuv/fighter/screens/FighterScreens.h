// The generals' and the totems' screens, each on its view's root: the list
// of owned fighters followed by those not yet recruited, and the panels of
// the selected fighter under four tabs (promotion, skills, attributes,
// level), with the coin and diamond counters. The two are twins: the
// totems' screen lists totems, has no skill-tab lock and covers its panels
// with a mask while no totem is owned. Neither sends a request itself; both
// redraw in the frame after a roster or resource change.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "vask/zuv/basal/domain/ItemTypes.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/common/ZuvTab.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UIPanel;
}

namespace vask::zuv::fighter
{
class Fighter;
class FighterModel;

class FighterScreenController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using ResourceInfo = MainEvents::E<ResourceChangedArgs*>::Info;
    using PlainInfo = vask::core::Event<vask::core::EventArgs*, System::Object*>::Info;
    using SleepInfo = basal::ViewEvents::SleepEvent::Info;

    void Ctor() { selectedFighterChanged = true; }
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());

    // Each tab's toggle: on, its panel alone shows and its label is pale
    // white at x 0; off, the label is white at x -5.
    KELTO_METHOD_DECL(void, Change2PromoteTab, (LudraEngine::GameObject * label));
    KELTO_METHOD_DECL(virtual void, Change2SkillTab, (LudraEngine::GameObject * label));
    KELTO_METHOD_DECL(void, Change2AbilityTab, (LudraEngine::GameObject * label));
    KELTO_METHOD_DECL(void, Change2ExpTab, (LudraEngine::GameObject * label));
    KELTO_METHOD_DECL(virtual void, BtnClickHandler, (LudraEngine::GameObject * button));
    KELTO_METHOD_DECL(void, CloseBtnClick, (LudraEngine::GameObject * button));
    KELTO_METHOD_DECL(void, CoinAddBtnClickHandler, (LudraEngine::GameObject * button));
    KELTO_METHOD_DECL(void, DiamondAddBtnClickHandler, (LudraEngine::GameObject * button));
    KELTO_METHOD_DECL(void, ResourceChangedHandler, (ResourceInfo * info));
    KELTO_METHOD_DECL(void, FighterOwnerChangedHandler, (PlainInfo * info));
    KELTO_METHOD_DECL(void, LoadPromoteContainerCallback, (LudraEngine::GameObject * loaded));
    KELTO_METHOD_DECL(void, LoadSkillContainerCallback, (LudraEngine::GameObject * loaded));
    KELTO_METHOD_DECL(void, LoadAbilityContainerCallback, (LudraEngine::GameObject * loaded));
    KELTO_METHOD_DECL(void, LoadExpContainerCallback, (LudraEngine::GameObject * loaded));
    KELTO_METHOD_DECL(void, LoadItemCallback, (LudraEngine::GameObject * loaded, Fighter* shown));
    KELTO_METHOD_DECL(void, LoadUncallItemCallback, (LudraEngine::GameObject * loaded, FighterModel* model));
    KELTO_METHOD_DECL(Kelto::Enumerator, SelectTab, ());
    KELTO_METHOD_DECL(void, ViewSleepHandler, (SleepInfo * info));

    KELTO_MEMBER(LudraEngine::GameObject*, diamondNumLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, coinNumLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollView);
    KELTO_MEMBER(LudraEngine::GameObject*, fighterGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, container);
    KELTO_MEMBER(LudraEngine::GameObject*, promoteBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, skillBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, expBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, abilityBtn);
    KELTO_MEMBER(vask::widgets::UIPanel*, boxPanel);
    KELTO_MEMBER(LudraEngine::GameObject*, skillContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, abilityContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, upgradeContainer);
    KELTO_MEMBER(ObjectList*, fighterItemList);
    KELTO_MEMBER(ObjectList*, uncallFighterItemList);
    KELTO_MEMBER(bool, changed);
    KELTO_MEMBER(bool, resChanged);
    KELTO_MEMBER(bool, selectedFighterChanged);
    // The tabs whose toggles were on in the last frame, a bit each.
    KELTO_MEMBER(int32_t, tabsOn);

protected:
    // What the twins differ in.
    virtual const char* ViewKey() = 0;
    virtual basal::domain::FighterType FirstType() = 0;
    virtual void AddOwnedTypes(System::Collections::Generic::List<basal::domain::FighterType>* types) = 0;
    virtual basal::domain::ZuvItemType UnCallType() = 0;
    virtual common::ZuvTabType TabType() = 0;
    virtual const char* PromotePrefab() = 0;
    virtual LudraEngine::GameObject* PromotePanel() = 0;
    virtual void SetPromotePanel(LudraEngine::GameObject* panel) = 0;
    // The box panel's depth once a panel has loaded, or 0 to leave it.
    virtual int32_t DepthAfterLoading(LudraEngine::GameObject* panel) = 0;
    // After the currency labels, and after a rebuild of the list.
    virtual void ResourcesRedrawn() {}
    virtual void ListRebuilt() {}

    Fighter* Selected();
    void ShowTab(LudraEngine::GameObject* button, LudraEngine::GameObject* shown, LudraEngine::GameObject* label);
    void HandToPanels();

private:
    void InstallPanel(LudraEngine::GameObject* loaded, bool active);
    void LoadPanel(const char* prefab, void (FighterScreenController::*done)(LudraEngine::GameObject*));
    void RebuildList();
    void FollowTabs();
    void Listen(bool on);
};

class GeneralUIController : public FighterScreenController
{
    KELTO_SCRIPT_CLASS(FighterScreenController)
public:
    KELTO_METHOD_DECL(void, Change2SkillTab, (LudraEngine::GameObject * label)) override;
    // At player level 4 or below the skill tab only tips.
    KELTO_METHOD_DECL(void, BtnClickHandler, (LudraEngine::GameObject * button)) override;

    KELTO_MEMBER(LudraEngine::GameObject*, skillRedPoint);
    KELTO_MEMBER(LudraEngine::GameObject*, promoteContainer);

protected:
    const char* ViewKey() override;
    basal::domain::FighterType FirstType() override { return basal::domain::FighterType::LORD; }
    void AddOwnedTypes(System::Collections::Generic::List<basal::domain::FighterType>* types) override;
    basal::domain::ZuvItemType UnCallType() override { return basal::domain::ZuvItemType::GENERAL; }
    common::ZuvTabType TabType() override { return common::ZuvTabType::GENERAL; }
    const char* PromotePrefab() override;
    LudraEngine::GameObject* PromotePanel() override { return promoteContainer; }
    void SetPromotePanel(LudraEngine::GameObject* panel) override { promoteContainer = panel; }
    int32_t DepthAfterLoading(LudraEngine::GameObject* panel) override;
    void ResourcesRedrawn() override;
    void ListRebuilt() override;
};

class TotemUIController : public FighterScreenController
{
    KELTO_SCRIPT_CLASS(FighterScreenController)
public:
    KELTO_MEMBER(LudraEngine::GameObject*, mask);
    KELTO_MEMBER(LudraEngine::GameObject*, totemPromoteContainer);

protected:
    const char* ViewKey() override;
    basal::domain::FighterType FirstType() override { return basal::domain::FighterType::TOTEM; }
    void AddOwnedTypes(System::Collections::Generic::List<basal::domain::FighterType>* types) override;
    basal::domain::ZuvItemType UnCallType() override { return basal::domain::ZuvItemType::TOTEM; }
    common::ZuvTabType TabType() override { return common::ZuvTabType::TOTEM; }
    const char* PromotePrefab() override;
    LudraEngine::GameObject* PromotePanel() override { return totemPromoteContainer; }
    void SetPromotePanel(LudraEngine::GameObject* panel) override { totemPromoteContainer = panel; }
    int32_t DepthAfterLoading(LudraEngine::GameObject* panel) override;
    void ListRebuilt() override;
};
}  // namespace vask::zuv::fighter
