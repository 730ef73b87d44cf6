// The player's VIP level with its experience, the VIP level table, and the
// level-rights table of the player's own levels. The VIP level last seen is
// remembered in the account's local data, so a rise is announced once, also
// across restarts. Main thread only, after the domain phase filled the tables.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/ItemModel.h"

namespace vask::zuv::player
{
enum class VIPViewType : int32_t
{
    VIP = 0,
    // The charge page.
    CHARGE = 1,
};
KELTO_ENUM(VIPViewType)

// One row of the VIP level table.
class VIPLevelModel : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Texts = System::Collections::Generic::List<System::String*>;
    KELTO_MEMBER(int32_t, Level);
    KELTO_MEMBER(System::String*, Desc);
    KELTO_MEMBER(Texts*, RightDescList);
};

// The items by which awards grant VIP experience.
class VIPExpModel : public basal::domain::ItemModel
{
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
public:
    KELTO_PROPERTY_DECL(int32_t, ItemID, override { return itemID; }, { itemID = value; })
    KELTO_PROPERTY_DECL(System::String*, Alias, override { return alias; }, { alias = value; })
    KELTO_PROPERTY_DECL(System::String*, Name, override { return name; }, { name = value; })
    KELTO_PROPERTY_DECL(System::String*, Desc, override { return desc; }, { desc = value; })
    basal::domain::ZuvItemType get_ItemType() override { return basal::domain::ZuvItemType::VIP_EXP; }

    KELTO_MEMBER(int32_t, itemID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, alias, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, name, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, desc, .Flags(Kelto::kFieldPrivate));
};

class VIPOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using ModelMap = System::Collections::Generic::Dictionary<int32_t, VIPLevelModel*>;

    void Ctor() { vipLevelModelMap = Kelto::New<ModelMap>(); }
    // The server's values, then onVIPOwnerChanged; a level above the one
    // remembered for the account raises onVIPLevelUpgraded; the level is
    // remembered either way (nothing to compare on the first update).
    KELTO_METHOD_DECL(void, Update, (int32_t level, int32_t exp, int32_t maxExp));
    // The page, then the VIP screen.
    KELTO_METHOD_DECL(void, OpenVIPView, (VIPViewType type));
    // The first row of a level is kept.
    KELTO_METHOD_DECL(void, AddVipLevelModel, (VIPLevelModel * model));
    // Back to the constructed values (the tables stay): an account switch.
    KELTO_METHOD_DECL(void, Reset, ());

    KELTO_METHOD_DECL(int32_t, get_MaxVIPLevel, ()) { return vipLevelModelMap->get_Count(); }
    // The row of the browsed level; a level without its row gives the top
    // level's row (none while the table is empty), so the screens show text.
    KELTO_METHOD_DECL(VIPLevelModel*, get_SelectedModel, ());
    KELTO_METHOD_DECL(VIPLevelModel*, GetModel, (int32_t level));
    KELTO_METHOD_DECL(int32_t, get_SelectedVIPLevel, ()) { return selectedVIPLevel; }
    KELTO_METHOD_DECL(void, set_SelectedVIPLevel, (int32_t value)) { selectedVIPLevel = value; }
    KELTO_METHOD_DECL(VIPViewType, get_VIPViewType, ()) { return viewType; }
    KELTO_METHOD_DECL(void, set_VIPViewType, (VIPViewType value)) { viewType = value; }

    KELTO_MEMBER(int32_t, Level);
    KELTO_MEMBER(int32_t, Exp);
    KELTO_MEMBER(int32_t, MaxExp);
    KELTO_MEMBER(VIPViewType, viewType, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(ModelMap*, vipLevelModelMap, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, selectedVIPLevel, .Flags(Kelto::kFieldPrivate));
};

// One row of the level-rights table: what reaching a player level brings.
class LevelRightModel : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Texts = System::Collections::Generic::List<System::String*>;
    KELTO_MEMBER(int32_t, Level);
    KELTO_MEMBER(int32_t, Energy);
    KELTO_MEMBER(int32_t, MaxEnergy);
    KELTO_MEMBER(int32_t, FighterLevel);
    KELTO_MEMBER(Texts*, OpenedModuleList);
};

class LevelRightOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using ModelMap = System::Collections::Generic::Dictionary<int32_t, LevelRightModel*>;

    void Ctor() { modelMap = Kelto::New<ModelMap>(); }
    // The first row of a level is kept.
    KELTO_METHOD_DECL(void, AddModel, (LevelRightModel * model));
    KELTO_METHOD_DECL(bool, HasRightModel, (int32_t level)) { return modelMap->ContainsKey(level); }
    // None for a level without its row: the level-up box then leaves the
    // rights out instead of failing.
    KELTO_METHOD_DECL(LevelRightModel*, GetRightModel, (int32_t level));

    KELTO_MEMBER(ModelMap*, modelMap, .Flags(Kelto::kFieldPrivate));
};
}  // namespace vask::zuv::player
