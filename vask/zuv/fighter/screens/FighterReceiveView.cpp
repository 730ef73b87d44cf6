/*
 * Presents a received fighter as a chain of timed steps. Opening only marks the view, and the next
 * Update takes the current entry from FighterReceiveManager, fills the title, name and colours and
 * starts loading the avatar. Callbacks carry on from there: the loaded avatar grows, then the name
 * appears and the stars fly out, and the last star to land brings up the confirm button. The entry
 * is kept in info for these later steps. Closing gives back the avatar and the landed stars and
 * hides the late parts again.
 */
#include "vask/zuv/fighter/screens/FighterReceiveView.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Mesh.h"
#include "LudraEngine/Transform.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/Callbacks.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterAvatarManager.h"
#include "vask/zuv/fighter/module/FighterConfig.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/fighter/module/FighterReceiveManager.h"
#include "vask/zuv/fighter/module/ZuvFighterLiterals.h"
#include "vask/zuv/fighter/screens/ScreenParts.h"
#include "vask/zuv/fighter/screens/ZuvFighterScreensLiterals.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::fighter
{
namespace
{
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using basal::domain::ZuvColor;
using common::PlaySound;
using common::SetShown;
using common::SetSprite;
using LudraEngine::GameObject;
using Effect = vask::widgets::UILabel::Effect;
using screenparts::Colored;
using screenparts::GiveBack;
using screenparts::LowerName;
using screenparts::Roster;

constexpr int32_t kViewDepth = 27400;
// The avatar draws above the view's own widgets, on the interface layer.
constexpr int32_t kReceiveQueueAbovePanel = 30;
constexpr int32_t kReceiveLayer = 5;
constexpr float kGrowSeconds = 0.3f;
constexpr float kStarSeconds = 0.5f;
constexpr float kStarGap = 0.2f;

// The colour arrives with channels from 0 to 255 and the sprite takes 0 to 1, so 255, 51, 0
// becomes 1, 0.2, 0. An object without a sprite is left alone.
void Tint(GameObject* go, LudraEngine::Color color)
{
    if (auto* sprite = screenparts::ComponentOf<vask::widgets::UISprite>(go))
        sprite->set_color(LudraEngine::Color(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f));
}

}  // namespace

// Gives the x at which star i of a row lands, spread evenly around the centre: three stars land at
// -45, 0 and 45, two at -22 and 22. The range test protects the table, and anything outside it
// lands at the centre.
float FighterCallTipsUIController::StarOffset(int32_t stars, int32_t i)
{
    static constexpr float kOffsets[5][5] = {
        {0}, {-22, 22}, {-45, 0, 45}, {-68, -22, 22, 68}, {-90, -45, 0, 45, 90}};
    if (stars < 1 || stars > 5 || i < 0 || i >= stars)
        return 0;
    return kOffsets[stars - 1][i];
}

// Update calls this again before each refill, so it has to be repeatable: an existing star list is
// kept and the panel is simply looked up once more.
void FighterCallTipsUIController::Start()
{
    if (starIconList == nullptr)
        starIconList = Kelto::New<ObjectList>();
    panel = GetComponent<vask::widgets::UIPanel>();
}

void FighterCallTipsUIController::OnEnable()
{
    PlaySound(main::ZuvAudioName::COMMON_SUMMON());
    MainEvents::get_INS()->onGuideOperate->Add(
        MainEvents::E<GuideOperateArgs*>::Handler::Bind<&FighterCallTipsUIController::GuideOperateHandler>(this));
    // Only a mark is set here; the filling waits for Update, so the entry may still be set after
    // the view has been switched on.
    changed = true;
}

void FighterCallTipsUIController::OnDisable()
{
    // Method and object must be the same pair as in OnEnable, or the handler would stay registered
    // on a closed view.
    MainEvents::get_INS()->onGuideOperate->Remove(
        MainEvents::E<GuideOperateArgs*>::Handler::Bind<&FighterCallTipsUIController::GuideOperateHandler>(this));
    if (avatar != nullptr)
    {
        // The avatar was registered with the manager under this key, so it is released through the
        // manager. Clearing the field keeps a second closing from releasing it twice.
        FighterAvatarManager::GetIns()->DisposeAvatar(Kelto::Str(L::kFighterReceiveAvatarKey));
        avatar = nullptr;
    }
    // The count is 0 when the view closes before its first Update has made the list. The stars are
    // given back before the list is cleared, and clearing it keeps the next closing from returning
    // them again.
    for (int32_t i = 0, n = starIconList != nullptr ? starIconList->get_Count() : 0; i < n; ++i)
        GiveBack(starIconList->get_Item(i));
    if (starIconList != nullptr)
        starIconList->Clear();
    // The steps after the avatar's growth show these again, so a new opening must find them
    // hidden.
    SetShown(nameContainer, false);
    SetShown(infoLabel, false);
    SetShown(sureBtn, false);
}

void FighterCallTipsUIController::Update()
{
    if (!changed)
        return;
    // Cleared before the refill, so one opening causes one attempt, even when Refill finds no
    // fighter and returns early.
    changed = false;
    Start();
    Refill();
}

void FighterCallTipsUIController::Refill()
{
    info = FighterReceiveManager::Create()->get_CurFighterReceiveInfo();
    Fighter* shown = info != nullptr ? info->get_Fighter() : nullptr;
    // An entry the roster does not hold yet has nothing to show.
    if (shown == nullptr)
        return;
    SetSprite(titleIcon, L::kFighterReceiveTitlePrefix + LowerName(util::Enums::GetName(shown->get_Type())));
    System::String* avatarID = shown->get_AvatarID();
    if (basal::AssetStorage* storage = Zuv::get_AS(); storage != nullptr && avatarID != nullptr)
    {
        using Loaded = basal::CallbackNoState<GameObject*>;
        // Each avatar has its own bundle, named by the prefix and the avatar's ID, and the asset
        // inside carries the bare ID. The rest of the show starts from the callback.
        storage->Load<GameObject>(
            Kelto::Str(L::kStageAvatarBundlePrefix + avatarID->ToUTF8()), avatarID,
            Kelto::New<Loaded>(Loaded::One::Bind<&FighterCallTipsUIController::LoadAvatarCallback>(this)));
    }
    if (nameLabel != nullptr)
        ZuvLudraUtil::SetLabelText(nameLabel, shown->get_Name(), Effect::Shadow);
    FighterModel* row = shown->get_Model();
    for (GameObject* corner : {bg1_TopLeft.Get(), bg1_TopRight.Get(), bg1_ButtomLeft.Get(), bg1_ButtomRight.Get()})
        Tint(corner, row->GetFighterBgEffectColor());
    Tint(bg2, row->GetFighterLightEffectColor());
    if (vask::widgets::UIPanel* own = panel; own != nullptr && own->get_depth() != kViewDepth)
        own->set_depth(kViewDepth);
}

void FighterCallTipsUIController::LoadAvatarCallback(GameObject* loaded)
{
    if (loaded == nullptr)
        return;
    // A figure that arrives after the view has closed is not shown.
    if (!get_isActiveAndEnabled())
        return GiveBack(loaded);
    avatar = loaded;
    LudraEngine::Transform* placed = loaded->get_transform();
    // Read before the scale is overwritten, because the growth ends at a hundred times this value:
    // a prefab scale of 1 grows from 0.1 to 100.
    const LudraEngine::Vector3 prefabScale = placed->get_localScale();
    ZuvLudraUtil::AddChild(get_gameObject(), loaded);
    placed->set_localScale(LudraEngine::Vector3(0.1f, 0.1f, 0.1f));
    placed->set_localPosition(LudraEngine::Vector3(0, 45, 0));
    vask::widgets::UIPanel* own = panel;
    // The avatar draws 30 places after its panel's first queue, so a panel starting at 3000 gives
    // 3030. Without a panel the base is 0.
    const int32_t queue = (own != nullptr ? own->startingRenderQueue : 0) + kReceiveQueueAbovePanel;
    // Inactive children are included, so a part switched on later already has the right layer and
    // queue.
    Kelto::Array<LudraEngine::Renderer*>* renderers = loaded->GetComponentsInChildren<LudraEngine::Renderer>(true);
    for (int32_t i = 0; i < renderers->get_Length(); ++i)
    {
        LudraEngine::Renderer* renderer = (*renderers)[i];
        if (LudraEngine::Material* material = renderer->get_sharedMaterial())
            material->set_renderQueue(queue);
        renderer->get_gameObject()->set_layer(kReceiveLayer);
    }
    TweenKit::TweenArgs* grow = TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitScale), prefabScale * 100.0f);
    // The end of the growth is what leads on to the name and the stars.
    grow->SetOnComplete(TweenKit::TweenArgs::Complete::FromLambda([this](TweenKit::TweenEvent*) { OnShowAvatarComplete(); }));
    TweenKit::Tweens::Start(loaded, kGrowSeconds, grow);
    // OnDisable releases the avatar by this same key.
    FighterAvatarManager::GetIns()->AddAvatar(Kelto::Str(L::kFighterReceiveAvatarKey), loaded);
}

