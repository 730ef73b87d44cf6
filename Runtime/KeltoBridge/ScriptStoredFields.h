// The stored fields of a script class, as a reader without type trees reads a
// behaviour of it: the layout the script runtime's serializer gives the
// class. What the asset writer checks a file without type trees against
// (SetScriptStoredFields) where the classes are loaded.
#pragma once

#include <string>

class TypeTree;

// The class's stored fields as the children of the tree's root, in order;
// false for a class the script runtime does not know.
bool GenerateStoredScriptFields(const std::string& assembly, const std::string& nameSpace,
                                const std::string& className, TypeTree& fields);
