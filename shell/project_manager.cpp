/*
 * Loads a project document, from a file or from text, into the hardware tree, the connection table
 * and the module table, and saves and closes them again. Each load adds a project node to the tree
 * and clears both tables. It then hands the document's project element and that node first to the
 * connection table and then to the module table. The shell's folder, script limit, tool bar and
 * modified flag are set afterwards. Saving copies an existing file to its .backup, trims the code
 * of each module slot in use and writes the text built from the page, both tables and the shell's
 * settings. save_as and New_project both end by loading the file they wrote.
 */
#include "shell/project_manager.h"

#include "engine/text/text.h"
#include "shell/connection_table.h"
#include "shell/file_io.h"
#include "shell/log_channel.h"
#include "shell/log_lines.h"
#include "shell/module_table.h"
#include "shell/project_file.h"
#include "shell/shell_state.h"
#include "shell/tree_model.h"

#include <filesystem>

namespace veltran {
namespace fs = std::filesystem;

namespace {

// A document whose version is below this is read by the old module reader and marked modified once
// loaded.
constexpr std::int32_t current_version = 72;

// The parent of an absolute path has no trailing separator, so callers append "/" where the page's
// folder needs one.
std::string folder_of(const std::string& file_name) {
    return fs::absolute(fs::path(file_name)).parent_path().string();
}

} // namespace

TPROYECTOS::TPROYECTOS(TShell& shell, THardwareTree& tree, TConnectionTable& connections,
                       TModuleTable& modules)
    : shell_(shell), tree_(tree), connections_(connections), modules_(modules) {}

void TPROYECTOS::add_project_node(const std::string& title) {
    // Each load adds a new node here; cerrar_proyecto deletes it and resets the pointer.
    project_node_ = tree_.add_first("Project - " + title, tree_image::project);
}

void TPROYECTOS::cargar_proyecto(const std::string& file_name) {
    const TProjectDocument doc = TProjectDocument::from_file(file_name);
    const std::string title = doc.title();
    // A document without a title returns before anything is changed, so a project already open
    // stays as it was.
    if (title.empty()) return;
    project_file_ = file_name;
    add_project_node(title);
    const std::string folder = folder_of(file_name);
    page.name = title;
    // The page keeps its folder with a trailing "/", while shell_.project_folder below keeps it
    // without one.
    page.folder = folder + "/";
    page.description = doc.description();
    shell_.project_folder = folder;
    // A command-line limit still wins over this value through TShell::script_limit_ms().
    shell_.project_script_limit_ms = doc.script_limit_ms();

    const bool old_format = doc.version() < current_version;
    // Both tables are emptied before reading, so entries from a project loaded earlier do not mix
    // with this one.
    connections_.Clear();
    modules_.Clear();
    connections_.cargar_proyecto(doc.project(), project_node_);
    if (old_format) {
        try {
            // Only the old format is given the folder, and only this reader's TFileError is
            // caught.
            modules_.read_old_modules(doc.project(), project_node_, file_name, folder);
        } catch (const TFileError&) {
            // A half-loaded project could be neither closed nor saved.
            cerrar_proyecto();
            // The caller still gets the error, but by then the tree node, the tables and
            // project_file_ are already cleared.
            throw;
        }
    } else {
        modules_.read_modules(doc.project(), project_node_, file_name);
        modules_.read_globals(doc.project());
    }
    project_node_->expanded = true;
    shell_.menus_project();
    // A repaired file differs from what the next save writes, as an old one does.
    if (doc.repaired()) shell_.add_log(log_error_code, repaired_file_line(file_name));
    // A file converted from an old version or repaired on reading counts as unsaved.
    shell_.modified = old_format || doc.repaired();
}

// project_file_, page and project_folder are left untouched, so with no project file set,
// Save_project writes nothing; the text is always read with the current module reader.
void TPROYECTOS::cargar_proyecto_memoria(std::string_view text, const std::string& source_name) {
    const TProjectDocument doc = TProjectDocument::from_text(text);
    const std::string title = doc.title();
    if (title.empty()) return;
    add_project_node(title);
    shell_.project_script_limit_ms = doc.script_limit_ms();
    connections_.Clear();
    modules_.Clear();
    connections_.cargar_proyecto(doc.project(), project_node_);
    modules_.read_modules(doc.project(), project_node_, source_name);
    // Modules that use globals compile only with them.
    modules_.read_globals(doc.project());
    project_node_->expanded = true;
    shell_.menus_project();
    // This is false even for a repaired text.
    shell_.modified = false;
}

void TPROYECTOS::Save_project() {
    // page.folder ends in "/", and it is trimmed before the existence check.
    if (project_file_.empty() || page.folder.empty() || !folder_exists(trim(page.folder))) return;
    save_to(project_file_);
}

void TPROYECTOS::save_to(const std::string& file_name) {
    // The previous file is copied before it is replaced, so the .backup holds the last saved
    // version.
    if (file_exists(file_name)) copy_file_replacing(file_name, file_name + ".backup");
    for (int i = 0; i < modules_.cont_codigos(); ++i) {
        if (!modules_.in_use(i)) continue;
        modules_.point_at_editor(i);
        // The trimmed code is stored back into the host, so the in-memory module changes as well
        // as the file.
        modules_.slot(i).host->Code_ = trim(modules_.slot(i).host->Code_);
    }
    write_file_replacing(
        file_name, project_file_text({page.name, page.description, connections_, modules_,
                                      shell_.decimal_separator, shell_.project_script_limit_ms}));
    // This is reached only if the write returned, so a save that throws leaves the project marked
    // modified.
    shell_.modified = false;
}

bool TPROYECTOS::save_as(const std::string& file_name, TAsker& asker) {
    if (file_exists(file_name) &&
        !asker.ask_yes_no("Project File EXISTS, Do you want save proyect?", "Save project as"))
        return false;
    // For example, "dir/Plane.pscp" gives the page name "Plane".
    page.name = fs::path(file_name).stem().string();
    project_file_ = file_name;
    page.folder = folder_of(file_name) + "/";
    // Save_project writes only when the new folder exists; the project is closed and reloaded
    // either way.
    Save_project();
    shell_.modified = false;
    shell_.clear_log_box();
    cerrar_proyecto();
    // The reload path has its extension replaced, e.g. "dir/b.xml" becomes "dir/b.pscp".
    cargar_proyecto(fs::path(file_name).replace_extension(".pscp").string());
    return true;
}

void TPROYECTOS::cerrar_proyecto() {
    // Running connections and modules are stopped before either table is cleared.
    connections_.Stop_all();
    modules_.Stop_all();
    connections_.Clear();
    modules_.Clear();
    connections_.cerrar_proyecto();
    modules_.cerrar_proyecto();
    tree_.delete_node(project_node_);
    project_node_ = nullptr;
    shell_.menus_no_project();
    shell_.project_folder.clear();
    project_file_.clear();
}

TNewProject TPROYECTOS::New_project(std::string_view folder, std::string_view name,
                                    std::string_view description) {
    // This is set before any early return, so every outcome leaves the flag set.
    shell_.modified = true;
    const std::string trimmed_folder = trim(folder);
    const std::string trimmed_name = trim(name);
    if (trimmed_folder.empty() || trimmed_name.empty()) return TNewProject::incomplete;
    // The platform's separator, so that the path names a file in that folder.
    const std::string file = (fs::path(trimmed_folder) / (trimmed_name + ".pscp")).string();
    // Either case returns exists without writing a file.
    if (!folder_exists(trimmed_folder) || file_exists(file)) return TNewProject::exists;
    write_file_replacing(file, new_project_file_text(name, description));
    cargar_proyecto(file);
    // cargar_proyecto clears the flag for a current-version file, so it is set again here.
    shell_.modified = true;
    return TNewProject::created;
}

} // namespace veltran
