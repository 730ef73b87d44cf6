/*
 * Changes an asset's name and registers the class callbacks of NamedObject and EditorExtension.
 */
#include "Runtime/BaseClasses/NamedObject.h"

#include <cstring>

void NamedObject::SetName(const char* name)
{
    if (name == nullptr)
        name = "";
    // An unchanged name returns before the assignment; null already became "", so strcmp gets
    // valid strings.
    if (std::strcmp(m_Name.c_str() != nullptr ? m_Name.c_str() : "", name) == 0)
        return;
    m_Name.assign(name, GetMemoryLabel());
}

void RegisterClass_NamedObject()
{
    RegisterInitializeClassCallback(ClassID_NamedObject, &NamedObject::RegisterClass, nullptr, nullptr, nullptr);
}

void RegisterClass_EditorExtension()
{
    RegisterInitializeClassCallback(ClassID_EditorExtension, &EditorExtension::RegisterClass, nullptr, nullptr,
                                    nullptr);
}
