/*
 * Runs the box screen, where a draw is chosen and sent to the server, and the award screen, which
 * plays the reveal. Both screens and their items draw from Update behind a changed flag, not from
 * the events themselves. The two sides share the TreasureBoxOwner: a click stores OpenBoxType
 * there, and the award screen reads it together with Awards. The reveal is a chain in which each
 * step starts the next: shake, box opening, awards one by one, then the buttons. A fighter award
 * can pause the chain until its own view closes, and StopSequence can cut it at each step.
 */
#include "vask/zuv/treasurebox/ui/TreasureBoxScreens.h"

#include <cmath>
#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/YieldInstructions.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Kelto/System/Number.h"
#include "Runtime/Kelto/System/Text/CompositeFormat.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/Callbacks.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/shared/MainAssetBundleName.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/fighter/module/FighterReceiveManager.h"
#include "vask/zuv/main/boxes/ZuvMainBoxesLiterals.h"
#include "vask/zuv/main/tips/ToolTips.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/modules/package/GoodsTypes.h"
#include "vask/zuv/player/module/VIPOwner.h"
#include "vask/zuv/treasurebox/ui/ZuvTreasureboxUiLiterals.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::treasurebox
{
namespace
{
namespace L = LudraLiterals;
using basal::ViewKeys;
using basal::ZuvLudraUtil;
using basal::domain::Award;
using basal::domain::DomainUtil;
using basal::domain::ResourcesType;
using basal::domain::ZuvColor;
using common::PlaySound;
using common::SetOnClick;
using common::SetShown;
using common::SetSprite;
using LudraEngine::GameObject;
using LudraEngine::Vector3;
using main::ZuvAudioName;
using Click = common::ClickHandler;
using Tween = TweenKit::TweenArgs;

// Sprite names are a prefix plus this text, so renaming an enumerator also changes which sprites
// are looked up.
std::string LowerName(TreasureBoxType type)
{
    return util::Enums::GetName(type)->ToLowerInvariant()->ToUTF8();
}

TreasureBoxOwner* Boxes()
{
    return Kelto::NotNull(DomainUtil::GD<TreasureBoxOwner>());
}

// Without a resource owner the amount reads as 0, so the screens can draw before that data exists.
int32_t Held(ResourcesType type)
{
    auto* resources = DomainUtil::GD<basal::domain::ResourceOwner>();
    return resources != nullptr ? resources->GetResourceNum(type) : 0;
}

// Tests the pointer first and then the engine's own idea of whether the object still exists, since
// a destroyed object can leave a pointer that is not null.
bool HasLabel(GameObject* go)
{
    return go != nullptr && LudraEngine::Object::op_Implicit(go) && go->GetComponent<vask::widgets::UILabel>() != nullptr;
}

// A label that is missing, or an object without a UILabel, is passed over silently, so callers
// need no checks of their own.
void Write(GameObject* label, System::String* text, ZuvColor color)
{
    if (HasLabel(label))
        ZuvLudraUtil::SetLabelText(label, text, color, vask::widgets::UILabel::Effect::Shadow);
}

void Write(GameObject* label, const std::string& text, ZuvColor color = ZuvColor::WHITE)
{
    Write(label, Kelto::Str(text), color);
}

// The server is told the type as its number, so the enumerators' values are part of the protocol.
// No callback is handed over: the caller does not learn the outcome here.
void SendOpenBox(TreasureBoxType type, bool free)
{
    Kelto::NotNull(Zuv::GetService<server::TreasureBoxService>())->OpenBox(static_cast<int32_t>(type), free, nullptr);
}

// The ten-diamond draw is asked first, with its price in the question.
void AskTenDiamonds(Kelto::Delegate<void()>* sure)
{
    TreasureBoxImpl* box = Boxes()->GetBoxByType(TreasureBoxType::TEN_DIAMOND);
    System::Object* args[1] = {box->GetOneCostDesc()};
    // The box takes its parameters by position: the question first, then the delegate to run on
    // consent.
    auto* params = Kelto::Array<System::Object*>::New(2);
    (*params)[0] = Kelto::FormatComposite(Kelto::Str(L::kTreasureBoxTenConfirm), args, 1);
    (*params)[1] = sure;
    main::ConfirmBoxManager::GetInstance()->OpenConfirmBox(main::ConfirmBoxType::DEFAULT_BOX, params);
}

void OpenVip()
{
    if (auto* vip = DomainUtil::GD<player::VIPOwner>())
        vip->OpenVIPView(player::VIPViewType::VIP);
}

void BuyCoins()
{
    auto* params = Kelto::Array<System::Object*>::New(1);
    (*params)[0] = Kelto::Box(ResourcesType::COIN);
    main::ConfirmBoxManager::GetInstance()->OpenConfirmBox(main::ConfirmBoxType::BUY_RES_BOX, params);
}

void CloseAwardView()
{
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(ViewKeys::TREASURE_AWARD_VIEW));
}

// Gives back the running tween so that the caller can keep it in its tween field, where
// StopSequence finds it. With a null done no completion callback is set.
TweenKit::KitTween* MoveTo(GameObject* go, Vector3 to, float seconds, Tween::Complete* done)
{
    Tween* args = Tween::Make(Kelto::Str(L::kTweenKitPosition), to)->SetEase(TweenKit::TweenEase::Linear);
    if (done != nullptr)
        args->SetOnComplete(done);
    return TweenKit::Tweens::Start(go, seconds, args);
}
}  // namespace

