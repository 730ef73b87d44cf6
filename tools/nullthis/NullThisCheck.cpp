// A compiler plugin for script code: an instance method of a script class
// called on null raises NullReferenceException, whether or not it reads its
// object. At the entry of every such method that does not begin by touching
// its object, a first pass puts a read of one byte of `this`: a null one
// faults there, in the null guard's pages, and the runtime's fault handler
// raises the exception, placed where the method begins. (A method that
// begins by reading a field or its virtual table faults there already.) A
// second pass, once the compiler has inlined and optimised, takes the read
// out again where it cannot change what happens: where the same pointer was
// read or written before it on every path, where it is never null (the
// address of an object, or a pointer the code has just tested), or where the
// next thing done is a read or write through it anyway, with nothing seen
// between and the same exception handlers around.
//
// A script class is one that declares, or inherits, the member KeltoSelf
// every script class line declares (Runtime/Kelto/Runtime/KeltoDeclare.h).
// Constructors, destructors and the compiler's own functions are left as
// they are: an object being made or destroyed is never null.
#include <gcc-plugin.h>
#include <plugin-version.h>

#include <tree.h>
#include <tree-pass.h>
#include <context.h>
#include <function.h>
#include <basic-block.h>
#include <gimple.h>
#include <gimple-iterator.h>
#include <gimplify.h>
#include <stringpool.h>
#include <cp/cp-tree.h>
#include <tree-ssa-alias.h>
#include <gimple-expr.h>
#include <ssa.h>
#include <tree-eh.h>
#include <tree-cfg.h>
#include <dominance.h>
#include <gimple-range.h>
#include <cgraph.h>

#include <cstring>
#include <string>
#include <vector>

#include "tools/nullthis/ScriptPointerCheck.h"

int plugin_is_GPL_compatible;

namespace
{

// Whether the expression reads or writes memory through `self` itself.
bool ThroughSelf(tree expression, tree self)
{
    if (expression == NULL_TREE || !REFERENCE_CLASS_P(expression))
        return false;
    tree base = get_base_address(expression);
    return base != NULL_TREE && TREE_CODE(base) == MEM_REF && TREE_OPERAND(base, 0) == self;
}

// Whether the method touches its object before it does anything else
// (calls, stores elsewhere, branches, leaves): then a null `this` faults
// there, in the method, and raises as any null read does, so the test is
// not needed. (Most methods are such: a getter, a call of a virtual method
// of the object.)
bool TouchesSelfFirst(gimple_seq body, tree self)
{
    for (gimple_stmt_iterator i = gsi_start(body); !gsi_end_p(i); gsi_next(&i))
    {
        gimple* statement = gsi_stmt(i);
        if (is_gimple_debug(statement) || gimple_code(statement) == GIMPLE_NOP || gimple_clobber_p(statement))
            continue;
        if (!is_gimple_assign(statement))
            return false;
        if (ThroughSelf(gimple_assign_rhs1(statement), self) || ThroughSelf(gimple_assign_lhs(statement), self))
            return true;
        // A store anywhere but a local may be seen before the fault.
        tree target = gimple_assign_lhs(statement);
        if (TREE_CODE(target) != VAR_DECL || is_global_var(target))
            return false;
    }
    return false;
}

constexpr const char* kTouchName = "kelto_this";

// The type the touch reads: a volatile char of its own name, so that the
// second pass knows the read wherever the compiler has moved or copied it
// (the temporary it is read into does not survive into SSA form).
tree TouchType()
{
    tree byte = build_variant_type_copy(char_type_node);
    TYPE_NAME(byte) = get_identifier(kTouchName);
    return build_qualified_type(byte, TYPE_QUAL_VOLATILE);
}
// Every field of a script object lies below the runtime's null guard
// (Runtime/Kelto/Runtime/KeltoFaults.h): a read or write this far into a
// null object faults in the guard.
constexpr HOST_WIDE_INT kNullGuardSize = 64 * 1024;

// After the lowering of control flow and before that of exceptions, so that
// the read is in the exception tables like any read that may fault (one
// added later lies in none of their ranges, and the unwinder would end the
// program at it), and before any inlining, so that inlined copies read too.
const pass_data kTouchPass = {GIMPLE_PASS, "kelto_null_this", OPTGROUP_NONE, TV_NONE, PROP_gimple_lcf, 0, 0, 0, 0};

struct TouchPass : gimple_opt_pass
{
    explicit TouchPass(gcc::context* context) : gimple_opt_pass(kTouchPass, context) {}

