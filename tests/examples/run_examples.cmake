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

# Fixtures: whole copies, a truncated file, a RINEX 2 observation file.
foreach(_file aux-220 aux-302 met-304-ten-types nav-no-final-lf obs-clock obs-clock-applied obs-event-at-end
              obs-gps-station-a obs-gps-station-a-crlf obs-mixed-every-system obs-phase-shift-satellites
              obs-stations obs-scaled-and-zero-values)
    check_file("${DATA_DIR}/${_file}.rnx" WHOLE)
endforeach()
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

# Cells that read zero but carry a signal strength, on a code with a phase shift for some satellites
# and on one without: the copy keeps them, and what rnxcopy says the input holds is what a plain
# read of it gives (rnxinfo), so the copy is whole.
file(READ "${DATA_DIR}/obs-phase-shift-satellites.rnx" _shifted)
set(_zero_cells "> 2024 01 01 00 01  0.0000000  0  3\n"
                "G01         0.000 5         0.000 6\n"
                "G02  22000000.000 5         0.125 7\n"
                "G03         0.000 4         0.000 6\n")
string(JOIN "" _zero_cells ${_zero_cells})
file(WRITE "${WORK_DIR}/input/obs-zero-cells-shifted.rnx" "${_shifted}${_zero_cells}")
check_file("${WORK_DIR}/input/obs-zero-cells-shifted.rnx" WHOLE)
# Two shifts for one satellite's code: which one the reader applied cannot be told from what it
# delivers; the input's counts are still those of a plain read, so nothing is said to be missing
# from them.
string(REPLACE "                                                            END OF HEADER"
               "G L1X -0.25000                                              SYS / PHASE SHIFT\n                                                            END OF HEADER"
               _two_shifts "${_shifted}")
