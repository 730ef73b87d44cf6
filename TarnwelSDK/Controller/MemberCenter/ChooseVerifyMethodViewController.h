// Choosing how to prove ownership before changing the password: the
// security answer or the bound phone, each leading to the change screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "TarnwelSDK/Controller/MemberCenter/MemberTableItemViewController.h"

namespace tarnwel
{
class ZQMenuView;

class ChooseVerifyMethodViewController : public AccountSafeTableViewController
{
public:
    ChooseVerifyMethodViewController();
    ~ChooseVerifyMethodViewController() override;
    void ViewDidLoad() override;
    void didSelection(const std::string& item, int index);
    const char* ClassName() const override { return "ChooseVerifyMethodViewController"; }

    std::vector<std::string> methodItems;
    ZQMenuView* menu() const { return m_Menu.get(); }
    AccountSafeTableViewController* pushed() const { return m_Pushed.get(); }

private:
    std::unique_ptr<ZQMenuView> m_Menu;
    std::unique_ptr<AccountSafeTableViewController> m_Pushed;
    std::vector<std::unique_ptr<AccountSafeTableViewController>> m_Made;
};
}  // namespace tarnwel
