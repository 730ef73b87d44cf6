/*
 * Converts orientation numbers and expresses each orientation as a rotation from portrait, so that
 * turns can be computed by combining transforms. TransformBetweenOrientations gives the turn
 * between two orientations, OrientationAfterTransform reads such a turn back into a number, and
 * OrientView applies one to a view and adjusts its size. Orientation 1 is unrotated, 3 is +90
 * degrees, 4 is -90 and 2 is 180.
 */
#include "Classes/UI/OrientationSupport.h"

#include <cmath>
#include <cstdio>

#include "PlatformDependent/CommonApple/DeviceSettings.h"

int ConvertToIosScreenOrientation(int engineOrientation)
{
    // 0 passes through unchanged; values outside 0 to 4 become portrait.
    return engineOrientation >= 0 && engineOrientation <= 4 ? engineOrientation : 1;
}

int ConvertToLudraScreenOrientation(int interfaceOrientation)
{
    return interfaceOrientation >= 0 && interfaceOrientation <= 4 ? interfaceOrientation : 1;
}

CGAffineTransform TransformForOrientation(int orientation)
{
    switch (orientation)
    {
        case 2: return CGAffineTransform::Rotation(M_PI);
        case 3: return CGAffineTransform::Rotation(M_PI_2);
        case 4: return CGAffineTransform::Rotation(-M_PI_2);
        default: return CGAffineTransform::Identity();
    }
}

// Undoes the first rotation, then applies the second: from 3 to 4 is -90 and -90, a half turn.
CGAffineTransform TransformBetweenOrientations(int fromOrientation, int toOrientation)
{
    return TransformForOrientation(fromOrientation).Inverted().Concat(TransformForOrientation(toOrientation));
}

int OrientationAfterTransform(int orientation, const CGAffineTransform& transform)
{
    // Rounding absorbs small errors from the sine and cosine. A half turn may come out as 180 or
    // -180, and both end at k180.
    const int rotDeg = int(std::lround(std::atan2(transform.b, transform.a) * 57.29577951308232));
    PLATFORM_ASSERT(rotDeg == 0 || rotDeg == 90 || rotDeg == -90 || rotDeg == 180 || rotDeg == -180,
                    "rotDeg == 0 || rotDeg == 90 || rotDeg == -90 || rotDeg == 180 || rotDeg == -180");
    if (rotDeg == 0)
        return orientation;
    if (orientation < 1 || orientation > 4)
    {
        std::printf("rotation unhandled: %d\n", rotDeg);
        return orientation;
    }
    // Indexed by the old orientation. Orientation 3 turned by a further 90 degrees is a half turn
    // from portrait, so k90[3] is 2.
    static const int k90[5] = {0, 3, 4, 2, 1};
    static const int kMinus90[5] = {0, 4, 3, 1, 2};
    static const int k180[5] = {0, 2, 1, 4, 3};
    if (rotDeg == 90)
        return k90[orientation];
    if (rotDeg == -90)
        return kMinus90[orientation];
    return k180[orientation];
}

void OrientView(UIViewController* controller, UIView* view, int orientation)
{
    const int current = ConvertToLudraScreenOrientation(controller->interfaceOrientation);
    const CGAffineTransform transform =
        _ios80orNewer ? TransformBetweenOrientations(current, orientation) : TransformForOrientation(orientation);
    const CGRect bounds = view->bounds;
    // The size changes by the step from the old transform to the new one, so asking again for the
    // same orientation keeps it.
    const CGAffineTransform change = view->transform.Inverted().Concat(transform);
    view->transform = transform;
    const double w = bounds.width;
    const double h = bounds.height;
    // For a quarter turn a and d are near 0 while b and c have size 1, so 320 by 568 becomes 568
    // by 320; fabs drops the sign.
    view->SetBounds({0, 0, float(std::fabs(change.a * w + change.c * h)), float(std::fabs(change.b * w + change.d * h))});
}
