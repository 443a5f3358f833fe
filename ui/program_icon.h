#pragma once
// The programs' icon, drawn rather than loaded so that it needs no image
// plug-in and stays sharp at every scale.

#include <QIcon>

namespace veltran {

QIcon program_icon();

} // namespace veltran