// Sets what depends on the type but does not change with the data. It does not undo what an
// earlier type set: a hidden time label stays hidden and a diamond cost icon stays. UIController's
// Start relies on this when it picks the order of types.
void TreasureBoxItemController::Init(TreasureBoxType type)
{
    boxType = type;
    SetSprite(bg, L::kTreasureBoxBgPrefix + LowerName(type));
    SetSprite(boxIcon, L::kTreasureBoxIconPrefix + LowerName(type));
    if (type == TreasureBoxType::DIAMOND || type == TreasureBoxType::TEN_DIAMOND)
        SetSprite(costIcon, L::kTreasureBoxDiamondSprite);
    if (type != TreasureBoxType::TEN_DIAMOND)
        return;
    // The ten-diamond draw has no free draw to count down to, as Update also leaves its time label
    // alone. The cost moves in y only; x and z stay as the prefab has them.
    SetShown(timeLabel, false);
    if (costContainer != nullptr)
    {
        Vector3 at = costContainer->get_transform()->get_localPosition();
        at.y = kTenCostY;
        costContainer->get_transform()->set_localPosition(at);
    }
}

void TreasureBoxItemController::Start()
{
    SetOnClick(boxIcon, Click::Bind<&TreasureBoxItemController::BuyBtnClickHandler>(this));
}

void TreasureBoxItemController::Update()
{
    auto* owner = DomainUtil::GD<TreasureBoxOwner>();
    // A box the server has not told of yet shows nothing.
    if (owner == nullptr || !owner->HasBox(boxType))
        return;
    TreasureBoxImpl* box = owner->GetBoxByType(boxType);
    // The early return above leaves changed set, so the first frame after the box becomes known
    // still draws it.
    if (changed)
    {
        changed = false;
        Write(costLabel, box->GetOneCostDesc(), ZuvColor::WHITE);
        std::string info = L::kTreasureBoxInfoPrefix + LowerName(boxType);
        if (boxType == TreasureBoxType::DIAMOND)
        {
            // With NeedTimes 3 the icon takes the sprite named "3" and the info keeps its usual
            // picture. With 0 the icon is hidden and the info sprite is replaced by the
            // alternative one.
            const bool counted = box->get_NeedTimes() != 0;
            SetShown(needTimeIcon, counted);
            if (counted)
                SetSprite(needTimeIcon, std::to_string(box->get_NeedTimes()));
            else
                info = L::kTreasureBoxInfoAltSprite;
        }
        SetSprite(infoIcon, info);
        // The info sprites may differ in size, so the widget is fitted again after each change of
        // sprite.
        if (auto* sprite = infoIcon != nullptr ? infoIcon->GetComponent<vask::widgets::UISprite>() : nullptr)
            sprite->MakePixelPerfect();
    }
    // Written in each frame, outside the changed block, because the free-draw text runs with the
    // clock and no event announces it. The red point follows for the same reason.
    if (boxType != TreasureBoxType::TEN_DIAMOND)
        Write(timeLabel, box->GetFreeDesc(), ZuvColor::WHITE);
    SetShown(redPoint, box->HasFree());
}

// Ten diamonds go through a question and are sent by BuyTenDiamondCallback; the other types are
// sent at once.
void TreasureBoxItemController::BuyBtnClickHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    TreasureBoxOwner* owner = Boxes();
    if (!owner->HasBox(boxType))
        return;
    if (boxType == TreasureBoxType::TEN_DIAMOND)
        AskTenDiamonds(Kelto::Delegate<void()>::Bind<&TreasureBoxItemController::BuyTenDiamondCallback>(this));
    else
    {
        TreasureBoxImpl* box = owner->GetBoxByType(boxType);
        // A draw is free only if draws are left and the wait is over: RemainTimes 2 with FreeSpace
        // 30 is sent as paid, with FreeSpace 0 as free.
        SendOpenBox(boxType, box->get_RemainTimes() > 0 && box->get_FreeSpace() <= 0);
    }
    // Set at once, also while the question is still open.
    owner->OpenBoxType = boxType;
}

