// The mail view: the list panel (a row per visible mail, unread first; the
// claim-all button while some mail holds an unclaimed appendix) and the
// reading panel (title, text, sender line and the appendix under it, the
// claim button). Opening asks for the mailbox; a tapped unread mail is
// marked read on the server; a claim that would overflow the inventory
// only tips. Opening another mail stops the panel's running fill first, so
// the later mail is the one shown and claimed. Rows and icons are pooled.
// Main thread.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/mail/MailModule.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::zuv::basal
{
class ZuvResponse;
}
namespace vask::zuv::main
{
class AwardItemListController;
}
namespace vask::zuv::basal::domain
{
class AwardPack;
}

namespace vask::zuv::mail
{
class MailController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ReadInfo = MailEvents::E<MailEventArgs*>::Info;
    // Shows a claim's awards; MissionUtil::ShowGoodsReward unless a test
    // puts its own.
    using ShowReward = Kelto::Delegate<void(basal::domain::AwardPack*)>;

    void Ctor() { timeGap = 1.0f; }
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnDestroy, ());
    KELTO_METHOD_DECL(void, AddHandler, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    // Sends the read request for an unread mail and opens the reading panel on it.
    KELTO_METHOD_DECL(void, ReadMailHandler, (ReadInfo * info));
    KELTO_METHOD_DECL(void, CloseMailPanel, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, CloseMailReadPanel, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, GetMailReward, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, GainRewardHandler, (basal::ZuvResponse * response));
    // Claims every unclaimed appendix, when some visible mail holds one.
    KELTO_METHOD_DECL(void, GetAllMailReward, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ChangePositionAndCheckOpen, ());
    KELTO_METHOD_DECL(void, ResetPosition, (float duration));
    KELTO_METHOD_DECL(void, LayoutGameObject, (LudraEngine::GameObject * obj, int32_t x, float duration));

    KELTO_MEMBER(LudraEngine::GameObject*, mailPanel);
    KELTO_MEMBER(LudraEngine::GameObject*, mailReadPanel);
    KELTO_MEMBER(LudraEngine::GameObject*, mailPanelCloseBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, mailReadPanelCloseBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, mailReadPanelConfirmCloseBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, clickBg);
    KELTO_MEMBER(LudraEngine::GameObject*, getRewardBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, oneKeyBtn);
    KELTO_MEMBER(float, timeGap);
    // The mail whose claim was sent last.
    KELTO_MEMBER(Mail*, claimed, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(uint32_t, readFiber, .Flags(Kelto::kFieldNotSerialized));
    KELTO_STATIC_MEMBER(ShowReward*, showReward);
};

class MailPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using ChangeInfo = MailEvents::E<vask::core::EventArgs*>::Info;

    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, UpdateHandler, (ChangeInfo*)) { IsChange = true; }
    // Rebuilds the rows at most once a frame.
    KELTO_METHOD_DECL(void, Update, ());

    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, mailItem);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollView);
    KELTO_MEMBER(LudraEngine::GameObject*, oneKeyBtn);
    KELTO_MEMBER(ObjectList*, itemList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, IsChange, .Flags(Kelto::kFieldNotSerialized));
};

class MailMessageController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(Mail*, get_Mail, ()) { return mail; }
    KELTO_METHOD_DECL(void, set_Mail, (Mail * value));
    KELTO_METHOD_DECL(void, UpdateMail, ());
    KELTO_METHOD_DECL(void, ReadMessage, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, unreadBg);
    KELTO_MEMBER(LudraEngine::GameObject*, readBg);
    KELTO_MEMBER(LudraEngine::GameObject*, unreadIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, readIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, title);
    KELTO_MEMBER(LudraEngine::GameObject*, name);
    KELTO_MEMBER(LudraEngine::GameObject*, time);
    KELTO_MEMBER(Mail*, mail, .Flags(Kelto::kFieldNotSerialized));
};

class MailReadController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(Mail*, get_Mail, ()) { return mail; }
    KELTO_METHOD_DECL(void, set_Mail, (Mail * value)) { mail = value; }
    // Fills the panel for the mail over three frames.
    Kelto::Enumerator UpdateMail(Mail* value);
    // The distance from the text down to the sender line in the prefab.
    void TakeMinHeight();

    KELTO_MEMBER(LudraEngine::GameObject*, scrollView);
    KELTO_MEMBER(LudraEngine::GameObject*, title);
    KELTO_MEMBER(LudraEngine::GameObject*, name);
    KELTO_MEMBER(LudraEngine::GameObject*, content);
    KELTO_MEMBER(LudraEngine::GameObject*, closePanelBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, getRewardBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, line);
    KELTO_MEMBER(LudraEngine::GameObject*, awardTip);
    KELTO_MEMBER(LudraEngine::GameObject*, goodsAwardBg);
    KELTO_MEMBER(LudraEngine::GameObject*, goodsContainer);
    KELTO_MEMBER(main::AwardItemListController*, awardItemList);
    KELTO_MEMBER(LudraEngine::GameObject*, goodsScrollView);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, awardIns);
    KELTO_MEMBER(ObjectList*, goodsAwardItemList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, minHeight, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, started, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(Mail*, mail, .Flags(Kelto::kFieldNotSerialized));
};

// The classes of the mail bundle's prefab.
void DeclareMailSceneClasses();
}  // namespace vask::zuv::mail
