// A small check box: a box image ticked or not, a title beside it and an
// optional second line. A finished tap toggles it, or only ticks it when
// its select type is not 0; each reported change reaches the callback and
// then the delegate, which is held weakly. Styles: 0 box and title side by
// side, 1 title above and second line below, 2 the box only (sized by the
// hint, or filling the control).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/Native/UIKit/Controls.h"

namespace tarnwel
{
class CHCheckBox;

class CHCheckBoxDelegate
{
public:
    virtual ~CHCheckBoxDelegate() = default;
    virtual void didSelectStatusChanged(CHCheckBox& checkBox, bool isChecked)
    {
        (void)checkBox;
        (void)isChecked;
    }
};

class CHCheckBox : public UIControl
{
public:
    static constexpr float kBoxSide = 23;

    explicit CHCheckBox(const CGRect& frame = {});
    ~CHCheckBox() override;

    void setupUI();
    void setStyle(int style);
    int style() const { return m_Style; }
    void setTitle(const std::string& title) { m_Title->text = title; }
    void setChecked(bool checked) { setChecked(checked, true); }
    void setChecked(bool checked, bool willNotify);
    // Stores the state only: the box shows the old one until updateUI.
    void setIsChecked(bool checked) { m_IsChecked = checked; }
    bool isChecked() const { return m_IsChecked; }
    // An empty name keeps the current one.
    void setSelectedImage(const std::string& selected, const std::string& deselect);
    // A zero size is ignored.
    void setCheckBoxSizeHint(CGSize hint);
    CGSize checkBoxSizeHint() const { return m_SizeHint; }
    void changeState();
    void updateUI();
    void updateLayout();
    void LayoutSubviews() override { updateLayout(); }

    int checkBoxSelectType = 0;
    std::function<void(bool)> checkBoxStateChangeCallback;
    std::weak_ptr<CHCheckBoxDelegate> delegate;
    std::string imageSelect;
    std::string imageDeselect;

    UIButton* btnCheck() const { return m_Box.get(); }
    UILabel* lbTitle() const { return m_Title.get(); }
    UILabel* subTitle() const { return m_SubTitle.get(); }

private:
    std::unique_ptr<UIButton> m_Box;
    std::unique_ptr<UILabel> m_Title;
    std::unique_ptr<UILabel> m_SubTitle;
    bool m_IsChecked = false;
    int m_Style = 0;
    CGSize m_SizeHint {};
};
}  // namespace tarnwel