void TreasureBoxItemController::BuyTenDiamondCallback()
{
    SendOpenBox(TreasureBoxType::TEN_DIAMOND, false);
}

void TreasureBoxUIController::Start()
{
    boxItemList = Kelto::New<Objects>();
    auto* grid = boxContainer != nullptr ? boxContainer->GetComponent<vask::widgets::UIGrid>() : nullptr;
    // The template itself becomes the first item and is already set up as GOLD when the others are
    // cloned from it. GOLD must stay first: Init changes neither its cost icon nor its time label,
    // so the clones start from the prefab's state.
    for (TreasureBoxType type : {TreasureBoxType::GOLD, TreasureBoxType::DIAMOND, TreasureBoxType::TEN_DIAMOND})
    {
        GameObject* item = boxItem;
        if (boxItemList->get_Count() > 0)
        {
            item = ZuvLudraUtil::Clone(boxItem);
            item->get_transform()->set_parent(boxContainer != nullptr ? boxContainer->get_transform() : nullptr);
            // Changing the parent can alter the local scale, so it is put back to 1 before the
            // grid lays the items out.
            item->get_transform()->set_localScale(Vector3(1, 1, 1));
        }
        Kelto::NotNull(item->GetComponent<TreasureBoxItemController>())->Init(type);
        boxItemList->Add(item);
    }
    // Laid out once all three items hang under the container, or the later ones would have no
    // place.
    if (grid != nullptr)
        grid->Reposition();
    SetOnClick(closeBtn, Click::Bind<&TreasureBoxUIController::CloseBtnHandler>(this));
    SetOnClick(diamondAddBtn, Click::Bind<&TreasureBoxUIController::DiamondAddBtnClickHandler>(this));
    SetOnClick(coinAddBtn, Click::Bind<&TreasureBoxUIController::CoinAddBtnClickHandler>(this));
}

// Setting changed makes a screen that is shown again catch up with whatever happened while it was
// not listening.
void TreasureBoxUIController::OnEnable()
{
    Listen(true);
    changed = true;
}

void TreasureBoxUIController::OnDisable()
{
    Listen(false);
}

// Binds new delegates on each call, also for removal, so Remove depends on handlers being equal by
// target and method, not by pointer. OnEnable and OnDisable must stay paired, or a handler would
// be added twice or outlive the screen.
void TreasureBoxUIController::Listen(bool on)
{
    auto* resource = MainEvents::E<ResourceChangedArgs*>::Handler::Bind<&TreasureBoxUIController::ResourceChangedHandler>(this);
    auto* boxes = TreasureBoxEvents::E::Handler::Bind<&TreasureBoxUIController::TreasureBoxOwnerChangedHandler>(this);
    if (on)
    {
        MainEvents::get_INS()->onResourceChanged->Add(resource);
        TreasureBoxEvents::get_INS()->onTreasureBoxOwnerChanged->Add(boxes);
        return;
    }
    MainEvents::get_INS()->onResourceChanged->Remove(resource);
    TreasureBoxEvents::get_INS()->onTreasureBoxOwnerChanged->Remove(boxes);
}

// However many changes arrive between two frames, they cost one redraw. The list is tested for
// null because it is made in Start.
void TreasureBoxUIController::Update()
{
    if (!changed)
        return;
    changed = false;
    Write(diamondNumLabel, std::to_string(Held(ResourcesType::DIAMOND)));
    Write(coinNumLabel, std::to_string(Held(ResourcesType::COIN)));
    for (int32_t i = 0; boxItemList != nullptr && i < boxItemList->get_Count(); ++i)
        Kelto::NotNull(boxItemList->get_Item(i)->GetComponent<TreasureBoxItemController>())->UpdateByData();
}

void TreasureBoxUIController::CloseBtnHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_RETURN());
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(ViewKeys::TREASURE_BOX_VIEW));
}

void TreasureBoxUIController::DiamondAddBtnClickHandler(GameObject*)
{
    OpenVip();
}

void TreasureBoxUIController::CoinAddBtnClickHandler(GameObject*)
{
    BuyCoins();
}

