// The picture-code panel: a tip, the picture (a tap asks for a new one), a
// read-only field showing what was picked, the confirm button and a
// keyboard of its own, eight character keys and a delete key. The keys'
// characters come with the picture; four picked and confirmed go to the
// confirm block, then the panel closes through the disappear block.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Native/UIKit/Controls.h"
#include "Platform/Native/UIKit/Notifications.h"

namespace tarnwel
{
// A picture's data is read up to this size; a larger one is not shown.
inline constexpr size_t kMaxCaptchaPictureBytes = 256 * 1024;

// The picture of a reply's Base64 text: its size read from a PNG or GIF
// header; none for other data, a damaged header or data over the bound.
std::shared_ptr<UIImage> CaptchaPictureFromBase64(std::string_view text);
// The key characters of a reply's "selectionCode" ("[a, b, ...]"): every
// character but brackets, commas and blanks, in order; a byte that starts
// no UTF-8 character counts as U+FFFD.
std::vector<std::string> CaptchaKeyCharacters(std::string_view selectionCode);

class VerifiCodeView : public UIView, public UITextFieldDelegate
{
public:
    static constexpr float kHeight = 212;
    static constexpr int kKeyCount = 9;
    static constexpr int kDeleteKey = 2;
    static constexpr size_t kCodeLength = 4;

    VerifiCodeView(const CGRect& frame, const std::string& vcodeUrl);
    ~VerifiCodeView() override;

    std::function<void()> disappearBlock;
    std::function<void(const std::string&)> confirmBlock;
    const std::string vcodeUrl;

    void setData(const Notification& reply);
    void refreshVerifiCode(UIControl* sender);
    void inputText(UIControl* key);
    void deleteText(UIControl* key);
    void confirmTapped(UIControl* sender);
    bool TextFieldShouldBeginEditing(UITextField& field) override;

    UILabel* tipMessage() { return m_Tip.get(); }
    UIImageView* verifiCodeImage() { return m_Picture.get(); }
    UIButton* refreshButton() { return m_Refresh.get(); }
    UITextField* vCodeTextfield() { return m_Field.get(); }
    UIButton* confirmButton() { return m_Confirm.get(); }
    UIView* keyboardView() { return m_Keyboard.get(); }
    UIButton* key(int index) { return m_Keys.at(static_cast<size_t>(index)).get(); }
    const std::string& textString() const { return m_Text; }

private:
    void addSubviews();
    void ShowEntry();

    std::unique_ptr<UILabel> m_Tip;
    std::unique_ptr<UIView> m_Separator, m_Keyboard, m_FieldInset;
    std::unique_ptr<UIImageView> m_Picture;
    std::unique_ptr<UIButton> m_Refresh, m_Confirm;
    std::unique_ptr<UITextField> m_Field;
    std::vector<std::unique_ptr<UIButton>> m_Keys;
    std::string m_Text;
};
}  // namespace tarnwel
