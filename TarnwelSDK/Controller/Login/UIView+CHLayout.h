// The check box's layout helpers: a view's frame read as edges, origin and
// size, and moved or resized keeping the other half. The single components
// come from the base views' frame helpers.
#pragma once

#include "Platform/Native/UIKit/Geometry.h"

class UIView;

namespace tarnwel
{
float getWidth(const UIView& view);
float getHeight(const UIView& view);
float getLeft(const UIView& view);
float getTop(const UIView& view);
float getRight(const UIView& view);
float getBottom(const UIView& view);
CGPoint getPosition(const UIView& view);
CGSize getSize(const UIView& view);
// The size stays.
void setPosx(UIView& view, float x, float y);
// The origin stays.
void resize(UIView& view, CGSize size);
}  // namespace tarnwel
