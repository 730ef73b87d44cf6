// The goods details view (DETAILS_VIEW): for the selected goods, stacked
// sections of what it is composed of, what it composes into, where it is
// obtained (campaign levels and other gain ways, the only cells that take
// taps) and which fighters use it, lowest grade first. A level that is open
// jumps to the campaign there, one that is not tips; a gain way runs its
// operation; either closes the view.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/Vocabularies.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::zuv::basal::domain
{
class DemandResult;
class ItemModel;
}  // namespace vask::zuv::basal::domain
namespace vask::zuv::campaign
{
class CampaignOwner;
class ZuvCampaignLevelsModel;
}  // namespace vask::zuv::campaign
namespace vask::zuv::fighter
{
class FighterModel;
}

namespace vask::zuv::package
{
class GainWay;
class PackagesGoods;

enum class DetailsType : int32_t
{
    COMPOUND_MATERIAL = 1,
    OUTPUT = 2,
    COMPOUND_GOODS = 3,
    FIGHTER_EQUIP = 4,
};
KELTO_ENUM(DetailsType)

// A fighter with the grade at which it uses the goods.
class DetailsFighterInfo : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    void Ctor(fighter::FighterModel* model, basal::domain::FighterQuality quality)
    {
        FighterModel = model;
        FighterQuality = quality;
    }
    KELTO_MEMBER(fighter::FighterModel*, FighterModel);
    KELTO_MEMBER(basal::domain::FighterQuality, FighterQuality);
};

class DetailsPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using Fighters = System::Collections::Generic::List<DetailsFighterInfo*>;
    // A section sits this much below the one before, past its height.
    static constexpr float kSectionGap = 20;

    void Ctor();
    KELTO_METHOD_DECL(void, Start, ());
    // A view the view manager kept draws the goods selected now.
    KELTO_METHOD_DECL(void, OnEnable, ()) { IsChanged = true; }
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, OnClickCloseBtnHandler, (LudraEngine::GameObject * obj));
    // Ascending grade.
    KELTO_METHOD_DECL(static int32_t, CompareByQuality, (DetailsFighterInfo * a, DetailsFighterInfo* b));
    KELTO_METHOD_DECL(PackagesGoods*, GetPackagesGoods, ());

    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, detailsItem);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollView);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollBar);
    KELTO_MEMBER(Objects*, detailsItemList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, IsChanged);

private:
    void Redraw();
    // The fighters that use the goods, lowest grade first; equal grades keep
    // the row's order.
    Fighters* FightersOf(int32_t itemID);
};

class DetailsItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using Demands = System::Collections::Generic::List<basal::domain::DemandResult*>;
    using Models = System::Collections::Generic::List<basal::domain::ItemModel*>;
    using Levels = System::Collections::Generic::List<campaign::ZuvCampaignLevelsModel*>;
    using Ways = System::Collections::Generic::List<GainWay*>;
    // The background is this much taller than its rows of cells.
    static constexpr int32_t kBackgroundMargin = 10;
    static constexpr float kTipSeconds = 1.5f;

    KELTO_METHOD_DECL(void, SetComponentMaterial, (Demands * costs));
    KELTO_METHOD_DECL(void, SetComponentGoods, (Models * models));
    KELTO_METHOD_DECL(void, SetOutPut, (Levels * levels, Ways* ways));
    KELTO_METHOD_DECL(void, SetFighter, (DetailsPanelController::Fighters * fighters));
    // n shown cells under the grid, none taking taps, and the height of
    // their rows.
    KELTO_METHOD_DECL(void, SetItem, (int32_t count));
    // Two cells a row: the background the first cell's height a row, + 10.
    KELTO_METHOD_DECL(void, SetHeight, (int32_t count));
    // The background's and the title's heights.
    KELTO_METHOD_DECL(int32_t, get_Height, ());
    KELTO_METHOD_DECL(void, OnClickCampaignHandler, (LudraEngine::GameObject * cell));
    KELTO_METHOD_DECL(void, OnClickGainWayHandler, (LudraEngine::GameObject * cell));
    KELTO_METHOD_DECL(campaign::CampaignOwner*, GetCampaignOwner, ());

    KELTO_MEMBER(LudraEngine::GameObject*, title);
    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, item);
    KELTO_MEMBER(Objects*, itemList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(package::DetailsType, DetailsType);
};

class DetailsFighterIconController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // The grade's background (the plain colour of a graded one, whose mark
    // then shows), the portrait and the scale.
    KELTO_METHOD_DECL(void, SetIcon, (DetailsFighterInfo * info, float scale));

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, qualityIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, container);
};

// One cell: exactly one of the goods icon, the fighter portrait, the
// campaign level's icon and the gain way's entry, and its name.
class DetailsIconItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    static constexpr float kIconScale = 0.7f;
    static constexpr float kLevelScale = 0.5f;

    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(int32_t, get_Height, ());
    KELTO_METHOD_DECL(void, SetData, (int32_t itemID));
    KELTO_METHOD_DECL(void, set_DemandResult, (basal::domain::DemandResult * value));
    KELTO_METHOD_DECL(void, set_ItemModel, (basal::domain::ItemModel * value));
    KELTO_METHOD_DECL(void, set_CampaignLevelsModel, (campaign::ZuvCampaignLevelsModel * value));
    KELTO_METHOD_DECL(void, set_GainWay, (package::GainWay * value));
    KELTO_METHOD_DECL(void, set_DetailsFighterInfo, (package::DetailsFighterInfo * value));

    KELTO_MEMBER(LudraEngine::GameObject*, fighterIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, campaignIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, gainWayIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, iconItem);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(campaign::ZuvCampaignLevelsModel*, CampaignLevelsModel, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(package::GainWay*, GainWay, .Flags(Kelto::kFieldNotSerialized));

private:
    void ShowOnly(LudraEngine::GameObject* shown);
};
}  // namespace vask::zuv::package
