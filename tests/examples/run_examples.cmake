# Runs rnxcopy and rnxinfo on the fixtures and the real files and checks their exit codes: 0 for a
# file that copies whole, non-zero for the refused and truncated files; a whole copy read by rnxinfo
# gives the counts and header items of its input.
#
#   cmake -DRNXCOPY=... -DRNXINFO=... -DDATA_DIR=... -DREAL_DIR=... -DWORK_DIR=... -P run_examples.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(_failures "")

# The summary lines that a whole copy keeps.
function(kept_lines _info _out)
    string(REGEX MATCHALL "\n  counts: [^\n]*" _counts "${_info}")
    set(${_out} "${_counts}" PARENT_SCOPE)
endfunction()

# _expect: WHOLE (both exit 0, same counts), REFUSED (both non-zero), LOST (rnxcopy non-zero). A third
# argument is a pattern that the output of rnxcopy must match.
function(check_file _path _expect)
    get_filename_component(_name "${_path}" NAME)
    set(_copy "${WORK_DIR}/${_name}")
    execute_process(COMMAND "${RNXCOPY}" "${_path}" "${_copy}" RESULT_VARIABLE _copy_rc
                    OUTPUT_VARIABLE _copy_out ERROR_VARIABLE _copy_err)
    execute_process(COMMAND "${RNXINFO}" "${_path}" RESULT_VARIABLE _info_rc OUTPUT_VARIABLE _info ERROR_VARIABLE _e)
    set(_problem "")
    if(NOT _copy_rc MATCHES "^[01]$" OR NOT _info_rc MATCHES "^[01]$")
        set(_problem "rnxcopy ${_copy_rc}, rnxinfo ${_info_rc}: not an exit code of the programs")
    elseif(_expect STREQUAL "WHOLE")
        if(NOT _copy_rc EQUAL 0 OR NOT _info_rc EQUAL 0)
            set(_problem "rnxcopy ${_copy_rc}, rnxinfo ${_info_rc}, expected 0 and 0")
        else()
            execute_process(COMMAND "${RNXINFO}" "${_copy}" RESULT_VARIABLE _back_rc OUTPUT_VARIABLE _back)
            kept_lines("${_info}" _in_lines)
            kept_lines("${_back}" _back_lines)
            if(NOT _back_rc EQUAL 0 OR NOT _in_lines STREQUAL _back_lines OR _in_lines STREQUAL "")
                set(_problem "rnxinfo of the copy: ${_back_rc},${_back_lines}\ninstead of${_in_lines}")
            endif()
        endif()
    elseif(_expect STREQUAL "REFUSED")
        if(_copy_rc EQUAL 0 OR _info_rc EQUAL 0)
            set(_problem "rnxcopy ${_copy_rc}, rnxinfo ${_info_rc}, expected both non-zero")
        endif()
    elseif(_copy_rc EQUAL 0)
        set(_problem "rnxcopy 0 for a file that does not copy whole")
    endif()
    if(NOT _problem AND ARGC GREATER 2 AND NOT _copy_out MATCHES "${ARGV2}")
        set(_problem "the output of rnxcopy does not say \"${ARGV2}\"")
    endif()
    if(_problem)
        set(_failures "${_failures}\n${_name}: ${_problem}\n${_copy_out}${_copy_err}" PARENT_SCOPE)
    else()
        message(STATUS "${_name}: ${_expect} (rnxcopy ${_copy_rc}, rnxinfo ${_info_rc})")
    endif()
endfunction()

# Files whose copy a known writer fault still spoils: rnxcopy names the first difference of the
# read-back comparison. They go back to the whole copies as the faults are mended.
set(_spoilt_pattern "the copy differs from what the writer accepted")
set(_real_spoilt met-211-abvi0010 nav-304-galileo-GOLD00USA nav-304-mixed-AMEL00NLD)

# Fixtures: whole copies, a truncated file, a RINEX 2 observation file.
foreach(_file aux-220 aux-302 met-304-ten-types nav-no-final-lf obs-clock obs-clock-applied obs-event-at-end
              obs-gps-station-a obs-gps-station-a-crlf obs-phase-shift-satellites obs-stations)
    check_file("${DATA_DIR}/${_file}.rnx" WHOLE)
