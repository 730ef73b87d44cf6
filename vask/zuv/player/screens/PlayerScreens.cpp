/*
 * Drives the player screen, its information container, the tip item's buttons and the gift-code
 * box. The panel controller hands a changed player on to the container in its Update, and the
 * container refills its labels and bars once for each change it has been flagged for, while the
 * energy clocks are rewritten every frame. Start fetches the components that later steps use, and
 * OnEnable wires the clicks of all but the tip item, which does so in Start. Buttons mostly play a
 * sound and ask the view manager to open or close a view; a typed gift code goes to the player
 * service.
 */
#include "vask/zuv/player/screens/PlayerScreens.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/widgets/text/WexoText.h"
#include "vask/zuv/basal/CommonUtil.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/domain/ZuvDomainLiterals.h"
#include "vask/zuv/basal/playerevents/PlayerEvents.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/player/module/PlayerHeadController.h"
#include "vask/zuv/player/module/PlayerHeads.h"
#include "vask/zuv/player/module/ZuvPlayerLiterals.h"
#include "vask/zuv/player/screens/ZuvPlayerScreensLiterals.h"
#include "vask/zuv/role/PlayerChangedNamePanelController.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::player
{
namespace
{
using basal::ZuvLudraUtil;
using common::PlaySound;
using basal::domain::ResourcesType;
using basal::domain::ZuvColor;
using LudraEngine::GameObject;
using Click = vask::widgets::UIEventListener::VoidDelegate;
using Effect = vask::widgets::UILabel::Effect;
namespace L = LudraLiterals;

constexpr const char* kColon = ": ";

// Plays the click sound itself, so a handler that calls this must not play it again.
void OpenView(const char* key)
{
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(key), nullptr);
}

// Gives the text with its colour as markup inside the string. That lets parts of different colours
// be joined into one label.
std::string Colored(const std::string& text, ZuvColor color)
{
    return ZuvLudraUtil::GetAndSetColorStr(Kelto::Str(text), color)->ToUTF8();
}

// A white caption followed by a yellow value.
void WritePair(GameObject* label, const std::string& caption, const std::string& value)
{
    ZuvLudraUtil::SetLabelText(label, Kelto::Str(Colored(caption, ZuvColor::WHITE) + Colored(value, ZuvColor::YELLOW)),
                               Effect::Shadow);
}

// One colour for the whole label, so it is passed to SetLabelText and the text needs no markup.
void WriteWhite(GameObject* label, const std::string& text)
{
    ZuvLudraUtil::SetLabelText(label, Kelto::Str(text), ZuvColor::WHITE, Effect::Shadow);
}

// A white caption followed by a green clock time.
void WriteTime(GameObject* label, const char* caption, int64_t milliseconds)
{
    ZuvLudraUtil::SetLabelText(label,
                               Kelto::Str(Colored(caption, ZuvColor::WHITE) +
                                          Colored(basal::CommonUtil::GetTimeTextByFormat_1(milliseconds)->ToUTF8(),
                                                  ZuvColor::GREEN)),
                               Effect::Shadow);
}

// Both numbers are cast before the division: 30 of 120 gives 0.25, where whole numbers would give
// 0. A whole of 0 gives 0 instead of a division by zero. The result isn't clamped here, so 150 of
// 100 is passed on as 1.5.
float Ratio(int64_t part, int64_t whole)
{
    return whole != 0 ? static_cast<float>(part) / static_cast<float>(whole) : 0.0f;
}

// Assigns the handler instead of adding it, so calling this again on each OnEnable replaces the
// earlier click and a tap is still handled once.
void Listen(GameObject* button, Click* click)
{
    vask::widgets::UIEventListener::Get(Kelto::NotNull(button))->onClick = click;
}
}  // namespace

int32_t PlayerInfoContainerController::GetResourceNum(ResourcesType type)
{
    // The owner has to be registered before a screen asks for a resource; a missing one is caught
    // by NotNull here.
    return Kelto::NotNull(basal::domain::DomainUtil::get_ResourceOwner())->GetResourceNum(type);
}

basal::domain::Resource* PlayerInfoContainerController::GetResource(ResourcesType type)
{
    return Kelto::NotNull(basal::domain::DomainUtil::get_ResourceOwner())->GetResourceByType(type);
}

// The two objects must be set, but a component missing from them only leaves a null, which Fill
// steps over.
void PlayerInfoContainerController::Start()
{
    controller = Kelto::NotNull(static_cast<GameObject*>(head))->GetComponent<PlayerHeadController>();
    energyUIS = Kelto::NotNull(static_cast<GameObject*>(energyProgressBar))->GetComponent<vask::widgets::UIProgressBar>();
}

