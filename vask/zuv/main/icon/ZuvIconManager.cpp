/*
 * Turns an item's model into a picture, in two separate ways. World icons are built from loose
 * sprites: Start hands the sprite list to Sort, which files them by name, and GetIcon looks them
 * up by item number, so it finds nothing before Start has run. Interface icons skip those maps:
 * they pair an atlas with a sprite name worked out from the model. Both ways share GetDecoration,
 * whose value minus one indexes the decoration names and the marker sprites, so the enum and those
 * lists must keep one order.
 */
#include "vask/zuv/main/icon/ZuvIconManager.h"

#include <charconv>
#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Sprite.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/sprite/UIAtlas.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/ItemTypes.h"
#include "vask/zuv/basal/rows/CampaignLevelsModel.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/core/ZuvCoreLiterals.h"
#include "vask/zuv/main/commonicon/ZuvMainCommonIconLiterals.h"
#include "vask/zuv/main/icon/ZuvMainIconLiterals.h"
#include "vask/zuv/mission/MissionModel.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/modules/package/GoodsTypes.h"

namespace vask::zuv::main
{
namespace
{
using basal::domain::ItemModel;
using basal::domain::ZuvItemType;
using LudraEngine::GameObject;
namespace L = LudraLiterals;

// Interface icons sit on the interface layer.
constexpr int32_t kUILayer = 5;
// The decoration of a world icon is drawn just in front of its sprite.
constexpr float kDecorationZ = -0.1f;

// The number is written without padding: 7 gives the prefix and "7", and the atlas has to spell
// its sprites the same way.
System::String* Named(const char* prefix, int32_t number)
{
    return Kelto::Str(prefix + std::to_string(number));
}

ItemModel* ModelOf(int32_t itemID)
{
    return Kelto::NotNull(basal::domain::DomainUtil::get_ItemModelOwner())->GetModel(itemID);
}

GameObject* SpriteChild(GameObject* parent, LudraEngine::Sprite* sprite, float z)
{
    auto* child = Kelto::New<GameObject>(Kelto::Str(L::kIconSpriteObjectName));
    LudraEngine::Transform* transform = child->get_transform();
    // The parent comes before the position, so z counts from the icon: 0 for the picture and -0.1
    // for the decoration, wherever the icon stands.
    transform->set_parent(parent->get_transform());
    transform->set_localPosition(LudraEngine::Vector3(0, 0, z));
    child->AddComponent<LudraEngine::SpriteRenderer>()->set_sprite(sprite);
    return child;
}
}  // namespace

// The maps exist before Start fills them, so Sort and GetIcon use them without a null check and an
// early lookup simply misses.
void ZuvIconManager::Ctor()
{
    for (auto* map : {&goodsIconMap, &fighterIconMap, &skillIconMap, &campaignIconMap, &resourceIconMap,
                      &missionIconMap, &headIconMap, &vipExpIconMap})
        *map = Kelto::New<SpriteMap>();
}

void ZuvIconManager::Start()
{
    LudraEngine::Object::DontDestroyOnLoad(get_gameObject());
    Kelto::Array<LudraEngine::Sprite*>* sprites = iconList;
    // The null test stands ahead of the length, so a component without a list starts with no
    // markers and empty maps.
    for (int32_t i = 0; sprites != nullptr && i < sprites->m_Length; ++i)
        Sort((*sprites)[i]);
}

void ZuvIconManager::Sort(LudraEngine::Sprite* sprite)
{
    if (!LudraEngine::Object::op_Implicit(sprite))
        return;
    const std::string name = Kelto::NotNull(sprite->get_name())->ToUTF8();
    // Position i here belongs to name i of kIconDecorationNames and to the IconDecoration value i
    // + 1: the soul stone is 1 here and 2 in the enum. A new decoration needs the same place in
    // each of these lists, and the counts of 7 have to grow with it.
    Kelto::Ref<LudraEngine::Sprite>* markers[] = {&chipSprite, &soulStoneSprite, &wareStar1, &wareStar2,
                                                  &wareStar3,  &wareStar4,       &wareStar5};
    // Markers are matched first and by their whole name, so one whose name holds the separator is
    // not taken for a numbered icon.
    for (int32_t i = 0; i < 7; ++i)
        if (name == L::kIconDecorationNames[i])
        {
            *markers[i] = sprite;
            return;
        }
    const size_t cut = name.find(L::kIconNameSeparator);
    if (cut == std::string::npos)
        return;
    // The prefix keeps its separator, as the kind prefixes it is compared with include theirs. The
    // + 1 counts on a separator of one character.
    const std::string prefix = name.substr(0, cut + 1);
    int32_t id = 0;
    // "12" gives 12, while an empty rest, "12a", "+12" and "3000000000", which does not fit 32
    // bits, are left out. Leading zeros pass, so "012" is filed under 12 as well.
    const char* digits = name.data() + cut + 1;
    const char* end = name.data() + name.size();
    // Only a whole decimal number names an item: anything else is left out.
    if (auto [at, error] = std::from_chars(digits, end, id); error != std::errc() || at != end || digits == end)
        return;
    const struct
    {
        const char* prefix;
        SpriteMap* map;
    } kinds[] = {{L::kIconGoodsPrefix, goodsIconMap},       {L::kIconSkillPrefix, skillIconMap},
                 {L::kIconFighterPrefix, fighterIconMap},   {L::kIconResourcePrefix, resourceIconMap},
                 {L::kIconMissionPrefix, missionIconMap},   {L::kIconHeadPrefix, headIconMap},
                 {L::kIconVipExpPrefix, vipExpIconMap}};
    for (const auto& kind : kinds)
        if (prefix == kind.prefix)
        {
            // Setting replaces an earlier entry, so of two sprites with the same kind and number
            // the later one in the list stays.
            kind.map->set_Item(id, sprite);
            return;
        }
}

// Not every kind goes by its item number: a fighter uses its avatar, a mission its icon number and
// an ordinary level its state. The casts count on the model's class agreeing with its item type.
System::String* ZuvIconManager::GetSpriteName(ItemModel* model)
{
    Kelto::NotNull(model);
    const int32_t id = model->get_ItemID();
    switch (model->get_ItemType())
    {
        case ZuvItemType::GOODS:
            return Named(L::kIconGoodsPrefix, id);
        case ZuvItemType::RESOURCES:
            return Named(L::kIconResourcePrefix, id);
        case ZuvItemType::SKILL:
            return Named(L::kIconSkillPrefix, id);
        case ZuvItemType::GENERAL:
        case ZuvItemType::TOTEM:
        case ZuvItemType::MONSTER:
        case ZuvItemType::LORD:
        {
            auto* fighter = Kelto::NotNull(dynamic_cast<fighter::FighterModel*>(model));
            // The avatar is asked for at WHITE whatever quality the fighter has, so the name does
            // not follow its quality. Without an avatar only the prefix is left.
            System::String* avatar = fighter->GetAvatarID(basal::domain::FighterQuality::WHITE);
            return Kelto::Str(L::kIconFighterPrefix + (avatar != nullptr ? avatar->ToUTF8() : std::string()));
        }
        case ZuvItemType::LEVELS:
        {
            auto* level = Kelto::NotNull(dynamic_cast<campaign::CampaignLevelsModel*>(model));
            // Boss level 305 gets the prefix and 305, a picture of its own. An ordinary level in
            // state 2 gets the prefix and 2, shared with the others in that state, so its name has
            // to be asked for again once the state changes.
            return level->IsBoss() ? Named(L::kIconCampaignPrefix, id)
                                   : Named(L::kIconCampaignPrefix, static_cast<int32_t>(level->get_State()));
        }
        case ZuvItemType::HEAD_PORTRAIT:
            return Named(L::kIconHeadPrefix, id);
        case ZuvItemType::MISSION:
            return Named(L::kIconMissionPrefix, Kelto::NotNull(dynamic_cast<mission::MissionModel*>(model))->get_IconID());
        case ZuvItemType::VIP_EXP:
            return Named(L::kIconVipExpPrefix, id);
        default:
            return Kelto::Str("");
    }
}

IconDecoration ZuvIconManager::GetDecoration(ItemModel* model)
{
    auto* goods = dynamic_cast<package::GoodsModel*>(Kelto::NotNull(model));
    if (model->get_ItemType() != ZuvItemType::GOODS || goods == nullptr)
        return IconDecoration::NONE;
    switch (goods->GetGoodsType())
    {
        case package::GoodsType::EQUIP_CHIP:
        case package::GoodsType::SCROLL_CHIP:
        case package::GoodsType::WARE_CHIP:
            return IconDecoration::CHIP;
        case package::GoodsType::SOUL_STONE:
            return IconDecoration::SOUL_STONE;
        case package::GoodsType::WARE:
            // One star gives 3 and five give 7, values without names in the enum. Unchecked, 0
            // stars would come out as 2, the soul stone, and 6 stars as 8, past the end of the
            // lists.
            if (goods->WareStar >= 1 && goods->WareStar <= 5)
                return static_cast<IconDecoration>(static_cast<int32_t>(IconDecoration::WARE_STAR_1) + goods->WareStar - 1);
            return IconDecoration::NONE;
        default:
            return IconDecoration::NONE;
    }
}

System::String* ZuvIconManager::GetDecorationName(IconDecoration decoration)
{
    // NONE becomes -1 and fails the range test, CHIP becomes 0 and five stars 6. A null name tells
    // GetUIIcon to add no second sprite.
    const int32_t index = static_cast<int32_t>(decoration) - 1;
    return index >= 0 && index < 7 ? Kelto::Str(L::kIconDecorationNames[index]).Get() : nullptr;
}

// Null means either no decoration or a marker that the sprite list did not hold; GetIcon treats
// both alike and shows the picture alone.
LudraEngine::Sprite* ZuvIconManager::GetDecorationSprite(IconDecoration decoration)
{
    LudraEngine::Sprite* sprites[] = {chipSprite, soulStoneSprite, wareStar1, wareStar2, wareStar3, wareStar4, wareStar5};
    const int32_t index = static_cast<int32_t>(decoration) - 1;
    return index >= 0 && index < 7 ? sprites[index] : nullptr;
}

// Has to agree with GetSpriteName, since the name is looked for in the atlas picked here. Goods
// take the default, so their decorations come from iconAtlas too.
vask::widgets::UIAtlas* ZuvIconManager::GetAtlas(ItemModel* model)
{
    switch (Kelto::NotNull(model)->get_ItemType())
    {
        case ZuvItemType::SKILL:
            return skillIconAtlas;
        case ZuvItemType::LEVELS:
            return campaignIconAtlas;
        default:
            return iconAtlas;
    }
}

GameObject* ZuvIconManager::GetIcon(int32_t itemID)
{
    return GetIcon(ModelOf(itemID));
}

GameObject* ZuvIconManager::GetIcon(ItemModel* model)
{
    LudraEngine::Sprite* sprite = nullptr;
    // Only goods have a world icon. Both checks come before the object is made, so a miss leaves
    // no empty object behind, and callers must expect null.
    if (Kelto::NotNull(model)->get_ItemType() != ZuvItemType::GOODS ||
        !goodsIconMap->TryGetValue(model->get_ItemID(), sprite))
        return nullptr;
    auto* icon = Kelto::New<GameObject>(Kelto::Str(L::kIconObjectName));
    SpriteChild(icon, sprite, 0.0f);
    if (LudraEngine::Sprite* decoration = GetDecorationSprite(GetDecoration(model)))
        SpriteChild(icon, decoration, kDecorationZ);
    return icon;
}

// Works from the number alone and asks for no model, unlike the other forms that take a number.
vask::widgets::UISprite* ZuvIconManager::GetStageSkillIcon(vask::widgets::UISprite* sprite, int32_t itemID)
{
    Kelto::NotNull(sprite)->set_atlas(stageSkillIconAtlas);
    sprite->set_spriteName(Named(L::kIconStageSkillPrefix, itemID));
    return sprite;
}

vask::widgets::UISprite* ZuvIconManager::GetUIIcon(vask::widgets::UISprite* sprite, int32_t itemID)
{
    return GetUIIcon(sprite, ModelOf(itemID));
}

// Changes the sprite handed in and returns that same one. It has room for one picture only, so no
// decoration is shown; the form below, which builds its own object, adds it.
vask::widgets::UISprite* ZuvIconManager::GetUIIcon(vask::widgets::UISprite* sprite, ItemModel* model)
{
    Kelto::NotNull(sprite)->set_atlas(GetAtlas(model));
    sprite->set_spriteName(GetSpriteName(model));
    return sprite;
}

GameObject* ZuvIconManager::GetUIIcon(int32_t itemID, int32_t width, int32_t height, int32_t depth)
{
    return GetUIIcon(ModelOf(itemID), width, height, depth);
}

GameObject* ZuvIconManager::GetUIIcon(ItemModel* model, int32_t width, int32_t height, int32_t depth)
{
    auto* icon = Kelto::New<GameObject>(Kelto::Str(L::kIconObjectName));
    icon->set_layer(kUILayer);
    vask::widgets::UIAtlas* atlas = GetAtlas(model);
    auto add = [&](System::String* name, int32_t spriteDepth) {
        vask::widgets::UISprite* sprite = vask::widgets::WexoTools::AddSprite(icon, atlas, name);
        sprite->set_width(width);
        sprite->set_height(height);
        sprite->set_depth(spriteDepth);
    };
    add(GetSpriteName(model), depth);
    // The decoration takes the next depth: an icon at 10 has it at 11. A neighbour placed at 11
    // would share that depth, so overlapping icons need steps of at least two.
    if (System::String* decoration = GetDecorationName(GetDecoration(model)))
        add(decoration, depth + 1);
    return icon;
}

void ZuvIconManager::ChangeIconColor(GameObject* icon, LudraEngine::Color color)
{
    LudraEngine::Transform* transform = Kelto::NotNull(icon)->get_transform();
    // Looks at direct children only and tints those with a UISprite. The children GetIcon makes
    // carry a SpriteRenderer instead, so a world icon keeps its colour.
    for (int32_t i = 0, n = transform->get_childCount(); i < n; ++i)
        if (auto* sprite = transform->GetChild(i)->get_gameObject()->GetComponent<vask::widgets::UISprite>())
            sprite->set_color(color);
}

KELTO_DEFINE_ENUM(IconDecoration, ::Kelto::kGameAssembly, LudraLiterals::kConfigManagerNamespace, "IconDecoration")
}  // namespace vask::zuv::main


KELTO_DEFINE(vask::zuv::main::ZuvIconManager)