endforeach()
# LEAP SECONDS is written without its GPS time-system field.
check_file("${DATA_DIR}/obs-mixed-every-system.rnx" LOST "${_spoilt_pattern}: LEAP SECONDS: time system")
check_file("${DATA_DIR}/obs-211-header-only.rnx" REFUSED)
check_file("${DATA_DIR}/obs-truncated.rnx" LOST)
foreach(_file obs-header-lists nav-304-header-only)
    check_file("${DATA_DIR}/${_file}.rnx" LOST "the copy is empty")
endforeach()
# A mixed file without TIME OF FIRST OBS gives its epochs no time system: rnxcopy says why it fails.
file(READ "${DATA_DIR}/obs-mixed-every-system.rnx" _text)
string(REGEX REPLACE "[^\n]*TIME OF FIRST OBS[^\n]*\n" "" _text "${_text}")
file(WRITE "${WORK_DIR}/input/obs-mixed-no-time-system.rnx" "${_text}")
check_file("${WORK_DIR}/input/obs-mixed-no-time-system.rnx" LOST "no time system")

# Real files: the ones named here copy whole, neg-* are refused; every other one loses something
# that the library cannot read or write (rnxcopy says what), which must not exit 0.
set(_real_whole
    met-200-gode0030 met-210-cari0010 met-302-gnsstk-85408
    nav-302-glonass-ZIM200CHE nav-302-gps-ZIM200CHE nav-302-qzss-30340780 nav-303-galileo-galileo3
    nav-304-gps-HERT00GBR nav-304-mixed-beidou-BCEmerge
    nav-304-qzss-qzsssampl
    obs-300-mixed-sptu0150 obs-302-gps-NOA10630 obs-302-mixed-VLNS0010 obs-302-mixed-flrs0010
    obs-302-mixed-nrmg0150 obs-303-mixed-GEOP092I-android obs-303-mixed-solo0150 obs-304-mixed-ACOR00ESP
    obs-304-mixed-SEPT078M-large obs-304-mixed-z_tracking)
if(NOT IS_DIRECTORY "${REAL_DIR}")
    message(STATUS "no real files in ${REAL_DIR}: skipped")
else()
    file(GLOB _real "${REAL_DIR}/*.rnx" "${REAL_DIR}/*.rnx.gz")
    foreach(_path IN LISTS _real)
        get_filename_component(_name "${_path}" NAME)
        string(REGEX REPLACE "\\.rnx(\\.gz)?$" "" _stem "${_name}")
        if(_name MATCHES "\\.gz$")
            # Decompressed into the work folder, as the tests' support does.
            find_program(_gzip gzip)
            if(NOT _gzip)
                message(STATUS "${_name}: no gzip, skipped")
                continue()
            endif()
            set(_plain "${WORK_DIR}/plain/${_stem}.rnx")
            file(MAKE_DIRECTORY "${WORK_DIR}/plain")
            execute_process(COMMAND "${_gzip}" -dc "${_path}" OUTPUT_FILE "${_plain}" RESULT_VARIABLE _gz_rc)
            if(NOT _gz_rc EQUAL 0)
                message(STATUS "${_name}: not decompressed, skipped")
                continue()
            endif()
            set(_path "${_plain}")
        endif()
        if(_stem MATCHES "^neg-")
            check_file("${_path}" REFUSED)
        elseif(_stem STREQUAL "obs-300-mixed-sptu0150")
            # 3.00 with BeiDou: written in 3.02.
            check_file("${_path}" WHOLE "\\(version 3\\.02\\)")
        elseif(_stem IN_LIST _real_spoilt)
            check_file("${_path}" LOST "${_spoilt_pattern}")
        elseif(_stem IN_LIST _real_whole OR _stem STREQUAL "obs-304-mixed-OB712480-large")
            check_file("${_path}" WHOLE)
        else()
            check_file("${_path}" LOST)
        endif()
    endforeach()
endif()

if(_failures)
    message(FATAL_ERROR "${_failures}")
endif()
