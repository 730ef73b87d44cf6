// The cell of one item of the member centre's drop-down menu: an icon and a
// short title side by side, highlighted while touched and left highlighted
// (selected) by a touch that ends inside, until the menu resets it.
#pragma once

#include <memory>
#include <string>

#include "Platform/Native/UIKit/Controls.h"

namespace tarnwel
{
// An item of the navigation bar's menu: its title and its two images (bundle
// image names for the messages item "消息", web addresses for the others).
struct NavigationMenuItem
{
    std::string title;
    std::string normalImage;
    std::string highlightedImage;
};

class ZQButton : public UIControl
{
public:
    static constexpr char kMessagesTitle[] = "消息";

    ZQButton(const CGRect& frame, NavigationMenuItem item);
    ~ZQButton() override;

    // 0 normal, 1 highlighted, 4 selected; any other state changes nothing.
    void setSubviews(unsigned state);

    UIImageView* ivIcon() const { return m_Icon.get(); }
    UILabel* lbTitle() const { return m_Title.get(); }
    const NavigationMenuItem& item() const { return m_Item; }

    bool BeginTrackingWithTouch(const UITouch& touch, const UIEvent& event) override;
    bool ContinueTrackingWithTouch(const UITouch& touch, const UIEvent& event) override;
    void EndTrackingWithTouch(const UITouch& touch, const UIEvent& event) override;
    void CancelTrackingWithEvent(const UIEvent& event) override;

private:
    void ShowImage(const std::string& image);

    NavigationMenuItem m_Item;
    std::unique_ptr<UIImageView> m_Icon;
    std::unique_ptr<UILabel> m_Title;
};
}  // namespace tarnwel
