// The helpers every SDK view lays itself out and reorders itself with: one
// frame component read or written at a time (each write is one SetFrame
// with the other three components as they were), and moves within the
// parent's stack of children (index 0 the back-most). A view without a
// parent has index 0, is neither in front nor at the back, and does not move.
#pragma once

#include <cstddef>

class UIView;

namespace tarnwel
{
float frameX(const UIView& view);
float frameY(const UIView& view);
float frameWidth(const UIView& view);
float frameHeight(const UIView& view);
void setFrameX(UIView& view, float x);
void setFrameY(UIView& view, float y);
void setFrameWidth(UIView& view, float width);
void setFrameHeight(UIView& view, float height);

size_t getSubviewIndex(const UIView& view);
void bringToFront(UIView& view);
void sendToBack(UIView& view);
// Nothing happens past either end of the stack.
void bringOneLevelUp(UIView& view);
void sendOneLevelDown(UIView& view);
bool isInFront(const UIView& view);
bool isAtBack(const UIView& view);
// Only with a sibling; another parent's view changes nothing.
void swapDepthsWithView(UIView& view, UIView& other);
// Through SetHidden, so a class's own showing and hiding runs.
void show(UIView& view);
void hide(UIView& view);
// Back to front, over the children as they were when it started.
void removeAllSubviews(UIView& view);
}  // namespace tarnwel
