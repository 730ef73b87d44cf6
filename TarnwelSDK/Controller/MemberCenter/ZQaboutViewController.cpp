#include "TarnwelSDK/Controller/MemberCenter/ZQaboutViewController.h"

#include <cstdio>

#include "TarnwelSDK/Controller/Login/LoginPanelSupport.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelBuildSettings.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"

namespace tarnwel
{
void ZQaboutViewController::ViewDidLoad()
{
    MemberTableItemViewController::ViewDidLoad();
    title = "关于我们";
    const float W = view->Frame().width;
    std::shared_ptr<UIImage> logo = ZQUtil::imageNamed(std::string("tqx_logo_big"));
    const CGSize size = logo ? logo->Size() : CGSize {};
    m_Icon = std::make_unique<UIImageView>(CGRect {(W - size.width) / 2, 48, size.width, size.height});
    m_Icon->image = logo;
    m_Icon->autoresizingMask = UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin;
    view->AddSubview(m_Icon.get());

    const float versionY = 48 + size.height + 10;
    m_Version = std::make_unique<UILabel>(CGRect {0, versionY, W, 20});
    m_Version->textAlignment = NSTextAlignmentCenter;
    m_Version->font = UIFont::SystemFont(14);
    m_Version->textColor = ZQUtil::colorWithHex("979797");
    m_Version->backgroundColor = UIColor::Clear();
    m_Version->autoresizingMask = UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin;
    // Formatted into a buffer: GCC 12 at -O2 takes the string growth of
    // `std::string(...) + kPlatformVersion` for a write past its end (-Warray-bounds).
    char version[64];
    std::snprintf(version, sizeof version, "平台版本：V%s", kPlatformVersion);
    m_Version->text = version;
    view->AddSubview(m_Version.get());

    m_Panel = std::make_unique<UIView>(CGRect {7, versionY + 20 + 8, W - 14, 95});
    m_Panel->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    m_PanelBackground = std::make_unique<UIImageView>(m_Panel->bounds);
    m_PanelBackground->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    m_PanelBackground->image = StretchedImage("tqx_list_content_bg", 5, 5);
    m_Panel->AddSubview(m_PanelBackground.get());
    const TarnwelBuildSettings* settings = TarnwelBuildSettings::Current();
    const TarnwelBuildSettings none;
    const TarnwelBuildSettings& s = settings != nullptr ? *settings : none;
    const std::string lines[] = {s.firmName + "  " + s.firmWebAddress, s.firmCompanyName,
                                 "客服电话：" + s.firmServicePhone};
    for (size_t i = 0; i < std::size(lines); ++i)
    {
        auto label = std::make_unique<UILabel>(CGRect {16, 10 + 25.0f * float(i), W - 32, 25});
        label->textAlignment = NSTextAlignmentLeft;
        label->font = UIFont::BoldSystemFont(14);
        label->textColor = ZQUtil::colorWithHex("3E3E3E");
        label->backgroundColor = UIColor::Clear();
        label->text = lines[i];
        m_Panel->AddSubview(label.get());
        m_Lines.push_back(std::move(label));
    }
    view->AddSubview(m_Panel.get());
}
}  // namespace tarnwel
