# Warnings and sanitizers shared by every target of the project.
add_library(veltran_options INTERFACE)
target_compile_options(veltran_options INTERFACE -Wall -Wextra -Wpedantic)
if(VELTRAN_WERROR)
    target_compile_options(veltran_options INTERFACE -Werror)
endif()
target_compile_definitions(veltran_options INTERFACE
    VELTRAN_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
    VELTRAN_VERSION_MINOR=${PROJECT_VERSION_MINOR}
    VELTRAN_VERSION_RELEASE=${PROJECT_VERSION_PATCH}
    VELTRAN_VERSION_BUILD=${PROJECT_VERSION_TWEAK})

if(VELTRAN_SANITIZE)
    target_compile_options(veltran_options INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(veltran_options INTERFACE -fsanitize=address,undefined)
endif()

# veltran_layer(NAME [QT] SOURCES... [DEPS targets...]): one static library per
# layer; QT runs the meta-object compiler on it.
function(veltran_layer name)
    cmake_parse_arguments(ARG "QT" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES AUTOMOC ${ARG_QT})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC veltran_options ${ARG_DEPS})
endfunction()

# veltran_checks(): the folders beside a target's sources that check it, each
# when the build asks for it: tests/, bench/ and fuzz/.
macro(veltran_checks)
    foreach(check_kind tests bench fuzz)
        set(check_option_tests ${VELTRAN_TESTS})
        set(check_option_bench ${VELTRAN_BENCHMARKS})
        set(check_option_fuzz ${VELTRAN_FUZZ})
        if(check_option_${check_kind} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${check_kind})
            add_subdirectory(${check_kind})
        endif()
    endforeach()
endmacro()

# veltran_fuzzer(NAME LAYER [DICT file] [DEPS targets...]): the libFuzzer
# target NAME from NAME.cpp, with the coverage of LAYER (the library whose
# input it reads). Its seeds are in fuzz/corpus/NAME. The target `fuzzers`
# builds them all; fuzzers.tsv in the build folder lists each with its
# program, seed folder and dictionary, for scripts/fuzz.sh.
function(veltran_fuzzer name layer)
    cmake_parse_arguments(ARG "" "DICT" "DEPS" ${ARGN})
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "VELTRAN_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
    endif()
    get_target_property(instrumented ${layer} VELTRAN_FUZZ_COVERAGE)
    if(NOT instrumented)
        target_compile_options(${layer} PRIVATE -fsanitize=fuzzer-no-link)
        set_target_properties(${layer} PROPERTIES VELTRAN_FUZZ_COVERAGE ON)
    endif()
    add_executable(${name} ${name}.cpp)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${layer} ${ARG_DEPS})
    if(NOT TARGET fuzzers)
        add_custom_target(fuzzers)
    endif()
    add_dependencies(fuzzers ${name})
    set(dict "-")
    if(ARG_DICT)
        set(dict ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DICT})
    endif()
    set_property(GLOBAL APPEND_STRING PROPERTY VELTRAN_FUZZERS
        "${name}\t$<TARGET_FILE:${name}>\t${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name}\t${dict}\n")
endfunction()

# Writes fuzzers.tsv once every folder has added its fuzzers.
function(veltran_fuzzer_list)
    get_property(list GLOBAL PROPERTY VELTRAN_FUZZERS)
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzzers.tsv CONTENT "${list}")
endfunction()