file(WRITE "${WORK_DIR}/input/obs-two-shifts.rnx" "${_two_shifts}${_zero_cells}")
execute_process(COMMAND "${RNXCOPY}" "${WORK_DIR}/input/obs-two-shifts.rnx" "${WORK_DIR}/obs-two-shifts.rnx"
                OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
execute_process(COMMAND "${RNXINFO}" "${WORK_DIR}/input/obs-two-shifts.rnx" OUTPUT_VARIABLE _info)
string(REGEX MATCH "counts: [^\n]*" _counts "${_info}")
string(REPLACE "counts: " "): " _counts "${_counts}")
string(FIND "${_out}" "${_counts}\n" _at)
if(_out MATCHES "the input holds" OR _counts STREQUAL "" OR _at EQUAL -1)
    string(APPEND _failures "\nobs-two-shifts.rnx: the counts of the input differ from rnxinfo's (${_counts}):\n${_out}${_err}")
else()
    message(STATUS "obs-two-shifts.rnx: counted as a plain read counts it")
endif()

# A 3.01 file whose BeiDou and IRNSS satellites show only in its epochs is written in 3.03, the version
# that carries them; every report is printed once (-v), of the copy that was made.
file(READ "${DATA_DIR}/obs-mixed-every-system.rnx" _text)
string(REPLACE "     3.04           OBSERVATION DATA" "     3.01           OBSERVATION DATA" _text "${_text}")
string(REGEX REPLACE "\n[CI]    2 [^\n]*SYS / # / OBS TYPES" "" _text "${_text}")
file(WRITE "${WORK_DIR}/input/obs-301-systems-in-epochs.rnx" "${_text}")
execute_process(COMMAND "${RNXCOPY}" -v "${WORK_DIR}/input/obs-301-systems-in-epochs.rnx"
                "${WORK_DIR}/obs-301-systems-in-epochs.rnx" RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
string(REGEX MATCHALL "\n  (read|write): [^\n]*:[0-9]+: code [^\n]*" _single "\n${_err}")
set(_once ${_single})
list(REMOVE_DUPLICATES _once)
list(LENGTH _single _singles)
list(LENGTH _once _onces)
if(NOT _rc EQUAL 1 OR NOT _out MATCHES "\\(version 3\\.03\\)" OR _singles EQUAL 0 OR NOT _singles EQUAL _onces)
    string(APPEND _failures "\nobs-301-systems-in-epochs.rnx: exit ${_rc}, ${_singles} single reports, ${_onces} different:\n${_out}${_err}")
else()
    message(STATUS "obs-301-systems-in-epochs.rnx: written in 3.03, ${_singles} reports printed once")
endif()

# Inputs the library cannot read: both programs say in one line what the input is, beside the
# library's code, exit 1, and rnxcopy makes no copy. _say: a pattern both outputs match.
function(check_unreadable _path _say)
    get_filename_component(_name "${_path}" NAME)
    set(_copy "${WORK_DIR}/unreadable-copies/${_name}")
    execute_process(COMMAND "${RNXCOPY}" "${_path}" "${_copy}" RESULT_VARIABLE _copy_rc
                    OUTPUT_VARIABLE _copy_out ERROR_VARIABLE _copy_err)
    execute_process(COMMAND "${RNXINFO}" "${_path}" RESULT_VARIABLE _info_rc OUTPUT_VARIABLE _info ERROR_VARIABLE _e)
    set(_problem "")
    if(NOT _copy_rc EQUAL 1 OR NOT _info_rc EQUAL 1)
        set(_problem "rnxcopy ${_copy_rc}, rnxinfo ${_info_rc}, expected 1 and 1")
    elseif(NOT "${_copy_out}${_copy_err}" MATCHES "${_say}" OR NOT _info MATCHES "${_say}")
        set(_problem "the outputs do not say \"${_say}\"")
    elseif(EXISTS "${_copy}")
        set(_problem "rnxcopy made a copy")
    endif()
    if(_problem)
        set(_failures "${_failures}\n${_name}: ${_problem}\nrnxcopy:\n${_copy_out}${_copy_err}rnxinfo:\n${_info}" PARENT_SCOPE)
    else()
        message(STATUS "${_name}: unreadable, said so")
    endif()
endfunction()

set(_bad "${WORK_DIR}/bad")
file(MAKE_DIRECTORY "${_bad}/a-directory")
file(WRITE "${_bad}/empty.rnx" "")
file(ARCHIVE_CREATE OUTPUT "${_bad}/obs-clock.rnx.gz" PATHS "${DATA_DIR}/obs-clock.rnx" FORMAT raw COMPRESSION GZip)
file(WRITE "${_bad}/hatanaka.crx"
     "1.0                 COMPACT RINEX FORMAT                    CRINEX VERS   / TYPE\n"
     "RNX2CRX ver.4.0.7                       01-Jan-21 00:00     CRINEX PROG / DATE\n")
string(ASCII 1 2 3 4 5 6 7 8 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 127 _junk)
file(WRITE "${_bad}/junk.bin" "${_junk}${_junk}${_junk}")
file(READ "${DATA_DIR}/met-304-ten-types.rnx" _text)
string(REPLACE "\n" "\r" _text "${_text}")
file(WRITE "${_bad}/met-cr-only.rnx" "${_text}")
file(READ "${DATA_DIR}/nav-no-final-lf.rnx" _text)
string(REPLACE "     3.04           N:" "     3.05           N:" _text "${_text}")
file(WRITE "${_bad}/nav-305.rnx" "${_text}")
check_unreadable("${_bad}/a-directory" "is a directory; not identified: code 5 HEADER_DATA_MISSING")
check_unreadable("${_bad}/empty.rnx" "is empty; not identified: code 5 HEADER_DATA_MISSING")
check_unreadable("${_bad}/obs-clock.rnx.gz" "is gzip-compressed: decompress it first; not identified: code 5")
check_unreadable("${_bad}/hatanaka.crx" "is Hatanaka-compressed \\(CRINEX\\): expand it first; not identified: code 5")
check_unreadable("${_bad}/junk.bin" "is not a RINEX text file; not identified: code 5")
check_unreadable("${_bad}/met-cr-only.rnx" "has CR-only line ends")
check_unreadable("${_bad}/nav-305.rnx" "RINEX 3.05 navigation: not read; navigation files are read in 3.00-3.04")

# Like reports are one line with their count and first lines; -v prints every one. SBAS messages in
# a navigation file are not read: one line says so, with the orbit lines that belong to them.
file(READ "${DATA_DIR}/nav-no-final-lf.rnx" _gps)
string(REPLACE "G: GPS              RINEX" "M: MIXED            RINEX" _gps "${_gps}")
string(REGEX MATCH "^.*END OF HEADER\n" _header "${_gps}")
string(REPLACE "${_header}" "" _message "${_gps}")
set(_sbas "S22 2010 10 18  0  1  4-9.872019290924D-08 5.456968210638D-12 5.186940000000D+05\n"
          "     2.482832392000D+04-3.593750000000D-04-1.375000000000D-07 0.000000000000D+00\n"
          "    -3.408920872000D+04-1.480625000000D-03-5.000000000000D-08 4.000000000000D+00\n"
          "    -1.650560000000D+01 8.360000000000D-04 6.250000000000D-08 2.300000000000D+01\n")
string(JOIN "" _sbas ${_sbas})
file(WRITE "${_bad}/nav-with-sbas.rnx" "${_header}${_sbas}${_sbas}${_sbas}${_sbas}${_sbas}${_message}\n")
execute_process(COMMAND "${RNXINFO}" "${_bad}/nav-with-sbas.rnx" RESULT_VARIABLE _rc OUTPUT_VARIABLE _info)
execute_process(COMMAND "${RNXINFO}" -v "${_bad}/nav-with-sbas.rnx" OUTPUT_VARIABLE _every)
string(REGEX MATCHALL "\n  read: [^\n]*" _grouped "${_info}")
string(REGEX MATCHALL "\n  read: [^\n]*nav-with-sbas.rnx:[0-9]+: code [^\n]*" _single "${_every}")
list(LENGTH _single _singles)
set(_line "\n  read: 5 SBAS messages not read \\(code 6 NONIMPL\\), lines 4, 8, 12, \\.\\.\\.; with them 15 further lines \\(code 103\\)")
if(NOT _rc EQUAL 1 OR NOT _grouped MATCHES "^${_line}$" OR NOT _info MATCHES "counts: messages G 1, total 1\n"
   OR NOT _singles EQUAL 20)
    string(APPEND _failures "\nnav-with-sbas.rnx: rnxinfo ${_rc}, grouped:${_grouped}\n${_singles} single reports with -v")
else()
    message(STATUS "nav-with-sbas.rnx: one line for 20 reports, every one with -v")
endif()

# An output folder that cannot be made: the cause once, and that nothing was copied.
file(WRITE "${_bad}/a-file" "")
execute_process(COMMAND "${RNXCOPY}" "${DATA_DIR}/obs-clock.rnx" "${_bad}/a-file/folder/copy.rnx"
                RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
set(_expected "  write: ${_bad}/a-file/folder (code 9 FILE_WRITE_ERROR): ${_bad}/a-file is a file, not a folder\n")
set(_nothing "${DATA_DIR}/obs-clock.rnx -> ${_bad}/a-file/folder/copy.rnx: nothing was copied\n")
if(NOT _rc EQUAL 1 OR NOT _err STREQUAL _expected OR NOT _out STREQUAL _nothing)
    string(APPEND _failures "\nrnxcopy into a folder that cannot be made: exit ${_rc}\n${_out}${_err}")
else()
    message(STATUS "rnxcopy into a folder that cannot be made: said so once")
endif()

# Real files: the ones named here copy whole, neg-* are refused; every other one loses something
# that the library cannot read or write (rnxcopy says what), which must not exit 0.
set(_real_whole
    met-200-gode0030 met-210-cari0010 met-211-abvi0010 met-302-gnsstk-85408
    nav-302-glonass-ZIM200CHE nav-302-gps-ZIM200CHE nav-302-qzss-30340780
    nav-304-galileo-GOLD00USA nav-304-gps-HERT00GBR nav-304-mixed-AMEL00NLD nav-304-mixed-beidou-BCEmerge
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
        elseif(_stem STREQUAL "nav-303-galileo-galileo3")
            # One of its values is no number: the message keeps it as not given, which no copy can write.
            check_file("${_path}" LOST)
        elseif(_stem IN_LIST _real_whole OR _stem STREQUAL "obs-304-mixed-OB712480-large")
            check_file("${_path}" WHOLE)
        else()
            check_file("${_path}" LOST)
        endif()
    endforeach()
endif()

# A real broadcast file whose SBAS messages are not read: one line for their 6,524 reports.
set(_vill "${REAL_DIR}/nav-303-mixed-VILL00ESP.rnx")
if(EXISTS "${_vill}")
    execute_process(COMMAND "${RNXINFO}" "${_vill}" OUTPUT_VARIABLE _info)
    # (The lines hold semicolons: count their starts, not list items.)
    string(REGEX MATCHALL "\n  read: " _starts "${_info}")
    string(REGEX MATCHALL "\n  read: [^\n]*" _grouped "${_info}")
    list(LENGTH _starts _groups)
    if(NOT _groups EQUAL 2 OR NOT _info MATCHES "\n  read: 1,631 SBAS messages not read \\(code 6 NONIMPL\\), lines 11707, 11711, 11715, \\.\\.\\.; with them 4,893 further lines \\(code 103\\)\n")
        string(APPEND _failures "\nnav-303-mixed-VILL00ESP.rnx: the reports are not grouped:${_grouped}")
    endif()
endif()

if(_failures)
    message(FATAL_ERROR "${_failures}")
endif()
