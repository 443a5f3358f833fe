/*
 * Maps a variable or command name to its position in the matching name table through
 * ifly_name_index.
 */
#include "links/ifly/ifly_def.h"

#include "host/link_port.h"

namespace veltran {

std::int32_t ifly_var_id(std::string_view name) {
    return ifly_name_index(ifly_variables, name);
}

std::int32_t ifly_command_id(std::string_view name) {
    return ifly_name_index(ifly_commands, name);
}

} // namespace veltran
