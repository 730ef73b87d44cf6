/*
 * Turns mail replies from the game server into the client's mailbox copy and tells the rest of the
 * game about the change through events. MailConfig wires it up: domain owners, reply handler, red
 * dot check, view and event handler. A new-mail block in some other reply triggers OnNewMail,
 * MailEventHandler then requests the mailbox, and MailSOHandler takes the answer, refills the
 * MailOwner and triggers OnMailOwnerChange. MailEvents is one shared instance, and the MailOwner
 * is looked up through DomainUtil at each use, so LoadDomains must have registered it before a
 * mailbox reply or a reminder is applied.
 */
#include "vask/zuv/mail/MailModule.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/dto/AwardListDTO.h"
#include "vask/dto/GainAllMailResultDTO.h"
#include "vask/dto/MailBoxDTO.h"
#include "vask/dto/MailDTO.h"
#include "vask/dto/NewMailDTO.h"
#include "vask/dto/RemindDTO.h"
#include "vask/dto/WithAlterDTO.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/DTOHandler.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/contentTip/ContentTip.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/mail/ZuvMailLiterals.h"
#include "vask/zuv/mission/MissionGoodsReward.h"
#include "vask/zuv/modules/manor/ManorTypes.h"

namespace vask::zuv::mail
{
namespace L = LudraLiterals;
using basal::ViewKeys;
using basal::domain::DomainUtil;
using MailService = server::MailService;

namespace
{
// TArgs sets the type of the arguments the event carries, and the name only labels it: "OnNewMail"
// gives an event named "MailEvents.OnNewMail".
template <class TArgs>
MailEvents::E<TArgs>* Named(const char* name)
{
    // Appended, not concatenated: GCC 12's bounds warning at -O2 misreads the
    // buffer of a concatenation that starts from a temporary.
    std::string full = "MailEvents.";
    full += name;
    return Kelto::New<MailEvents::E<TArgs>>(Kelto::Str(full));
}

// Copies one server record into a new domain mail. The record must not be null; MailBoxDTOHandler
// skips null entries before calling this.
Mail* ToMail(dto::MailDTO* record)
{
    auto* mail = Kelto::New<Mail>();
    mail->MailID = record->get_mailID();
    mail->ContentType = static_cast<main::TextContentType>(record->get_contentType());
    mail->title = record->get_title();
    mail->content = record->get_content();
    // The server's number is cast without a range check, so code that reads Status must cope with
    // a number it does not know.
    mail->Status = static_cast<MailStatus>(record->get_mailState());
    mail->SendTime = record->get_time();
    mail->ExistTime = record->get_existTime();
    mail->IsGained = record->get_gained();
    mail->Appendix = basal::domain::AwardList::Create(record->get_appendix());
    // Reads the ContentType set above, so it has to stay after that assignment: the type decides
    // how the attribute record is turned into parameters.
    mail->ParamList = MailSOHandler::GetMailParamList(record->get_attributeList(), mail->ContentType);
    return mail;
}
}  // namespace

System::String* MailAssetBundleName::get_MAIL()
{
    return Kelto::Str(L::kMailBundle);
}

MailEventArgs* MailEventArgs::Create(Mail* value)
{
    return Kelto::New<MailEventArgs>(value);
}

// All three events are created together with the instance, because callers use them straight from
// get_INS() without a null check.
void MailEvents::Ctor()
{
    OnMailOwnerChange = Named<vask::core::EventArgs*>("OnMailOwnerChange");
    OnNewMail = Named<vask::core::EventArgs*>("OnNewMail");
    OnReadMail = Named<MailEventArgs*>("OnReadMail");
}

MailEvents* MailEvents::get_INS()
{
    // Created at the first use and kept in INS, so those who subscribe and those who trigger meet
    // on the same event objects, whichever comes first.
    if (INS == nullptr)
        INS = Kelto::New<MailEvents>();
    return INS;
}

void MailConfig::LoadDomains(DomainPhase::Registration* registration)
{
    // Declared outside the try so that the fallback in the catch can fill it; by the time of
    // registration it points to one owner or the other.
    MailModelOwner* models = nullptr;
    try
    {
        models = Kelto::New<MailModelOwner>();
    }
    catch (const Kelto::ScriptThrow& e)
    {
        LudraEngine::Debug::LogException(e.Get());
        LudraEngine::Debug::LogError(Kelto::Str(std::string("mail: the template table ") + L::kMailTemplateTableName +
                                                " cannot be read; mails show their own texts"));
        // The constructor that takes rows is given an empty list here, so no table is read a
        // second time. Only a script exception leads here; another kind of C++ exception passes
        // through.
        models = Kelto::New<MailModelOwner>(Kelto::New<MailModelOwner::Rows>());
    }
    DomainPhase::Register(registration, models);
    // Registered even when the template table failed, since GetMailOwner raises without a mailbox
    // owner.
    DomainPhase::Register(registration, Kelto::New<MailOwner>());
}

void MailConfig::InstallContentTip()
{
    using contentTip::ZuvContentTipTypes;
    // The owner is looked up at each check instead of being captured, so the check may be
    // installed before the owner exists. Without an owner there is no red dot.
    ZuvContentTipTypes::GetCheckMap()->set_Item(contentTip::ContentTipType::MAIL, ZuvContentTipTypes::Check::FromLambda([]() {
        MailOwner* owner = DomainUtil::GD<MailOwner>();
        return owner != nullptr && owner->IsShowTip();
    }));
}

void MailConfig::InstallAlterStep()
{
    // The step sees messages of many kinds. One that is null or not a WithAlterDTO makes the cast
    // give null and is passed over, as is one whose new-mail block is null. Mailbox replies are
    // left out because a GetMailList reply with such a block could otherwise ask for the list
    // again, and its reply once more.
    main::DTOHandler::SetStep(kNewMailStep, main::DTOHandler::Step::FromLambda([](System::Object* message) {
        auto* block = dynamic_cast<dto::WithAlterDTO*>(message);
        // A mailbox reply is the mailbox already.
        if (block == nullptr || block->get__newMail() == nullptr || dynamic_cast<dto::MailBoxDTO*>(message) != nullptr ||
            dynamic_cast<dto::GainAllMailResultDTO*>(message) != nullptr)
            return;
        // The block goes along as the sender and there are no arguments, so a listener must not
        // count on arguments being present.
        MailEvents::get_INS()->OnNewMail->Trigger(block->get__newMail(), nullptr);
    }));
}

void MailConfig::ConfigEventHandler()
{
    Config::ConfigEventHandler();
    Zuv::AddEventHandler(Kelto::New<MailEventHandler>());
}

basal::Config::Steps* MailConfig::ConfigDomainAsync()
{
    Config::ConfigDomainAsync();
    // LoadDomains is not called directly: it is handed over as the loader, and the caller receives
    // the steps that DomainPhase::Run returns.
    return DomainPhase::Run(DomainPhase::Loader::FromLambda(&LoadDomains));
}

void MailConfig::ConfigSOHandler()
{
    Config::ConfigSOHandler();
    // The server must exist by now; NotNull stops the setup here otherwise.
    Kelto::NotNull(Zuv::get_Server())->AddSOHandler(Kelto::New<MailSOHandler>());
    InstallContentTip();
    InstallAlterStep();
}

void MailConfig::ConfigView()
{
    Config::ConfigView();
    // The same key is used by BuildingClickHandler to open the view and by ViewLoadedHandler to
    // recognise it, so a change must reach all three places.
    auto* view = Kelto::New<basal::View>(Kelto::Str(ViewKeys::MAIL_VIEW),
                                         Kelto::New<basal::PrefabViewRootLoader>(MailAssetBundleName::get_MAIL(),
                                                                                 Kelto::Str(L::kMailPanelPrefab)),
                                         basal::ViewType::PANEL);
    view->SetAttr(Kelto::Str(basal::ViewAttrKeys::NO_BG), Kelto::Box(true));
    Kelto::NotNull(Zuv::get_ViewManager())->Register(view);
}

// Until this has run, a triggered OnNewMail leads to no request, because nothing in the module
// listens to it.
void MailEventHandler::AfterAdded()
{
    ZuvEventHandler::AfterAdded();
    manor::ManorEvents::get_INS()->onBuildingClick->Add(
        manor::ManorEvents::E<manor::BuildingClickArgs*>::Handler::Bind<&MailEventHandler::BuildingClickHandler>(this));
    basal::ViewEvents::get_Instance()->onViewRootLoaded->Add(
        basal::ViewEvents::ArgsEvent::Handler::Bind<&MailEventHandler::ViewLoadedHandler>(this));
    MailEvents::get_INS()->OnNewMail->Add(
        MailEvents::E<vask::core::EventArgs*>::Handler::Bind<&MailEventHandler::NewMailHandler>(this));
}

void MailEventHandler::BuildingClickHandler(BuildingInfo* info)
{
    // A click without arguments or without a building raises here; a building of another type is
    // simply ignored below.
    manor::BuildingInfo* building = Kelto::NotNull(Kelto::NotNull(Kelto::NotNull(info)->Args)->get_Info());
    if (building->GetBuildingType() == manor::BuildingType::MAIL)
        Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(ViewKeys::MAIL_VIEW), nullptr);
}

