// The mail module's head: its bundle's name, events, configuration (the
// template table and the mailbox built on a worker while the pipeline
// waits, the reply handler, the mail view), its event handler (the city's
// mail building opens the view; a new-mail signal in any reply but a
// mailbox's asks for the mailbox, one request at a time) and the mailbox
// replies, each replacing the copy whole. The reminder's mail flag and the
// mail red dot's check are installed here too.
#pragma once

#include "vask/dto/TextAttributeDTO.h"
#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/basal/server/SOHandler.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/context/DomainPhase.h"
#include "vask/zuv/context/ZuvEventHandler.h"
#include "vask/zuv/core/Event.h"
#include "vask/zuv/mail/MailDomain.h"
#include "vask/zuv/modules/manor/ManorEvents.h"

namespace dto
{
class MailBoxDTO;
}

namespace vask::zuv::mail
{
class MailAssetBundleName : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, MAIL, ;)
};

class MailEventArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    void Ctor(Mail* value) { mail = value; }
    KELTO_METHOD_DECL(static MailEventArgs*, Create, (Mail * value));
    // The mail tapped.
    KELTO_PROPERTY_DECL(vask::zuv::mail::Mail*, Mail, { return mail; }, { mail = value; })
    KELTO_MEMBER(vask::zuv::mail::Mail*, mail);
};

class MailEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    template <class TArgs>
    using E = vask::core::Event<TArgs, System::Object*>;

    void Ctor();
    static MailEvents* get_INS();
    KELTO_STATIC_MEMBER(MailEvents*, INS);

    // A mailbox reply was applied.
    KELTO_MEMBER(E<vask::core::EventArgs*>*, OnMailOwnerChange);
    // A reply's block announced new mail.
    KELTO_MEMBER(E<vask::core::EventArgs*>*, OnNewMail);
    KELTO_MEMBER(E<MailEventArgs*>*, OnReadMail);
};

class MailEventsEx : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The context is not used.
    KELTO_METHOD_DECL(static MailEvents*, GetMailEvents, (System::Object*)) { return MailEvents::get_INS(); }
    KELTO_METHOD_DECL(static MailEvents::E<vask::core::EventArgs*>*, GetOnMailOwnerChange, (MailEvents * events))
    {
        return Kelto::NotNull(events)->OnMailOwnerChange;
    }
    KELTO_METHOD_DECL(static MailEvents::E<vask::core::EventArgs*>*, GetOnNewMail, (MailEvents * events))
    {
        return Kelto::NotNull(events)->OnNewMail;
    }
    KELTO_METHOD_DECL(static MailEvents::E<MailEventArgs*>*, GetOnReadMail, (MailEvents * events))
    {
        return Kelto::NotNull(events)->OnReadMail;
    }
};

class MailConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    // The block's new-mail slot.
    static constexpr int32_t kNewMailStep = 14;

    KELTO_METHOD_DECL(void, ConfigEventHandler, ()) override;
    KELTO_METHOD_DECL(Steps*, ConfigDomainAsync, ()) override;
    KELTO_METHOD_DECL(void, ConfigSOHandler, ()) override;
    KELTO_METHOD_DECL(void, ConfigView, ()) override;

    // The template table's owner, then the mailbox. A table that cannot be
    // read is logged and leaves the owner empty: mails then show their own
    // texts.
    static void LoadDomains(DomainPhase::Registration* registration);
    // The red dot of mail, and the block's new-mail step.
    static void InstallContentTip();
    static void InstallAlterStep();
};

class MailEventHandler : public ZuvEventHandler
{
    KELTO_SCRIPT_CLASS(ZuvEventHandler)
public:
    using ViewInfo = basal::ViewEvents::ArgsEvent::Info;
    using BuildingInfo = manor::ManorEvents::E<manor::BuildingClickArgs*>::Info;

    KELTO_METHOD_DECL(void, AfterAdded, ()) override;
    KELTO_METHOD_DECL(void, BuildingClickHandler, (BuildingInfo * info));
    KELTO_METHOD_DECL(void, ViewLoadedHandler, (ViewInfo * info));
    // Asks for the mailbox unless a request for it still waits.
    KELTO_METHOD_DECL(void, NewMailHandler, (MailEvents::E<vask::core::EventArgs*>::Info * info));

    KELTO_MEMBER(bool, asking);
};

class MailSOHandler : public basal::SOHandler
{
    KELTO_SCRIPT_CLASS(basal::SOHandler)
public:
    using Attributes = System::Collections::Generic::List<dto::TextAttributeDTO*>;

    void OnInit() override;
    KELTO_METHOD_DECL(void, MailBoxRequestHandler, (basal::ZuvResponse * response));
    // Replaces the mailbox with the message's mails, clears the new-mail
    // flag and raises OnMailOwnerChange.
    KELTO_METHOD_DECL(void, MailBoxDTOHandler, (dto::MailBoxDTO * mailBox));
    // The mailbox and the awards of every claimed appendix in one pop-up.
    KELTO_METHOD_DECL(void, GainAllAppendixHandler, (basal::ZuvResponse * response));
    // The reminder's mail flag.
    KELTO_METHOD_DECL(void, RemindHandler, (basal::ZuvResponse * response));
    // The parameters of the first attribute record; an empty list without one.
    KELTO_METHOD_DECL(static Mail::Params*, GetMailParamList, (Attributes * attrDTOList, main::TextContentType type));
    KELTO_METHOD_DECL(static MailOwner*, GetMailOwner, ());
};
}  // namespace vask::zuv::mail
