/*
 * Registers the base class of the overlay elements, tests a point against an element's box, and
 * reports an element's switching on and off to GUILayer, which queues it.
 */
#include "Runtime/Camera/RenderLayers/GUIElement.h"

#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Camera/RenderLayers/GUILayer.h"

const ObjectTransferRedirects<GUIElement> GUIElement::kTransferRedirects;

void GUIElement::RegisterClass()
{
    RegisterObjectClass<GUIElement>("GUIElement", true);
}

// Each kind of element registers its base, so the second one finds it there.
void RegisterClass_GUIElement()
{
    if (HasInitializeClassCallback(ClassID_GUIElement))
        return;
    RegisterInitializeClassCallback(ClassID_GUIElement, &GUIElement::RegisterClass, nullptr, nullptr, nullptr);
}

bool GUIElement::HitTest(const Vector2f& point, const Rectf& cameraRect)
{
    const Rectf box = GetScreenRect(cameraRect);
    // The upper edges are left out, so where two boxes meet at x = 100 a point there hits only the
    // right one.
    return point.x >= box.x && point.x < box.GetXMax() && point.y >= box.y && point.y < box.GetYMax();
}

void GUIElement::AddToManager()
{
    GUILayer::QueueAddition(*this);
}

void GUIElement::RemoveFromManager()
{
    GUILayer::QueueRemoval(*this);
}
