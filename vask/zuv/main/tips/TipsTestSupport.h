// Tip and handbook objects built in code for the tips' tests, what the
// tests read back of their labels, and the script classes the shared
// widgets' bundle holds (every test that loads it declares them).
#pragma once

#include <string>

#include "LudraEngine/Color.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UITable.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/campaign/fighteritem/CampaignFighterItemController.h"
#include "vask/zuv/main/tips/HandBookBox.h"
#include "vask/zuv/main/tips/ToolTips.h"
#include "vask/zuv/package/icon/PackageIconController.h"

namespace vask::zuv::testing::tips
{
// For ScreenHarnessOptions::classes, beside a test's own.
inline void DeclareSharedWidgetClasses()
{
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::widgets::UIWidget>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UITexture>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UITable>();
    Kelto::ClassOf<vask::widgets::UIScrollView>();
    Kelto::ClassOf<vask::widgets::UIEventListener>();
    // The game's own controllers follow the widget types. Four of these six are also named by
    // DeclareTipClasses in ToolTips.cpp, so a controller added to a tip prefab concerns both
    // lists.
    Kelto::ClassOf<package::PackageIconController>();
    Kelto::ClassOf<campaign::CampaignFighterItemController>();
    Kelto::ClassOf<main::CommonGoodsTipController>();
    Kelto::ClassOf<main::CommonFighterTipController>();
    Kelto::ClassOf<main::FighterHandBookBoxController>();
    Kelto::ClassOf<main::SkillInfoItemController>();
    Kelto::ClassOf<main::PathItemController>();
}

// A null parent is allowed and leaves the new object without one.
inline LudraEngine::GameObject* NewObject(const char* name, LudraEngine::GameObject* parent)
{
    auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str(name));
    if (parent != nullptr)
        go->get_transform()->set_parent(parent->get_transform());
    return go;
}

// Gives back the object and not its UILabel, because the controllers' fields, Write, TextOf and
// ColourIs all take the GameObject.
inline LudraEngine::GameObject* NewLabel(const char* name, LudraEngine::GameObject* parent)
{
    LudraEngine::GameObject* go = NewObject(name, parent);
    go->AddComponent<vask::widgets::UILabel>();
    return go;
}

// A null text reads as an empty one, so a test cannot tell the two apart through this function.
inline std::string TextOf(LudraEngine::GameObject* label)
{
    System::String* text = basal::ZuvLudraUtil::GetLabelText(label);
    return text != nullptr ? text->ToUTF8() : std::string();
}

// The object must carry a UILabel, as the component is used without a check.
inline bool ColourIs(LudraEngine::GameObject* label, basal::domain::ZuvColor expected)
{
    const LudraEngine::Color seen = label->GetComponent<vask::widgets::UILabel>()->get_color();
    const LudraEngine::Color want = basal::domain::ZuvColors::GetColor(expected);
    // Red, green and blue must match exactly; alpha is left out, so a faded label still counts as
    // having the colour.
    return seen.r == want.r && seen.g == want.g && seen.b == want.b;
}
}  // namespace vask::zuv::testing::tips
