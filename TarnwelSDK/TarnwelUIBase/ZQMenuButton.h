// The button of one entry of the assistant's menu: a plain button that
// keeps the entry's address and action code for the platform to act on.
#pragma once

#include <cstdint>
#include <string>

#include "Platform/Native/UIKit/Controls.h"

namespace tarnwel
{
class ZQMenuButton : public UIButton
{
public:
    using UIButton::UIButton;
    std::string url;
    // 3: the messages entry, 6: the settings entry, any other: a web page.
    int32_t action = 0;
};
}  // namespace tarnwel
