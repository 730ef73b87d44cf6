#include "TarnwelSDK/Controller/Login/VerifiCodeView.h"

#include "TarnwelSDK/Controller/Login/LoginPanelSupport.h"
#include "TarnwelSDK/External/Encodings.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "TarnwelSDK/TarnwelUIBase/ZQBaseView.h"

namespace tarnwel
{
namespace
{
// A picture larger than any screen is damaged, not a captcha.
constexpr uint32_t kMaxPictureSide = 4096;

std::shared_ptr<UIImage> PictureOfSize(uint32_t width, uint32_t height)
{
    if (width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide)
        return nullptr;
    return UIImage::WithSize({static_cast<float>(width), static_cast<float>(height)});
}

// The length of the UTF-8 character starting the text, 0 when none starts there.
size_t Utf8CharLength(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || length > text.size())
        return 0;
    return IsValidUtf8(text.substr(0, length)) ? length : 0;
}
}  // namespace

std::shared_ptr<UIImage> CaptchaPictureFromBase64(std::string_view text)
{
    // Base64 holds 3 bytes in 4 characters; anything far longer is over the bound.
    if (text.size() > kMaxCaptchaPictureBytes / 3 * 4 + 4096)
        return nullptr;
    const std::string data = Base64DecodeBytes(text);
    if (data.empty() || data.size() > kMaxCaptchaPictureBytes)
        return nullptr;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    if (const std::optional<CGSize> png = PngPictureSize(data))
        return PictureOfSize(uint32_t(png->width), uint32_t(png->height));
    if (data.size() >= 10 && (data.compare(0, 6, "GIF87a") == 0 || data.compare(0, 6, "GIF89a") == 0))
        return PictureOfSize(uint32_t(bytes[6]) | (uint32_t(bytes[7]) << 8), uint32_t(bytes[8]) | (uint32_t(bytes[9]) << 8));
    return nullptr;
}

std::vector<std::string> CaptchaKeyCharacters(std::string_view selectionCode)
{
    std::vector<std::string> characters;
    while (!selectionCode.empty())
    {
        const size_t length = Utf8CharLength(selectionCode);
        if (length == 0)
        {
            characters.emplace_back("\xEF\xBF\xBD");
            selectionCode.remove_prefix(1);
            continue;
        }
        const std::string_view character = selectionCode.substr(0, length);
        selectionCode.remove_prefix(length);
        if (character != "[" && character != "]" && character != "," && character != " ")
            characters.emplace_back(character);
    }
    return characters;
}

VerifiCodeView::VerifiCodeView(const CGRect& frame, const std::string& vcodeUrl)
    : UIView(frame),
      vcodeUrl(vcodeUrl)
{
    backgroundColor = ZQUtil::backgroundColor();
    Layer().cornerRadius = 1.5f;
    SetClipsToBounds(true);
    addSubviews();
    TarnwelAPI::listenTag(kPictureCodeTag, this, &VerifiCodeView::setData);
}

VerifiCodeView::~VerifiCodeView()
{
    TarnwelAPI::clearListener(this);
    m_Field->delegate = nullptr;
}

