// Writes a data folder from a small text description:
//
//   # comment
//   file mainData              starts a file, named relative to the output folder
//                              (the rest of the line, blanks included)
//   bundle <name>              starts an asset bundle instead: its objects are
//                              written like a file's, with the bundle object at
//                              local identifier 1, as the web stream
//                              "Raw/<name>.assetbundle" beside its information
//                              file and the manifest of every bundle described
//   asset <path> <local id>    (bundles) an asset of the bundle, a prefab's root
//                              game object for one; it brings the objects it
//                              reaches through references
//   main <path>                (bundles) the main asset
//   version 15                 format version (0, 2 to 15; default 15)
//   byteorder little|big       default little
//   typetrees on|off           default off (on in bundles and in files that
//                              hold script behaviours, whose fields a
//                              description may leave out); off in a file
//                              with behaviours only where the writer is told
//                              each behaviour's class's stored fields
//                              (SetScriptStoredFields, AssetBundleWriter.h) and
//                              the description has every one, in order
//   external sharedassets0.assets
//                              an external file of the file above (the rest of
//                              the line, blanks included); refs name its
//                              objects as "n:<local id>", n counting from 1
//   object <local id> <ClassName>
//   set <field> <value...>     sets a field of the object above
//   ref <field> <local id>     makes a field of the object above name another
//                              object of the same file (described before or
//                              after it); a GameObject's "component" adds
//                              that component to its list, a Transform's
//                              "parent" puts it under that transform
//   ref <field> <n>:<local id> names an object of the file that the file's
//                              n-th "external" line names, described in the
//                              same description before or after it ("Library/
//                              <name>" names the described "<name>", as the
//                              player finds its built-in resources); not in
//                              bundles, nor for "component" and "parent"
//   set active 0|1             a GameObject's own active flag (default 0)
//   set layer 0..31, set tag 0..65535
//                              a GameObject's layer and tag number (5: the
//                              main camera's)
//   set name <text>            the object's name (where its class has no
//                              setter of that name of its own)
//   behaviour <local id> <assembly> <namespace or -> <class>
//                              a script behaviour of a script class; a game
//                              object's "ref component" adds it like any other
//   script <local id> <assembly> <namespace or -> <class>
//                              places the script record of that class (which
//                              the file's behaviours of it name) at the local
//                              identifier; by default records follow the objects
//   field <name> int|float|bool|string|bytes <value>
//   field <name> ref [<n>:]<local id> [<class>]
//                              a serialized field of the behaviour above, in
//                              the class's declaration order (bytes: hex; ref:
//                              an object of the file, or with "n:" of the
//                              file's n-th external file, 0 for none, the
//                              field's class "Object" unless given)
//   field <name> refs <class> [<n>:]<local id>...
//                              a list of references to objects of the class,
//                              in order (each as a "ref" field names it; 0 for
//                              none; no identifiers: an empty list)
//   field <name> ints <integers...>
//                              a list of 32-bit integers (an enumeration's
//                              members by value); none: an empty list
//   field <name> vector2|vector3|vector4|color|rect <numbers...>
//                              a field of one of the engine's value types (a
//                              colour r g b a, a rectangle x y width height)
//   field <name> list <class>  a list of plain stored objects of the class;
//   item                       each "item" line starts an element, whose
//   field ...                  fields follow (every element with the first's
//   end                        fields, in its order: one layout per class);
//                              "end" closes the list.
//   field <name> object <class>
//   field ...                  a plain stored object of the class (a field of
//   end                        a serializable class): its fields follow, in
//                              the class's declaration order; "end" closes it.
//                              Elements and objects may hold references, lists
//                              and objects (a stored event's listeners), but
//                              no styles.
//   field <name> style <key=value...>
//                              a GUI style (its name, states' textures and
//                              text colours, offsets, font and text settings;
//                              see ParseScriptStyle); its textures and font are
//                              objects of the file
//   field <name> styles        an array of GUI styles, each on a line of its own:
//   style <key=value...>       ("style" lines follow the field at once)
//   set enabled 0|1            a behaviour's switch (default 1)
//
// Objects are produced through the class registry (which the caller has set
// up) and written with their class's own transfer. Fields are set through
// setters registered per class name and field name, so the writer knows no
// class of its own. A description is read whole before anything is written:
// a refused line leaves the folder as it was.
#pragma once

#include <iosfwd>
#include <string>

class Object;

// False when the value does not fit the field.
using DescriptionFieldSetter = bool (*)(Object& object, const std::string& value);
void SetDescriptionFieldSetter(const char* className, const char* field, DescriptionFieldSetter setter);

// False when the target cannot be held by the field.
using DescriptionReferenceSetter = bool (*)(Object& object, Object& target);
void SetDescriptionReferenceSetter(const char* className, const char* field, DescriptionReferenceSetter setter);

// False, with what is wrong, when the object as described cannot be
// written; run for each object of the class once its references are set.
using DescriptionObjectCheck = bool (*)(Object& object, std::string& reason);
void SetDescriptionObjectCheck(const char* className, DescriptionObjectCheck check);

struct DataDescriptionResult
{
    std::string error;    // empty on success; names the line that failed
    std::string summary;  // one line per written file
};

// Files are written into folder, which must exist. Names that leave it
// (absolute, or holding "..") are refused.
bool WriteDataFolderFromDescription(std::istream& description, const std::string& folder,
                                    DataDescriptionResult& result);
// Reads and lays out the description as the writer does (every object made,
// every file and bundle laid out) and writes nothing.
bool CheckDataDescription(std::istream& description, DataDescriptionResult& result);
