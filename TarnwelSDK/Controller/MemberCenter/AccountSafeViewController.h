// The account-safety menu: the login password, the phone binding and the
// security question. Each row first proves ownership (bound phone,
// security answer or login password) by the account's state when tapped,
// then leads to its change screen; only the password of an account with
// neither phone nor question opens its change screen at once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "TarnwelSDK/Controller/MemberCenter/MemberTableItemViewController.h"

namespace tarnwel
{
class ZQMenuView;

class AccountSafeViewController : public MemberTableItemViewController
{
public:
    struct Row
    {
        std::string title;
        int settingtype = 0;
    };

    AccountSafeViewController();
    ~AccountSafeViewController() override;
    void ViewDidLoad() override;
    void didSelection(const Row& row, int index);
    bool ShouldAutorotate() override { return true; }
    bool ShouldAutorotateToInterfaceOrientation(int) override { return true; }
    unsigned SupportedInterfaceOrientations() override { return 30; }
    const char* ClassName() const override { return "AccountSafeViewController"; }

    std::vector<Row> infoitems;
    ZQMenuView* menu() const { return m_Menu.get(); }
    AccountSafeTableViewController* pushed() const { return m_Pushed.get(); }

private:
    std::unique_ptr<ZQMenuView> m_Menu;
    std::unique_ptr<AccountSafeTableViewController> m_Pushed;
    std::vector<std::unique_ptr<AccountSafeTableViewController>> m_Made;
};
}  // namespace tarnwel
