#include "TarnwelSDK/Controller/MemberCenter/VerifyPsdAnswerViewController.h"

#include "Platform/Native/UIKit/Packages.h"
#include "TarnwelSDK/External/Encodings.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"

namespace tarnwel
{
bool CheckSecurityAnswer(const std::string& question, UITextField& answer)
{
    const std::string typed = answer.Text();
    const std::string trimmed = NSStringEncode::trim(typed);
    if (trimmed.empty())
    {
        ZQUtil::messageBox("请输入密保答案");
        return false;
    }
    if (question.rfind(kIdCardQuestionPrefix, 0) != 0)
        return true;
    if (UTF16Length(trimmed) != kIdCardAnswerLength)
    {
        ZQUtil::messageBox("密保长度不对");
        answer.BecomeFirstResponder();
        answer.SetText("");
        return false;
    }
    if (!ZQUtil::validateNationalID(typed))
    {
        ZQUtil::messageBox("身份证号码格式不对");
        answer.BecomeFirstResponder();
        return false;
    }
    return true;
}

std::string AnswerRefusalText(const Notification& notification)
{
    const std::string text = FailureText(notification);
    return text == "参数错误" ? "请输入有效问题答案" : text;
}

VerifyPsdAnswerViewController::~VerifyPsdAnswerViewController()
{
    TarnwelAPI::clearlistenTag(kTag, this);
    if (m_ChangeObserver != 0)
        NotificationCenter::DefaultCenter().RemoveObserver(m_ChangeObserver);
}

void VerifyPsdAnswerViewController::ViewDidLoad()
{
    AccountSafeTableViewController::ViewDidLoad();
    title = "密保验证";
    AddFormLabel(20, "密保问题：");
    m_Question = AddFormField(50, "tqx_pwd_q", "", nullptr);
    m_Question->background = nullptr;
    m_Question->SetEnabled(false);
    std::optional<JsonValue> info = ZQUtil::getMemberCenterInfomation();
    if (info && info->IsObject())
        if (const JsonValue* question = info->Find("pwd_question"); question != nullptr && question->IsString())
            m_Question->SetText(question->string());
    AddFormLabel(100, "密保答案：");
    m_Answer = AddFormField(130, "tqx_pwd_a", "输入密保答案", this);
    m_Answer->returnKeyType = UIReturnKeyDone;
    m_Bind = ZQBaseView::bigOrangeButtonWithTitle("下一步");
    m_Bind->SetFrame({13, 190, view->Frame().width - 26, m_Bind->Frame().height > 0 ? m_Bind->Frame().height : 48});
    m_Bind->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    m_Bind->SetEnabled(false);
    m_Bind->AddTarget(this, &VerifyPsdAnswerViewController::bindPasswordQuestion, UIControlEventTouchUpInside);
    view->AddSubview(m_Bind.get());
    const void* answer = m_Answer;
    m_ChangeObserver = NotificationCenter::DefaultCenter().AddObserver(
        "UITextFieldTextDidChangeNotification", [this, answer](const Notification& n) {
            if (n.object == answer)
                didChangeTextFeildValue(n);
        });
    TarnwelAPI::listenTag(kTag, this, &VerifyPsdAnswerViewController::BindFinished);
}

bool VerifyPsdAnswerViewController::IdCardQuestion() const
{
    return m_Question->Text().rfind(kIdCardQuestionPrefix, 0) == 0;
}

void VerifyPsdAnswerViewController::didChangeTextFeildValue(const Notification&)
{
    m_Bind->SetEnabled(!m_Question->Text().empty() && !m_Answer->Text().empty());
}

bool VerifyPsdAnswerViewController::ShouldChangeCharactersInRange(UITextField& field, NSRange, const std::string& replacement)
{
    if (&field != m_Answer || !IdCardQuestion())
        return true;
    return replacement.empty() || UTF16Length(m_Answer->Text()) < kIdCardAnswerLength;
}

bool VerifyPsdAnswerViewController::TextFieldShouldReturn(UITextField& field)
{
    if (&field == m_Answer)
    {
        bindPasswordQuestion(nullptr);
        field.ResignFirstResponder();
    }
    return true;
}

void VerifyPsdAnswerViewController::bindPasswordQuestion(UIControl*)
{
    const std::string answer = m_Answer->Text();
    m_Answer->ResignFirstResponder();
    if (!CheckSecurityAnswer(m_Question->Text(), *m_Answer))
        return;
    TarnwelAPI::VerifyPasswordProtect(answer);
    ProgressOverlay::ShowOnView(view, true);
}

void VerifyPsdAnswerViewController::BindFinished(const Notification& notification)
{
    ProgressOverlay::HideAllForView(view, true);
    if (TarnwelAPI::isSuccessNotification(notification))
    {
        pushNext();
        return;
    }
    ZQUtil::messageBox(AnswerRefusalText(notification));
}
}  // namespace tarnwel
