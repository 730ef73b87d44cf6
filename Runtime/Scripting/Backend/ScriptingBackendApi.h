// The scripting backend: the only road from the engine into the script
// runtime. Lookups that fail give null (or the null method handle); nothing
// here raises or lets a script exception through.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Runtime/Scripting/ScriptingTypes.h"

// ---- Classes --------------------------------------------------------------------------
ScriptingClass* scripting_class_from_name(ScriptingImage* image, const char* nameSpace, const char* name);
// Through ScriptingAssemblies::GetScriptingClass (the core library when no manager exists yet).
ScriptingClass* scripting_class_from_fullname(const char* assembly, const char* nameSpace, const char* name);
const char* scripting_class_get_name(ScriptingClass* klass);
const char* scripting_class_get_namespace(ScriptingClass* klass);
// The assembly's name without its extension ("Vask").
std::string scripting_class_get_assemblyname(ScriptingClass* klass);
ScriptingImage* scripting_class_get_image(ScriptingClass* klass);
ScriptingClass* scripting_class_get_parent(ScriptingClass* klass);
uint32_t scripting_class_get_flags(ScriptingClass* klass);
ScriptingType* scripting_class_get_type(ScriptingClass* klass);
int scripting_class_instance_size(ScriptingClass* klass);
bool scripting_class_is_valuetype(ScriptingClass* klass);
bool scripting_class_is_enum(ScriptingClass* klass);
ScriptingClass* scripting_class_enum_basetype(ScriptingClass* klass);
bool scripting_class_is_abstract(ScriptingClass* klass);
bool scripting_class_is_interface(ScriptingClass* klass);
bool scripting_class_is_generic(ScriptingClass* klass);
int scripting_class_array_element_size(ScriptingClass* klass);

// ---- Derivation and attributes -------------------------------------------------------
bool scripting_class_is_subclass_of(ScriptingClass* a, ScriptingClass* b);
bool scripting_class_has_attribute(ScriptingClass* klass, ScriptingClass* attributeClass);
bool scripting_field_has_attribute(ScriptingClass* klass, ScriptingField* field, ScriptingClass* attributeClass);
bool scripting_method_has_attribute(ScriptingMethod method, ScriptingClass* attributeClass);

// ---- Type objects ------------------------------------------------------------------------
ScriptingObject* scripting_class_get_object(ScriptingClass* klass);
ScriptingClass* scripting_class_from_systemtypeinstance(ScriptingObject* typeObject);
ScriptingClass* scripting_class_from_type(ScriptingType* type);
int scripting_type_get_type(ScriptingType* type);
// A copy the caller frees with scripting_free_string.
char* scripting_type_get_name(ScriptingType* type);
void scripting_free_string(char* text);
ScriptingClass* scripting_type_get_class_or_element_class(ScriptingType* type);

// ---- Methods -----------------------------------------------------------------------------
void scripting_class_get_methods(ScriptingClass* klass, std::vector<ScriptingMethod>& methods);
ScriptingMethod scripting_class_get_method_from_name(ScriptingClass* klass, const char* name, int argumentCount);
ScriptingMethod scripting_class_get_method_from_name_filter(ScriptingClass* klass, const char* name, int argumentCount,
                                                            int filter);
const char* scripting_method_get_name(ScriptingMethod method);
// "Name(System.Int32)": the name with its parameter types.
const char* scripting_method_get_signature(ScriptingMethod method);
ScriptingClass* scripting_method_get_class(ScriptingMethod method);
int scripting_method_get_argument_count(ScriptingMethod method);
ScriptingType* scripting_method_get_nth_argumenttype(ScriptingMethod method, int index);
ScriptingType* scripting_method_get_returntype(ScriptingMethod method);
bool scripting_method_is_instance(ScriptingMethod method);
ScriptingMethod scripting_object_get_virtual_method(ScriptingObject* object, ScriptingMethod method);
ScriptingMethod scripting_produce_method_from_backend(Kelto::ScriptMethod* method);