void PlayerInfoContainerController::OnEnable()
{
    Listen(changeHeadBtn, Click::Bind<&PlayerInfoContainerController::ChangeHeadBtnClickHandler>(this));
    Listen(changeNameBtn, Click::Bind<&PlayerInfoContainerController::ChangeNameBtnClickHandler>(this));
    Listen(sysSetBtn, Click::Bind<&PlayerInfoContainerController::SysSetBtnClickHandler>(this));
    Listen(exchangeBtn, Click::Bind<&PlayerInfoContainerController::ExchangeBtnClickHandler>(this));
    Listen(handbookBtn, Click::Bind<&PlayerInfoContainerController::HandbookBtnClickHandler>(this));
    // Unlike the clicks, this handler is added to a shared event, so OnDisable has to take it off.
    // Otherwise every reopening would add one more, and a closed screen would still be called.
    PlayerEventsEX::GetPlayerEvents(this)->onChangedRoleDomain->Add(
        PlayerEvents::E<vask::core::EventArgs*>::Handler::Bind<&PlayerInfoContainerController::OnChangedRoleDomainHandler>(
            this));
}

void PlayerInfoContainerController::OnDisable()
{
    // Bind is called again with the same method and object as in OnEnable, so the two calls have
    // to stay alike for the removal to find its handler.
    PlayerEventsEX::GetPlayerEvents(this)->onChangedRoleDomain->Remove(
        PlayerEvents::E<vask::core::EventArgs*>::Handler::Bind<&PlayerInfoContainerController::OnChangedRoleDomainHandler>(
            this));
}

// The event's argument is ignored and the player is read anew from the domain. Only the flag is
// set here, so several changes within one frame lead to a single Fill in the next Update.
void PlayerInfoContainerController::OnChangedRoleDomainHandler(RoleInfo*)
{
    player = basal::domain::DomainUtil::GD<player::Player>();
    isChanged = true;
}

void PlayerInfoContainerController::ChangeHeadBtnClickHandler(GameObject*)
{
    OpenView(basal::ViewKeys::PLAYER_SELECT_HEAD_VIEW);
}

void PlayerInfoContainerController::ChangeNameBtnClickHandler(GameObject*)
{
    // The change-name road plays the click itself.
    role::PlayerChangedNamePanelController::Open(player);
}

void PlayerInfoContainerController::SysSetBtnClickHandler(GameObject*)
{
    OpenView(basal::ViewKeys::PLAYER_SYE_SET_VIEW);
}

void PlayerInfoContainerController::ExchangeBtnClickHandler(GameObject*)
{
    OpenView(basal::ViewKeys::PLAYER_GILF_EXCHANGE_VIEW);
}

void PlayerInfoContainerController::HandbookBtnClickHandler(GameObject*)
{
    OpenView(basal::ViewKeys::HANDBOOK_VIEW);
}

void PlayerInfoContainerController::ShowResource(GameObject* label, ResourcesType type)
{
    WritePair(label, basal::domain::ResourcesTypes::GetDesc(type)->ToUTF8() + kColon, std::to_string(GetResourceNum(type)));
}

// Needs a player, and an energy entry in the resource owner. Coins, diamonds and the energy amount
// are written here only, so they change on screen when the player is flagged as changed.
void PlayerInfoContainerController::Fill()
{
    player::Player* shown = Kelto::NotNull(player.Get());
    // The name is the player's own text: shown as typed, opening no markup.
    WritePair(nameLabel, L::kPlayerInfoNameCaption,
              vask::widgets::WexoText::EscapeSymbols(shown->get_Name())->ToUTF8());
    WritePair(playerID, L::kPlayerInfoIDCaption, std::to_string(shown->PlayerID));
    WritePair(levelLabel, L::kPlayerInfoLevelCaption, std::to_string(shown->get_Level()));
    WriteWhite(expLabel, L::kPlayerInfoExpCaption);
    if (auto* bar = Kelto::NotNull(static_cast<GameObject*>(expProgressBar))->GetComponent<vask::widgets::UIProgressBar>())
        bar->set_value(Ratio(shown->get_Exp(), shown->get_MaxExp()));
    WriteWhite(expValueLabel,
               std::to_string(shown->get_Exp()) + L::kBoxCountSeparator + std::to_string(shown->get_MaxExp()));
    // The portrait comes from Start and may be null if the head object lacks its controller; the
    // other parts are still filled in then.
    if (PlayerHeadController* portrait = controller)
        portrait->SetIcon(shown->GetHeadID(), true);
    ShowResource(coinLabel, ResourcesType::COIN);
    ShowResource(diamondLabel, ResourcesType::DIAMOND);
    WriteWhite(energyLabel, basal::domain::ResourcesTypes::GetDesc(ResourcesType::ENERGY)->ToUTF8() + kColon);
    basal::domain::Resource* energy = GetResource(ResourcesType::ENERGY);
    // Uses the bar kept by Start, while the experience bar above is looked up on each fill.
    if (vask::widgets::UIProgressBar* bar = energyUIS)
        bar->set_value(Ratio(energy->get_Number(), energy->get_MaxNumber()));
    WriteWhite(energyValueLabel,
               std::to_string(energy->get_Number()) + L::kBoxCountSeparator + std::to_string(energy->get_MaxNumber()));
}

