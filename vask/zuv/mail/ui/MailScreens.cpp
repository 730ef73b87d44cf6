/*
 * Runs the mail view as four cooperating components: the view controller, the list, its rows and
 * the reading panel. A tapped row raises OnReadMail; the view controller answers by asking the
 * server to mark an unread mail and by running the reading panel's fill as a fiber. A claim takes
 * the mail that panel holds, and the reply to it shows the awards. The list redraws when
 * OnMailOwnerChange has set its flag, so rows follow the shared mailbox and not the replies.
 */
#include "vask/zuv/mail/ui/MailScreens.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/widgets/tween/UITweens.h"
#include "vask/zuv/basal/CommonUtil.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/mail/ui/ZuvMailScreensLiterals.h"
#include "vask/zuv/main/commonicon/AwardItemList.h"
#include "vask/zuv/main/commonicon/CommonIconController.h"
#include "vask/zuv/mission/MissionGoodsReward.h"

namespace vask::zuv::mail
{
namespace
{
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using basal::domain::Award;
using basal::domain::DomainUtil;
using basal::domain::ZuvColor;
using LudraEngine::GameObject;
using LudraEngine::Vector3;
using Click = common::ClickHandler;
using common::PlaySound;
using common::SetOnClick;
using common::SetShown;
using Effect = vask::widgets::UILabel::Effect;
using Awards = basal::domain::AwardList::List;

MailOwner* Mailbox()
{
    return Kelto::NotNull(MailSOHandler::GetMailOwner());
}

// Gives a list in every case, so callers can count and loop unchecked. Without an appendix it is a
// fresh one that isn't attached to the mail.
Awards* AwardsOf(Mail* mail)
{
    basal::domain::AwardList* appendix = mail != nullptr ? mail->Appendix : nullptr;
    Awards* list = appendix != nullptr ? appendix->GetAwardList() : nullptr;
    return list != nullptr ? list : Kelto::New<Awards>();
}

// Null text is written as an empty string, so a label doesn't keep the text of the mail shown
// before.
void Write(GameObject* obj, System::String* text, ZuvColor color, Effect effect)
{
    if (obj != nullptr && obj->GetComponent<vask::widgets::UILabel>() != nullptr)
        ZuvLudraUtil::SetLabelText(obj, text != nullptr ? text : static_cast<System::String*>(Kelto::Str("")), color, effect);
}

void WriteKeepingColour(GameObject* obj, System::String* text, Effect effect)
{
    if (obj != nullptr && obj->GetComponent<vask::widgets::UILabel>() != nullptr)
        ZuvLudraUtil::SetLabelText(obj, text != nullptr ? text : static_cast<System::String*>(Kelto::Str("")), effect);
}

int32_t HeightOf(GameObject* obj)
{
    auto* widget = obj != nullptr ? obj->GetComponent<vask::widgets::UIWidget>() : nullptr;
    return widget != nullptr ? widget->get_height() : 0;
}

void MoveY(GameObject* obj, float y)
{
    if (obj == nullptr)
        return;
    LudraEngine::Transform* at = obj->get_transform();
    at->set_localPosition(Vector3(at->get_localPosition().x, y, 0.0f));
}

template <class C>
C* PartOf(GameObject* obj)
{
    return obj != nullptr ? obj->GetComponent<C>() : nullptr;
}
}  // namespace

// --- the view

void MailController::Start()
{
    // Ctor's 1.0 is replaced even when there are no properties; timeGap is 0 then.
    basal::Properties* values = Zuv::GetPValue();
    timeGap = values != nullptr ? values->GetFloat(Kelto::Str(L::kMailTimeGapKey), 0.0f) : 0.0f;
    AddHandler();
}

// Called from Start and not OnEnable, which runs at each opening and would add the OnReadMail
// handler again each time.
void MailController::AddHandler()
{
    SetOnClick(mailPanelCloseBtn, Click::Bind<&MailController::CloseMailPanel>(this));
    SetOnClick(mailReadPanelCloseBtn, Click::Bind<&MailController::CloseMailReadPanel>(this));
    SetOnClick(mailReadPanelConfirmCloseBtn, Click::Bind<&MailController::CloseMailReadPanel>(this));
    SetOnClick(clickBg, Click::Bind<&MailController::CloseMailReadPanel>(this));
    SetOnClick(getRewardBtn, Click::Bind<&MailController::GetMailReward>(this));
    SetOnClick(oneKeyBtn, Click::Bind<&MailController::GetAllMailReward>(this));
    MailEvents::get_INS()->OnReadMail->Add(MailEvents::E<MailEventArgs*>::Handler::Bind<&MailController::ReadMailHandler>(this));
}

void MailController::OnDestroy()
{
    // The delegate is bound anew, so removal relies on delegates with the same target and method
    // comparing equal.
    MailEvents::get_INS()->OnReadMail->Remove(
        MailEvents::E<MailEventArgs*>::Handler::Bind<&MailController::ReadMailHandler>(this));
}

void MailController::OnEnable()
{
    SetShown(mailPanel, true);
    SetShown(mailReadPanel, false);
    // No callback is given: the rows are redrawn on OnMailOwnerChange, not on this reply.
    Kelto::NotNull(Zuv::GetService<server::MailService>())->GetMailList(nullptr);
}

void MailController::OnDisable()
{
    SetShown(mailReadPanel, false);
}

void MailController::ReadMailHandler(ReadInfo* info)
{
    MailEventArgs* args = Kelto::NotNull(info)->Args;
    Mail* mail = args != nullptr ? args->get_Mail() : nullptr;
    if (mail == nullptr)
        return;
    // The panel opens without waiting for the reply. Nothing here marks the mail as read, so until
    // that happens elsewhere another tap sends another request.
    if (!mail->get_Readed())
        Kelto::NotNull(Zuv::GetService<server::MailService>())->ReadMail(mail->MailID, nullptr);
    SetShown(mailReadPanel, true);
    auto* panel = PartOf<MailReadController>(mailReadPanel);
    if (panel == nullptr)
        return;
    // The panel shows one mail: a fill still running for an earlier one
    // stops, or its later frames would write that mail over this one.
    if (readFiber != 0)
        Zuv::StopFiber(readFiber);
    readFiber = Zuv::RunFiber(panel->UpdateMail(mail).Get());
}

void MailController::CloseMailPanel(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLOSEUI());
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(basal::ViewKeys::MAIL_VIEW));
    SetShown(mailPanel, false);
    SetShown(mailReadPanel, false);
}

