// The element container: the game's long-lived services (elements), each
// under a key object, told when they join or leave, updated together and
// disposed together at shutdown.
#pragma once

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "Runtime/Kelto/System/Delegate.h"

namespace vask::core
{
class AppContext;

class Element
{
    KELTO_SCRIPT_INTERFACE()
public:
    virtual System::String* get_Name() = 0;
    virtual System::Object* get_Context() = 0;  // an AppContext, or none
    virtual void OnAdded(System::Object* context) = 0;
    virtual void OnRemoved() = 0;
    virtual void Update() = 0;
    virtual void Dispose() = 0;

protected:
    ~Element() = default;
};

class AppContext
{
    KELTO_SCRIPT_INTERFACE()
public:
    // element: an Element. False, and nothing else, when the key is taken.
    virtual bool AddElement(System::Object* key, System::Object* element) = 0;
    // The element under the key, or none; the element leaves before its
    // OnRemoved runs, and is not disposed.
    virtual System::Object* RemoveElement(System::Object* key) = 0;
    virtual System::Object* GetElementObject(System::Object* key) = 0;
    virtual void Update() = 0;
    virtual void Dispose() = 0;

    // The element under the key as T, or none; another type raises InvalidCastException.
    template <class T>
    T* GetElement(System::Object* key)
    {
        return As<T>(GetElementObject(key));
    }
    template <class T>
    T* RemoveElement(System::Object* key)
    {
        return As<T>(RemoveElement(key));
    }

protected:
    ~AppContext() = default;

private:
    template <class T>
    static T* As(System::Object* o)
    {
        if (o == nullptr)
            return nullptr;
        T* t = dynamic_cast<T*>(o);
        if (t == nullptr)
            Kelto::Raise<System::InvalidCastException>("The element is not of the requested type");
        return t;
    }
};

// A node of the container's list: a removed node has no successor, so a walk
// that stands on it ends there.
class ElementNode : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(System::Object*, element);
    KELTO_MEMBER(ElementNode*, previous);
    KELTO_MEMBER(ElementNode*, next);
};

class AppContextImpl : public System::Object, public AppContext, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::core::AppContext>()))
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    using Visitor = Kelto::Delegate<void(System::Object*)>;

    void Ctor();
    KELTO_METHOD_DECL(bool, AddElement, (System::Object* key, System::Object* element)) override;
    KELTO_OVERLOAD_DECL(System::Object*, RemoveElement, (System::Object* key)) override;
    KELTO_METHOD_DECL(System::Object*, GetElementObject, (System::Object* key)) override;
    using AppContext::GetElement;
    using AppContext::RemoveElement;
    // Every element in the order added; one added during the walk is visited
    // in it, and a walk whose current element was removed ends there.
    KELTO_METHOD_DECL(void, Update, ()) override;
    // Every element's Dispose, once; no OnRemoved, the map and list stay.
    KELTO_METHOD_DECL(void, Dispose, ()) override;
    KELTO_METHOD_DECL(void, ForeachElement, (Visitor* visit));

    KELTO_MEMBER(ElementNode*, first);
    KELTO_MEMBER(ElementNode*, last);
    KELTO_MEMBER((System::Collections::Generic::Dictionary<System::Object*, ElementNode*>*), elementMap);

private:
    template <class F>
    void Walk(F&& visit);
};

// The base of the game's elements: OnAdded and OnRemoved keep the context
// and then call AfterAdded and AfterRemoved.
class AbstractElement : public System::Object, public Element, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::core::Element>()))
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    KELTO_METHOD_DECL(System::String*, get_Name, ()) override { return Name; }
    KELTO_METHOD_DECL(System::Object*, get_Context, ()) override { return context; }
    void OnAdded(System::Object* added) final
    {
        context = added;
        AfterAdded();
    }
    void OnRemoved() final
    {
        context = nullptr;
        AfterRemoved();
    }
    KELTO_METHOD_DECL(void, Update, ()) override {}
    KELTO_METHOD_DECL(void, Dispose, ()) override {}
    KELTO_METHOD_DECL(virtual void, AfterAdded, ()) {}
    KELTO_METHOD_DECL(virtual void, AfterRemoved, ()) {}

    KELTO_MEMBER(System::Object*, context);  // an AppContext
    KELTO_MEMBER(System::String*, Name);
};
}  // namespace vask::core
