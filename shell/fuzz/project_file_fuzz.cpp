// libFuzzer target of the project file reader. For any bytes read as the
// text of a project file:
// - the markup repair leaves nothing to repair in its own output;
// - loading never crashes;
// - a project that loads is written out, and that text loads and is
//   written out unchanged: a saved project survives its next load.
#include "shell/markup_repair.h"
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

// The project loaded from `text` as the next save writes it; empty when
// the text is not a project.
std::string load_and_save(std::string_view text) {
    TProjectModel model;
    model.project.cargar_proyecto_memoria(text, "fuzz.pscp");
    if (!model.project.project_node()) return {};
    const TProjectDocument doc = TProjectDocument::from_text(text);
    const std::string title = doc.title();
    const std::string description = doc.description();
    return project_file_text({title, description, model.connections, model.modules,
                              model.shell.decimal_separator, model.shell.project_script_limit_ms});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string repaired = escape_bare_markup(text);
    check(escape_bare_markup(repaired) == repaired);

    const std::string saved = load_and_save(text);
    if (saved.empty()) return 0;
    check(load_and_save(saved) == saved);
    return 0;
}