// GetMailReward calls this too and passes null, so the argument must stay unused.
void MailController::CloseMailReadPanel(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLOSEUI());
    SetShown(mailReadPanel, false);
    SetShown(mailPanel, true);
}

// Claims the mail the reading panel holds. The stack limits are checked before anything is sent,
// so a refused claim leaves the panel open and claimed unchanged.
void MailController::GetMailReward(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_RECEIVE());
    auto* panel = PartOf<MailReadController>(mailReadPanel);
    Mail* mail = panel != nullptr ? panel->get_Mail() : nullptr;
    if (mail == nullptr)
        return;
    Awards* awards = AwardsOf(mail);
    if (ZuvLudraUtil::CheckGoodsUpperBound(awards))
        return ZuvLudraUtil::ShowGoodsUpperBoundTip(awards);
    // Stored before the request goes out, because GainRewardHandler is given only the response and
    // finds the mail here.
    claimed = mail;
    Kelto::NotNull(Zuv::GetService<server::MailService>())
        ->GainAppendix(mail->MailID, server::ResponseCallback::Bind<&MailController::GainRewardHandler>(this));
    CloseMailReadPanel(nullptr);
}

void MailController::GainRewardHandler(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed() || claimed == nullptr)
        return;
    // The claimed mail's awards, not those of whatever mail the reading
    // panel shows by the time the reply comes: the player may have opened
    // another one meanwhile.
    auto* pack = Kelto::New<basal::domain::AwardPack>(AwardsOf(claimed));
    // showReward is static, so a replacement serves every view until it is set back to null.
    if (showReward != nullptr)
        showReward->Invoke(pack);
    else
        mission::MissionUtil::ShowGoodsReward(pack);
}

