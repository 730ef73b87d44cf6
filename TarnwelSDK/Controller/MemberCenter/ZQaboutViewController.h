// The about page: the channel's logo, the platform version and the firm's
// three contact lines (build settings).
#pragma once

#include <memory>
#include <vector>

#include "TarnwelSDK/Controller/MemberCenter/MemberTableItemViewController.h"

namespace tarnwel
{
inline constexpr char kPlatformVersion[] = "4.1";

class ZQaboutViewController : public MemberTableItemViewController
{
public:
    void ViewDidLoad() override;
    const char* ClassName() const override { return "ZQaboutViewController"; }

    UIImageView* iconView() const { return m_Icon.get(); }
    UILabel* versionView() const { return m_Version.get(); }
    UIView* mainView() const { return m_Panel.get(); }
    const std::vector<std::unique_ptr<UILabel>>& firmLines() const { return m_Lines; }

private:
    std::unique_ptr<UIImageView> m_Icon;
    std::unique_ptr<UILabel> m_Version;
    std::unique_ptr<UIView> m_Panel;
    std::unique_ptr<UIImageView> m_PanelBackground;
    std::vector<std::unique_ptr<UILabel>> m_Lines;
};
}  // namespace tarnwel