// Keeps the award to draw and leaves the drawing to the next Update. When the receive info is
// marked Called and names this same fighter, a new Award of soul stones takes its place; the
// number comes from the fighter's initial stars. The award in the owner's list stays unchanged.
void BoxAwardItemController::UpdateByData(Award* value, fighter::FighterReceiveInfo* receive)
{
    award = Kelto::NotNull(value);
    if (receive != nullptr && value->IsFighter() && receive->get_Called())
    {
        auto* row = DomainUtil::GetModel<fighter::FighterModel>(value->get_ItemID());
        // A row without soul stones keeps the fighter as it is.
        if (row != nullptr && receive->get_ItemID() == row->get_ItemID() && row->get_SoulStoneAlias() != nullptr)
            award = Kelto::New<Award>(row->get_SoulStoneAlias(), fighter::FighterOwner::GetFighter2ChipNum(row->get_InitStar()));
    }
    changed = true;
}

// Tells whether the red point is due: the award must be goods of type EQUIP or WARE, and a fighter
// the player owns must be satisfied by it.
bool BoxAwardItemController::CanWear()
{
    if (!award->IsGoods())
        return false;
    auto* row = DomainUtil::GetModel<package::GoodsModel>(award->get_ItemID());
    const package::GoodsType type = row->GetGoodsType();
    if (type != package::GoodsType::EQUIP && type != package::GoodsType::WARE)
        return false;
    auto* roster = DomainUtil::GD<fighter::FighterOwner>();
    package::GoodsModel::Texts* wearers = row->GetFighterAliasHashList();
    for (int32_t i = 0; roster != nullptr && wearers != nullptr && i < wearers->get_Count(); ++i)
    {
        auto* wearer = DomainUtil::GetModel<basal::domain::ItemModel>(wearers->get_Item(i));
        if (wearer == nullptr || !roster->HasFighter(wearer->get_ItemID()))
            continue;
        // The first owned wearer settles the answer. If the list is A, B, C and the player has B
        // and C, B alone is asked.
        return roster->GetFighter(wearer->get_ItemID())->EquipSatisfy(award->get_ItemID());
    }
    return false;
}

void BoxAwardItemController::Update()
{
    if (!changed)
        return;
    // Awards that are not goods, such as fighters, keep the default frame and colour 0; goods take
    // both from their quality.
    std::string frame = L::kTreasureAwardDefaultFrame;
    ZuvColor color = static_cast<ZuvColor>(0);
    if (award->IsGoods())
    {
        const basal::domain::Quality quality = DomainUtil::GetModel<package::GoodsModel>(award->get_ItemID())->GetQuality();
        frame = util::Enums::GetName(quality)->ToLowerInvariant()->ToUTF8();
        color = basal::domain::Qualitys::GetZuvColor(quality);
    }
    SetShown(redPoint, CanWear());
    // Items are reused between draws, so the icon of the last award goes back to the storage
    // before a new one is fetched. It is switched off first, and the field is cleared so that a
    // failed fetch cannot leave a returned icon in use.
    if (icon != nullptr && LudraEngine::Object::op_Implicit(icon))
    {
        icon->SetActive(false);
        if (basal::AssetStorage* storage = Zuv::get_AS())
            storage->Back(icon);
    }
    icon = nullptr;
    auto* place = iconContainer != nullptr ? iconContainer->GetComponent<vask::widgets::UIWidget>() : nullptr;
    if (main::IconManager* icons = Zuv::IconManager; icons != nullptr && place != nullptr)
    {
        // The container's widget gives the icon its size and depth, so the prefab decides the
        // layout; without that widget no icon is made.
        icon = icons->GetUIIcon(award->get_ItemID(), place->get_width(), place->get_height(), place->get_depth());
        if (icon != nullptr)
            ZuvLudraUtil::AddChildAndReset(icon, iconContainer);
    }
    SetSprite(bg, L::kTreasureAwardFramePrefix + frame);
    Write(nameLabel, award->get_Name(), color);
    Write(numLabel, std::to_string(award->get_Num()));
    changed = false;
}

void BoxAwardItemController::OnClick()
{
    if (award != nullptr)
        main::ToolTipsManager::GetInstance()->ShowTips(award->get_ItemID(), Kelto::Str(""));
}

// Fills the list of resting places once; later constructions find it ready. Awards go row by row:
// index 0 lands at (-370, 190), index 4 at (370, 190), index 5 at (-370, 30) and index 9 at (370,
// 30). ShowTenAward reads it by index, so kMaxShown must not exceed these ten places.
void TreasureBoxAwardUIController::Ctor()
{
    if (TEN_POSITION_LIST != nullptr)
        return;
    TEN_POSITION_LIST = Kelto::New<Positions>();
    for (float y : {190.0f, 30.0f})
        for (float x : {-370.0f, -185.0f, 0.0f, 185.0f, 370.0f})
            TEN_POSITION_LIST->Add(Vector3(x, y, 0));
}

