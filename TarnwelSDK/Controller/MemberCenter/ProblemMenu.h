// The security question picker: the four fixed questions, 30 points a row,
// unfolding under the question field and folding after a choice.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/Native/UIKit/ScrollViews.h"

namespace tarnwel
{
// selectEvent hands over the question's text, not its row, so a listener that needs the row has to
// ask the table for its selection.
class ProblemMenuDelegate
{
public:
    virtual ~ProblemMenuDelegate() = default;
    virtual void selectEvent(const std::string& question) = 0;
};

class ProblemMenu : public UITableView, public UITableViewDataSource, public UITableViewDelegate
{
public:
    static constexpr float kRowHeight = 30;
    static constexpr double kFoldSeconds = 0.3;
    static const std::vector<std::string>& Questions();

    explicit ProblemMenu(const CGRect& frame);
    ~ProblemMenu() override;
    // Not owned. The form clears it in its destructor, so the menu cannot call back into a form
    // that is going away.
    ProblemMenuDelegate* menuDelegate = nullptr;

    void unfold();
    void collapse();
    // The frame height is the only open flag: the form creates the menu with height 0, which reads
    // as closed.
    bool IsOpen() const { return Frame().height != 0; }

    using UITableView::CellForRowAtIndexPath;
    using UITableView::NumberOfRowsInSection;
    int NumberOfRowsInSection(UITableView&, int) override { return int(Questions().size()); }
    std::unique_ptr<UITableViewCell> CellForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    float HeightForRowAtIndexPath(UITableView&, NSIndexPath) override { return kRowHeight; }
    void DidSelectRowAtIndexPath(UITableView& table, NSIndexPath path) override;
};
}  // namespace tarnwel
