// Destroying objects, components and whole game-object hierarchies with the
// checks that keep the object model consistent. Hierarchies are freed in
// batches that the batch-deletion thread completes.
#pragma once

class Object;
namespace Ludra
{
class GameObject;
}

// Destroys any object; a refusal is logged and changes nothing. The force
// flag skips the component-dependency check.
void DestroyObjectHighLevel(Object* object, bool forceDestroy = false);
// The game object, its components and all descendants.
void DestroyGameObjectHierarchy(Ludra::GameObject& gameObject);

// Connects batch deletion to the object registry.
void InstallObjectDeletionSteps();