void TreasureBoxAwardUIController::Start()
{
    owner = DomainUtil::GD<TreasureBoxOwner>();
    tenAwardItemList = Kelto::New<Objects>();
    SetOnClick(sureBtn, Click::Bind<&TreasureBoxAwardUIController::SureBtnClickHandler>(this));
    SetOnClick(buyBtn, Click::Bind<&TreasureBoxAwardUIController::BuyBtnClickHandler>(this));
    SetOnClick(buyGoldBtn, Click::Bind<&TreasureBoxAwardUIController::BuyBtnClickHandler>(this));
    SetOnClick(buyTenGoldBtn, Click::Bind<&TreasureBoxAwardUIController::BuyTenGoldClickHandler>(this));
    SetOnClick(coinAddBtn, Click::Bind<&TreasureBoxAwardUIController::CoinAddBtnClickHandler>(this));
    SetOnClick(diamondAddBtn, Click::Bind<&TreasureBoxAwardUIController::DiamondAddBtnClickHandler>(this));
}

// Each showing is a new reveal: index returns to the first award, and changed makes the next
// Update start the sequence.
void TreasureBoxAwardUIController::OnEnable()
{
    PlaySound(ZuvAudioName::TREASURE_OPENBOX());
    changed = true;
    index = 0;
}

// Null means that the owner does not know the opened box yet; Redraw then shows a cost of 0.
TreasureBoxImpl* TreasureBoxAwardUIController::Box()
{
    if (owner == nullptr)
        owner = DomainUtil::GD<TreasureBoxOwner>();
    TreasureBoxOwner* boxes = Kelto::NotNull(owner.Get());
    return boxes->HasBox(boxes->OpenBoxType) ? boxes->GetBoxByType(boxes->OpenBoxType) : nullptr;
}

// The number of awards the reveal works with: 0 without an owner or a list, and at most kMaxShown.
// The steps below must count with this and not with the list, or they would run past the resting
// places.
int32_t TreasureBoxAwardUIController::ShownCount()
{
    TreasureBoxOwner* boxes = owner != nullptr ? owner.Get() : DomainUtil::GD<TreasureBoxOwner>();
    const int32_t n = boxes != nullptr && boxes->Awards != nullptr ? boxes->Awards->get_Count() : 0;
    return n < kMaxShown ? n : kMaxShown;
}

// Checks nothing itself: i must be below ShownCount, which also implies that the list exists.
Award* TreasureBoxAwardUIController::AwardAt(int32_t i)
{
    return owner->Awards->get_Item(i);
}

// Runs once for each time changed is set, and then both redraws the texts and starts the reveal
// from its beginning.
void TreasureBoxAwardUIController::Update()
{
    if (!changed)
        return;
    changed = false;
    Redraw();
    const int32_t n = owner->Awards != nullptr ? owner->Awards->get_Count() : 0;
    if (n > kMaxShown)
        LudraEngine::Debug::LogWarning(Kelto::Str("A draw brought " + std::to_string(n) + " awards; the first " +
                                                  std::to_string(kMaxShown) + " are shown"));
    SetShown(boxIcon, true);
    // The same angle at which Shake begins its first swing, so the box does not jump on the first
    // frame.
    if (boxIcon != nullptr)
        boxIcon->get_transform()->set_localEulerAngles(Vector3(0, 0, -kShakeDegrees));
    // Must come before the new fibre: it cuts what is left of an earlier reveal and zeroes the
    // ids, which would otherwise be overwritten and lost.
    StopSequence();
    shakeID = Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(Shake()));
}

void TreasureBoxAwardUIController::Redraw()
{
    Write(diamondNumLabel, std::to_string(Held(ResourcesType::DIAMOND)));
    Write(coinNumLabel, std::to_string(Held(ResourcesType::COIN)));
    const TreasureBoxType kind = Kelto::NotNull(owner.Get())->OpenBoxType;
    SetSprite(boxIcon, L::kTreasureAwardBoxPrefix + LowerName(kind));
    SetSprite(openBoxIcon, L::kTreasureAwardOpenBoxPrefix + LowerName(kind));
    TreasureBoxImpl* box = Box();
    // A box or a cost that is missing is written as 0 instead of stopping the redraw.
    const auto costOf = [](TreasureBoxImpl* of) {
        basal::domain::DemandResult* cost = of != nullptr ? of->get_FirstNormalCost() : nullptr;
        return std::to_string(cost != nullptr ? cost->GetExpectValue() : 0);
    };
    // GOLD has its own group of buttons, with a single and a ten-draw price. The other kinds share
    // the diamond group.
    const bool gold = kind == TreasureBoxType::GOLD;
    SetShown(buyGoldBox, gold);
    SetShown(buyDiamondBox, !gold);
    if (!gold)
        Write(diamondCostLabel, costOf(box));
    else
    {
        Write(goldCostLabel, costOf(box));
        const bool ten = owner->HasBox(TreasureBoxType::TEN_GOLD);
        SetShown(tenGoldCostLabel, ten);
        if (ten)
            Write(tenGoldCostLabel, costOf(owner->GetBoxByType(TreasureBoxType::TEN_GOLD)));
    }
    // Stays empty for kinds other than DIAMOND and is written all the same, which clears the text
    // of an earlier draw. For DIAMOND, NeedTimes 1 or more is told as a coloured number, and 0
    // takes the text for a sure draw.
    std::string line;
    if (kind == TreasureBoxType::DIAMOND && box != nullptr)
        line = box->get_NeedTimes() >= 1
                   ? L::kTreasureAwardNeedLead +
                         ZuvLudraUtil::GetAndSetColorStr(System::Int32::ToString(box->get_NeedTimes()), static_cast<ZuvColor>(7))
                             ->ToUTF8() +
                         L::kTreasureAwardNeedTail
                   : L::kTreasureAwardNextIsSure;
    Write(infoLabel, line);
}