    bool gate(function* fn) override
    {
        tree decl = fn->decl;
        return TREE_CODE(TREE_TYPE(decl)) == METHOD_TYPE && !DECL_CONSTRUCTOR_P(decl) && !DECL_DESTRUCTOR_P(decl) &&
               !DECL_ARTIFICIAL(decl) && !LAMBDA_FUNCTION_P(decl) && IsScriptClass(DECL_CONTEXT(decl));
    }

    //   kelto_this = *(volatile char*) this;
    //   the method as it was
    // One load, and no branch that would make the method look larger to the
    // inliner: a test and a call of a raising function here kept a battle's
    // small getters out of line (6.7 % more instructions a battle).
    unsigned int execute(function* fn) override
    {
        tree self = DECL_ARGUMENTS(fn->decl);
        gimple_seq body = gimple_body(fn->decl);
        if (self == NULL_TREE || TouchesSelfFirst(body, self))
            return 0;
        tree byte = TouchType();
        tree place = build2(MEM_REF, byte, self, build_int_cst(build_pointer_type(char_type_node), 0));
        TREE_THIS_VOLATILE(place) = 1;
        TREE_SIDE_EFFECTS(place) = 1;
        tree touched = create_tmp_var(byte, kTouchName);
        gassign* touch = gimple_build_assign(touched, place);
        gimple_set_location(touch, fn->function_start_locus);
        gimple_seq checked = NULL;
        gimple_seq_add_stmt(&checked, touch);
        gimple_seq_add_seq(&checked, body);
        gimple_set_body(fn->decl, checked);
        return 0;
    }
};

// The pointer the statement is a touch of (the first pass's read), or null.
tree TouchedPointer(gimple* statement)
{
    if (!gimple_assign_single_p(statement))
        return NULL_TREE;
    tree lhs = gimple_assign_lhs(statement);
    tree rhs = gimple_assign_rhs1(statement);
    if (TREE_CODE(rhs) != MEM_REF || !TREE_THIS_VOLATILE(rhs) || !integer_zerop(TREE_OPERAND(rhs, 1)))
        return NULL_TREE;
    tree name = TYPE_NAME(TREE_TYPE(rhs));
    if (name == NULL_TREE || TREE_CODE(name) != IDENTIFIER_NODE || std::strcmp(IDENTIFIER_POINTER(name), kTouchName) != 0)
        return NULL_TREE;
    // The byte read is dropped; a touch whose value something still reads
    // stays as it is.
    if (TREE_CODE(lhs) == SSA_NAME && !has_zero_uses(lhs))
        return NULL_TREE;
    return TREE_OPERAND(rhs, 0);
}

// Whether the reference reads or writes through `pointer` within the guard.
bool ReferenceThrough(tree reference, tree pointer)
{
    if (reference == NULL_TREE || !(REFERENCE_CLASS_P(reference) || TREE_CODE(reference) == MEM_REF))
        return false;
    poly_int64 bitSize, bitPosition;
    tree variableOffset = NULL_TREE;
    machine_mode mode;
    int unsignedP = 0, reverseP = 0, volatileP = 0;
    tree base = get_inner_reference(reference, &bitSize, &bitPosition, &variableOffset, &mode, &unsignedP, &reverseP,
                                    &volatileP);
    if (base == NULL_TREE || TREE_CODE(base) != MEM_REF || TREE_OPERAND(base, 0) != pointer || variableOffset != NULL_TREE)
        return false;
    poly_offset_int bytes = mem_ref_offset(base) + bits_to_bytes_round_down(bitPosition);
    HOST_WIDE_INT constant = 0;
    if (!bytes.is_constant() || !wi::fits_shwi_p(bytes.to_constant()))
        return false;
    constant = bytes.to_constant().to_shwi();
    return constant >= 0 && constant < kNullGuardSize;
}

// Whether the statement reads or writes through `pointer` in a way that is
// sure to stay in the machine code: the back end may still delete a load
// whose value nothing uses (it did so for one a handler of the function
// would catch), and a touch trimmed for it would leave the method to run on
// null. Only stores and loads whose value is used count.
bool AccessesThrough(gimple* statement, tree pointer)
{
    if (!is_gimple_assign(statement) || TouchedPointer(statement) != NULL_TREE)
        return false;
    tree lhs = gimple_assign_lhs(statement);
    if (ReferenceThrough(lhs, pointer))
        return true;
    return gimple_assign_single_p(statement) && ReferenceThrough(gimple_assign_rhs1(statement), pointer) &&
           (TREE_CODE(lhs) != SSA_NAME || !has_zero_uses(lhs));
}

// Whether anything of the statement could be seen before a fault after it:
// a call, a store, a volatile access, an asm, or a fault of its own (which
// may go to other handlers, or raise from another place).
bool SeenBeforeAFault(gimple* statement)
{
    if (is_gimple_debug(statement) || gimple_code(statement) == GIMPLE_LABEL || gimple_code(statement) == GIMPLE_NOP)
        return false;
    return is_gimple_call(statement) || gimple_code(statement) == GIMPLE_ASM || gimple_vdef(statement) != NULL_TREE ||
           gimple_has_volatile_ops(statement) || !is_gimple_assign(statement) || stmt_could_throw_p(cfun, statement);
}

// Whether `block`, dominated by the access `use`, is reached from it only
// once the access has completed. An access whose fault a handler of this
// function catches dominates the code after the try block too, through the
// handler: a touch there still decides whether a method runs on null.
bool ReachedOnlyNormally(gimple* use, basic_block block)
{
    if (!stmt_can_throw_internal(cfun, use))
        return true;
    edge normal = nullptr;
    edge e;
    edge_iterator ei;
    FOR_EACH_EDGE(e, ei, gimple_bb(use)->succs)
    if ((e->flags & (EDGE_EH | EDGE_ABNORMAL)) == 0)
    {
        if (normal != nullptr)
            return false;
        normal = e;
    }
    return normal != nullptr && single_pred_p(normal->dest) && dominated_by_p(CDI_DOMINATORS, block, normal->dest);
}

// Whether the touch can go: the pointer is never null there, or a read or
// write through it that faults just as well comes before or right after it.
bool TouchNeeded(gimple* touch, tree pointer, gimple_ranger* ranger)
{
    if (TREE_CODE(pointer) == ADDR_EXPR)
        return false;
    if (TREE_CODE(pointer) != SSA_NAME)
        return true;
    int_range_max range;
    if (ranger->range_of_expr(range, pointer, touch) && !range.undefined_p() && !range.contains_p(build_zero_cst(TREE_TYPE(pointer))))
        return false;
    basic_block block = gimple_bb(touch);
    // Before it, on every path: an access in a block that dominates it, or
    // earlier in its own.
    imm_use_iterator uses;
    gimple* use = nullptr;
    bool before = false;
    FOR_EACH_IMM_USE_STMT(use, uses, pointer)
    {
        if (use == touch || before || !AccessesThrough(use, pointer))
            continue;
        basic_block useBlock = gimple_bb(use);
        if (useBlock != nullptr && useBlock != block && dominated_by_p(CDI_DOMINATORS, block, useBlock) &&
            ReachedOnlyNormally(use, block))
            before = true;
    }
    if (before)
        return false;
    for (gimple_stmt_iterator i = gsi_for_stmt(touch); (gsi_prev(&i), !gsi_end_p(i));)
        if (AccessesThrough(gsi_stmt(i), pointer))
            return false;
    // Right after it: the next thing seen is an access through it, under the
    // same handlers.
    const int region = lookup_stmt_eh_lp(touch);
    for (gimple_stmt_iterator i = gsi_for_stmt(touch); (gsi_next(&i), !gsi_end_p(i));)
    {
        gimple* statement = gsi_stmt(i);
        if (AccessesThrough(statement, pointer))
            return lookup_stmt_eh_lp(statement) != region;
        if (SeenBeforeAFault(statement))
            return true;
    }
    return true;
}

// Last among the passes over the optimised code, before it becomes machine
// code.
const pass_data kTrimPass = {GIMPLE_PASS, "kelto_null_this_trim", OPTGROUP_NONE, TV_NONE, PROP_ssa | PROP_cfg, 0, 0, 0,
                             TODO_cleanup_cfg | TODO_update_ssa_only_virtuals};

struct TrimPass : gimple_opt_pass
{
    explicit TrimPass(gcc::context* context) : gimple_opt_pass(kTrimPass, context) {}

