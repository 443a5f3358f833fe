#pragma once
// The editor's icon set, drawn rather than loaded so that it needs no image
// plug-in and stays sharp at every scale: one icon per image index of the
// hardware tree and of the cards, and one per command.

#include <QIcon>

namespace veltran {

// The icon of a tree image index; an unknown index gives a plain dot.
QIcon node_icon(int image);
// The icon of a card image index (the cards have an image list of their own).
QIcon card_icon(int image);

// The commands' icons.
enum class TCommandIcon {
    new_project,
    load_project,
    save_project,
    save_project_as,
    close_project,
    exit,
    run,
    stop,
    compile,
    create_exe,
    update_hardware,
    print,
    find,
    replace,
};
QIcon command_icon(TCommandIcon icon);

} // namespace veltran
