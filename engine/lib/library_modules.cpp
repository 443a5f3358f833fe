/*
 * Exposes the library's RTTI module factories, here only make_sys_functions, as a span over a
 * constant array.
 */
#include "engine/lib/library_modules.h"

#include "engine/lib/sys_functions.h"

namespace veltran {
namespace {

constexpr TfsRTTIModuleFactory library_modules[] = {make_sys_functions};

} // namespace

std::span<const TfsRTTIModuleFactory> fs_library_modules() {
    return library_modules;
}

} // namespace veltran
