// The member centre's screens the assistant opens: the system messages and
// the settings dialog.
#pragma once

#include "TarnwelSDK/Controller/MemberCenter/SettingViewController.h"
#include "TarnwelSDK/Controller/MemberCenter/SystemMessagesController.h"
#include "TarnwelSDK/TarnwelUIBase/ZQBaseViewController.h"
