/*
 * Runs the coin box from the buy button to the listed row, and the two energy boxes. The button
 * sends the request and notes the price and coins; when onResourceBuy reports the purchase, its
 * handler clones a row and fills it from those notes and the reported multiple. Resource changes
 * only raise a flag, and Update rewrites the upper labels from it. The coin box listens from
 * OnEnable to OnDisable, which also gives up its rows.
 */
#include "vask/zuv/main/boxes/CoinBox.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/CommonUtil.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/domain/ZuvDomainLiterals.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/main/boxes/BoxSupport.h"
#include "vask/zuv/main/boxes/ConfirmBoxes.h"
#include "vask/zuv/main/boxes/ZuvMainBoxesLiterals.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/player/module/ZuvPlayerLiterals.h"
#include "vask/zuv/util/Enums.h"
#include "vask/zuv/ZuvClock.h"

namespace vask::zuv::main
{
namespace
{
using basal::ZuvLudraUtil;
using basal::domain::Resource;
using basal::domain::ResourcesType;
using LudraEngine::GameObject;
namespace L = LudraLiterals;

// A record without a next price counts as 0.
int32_t PriceOf(Resource* record)
{
    basal::domain::DemandResult* price = BuyResBoxController::NextPrice(record);
    return price != nullptr ? price->GetExpectValue() : 0;
}

// Sends the type by its enum name. Nothing is returned to the caller: the coin box gets its row
// later, from onResourceBuy.
void Buy(ResourcesType type)
{
    Kelto::NotNull(Zuv::GetService<server::ResourcesService>())->BuyResource(util::Enums::GetName(type), 1, nullptr);
}

// Pads for a clock: 7 gives "07" and 12 gives "12". Meant for values from 0 up, as a minus sign
// would end up behind the zero.
std::string TwoDigits(int32_t value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

std::string TimeText(int64_t milliseconds)
{
    return basal::CommonUtil::GetTimeTextByFormat_1(milliseconds)->ToUTF8();
}

using BuyEvent = MainEvents::E<ResourceBuyArgs*>;
using ChangedEvent = MainEvents::E<ResourceChangedArgs*>;
using GuideEvent = MainEvents::E<GuideOperateArgs*>;
}  // namespace

// The gain comes in already multiplied, so the rate only decides the multiple's label: hidden at
// 1, shown from 2 on. A row without that label still gets its cost and coins.
void BuyCoinInfoItemController::UpdateByData(int32_t cost, int32_t gain, int32_t rate)
{
    WriteLabel(costLabel, std::to_string(cost));
    WriteLabel(coinLabel, std::to_string(gain));
    GameObject* multiple = rateLabel;
    if (!LudraEngine::Object::op_Implicit(multiple))
        return;
    multiple->SetActive(rate > 1);
    if (rate > 1)
        WriteLabel(multiple, L::kCoinBoxRatePrefix + std::to_string(rate));
}

void BuyCoinBoxController::Start()
{
    if (itemList == nullptr)
        itemList = Kelto::New<Rows>();
}

void BuyCoinBoxController::OnEnable()
{
    // Enabling comes before Start: the first purchase must find the list.
    if (itemList == nullptr)
        itemList = Kelto::New<Rows>();
    MainEvents* events = MainEvents::get_INS();
    events->onResourceChanged->Add(ChangedEvent::Handler::Bind<&BuyCoinBoxController::ResourceChangedHandler>(this));
    events->onResourceBuy->Add(BuyEvent::Handler::Bind<&BuyCoinBoxController::ResourceBuyHandler>(this));
    events->onGuideOperate->Add(GuideEvent::Handler::Bind<&BuyCoinBoxController::GuideOperateHandler>(this));
    // Every opening numbers its rows from 100 again, in step with the list that OnDisable emptied.
    index = kFirstRowIndex;
    // Makes the first Update fill the labels without waiting for a resource to change.
    changed = true;
}

void BuyCoinBoxController::OnDisable()
{
    MainEvents* events = MainEvents::get_INS();
    // The handlers are bound anew here, so removal relies on two handlers being equal when they
    // share object and method. Each Add in OnEnable needs its Remove here, or a closed box would
    // go on listing purchases.
    events->onResourceChanged->Remove(ChangedEvent::Handler::Bind<&BuyCoinBoxController::ResourceChangedHandler>(this));
    events->onResourceBuy->Remove(BuyEvent::Handler::Bind<&BuyCoinBoxController::ResourceBuyHandler>(this));
    events->onGuideOperate->Remove(GuideEvent::Handler::Bind<&BuyCoinBoxController::GuideOperateHandler>(this));
    Rows* rows = itemList;
    basal::AssetStorage* storage = Zuv::get_AS();
    for (int32_t i = 0; rows != nullptr && i < rows->get_Count(); ++i)
    {
        // With an asset storage the rows go back to it; otherwise they are destroyed. Either way
        // this comes before Clear, which drops the list's references to them.
        if (storage != nullptr)
            storage->Back(rows->get_Item(i));
        else
            LudraEngine::Object::Destroy(rows->get_Item(i));
    }
    if (rows != nullptr)
        rows->Clear();
    GameObject* scroll = scrollView;
    if (auto* view = LudraEngine::Object::op_Implicit(scroll) ? scroll->GetComponent<vask::widgets::UIScrollView>() : nullptr)
        view->ResetPosition();
    // Stays hidden until the next opening's first purchase shows it.
    if (GameObject* down = downContainer; LudraEngine::Object::op_Implicit(down))
        down->SetActive(false);
}

void BuyCoinBoxController::Update()
{
    if (!changed)
        return;
    // Several changes within one frame cost a single rewrite. Without a coin record the labels
    // keep their texts until the next change.
    changed = false;
    Resource* coin = ResourceRecord(ResourcesType::COIN);
    if (coin == nullptr)
        return;
    WriteLabel(numLabel, L::kCoinBoxTimesLead + std::to_string(coin->get_BuyTime()) + L::kBoxCountSeparator +
                        std::to_string(coin->get_BuyMaxTime()));
    WriteLabel(diamondLabel, std::to_string(PriceOf(coin)));
    WriteLabel(coinLabel, std::to_string(coin->GetBaseBuyNum()));
}

void BuyCoinBoxController::ResourceChangedHandler(ChangedInfo*)
{
    changed = true;
}

void BuyCoinBoxController::GuideOperateHandler(GuideInfo* info)
{
    // A guide step for buying coins acts as a press of the button, so the level check applies to
    // it too.
    if (info != nullptr && info->Args != nullptr && info->Args->get_Type() == basal::ZuvOperationType::BUY_COIN)
        BuyBtnClickHandler();
}

void BuyCoinBoxController::BuyBtnClickHandler()
{
    PlayBoxSound(ZuvAudioName::COMMON_SOLD());
    basal::Properties* properties = Zuv::GetPValue();
    // Without the property the needed level is 0, and without a player the level is 0. The
    // comparison is strict: with 10 needed, level 9 gets the tip and sends no request, while level
    // 10 buys.
    const int32_t needed = properties != nullptr ? properties->GetInt(Kelto::Str(L::kCoinBuyLevelKey), 0) : 0;
    auto* self = basal::domain::DomainUtil::GD<player::Player>();
    const int32_t level = self != nullptr ? self->get_Level() : 0;
    if (level < needed)
    {
        MainEvents::get_INS()->onRequestTipBoxOpen->Trigger(
            this, TipBoxArgs::Create(Kelto::Str(std::to_string(needed) + L::kCoinBuyLevelTip), 1.5f));
        return;
    }
    Buy(ResourcesType::COIN);
    Resource* coin = ResourceRecord(ResourcesType::COIN);
    costNum = coin != nullptr ? PriceOf(coin) : 0;
    gainNum = coin != nullptr ? coin->GetBaseBuyNum() : 0;
}

void BuyCoinBoxController::ResourceBuyHandler(BuyInfo* info)
{
    // The box lists coin purchases; one of another resource made meanwhile
    // (an energy purchase from a tip) is not its row.
    if (info == nullptr || info->Args == nullptr || info->Args->get_ResType() != ResourcesType::COIN)
        return;
    Kelto::NotNull(static_cast<GameObject*>(downContainer))->SetActive(true);
    Rows* rows = Kelto::NotNull(itemList.Get());
    GameObject* row = ZuvLudraUtil::Clone(Kelto::NotNull(static_cast<GameObject*>(item)));
    // Listed before the hiding loop below, so that the count it uses includes the new row.
    rows->Add(row);
    // A clone of a hidden template is hidden as well.
    row->SetActive(true);
    row->set_name(Kelto::Str(L::kCoinBoxRowName + std::to_string(index)));
    Kelto::NotNull(Kelto::NotNull(static_cast<GameObject*>(grid))->GetComponent<vask::widgets::UIGrid>())
        ->AddChild(row->get_transform());
    // Set after the row has joined the grid, so its scale is 1 whatever the change of parent did
    // to it.
    row->get_transform()->set_localScale(LudraEngine::Vector3(1, 1, 1));
    // Hides all but the newest 20: with 20 rows the bound is -1 and nothing happens, with 21 it is
    // 0 and row 0 goes, with 25 rows 0 to 4 are hidden.
    for (int32_t i = 0; i <= rows->get_Count() - kShownRows - 1; ++i)
        rows->get_Item(i)->SetActive(false);
    // The multiple counts for this purchase only: stored back, it would
    // multiply the next row reported before another purchase is asked for.
    const int32_t rate = info->Args->get_Rate();
    // The cost is shown as paid, and only the coins are multiplied: 1000 at a rate of 3 makes
    // 3000.
    if (auto* filled = row->GetComponent<BuyCoinInfoItemController>())
        filled->UpdateByData(costNum, gainNum * rate, rate);
    ShowAnime(rate);
    --index;
}

void BuyCoinBoxController::ShowAnime(int32_t rate)
{
    if (rate < 2)
        return;
    // Stops the fade of an earlier multiple. If one came at 0 s and the next at 0.2 s, the old
    // fade would start at 0.3 s and take the new text away after only 0.1 s.
    TweenKit::Tweens::Kill(ht);
    GameObject* label = Kelto::NotNull(static_cast<GameObject*>(rateLabel));
    WriteLabel(label, L::kCoinBoxRatePrefix + std::to_string(rate));
    // The previous fade left the alpha at 0, so without this a second multiple would stay
    // invisible.
    Kelto::NotNull(label->GetComponent<vask::widgets::UILabel>())->set_alpha(1);
    label->get_transform()->set_localScale(LudraEngine::Vector3(3, 3, 3));
    TweenKit::Tweens::Start(label, 0.1f,
                            TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitScale), LudraEngine::Vector3(1.5f, 1.5f, 1.5f)));
    // Waits 0.3 s and fades for 0.1 s, so the label is gone 0.4 s after the purchase. Kept in ht
    // so that the next multiple can stop it.
    ht = TweenKit::Tweens::Start(label, 0.1f, TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitAlpha), 0.0f)->SetDelay(0.3f));
}

