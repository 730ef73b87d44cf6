// The login subsystem's screens as their openers use them: the login
// screen, the picture code, the registration screens, the announcement
// dialog, and the double of the saved accounts' switcher, which keeps what
// it is given.
#pragma once

#include "TarnwelSDK/Controller/Login/NoticeViewController.h"
#include "TarnwelSDK/Controller/Login/VerifiCodeController.h"
#include "TarnwelSDK/Controller/Login/ZQLoginViewController.h"
#include "TarnwelSDK/TarnwelUIBase/ZQBaseViewController.h"

namespace tarnwel
{
class UsersTableController : public ZQBaseViewController
{
public:
    const char* ClassName() const override { return "UsersTableController"; }
};
}  // namespace tarnwel