void MailController::GetAllMailReward(GameObject*)
{
    MailOwner* owner = Mailbox();
    // Claim-all acts while some visible mail is unread; with every mail read
    // it does nothing, even while a read mail still holds its appendix.
    if (!owner->HasUnreadMail())
        return;
    // Only the unclaimed appendices are counted against the stack limits:
    // counting claimed ones (which the claim does not give again) would
    // refuse a claim that fits.

    auto* awards = Kelto::New<Awards>();
    // The same list the rows are built from. The awards are joined so the limits are checked for
    // the whole claim: mails with 3 and 2 awards give one list of 5 entries.
    MailOwner::Mails* shown = owner->GetMailList();
    for (int32_t i = 0; i < shown->get_Count(); ++i)
        if (Mail* mail = shown->get_Item(i); mail->get_HasAward())
            for (int32_t a = 0, n = AwardsOf(mail)->get_Count(); a < n; ++a)
                awards->Add(AwardsOf(mail)->get_Item(a));
    if (ZuvLudraUtil::CheckGoodsUpperBound(awards))
        return ZuvLudraUtil::ShowGoodsUpperBoundTip(awards);
    Kelto::NotNull(Zuv::GetService<server::MailService>())->GainAllAppendix(nullptr);
}

// With both panels active they stand side by side, one alone slides to x 0, and with neither the
// view closes.
void MailController::ChangePositionAndCheckOpen()
{
    const bool list = mailPanel != nullptr && mailPanel->get_activeSelf();
    const bool reading = mailReadPanel != nullptr && mailReadPanel->get_activeSelf();
    if (list && reading)
    {
        auto half = [](GameObject* obj) {
            auto* widget = PartOf<vask::widgets::UIWidget>(obj);
            return (widget != nullptr ? widget->get_width() : 0) / 2;
        };
        // Widths of 400 and 500 give x -210 and 260, which leaves 20 between the edges when each
        // panel is centred on its position.
        LayoutGameObject(mailPanel, -half(mailPanel) - 10, 0.2f);
        LayoutGameObject(mailReadPanel, half(mailReadPanel) + 10, 0.2f);
    }
    else if (!list && !reading)
        Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(basal::ViewKeys::MAIL_VIEW));
    else
        ResetPosition(timeGap);
}

void MailController::ResetPosition(float duration)
{
    LayoutGameObject(mailPanel, 0, duration);
    LayoutGameObject(mailReadPanel, 0, duration);
}

void MailController::LayoutGameObject(GameObject* obj, int32_t x, float duration)
{
    if (obj == nullptr)
        return;
    const Vector3 at = obj->get_transform()->get_localPosition();
    vask::widgets::TweenPosition::Begin(obj, duration, Vector3(static_cast<float>(x), at.y, 0.0f));
}

// --- the list

void MailPanelController::OnEnable()
{
    // Changes made while the list is disabled go unheard, so IsChange is set below to force a
    // rebuild at each enabling.
    MailEvents::get_INS()->OnMailOwnerChange->Add(
        MailEvents::E<vask::core::EventArgs*>::Handler::Bind<&MailPanelController::UpdateHandler>(this));
    if (auto* scroll = PartOf<vask::widgets::UIScrollView>(scrollView))
        scroll->ResetPosition();
    IsChange = true;
    if (Mailbox()->HasUnreadMail())
        PlaySound(main::ZuvAudioName::MAIL_RECEIVE());
}

void MailPanelController::OnDisable()
{
    MailEvents::get_INS()->OnMailOwnerChange->Remove(
        MailEvents::E<vask::core::EventArgs*>::Handler::Bind<&MailPanelController::UpdateHandler>(this));
}

