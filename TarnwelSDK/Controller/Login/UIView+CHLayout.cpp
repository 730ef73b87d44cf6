#include "TarnwelSDK/Controller/Login/UIView+CHLayout.h"

#include "Platform/Native/UIKit/UIKit.h"
#include "TarnwelSDK/TarnwelUIBase/ViewGeometry.h"

namespace tarnwel
{
float getWidth(const UIView& view)
{
    return frameWidth(view);
}

float getHeight(const UIView& view)
{
    return frameHeight(view);
}

float getLeft(const UIView& view)
{
    return frameX(view);
}

float getTop(const UIView& view)
{
    return frameY(view);
}

float getRight(const UIView& view)
{
    return frameX(view) + frameWidth(view);
}

float getBottom(const UIView& view)
{
    return frameY(view) + frameHeight(view);
}

CGPoint getPosition(const UIView& view)
{
    return view.Frame().origin();
}

CGSize getSize(const UIView& view)
{
    return view.Frame().size();
}

void setPosx(UIView& view, float x, float y)
{
    const CGRect frame = view.Frame();
    view.SetFrame({x, y, frame.width, frame.height});
}

void resize(UIView& view, CGSize size)
{
    const CGRect frame = view.Frame();
    view.SetFrame({frame.x, frame.y, size.width, size.height});
}
}  // namespace tarnwel