void FighterCallTipsUIController::OnShowAvatarComplete()
{
    Fighter* shown = info != nullptr ? info->get_Fighter() : nullptr;
    if (shown != nullptr)
        FighterAudioUtil::PlaySelectAudio(shown);
    SetShown(nameContainer, true);
    ShowStar();
}

void FighterCallTipsUIController::ShowStar()
{
    Fighter* shown = info != nullptr ? info->get_Fighter() : nullptr;
    if (shown == nullptr || starIcon == nullptr)
        return;
    // The count comes from the fighter's model, not from the star stored in the entry.
    const int32_t stars = shown->get_Model()->get_InitStar();
    for (int32_t i = 0; i < stars; ++i)
    {
        GameObject* star = ZuvLudraUtil::Clone(starIcon);
        ZuvLudraUtil::AddChild(get_gameObject(), star);
        star->SetActive(true);
        LudraEngine::Transform* placed = star->get_transform();
        placed->set_localScale(LudraEngine::Vector3(0.1f, 0.1f, 0.1f));
        placed->set_localPosition(LudraEngine::Vector3(0, 80, 0));
        // Both tweens of a star share this delay, so growth and flight stay together. Star 2
        // starts at 0.4 seconds and lands at 0.9.
        const float delay = static_cast<float>(i) * kStarGap;
        TweenKit::Tweens::Start(star, kStarSeconds,
                                TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitScale), LudraEngine::Vector3(1, 1, 1))->SetDelay(delay));
        TweenKit::TweenArgs* fly = TweenKit::TweenArgs::Make(
            Kelto::Str(L::kTweenKitPosition), LudraEngine::Vector3(StarOffset(stars, i), -65, placed->get_localPosition().z));
        fly->SetDelay(delay);
        // The landing comes later, so the callback keeps the star through a handle, and
        // OnShowStarComplete tests what it gets for null.
        Kelto::Handle<GameObject> landed(star);
        fly->SetOnComplete(
            TweenKit::TweenArgs::Complete::FromLambda([this, landed, i](TweenKit::TweenEvent*) { OnShowStarComplete(landed.Get(), i); }));
        TweenKit::Tweens::Start(star, kStarSeconds, fly);
    }
}

