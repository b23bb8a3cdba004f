# The README's first host programs: the code the README shows is the code of the files, and the
# programs do what the README says, on good input and on bad.
#
#   cmake -DFIRST_READ=... -DFIRST_WRITE=... -DRNXINFO=... -DSOURCE_DIR=... -DWORK_DIR=... -P first_host.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(_failures "")

# The README holds each program whole, as one cpp block.
file(READ "${SOURCE_DIR}/README.md" _readme)
foreach(_program first_read first_write)
    file(READ "${SOURCE_DIR}/examples/${_program}/main.cpp" _code)
    string(FIND "${_readme}" "```cpp\n${_code}```\n" _at)
    if(_at EQUAL -1)
        string(APPEND _failures "\nREADME.md: no cpp block equals examples/${_program}/main.cpp")
    endif()
endforeach()

# _name: what is checked; _rc: the exit code expected; _pattern: what stdout and stderr must match.
# The programs run in the work folder, so that nothing they write lands elsewhere.
function(expect _name _rc _pattern)
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE _got OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
    if(NOT _got STREQUAL "${_rc}" OR NOT "${_out}${_err}" MATCHES "${_pattern}")
        set(_failures "${_failures}\n${_name}: exit ${_got} (expected ${_rc}), output\n${_out}${_err}\nexpected to match ${_pattern}"
            PARENT_SCOPE)
    else()
        message(STATUS "${_name}: exit ${_got}")
    endif()
endfunction()

# Reading: every epoch's C1C of G01, and the codes of the files that are not read.
expect("first_read of a GPS file" 0
       "^00:00:00.000 G01 C1C 20000000.000\n00:00:30.000 G01 C1C 20000001.000\n00:01:00.000 G01 C1C 20000002.000\n"
       "${FIRST_READ}" "${SOURCE_DIR}/tests/data/obs-gps-station-a.rnx")
expect("first_read of a missing file" 1 "missing.rnx: not read, code 1\n$"
       "${FIRST_READ}" "${WORK_DIR}/missing.rnx")
expect("first_read of a RINEX 2 file" 1 "obs-211-header-only.rnx: not read, code 3\n$"
       "${FIRST_READ}" "${SOURCE_DIR}/tests/data/obs-211-header-only.rnx")

# Writing: one message that the reader reads back without a report; a folder that cannot be made.
expect("first_write" 0 "^$" "${FIRST_WRITE}" "${WORK_DIR}/out")
expect("rnxinfo of the written file" 0 "counts: messages G 1, total 1\n.*\n  0 reports, 0 errors\n"
       "${RNXINFO}" "${WORK_DIR}/out/first.rnx")
file(READ "${WORK_DIR}/out/first.rnx" _written)
if(NOT _written MATCHES "\nG05 2020 05 18 00 00 00-1.286761835220D-05-6.821210263300D-13 0.000000000000D\\+00\r?\n")
    string(APPEND _failures "\nfirst.rnx: no G05 message line\n${_written}")
endif()
file(WRITE "${WORK_DIR}/a-file" "")
expect("first_write into a file's folder" 1 "a-file/out: code 9\n"
       "${FIRST_WRITE}" "${WORK_DIR}/a-file/out")

if(_failures)
    message(FATAL_ERROR "${_failures}")
endif()
