// The client's copy of the mailbox and the mail template table. Every
// mailbox reply replaces the copy whole; expiry is asked of the server clock
// at every query, so a mail whose lifetime has run out leaves the visible
// list at the next question without any message. A mail's title and text
// are its own or its template's, its numbered placeholders filled from the
// parameters its first attribute record gave.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/main/text/RichText.h"

namespace vask::zuv::basal::domain
{
class AwardList;
}

namespace vask::zuv::mail
{
// The server's read states; any other value reads as unread.
enum class MailStatus : int32_t
{
    READED = 1,
    UNREAD = 3,
    GAINED = 4,
};
KELTO_ENUM(MailStatus)

enum class MailType : int32_t
{
    PLAYER = 1,
    SYSTEM = 2,
};
KELTO_ENUM(MailType)

class MailModel : public main::TextContentModelImpl
{
    KELTO_SCRIPT_CLASS(main::TextContentModelImpl)
public:
    KELTO_MEMBER(System::String*, Title);
};

class Mail : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Params = System::Collections::Generic::List<System::Object*>;

    void Ctor() { ParamList = Kelto::New<Params>(); }
    // The own title or text, or the template's when empty; empty without either.
    KELTO_METHOD_DECL(System::String*, get_Title, ());
    KELTO_METHOD_DECL(System::String*, get_Content, ());
    KELTO_METHOD_DECL(bool, get_Readed, ());
    // Past SendTime + ExistTime on the server clock.
    KELTO_METHOD_DECL(bool, get_IsOverdue, ());
    KELTO_METHOD_DECL(bool, get_HasAward, ());
    // The template row, or none (logged once per content type).
    KELTO_METHOD_DECL(MailModel*, GetModel, ());

    KELTO_MEMBER(int64_t, MailID);
    KELTO_MEMBER(System::String*, title);
    KELTO_MEMBER(System::String*, content);
    KELTO_MEMBER(main::TextContentType, ContentType);
    KELTO_MEMBER(MailStatus, Status);
    KELTO_MEMBER(int64_t, SendTime);
    KELTO_MEMBER(int64_t, ExistTime);
    KELTO_MEMBER(bool, IsGained);
    KELTO_MEMBER(basal::domain::AwardList*, Appendix);
    KELTO_MEMBER(Params*, ParamList);
};

class MailModelOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Map = System::Collections::Generic::Dictionary<main::TextContentType, MailModel*>;
    using Rows = System::Collections::Generic::List<MailModel*>;

    // Reads the template table; ArgumentException for a table without rows.
    void Ctor();
    // These rows; a row naming no content type is logged and left out, a
    // content type named twice is an ArgumentException.
    void Ctor(Rows* rows);
    // None for a type without a row, logged once per type.
    KELTO_METHOD_DECL(MailModel*, GetModel, (main::TextContentType type));

    KELTO_MEMBER(Map*, modelMap);
    KELTO_MEMBER(System::Collections::Generic::List<main::TextContentType>*, missing);
};

class MailOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Mails = System::Collections::Generic::List<Mail*>;

    void Ctor() { mailList = Kelto::New<Mails>(); }
    KELTO_METHOD_DECL(void, AddMail, (Mail * mail)) { mailList->Add(Kelto::NotNull(mail)); }
    KELTO_METHOD_DECL(void, Clear, ()) { mailList->Clear(); }
    // A new list of the mails not overdue: unread first, each part newest first.
    KELTO_METHOD_DECL(Mails*, GetMailList, ());
    // The visible mail of the id, or none; ids keep their 64 bits.
    KELTO_METHOD_DECL(Mail*, GetMail, (int64_t mailID));
    KELTO_METHOD_DECL(bool, HasUnreadMail, ());
    KELTO_METHOD_DECL(bool, HasAward, ());
    // The mail entry's red dot: new mail announced, or a visible mail unread.
    KELTO_METHOD_DECL(bool, IsShowTip, ()) { return NewMail || HasUnreadMail(); }

    KELTO_MEMBER(Mails*, mailList);
    KELTO_MEMBER(bool, NewMail);
};

class MailComparer : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Negative: x first. Unread before read, then the later send time first.
    KELTO_METHOD_DECL(static int32_t, Compare, (Mail * x, Mail* y));
};

class MailMessageProcessor : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(static System::String*, GetTitle, (Mail * mail));
    KELTO_METHOD_DECL(static System::String*, GetSendName, (Mail * mail));
    // The lead, then the text with placeholder i ("{i}") replaced by
    // parameter i (empty for a null one) at every occurrence; placeholders
    // past the parameters stay.
    KELTO_METHOD_DECL(static System::String*, GetContent, (Mail * mail));
};
}  // namespace vask::zuv::mail