Kelto::Enumerator TreasureBoxAwardUIController::Shake()
{
    // The fibre outlives this call, so it holds its own reference to the screen across the yields.
    Kelto::Ref<TreasureBoxAwardUIController> self = this;
    // Each swing runs back the way the last came, on the clock the tweens
    // keep, so that the reveal's later steps keep their times.
    float elapsed = 0;
    const float total = kShakeLoops * kShakeSeconds;
    while (elapsed < total)
    {
        co_yield nullptr;
        elapsed += LudraEngine::Time::get_unscaledDeltaTime();
        // Runs from 0 to 2 over one swing there and back. At 0 the angle is -kShakeDegrees, at 0.5
        // it is 0, at 1 it is +kShakeDegrees, at 1.5 it is 0 again. The last frame is set to
        // -kShakeDegrees whatever the clock says.
        const float into = std::fmod(elapsed, 2 * kShakeSeconds) / kShakeSeconds;
        const float angle = into <= 1 ? -kShakeDegrees + 2 * kShakeDegrees * into : kShakeDegrees - 2 * kShakeDegrees * (into - 1);
        GameObject* box = self->boxIcon;
        if (box != nullptr && LudraEngine::Object::op_Implicit(box))
            box->get_transform()->set_localEulerAngles(Vector3(0, 0, elapsed < total ? angle : -kShakeDegrees));
    }
    // Cleared before the next step, so that StopSequence does not try to stop a fibre that is
    // already at its end.
    self->shakeID = 0;
    self->ShowBoxIconComplete();
}

// Swaps the closed box for the open one and moves it from y 0 to kOpenY after kOpenDelay. Without
// an open box icon there is nothing to move, and the chain goes straight on to the awards.
void TreasureBoxAwardUIController::ShowBoxIconComplete()
{
    SetShown(boxIcon, false);
    SetShown(boxIconAnime, true);
    SetShown(openBoxIcon, true);
    if (openBoxIcon == nullptr)
        return ShowOpenBoxIconComplete(nullptr);
    // The icon still stands at kOpenY after an earlier reveal, so the start is set anew.
    Vector3 at = openBoxIcon->get_transform()->get_localPosition();
    at.y = 0;
    openBoxIcon->get_transform()->set_localPosition(at);
    at.y = kOpenY;
    Tween* args = Tween::Make(Kelto::Str(L::kTweenKitPosition), at)
                      ->SetEase(TweenKit::TweenEase::Linear)
                      ->SetDelay(kOpenDelay)
                      ->SetOnComplete(Tween::Complete::Bind<&TreasureBoxAwardUIController::ShowOpenBoxIconComplete>(this));
    tween = TweenKit::Tweens::Start(openBoxIcon, kOpenSeconds, args);
    // The tween has no start callback: the effect goes when the move starts.
    openStartID = Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(OpenStart()));
}

// Waits as long as the tween's delay; the two must use the same constant to stay in step.
Kelto::Enumerator TreasureBoxAwardUIController::OpenStart()
{
    Kelto::Ref<TreasureBoxAwardUIController> self = this;
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(kOpenDelay);
    self->ShowOpenBoxIconStart();
}

void TreasureBoxAwardUIController::ShowOpenBoxIconStart()
{
    openStartID = 0;
    SetShown(boxIconAnime, false);
}

// The event is not used, which is why ShowBoxIconComplete may pass null.
void TreasureBoxAwardUIController::ShowOpenBoxIconComplete(TweenKit::TweenEvent*)
{
    tween = nullptr;
    SetShown(openBoxIconAnime, true);
    const int32_t n = ShownCount();
    // A draw without awards has nothing to fly in.
    if (n == 0)
        return Finish();
    // When the first award is a fighter to be presented, the chain rests here and ViewCloseHandler
    // takes it up again.
    if (ShowFighterAnime(AwardAt(0)))
        return;
    if (n == 1)
        ShowOneAward();
    else
        ShowTenAward();
}

