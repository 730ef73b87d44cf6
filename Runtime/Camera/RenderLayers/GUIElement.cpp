#include "Runtime/Camera/RenderLayers/GUIElement.h"

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Camera/RenderLayers/GUILayer.h"

const ObjectTransferRedirects<GUIElement> GUIElement::kTransferRedirects;

void GUIElement::RegisterClass()
{
    RegisterObjectClass<GUIElement>("GUIElement", true);
}

void RegisterClass_GUIElement()
{
    RegisterInitializeClassCallback(ClassID_GUIElement, &GUIElement::RegisterClass, nullptr, nullptr, nullptr);
}

bool GUIElement::HitTest(const Vector2f& point, const Rectf& cameraRect)
{
    const Rectf box = GetScreenRect(cameraRect);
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
