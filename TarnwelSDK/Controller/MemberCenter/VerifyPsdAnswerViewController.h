// The security-answer check before a safety change: the stored question,
// the answer (six characters for the ID-card question), the check (1015),
// then `nextViewController`. The typed answer is read only to send it.
#pragma once

#include "TarnwelSDK/Controller/MemberCenter/MemberTableItemViewController.h"

namespace tarnwel
{
inline constexpr char kIdCardQuestionPrefix[] = "您的身份证";
inline constexpr size_t kIdCardAnswerLength = 6;

// The checks of a typed answer before it is sent: not blank, and for the
// ID-card question six characters in the ID number's form. A failure shows
// its message, gives the field the focus (a wrong length also clears it)
// and answers false.
bool CheckSecurityAnswer(const std::string& question, UITextField& answer);
// What a refused answer shows: "参数错误" reads as "请输入有效问题答案".
std::string AnswerRefusalText(const Notification& notification);

class VerifyPsdAnswerViewController : public AccountSafeTableViewController, public UITextFieldDelegate
{
public:
    static constexpr int kTag = 1015;

    ~VerifyPsdAnswerViewController() override;
    void ViewDidLoad() override;
    void bindPasswordQuestion(UIControl*);
    void BindFinished(const Notification& notification);
    void didChangeTextFeildValue(const Notification&);
    const char* ClassName() const override { return "VerifyPsdAnswerViewController"; }

    bool ShouldChangeCharactersInRange(UITextField& field, NSRange range, const std::string& replacement) override;
    bool TextFieldShouldReturn(UITextField& field) override;

    ZQBaseTextField* questionTextfield() const { return m_Question; }
    ZQBaseTextField* answerTextfield() const { return m_Answer; }
    UIButton* bindButton() const { return m_Bind.get(); }

private:
    bool IdCardQuestion() const;
    ZQBaseTextField* m_Question = nullptr;
    ZQBaseTextField* m_Answer = nullptr;
    std::unique_ptr<UIButton> m_Bind;
    int m_ChangeObserver = 0;
};
}  // namespace tarnwel