// The clones are kept by the callers and shown again in later draws, so one is made only when
// there are too few.
GameObject* TreasureBoxAwardUIController::NewAwardObject()
{
    GameObject* made = ZuvLudraUtil::Clone(awardItem);
    ZuvLudraUtil::AddChildAndReset(made, get_gameObject());
    return made;
}

// Reuses the one item and puts it back at kOpenY, since the last draw left it at kOneAwardY. The
// info it passes on is what ShowFighterAnime last fetched.
void TreasureBoxAwardUIController::ShowOneAward()
{
    if (oneAwardItem == nullptr)
        oneAwardItem = NewAwardObject();
    oneAwardItem->SetActive(true);
    Kelto::NotNull(oneAwardItem->GetComponent<BoxAwardItemController>())->UpdateByData(AwardAt(0), info);
    Vector3 at = oneAwardItem->get_transform()->get_localPosition();
    at.y = kOpenY;
    oneAwardItem->get_transform()->set_localPosition(at);
    at.y = kOneAwardY;
    tween = MoveTo(oneAwardItem, at, kAwardSeconds, Tween::Complete::Bind<&TreasureBoxAwardUIController::ShowOneAwardComplete>(this));
}

void TreasureBoxAwardUIController::ShowOneAwardComplete(TweenKit::TweenEvent*)
{
    tween = nullptr;
    Finish();
}

// Shows a single award, the one at index, for draws of two or more; its completion advances index
// and calls again. With three awards it runs for 0, 1 and 2, then index 3 equals the count and
// Finish follows.
void TreasureBoxAwardUIController::ShowTenAward()
{
    if (index >= ShownCount())
        return;
    GameObject* item = nullptr;
    // Since index climbs by one from 0, it is at most the list's count, and a new item always
    // lands at its own index.
    if (index < tenAwardItemList->get_Count())
        item = tenAwardItemList->get_Item(index);
    else
    {
        item = NewAwardObject();
        tenAwardItemList->Add(item);
    }
    item->SetActive(true);
    const float z = item->get_transform()->get_localPosition().z;
    item->get_transform()->set_localPosition(Vector3(0, kOpenY, z));
    Kelto::NotNull(item->GetComponent<BoxAwardItemController>())->UpdateByData(AwardAt(index), info);
    tween = MoveTo(item, TEN_POSITION_LIST->get_Item(index), kAwardSeconds,
                   Tween::Complete::Bind<&TreasureBoxAwardUIController::ShowTenAwardComplete>(this));
}

void TreasureBoxAwardUIController::ShowTenAwardComplete(TweenKit::TweenEvent*)
{
    tween = nullptr;
    ++index;
    const int32_t n = ShownCount();
    if (index < n)
    {
        // index has already moved on, so if a fighter's view opens now, its closing resumes with
        // this same award.
        if (!ShowFighterAnime(AwardAt(index)))
            ShowTenAward();
        return;
    }
    Finish();
}

// The end of each path through the reveal. The buttons appear only here, so a new draw cannot be
// bought from this screen while awards are still flying in.
void TreasureBoxAwardUIController::Finish()
{
    SetShown(operationContainer, true);
    SetShown(infoLabel, true);
}

// True means that the view was opened and the caller must stop; ViewCloseHandler goes on later.
// info is fetched anew on each call, also when the answer is false, because the award items are
// given it afterwards.
bool TreasureBoxAwardUIController::ShowFighterAnime(Award* award)
{
    info = fighter::FighterReceiveManager::Create()->get_CurFighterReceiveInfo();
    if (info == nullptr || award == nullptr || !award->IsFighter() || award->get_ItemID() != info->get_ItemID())
        return false;
    Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(ViewKeys::FIGHTER_RECEIVE_VIEW), nullptr);
    ListenToClose(true);
    return true;
}

// The flag keeps the handler from being added twice, and lets StopSequence ask for removal without
// knowing whether it was there.
void TreasureBoxAwardUIController::ListenToClose(bool on)
{
    if (on == listeningToClose)
        return;
    listeningToClose = on;
    auto* closed = basal::ViewEvents::ArgsEvent::Handler::Bind<&TreasureBoxAwardUIController::ViewCloseHandler>(this);
    if (on)
        basal::ViewEvents::get_Instance()->onClosed->Add(closed);
    else
        basal::ViewEvents::get_Instance()->onClosed->Remove(closed);
}

