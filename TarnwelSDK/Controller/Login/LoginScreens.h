// The login screens as the platform object uses them: what it hands them
// and the blocks through which they answer. The screens themselves (their
// fields, lists and requests) come with the login subsystem; until then
// they keep what they were given, and tests call their blocks.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TarnwelSDK/Model/Models.h"
#include "TarnwelSDK/TarnwelUIBase/ZQBaseViewController.h"

namespace tarnwel
{
class ZQLoginViewController : public ZQBaseViewController
{
public:
    bool lastLoginSuccess = true;
    // The user leaves, or a login starts: the caller dismisses the screen.
    std::function<void()> dissapear;
    // A registration finished with this user (after dissapear).
    std::function<void(const UserInfomation&)> loginSuccess;
    const char* ClassName() const override { return "ZQLoginViewController"; }
};

class VerifiCodeController : public ZQBaseViewController
{
public:
    explicit VerifiCodeController(std::string vcodeurl)
        : vcodeUrl(std::move(vcodeurl))
    {
    }
    const std::string vcodeUrl;
    std::function<void()> dissapear;
    // The code the user typed.
    std::function<void(const std::string&)> vcodeConfirm;
    const char* ClassName() const override { return "VerifiCodeController"; }
};

class NoticeViewController : public ZQBaseViewController
{
public:
    std::vector<ZQSystemNoticeInfo> noticeArray;
    // The user closed it: the caller dismisses it.
    std::function<void()> closeBlock;
    const char* ClassName() const override { return "NoticeViewController"; }
};
}  // namespace tarnwel
