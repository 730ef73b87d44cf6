// Setting the security question: one of the four fixed questions and its
// answer (six characters for the ID-card question; for the others typing
// stops once the answer is past 50),
// checked, then sent escaped twice (1016); success ends with `goback`.
// The typed answer is read only to send it.
#pragma once

#include "TarnwelSDK/Controller/MemberCenter/MemberTableItemViewController.h"
#include "TarnwelSDK/Controller/MemberCenter/ProblemMenu.h"

namespace tarnwel
{
inline constexpr size_t kMaxQuestionAnswer = 50;

class SettingPwdAnswerViewController : public AccountSafeTableViewController,
                                       public UITextFieldDelegate,
                                       public ProblemMenuDelegate
{
public:
    static constexpr int kTag = 1016;

    ~SettingPwdAnswerViewController() override;
    void ViewDidLoad() override;
    void chooseProblem();
    void selectEvent(const std::string& question) override;
    void bindPasswordQuestion(UIControl*);
    void BindFinished(const Notification& notification);
    void didChangeTextFeildValue();
    // A tap on the form's background: the keyboard goes, the picker folds.
    void backgroundTouched();
    void TouchesEnded(const std::vector<UITouch*>& touches, const UIEvent& event) override;
    static std::string encodeToPercentEscapeString(const std::string& text);
    const char* ClassName() const override { return "SettingPwdAnswerViewController"; }

    bool TextFieldShouldBeginEditing(UITextField& field) override;
    bool ShouldChangeCharactersInRange(UITextField& field, NSRange range, const std::string& replacement) override;
    bool TextFieldShouldReturn(UITextField& field) override;

    ZQBaseTextField* questionTextfield() const { return m_Question; }
    ZQBaseTextField* answerTextfield() const { return m_Answer; }
    UIButton* bindButton() const { return m_Bind; }
    ProblemMenu* problemMenu() const { return m_Menu.get(); }
    UIImageView* selectProblemImage() const { return m_Arrow.get(); }

private:
    ZQBaseTextField* m_Question = nullptr;
    ZQBaseTextField* m_Answer = nullptr;
    UIButton* m_Bind = nullptr;
    std::unique_ptr<UIImageView> m_Arrow;
    std::unique_ptr<ProblemMenu> m_Menu;
    bool m_Listening = false;
    int m_ChangeObserver = 0;
};
}  // namespace tarnwel
