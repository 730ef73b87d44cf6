// The member centre's screens the assistant opens, as doubles until the
// member centre comes: each keeps what its opener told it.
#pragma once

#include "TarnwelSDK/TarnwelUIBase/ZQBaseViewController.h"

namespace tarnwel
{
class SystemMessagesController : public ZQBaseViewController
{
public:
    // Opened from the assistant: its back button closes the whole screen.
    void setIsInsertByShotCut(bool byShortCut) { isInsertByShotCut = byShortCut; }
    bool isInsertByShotCut = false;
    const char* ClassName() const override { return "SystemMessagesController"; }
};

class SettingViewController : public ZQBaseViewController
{
public:
    const char* ClassName() const override { return "SettingViewController"; }
};
}  // namespace tarnwel