// Only asks for the box to be closed by its number; the rows are cleared in OnDisable.
// CancelBtnHandler differs in the sound alone.
void BuyCoinBoxController::CloseBtnClickHandler()
{
    PlayBoxSound(ZuvAudioName::COMMON_CLOSEUI());
    MainEvents::get_INS()->onRequestPopBoxClose->Trigger(this, RequestPopBoxCloseArgs::Create(kBoxID));
}

void BuyCoinBoxController::CancelBtnHandler()
{
    PlayBoxSound(ZuvAudioName::COMMON_RETURN());
    MainEvents::get_INS()->onRequestPopBoxClose->Trigger(this, RequestPopBoxCloseArgs::Create(kBoxID));
}

System::String* EnergyTipsBoxController::TipsText(Resource* energy)
{
    Kelto::NotNull(energy);
    // The server's clock, not the device's, split into padded parts such as 07:05:09.
    const System::DateTime now = ZuvClock::GetServerDateTime();
    std::string text = L::kEnergyTipsServerTime;
    text += TwoDigits(now.get_Hour()) + ":" + TwoDigits(now.get_Minute()) + ":" + TwoDigits(now.get_Second());
    text += L::kEnergyTipsJoin;
    text += L::kEnergyTipsNextPoint + TimeText(energy->GetRecoverTime());
    text += L::kEnergyTipsFull + TimeText(energy->GetTotalRecoverTime());
    // The interval is divided as whole numbers, so a part of a minute is dropped: 360000 gives 6
    // and 90000 gives 1.
    text += L::kEnergyTipsInterval + std::to_string(energy->get_RecoverPoint() / 60000) + L::kEnergyTipsMinutes;
    text += L::kEnergyTipsJoin;
    text += L::kCoinBoxTimesLead + std::to_string(energy->get_BuyTime()) + L::kBoxCountSeparator +
            std::to_string(energy->get_BuyMaxTime());
    return Kelto::Str(text);
}

