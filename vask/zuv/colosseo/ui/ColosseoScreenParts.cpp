/*
 * Turns a head id into its item model and hands that model, with the sprite, to the icon manager,
 * which puts the portrait on the sprite.
 */
#include "vask/zuv/colosseo/ui/ColosseoScreenParts.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::colosseo
{
namespace
{
bool unknownHeadTold = false;
}  // namespace

void ShowHeadIcon(LudraEngine::GameObject* head, int32_t headID)
{
    // A null or destroyed object, or one without a sprite, ends in a quiet return just below.
    auto* sprite = head != nullptr && LudraEngine::Object::op_Implicit(head) ? head->GetComponent<vask::widgets::UISprite>() : nullptr;
    main::IconManager* icons = Zuv::IconManager;
    if (sprite == nullptr || icons == nullptr)
        return;
    basal::domain::ItemModelOwner* models = basal::domain::DomainUtil::get_ItemModelOwner();
    if (models == nullptr || !models->HasModel(headID))
    {
        // One flag serves the whole process, not one per head: once head 5 has warned, an unknown
        // head 6 passes without a word.
        if (!unknownHeadTold)
            LudraEngine::Debug::LogWarning(Kelto::Str("arena: no portrait for the head " + std::to_string(headID) +
                                                      "; such heads keep the default portrait"));
        unknownHeadTold = true;
        return;
    }
    icons->GetUIIcon(sprite, models->GetModel(headID));
}
}  // namespace vask::zuv::colosseo
