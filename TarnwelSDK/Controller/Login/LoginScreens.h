// The login subsystem's screens as their openers use them: the login
// screen, the picture code, the registration screens, the announcement
// dialog and the saved accounts' switcher.
#pragma once

#include "TarnwelSDK/Controller/Login/NoticeViewController.h"
#include "TarnwelSDK/Controller/Login/UsersTableController.h"
#include "TarnwelSDK/Controller/Login/VerifiCodeController.h"
#include "TarnwelSDK/Controller/Login/ZQLoginViewController.h"
#include "TarnwelSDK/TarnwelUIBase/ZQBaseViewController.h"
