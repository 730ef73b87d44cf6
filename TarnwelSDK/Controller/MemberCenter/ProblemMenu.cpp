#include "TarnwelSDK/Controller/MemberCenter/ProblemMenu.h"

namespace tarnwel
{
const std::vector<std::string>& ProblemMenu::Questions()
{
    static const std::vector<std::string> questions = {"您的身份证最后六位数字？", "您的爸爸叫什么名字？", "您的妈妈叫什么名字？",
                                                       "您的座右铭是什么？"};
    return questions;
}

ProblemMenu::ProblemMenu(const CGRect& frame) : UITableView(frame)
{
    dataSource = this;
    SetDelegate(this);
    backgroundColor = UIColor::Black();
    separatorStyle = UITableViewCellSeparatorStyleNone;
}

ProblemMenu::~ProblemMenu()
{
    dataSource = nullptr;
    SetDelegate(nullptr);
}

std::unique_ptr<UITableViewCell> ProblemMenu::CellForRowAtIndexPath(UITableView& table, NSIndexPath path)
{
    std::unique_ptr<UITableViewCell> cell = table.DequeueReusableCellWithIdentifier("ProblemIdentifilier");
    if (!cell)
        cell = std::make_unique<UITableViewCell>(UITableViewCellStyleDefault, "ProblemIdentifilier");
    cell->TextLabel().text = Questions()[size_t(path.row)];
    cell->TextLabel().font = UIFont::SystemFont(14);
    cell->TextLabel().textColor = UIColor::White();
    cell->TextLabel().backgroundColor = UIColor::Clear();
    cell->backgroundColor = UIColor::Clear();
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    return cell;
}

void ProblemMenu::DidSelectRowAtIndexPath(UITableView&, NSIndexPath path)
{
    if (menuDelegate != nullptr && path.row >= 0 && size_t(path.row) < Questions().size())
        menuDelegate->selectEvent(Questions()[size_t(path.row)]);
    collapse();
}

void ProblemMenu::unfold()
{
    SetHidden(false);
    UIView::AnimateWithDuration(kFoldSeconds, [this] {
        CGRect frame = Frame();
        frame.height = kRowHeight * float(Questions().size());
        SetFrame(frame);
    });
    ReloadData();
}

void ProblemMenu::collapse()
{
    std::weak_ptr<bool> alive = Liveness();
    UIView::AnimateWithDuration(
        kFoldSeconds,
        [this] {
            CGRect frame = Frame();
            frame.height = 0;
            SetFrame(frame);
        },
        [this, alive](bool) {
            // Unfolded again meanwhile: it stays shown.
            if (!alive.expired() && !IsOpen())
                SetHidden(true);
        });
}
}  // namespace tarnwel
