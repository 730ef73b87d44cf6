/*
 * Answers questions about the mailbox from a list of mails and a map of template rows keyed by
 * content type. A mail gives its own title or text and turns to the template owner when that is
 * empty; the processor then fills the numbered placeholders and adds the indent. The queries for
 * one mail, for unread mail and for awards all go through GetMailList, so they agree on which
 * mails are visible. Nothing is cached between queries: each builds and sorts a new list against
 * the server clock.
 */
#include "vask/zuv/mail/MailDomain.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "vask/widgets/text/WexoText.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ModelPackage.h"
#include "vask/zuv/mail/ZuvMailLiterals.h"
#include "vask/zuv/util/JsonUtil.h"
#include "vask/zuv/ZuvClock.h"

namespace vask::zuv::mail
{
namespace L = LudraLiterals;
using basal::domain::DomainUtil;

namespace
{
// The same for every mail; GetSendName does not look at the mail it is given.
constexpr const char* kSenderName = "The Zuv team";
// Before every text: the paragraph's indent.
constexpr const char* kContentLead = "    ";

bool Empty(System::String* text)
{
    return System::String::IsNullOrEmpty(text);
}

std::string Utf8(System::String* text)
{
    return text != nullptr ? text->ToUTF8() : std::string();
}

// A parameter's text form: numbers in decimal, nothing as the empty text.
std::string TextOf(System::Object* value)
{
    // The boxed class is compared exactly, so only int32 and int64 take the direct path. Other
    // values go through their ToString, and a null result there becomes the empty text.
    if (value == nullptr)
        return std::string();
    if (value->GetKeltoClass() == Kelto::ClassOf<int32_t>())
        return std::to_string(*Kelto::Unbox<int32_t>(value));
    if (value->GetKeltoClass() == Kelto::ClassOf<int64_t>())
        return std::to_string(*Kelto::Unbox<int64_t>(value));
    return Utf8(value->ToString());
}
}  // namespace

// None in two cases: the template owner is not registered, or it has no row for this type. The
// getters below treat both alike.
MailModel* Mail::GetModel()
{
    MailModelOwner* models = DomainUtil::GD<MailModelOwner>();
    return models != nullptr ? models->GetModel(ContentType) : nullptr;
}

System::String* Mail::get_Title()
{
    if (!Empty(title))
        return title;
    MailModel* model = GetModel();
    // A row may lack the title, so that is checked as well; callers get an empty string, never
    // null.
    return model != nullptr && model->Title != nullptr ? model->Title.Get() : System::String::Empty();
}

System::String* Mail::get_Content()
{
    if (!Empty(content))
        return content;
    MailModel* model = GetModel();
    return model != nullptr && model->Content != nullptr ? model->Content.Get() : System::String::Empty();
}

bool Mail::get_Readed()
{
    return Status == MailStatus::READED || Status == MailStatus::GAINED;
}

bool Mail::get_IsOverdue()
{
    // The bound itself still counts as valid: a mail sent at 100 with a lifetime of 50 is shown at
    // 150 and overdue from 151.
    return ZuvClock::GetServerTime() > SendTime + ExistTime;
}

bool Mail::get_HasAward()
{
    // Depends on IsGained and not on Status, so the two have to be updated together when an award
    // is taken.
    return !IsGained && Appendix != nullptr && Appendix->GetAwardList() != nullptr && Appendix->GetAwardList()->get_Count() > 0;
}

void MailModelOwner::Ctor()
{
    vask::core::ArraySegment bytes = basal::domain::DomainHost::GetConfigBytes(Kelto::Str(L::kMailTemplateTableName));
    auto* package = util::JsonUtil::ToObject<basal::domain::ModelPackage<MailModel>>(bytes.array);
    // A table that parses to nothing and one without a row list end in the same exception, which
    // names the table.
    auto* rows = package != nullptr ? package->get_ModelList() : nullptr;
    if (rows == nullptr)
        Kelto::Raise<System::ArgumentException>(std::string("mail: the table ") + L::kMailTemplateTableName + " holds no rows");
    Ctor(rows);
}

void MailModelOwner::Ctor(Rows* rows)
{
    // Both collections must exist before the first GetModel, which reads the map and writes to
    // `missing`.
    modelMap = Kelto::New<Map>();
    missing = Kelto::New<System::Collections::Generic::List<main::TextContentType>>();
    for (int32_t i = 0, n = Kelto::NotNull(rows)->get_Count(); i < n; ++i)
    {
        MailModel* row = rows->get_Item(i);
        if (row == nullptr)
            continue;
        main::TextContentType type;
        try
        {
            type = row->GetTextContentType();
        }
        catch (const Kelto::ScriptThrow&)
        {
            // One malformed row costs only the mails of its type.
            LudraEngine::Debug::LogWarning(Kelto::Str("mail: a template row names no content type and is left out"));
            continue;
        }
        // A repeated type stops the construction, because keeping either row would silently choose
        // one of two texts.
        if (modelMap->ContainsKey(type))
            Kelto::Raise<System::ArgumentException>("mail: the template table names the content type " +
                                                    std::to_string(static_cast<int32_t>(type)) + " twice");
        modelMap->Add(type, row);
    }
}

MailModel* MailModelOwner::GetModel(main::TextContentType type)
{
    MailModel* model = nullptr;
    if (modelMap->TryGetValue(type, model))
        return model;
    // Title and text getters may ask for the same type again and again, so the type is remembered
    // and the warning appears once.
    if (!missing->Contains(type))
    {
        missing->Add(type);
        LudraEngine::Debug::LogWarning(
            Kelto::Str("mail: no template row for the content type " + std::to_string(static_cast<int32_t>(type))));
    }
    return nullptr;
}

MailOwner::Mails* MailOwner::GetMailList()
{
    // The result is a separate list, so sorting it leaves mailList in its order of arrival.
    auto* shown = Kelto::New<Mails>();
    for (int32_t i = 0; i < mailList->get_Count(); ++i)
        if (Mail* mail = mailList->get_Item(i); !mail->get_IsOverdue())
            shown->Add(mail);
    // Few mails: placed one by one.
    for (int32_t i = 1; i < shown->get_Count(); ++i)
    {
        // Insertion sort. From unread 10, read 30, unread 20 (send times), the last is lifted over
        // both others, giving unread 20, unread 10, read 30.
        Mail* moving = shown->get_Item(i);
        int32_t j = i - 1;
        // Only a strictly greater result moves a mail, so mails that compare equal keep their
        // order of arrival.
        for (; j >= 0 && MailComparer::Compare(shown->get_Item(j), moving) > 0; --j)
            shown->set_Item(j + 1, shown->get_Item(j));
        shown->set_Item(j + 1, moving);
    }
    return shown;
}

Mail* MailOwner::GetMail(int64_t mailID)
{
    // Searches the visible mails only, so the id of an overdue mail gives none although the mail
    // is still in mailList.
    Mails* shown = GetMailList();
    for (int32_t i = 0; i < shown->get_Count(); ++i)
        if (shown->get_Item(i)->MailID == mailID)
            return shown->get_Item(i);
    return nullptr;
}

bool MailOwner::HasUnreadMail()
{
    Mails* shown = GetMailList();
    for (int32_t i = 0; i < shown->get_Count(); ++i)
        if (!shown->get_Item(i)->get_Readed())
            return true;
    return false;
}

bool MailOwner::HasAward()
{
    Mails* shown = GetMailList();
    for (int32_t i = 0; i < shown->get_Count(); ++i)
        if (shown->get_Item(i)->get_HasAward())
            return true;
    return false;
}

int32_t MailComparer::Compare(Mail* x, Mail* y)
{
    Kelto::NotNull(x);
    Kelto::NotNull(y);
    // Read counts as 1 and unread as 0: a read x against an unread y gives 1, which puts y first.
    if (x->get_Readed() != y->get_Readed())
        return (x->get_Readed() ? 1 : 0) - (y->get_Readed() ? 1 : 0);
    // Compared rather than subtracted, since the difference of two 64-bit times may not fit the
    // 32-bit result.
    return y->SendTime > x->SendTime ? 1 : y->SendTime < x->SendTime ? -1 : 0;
}

System::String* MailMessageProcessor::GetTitle(Mail* mail)
{
    return Kelto::NotNull(mail)->get_Title();
}

System::String* MailMessageProcessor::GetSendName(Mail*)
{
    return Kelto::Str(kSenderName);
}

System::String* MailMessageProcessor::GetContent(Mail* mail)
{
    std::string text = Utf8(Kelto::NotNull(mail)->get_Content());
    Mail::Params* params = mail->ParamList;
    // A mail without a parameter list is treated as one with no parameters, and its text keeps its
    // placeholders.
    for (int32_t i = 0, n = params != nullptr ? params->get_Count() : 0; i < n; ++i)
    {
        const std::string placeholder = "{" + std::to_string(i) + "}";
        // Names from the attribute records are other players' texts: their
        // markup shows as text.
        const std::string shown = Utf8(vask::widgets::WexoText::EscapeSymbols(Kelto::Str(TextOf(params->get_Item(i)))));
        // The search goes on behind the inserted text. If it began again at the same place, a
        // value containing its own placeholder would be replaced without end.
        for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + shown.size()))
            text.replace(at, placeholder.size(), shown);
    }
    // The indent is added after the filling, so it is there even when the text is empty.
    return Kelto::Str(kContentLead + text);
}

