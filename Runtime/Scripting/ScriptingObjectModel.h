// What the scripting layer needs of the engine's object model, behind a
// narrow interface that the object model implements (class identifiers and
// their script classes). Tests install a fake.
#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

class ScriptingObjectModel
{
public:
    virtual ~ScriptingObjectModel() = default;
    // The super class identifier; 0 at the root.
    virtual int GetSuperClassID(int classID) = 0;
    // The script class kept for the engine class, or null (ScriptingManager's table).
    virtual ScriptingClass* ClassIDToScriptingClass(int classID) = 0;
};

void SetScriptingObjectModel(ScriptingObjectModel* model);
ScriptingObjectModel* GetScriptingObjectModel();
