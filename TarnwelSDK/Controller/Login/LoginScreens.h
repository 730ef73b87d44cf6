// The login subsystem's screens as their openers use them: the login
// screen, the picture code and the registration screens, and the doubles of
// the two that come with later work (the announcement dialog and the saved
// accounts' switcher), which keep what they are given; tests call their
// blocks.
#pragma once

#include <functional>
#include <vector>

#include "TarnwelSDK/Controller/Login/VerifiCodeController.h"
#include "TarnwelSDK/Controller/Login/ZQLoginViewController.h"
#include "TarnwelSDK/Model/Models.h"
#include "TarnwelSDK/TarnwelUIBase/ZQBaseViewController.h"

namespace tarnwel
{
class NoticeViewController : public ZQBaseViewController
{
public:
    std::vector<ZQSystemNoticeInfo> noticeArray;
    // The user closed it: the caller dismisses it.
    std::function<void()> closeBlock;
    const char* ClassName() const override { return "NoticeViewController"; }
};

class UsersTableController : public ZQBaseViewController
{
public:
    const char* ClassName() const override { return "UsersTableController"; }
};
}  // namespace tarnwel