void MailEventHandler::ViewLoadedHandler(ViewInfo* info)
{
    // The event is raised for other views too, so everything is checked before use: a missing
    // sender, a missing key, another view's key or a missing root ends the call quietly.
    basal::View* view = Kelto::NotNull(info)->Sender;
    if (view != nullptr && view->get_Key() != nullptr && view->get_Key()->ToUTF8() == ViewKeys::MAIL_VIEW &&
        view->get_ViewRoot() != nullptr)
        basal::ZuvLudraUtil::AddChildAndReset(view->get_ViewRoot(), nullptr);
}

void MailEventHandler::NewMailHandler(MailEvents::E<vask::core::EventArgs*>::Info*)
{
    if (asking)
        return;
    // Set before the request goes out. If the reply callback ran inside the GetMailList call,
    // setting the flag afterwards would leave it true and block later signals.
    asking = true;
    // The handler lives as long as the context that holds it.
    MailEventHandler* self = this;
    // The callback only ends the wait and ignores the response, so a failed reply ends it as well.
    // The mailbox itself is applied by MailSOHandler, which listens for the same operation.
    Kelto::NotNull(Zuv::GetService<MailService>())
        ->GetMailList(basal::ZuvRequest::ResponseCallback::FromLambda([self](basal::ZuvResponse*) { self->asking = false; }));
}

