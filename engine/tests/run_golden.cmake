# One golden program: runs FOLDER/NAME.pas through the engine's test driver
# and compares what it prints on standard output, then on standard error,
# then "status N" (its exit status), with FOLDER/NAME.expected. A first line
# "// veltran script ARGS" gives the command ({FILE} stands for the program),
# as the companion takes it; otherwise COMMAND does. With FPC given, the
# program compiled by Free Pascal in Delphi mode must print the same too.
# With -DUPDATE=ON the driver's output is written as the expectation instead.
#   cmake -DDRIVER=... -DPROGRAM=x.pas -DCOMMAND="run {FILE}" -DWORK=dir
#         [-DFPC=fpc -DSUPPORT=dir-of-veltranfpc.pas] [-DUPDATE=ON] -P run_golden.cmake

function(check_output what actual)
    if(UPDATE)
        file(WRITE ${expected_file} "${actual}")
        return()
    endif()
    file(READ ${expected_file} expected)
    if(actual STREQUAL expected)
        return()
    endif()
    file(WRITE ${WORK}/${what}.out "${actual}")
    execute_process(COMMAND diff -u ${expected_file} ${WORK}/${what}.out
        OUTPUT_VARIABLE difference)
    message(FATAL_ERROR "${what} output differs from ${expected_file}:\n${difference}")
endfunction()

# What a program prints, in the one form every expectation has; the IL
# document's CR LF line ends are kept as LF.
function(printed_by out err status result)
    string(REPLACE "\r\n" "\n" text "${out}${err}status ${status}\n")
    set(${result} "${text}" PARENT_SCOPE)
endfunction()

string(REGEX REPLACE "\\.pas$" ".expected" expected_file "${PROGRAM}")
file(MAKE_DIRECTORY ${WORK})

file(STRINGS ${PROGRAM} first_line LIMIT_COUNT 1)
set(command "${COMMAND}")
if(first_line MATCHES "^// veltran script (.*)$")
    set(command "${CMAKE_MATCH_1}")
endif()
string(REPLACE "{FILE}" "${PROGRAM}" command "${command}")
separate_arguments(args UNIX_COMMAND "${command}")
execute_process(COMMAND ${DRIVER} ${args}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
printed_by("${out}" "${err}" "${status}" actual)
check_output(engine "${actual}")

if(NOT FPC OR UPDATE)
    return()
endif()
execute_process(
    COMMAND ${FPC} -Mdelphi -v0 -Fu${SUPPORT} -Fi${SUPPORT} -FU${WORK} -FE${WORK}
        -o${WORK}/program ${PROGRAM}
    OUTPUT_VARIABLE fpc_log ERROR_VARIABLE fpc_log RESULT_VARIABLE fpc_status)
if(NOT fpc_status EQUAL 0)
    message(FATAL_ERROR "fpc could not compile ${PROGRAM}:\n${fpc_log}")
endif()
execute_process(COMMAND ${WORK}/program
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
printed_by("${out}" "${err}" "${status}" actual)
check_output(fpc "${actual}")
