# cmake -DINPUT=names.txt -DOUTPUT=file.cpp -DHEADER=links/ifly/x.h -DARRAY=name -P embed_names.cmake
# Writes a source file defining the constant array ARRAY with one string per
# line of the input file, in order.
file(STRINGS "${INPUT}" names)
list(LENGTH names count)
list(JOIN names "\",\n    \"" body)
get_filename_component(source "${INPUT}" NAME)
file(WRITE "${OUTPUT}"
"// Generated from ${source} at build time.
#include \"${HEADER}\"

namespace veltran {

const std::array<std::string_view, ${count}> ${ARRAY} = {
    \"${body}\"};

} // namespace veltran
")
