// Conversions between the engine's screen orientations and the platform's
// interface orientations (the numbers 0 to 4 are shared; engine landscape
// left is interface orientation 3), and the rotation transforms between them.
#pragma once

#include "Platform/Native/UIKit/UIKit.h"

int ConvertToIosScreenOrientation(int engineOrientation);
int ConvertToLudraScreenOrientation(int interfaceOrientation);
CGAffineTransform TransformForOrientation(int orientation);
CGAffineTransform TransformBetweenOrientations(int fromOrientation, int toOrientation);
// The orientation after the transform's rotation (0, ±90 or ±180 degrees);
// any other angle is a programming error.
int OrientationAfterTransform(int orientation, const CGAffineTransform& transform);
void OrientView(UIViewController* controller, UIView* view, int orientation);
