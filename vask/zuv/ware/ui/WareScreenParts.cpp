/*
 * Holds small stateless drawing and lookup helpers for the ware screens, plus a warning log that
 * remembers what it has reported. The drawing helpers do nothing when their label or frame is
 * absent, so callers can pass optional prefab parts straight in.
 */
#include "vask/zuv/ware/ui/WareScreenParts.h"

#include <cstddef>

#include "LudraEngine/Debug.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/util/Enums.h"
#include "vask/zuv/ware/ui/ZuvWareScreensLiterals.h"
#include "vask/zuv/ware/WareStore.h"

namespace vask::zuv::ware::screenparts
{
namespace L = LudraLiterals;
using basal::domain::DomainUtil;

WareMaterialStore* Store()
{
    return Kelto::NotNull(DomainUtil::GD<WareMaterialStore>());
}

void DrawGoodsFrame(LudraEngine::GameObject* frame, int32_t itemID)
{
    if (frame == nullptr)
        return;
    // The ID is tested before the model is fetched, so an unknown ID ends at the empty frame.
    auto* row = DomainUtil::HasModel(itemID) ? Kelto::ObjectCast<package::GoodsModel>(DomainUtil::GetModel<basal::domain::ItemModel>(itemID))
                                             : nullptr;
    if (row == nullptr)
    {
        common::SetSprite(frame, L::kWareEmptyFrame);
        return;
    }
    // The sprite name is the prefix plus the lower-cased quality name, so each quality needs a
    // frame named that way.
    common::SetSprite(frame, L::kWareGoodsFramePrefix + fighter::screenparts::LowerName(util::Enums::GetName(row->GetQuality())));
}

// The text must be a zero-terminated string. What was logged is kept for the life of the process,
// so reopening a screen does not repeat a warning.
void LogOnce(const char* what, int64_t id)
{
    // Plain numbers of the process: a hash of the cause and the id.
    static Kelto::MetaVector<uint64_t> logged;
    uint64_t key = 1469598103934665603ull;
    for (const char* c = what; *c != 0; ++c)
        key = (key ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
    // The product wraps as unsigned arithmetic. For ID 0 it is 0, and the key is then that of the
    // text alone.
    key ^= static_cast<uint64_t>(id) * 0x9E3779B97F4A7C15ull;
    for (uint64_t seen : logged)
        if (seen == key)
            return;
    logged.push_back(key);
    LudraEngine::Debug::LogWarning(Kelto::Str(std::string(what) + ": no row for " + std::to_string(id)));
}

int64_t Coins()
{
    basal::domain::ResourceOwner* resources = DomainUtil::get_ResourceOwner();
    return resources != nullptr ? resources->GetResourceNum(basal::domain::ResourcesType::COIN) : 0;
}

void PlayClick()
{
    common::PlaySound(main::ZuvAudioName::COMMON_CLICK());
}

void Write(LudraEngine::GameObject* label, const std::string& text)
{
    if (label != nullptr)
        basal::ZuvLudraUtil::SetLabelText(label, Kelto::Str(text), vask::widgets::UILabel::Effect::Shadow);
}

void Write(LudraEngine::GameObject* label, const std::string& text, basal::domain::ZuvColor color)
{
    if (label != nullptr)
        basal::ZuvLudraUtil::SetLabelText(label, Kelto::Str(text), color, vask::widgets::UILabel::Effect::Shadow);
}
}  // namespace vask::zuv::ware::screenparts
