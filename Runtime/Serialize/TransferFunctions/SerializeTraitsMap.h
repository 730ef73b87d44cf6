// Maps, multimaps and sets: an array of pairs (maps) or of elements (sets).
#pragma once

#include <map>
#include <set>

#include "Runtime/Containers/sorted_vector.h"

#include "Runtime/Serialize/SerializeTraits.h"

template <class Container, const char* const* Literal>
class SerializeTraitsBaseForMap
{
public:
    typedef Container value_type;
    static const char* GetTypeString(const void* = nullptr) { return *Literal; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kAllowTypeCheckOff = true;
    static constexpr bool kIsPlainData = false;
    static constexpr bool kIsArray = true;

    template <class TransferFunction>
    static void Transfer(value_type& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleMap(data, kNoTransferMetaFlags);
    }
};

template <class K, class V, class C, class A>
class SerializeTraits<std::map<K, V, C, A>>
    : public SerializeTraitsBaseForMap<std::map<K, V, C, A>, &Ludra::CommonString::gLiteral_map>
{
};
template <class K, class V, class C, class A>
class SerializeTraits<std::multimap<K, V, C, A>>
    : public SerializeTraitsBaseForMap<std::multimap<K, V, C, A>, &Ludra::CommonString::gLiteral_map>
{
};
template <class K, class C, class A>
class SerializeTraits<std::set<K, C, A>> : public SerializeTraitsBaseForMap<std::set<K, C, A>, &Ludra::CommonString::gLiteral_set>
{
};

// A sorted vector stored as a "set": written in its order, read back in the
// stored order (a file written sorted reads back sorted; nothing is merged).
template <class T, class C, class A>
class SerializeTraits<sorted_vector<T, C, A>>
    : public SerializeTraitsBaseForMap<sorted_vector<T, C, A>, &Ludra::CommonString::gLiteral_set>
{
public:
    template <class TransferFunction>
    static void Transfer(sorted_vector<T, C, A>& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data.c, kNoTransferMetaFlags);
    }
};

// The element a map or set stores, with a mutable key so it can be read into.
template <class Container>
struct NonConstContainerValueType
{
    typedef typename Container::value_type type;
};
template <class K, class V, class C, class A>
struct NonConstContainerValueType<std::map<K, V, C, A>>
{
    typedef std::pair<K, V> type;
};
template <class K, class V, class C, class A>
struct NonConstContainerValueType<std::multimap<K, V, C, A>>
{
    typedef std::pair<K, V> type;
};
