/*
 * Points sprites at one shared atlas and picks the picture by item id. LoadAtlas passes
 * LoadCallback to the asset storage, and the callback fills atlas, which GetIcon reads at the
 * moment of its call. A sprite dressed before that gets a null atlas and must be dressed again
 * later.
 */
#include "vask/zuv/package/icon/PackageIconManager.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "vask/widgets/sprite/UIAtlas.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/Callbacks.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/modules/package/PackageConfig.h"
#include "vask/zuv/package/icon/ZuvPackageIconLiterals.h"

namespace vask::zuv::packageicons
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;

PackageIconManager* PackageIconManager::Create()
{
    if (ins == nullptr)
        ins = Kelto::New<PackageIconManager>();
    return ins;
}

void PackageIconManager::LoadAtlas()
{
    if (atlas != nullptr)
        return;
    using Loaded = basal::CallbackNoState<GameObject*>;
    Kelto::NotNull(Zuv::get_AS())
        ->Load<GameObject>(package::PackageAssetBundleName::get_PACKAGE_ICON(), Kelto::Str(L::kPackageIconAtlasPrefab),
                           Kelto::New<Loaded>(Loaded::One::Bind<&PackageIconManager::LoadCallback>(this)));
}

void PackageIconManager::LoadCallback(GameObject* obj)
{
    Kelto::NotNull(obj);
    atlas = obj->GetComponent<vask::widgets::UIAtlas>();
    basal::ZuvLudraUtil::AddChildAndReset(obj, nullptr);
    // The object only carries the atlas component, so it can stay inactive while sprites draw from
    // it.
    obj->SetActive(false);
}

GameObject* PackageIconManager::GetIcon(GameObject* icon, int32_t itemID)
{
    auto* sprite = Kelto::NotNull(Kelto::NotNull(icon)->GetComponent<vask::widgets::UISprite>());
    sprite->set_atlas(atlas);
    // Item 1010000002, for example, asks for "goods_icon_1010000002".
    sprite->set_spriteName(Kelto::Str(L::kPackageIconSpritePrefix + std::to_string(itemID)));
    return icon;
}

void PackageIconManager::RestIcon(GameObject* icon)
{
    // Unlike GetIcon, this accepts a null icon or one without a sprite. The sprite name stays as
    // it was.
    if (auto* sprite = icon != nullptr ? icon->GetComponent<vask::widgets::UISprite>() : nullptr)
        sprite->set_atlas(nullptr);
}
}  // namespace vask::zuv::packageicons

KELTO_DEFINE(vask::zuv::packageicons::PackageIconManager)