// Hears the closing of every view, so others are filtered out by key. Listening ends before the
// reveal resumes, so one closing continues it once.
void TreasureBoxAwardUIController::ViewCloseHandler(ViewInfo* e)
{
    basal::View* view = Kelto::NotNull(e)->Sender;
    if (view == nullptr || view->get_Key()->ToUTF8() != ViewKeys::FIGHTER_RECEIVE_VIEW)
        return;
    ListenToClose(false);
    if (ShownCount() == 1)
        ShowOneAward();
    else
        ShowTenAward();
}

// Cuts the reveal wherever it stands: in the shake, the wait for the opening, a move, or behind
// the fighter's view. The fields are cleared as well, so a second call finds nothing to stop.
void TreasureBoxAwardUIController::StopSequence()
{
    if (shakeID != 0)
        Zuv::StopFiber(shakeID);
    if (openStartID != 0)
        Zuv::StopFiber(openStartID);
    if (tween != nullptr)
        TweenKit::Tweens::Kill(tween);
    shakeID = 0;
    openStartID = 0;
    tween = nullptr;
    ListenToClose(false);
}

void TreasureBoxAwardUIController::OnDisable()
{
    // Nothing of the sequence may reach the screen once it has gone.
    StopSequence();
    SetShown(openBoxIcon, false);
    SetShown(openBoxIconAnime, false);
    if (oneAwardItem != nullptr)
        SetShown(oneAwardItem, false);
    // The items stay in the list for reuse and must be hidden here: after a draw of ten, a draw of
    // three would otherwise show seven old awards.
    for (int32_t i = 0; tenAwardItemList != nullptr && i < tenAwardItemList->get_Count(); ++i)
        SetShown(tenAwardItemList->get_Item(i), false);
    SetShown(operationContainer, false);
    SetShown(infoLabel, false);
}

void TreasureBoxAwardUIController::SureBtnClickHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    CloseAwardView();
}

// Repeats the draw of the opened type, here always as a paid one. For ten diamonds the screen
// stays open behind the question, and BuyTenDiamondCallback closes it on consent.
void TreasureBoxAwardUIController::BuyBtnClickHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    const TreasureBoxType kind = Kelto::NotNull(owner.Get())->OpenBoxType;
    if (kind == TreasureBoxType::TEN_DIAMOND)
        return AskTenDiamonds(Kelto::Delegate<void()>::Bind<&TreasureBoxAwardUIController::BuyTenDiamondCallback>(this));
    SendOpenBox(kind, false);
    CloseAwardView();
}

void TreasureBoxAwardUIController::BuyTenDiamondCallback()
{
    SendOpenBox(Kelto::NotNull(owner.Get())->OpenBoxType, false);
    CloseAwardView();
}

// Sent without a question, unlike the ten-diamond draw. OpenBoxType is left as it is.
void TreasureBoxAwardUIController::BuyTenGoldClickHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    SendOpenBox(TreasureBoxType::TEN_GOLD, false);
    CloseAwardView();
}

// The pop-up's prefab is loaded first and opened from the callback, so nothing shows if there is
// no storage.
void TreasureBoxAwardUIController::CoinAddBtnClickHandler(GameObject*)
{
    using Loaded = basal::CallbackNoState<GameObject*>;
    if (basal::AssetStorage* storage = Zuv::get_AS())
        storage->Load<GameObject>(main::MainAssetBundleName::BOX_UI(), Kelto::Str(L::kBoxBuyCoinPrefab),
                                  Kelto::New<Loaded>(Loaded::One::Bind<&TreasureBoxAwardUIController::LoadBuyCoinBoxCallback>(this)));
}

// A load that yields no usable object ends here without a message.
void TreasureBoxAwardUIController::LoadBuyCoinBoxCallback(GameObject* box)
{
    if (box == nullptr || !LudraEngine::Object::op_Implicit(box))
        return;
    MainEvents::get_INS()->onRequestPopBoxOpen->Trigger(box, RequestPopBoxOpenArgs::Create(1, box));
}

// The award screen is closed before the VIP view opens, whereas the box screen stays open under
// it.
void TreasureBoxAwardUIController::DiamondAddBtnClickHandler(GameObject*)
{
    CloseAwardView();
    OpenVip();
}
}  // namespace vask::zuv::treasurebox

// These stand outside the namespace, so each controller is given by its full name.
KELTO_DEFINE(vask::zuv::treasurebox::TreasureBoxItemController)
KELTO_DEFINE(vask::zuv::treasurebox::TreasureBoxUIController)
KELTO_DEFINE(vask::zuv::treasurebox::BoxAwardItemController)
KELTO_DEFINE(vask::zuv::treasurebox::TreasureBoxAwardUIController)
