/*
 * Draws one portrait from an item id and an open flag, leaving out the parts whose objects or
 * sprites are not there.
 */
#include "vask/zuv/player/module/PlayerHeadController.h"

#include "LudraEngine/GameObject.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/player/module/ZuvPlayerLiterals.h"

namespace vask::zuv::player
{
void PlayerHeadController::SetIcon(int32_t itemID, bool isOpen)
{
    namespace L = LudraLiterals;
    using LudraEngine::GameObject;
    GameObject* frame = bg;
    GameObject* lock = lockImg;
    // Frame and lock change only as a pair: with just one of them set, that one stays as it is,
    // while the icon below is still drawn.
    if (frame != nullptr && lock != nullptr)
    {
        if (auto* sprite = frame->GetComponent<vask::widgets::UISprite>())
            sprite->set_spriteName(Kelto::Str(isOpen ? L::kHeadFrameOpenSprite : L::kHeadFrameLockedSprite));
        lock->SetActive(!isOpen);
    }
    if (GameObject* portrait = icon)
        if (auto* sprite = portrait->GetComponent<vask::widgets::UISprite>())
        {
            // The sprite keeps its picture before the loading has made the
            // icon manager, and for a portrait the client's tables lack.
            basal::domain::ItemModelOwner* items = basal::domain::DomainUtil::get_ItemModelOwner();
            if (main::IconManager* icons = Zuv::IconManager)
                if (items != nullptr && items->HasModel(itemID))
                    icons->GetUIIcon(sprite, itemID);
            // The tint does not depend on the picture having been set, so a locked portrait
            // without a known row still turns black.
            sprite->set_color(basal::domain::ZuvColors::GetColor(isOpen ? basal::domain::ZuvColor::WHITE
                                                                        : basal::domain::ZuvColor::BLACK));
        }
    // Stored whatever could be drawn, so get_ItemID returns the requested id even when the icon is
    // missing.
    ItemID = itemID;
}
}  // namespace vask::zuv::player

KELTO_DEFINE(vask::zuv::player::PlayerHeadController)