// Listing, reading and claiming one appendix share a handler because each reply body is a whole
// mailbox. Claiming all has its own, since there the mailbox comes wrapped in a result together
// with the awards.
void MailSOHandler::OnInit()
{
    const auto succeed = basal::SOListenType::SUCCEED;
    AddListen(MailService::OPERATION_ID_GetMailList, Callback::Bind<&MailSOHandler::MailBoxRequestHandler>(this), succeed);
    AddListen(MailService::OPERATION_ID_ReadMail, Callback::Bind<&MailSOHandler::MailBoxRequestHandler>(this), succeed);
    AddListen(MailService::OPERATION_ID_GainAppendix, Callback::Bind<&MailSOHandler::MailBoxRequestHandler>(this), succeed);
    AddListen(MailService::OPERATION_ID_GainAllAppendix, Callback::Bind<&MailSOHandler::GainAllAppendixHandler>(this), succeed);
    AddListen(server::PlayerService::OPERATION_ID_CheckRemind, Callback::Bind<&MailSOHandler::RemindHandler>(this), succeed);
}

void MailSOHandler::MailBoxRequestHandler(basal::ZuvResponse* response)
{
    // Checked here too, although the listeners are registered for successful replies, so that a
    // direct call with a failed response leaves the mailbox alone.
    if (!Kelto::NotNull(response)->get_Succeed())
        return;
    // A null body or one of another type fails the cast: it is logged and the old mailbox stays.
    if (auto* mailBox = dynamic_cast<dto::MailBoxDTO*>(response->body.Get()))
        MailBoxDTOHandler(mailBox);
    else
        LudraEngine::Debug::LogWarning(Kelto::Str("mail: a mailbox reply carries no mailbox"));
}

// A null mailbox or a null list counts as an empty one: the old mails are dropped and the change
// is still announced.
void MailSOHandler::MailBoxDTOHandler(dto::MailBoxDTO* mailBox)
{
    MailOwner* owner = GetMailOwner();
    owner->NewMail = false;
    owner->Clear();
    auto* records = mailBox != nullptr ? mailBox->get_mailList() : nullptr;
    for (int32_t i = 0; records != nullptr && i < records->get_Count(); ++i)
        if (dto::MailDTO* record = records->get_Item(i))
            owner->AddMail(ToMail(record));
    // Comes last, so listeners find the complete new list. If a listener raises, the mailbox has
    // already been replaced.
    MailEvents::get_INS()->OnMailOwnerChange->Trigger(this, nullptr);
}

