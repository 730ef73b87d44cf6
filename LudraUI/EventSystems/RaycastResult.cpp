/*
 * Holds the checks and the text form of a hit. The object and the raycaster are compared through
 * the engine's operators, which count a destroyed object as null, so a stored result can stop
 * being valid without being written to.
 */
#include "LudraUI/EventSystems/RaycastResult.h"

#include <string>

#include "LudraEngine/Camera.h"
#include "LudraUI/EventSystems/Raycasters/BaseRaycaster.h"

namespace LudraEngine::EventSystems
{
bool RaycastResult::get_isValid() const
{
    return LudraEngine::Object::op_Inequality(module, nullptr) &&
           LudraEngine::Object::op_Inequality(m_GameObject, nullptr);
}

// Since equality compares the sorting fields too, a cleared result that had a sorting order of 5
// is not equal to a fresh one.
void RaycastResult::Clear()
{
    m_GameObject = nullptr;
    module = nullptr;
    distance = 0;
    index = 0;
    depth = 0;
}

System::String* RaycastResult::ToString() const
{
    // A missing or destroyed raycaster leaves its lines with a label and no value instead of being
    // dereferenced.
    const bool hasModule = LudraEngine::Object::op_Inequality(module, nullptr);
    auto text = [](System::Object* object) { return object != nullptr ? object->ToString()->ToUTF8() : std::string(); };
    std::string out = "object: " + (LudraEngine::Object::op_Inequality(m_GameObject, nullptr)
                                      ? m_GameObject->get_name()->ToUTF8()
                                      : std::string());
    out += "\ncamera: " + (hasModule ? text(module->GetComponent<LudraEngine::Camera>()) : std::string());
    // Distance and index are floats and print with six decimals: an index of 3 gives "3.000000", a
    // depth of 3 gives "3".
    out += "\ndistance: " + std::to_string(distance);
    out += "\nindex: " + std::to_string(index);
    out += "\ndepth: " + std::to_string(depth);
    out += "\nsort order priority: " + (hasModule ? std::to_string(module->get_sortOrderPriority()) : std::string());
    out += "\nrender order priority: " +
           (hasModule ? std::to_string(module->get_renderOrderPriority()) : std::string());
    out += "\nsorting layer: " + std::to_string(sortingLayer);
    out += "\nsorting order: " + std::to_string(sortingOrder);
    return Kelto::Str(out);
}
}  // namespace LudraEngine::EventSystems

KELTO_DEFINE(LudraEngine::EventSystems::RaycastResult)
