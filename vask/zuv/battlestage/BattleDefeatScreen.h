// The defeat screen: its word says whether the battle was lost or ran out
// of rounds, and it lists every battle-failure tip of the table, each a
// shortcut into a screen where the player grows stronger. Every way out of
// it leaves the battle first; a shortcut to a locked feature or tab then
// only says the level it opens at.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace vask::widgets
{
class UIGrid;
class UISprite;
}  // namespace vask::widgets

namespace vask::core
{
template <class TArgs, class TSender>
class EventInfo;
}  // namespace vask::core

namespace vask::zuv
{
class GuideOperateArgs;
}  // namespace vask::zuv

namespace vask::zuv::battle
{
class BattleFailTipsModel;
class BattleResult;
}  // namespace vask::zuv::battle

namespace vask::zuv::battlestage
{
class BattleResultFailUIController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;

    // One item a tip row in table order: the first is the prefab's own
    // item, the rest its copies in the grid.
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, UpdateByData, (battle::BattleResult * result));
    KELTO_METHOD_DECL(void, SureBtnClickHandler, ());

    KELTO_MEMBER(vask::widgets::UISprite*, wordIcon);
    KELTO_MEMBER(vask::widgets::UIGrid*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, tipsItem);
    KELTO_MEMBER(ObjectList*, tipsItemList, .Flags(Kelto::kFieldNotSerialized));
};

class BattleFailTipsItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using GuideInfo = vask::core::EventInfo<GuideOperateArgs*, System::Object*>;

    // Clicks on the item's own object run OnClickHandler.
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, UpdateByData, (battle::BattleFailTipsModel * tips));
    // The battle closed, then the tip's view opened and its tab selected a
    // frame later, or the level tip of what is still locked.
    KELTO_METHOD_DECL(void, OnClickHandler, (LudraEngine::GameObject * object));
    KELTO_METHOD_DECL(void, ShowTip, (int32_t level));
    KELTO_METHOD_DECL(Kelto::Enumerator, SelectTab, (battle::BattleFailTipsModel * model));
    // The guide's "grow stronger" operation whose first parameter is this
    // tip's id clicks it.
    KELTO_METHOD_DECL(void, GuideOperateHandler, (GuideInfo * info));
    KELTO_PROPERTY_GET_DECL(battle::BattleFailTipsModel*, Model, { return model; })

    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(vask::widgets::UISprite*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
    KELTO_MEMBER(battle::BattleFailTipsModel*, model, .Flags(Kelto::kFieldNotSerialized));
};
}  // namespace vask::zuv::battlestage
