#pragma once
// The library modules AddRTTI enters into a scope, in order. The engine lists
// them here by name rather than letting each register itself before main: a
// registrar in a static library is dropped by the linker when nothing refers
// to it, and an explicit list shows what every script sees.

#include "engine/script_items.h"

#include <memory>
#include <span>

namespace veltran {

class TfsScript;

using TfsRTTIModuleFactory = std::unique_ptr<TfsRTTIModule> (*)(TfsScript& script);

std::span<const TfsRTTIModuleFactory> fs_library_modules();

} // namespace veltran
