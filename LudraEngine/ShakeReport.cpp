/*
 * Holds a single listener pointer and passes each shake to it within the call, dropping unheard
 * ones.
 */
#include "LudraEngine/ShakeReport.h"

namespace LudraEngine
{
namespace
{
ShakeListener gShakeListener = nullptr;
}  // namespace

void SetShakeListener(ShakeListener listener)
{
    gShakeListener = listener;
}

void ReportShake(const ShakeStart& shake)
{
    if (gShakeListener != nullptr)
        gShakeListener(shake);
}
}  // namespace LudraEngine
