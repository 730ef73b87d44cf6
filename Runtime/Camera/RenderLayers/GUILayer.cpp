/*
 * Keeps one set of switched-on overlay elements for all GUI layers, draws them over a camera's
 * picture and finds the topmost one under a point. Elements queue their own additions and
 * removals, and the next layer to draw applies them for every layer. Each layer then picks
 * elements by the culling mask of the camera on its own game object. Drawing and hit testing must
 * agree on the order, so that the element hit is the one seen on top.
 */
#include "Runtime/Camera/RenderLayers/GUILayer.h"

#include <algorithm>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Math/Vector2.h"

namespace
{
// Elements by instance id, ascending; a change waits in the queue (in the
// order made) until the next drawing, so that an element switched on or off
// during a frame cannot disturb a walk over the set.
struct GUIElementSet
{
    std::set<int32_t> elements;
    std::vector<std::pair<int32_t, bool>> queued;  // id, true to add
};
// Exists only between InitializeClass and CleanupClass; outside that time queueing does nothing
// and drawing or hit testing finds no elements.
GUIElementSet* gElementSet = nullptr;

// Layer 2 ignores raycasts; its elements are drawn but never hit.
constexpr uint32_t kIgnoreRaycastLayerBit = 1u << 2;

GUIElement* ElementFromID(int32_t id)
{
    return dynamic_pptr_cast<GUIElement*>(Object::IDToPointer(id));
}

float LocalZ(const GUIElement& element)
{
    const GameObject* go = element.GetGameObjectPtr();
    const Transform* transform = go != nullptr ? go->QueryComponentTransform() : nullptr;
    return transform != nullptr ? transform->GetLocalPosition().z : 0.0f;
}

uint32_t LayerBit(const GUIElement& element)
{
    const GameObject* go = element.GetGameObjectPtr();
    // Without a game object the bit is 0, which matches no mask, so such an element is neither
    // drawn nor hit.
    return go != nullptr ? 1u << go->GetLayer() : 0u;
}

Camera* LayerCamera(const GUILayer& layer)
{
    const GameObject* go = layer.GetGameObjectPtr();
    return go != nullptr ? static_cast<Camera*>(go->QueryComponentExactTypeImplementation(ClassID_Camera)) : nullptr;
}
}  // namespace

const ObjectTransferRedirects<GUILayer> GUILayer::kTransferRedirects;

void GUILayer::RegisterClass()
{
    RegisterObjectClass<GUILayer>("GUILayer", false);
}

void GUILayer::InitializeClass()
{
    if (gElementSet == nullptr)
        gElementSet = new GUIElementSet();
}

void GUILayer::CleanupClass()
{
    delete gElementSet;
    gElementSet = nullptr;
}

void RegisterClass_GUILayer()
{
    RegisterInitializeClassCallback(ClassID_GUILayer, &GUILayer::RegisterClass, &GUILayer::InitializeClass, nullptr,
                                    &GUILayer::CleanupClass);
}

void GUILayer::QueueAddition(GUIElement& element)
{
    if (gElementSet != nullptr)
        gElementSet->queued.emplace_back(element.GetInstanceID(), true);
}

void GUILayer::QueueRemoval(GUIElement& element)
{
    if (gElementSet != nullptr)
        gElementSet->queued.emplace_back(element.GetInstanceID(), false);
}

size_t GUILayer::GetElementCount()
{
    return gElementSet != nullptr ? gElementSet->elements.size() : 0;
}

void GUILayer::ApplyQueuedChanges()
{
    // The order of the queue decides: an element added and then removed in one frame ends up out
    // of the set. Adding an id twice or erasing an absent one changes nothing. The caller must
    // have checked that the set exists.
    for (const auto& [id, add] : gElementSet->queued)
    {
        if (add)
            gElementSet->elements.insert(id);
        else
            gElementSet->elements.erase(id);
    }
    gElementSet->queued.clear();
}

void GUILayer::RenderGUILayer()
{
    if (gElementSet == nullptr)
        return;
    // Comes before the test for an empty set, as the first elements may still be waiting in the
    // queue.
    ApplyQueuedChanges();
    if (gElementSet->elements.empty())
        return;
    struct Entry
    {
        GUIElement* element;
        float z;
        int32_t id;
    };
    std::vector<Entry> entries;
    entries.reserve(gElementSet->elements.size());
    // The set holds ids and not pointers, so an id that no longer leads to an element is passed
    // over.
    for (int32_t id : gElementSet->elements)
        if (GUIElement* element = ElementFromID(id))
            entries.push_back({element, LocalZ(*element), id});
    // Low z is drawn first, so a higher z covers it. At equal z the higher id goes first: of ids 4
    // and 9, 9 is drawn and then 4 on top, the one HitTest also picks.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.z < b.z || (a.z == b.z && a.id > b.id); });

    Camera* camera = LayerCamera(*this);
    if (camera == nullptr)
        return;
    const uint32_t mask = camera->GetCullingMask();
    const Rectf cameraRect = camera->GetCameraRect(true);
    for (const Entry& entry : entries)
        if ((LayerBit(*entry.element) & mask) != 0)
            entry.element->RenderGUIElement(cameraRect);
}

GUIElement* GUILayer::HitTest(const Vector2f& screenPoint)
{
    Camera* camera = LayerCamera(*this);
    if (camera == nullptr || gElementSet == nullptr)
        return nullptr;
    const Vector3f viewport = camera->ScreenToViewportPoint(Vector3f(screenPoint.x, screenPoint.y, camera->GetNear()));
    // Written as a negated test so that a NaN coordinate, which fails every comparison, is turned
    // away too.
    if (!(viewport.x >= 0.0f && viewport.x < 1.0f && viewport.y >= 0.0f && viewport.y < 1.0f))
        return nullptr;
    // The boxes are in the camera's own pixels, so the point is scaled by the
    // camera's size: a camera covering part of the window still hits.
    const Rectf cameraRect = camera->GetCameraRect(true);
    // With a camera 400 pixels wide over the right half of an 800 pixel window, screen x 600 is
    // viewport 0.5 and becomes 200 here.
    const Vector2f point(viewport.x * cameraRect.width, viewport.y * cameraRect.height);
    const uint32_t mask = camera->GetCullingMask() & ~kIgnoreRaycastLayerBit;
    GUIElement* best = nullptr;
    float bestZ = 0.0f;
    // Walks the set as the last drawing left it; changes still queued are not seen.
    for (int32_t id : gElementSet->elements)
    {
        GUIElement* element = ElementFromID(id);
        if (element == nullptr || (LayerBit(*element) & mask) == 0 || !element->HitTest(point, cameraRect))
            continue;
        const float z = LocalZ(*element);
        // Only a greater z replaces the best, and ids ascend, so the lowest id wins a tie. The
        // null test lets a first element with a negative z in, since bestZ starts at 0.
        if (best == nullptr || z > bestZ)
        {
            best = element;
            bestZ = z;
        }
    }
    return best;
}
