// Message polling while a player is logged in, the new-message bubble, the
// member centre's web pages and what a tap on the assistant or one of its
// menu's buttons opens.
#include <algorithm>

#include "Platform/Native/UIKit/Packages.h"
#include "TarnwelSDK/Controller/MemberCenter/EmbeddedWebpageViewController.h"
#include "TarnwelSDK/Controller/MemberCenter/MemberCenterScreens.h"
#include "TarnwelSDK/Platform/ZQAssistiveTouch.h"
#include "TarnwelSDK/Platform/ZQAssistiveTouchMenuViewController.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelLog.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "TarnwelSDK/TarnwelUIBase/ZQMenuButton.h"

namespace tarnwel
{
std::string MessageKeysCacheKey()
{
    return ZQUtil::Mid().value_or("(null)") + "_ZQMessageKeys";
}

std::vector<std::string> ReadKnownMessageKeys()
{
    std::optional<DefaultsValue> value = DiskCache::SharedCache().ObjectForKey(MessageKeysCacheKey());
    if (!value || value->kind != DefaultsValue::Kind::TextList)
        return {};
    std::vector<std::string> keys = value->list;
    if (keys.size() > kMaxMessageKeys)
        keys.resize(kMaxMessageKeys);
    return keys;
}

std::vector<ZQSystemMsgInfo> MessagesOfReply(const JsonValue* reply)
{
    std::vector<ZQSystemMsgInfo> messages;
    const JsonValue* list = reply != nullptr && reply->IsObject() ? reply->Find("msgs") : nullptr;
    if (list == nullptr || !list->IsArray())
        return messages;
    size_t read = 0;
    for (const JsonValue& item : list->items())
    {
        if (++read > kMaxReplyItems)
            break;
        std::optional<JsonValue> id = item.IsObject() ? SafeObjectForKey(item, "id") : std::nullopt;
        if (!id || id->Description().empty())
            continue;
        messages.push_back(ZQSystemMsgInfo::systemMsgInfoFromDictionary(&item));
    }
    return messages;
}

namespace
{
bool IsKnownMessage(const ZQSystemMsgInfo& message, const std::vector<std::string>& knownKeys)
{
    return std::find(knownKeys.begin(), knownKeys.end(), message.msgID) != knownKeys.end();
}
}  // namespace

bool IsNewMessage(const ZQSystemMsgInfo& message, const std::vector<std::string>& knownKeys)
{
    return message.isReaded != "1" && !IsKnownMessage(message, knownKeys);
}

std::string MessageListType(bool system, bool activity)
{
    return system && activity ? "0" : system ? "2" : "3";
}

double ZQPlatform::PollSeconds()
{
    std::optional<ZQInitInfo> info = ZQUtil::getInInfo();
    int minutes = info && info->msg_loop_action ? info->msg_loop_action->fqcy_msg : 0;
    if (minutes <= 0)
        minutes = kDefaultPollMinutes;
    return 60.0 * minutes;
}

void ZQPlatform::pollingSystemMessages()
{
    if (m_PollTimer)
        m_PollTimer->Invalidate();
    m_PollTimer.reset();
    const bool system = ZQUtil::sysMsgTypeShow();
    const bool activity = ZQUtil::actionMsgTypeShow();
    if (system || activity)
    {
        TarnwelAPI::systemMessagesListType(MessageListType(system, activity));
        TarnwelAPI::clearlistenTag(kSystemMessagesTag, this);
        TarnwelAPI::listenTag(kSystemMessagesTag, this, &ZQPlatform::pollingMessagesResponse);
    }
    // Armed also with both switches off, so that a switch turned on counts.
    m_PollTimer = NSTimer::ScheduledTimer(PollSeconds(), false, [this](NSTimer&) { pollingSystemMessages(); });
}

void ZQPlatform::pollingMessagesResponse(const Notification& notification)
{
    TarnwelAPI::clearlistenTag(kSystemMessagesTag, this);
    if (!TarnwelAPI::isSuccessNotification(notification))
        return;
    std::vector<ZQSystemMsgInfo> fresh;
    for (const ZQSystemMsgInfo& message : MessagesOfReply(TarnwelAPI::ResponseOf(notification).get()))
        if (IsNewMessage(message, keyArray))
            fresh.push_back(message);
    const bool found = !fresh.empty();
    ZQUtil::setReadingMsgs(fresh);
    if (found)
        NotificationCenter::DefaultCenter().Post(kZQSystemNewMessageNotification, nullptr);
}

void ZQPlatform::stopPollingSystemMsgs()
{
    if (m_PollTimer)
        m_PollTimer->Invalidate();
    m_PollTimer.reset();
    TarnwelAPI::clearlistenTag(kSystemMessagesTag, this);
}

void ZQPlatform::refreshMessageKeyList()
{
    keyArray = ReadKnownMessageKeys();
}

ZQAssistiveTouchMenuViewController* ZQPlatform::messageMenu() const
{
    return m_Menu.Get();
}

ZQAssistiveTouchMenuViewController* ZQPlatform::tapMenu() const
{
    return m_FMenu.Get();
}

void ZQPlatform::OpenMenu(std::unique_ptr<ZQAssistiveTouchMenuViewController> controller, MenuRef& ref)
{
    ref.menu = controller.get();
    ref.alive = controller->Liveness();
    presentViewController(std::move(controller), false);
}

// What every closing of a menu does: the SDK window goes, the assistant
// comes back as the player wished (message mode) or as the login says.
void ZQPlatform::MenuClosed(bool askTheWish)
{
    HideSDKWindowAfterDismissal(m_Window.get());
    EnsureAssistant();
    const bool hidden = !isLogin || (askTheWish && ZQtouchShouldHidden);
    m_Assistant->setAssistiveTouchHiden(hidden, nullptr);
    m_Assistant->addMessagelogoShow();
}

void ZQPlatform::newMessageShow(const Notification&)
{
    if (ZQUtil::readingMsgsCount() > 0)
    {
        EnsureAssistant();
        auto controller = std::make_unique<ZQAssistiveTouchMenuViewController>();
        ZQAssistiveTouchButton& button = m_Assistant->assistiveButton();
        controller->itemsPoint = button.Frame().origin();
        controller->isShowMsg = true;
        controller->dismissCompletion = [] {
            ZQPlatform& platform = ZQPlatform::shared();
            platform.m_Menu = {};
            platform.MenuClosed(true);
        };
        m_Assistant->setButtonImage();
        button.clearTimer();
        OpenMenu(std::move(controller), m_Menu);
    }
    MainQueue::Get().PerformSelector(this, &ZQPlatform::newMessageHide, kNewMessageSeconds);
}

void ZQPlatform::newMessageHide()
{
    ZQAssistiveTouchMenuViewController* shown = m_Menu.Get();
    if (shown == nullptr)
        return;
    shown->DismissViewController(false, [] {
        ZQPlatform& platform = ZQPlatform::shared();
        platform.m_Menu = {};
        platform.MenuClosed(true);
    });
}

void ZQPlatform::appearZQMemberCenter()
{
    if (!isLogin)
    {
        ZQUtil::messageBox(kNotLoggedIn);
        return;
    }
    auto page = std::make_unique<EmbeddedWebpageViewController>();
    page->setMemberCenterRequest();
    navigationViewController(std::move(page), true);
}

void ZQPlatform::disappearZQMemberCenterWithNotification(bool)
{
    UIWindow* window = m_Window.get();
    if (m_Root && m_Root->PresentedViewController() != nullptr)
        m_Root->DismissViewController(true, [window] { HideSDKWindowAfterDismissal(window); });
    else
        HideSDKWindowAfterDismissal(window);
}

void ZQPlatform::ZQoffenMenuInsert(const std::string& url, const std::string& title)
{
    if (!isLogin)
    {
        ZQUtil::messageBox(kNotLoggedIn);
        return;
    }
    if (!IsWebAddress(url))
    {
        TarnwelLog(__FILE__, __LINE__, __func__, "a menu address that is no web address is not opened");
        return;
    }
    auto page = std::make_unique<EmbeddedWebpageViewController>();
    page->setRequestWithURL(url, title);
    navigationViewController(std::move(page), false);
}

void ZQPlatform::onAssistiveTouch(ZQAssistiveTouchButton* button)
{
    m_FMenu = {};
    auto controller = std::make_unique<ZQAssistiveTouchMenuViewController>();
    controller->itemsPoint = button != nullptr ? button->Frame().origin() : CGPoint {};
    controller->isShowMsg = false;
    controller->dismissCompletion = [] { ZQPlatform::shared().MenuClosed(false); };
    controller->onMenuItem = [](UIButton* item) { ZQPlatform::shared().OnMenuItem(item); };
    OpenMenu(std::move(controller), m_FMenu);
}

void ZQPlatform::OnMenuItem(UIButton* item)
{
    if (item == nullptr)
        return;
    const int tag = item->tag;
    const auto* entry = dynamic_cast<const ZQMenuButton*>(item);
    const int action = entry != nullptr ? entry->action : 0;
    const std::string url = entry != nullptr ? entry->url : std::string();
    const std::string title = item->TitleLabel().text;
    std::function<void()> completion = m_FMenu.Get() != nullptr ? m_FMenu.Get()->dismissCompletion : nullptr;
    // The menu goes first; the tapped button goes with it.
    dismissSDKScreen([this, tag, action, url, title, completion] {
        if (tag == 1)
        {
            if (completion)
                completion();
            ZQLogout();
        }
        else if (tag == 0)
            appearZQMemberCenter();
        else if (action == 3)
        {
            std::lock_guard<std::recursive_mutex> lock(m_MessagesLock);
            if (!isLogin)
            {
                ZQUtil::messageBox(kNotLoggedIn);
                return;
            }
            auto screen = std::make_unique<SystemMessagesController>();
            screen->setIsInsertByShotCut(true);
            navigationViewController(std::move(screen), true);
        }
        else if (action == 6)
            navigationViewController(std::make_unique<SettingViewController>(), false);
        else
            ZQoffenMenuInsert(url, title);
    });
}
}  // namespace tarnwel
