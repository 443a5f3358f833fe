#pragma once
// The second half of compiling: walks the IL tree the grammar walker built
// and fills the program model. Declarations become items of their scope,
// statements become statement objects, and expressions and designators
// become executable nodes that hold direct references to the items they
// name. Compile-time errors end the pass; their message and the position of
// the IL element being handled become the script's ErrorMsg and ErrorPos.

#include "engine/compile/expression_builder.h"
#include "engine/run/node.h"
#include "engine/run/run_state.h"
#include "engine/var_type.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltran {

class TfsILElement;
class TfsILTree;
struct TfsPoint;
class TfsScript;
class TfsStatement;
class TfsCustomVariable;
class TfsParamItem;
class TfsVariable;
class TfsSetExpression;
struct TfsSourcePos;
struct TfsDesignatorStep;

enum class TfsEmitOp { emNone, emCreate, emFree };
enum class TfsAssignOp; // statements.h

// A compiled expression with its static type.
struct TfsExpression {
    TfsNodePtr node;
    TfsTypeRec type;
    // The item, when the expression is a one-item designator.
    TfsCustomVariable* item = nullptr;
};

// An expression's typed tree, before it is lowered.
struct TfsTypedTree {
    std::unique_ptr<TfsBuildNode> root;
};

// A compiled designator with what its users check.
struct TfsDesignator {
    TfsNodePtr node;
    TfsTypeRec type;
    bool read_only = true;
    // The single item a one-item designator denotes (a variable, a procedure).
    TfsCustomVariable* item = nullptr;
};

class TfsILCompiler {
public:
    // `script` is the scope being compiled; `source` its text (for the
    // source of macro arguments); `declare_vars` false lets undeclared names
    // become Variant variables of the script.
    // `source` must outlive the compiler.
    TfsILCompiler(TfsScript& script, std::string_view source = {}, bool declare_vars = true);
    ~TfsILCompiler();

    // Runs the pass over an IL document's root; false when it stopped at an
    // error (ErrorMsg, ErrorPos and ErrorUnit of the script describe it).
    bool ParseILScript(const TfsILElement& root);
    // The same over a whole tree, freeing the IL of each child of the root
    // once its program is built.
    bool ParseILScript(TfsILTree& tree);

    // Builds a designator from a `dsgn` element in the scope `prog`.
    // Raises the compile-time errors.
    TfsDesignator DoDesignator(const TfsILElement& xi, TfsScript& prog, TfsEmitOp emit_op,
                               bool need_result = true);

private:
    struct TWithEntry {
        std::string name;
        TfsVariable* variable;
        TfsScript* scope;
    };

    // ---- declarations (declaration_pass.cpp)
    void block(const TfsILElement& e, TfsScript& scope);
    void declare_procedures(const TfsILElement& e, TfsScript& scope);
    void dispatch_releasing(const TfsILElement& root, TfsScript& scope);
    void declare_procedure(const TfsILElement& e, TfsScript& scope);
    void declare_parameters(const TfsILElement& e, TfsCustomVariable& proc, TfsScript& scope);
    void compile_procedure_body(const TfsILElement& e, TfsScript& scope);
    void resolve_defaults(const TfsCustomVariable& proc);
    void declare_variables(const TfsILElement& e, TfsScript& scope);
    void declare_constant(const TfsILElement& e, TfsScript& scope);
    void include_unit(const TfsILElement& e, TfsScript& scope);
    std::unique_ptr<TfsCustomVariable> create_variable(const TfsILElement& group,
                                                       const std::string& name, TfsScript& scope,
                                                       bool parameter, bool by_ref);
    Variant array_value(const TfsILElement& array, TfsScript& scope);
    void check_redeclared(const std::string& name, const TfsScript& scope);
    TfsTypeRec resolve_type(const std::string& type_name);
    TfsCustomVariable& find_simple_name(const std::string& name, TfsScript& scope);
    void check_compatible(const TfsTypeRec& target, const TfsTypeRec& value);

