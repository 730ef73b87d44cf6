/*
 * Builds the check box from a button and two labels, and keeps its image and layout in step with
 * its state. A tap goes through changeState to setChecked, which redraws before it reports. Layout
 * is worked out afresh from the control's size whenever the style, the hint or the size changes.
 */
#include "TarnwelSDK/Controller/Login/ZQCheckBox.h"

#include "TarnwelSDK/Controller/Login/UIView+CHLayout.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"

namespace tarnwel
{
namespace
{
// Both sides must be zero: {0, 20} still counts as a hint.
bool IsZero(CGSize size)
{
    return size.width == 0 && size.height == 0;
}
}  // namespace

CHCheckBox::CHCheckBox(const CGRect& frame) : UIControl(frame)
{
    setupUI();
}

CHCheckBox::~CHCheckBox()
{
    RemoveTarget(this);
}

void CHCheckBox::setupUI()
{
    // Makes a second call harmless: the parts exist already, and the control must not become its
    // own target twice.
    if (!Subviews().empty())
        return;
    m_SizeHint = {};
    if (imageSelect.empty())
        imageSelect = "square_checked";
    if (imageDeselect.empty())
        imageDeselect = "square_unchecked";
    m_Box = std::make_unique<UIButton>(CGRect {}, UIButtonTypeCustom);
    // The button only shows the image; with its interaction off, a touch on it reaches the
    // control, whose target does the toggling.
    m_Box->userInteractionEnabled = false;
    AddSubview(m_Box.get());
    const UIColor grey = ZQUtil::colorWithHex("656565");
    m_Title = std::make_unique<UILabel>();
    m_Title->font = UIFont::BoldSystemFont(15);
    m_Title->textColor = grey;
    m_SubTitle = std::make_unique<UILabel>();
    m_SubTitle->font = UIFont::BoldSystemFont(12);
    m_SubTitle->textColor = grey;
    AddSubview(m_Title.get());
    AddSubview(m_SubTitle.get());
    checkBoxSelectType = 0;
    m_IsChecked = false;
    AddTarget(this, &CHCheckBox::changeState, UIControlEventTouchUpInside);
    updateUI();
}

void CHCheckBox::setStyle(int style)
{
    m_Style = style;
    m_Title->SetHidden(style == 2);
    m_SubTitle->SetHidden(style == 2);
    updateLayout();
}

void CHCheckBox::setChecked(bool checked, bool willNotify)
{
    // State and image change before anyone is told, so a listener that asks isChecked gets the new
    // value. The old value is not compared, so setting the same one reports again.
    m_IsChecked = checked;
    updateUI();
    if (!willNotify)
        return;
    // The callback may drop the last owner of the delegate, or the reverse.
    std::weak_ptr<bool> alive = Liveness();
    if (checkBoxStateChangeCallback)
        checkBoxStateChangeCallback(checked);
    // The callback may have destroyed this box, and then the delegate member must not be read.
    if (alive.expired())
        return;
    if (std::shared_ptr<CHCheckBoxDelegate> told = delegate.lock())
        told->didSelectStatusChanged(*this, checked);
}

void CHCheckBox::setSelectedImage(const std::string& selected, const std::string& deselect)
{
    if (!selected.empty())
        imageSelect = selected;
    if (!deselect.empty())
        imageDeselect = deselect;
    updateUI();
}

void CHCheckBox::setCheckBoxSizeHint(CGSize hint)
{
    if (IsZero(hint))
        return;
    m_SizeHint = hint;
    updateLayout();
}

void CHCheckBox::changeState()
{
    if (!m_IsChecked)
        setChecked(true);
    else if (checkBoxSelectType == 0)
        setChecked(false);
}

void CHCheckBox::updateUI()
{
    m_Box->SetImage(ZQUtil::imageNamed(m_IsChecked ? imageSelect : imageDeselect), UIControlStateNormal);
}

void CHCheckBox::updateLayout()
{
    const CGSize size = getSize(*this);
    if (size.width <= 0 || size.height <= 0)
        return;
    switch (m_Style)
    {
    case 0:
    {
        // In a control of 200 by 50 the box sits at y (50 - 23) / 2 = 13.5, and the title starts
        // at 2 + 23 + 2 = 27, leaving it 173 wide.
        m_Box->SetFrame({2, (size.height - kBoxSide) / 2, kBoxSide, kBoxSide});
        const float x = getRight(*m_Box) + 2;
        m_Title->SetFrame({x, 0, size.width - x, size.height});
        break;
    }
    case 1:
    {
        m_Box->SetFrame({2, (size.height - kBoxSide) / 2, kBoxSide, kBoxSide});
        const float x = getRight(*m_Box) + 2;
        // The labels are measured first, because the second line's top depends on its height: it
        // ends 2 above the bottom edge.
        m_Title->SizeToFit();
        m_SubTitle->SizeToFit();
        setPosx(*m_Title, x, 2);
        setPosx(*m_SubTitle, x, size.height - 2 - getHeight(*m_SubTitle));
        break;
    }
    case 2:
        if (IsZero(m_SizeHint))
            m_Box->SetFrame({0, 0, size.width, size.height});
        else
            m_Box->SetFrame({(size.width - m_SizeHint.width) / 2, (size.height - m_SizeHint.height) / 2,
                             m_SizeHint.width, m_SizeHint.height});
        break;
    // An unknown style leaves the parts where the last layout put them.
    default:
        break;
    }
}
}  // namespace tarnwel
