// libFuzzer target of the code file reader (module import). For any bytes
// read as a code file into an open project:
// - the import never crashes and gives a new module or -1;
// - an imported module exported and imported again exports the same text.
#include "shell/code_file.h"
#include "shell/project_file.h"
#include "shell/project_model.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace veltran;

void check(bool condition) {
    if (!condition) std::abort();
}

std::string exported(const TProjectModel& model, int slot) {
    const TCodeModule& module = *model.modules.slot(slot).host;
    return code_file_text("fuzz", module.Code_, module.requests, model.shell.decimal_separator);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TProjectModel model;
    model.project.cargar_proyecto_memoria(new_project_file_text("fuzz", ""), "fuzz.pscp");
    check(model.project.project_node() != nullptr);

    const int slot =
        model.modules.import_code_text(std::string_view(reinterpret_cast<const char*>(data), size));
    check(slot == -1 || model.modules.in_use(slot));
    if (slot < 0) return 0;
    const std::string text = exported(model, slot);
    const int again = model.modules.import_code_text(text);
    check(again >= 0 && again != slot);
    check(exported(model, again) == text);
    return 0;
}