    // ---- statements (statement_builder.cpp)
    void dispatch(const TfsILElement& e, TfsScript& scope, TfsStatement& target);
    void dispatch_children(const TfsILElement& e, TfsScript& scope, TfsStatement& target,
                           int from = 0, int to = -1);
    std::unique_ptr<TfsStatement> build_statement(const TfsILElement& e, TfsScript& scope);
    // The lasting record of where element e stands, for a statement of scope.
    const TfsSourcePos& where(const TfsILElement& e, TfsScript& scope);
    // Child `index` of e; "Expression expected" when the element is cut short.
    static const TfsILElement& child(const TfsILElement& e, int index);
    std::unique_ptr<TfsStatement> assignment(const TfsILElement& e, TfsScript& scope);
    // target := value, after the compatibility check.
    std::unique_ptr<TfsStatement> assignment_to(TfsDesignator target, TfsExpression value,
                                                const TfsILElement& e, TfsScript& scope);
    std::unique_ptr<TfsStatement> assignment_statement(TfsDesignator target, TfsNodePtr value,
                                                       std::optional<TfsAssignOp> op,
                                                       const TfsILElement& e, TfsScript& scope);
    std::unique_ptr<TfsStatement> call(const TfsILElement& e, TfsScript& scope);
    std::unique_ptr<TfsStatement> if_statement(const TfsILElement& e, TfsScript& scope);
    std::unique_ptr<TfsStatement> case_statement(const TfsILElement& e, TfsScript& scope);
    std::unique_ptr<TfsStatement> while_statement(const TfsILElement& e, TfsScript& scope);
    std::unique_ptr<TfsStatement> repeat_statement(const TfsILElement& e, TfsScript& scope);
    std::unique_ptr<TfsStatement> for_statement(const TfsILElement& e, TfsScript& scope);
    std::unique_ptr<TfsStatement> vb_for_statement(const TfsILElement& e, TfsScript& scope);
    std::unique_ptr<TfsStatement> cpp_for_statement(const TfsILElement& e, TfsScript& scope);
    std::unique_ptr<TfsStatement> try_statement(const TfsILElement& e, TfsScript& scope);
    void with_statement(const TfsILElement& e, TfsScript& scope, TfsStatement& target);
    std::string hidden_with_name(const TfsScript& scope) const;
    void return_statement(const TfsILElement& e, TfsScript& scope, TfsStatement& target);

    // ---- expressions (expression_builder.cpp)
    TfsExpression expression(const TfsILElement& e, TfsScript& scope);
    // Built and typed, not yet lowered (assignments look at its top operator).
    TfsTypedTree typed_tree(const TfsILElement& e, TfsScript& scope);
    void add_expression_items(const TfsILElement& e, TfsScript& scope, TfsExpressionTree& tree);
    std::unique_ptr<TfsBuildNode> operand_node(TfsExpression operand);
    std::unique_ptr<TfsSetExpression> set_expression(const TfsILElement& e, TfsScript& scope);
    TfsExpression lower(TfsBuildNode& node);
    TfsExpression constant_expression(const Variant& value);

    // ---- designators (designator_builder.cpp)
    bool next_step(std::vector<TfsDesignatorStep>& steps, const std::string& name, TfsScript& prog);
    void check_arguments(TfsDesignatorStep& step);
    TfsDesignator finish_designator(std::vector<TfsDesignatorStep>& steps, TfsScript& prog,
                                    bool need_result);
    TfsNodePtr single_item_node(TfsDesignatorStep& step, TfsScript& prog, bool need_result);
    TfsDesignator late_bound(const TfsILElement& xi, TfsScript& prog, bool need_result);
    TfsDesignator late_bound_member(const TfsILElement& xi, const TWithEntry& with, TfsScript& prog,
                                    bool need_result);
    const TWithEntry* with_entry_for(const std::string& name, TfsScript& scope) const;
    std::string source_between(const std::string& pos, const std::string& pos1);
    // The offset of a position in the source, counted from 1; -1 past the last line.
    int plain_position(TfsPoint pt);

    // The element being handled: its position becomes the error position.
    // Checks the machine stack first, so that deep nesting fails cleanly.
    void at(const TfsILElement& e) {
        check_machine_stack();
        mark(e);
    }
    // Every handler passes here: only a frame below the limit of the thread
    // that made this compiler (read once) asks for the whole check. A
    // compiler is used on the thread that made it.
    void check_machine_stack() const {
        if (reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < stack_limit_)
            fs_check_machine_stack();
    }
    // The same without the stack check, for the elements a handler visits
    // after its at(): the check would see the same frame again.
    void mark(const TfsILElement& e) { error_at_ = &e; }
    // The error position's text, formatted only when an error needs it.
    std::string error_pos() const;

    TfsScript& script_;
    std::uintptr_t stack_limit_; // 0 when unknown: never reached
    std::string_view source_;
    std::vector<int> line_starts_; // offsets of the source's lines, made when first needed
    bool declare_vars_;
    bool at_run_time_ = false;                  // resolving a late-bound designator
    const TfsILElement* block_types_ = nullptr; // the `types` of the block being compiled
    const TfsILElement* grammar_types_ = nullptr;
    TfsILTree* releasing_ = nullptr; // the tree whose root's children are freed once built
    const TfsILElement* error_at_ = nullptr;
    // The error position of an element whose tree is gone (a unit's IL document).
    std::string error_pos_text_;
    std::string unit_name_;
    std::vector<TWithEntry> with_list_;
    // A parameter whose default is not evaluated yet: its `init` element and
    // the scope the default is read in.
    struct TPendingDefault {
        TfsParamItem* param;
        const TfsILElement* init;
        TfsScript* scope;
    };
    std::map<const TfsCustomVariable*, std::vector<TPendingDefault>> pending_defaults_;
    // Expressions nest through designators, arguments and parentheses.
    static constexpr int max_nesting = 2000;
    int nesting_ = 0;
};

} // namespace veltran
