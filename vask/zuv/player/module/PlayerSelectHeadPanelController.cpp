/*
 * Fills three stacked groups of portraits and sends the player's choice to the server. Start
 * caches the widgets once; after that, setting the owner raises a flag, and the next Update
 * rebuilds everything. Each group goes through Fill, which gets the item objects, lets the grid
 * arrange them and has SetHead draw and hook them. Layout then needs the three portrait counts to
 * place the sections. A touch on an open portrait leads to the server request, whose callback
 * closes the view.
 */
#include "vask/zuv/player/module/PlayerSelectHeadPanelController.h"

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/player/module/PlayerHeadController.h"
#include "vask/zuv/player/module/PlayerHeads.h"

namespace vask::zuv::player
{
namespace
{
using LudraEngine::GameObject;
using LudraEngine::Vector3;
using Click = vask::widgets::UIEventListener::VoidDelegate;

// Without an audio manager the click is silent, and the handler carries on.
void PlayHeadSound(System::String* sound)
{
    if (main::AudioManager* audio = Zuv::AudioManager)
        audio->PlayAudio(sound, false);
}

// Gives null both for a field left unset and for an object that lacks the component. The callers
// accept that: Fill skips the arranging, and Layout counts a height of 0.
template <class T>
T* Of(GameObject* go)
{
    return go != nullptr ? go->GetComponent<T>() : nullptr;
}

void CloseMe()
{
    if (basal::ViewManager* views = Zuv::get_ViewManager())
        views->CloseView(Kelto::Str(basal::ViewKeys::PLAYER_SELECT_HEAD_VIEW));
}
}  // namespace

// The close button is the one field required here; the remaining lookups go through Of and may
// come out null.
void PlayerSelectHeadPanelController::Start()
{
    vask::widgets::UIEventListener::Get(Kelto::NotNull(closeBtn.Get()))->onClick =
        Click::Bind<&PlayerSelectHeadPanelController::OnClickCloseBtnHandler>(this);
    sysHeadUIGrid = Of<vask::widgets::UIGrid>(sysHeadGrid);
    heroHeadUIGrid = Of<vask::widgets::UIGrid>(heroHeadGrid);
    totemHeadUIGrid = Of<vask::widgets::UIGrid>(totemHeadGrid);
    sysHeadContainerUW = Of<vask::widgets::UIWidget>(sysHeadContainer);
    heroHeadContainerUW = Of<vask::widgets::UIWidget>(heroHeadContainer);
    totemHeadContainerUW = Of<vask::widgets::UIWidget>(totemHeadContainer);
    sysHeadBgUIS = Of<vask::widgets::UISprite>(sysHeadBg);
    heroHeadBgUIS = Of<vask::widgets::UISprite>(heroHeadBg);
    totemHeadBgUIS = Of<vask::widgets::UISprite>(totemHeadBg);
}

void PlayerSelectHeadPanelController::Update()
{
    if (!isChanged)
        return;
    // Lowered before the checks below, so each raising of the flag leads to one attempt. If the
    // owner, the player or the built-in list is absent, nothing is drawn until the flag is raised
    // again.
    isChanged = false;
    RoleHeadOwner* heads = roleHeadOwner;
    auto* self = basal::domain::DomainUtil::GD<Player>();
    if (heads == nullptr || self == nullptr)
        return;
    Ids* sys = heads->GetSysHeadItemIDListByGender(self->get_Gender());
    if (sys == nullptr)
        return;
    // Null in place of rows makes every built-in portrait open.
    sysHeadList = Fill(sys, sysHead, sysHeadList, sysHeadGrid, sysHeadUIGrid, nullptr);
    // Stays 0 when there are no rows for the group, and Layout then still places the section, with
    // no height for portraits.
    int32_t heroCount = 0;
    if (heads->GetHeadModelListByType(HeadType::FIGHTER) != nullptr)
    {
        Ids* ids = heads->GetHeadItemIDListByType(HeadType::FIGHTER);
        heroCount = ids->get_Count();
        heroHeadList = Fill(ids, heroHead, heroHeadList, heroHeadGrid, heroHeadUIGrid,
                            heads->GetHeadModelListByType(HeadType::FIGHTER));
    }
    int32_t totemCount = 0;
    if (heads->GetHeadModelListByType(HeadType::TOTEM) != nullptr)
    {
        Ids* ids = heads->GetHeadItemIDListByType(HeadType::TOTEM);
        totemCount = ids->get_Count();
        totemHeadList = Fill(ids, totemHead, totemHeadList, totemHeadGrid, totemHeadUIGrid,
                             heads->GetHeadModelListByType(HeadType::TOTEM));
    }
    Layout(sys->get_Count(), heroCount, totemCount);
}

PlayerSelectHeadPanelController::ObjectList* PlayerSelectHeadPanelController::Fill(Ids* ids, GameObject* templ,
                                                                                   ObjectList* list, GameObject* grid,
                                                                                   vask::widgets::UIGrid* layout,
                                                                                   Models* models)
{
    // The previous list goes in and the returned one is stored by Update, so items from an earlier
    // opening can be used again.
    ObjectList* shown = basal::ZuvLudraUtil::GetShowGameObjectList(templ, ids->get_Count(), list, grid, false);
    if (layout != nullptr)
        layout->Reposition();
    SetHead(ids, shown, models);
    return shown;
}

void PlayerSelectHeadPanelController::SetHead(Ids* list, ObjectList* itemList, Models* fighterModelList)
{
    // Stops at the shorter of the two lists, so neither is read past its end.
    for (int32_t i = 0; i < Kelto::NotNull(list)->get_Count() && i < Kelto::NotNull(itemList)->get_Count(); ++i)
    {
        GameObject* item = itemList->get_Item(i);
        auto* portrait = Kelto::NotNull(item->GetComponent<PlayerHeadController>());
        // A row's portrait pairs with the row at its place; one past the
        // rows has no row to open it.
        const bool open = fighterModelList == nullptr ||
                          (i < fighterModelList->get_Count() && RoleHeadOwner::IsOpen(fighterModelList->get_Item(i)));
        portrait->SetIcon(list->get_Item(i), open);
        // Items are reused: a locked one drops the hook it may have had.
        vask::widgets::UIEventListener::Get(item)->onClick =
            open ? Click::Bind<&PlayerSelectHeadPanelController::OnClickHeadHandler>(this) : nullptr;
    }
}

// Sections run downwards, towards smaller y. For a first section at y 0 and 60 high with 6
// portraits, Rows gives 256, so the second lies at 0 - 316 - 100 = -416. If that one is 50 high
// and empty, the third lies at -416 - 50 - 200 = -666.
void PlayerSelectHeadPanelController::Layout(int32_t sysCount, int32_t heroCount, int32_t totemCount)
{
    auto height = [](vask::widgets::UIWidget* widget) { return widget != nullptr ? widget->get_height() : 0; };
    const int32_t sysH = height(sysHeadContainerUW), heroH = height(heroHeadContainerUW),
                  totemH = height(totemHeadContainerUW);
    // The first section is the anchor and is never moved here; the other two are placed from it,
    // with x and z set to 0.
    const float sysY = Kelto::NotNull(sysHeadContainer.Get())->get_transform()->get_localPosition().y;
    if (vask::widgets::UISprite* back = sysHeadBgUIS)
        back->set_height(sysH + Rows(sysCount));
    const float heroY = sysY - static_cast<float>(sysH + Rows(sysCount)) - 100;
    Kelto::NotNull(heroHeadContainer.Get())->get_transform()->set_localPosition(Vector3(0, heroY, 0));
    // The extra 100 belongs to the background alone; the third section's place is reckoned without
    // it.
    if (vask::widgets::UISprite* back = heroHeadBgUIS)
        back->set_height(heroH + Rows(heroCount) + 100);
    const float totemY = heroY - static_cast<float>(heroH + Rows(heroCount)) - 200;
    Kelto::NotNull(totemHeadContainer.Get())->get_transform()->set_localPosition(Vector3(0, totemY, 0));
    if (vask::widgets::UISprite* back = totemHeadBgUIS)
        back->set_height(totemH + Rows(totemCount) + 50);
}

// One handler serves the portraits of all three groups; the touched item's own controller tells
// which head was chosen.
void PlayerSelectHeadPanelController::OnClickHeadHandler(GameObject* obj)
{
    PlayHeadSound(main::ZuvAudioName::COMMON_CLICK());
    auto* portrait = Kelto::NotNull(Kelto::NotNull(obj)->GetComponent<PlayerHeadController>());
    Kelto::NotNull(Zuv::GetService<server::PlayerService>())
        ->ChangeHead(portrait->get_ItemID(),
                     server::ResponseCallback::Bind<&PlayerSelectHeadPanelController::changeHeadCallback>(this));
}

// A missing or failed response leaves the panel open, so the player can choose again.
void PlayerSelectHeadPanelController::changeHeadCallback(basal::ZuvResponse* response)
{
    if (response != nullptr && response->get_Succeed())
        CloseMe();
}

void PlayerSelectHeadPanelController::OnClickCloseBtnHandler(GameObject*)
{
    PlayHeadSound(main::ZuvAudioName::COMMON_CLOSEUI());
    CloseMe();
}
}  // namespace vask::zuv::player

KELTO_DEFINE(vask::zuv::player::PlayerSelectHeadPanelController)