void EnergyTipsBoxController::Start()
{
    // Looked up once. If there is no energy record at this point, Update leaves the label as it
    // is.
    res = ResourceRecord(ResourcesType::ENERGY);
}

void EnergyTipsBoxController::Update()
{
    if (Resource* energy = res)
        WriteLabel(tipsLabel, TipsText(energy)->ToUTF8());
}

System::String* BuyEnergyBoxController::OfferText(Resource* record)
{
    std::string text = BuyResBoxController::OfferLead(Kelto::NotNull(record))->ToUTF8();
    text += ZuvLudraUtil::GetAndSetColorStr(
                Kelto::Str(L::kBuyResTimesLead + std::to_string(record->get_BuyTime()) + L::kBuyResTimesEnd),
                basal::domain::ZuvColor::GREEN)
                ->ToUTF8();
    return Kelto::Str(text);
}

// Must come before a confirmation, which buys the type of the record kept here.
void BuyEnergyBoxController::UpdateData(Resource* record)
{
    res = Kelto::NotNull(record);
    WriteLabel(infoLabel, OfferText(record)->ToUTF8());
}

void BuyEnergyBoxController::SureBtnClickHandler()
{
    Buy(Kelto::NotNull(res.Get())->GetResType());
    // The box asks to be closed right after sending and does not wait for the purchase's result.
    MainEvents::get_INS()->onRequestConfirmBoxClose->Trigger(this, Kelto::New<vask::core::EventArgs>());
}

void BuyEnergyBoxController::CancelBtnClickHandler()
{
    MainEvents::get_INS()->onRequestConfirmBoxClose->Trigger(this, Kelto::New<vask::core::EventArgs>());
}
}  // namespace vask::zuv::main

// Each script class declared in the header has its line here.
KELTO_DEFINE(vask::zuv::main::BuyCoinInfoItemController)
KELTO_DEFINE(vask::zuv::main::BuyCoinBoxController)
KELTO_DEFINE(vask::zuv::main::EnergyTipsBoxController)
KELTO_DEFINE(vask::zuv::main::BuyEnergyBoxController)
