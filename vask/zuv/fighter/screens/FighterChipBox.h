// The chip box (pop-up box 10000): one chip cost's icon, name, held and
// needed count with its bar (hidden from 5 stars on), and every way to get
// more: the campaign levels where the chip drops, then the goods' gain ways.
// A drop-level item jumps into the campaign at an open level (the
// equipment's composite panel lists them too); a locked one does nothing.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UIGrid;
class UIScrollView;
class UISprite;
}
namespace vask::zuv::basal::domain
{
class DemandResult;
}
namespace vask::zuv::campaign
{
class ZuvCampaignLevelsModel;
}
namespace vask::zuv::package
{
class GainWay;
}

namespace vask::zuv::fighter
{
class ChipBoxController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;

    // Both lists start with their templates.
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    // The cost and the fighter's stars (0 for a recruit); redrawn next frame.
    KELTO_METHOD_DECL(void, UpdateByData, (basal::domain::DemandResult * value, int32_t stars));
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, CloseHandler, (LudraEngine::GameObject * button));

    KELTO_MEMBER(vask::widgets::UISprite*, iconBg);
    KELTO_MEMBER(vask::widgets::UISprite*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, numContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, numBar);
    KELTO_MEMBER(LudraEngine::GameObject*, numLabel);
    KELTO_MEMBER(vask::widgets::UIScrollView*, scrollView);
    KELTO_MEMBER(vask::widgets::UIGrid*, pathGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, pathItem);
    KELTO_MEMBER(LudraEngine::GameObject*, gainWayItem);
    KELTO_MEMBER(ObjectList*, pathItemList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(ObjectList*, gainWayItemList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(basal::domain::DemandResult*, chip);
    KELTO_MEMBER(int32_t, star);
    KELTO_MEMBER(bool, changed);

private:
    void Redraw();
};

// One campaign level where a goods drops: its chapter and name, for an open
// elite level the attempts left (red at none), a locked level's mark.
class ChipPathItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // The same level (by item id) keeps its texts; redrawn next frame.
    KELTO_METHOD_DECL(void, UpdateByData, (campaign::ZuvCampaignLevelsModel * value));
    KELTO_METHOD_DECL(void, Update, ());
    // At an open level: tells the panels above, then opens the campaign there.
    KELTO_METHOD_DECL(void, OnClick, ());
    KELTO_METHOD_DECL(campaign::ZuvCampaignLevelsModel*, get_Model, ()) { return model; }

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, bg1);
    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, infoLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, numLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, unOpenIcon);
    KELTO_MEMBER(campaign::ZuvCampaignLevelsModel*, model);
    KELTO_MEMBER(bool, changed);
};

// One other way to get a goods (an exchange shop, the treasure boxes).
class ChipGainWayItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, UpdateByData, (package::GainWay * value));
    KELTO_METHOD_DECL(void, OnClick, ());
    KELTO_METHOD_DECL(package::GainWay*, get_Way, ()) { return way; }

    KELTO_MEMBER(vask::widgets::UISprite*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
    KELTO_MEMBER(package::GainWay*, way);
};

// Loads the chip box from the fighter bundle and opens it as pop-up box
// 10000 for the cost with the stars; nothing without a cost.
void OpenChipBox(System::Object* sender, basal::domain::DemandResult* chip, int32_t stars);
}  // namespace vask::zuv::fighter
