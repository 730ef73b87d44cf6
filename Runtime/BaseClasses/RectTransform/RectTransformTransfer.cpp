// Stored layout of the rect transform: the transform's fields, then the five
// vectors, ten floats without alignment between them.
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/RectTransform/RectTransform.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

#include <cmath>

namespace
{
// A stored value that is not finite would make every rectangle update see a
// change and send its messages again: it reads as the field's default.
void KeepFinite(Vector2f& value, const Vector2f& fallback)
{
    if (!std::isfinite(value.x))
        value.x = fallback.x;
    if (!std::isfinite(value.y))
        value.y = fallback.y;
}
}  // namespace

namespace UI
{
template <class TransferFunction>
void RectTransform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_AnchorMin, "m_AnchorMin");
    transfer.Transfer(m_AnchorMax, "m_AnchorMax");
    transfer.Transfer(m_AnchoredPosition, "m_AnchoredPosition");
    transfer.Transfer(m_SizeDelta, "m_SizeDelta");
    transfer.Transfer(m_Pivot, "m_Pivot");
    if constexpr (TransferFunction::kIsReading)
    {
        KeepFinite(m_AnchorMin, Vector2f(0.5f, 0.5f));
        KeepFinite(m_AnchorMax, Vector2f(0.5f, 0.5f));
        KeepFinite(m_AnchoredPosition, Vector2f(0.0f, 0.0f));
        KeepFinite(m_SizeDelta, Vector2f(100.0f, 100.0f));
        KeepFinite(m_Pivot, Vector2f(0.5f, 0.5f));
        // The cached rectangle described the values just replaced.
        m_CachedRect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    }
}
const ObjectTransferRedirects<RectTransform> RectTransform::kTransferRedirects;
}  // namespace UI