void FighterCallTipsUIController::OnShowStarComplete(GameObject* star, int32_t i)
{
    Fighter* shown = info != nullptr ? info->get_Fighter() : nullptr;
    if (star == nullptr || shown == nullptr)
        return;
    star->get_transform()->set_parent(get_transform());
    if (starIconList == nullptr)
        starIconList = Kelto::New<ObjectList>();
    starIconList->Add(star);
    // The stars take equally long and start one after another, so the one with the highest index
    // lands last.
    if (i == shown->get_Model()->get_InitStar() - 1)
        SetShown(sureBtn, true);
    if (!info->get_Called())
        return SetShown(infoLabel, false);
    SetShown(infoLabel, true);
    const std::string name = shown->get_Name()->ToUTF8();
    // The entry's star decides how many chips the text names.
    const std::string chips = std::to_string(FighterOwner::GetFighter2ChipNum(info->get_Star()));
    if (infoLabel != nullptr)
        ZuvLudraUtil::SetLabelText(infoLabel,
                                   Kelto::Str(L::kFighterReceiveOwnedPrefix + name + L::kFighterReceiveOwnedMiddle +
                                              Colored(chips + L::kFighterReceiveChipUnit, ZuvColor::GREEN) +
                                              L::kFighterReceiveOwnedOf + name + L::kFighterReceiveOwnedEnd),
                                   Effect::Shadow);
}

// The guide uses this too. Without a fighter the selection stays as it is, but the view still
// closes.
void FighterCallTipsUIController::SureBtnClickHandler(GameObject*)
{
    if (Fighter* shown = info != nullptr ? info->get_Fighter() : nullptr)
        Roster()->set_SelectedFighter(shown);
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(basal::ViewKeys::FIGHTER_RECEIVE_VIEW));
}

void FighterCallTipsUIController::GuideOperateHandler(GuideInfo* event)
{
    GuideOperateArgs* operation = event != nullptr ? event->Args : nullptr;
    // The guide closes the view by the same path as a click, so the fighter is selected in that
    // case as well; other operations are ignored.
    if (operation != nullptr && operation->get_Type() == basal::ZuvOperationType::CLOSE_CALL_FIGHTER_VIEW)
        SureBtnClickHandler(sureBtn);
}
}  // namespace vask::zuv::fighter

KELTO_DEFINE(vask::zuv::fighter::FighterCallTipsUIController)
