/*
 * Builds the form for choosing a security question and typing its answer, then sends both to the
 * service. A touch on the question field never starts typing; it toggles the ProblemMenu below,
 * whose choice comes back through selectEvent and empties the answer. Text change notifications
 * from the two fields decide whether the confirm button is enabled. The button and the keyboard's
 * Done key both lead to bindPasswordQuestion, which checks the input, registers the listener once
 * and sends; BindFinished then leaves the screen or shows the refusal.
 */
#include "TarnwelSDK/Controller/MemberCenter/SettingPwdAnswerViewController.h"

#include "Platform/Native/UIKit/Packages.h"
#include "TarnwelSDK/Controller/MemberCenter/VerifyPsdAnswerViewController.h"
#include "TarnwelSDK/External/Encodings.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"

namespace tarnwel
{
SettingPwdAnswerViewController::~SettingPwdAnswerViewController()
{
    // The listener, the observer and the menu all point back to this controller, so each link is
    // cut before the members go.
    TarnwelAPI::clearListener(this);
    if (m_ChangeObserver != 0)
        NotificationCenter::DefaultCenter().RemoveObserver(m_ChangeObserver);
    if (m_Menu)
        m_Menu->menuDelegate = nullptr;
}

void SettingPwdAnswerViewController::ViewDidLoad()
{
    AccountSafeTableViewController::ViewDidLoad();
    title = "设置密保";
    AddFormLabel(20, "密保问题：");
    m_Question = AddFormField(50, "tqx_pwd_q", "请选择密保问题", this);
    std::shared_ptr<UIImage> arrow = ZQUtil::imageNamed(std::string("tqx_xiala"));
    const CGSize size = arrow ? arrow->Size() : CGSize {};
    m_Arrow = std::make_unique<UIImageView>(CGRect {0, 0, size.width + 10, size.height});
    m_Arrow->image = arrow;
    m_Arrow->contentMode = UIViewContentModeCenter;
    m_Question->SetRightView(m_Arrow.get());
    m_Question->rightViewMode = UITextFieldViewModeAlways;
    AddFormLabel(100, "密保答案：");
    m_Answer = AddFormField(130, "tqx_pwd_a", "输入密保答案", this);
    m_Answer->returnKeyType = UIReturnKeyDone;
    m_Bind = AddMainButton(190, "确认");
    m_Bind->SetEnabled(false);
    m_Bind->AddTarget(this, &SettingPwdAnswerViewController::bindPasswordQuestion, UIControlEventTouchUpInside);
    const CGRect q = m_Question->Frame();
    // The menu starts directly under the question field with height 0, so IsOpen is false and the
    // first touch unfolds it.
    m_Menu = std::make_unique<ProblemMenu>(CGRect {15, q.y + q.height, q.width, 0});
    m_Menu->menuDelegate = this;
    m_Menu->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    m_Menu->SetHidden(true);
    view->AddSubview(m_Menu.get());
    const void* question = m_Question;
    const void* answer = m_Answer;
    m_ChangeObserver = NotificationCenter::DefaultCenter().AddObserver(
        "UITextFieldTextDidChangeNotification", [this, question, answer](const Notification& n) {
            if (n.object == question || n.object == answer)
                didChangeTextFeildValue();
        });
}

void SettingPwdAnswerViewController::chooseProblem()
{
    m_Answer->ResignFirstResponder();
    // Read before the menu moves: the arrow image and the choice between folding and unfolding
    // must both use the old state.
    const bool open = m_Menu->IsOpen();
    m_Arrow->image = ZQUtil::imageNamed(std::string(open ? "tqx_xiala" : "tqx_shangla"));
    if (open)
        m_Menu->collapse();
    else
        m_Menu->unfold();
}

void SettingPwdAnswerViewController::selectEvent(const std::string& question)
{
    m_Question->SetText(question);
    m_Arrow->image = ZQUtil::imageNamed(std::string("tqx_xiala"));
    m_Answer->SetText("");
}

void SettingPwdAnswerViewController::didChangeTextFeildValue()
{
    m_Bind->SetEnabled(!m_Question->Text().empty() && !m_Answer->Text().empty());
}

void SettingPwdAnswerViewController::backgroundTouched()
{
    m_Answer->ResignFirstResponder();
    m_Menu->collapse();
    m_Arrow->image = ZQUtil::imageNamed(std::string("tqx_xiala"));
}

void SettingPwdAnswerViewController::TouchesEnded(const std::vector<UITouch*>&, const UIEvent&)
{
    backgroundTouched();
}

bool SettingPwdAnswerViewController::TextFieldShouldBeginEditing(UITextField& field)
{
    if (&field != m_Question)
        return true;
    chooseProblem();
    // Refusing to edit keeps the keyboard away, so the question's text comes only from
    // selectEvent.
    return false;
}

bool SettingPwdAnswerViewController::ShouldChangeCharactersInRange(UITextField& field, NSRange, const std::string& replacement)
{
    // Deletions arrive as an empty replacement and always pass, or a full answer could not be
    // shortened.
    if (&field != m_Answer || replacement.empty())
        return true;
    const NSIndexPath selected = m_Menu->IndexPathForSelectedRow();
    // With no row selected the section is negative and the stricter ID-card limit applies, as it
    // does for row 0.
    const bool idCard = selected.section < 0 || selected.row == 0;
    const size_t length = UTF16Length(m_Answer->Text());
    // The length is taken before the edit: at 5 UTF-16 units the ID-card answer accepts another
    // character, at 6 it refuses; the other questions still accept one at 50.
    return idCard ? length < kIdCardAnswerLength : length <= kMaxQuestionAnswer;
}

bool SettingPwdAnswerViewController::TextFieldShouldReturn(UITextField& field)
{
    if (&field == m_Answer)
    {
        bindPasswordQuestion(nullptr);
        field.ResignFirstResponder();
    }
    return true;
}

std::string SettingPwdAnswerViewController::encodeToPercentEscapeString(const std::string& text)
{
    return AddingPercentEncoding(text, "!*'();:@&=+$,/?%#[]");
}

void SettingPwdAnswerViewController::bindPasswordQuestion(UIControl*)
{
    backgroundTouched();
    const std::string& question = m_Question->Text();
    const std::string answer = m_Answer->Text();
    if (question.empty())
    {
        ZQUtil::messageBox("请选择密保问题");
        return;
    }
    if (!CheckSecurityAnswer(question, *m_Answer))
        return;
    // Registered once per controller, so confirming again after a refusal does not register a
    // second time.
    if (!m_Listening)
    {
        m_Listening = true;
        TarnwelAPI::listenTag(kTag, this, &SettingPwdAnswerViewController::BindFinished);
    }
    TarnwelAPI::BindPasswordProtectQuestion(encodeToPercentEscapeString(question), encodeToPercentEscapeString(answer));
    ProgressOverlay::ShowOnView(view, true);
}

void SettingPwdAnswerViewController::BindFinished(const Notification& notification)
{
    // Hidden before the result is looked at, so the overlay goes on success and on refusal alike.
    ProgressOverlay::HideAllForView(view, true);
    if (TarnwelAPI::isSuccessNotification(notification))
    {
        goback();
        return;
    }
    ZQUtil::messageBox(AnswerRefusalText(notification));
}
}  // namespace tarnwel
