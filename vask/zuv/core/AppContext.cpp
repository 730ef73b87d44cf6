/*
 * Keeps elements in a dictionary for lookup by key and in a doubly linked list for the order of
 * visits; both hold the same node per element and must change together. Adding appends to the list
 * and removal unlinks in place, while Update, Dispose and ForeachElement share one walk that copes
 * with such changes as it runs.
 */
#include "vask/zuv/core/AppContext.h"

namespace vask::core
{
void AppContextImpl::Ctor()
{
    elementMap = Kelto::New<System::Collections::Generic::Dictionary<System::Object*, ElementNode*>>();
}

bool AppContextImpl::AddElement(System::Object* key, System::Object* element)
{
    if (elementMap->ContainsKey(key))
        return false;
    // Checked before anything is linked, so a refused object, null included, leaves the container
    // as it was. A taken key returns false before this check is reached.
    auto* asElement = dynamic_cast<Element*>(element);
    if (asElement == nullptr)
        Kelto::Raise<System::ArgumentException>("An element must implement vask.core.Element");
    ElementNode* node = Kelto::New<ElementNode>();
    node->element = element;
    node->previous = last;
    if (last != nullptr)
        last->next = node;
    else
        first = node;
    last = node;
    elementMap->Add(key, node);
    // Comes last because the element's callback may already look itself up or add further
    // elements.
    asElement->OnAdded(this);
    return true;
}

System::Object* AppContextImpl::RemoveElement(System::Object* key)
{
    ElementNode* node = nullptr;
    if (!elementMap->TryGetValue(key, node))
        return nullptr;
    elementMap->Remove(key);
    if (node->previous != nullptr)
        node->previous->next = node->next;
    else
        first = node->next;
    if (node->next != nullptr)
        node->next->previous = node->previous;
    else
        last = node->previous;
    node->previous = nullptr;
    node->next = nullptr;
    System::Object* element = node->element;
    // By now map and list no longer hold the node, so the callback may even add an element under
    // the same key.
    dynamic_cast<Element*>(element)->OnRemoved();
    return element;
}

System::Object* AppContextImpl::GetElementObject(System::Object* key)
{
    ElementNode* node = nullptr;
    return elementMap->TryGetValue(key, node) ? static_cast<System::Object*>(node->element) : nullptr;
}

template <class F>
void AppContextImpl::Walk(F&& visit)
{
    // The successor is read after the call: a node removed during its own
    // call has none, and the walk ends there for this pass.
    for (Kelto::Ref<ElementNode> node = static_cast<ElementNode*>(first); node != nullptr;
         node = static_cast<ElementNode*>(node->next))
        visit(static_cast<System::Object*>(node->element));
}

void AppContextImpl::Update()
{
    Walk([](System::Object* e) { dynamic_cast<Element*>(e)->Update(); });
}

void AppContextImpl::Dispose()
{
    Walk([](System::Object* e) { dynamic_cast<Element*>(e)->Dispose(); });
}

void AppContextImpl::ForeachElement(Visitor* visit)
{
    Kelto::NotNull(visit);
    Walk([visit](System::Object* e) { visit->Invoke(e); });
}
}  // namespace vask::core

KELTO_DEFINE(vask::core::Element)
KELTO_DEFINE(vask::core::AppContext)
KELTO_DEFINE(vask::core::ElementNode)
KELTO_DEFINE(vask::core::AppContextImpl)
KELTO_DEFINE(vask::core::AbstractElement)
