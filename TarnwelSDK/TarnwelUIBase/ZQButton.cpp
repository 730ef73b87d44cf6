/*
 * Builds a menu cell from an icon view and a label and redraws both as touches come and go. The
 * touch callbacks go through setSubviews, which picks the image and title colour for a state, and
 * on to ShowImage, which reads the bundle or asks the shared loader. The background colour is kept
 * apart from that state: dark during a touch, clear after it.
 */
#include "TarnwelSDK/TarnwelUIBase/ZQButton.h"

#include "Platform/Native/UIKit/Packages.h"
#include "Platform/Native/UIKit/Touches.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "TarnwelSDK/TarnwelUIBase/ZQBaseView.h"

namespace tarnwel
{
ZQButton::ZQButton(const CGRect& frame, NavigationMenuItem item) : UIControl(frame), m_Item(std::move(item))
{
    const float side = InterfaceIdiom() == UIUserInterfaceIdiomPad ? 25 : 30;
    const float W = frame.width;
    const float H = frame.height;
    // Icon, a 5-point gap and the 35-point title centred together, then 5 to the right.
    m_Icon = std::make_unique<UIImageView>(CGRect {(W - side - 40) / 2 + 5, (H - side) / 2, side, side});
    m_Icon->backgroundColor = UIColor::Clear();
    // Needs m_Item and m_Icon, both set by now; m_Title is not used here and can be made later.
    ShowImage(m_Item.normalImage);
    AddSubview(m_Icon.get());
    m_Title = std::make_unique<UILabel>(CGRect {m_Icon->Frame().MaxX() + 5, (H - 15) / 2, 35, 15});
    m_Title->backgroundColor = UIColor::Clear();
    m_Title->textColor = ZQUtil::colorWithHex("d5d5d5");
    m_Title->font = UIFont::SystemFont(14);
    m_Title->text = m_Item.title;
    AddSubview(m_Title.get());
    backgroundColor = UIColor::Clear();
}

ZQButton::~ZQButton() = default;

void ZQButton::ShowImage(const std::string& image)
{
    // The messages item names a bundle image, which would fail the web address check below and end
    // as the placeholder.
    if (m_Item.title == kMessagesTitle)
    {
        m_Icon->image = ZQUtil::imageNamed(image);
        return;
    }
    std::shared_ptr<UIImage> placeholder = ZQUtil::imageNamed(std::string("tqx_menu_default"));
    // Only web addresses are fetched; any other keeps the placeholder.
    if (IsWebAddress(image))
        ImageLoader::Shared().SetImageWithURL(m_Icon.get(), image, placeholder);
    else
        m_Icon->image = placeholder;
}

void ZQButton::setSubviews(unsigned state)
{
    // The state is compared as a whole, so a combination such as 1 | 4 is refused too.
    if (state != UIControlStateNormal && state != UIControlStateHighlighted && state != UIControlStateSelected)
        return;
    const bool normal = state == UIControlStateNormal;
    ShowImage(normal ? m_Item.normalImage : m_Item.highlightedImage);
    m_Title->text = m_Item.title;
    m_Title->textColor = ZQUtil::colorWithHex(normal ? "d5d5d5" : "ff6700");
}

bool ZQButton::BeginTrackingWithTouch(const UITouch&, const UIEvent&)
{
    setSubviews(UIControlStateHighlighted);
    backgroundColor = ZQUtil::colorWithHex("1f1e1e");
    return true;
}

bool ZQButton::ContinueTrackingWithTouch(const UITouch& touch, const UIEvent& event)
{
    // Each move highlights again without looking at the position, so a finger dragged outside
    // keeps the cell highlighted until the touch ends.
    return BeginTrackingWithTouch(touch, event);
}

void ZQButton::EndTrackingWithTouch(const UITouch& touch, const UIEvent&)
{
    // Frame() is in the superview's coordinates, so the touch is asked for in the same ones.
    if (!Frame().Contains(touch.LocationInView(Superview())))
        setSubviews(UIControlStateNormal);
    backgroundColor = UIColor::Clear();
}

void ZQButton::CancelTrackingWithEvent(const UIEvent&)
{
    setSubviews(UIControlStateNormal);
    backgroundColor = UIColor::Clear();
}
}  // namespace tarnwel