void MailPanelController::Update()
{
    if (!IsChange)
        return;
    // Cleared before the rebuild, so a change raised while the rows are written still counts for
    // the next frame.
    IsChange = false;
    MailOwner* owner = Mailbox();
    MailOwner::Mails* mails = owner->GetMailList();
    const int32_t count = mails->get_Count();
    // The earlier list goes back in for reuse. It may hold more objects than there are mails, so
    // the loop below ends at count.
    itemList = ZuvLudraUtil::GetShowGameObjectList(Kelto::NotNull(mailItem), count, itemList, grid, false);
    if (auto* layout = PartOf<vask::widgets::UIGrid>(grid))
        layout->Reposition();
    for (int32_t i = 0; i < count; ++i)
        if (auto* row = itemList->get_Item(i)->GetComponent<MailMessageController>())
            row->set_Mail(mails->get_Item(i));
    basal::Properties* values = Zuv::GetPValue();
    const int32_t threshold = values != nullptr ? values->GetInt(Kelto::Str(L::kMailScrollThresholdKey), 0) : 0;
    if (auto* scroll = PartOf<vask::widgets::UIScrollView>(scrollView))
    {
        // With a threshold of 5, 6 rows take UpdatePosition and 5 take ResetPosition. Without
        // properties the threshold is 0, so only an empty list is reset.
        if (threshold < count)
            scroll->UpdatePosition();
        else
            scroll->ResetPosition();
    }
    SetShown(oneKeyBtn, owner->HasAward());
}

// --- a row

void MailMessageController::Start()
{
    SetOnClick(get_gameObject(), Click::Bind<&MailMessageController::ReadMessage>(this));
}

void MailMessageController::set_Mail(Mail* value)
{
    mail = value;
    UpdateMail();
}

// Sets the read and the unread marks each time, since a pooled row may carry the opposite state
// from its last mail.
void MailMessageController::UpdateMail()
{
    if (mail == nullptr)
        return;
    const bool read = mail->get_Readed();
    SetShown(unreadBg, !read);
    SetShown(unreadIcon, !read);
    SetShown(readBg, read);
    SetShown(readIcon, read);
    WriteKeepingColour(title, mail->get_Title(), Effect::Shadow);
    WriteKeepingColour(name, MailMessageProcessor::GetSendName(mail), Effect::Shadow);
    WriteKeepingColour(time, basal::CommonUtil::GetTimeTextByFormat_4(mail->SendTime), Effect::Shadow);
}

// Raises an event instead of opening the panel itself, so a row needs no link to MailController.
void MailMessageController::ReadMessage(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    if (mail != nullptr)
        MailEvents::get_INS()->OnReadMail->Trigger(this, MailEventArgs::Create(mail));
}

// --- the reading panel

void MailReadController::Start()
{
    TakeMinHeight();
}

// Must run before the first fill moves name. With content at y 100 and name at 40 it gives 60;
// taken again after name has moved to 30 it would give 70, and the gap would grow with each fill.
// With a label missing, started stays false and a later call tries again.
void MailReadController::TakeMinHeight()
{
    if (started || content == nullptr || name == nullptr)
        return;
    started = true;
    minHeight = static_cast<int32_t>(content->get_transform()->get_localPosition().y - name->get_transform()->get_localPosition().y);
}

