// Compiling a script's text: the grammar walk builds the IL tree, the
// declaration pass builds the program from it; and Evaluate, which compiles
// an expression in the context of what is running.
#include "engine/compile/il_compiler.h"
#include "engine/front/il_parser.h"
#include "engine/script.h"
#include "engine/text/codepage.h"
#include "engine/xml/xml_document.h"

namespace veltran {

// Copies the charset and include-path settings into parser options. The unit hook is wrapped only
// when OnGetUnit is set, so a script without one leaves options.OnGetUnit empty. The lambda
// captures this, so the options must not outlive the script.
TfsILOptions TfsScript::il_options() {
    TfsILOptions options;
    options.ExtendedCharset = ExtendedCharset;
    options.IncludePath = IncludePath;
    if (OnGetUnit)
        options.OnGetUnit = [this](const std::string& unit, std::string& text) {
            OnGetUnit(*this, unit, text);
        };
    return options;
}

// Runs two passes: the parser turns lines_ into an IL tree, then the compiler declares and builds
// the program from that tree. The parser's error is recorded even on success, so an empty message
// clears an earlier one. The result is true only if the compiler pass succeeds and leaves
// error_msg_ empty.
bool TfsScript::Compile() {
    refuse_while_running("compile");
    TfsILParser parser(il_options());
    parser.SelectLanguage(SyntaxType);
    const bool made = parser.MakeILScript(lines_);
    set_error(parser.ErrorMsg(), parser.ErrorPos(), parser.ErrorUnit());
    if (!made) return false;
    parser.Parser().SetText({}); // the walk's copy of the text, not needed from here on
    TfsILCompiler compiler(*this, lines_, parser.NeedDeclareVars());
    return compiler.ParseILScript(parser.ILTree()) && error_msg_.empty();
}

// Runs only the parser pass and writes the IL script to the stream when it succeeds. Nothing is
// compiled, and unlike Compile there is no running check.
bool TfsScript::GetILCode(std::ostream& stream) {
    TfsILParser parser(il_options());
    parser.SelectLanguage(SyntaxType);
    const bool made = parser.MakeILScript(lines_);
    set_error(parser.ErrorMsg(), parser.ErrorPos(), parser.ErrorUnit());
    if (made) parser.ILScript().SaveToStream(stream);
    return made;
}

bool TfsScript::SetILCode(std::istream& stream) {
    TfsXMLDocument il;
    il.LoadFromStream(stream);
    return compile_il(il.Root());
}

// Clears the error first, because no parser pass runs here to overwrite it. The compiler is built
// from the script alone, without lines_ or the parser's declare-vars flag.
bool TfsScript::compile_il(const TfsXMLItem& il_root) {
    refuse_while_running("compile");
    set_error("", "", "");
    TfsILTree tree;
    tree.SetRoot(tree.AddXml(il_root));
    TfsILCompiler compiler(*this);
    return compiler.ParseILScript(tree) && error_msg_.empty();
}

// The result reports compilation only; Execute runs just when it succeeded.
bool TfsScript::Run() {
    const bool compiled = Compile();
    if (compiled) Execute();
    return compiled;
}

namespace {

// True if this script or any ancestor through Parent has its RTTI library added.
bool library_in_reach(const TfsScript* scope) {
    for (; scope; scope = scope->Parent)
        if (scope->RTTIAdded()) return true;
    return false;
}

} // namespace

// Compiles the expression as the body of a function in a temporary child script. Its parent is the
// running program, or this script when none runs, so names resolve there. The library is added
// only when none is reachable, and variable lookups use the context's hook. On a compile error the
// message comes back as the value and EvaluteRiseError is set. TRestore puts OnRunLine back on
// every way out, including an exception from CallFunction.
Variant TfsScript::Evaluate(std::string_view expression) {
    EvaluteRiseError = false;
    TfsScript* context = prog_running_ ? prog_running_ : this;
    TfsScript temporary;
    temporary.Parent = context;
    if (!library_in_reach(context)) temporary.AddRTTI();
    temporary.OnGetVarValue = context->OnGetVarValue;
    temporary.SyntaxType = SyntaxType;
    temporary.SetLines("function fsEvaluateFUNC: Variant; begin Result := " +
                       utf8_to_cp1252(expression) + " end; begin end.");
    // The run-line hook stays quiet while the expression runs.
    TfsRunLineEvent suspended = std::move(OnRunLine);
    OnRunLine = nullptr;
    struct TRestore {
        TfsRunLineEvent& hook;
        TfsRunLineEvent& saved;
        ~TRestore() { hook = std::move(saved); }
    } restore{OnRunLine, suspended};
    if (!temporary.Compile()) {
        EvaluteRiseError = true;
        return Variant::from_utf8(temporary.ErrorMsg());
    }
    return temporary.CallFunction("fsEvaluateFUNC", Variant());
}

} // namespace veltran
