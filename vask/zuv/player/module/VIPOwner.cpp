/*
 * Keeps the player's VIP level and experience, and looks up rows in the VIP and level-rights
 * tables. Update takes new values in, raises events for the screens, and compares the level with
 * the text kept in local data. Screens then read the values back and ask GetModel for the row to
 * show. The tables must be filled through the Add methods before a lookup can find a row.
 */
#include "vask/zuv/player/module/VIPOwner.h"

#include <string>

#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/playerevents/PlayerEvents.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/util/LocalData.h"

namespace vask::zuv::player
{
void VIPOwner::Update(int32_t level, int32_t exp, int32_t maxExp)
{
    Level = level;
    Exp = exp;
    MaxExp = maxExp;
    PlayerEvents* events = PlayerEventsEX::GetPlayerEvents(nullptr);
    // Raised after the fields are set, so handlers read the new values, and before the local data
    // check, so screens are told even without local data.
    events->onVIPOwnerChanged->Trigger(this, Kelto::New<vask::core::EventArgs>());
    util::LocalData* local = Zuv::LocalData;
    if (local == nullptr)
        return;
    System::String* key = Kelto::Str(util::LocalDataKey::VIP_LEVEL);
    const std::string seen = Kelto::NotNull(local->GetString(key, Kelto::Str("")))->ToUTF8();
    bool rose = false;
    if (!seen.empty())
    {
        // A remembered text that is no number counts as nothing remembered.
        try
        {
            // With "3" remembered, level 4 is a rise and level 3 is not. stoi throws for text
            // without a leading number and for one too large for int.
            rose = level > std::stoi(seen);
        }
        catch (const std::exception&)
        {
            rose = false;
        }
    }
    if (rose)
        events->onVIPLevelUpgraded->Trigger(this, Kelto::New<vask::core::EventArgs>());
    // Written after the comparison, which needs the old text. A drop is stored too, so going from
    // 5 to 4 and back to 5 announces 5 again.
    local->SetString(key, Kelto::Str(std::to_string(level)));
}

void VIPOwner::OpenVIPView(VIPViewType type)
{
    // Set before the view opens, because the screen reads it to decide whether its VIP page shows.
    viewType = type;
    Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(basal::ViewKeys::VIP_VIEW), nullptr);
}

void VIPOwner::AddVipLevelModel(VIPLevelModel* model)
{
    Kelto::NotNull(model);
    if (!vipLevelModelMap->ContainsKey(model->Level))
        vipLevelModelMap->Add(model->Level, model);
}

void VIPOwner::Reset()
{
    Level = 0;
    Exp = 0;
    MaxExp = 0;
    viewType = VIPViewType::VIP;
    selectedVIPLevel = 0;
}

VIPLevelModel* VIPOwner::GetModel(int32_t level)
{
    VIPLevelModel* found = nullptr;
    if (vipLevelModelMap->TryGetValue(level, found))
        return found;
    VIPLevelModel* top = nullptr;
    // Compares the rows' levels, so the order of the map does not matter. With rows 1 to 3, asking
    // for 0 or 7 gives row 3.
    vipLevelModelMap->ForEach([&top](int32_t, VIPLevelModel* row) {
        if (top == nullptr || row->Level > top->Level)
            top = row;
    });
    return top;
}

VIPLevelModel* VIPOwner::get_SelectedModel()
{
    return GetModel(selectedVIPLevel);
}

void LevelRightOwner::AddModel(LevelRightModel* model)
{
    Kelto::NotNull(model);
    if (!modelMap->ContainsKey(model->Level))
        modelMap->Add(model->Level, model);
}

LevelRightModel* LevelRightOwner::GetRightModel(int32_t level)
{
    LevelRightModel* found = nullptr;
    return modelMap->TryGetValue(level, found) ? found : nullptr;
}

KELTO_DEFINE_ENUM(VIPViewType, ::Kelto::kGameAssembly, "vask.zuv.player", "VIPViewType")
}  // namespace vask::zuv::player

KELTO_DEFINE(vask::zuv::player::VIPLevelModel)
KELTO_DEFINE(vask::zuv::player::VIPExpModel)
KELTO_DEFINE(vask::zuv::player::VIPOwner)
KELTO_DEFINE(vask::zuv::player::LevelRightModel)
KELTO_DEFINE(vask::zuv::player::LevelRightOwner)

::vask::zuv::player::LevelRightOwner* vask::zuv::basal::domain::DomainUtil::get_LevelRightOwner()
{
    return GD<::vask::zuv::player::LevelRightOwner>();
}
::vask::zuv::player::VIPOwner* vask::zuv::basal::domain::DomainUtil::get_VIPOwner()
{
    return GD<::vask::zuv::player::VIPOwner>();
}