// ---- Fields ------------------------------------------------------------------------------
void scripting_class_get_fields(ScriptingClass* klass, std::vector<ScriptingField*>& fields);
// Searches the class and then its parents.
ScriptingField* scripting_class_get_field_from_name(ScriptingClass* klass, const char* name);
const char* scripting_field_get_name(ScriptingField* field);
uint32_t scripting_field_get_flags(ScriptingField* field);
ScriptingClass* scripting_field_get_parent(ScriptingField* field);
int scripting_field_get_offset(ScriptingField* field);
ScriptingType* scripting_field_get_type(ScriptingField* field);

// ---- Objects and invocation ----------------------------------------------------------------
ScriptingObject* scripting_object_new(ScriptingClass* klass);
void scripting_object_invoke_default_constructor(ScriptingObject* object, ScriptingException** exception);
ScriptingClass* scripting_object_get_class(ScriptingObject* object);
// `arguments` holds one pointer per parameter: the object itself for reference
// types, the value's address for value types. The exception, if any, comes
// back through `exception` (which may be null to drop it); the result is then null.
ScriptingObject* scripting_method_invoke(ScriptingMethod method, ScriptingObject* object, void** arguments,
                                         ScriptingException** exception);
// Whether the object is one of the runtime's own coroutines (what a script
// method returning an enumerator made), whose steps the two calls below take
// without a method's invocation, which boxes MoveNext's result each step.
bool scripting_object_is_coroutine(ScriptingObject* object);
// The coroutine's MoveNext; its exception comes back as with
// scripting_method_invoke, and the result is then false.
bool scripting_coroutine_move_next(ScriptingObject* coroutine, ScriptingException** exception);
// The coroutine's Current.
ScriptingObject* scripting_coroutine_current(ScriptingObject* coroutine);

// ---- Strings and arrays --------------------------------------------------------------------
ScriptingString* scripting_string_new(const char* text);
ScriptingString* scripting_string_new(const char* text, size_t length);
ScriptingString* scripting_string_new(const std::string& text);
std::string scripting_cpp_string_for(ScriptingString* string);
ScriptingArray* scripting_array_new(ScriptingClass* elementClass, size_t elementSize, size_t count);
ScriptingClass* scripting_array_class_get(ScriptingClass* elementClass, int rank);
int scripting_array_element_size(ScriptingClass* arrayClass);
size_t scripting_array_length(ScriptingArray* array);
// The element's bytes, for arrays of values. A store of a script reference
// through it skips the collector's write barrier: elements that are
// references are reached through Scripting::GetScriptingArrayObjectElementImpl
// (a Ref slot), and a value with references written here is reported with
// Kelto::StorePointer or Kelto::MarkRangeChanged.
void* scripting_array_element_ptr(ScriptingArray* array, size_t index, size_t elementSize);
ScriptingArray* scripting_cast_object_to_array(ScriptingObject* object);

// ---- Handles and the collector -------------------------------------------------------------
ScriptingGCHandle scripting_gchandle_new(ScriptingObject* object);
ScriptingObject* scripting_gchandle_get_target(ScriptingGCHandle handle);
void scripting_gchandle_free(ScriptingGCHandle handle);
void scripting_gc_collect(int generation);
int scripting_gc_maxgeneration();

// ---- Liveness ------------------------------------------------------------------------------
// Reports reachable objects of the class (or derived from it) in batches of at
// most `count`. Collection is held off from begin to end.
using ScriptingLivenessCallback = void (*)(ScriptingObject** objects, int count, void* userData);
struct ScriptingLivenessState;
ScriptingLivenessState* scripting_liveness_calculation_begin(ScriptingClass* filter, int count,
                                                            ScriptingLivenessCallback callback, void* userData);
void scripting_liveness_calculation_from_root(ScriptingObject* root, ScriptingLivenessState* state);
void scripting_liveness_calculation_from_statics(ScriptingLivenessState* state);
void scripting_liveness_calculation_end(ScriptingLivenessState* state);

// ---- Runtime -------------------------------------------------------------------------------
ScriptingImage* scripting_get_corlib();
ScriptingDomain* scripting_domain_get();
ScriptingThread* scripting_thread_current();
ScriptingThread* scripting_thread_attach(ScriptingDomain* domain);
void scripting_thread_detach(ScriptingThread* thread);
// Runs an attached thread's wait for work (which touches no script object)
// without the collector stopping the thread while it waits.
void scripting_thread_wait_outside_stops(void (*wait)(void* data), void* data);