void MailSOHandler::GainAllAppendixHandler(basal::ZuvResponse* response)
{
    if (!Kelto::NotNull(response)->get_Succeed())
        return;
    auto* result = dynamic_cast<dto::GainAllMailResultDTO*>(response->body.Get());
    if (result == nullptr)
    {
        LudraEngine::Debug::LogWarning(Kelto::Str("mail: a claim-all reply carries no result"));
        return;
    }
    // The mailbox is replaced before the awards are looked at, so it is up to date even when no
    // pop-up follows.
    MailBoxDTOHandler(result->get_mailBox());
    basal::domain::AwardList::List* awards = basal::domain::AwardList::Create(result->get_awardList())->GetAwardList();
    // Nothing was left to claim: no pop-up.
    if (awards != nullptr && awards->get_Count() > 0)
        mission::MissionUtil::ShowGoodsReward(Kelto::New<basal::domain::AwardPack>(awards));
}

void MailSOHandler::RemindHandler(basal::ZuvResponse* response)
{
    // The flag is copied either way, so a reminder can clear it as well as set it. A body of
    // another type leaves it as it was.
    auto* remind = dynamic_cast<dto::RemindDTO*>(Kelto::NotNull(response)->body.Get());
    if (remind != nullptr)
        GetMailOwner()->NewMail = remind->get_newMail();
}

Mail::Params* MailSOHandler::GetMailParamList(Attributes* attrDTOList, main::TextContentType type)
{
    auto* params = Kelto::New<Mail::Params>();
    // Only the first record counts: with records for "Bea" and "Cai" the list holds just "Bea". A
    // null list, an empty one or a null first entry gives an empty result, never null.
    dto::TextAttributeDTO* first = attrDTOList != nullptr && attrDTOList->get_Count() > 0 ? attrDTOList->get_Item(0) : nullptr;
    if (first == nullptr)
        return params;
    try
    {
        // The record's key picks the kind of attribute and the mail's type goes along with it. A
        // null result adds nothing.
        main::TextAttributeProcessor::Values* values =
            main::TextParamAttributes::ExtractParamList(static_cast<main::TextParamAttribute>(first->get_key()), first, type);
        for (int32_t i = 0; values != nullptr && i < values->get_Count(); ++i)
            params->Add(values->get_Item(i));
    }
    catch (const Kelto::ScriptThrow&)
    {
        // A record without the data its kind names: the mail's placeholders stay.
        LudraEngine::Debug::LogWarning(Kelto::Str("mail: an attribute record of the kind " + std::to_string(first->get_key()) +
                                                  " lacks its data; the mail shows no parameters"));
        // Drops values added before the failure, so the result is either complete or empty and a
        // text is never half filled.
        params->Clear();
    }
    return params;
}

MailOwner* MailSOHandler::GetMailOwner()
{
    // Unlike the red dot check, which accepts a missing owner, this raises, as a reply cannot be
    // applied without one.
    return Kelto::NotNull(DomainUtil::GD<MailOwner>());
}
}  // namespace vask::zuv::mail

KELTO_DEFINE_NAMED(vask::zuv::mail::MailAssetBundleName, "", "MailAssetBundleName")
KELTO_DEFINE_NAMED(vask::zuv::mail::MailEventArgs, "vask.zuv.mail", "MailEventArgs")
KELTO_DEFINE_NAMED(vask::zuv::mail::MailEvents, "vask.zuv.mail", "MailEvents")
KELTO_DEFINE_NAMED(vask::zuv::mail::MailEventsEx, "vask.zuv.mail", "MailEventsEx")
KELTO_DEFINE_NAMED(vask::zuv::mail::MailConfig, "vask.zuv.mail", "MailConfig")
KELTO_DEFINE_NAMED(vask::zuv::mail::MailEventHandler, "vask.zuv.mail", "MailEventHandler")
KELTO_DEFINE_NAMED(vask::zuv::mail::MailSOHandler, "vask.zuv.mail", "MailSOHandler")