Kelto::Enumerator MailReadController::UpdateMail(Mail* value)
{
    // The body resumes in later frames, so a Ref holds the mail meanwhile. The rest reads shown
    // and not the mail field, which set_Mail can change between frames.
    Kelto::Ref<Mail> shown = Kelto::NotNull(value);
    // A fill can begin before Start has run, so the distance is taken here too.
    TakeMinHeight();
    // Set before the first yield, so a claim made while the text is still being filled already
    // means this mail.
    mail = shown.Get();
    if (auto* scroll = PartOf<vask::widgets::UIScrollView>(scrollView))
        scroll->ResetPosition();
    co_yield nullptr;
    Write(title, shown->get_Title(), ZuvColor::YELLOW, Effect::None);
    Write(content, MailMessageProcessor::GetContent(shown.Get()), ZuvColor::BLACK, Effect::None);
    // A frame for the text to measure its height.
    co_yield nullptr;
    Write(name, Kelto::Str(std::string(L::kMailSenderPrefix) + MailMessageProcessor::GetSendName(shown.Get())->ToUTF8()),
          ZuvColor::BLACK, Effect::None);
    // The larger distance wins. With content at y 100, minHeight 60 and a text 40 high, nameY is
    // 100 - 60 - 10 = 30; a text 90 high gives 0.
    const int32_t gap = minHeight > HeightOf(content) ? minHeight : HeightOf(content);
    const float contentY = content != nullptr ? content->get_transform()->get_localPosition().y : 0.0f;
    const float nameY = contentY - static_cast<float>(gap) - 10.0f;
    MoveY(name, nameY);
    // Needs the sender line's height: from nameY 30 and a height of 24 the goods go to -4.
    MoveY(goodsContainer, nameY - static_cast<float>(HeightOf(name)) - 10.0f);
    const bool awarded = shown->get_HasAward();
    SetShown(closePanelBtn, !awarded);
    SetShown(getRewardBtn, awarded);
    SetShown(goodsAwardBg, awarded);
    SetShown(awardTip, awarded);
    SetShown(goodsContainer, awarded);
    // Set even without resources, with an empty pack, so the display doesn't keep those of the
    // mail shown before.
    basal::domain::AwardList* appendix = shown->Appendix;
    if (main::AwardItemListController* resources = awardItemList)
        resources->set_AwardPack(Kelto::New<basal::domain::AwardPack>(
            appendix != nullptr ? appendix->GetAwardByZuvItemType(basal::domain::ZuvItemType::RESOURCES) : Kelto::New<Awards>()));
    Awards* awards = AwardsOf(shown.Get());
    const int32_t count = awards->get_Count();
    if (awardIns != nullptr)
    {
        goodsAwardItemList = ZuvLudraUtil::GetShowGameObjectList(awardIns, count, goodsAwardItemList, grid, false);
        for (int32_t i = 0; i < count; ++i)
        {
            GameObject* icon = goodsAwardItemList->get_Item(i);
            if (auto* shownIcon = icon->GetComponent<main::CommonIconController>())
                shownIcon->UpdateData(awards->get_Item(i));
            icon->get_transform()->set_localScale(Vector3(0.7f, 0.7f, 0.0f));
            icon->SetActive(!shown->IsGained);
        }
    }
    if (auto* layout = PartOf<vask::widgets::UIGrid>(grid))
        layout->Reposition();
    if (auto* scroll = PartOf<vask::widgets::UIScrollView>(goodsScrollView))
        scroll->ResetPosition();
}

// Touches the classes ahead of loading, so the prefab's components can be resolved; a component
// type added to that prefab belongs here too.
void DeclareMailSceneClasses()
{
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::widgets::UIWidget>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UITexture>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UIScrollView>();
    Kelto::ClassOf<main::AwardItemListController>();
    Kelto::ClassOf<main::CommonIconController>();
    Kelto::ClassOf<MailController>();
    Kelto::ClassOf<MailPanelController>();
    Kelto::ClassOf<MailMessageController>();
    Kelto::ClassOf<MailReadController>();
}
}  // namespace vask::zuv::mail

// These stand at global scope with full names, one for each class the header declares with
// KELTO_SCRIPT_CLASS.
KELTO_DEFINE(vask::zuv::mail::MailController)
KELTO_DEFINE(vask::zuv::mail::MailPanelController)
KELTO_DEFINE(vask::zuv::mail::MailMessageController)
KELTO_DEFINE(vask::zuv::mail::MailReadController)