void PlayerInfoContainerController::Update()
{
    if (isChanged)
    {
        // Cleared before Fill, so a change flagged while the labels are being written is kept for
        // the next frame.
        isChanged = false;
        Fill();
    }
    // The recover times are read each frame, whether or not the player changed, so that the clocks
    // keep running between fills.
    basal::domain::Resource* energy = GetResource(ResourcesType::ENERGY);
    WriteTime(energyRecoverLabel, L::kEnergyTipsNextPoint, energy->GetRecoverTime());
    WriteTime(energyTotalRecoverLabel, L::kPlayerInfoFullCaption, energy->GetTotalRecoverTime());
}

// Update passes both of these through NotNull, so here the components themselves are required, not
// only the objects.
void PlayerPanelController::Start()
{
    controller = Kelto::NotNull(static_cast<GameObject*>(playerInfoContainer))->GetComponent<PlayerInfoContainerController>();
    playerImgUIS = Kelto::NotNull(static_cast<GameObject*>(playerImg))->GetComponent<vask::widgets::UISprite>();
}

void PlayerPanelController::OnEnable()
{
    Listen(closeBtn, Click::Bind<&PlayerPanelController::CloseBtnClickHandler>(this));
}

// Does nothing until a change is flagged, then hands the player to the container. The figure's
// sprite name is the name of the gender value in small letters, so the atlas names have to match
// the enum. The image is switched on last, once its sprite is set.
void PlayerPanelController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    player::Player* shown = Kelto::NotNull(player.Get());
    Kelto::NotNull(controller.Get())->set_Player(shown);
    Kelto::NotNull(playerImgUIS.Get())->set_spriteName(util::Enums::GetName(shown->get_Gender())->ToLowerInvariant());
    playerImg->SetActive(true);
}

void PlayerPanelController::CloseBtnClickHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLOSEUI());
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(basal::ViewKeys::PLAYER_VIEW));
    // Tested after the view has been closed, when the image may no longer be there. Hiding it
    // means that the next opening shows no figure until Update has set one.
    if (GameObject* figure = playerImg; LudraEngine::Object::op_Implicit(figure))
        figure->SetActive(false);
}

void TipItemController::Start()
{
    Listen(closeBtn, Click::Bind<&TipItemController::OnClickCloseBtnHandler>(this));
    Listen(openBtn, Click::Bind<&TipItemController::OnClickOpenBtnHandler>(this));
}

void PlayerGilfExchangePanelController::Start()
{
    uiLabel = Kelto::NotNull(static_cast<GameObject*>(inputLabel))->GetComponent<vask::widgets::UILabel>();
}

// Runs at each opening, so a code left from the last time is dropped. The empty input is written
// before the prompt, so the prompt is what remains on the label.
void PlayerGilfExchangePanelController::OnEnable()
{
    inputStr = Kelto::Str("");
    // The prompt shows while nothing is typed; an input keeps it apart from
    // the code, so the prompt is never taken for one.
    ZuvLudraUtil::SetInputText(inputLabel, inputStr);
    ZuvLudraUtil::SetLabelText(inputLabel, Kelto::Str(L::kPlayerGiftCodePrompt), Effect::Shadow);
    ZuvLudraUtil::SetInputPrompt(inputLabel, Kelto::Str(L::kPlayerGiftCodePrompt));
    Listen(closeBtn, Click::Bind<&PlayerGilfExchangePanelController::CloseBtnClickHandler>(this));
    Listen(gainBtn, Click::Bind<&PlayerGilfExchangePanelController::GainBtnClickHandler>(this));
}

void PlayerGilfExchangePanelController::GainBtnClickHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    System::String* text = ZuvLudraUtil::GetInputText(inputLabel);
    // "  AB12 " becomes "AB12", and a null text becomes an empty one, so inputStr is never null
    // from here on. The trimmed code is written back, so the player sees exactly what is sent.
    inputStr = text != nullptr ? text->Trim() : System::String::Empty();
    ZuvLudraUtil::SetInputText(inputLabel, inputStr);
    // A code of spaces only ends up here too, since it is empty after trimming. The return keeps
    // it from reaching the service.
    if (inputStr->ToUTF8().empty())
    {
        MainEvents::get_INS()->onRequestTipBoxOpen->Trigger(
            this, TipBoxArgs::Create(Kelto::Str(L::kPlayerGiftCodePrompt), kTipSeconds));
        return;
    }
    // The box stays open and keeps the code after sending; it is closed by its own button.
    Kelto::NotNull(Zuv::GetService<server::PlayerService>())->UseGifCard(inputStr, nullptr);
}

void PlayerGilfExchangePanelController::CloseBtnClickHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLOSEUI());
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(basal::ViewKeys::PLAYER_GILF_EXCHANGE_VIEW));
}
}  // namespace vask::zuv::player

// These stand outside the namespace, with full names, one for each controller whose methods are
// defined above.
KELTO_DEFINE(vask::zuv::player::PlayerInfoContainerController)
KELTO_DEFINE(vask::zuv::player::PlayerPanelController)
KELTO_DEFINE(vask::zuv::player::TipItemController)
KELTO_DEFINE(vask::zuv::player::PlayerGilfExchangePanelController)