    bool gate(function*) override { return optimize > 0; }

    unsigned int execute(function* fn) override
    {
        std::vector<gimple*> spare;
        calculate_dominance_info(CDI_DOMINATORS);
        gimple_ranger* ranger = enable_ranger(fn);
        basic_block block;
        FOR_EACH_BB_FN(block, fn)
        for (gimple_stmt_iterator i = gsi_start_bb(block); !gsi_end_p(i); gsi_next(&i))
        {
            gimple* statement = gsi_stmt(i);
            tree pointer = TouchedPointer(statement);
            if (pointer != NULL_TREE && !TouchNeeded(statement, pointer, ranger))
                spare.push_back(statement);
        }
        disable_ranger(fn);
        for (gimple* touch : spare)
        {
            gimple_stmt_iterator at = gsi_for_stmt(touch);
            basic_block in = gimple_bb(touch);
            unlink_stmt_vdef(touch);
            gsi_remove(&at, true);
            release_defs(touch);
            if (remove_stmt_from_eh_lp(touch))
                gimple_purge_dead_eh_edges(in);
        }
        return 0;
    }
};
}  // namespace

int plugin_init(plugin_name_args* info, plugin_gcc_version* version)
{
    if (!plugin_default_version_check(version, &gcc_version))
        return 1;
    // Arguments: "game=<folder>", once for each folder of game code, turns on
    // the script pointer check there; the version the build passes (so that
    // a changed plugin makes new objects in the compiler cache) changes
    // nothing.
    std::vector<std::string> gameFolders;
    for (int i = 0; i < info->argc; ++i)
        if (std::strcmp(info->argv[i].key, "game") == 0 && info->argv[i].value != nullptr)
            gameFolders.push_back(info->argv[i].value);
    if (!RegisterScriptPointerCheck(info->base_name, gameFolders))
        return 1;
    register_pass_info touch;
    touch.pass = new TouchPass(g);
    touch.reference_pass_name = "lower";
    touch.ref_pass_instance_number = 1;
    touch.pos_op = PASS_POS_INSERT_AFTER;
    register_callback(info->base_name, PLUGIN_PASS_MANAGER_SETUP, nullptr, &touch);
    register_pass_info trim;
    trim.pass = new TrimPass(g);
    trim.reference_pass_name = "optimized";
    trim.ref_pass_instance_number = 1;
    trim.pos_op = PASS_POS_INSERT_BEFORE;
    register_callback(info->base_name, PLUGIN_PASS_MANAGER_SETUP, nullptr, &trim);
    return 0;
}
