#pragma once
// The iFly name tables: the variable names of the shared-data block and the
// command names, each name's position being its id. The tables are built from
// ifly_variables.txt and ifly_commands.txt, one name a line.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace veltran {

inline constexpr std::size_t ifly_variable_count = 922;
inline constexpr std::size_t ifly_command_count = 1285;

extern const std::array<std::string_view, ifly_variable_count> ifly_variables;
extern const std::array<std::string_view, ifly_command_count> ifly_commands;

// The id of a name, compared letter for letter, or -1.
std::int32_t ifly_var_id(std::string_view name);
std::int32_t ifly_command_id(std::string_view name);

} // namespace veltran