KELTO_DEFINE_ENUM_MEMBERS(MailStatus, ::Kelto::kGameAssembly, "vask.zuv.mail", "MailStatus",
                          Kelto::Member("READED", MailStatus::READED), Kelto::Member("UNREAD", MailStatus::UNREAD),
                          Kelto::Member("GAINED", MailStatus::GAINED))
KELTO_DEFINE_ENUM_MEMBERS(MailType, ::Kelto::kGameAssembly, "vask.zuv.mail", "MailType",
                          Kelto::Member("PLAYER", MailType::PLAYER), Kelto::Member("SYSTEM", MailType::SYSTEM))
}  // namespace vask::zuv::mail

KELTO_DEFINE_NAMED(vask::zuv::mail::MailModel, "vask.zuv.mail", "MailModel")
KELTO_DEFINE_NAMED(vask::zuv::mail::Mail, "vask.zuv.mail", "Mail")
KELTO_DEFINE_NAMED(vask::zuv::mail::MailModelOwner, "vask.zuv.mail", "MailModelOwner")
KELTO_DEFINE_NAMED(vask::zuv::mail::MailOwner, "vask.zuv.mail", "MailOwner")
KELTO_DEFINE_NAMED(vask::zuv::mail::MailComparer, "vask.zuv.mail", "MailComparer")
KELTO_DEFINE_NAMED(vask::zuv::mail::MailMessageProcessor, "vask.zuv.mail", "MailMessageProcessor")

::vask::zuv::mail::MailOwner* vask::zuv::basal::domain::DomainUtil::get_MailOwner()
{
    return GD<::vask::zuv::mail::MailOwner>();
}
