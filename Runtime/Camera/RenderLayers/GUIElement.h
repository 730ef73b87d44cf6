// The legacy screen overlay's elements: components placed by their
// transform in viewport fractions and drawn in pixels over a camera's
// picture by the camera's GUI layer, which also answers what lies under a
// screen point.
#pragma once

#include <cstdint>

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

class GUIElement : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_GUIElement;
    using Super = Behaviour;
    static void RegisterClass();
    static const ObjectTransferRedirects<GUIElement> kTransferRedirects;

    GUIElement(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    // Draws the element for a camera whose pixel rectangle is cameraRect
    // (only its width and height count: the layer draws from 0, 0).
    virtual void RenderGUIElement(const Rectf& cameraRect) = 0;
    // The element's box in the camera's pixels, y growing upwards.
    virtual Rectf GetScreenRect(const Rectf& cameraRect) = 0;

    // left <= x < right and bottom <= y < top of the screen rectangle.
    bool HitTest(const Vector2f& point, const Rectf& cameraRect);

    // The layer's set learns of an element only when it is switched on in
    // an active game object, and applies that before its next drawing.
    void AddToManager() override;
    void RemoveFromManager() override;
};

void RegisterClass_GUIElement();