void VerifiCodeView::addSubviews()
{
    const float width = Frame().width;
    m_Tip = std::make_unique<UILabel>(CGRect {10, 0, width - 20, 35});
    m_Tip->text = "有安全风险，请先通过验证码检测";
    m_Tip->textColor = ZQUtil::colorWithHex("909090");
    m_Tip->font = UIFont::SystemFont(12);
    m_Tip->backgroundColor = UIColor::Clear();
    AddSubview(m_Tip.get());
    m_Separator = SeparatorLine({5, 35 - 2, width - 10, 2});
    AddSubview(m_Separator.get());

    const float top = m_Separator->Frame().y + 2 + 10;
    const float pictureWidth = (width - 7 - 60 - 20) / 2 - 5;
    const float height = 35;
    m_Picture = std::make_unique<UIImageView>(CGRect {10, top, pictureWidth, height});
    m_Picture->backgroundColor = UIColor::LightGray();
    m_Picture->userInteractionEnabled = true;
    m_Refresh = std::make_unique<UIButton>(m_Picture->bounds, UIButtonTypeCustom);
    m_Refresh->backgroundColor = UIColor::Clear();
    m_Refresh->SetImage(ZQUtil::imageNamed(std::string("tqx_vcode_refresh")), UIControlStateNormal);
    m_Refresh->imageEdgeInsets = {0, pictureWidth - 20, 0, 0};
    m_Refresh->AddTarget(this, &VerifiCodeView::refreshVerifiCode, UIControlEventTouchUpInside);
    m_Picture->AddSubview(m_Refresh.get());
    AddSubview(m_Picture.get());

    m_Field = std::make_unique<UITextField>(CGRect {10 + pictureWidth + 5, top, pictureWidth, height});
    m_Field->placeholder = "选择文字输入";
    m_Field->textColor = UIColor::Black();
    m_Field->font = UIFont::SystemFont(14);
    m_Field->background = StretchedImage("tqx_textfied_box_bg", 4, 4);
    m_FieldInset = std::make_unique<UIView>(CGRect {0, 0, 5, height});
    m_FieldInset->backgroundColor = UIColor::Clear();
    m_Field->SetLeftView(m_FieldInset.get());
    m_Field->leftViewMode = UITextFieldViewModeAlways;
    m_Field->contentVerticalAlignment = 0;
    m_Field->delegate = this;
    AddSubview(m_Field.get());

    m_Confirm = ZQBaseView::bigOrangeButtonWithTitle("确定");
    m_Confirm->SetFrame({width - 7 - 67, top, 67, height});
    m_Confirm->TitleLabel().font = UIFont::SystemFont(12);
    m_Confirm->AddTarget(this, &VerifiCodeView::confirmTapped, UIControlEventTouchUpInside);
    AddSubview(m_Confirm.get());

    m_Keyboard = std::make_unique<UIView>(CGRect {10, top + height + 15, width - 20, 3 * height + 10 + 2});
    m_Keyboard->backgroundColor = UIColor::Clear();
    AddSubview(m_Keyboard.get());
    const float keyWidth = (width - 2 - 20) / 3;
    m_Keys.reserve(kKeyCount);
    for (int i = 0; i < kKeyCount; ++i)
    {
        const int column = i % 3, row = i / 3;
        auto key = std::make_unique<UIButton>(
            CGRect {column * (keyWidth + 1), row * (height + 1), keyWidth, height}, UIButtonTypeCustom);
        if (i == kDeleteKey)
        {
            key->SetBackgroundImage(StretchedImage("tqx_vcode_delete_bg", 8, 8), UIControlStateNormal);
            key->SetBackgroundImage(StretchedImage("tqx_vcode_delete_bg_pressed", 8, 8), UIControlStateHighlighted);
            key->SetImage(ZQUtil::imageNamed(std::string("tqx_vcode_delete")), UIControlStateNormal);
            key->AddTarget(this, &VerifiCodeView::deleteText, UIControlEventTouchUpInside);
        }
        else
        {
            key->SetBackgroundImage(StretchedImage("tqx_vcode_keyboard_bg", 8, 8), UIControlStateNormal);
            key->SetBackgroundImage(StretchedImage("tqx_vcode_keyboard_bg_pressed", 8, 8), UIControlStateHighlighted);
            key->TitleLabel().font = UIFont::SystemFont(15);
            key->SetTitleColor(UIColor::Black(), UIControlStateNormal);
            key->AddTarget(this, &VerifiCodeView::inputText, UIControlEventTouchUpInside);
        }
        m_Keyboard->AddSubview(key.get());
        m_Keys.push_back(std::move(key));
    }
}

void VerifiCodeView::setData(const Notification& reply)
{
    if (!TarnwelAPI::isSuccessNotification(reply))
        return;
    std::shared_ptr<const JsonValue> response = TarnwelAPI::ResponseOf(reply);
    std::optional<ZQVcodeInfo> info = ZQVcodeInfo::vcoeInfoWithDictionary(response.get());
    if (!info)
        return;
    m_Picture->image = CaptchaPictureFromBase64(info->imageString.value_or(""));
    const std::vector<std::string> characters = CaptchaKeyCharacters(info->selectionCode.value_or(""));
    if (characters.size() < kKeyCount - 1)
        return;
    size_t next = 0;
    for (int i = 0; i < kKeyCount; ++i)
        if (i != kDeleteKey)
            m_Keys[static_cast<size_t>(i)]->SetTitle(characters[next++], UIControlStateNormal);
}

void VerifiCodeView::refreshVerifiCode(UIControl*)
{
    if (vcodeUrl.empty())
        return;
    TarnwelAPI::getVerifiCode(vcodeUrl);
    m_Field->SetText("");
    m_Text.clear();
}

void VerifiCodeView::ShowEntry()
{
    m_Field->SetText(m_Text);
}

void VerifiCodeView::inputText(UIControl* key)
{
    auto* button = dynamic_cast<UIButton*>(key);
    if (button == nullptr)
        return;
    m_Text += button->TitleForState(UIControlStateNormal);
    ShowEntry();
}

void VerifiCodeView::deleteText(UIControl*)
{
    if (!m_Text.empty())
    {
        // One character back, not one byte.
        size_t end = m_Text.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(m_Text[end]) & 0xC0) == 0x80)
            --end;
        m_Text.erase(end);
    }
    ShowEntry();
}

void VerifiCodeView::confirmTapped(UIControl*)
{
    const std::string code = m_Field->Text();
    if (code.empty())
    {
        ZQUtil::messageBox(this, "请输入验证码");
        return;
    }
    if (UTF16Length(code) != kCodeLength)
    {
        ZQUtil::messageBox(this, "验证码格式错误");
        return;
    }
    // The blocks may close the screen that owns this panel.
    std::function<void(const std::string&)> confirm = confirmBlock;
    std::function<void()> disappear = disappearBlock;
    if (confirm)
        confirm(code);
    if (disappear)
        disappear();
}

bool VerifiCodeView::TextFieldShouldBeginEditing(UITextField& field)
{
    field.ResignFirstResponder();
    return false;
}
}  // namespace tarnwel
