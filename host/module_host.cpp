/*
 * Hosts one code module on its own script engine. Each compile clears the engine and loads the
 * module text converted to 8-bit. It then registers the byte constants, the built-in procedures,
 * the request identifiers, the globals and, only when the iFly slot holds an iFly connection, the
 * iFly index constants. A clean compile caches the event procedures and rebuilds the request
 * bindings; Run then executes the main block and marks the module running only if nothing stopped
 * it meanwhile. Every call into the script goes through guarded_call, which counts nesting, arms
 * the watchdog for the outermost call and turns exceptions and overruns into log lines and card
 * updates.
 */
#include "host/module_host.h"

#include "engine/proc_variable.h"
#include "engine/text/codepage.h"
#include "host/encoders.h"
#include "host/link_port.h"
#include "host/script_timers.h"
#include "shell/card_list.h"
#include "shell/connection_table.h"
#include "shell/log_channel.h"
#include "shell/log_lines.h"
#include "shell/module_table.h"
#include "shell/shell_state.h"

#include <exception>

namespace veltran {
namespace {

// Name and value of one byte constant that is added to the script at every compile.
struct TNamedByte {
    std::string_view name;
    std::uint8_t value;
};

// Registered as byte constants before each compile, under these names and with the values written
// here.
constexpr TNamedByte hardware_constants[] = {
    {"hInput", 1}, {"hOutput", 2}, {"hDigit", 3}, {"hAdc", 4}, {"hServo", 5}};

// Procedure name that main-block errors are reported under; report_run_error changes the card only
// for this name.
constexpr std::string_view main_block = "Main";

// Hands out owner numbers from 1 upward, one per host constructed. It uses a function-local static
// with no locking. The encoder and timer tables use the number to free only what one module
// created.
TModuleOwner next_owner() {
    static TModuleOwner last = 0;
    return ++last;
}

// Wraps the byte in a Variant of type varByte, so AddConst receives a byte-typed value.
Variant byte_value(std::uint8_t value) {
    return Variant::of_integer(varByte, value);
}

// Request names and globals are the shell's UTF-8; the engine's names are 8-bit.
std::string script_name(std::string_view name) {
    return utf8_to_cp1252(name);
}

} // namespace

// The run-line hook is installed once here and outlives every Clear and compile. Every
// RunLineInterval statements it asks the watchdog, and after the deadline it hands the engine's
// position to watch_statement.
TCOMPILADORFS::TCOMPILADORFS(THostServices& services) : services_(services), owner_(next_owner()) {
    fsScript1.SyntaxType = "PascalScript";
    fsScript1.OnRunLine = [this](TfsScript&, const std::string&, const std::string& position) {
        if (watchdog_.expired()) watch_statement(position);
    };
    fsScript1.RunLineInterval = TScriptWatchdog::check_interval;
}

TCOMPILADORFS::~TCOMPILADORFS() {
    release_owned();
}

// On first use, unless the module already points at its editor, this copies the current text into
// held_text_. text() then keeps returning that copy while the editor changes Code_. Later calls
// keep the first copy.
std::string& TCOMPILADORFS::editor_lines() {
    if (!pointed_ && !held_text_) held_text_ = Code_;
    return Code_;
}

// Dropping the copy makes text() return Code_, which is what the editor holds.
void TCOMPILADORFS::point_at_editor() {
    pointed_ = true;
    held_text_.reset();
}

TBindingTargets TCOMPILADORFS::binding_targets() const {
    return {services_.shell, services_.boards, services_.links, services_.connections, name_code};
}

// Does nothing when the module has no card. Otherwise it sets the image and replaces the first
// item, creating that item if the list is empty.
void TCOMPILADORFS::set_card(TCardImage image, std::string text) {
    if (!card) return;
    card->image = image;
    if (card->items.empty()) card->items.emplace_back();
    card->items[0] = std::move(text);
}

void TCOMPILADORFS::log_status(std::string_view status) {
    services_.shell.add_log(log_compiler, module_status_line(name_code, status));
}

void TCOMPILADORFS::log_compile_error(std::string_view message, std::string_view position) {
    services_.shell.add_log(log_error_code, compile_error_line(name_code, message, position));
}

void TCOMPILADORFS::release_owned() {
    services_.encoders.free_owned(owner_);
    services_.timers.free_owned(owner_);
}

// running_ drops first, so call_event ignores events from here on. stops_ is bumped so that a
// compilar whose main block is still on the stack sees the stop and does not mark the module
// running. Terminate is requested only while a call is in progress.
void TCOMPILADORFS::halt() {
    running_ = false;
    ++stops_;
    if (busy()) fsScript1.Terminate();
    release_owned();
}

void TCOMPILADORFS::Stop() {
    halt();
    set_card(card_image_idle, "Stop");
    log_status("Stop");
}

// Each table row becomes a script method whose lambda captures this and the row's handler. The
// handler's context is built at call time, so it sees name_code and filename as they are when the
// script calls, not as they were at compile.
void TCOMPILADORFS::register_builtins() {
    for (const TBuiltinProcedure& p : builtin_procedures)
        fsScript1.AddMethod(
            std::string(p.declaration),
            [this, handler = p.handler](void*, TfsClassVariable*, const std::string&,
                                        std::span<Variant> params) {
                return handler({services_, name_code, filename, owner_}, TArguments(params));
            });
}

void TCOMPILADORFS::register_requests() {
    // index is the request's position in requests, deleted entries included, so an encoder setup
    // names the same slot that the bindings and events use.
    for (std::size_t index = 0; index < requests.size(); ++index) {
        Treqhard& r = requests[index];
        if (r.borrado) continue;
        const std::string name = script_name(r.name);
        // Each live request gets an integer variable, starting at 0, under its converted name,
        // plus a _board constant and, by type, _in1, _in2, _out1 or _display. A request Gear of
        // type encoder yields Gear, Gear_board, Gear_in1 and Gear_in2.
        fsScript1.AddVariable(name, "integer", Variant(std::int32_t{0}));
        fsScript1.AddConst(name + "_board", "string", Variant::from_utf8(r.board));
        if (r.tipo == req_encoder || r.tipo == req_input)
            fsScript1.AddConst(name + "_in1", "byte", byte_value(r.in1));
        if (r.tipo == req_encoder) fsScript1.AddConst(name + "_in2", "byte", byte_value(r.in2));
        if (r.tipo == req_output) fsScript1.AddConst(name + "_out1", "byte", byte_value(r.out1));
        if (r.tipo == req_display)
            fsScript1.AddConst(name + "_display", "byte", byte_value(r.display));
        // Only encoder requests with extra set create an encoder at compile. The returned id is
        // stored back in the request so that bindings_.build can match it.
        if (r.tipo == req_encoder && r.extra) register_request_encoder(r, index);
    }
}

// The encoder is tagged with this module's owner, so release_owned frees it. The second argument
// to reg_encoder is true only when enc_half equals 1.
void TCOMPILADORFS::register_request_encoder(Treqhard& r, std::size_t index) {
    TEncoderSetup setup;
    setup.sn = r.board;
    setup.in1 = r.in1;
    setup.in2 = r.in2;
    setup.request = static_cast<std::int32_t>(index);
    setup.code = id_code;
    setup.speed = static_cast<float>(r.enc_speed);
    setup.init = r.enc_init;
    setup.recursive = r.enc_recursive;
    setup.max = r.enc_max;
    setup.min = r.enc_min;
    setup.owner = owner_;
    r.enc_id = services_.encoders.reg_encoder(setup, r.enc_half == 1);
}

// Test_Hardware is always added as false, and each global becomes a string variable. The iFly
// constants bind each name to its position in the link's list, so the first name is 0. They are
// skipped entirely when the iFly slot holds anything else.
void TCOMPILADORFS::register_names() {
    fsScript1.AddVariable("Test_Hardware", "boolean", Variant(false));
    for (const Tglobales& g : services_.globals)
        fsScript1.AddVariable(script_name(g.name), "string", Variant::from_utf8(g.value));
    if (services_.connections.slot(ifly_slot).tipo != conn_ifly) return;
    const auto add_indexes = [this](std::span<const std::string_view> names) {
        for (std::size_t i = 0; i < names.size(); ++i)
            fsScript1.AddConst(std::string(names[i]), "integer",
                               Variant(static_cast<std::int32_t>(i)));
    };
    add_indexes(services_.links.ifly_command_names());
    add_indexes(services_.links.ifly_variable_names());
}

// Clear and Parent come before any registration, and every name must be registered before Compile.
// A Compile failure or an exception thrown during setup logs a compile error and puts the error on
// the card. Only a clean compile returns true.
bool TCOMPILADORFS::prepare_and_compile() {
    try {
        fsScript1.Clear();
        fsScript1.Parent = fsGlobalUnit();
        fsScript1.SetLines(utf8_to_cp1252(text()));
        for (const TNamedByte& c : hardware_constants)
            fsScript1.AddConst(std::string(c.name), "byte", byte_value(c.value));
        register_builtins();
        register_requests();
        register_names();
        if (fsScript1.Compile()) return true;
        log_compile_error(fsScript1.ErrorMsg(), fsScript1.ErrorPos());
        set_card(card_image_error, "Error:" + fsScript1.ErrorMsg() + " " + fsScript1.ErrorPos());
    } catch (const std::exception& e) {
        log_compile_error(e.what(), "");
        set_card(card_image_error, std::string("Error:") + e.what() + " ");
    }
    return false;
}

// A module that does not declare an event leaves a null entry, which call_event skips.
void TCOMPILADORFS::find_event_procedures() {
    for (std::size_t i = 0; i < script_event_count; ++i)
        procedures_[i] = fsScript1.FindProc(script_event_names[i]);
}

// Refuses while any call is on the stack. Otherwise it resets running_, the event procedures and
// the bindings before compiling, so a failed compile leaves a module that gets no events. Mode 0
// stops after the compile; any other value also runs the main block.
void TCOMPILADORFS::compilar(int mode) {
    // The compiled program cannot go while one of its calls is on the stack.
    if (busy()) return log_compile_error("Cannot clear a running script", "");
    running_ = false;
    procedures_.fill(nullptr);
    bindings_.clear();
    if (!prepare_and_compile()) return;
    find_event_procedures();
    bindings_.build(requests, services_.links);
    if (mode == 0) {
        set_card(card_image_idle, "Compile OK.");
        log_status("Compile Sucess");
        return;
    }
    set_card(card_image_running, "Running");
    log_status("Running");
    // Snapshot of stops_. If Stop or halt runs during the main block, the counter differs
    // afterwards and running_ stays false even though the block returned normally.
    const int stops = stops_;
    // A Stop while the main block ran (from inside one of its log calls) stands.
    if (run_main_block() && stops == stops_) running_ = true;
}

// Only the outermost call clears the overrun position and arms the watchdog, so nested calls share
// its deadline. TCallScope lives until the function returns, so the reports below run while busy()
// is still true. A thrown exception becomes a run error line and the result false.
template <typename Call> bool TCOMPILADORFS::guarded_call(std::string_view procedure, Call call) {
    // A call made while another is on the stack is part of that one's time.
    const bool outermost = !busy();
    if (outermost) {
        overrun_at_.reset();
        watchdog_.arm(services_.shell.script_limit_ms());
    }
    struct TCallScope {
        int& calls;
        explicit TCallScope(int& c) : calls(c) { ++calls; }
        ~TCallScope() { --calls; }
    } scope(calls_);
    bool ok = false;
    try {
        call();
        ok = true;
    } catch (const std::exception& e) {
        report_run_error(procedure, e.what(), fsScript1.RunErrorPos());
    } catch (...) {
        report_run_error(procedure, "unknown error", fsScript1.RunErrorPos());
    }
    // A nested call, or any call without an overrun, returns its own result. The outermost call
    // reports an overrun caught anywhere beneath it once, and returns false even if call()
    // finished.
    if (!outermost || !overrun_at_) return ok;
    report_overrun(procedure);
    return false;
}

// Keeps only the first position where the deadline was seen and asks the engine to stop there.
// Later hook calls within the same outermost call change nothing.
void TCOMPILADORFS::watch_statement(const std::string& position) {
    if (overrun_at_) return;
    overrun_at_ = position;
    fsScript1.Terminate();
}

// The position is copied before stop_failed and the log call run.
void TCOMPILADORFS::report_overrun(std::string_view procedure) {
    const std::string message = script_overrun_message(watchdog_.limit_ms());
    const std::string position = *overrun_at_;
    set_card(card_image_error, "Error:" + message + " " + position);
    stop_failed();
    report_run_error(procedure, message, position);
}

void TCOMPILADORFS::report_run_error(std::string_view procedure, std::string_view message,
                                     const std::string& position) {
    // The line is made before the log call: it lets other work run, which
    // may recompile.
    const std::string line = run_error_line(name_code, message, position, procedure);
    // Only main-block errors change the card; event errors go to the log alone.
    if (procedure == main_block)
        set_card(card_image_error, "Error:" + std::string(message) + " " + position);
    services_.shell.add_log(log_error_code, line);
}

// Like halt, but without Terminate and without bumping stops_.
void TCOMPILADORFS::stop_failed() {
    running_ = false;
    release_owned();
}

bool TCOMPILADORFS::run_main_block() {
    if (guarded_call(main_block, [this] { fsScript1.Execute(); })) return true;
    // A module whose start failed halfway does not run; what it set up goes.
    stop_failed();
    return false;
}

// Does nothing when the module is not running or does not declare the event. args reach
// CallFunction2 through the by-reference lambda, without a copy.
void TCOMPILADORFS::call_event(TScriptEvent event, std::span<const Variant> args) {
    TfsProcVariable* procedure = procedures_[static_cast<std::size_t>(event)];
    if (!running_ || !procedure) return;
    guarded_call(script_event_name(event), [&] { fsScript1.CallFunction2(procedure, args); });
}

} // namespace veltran
