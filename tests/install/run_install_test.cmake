# Configures, builds and runs a host program of KvoRinex in one of two ways:
# - install (default): installs a built KvoRinex tree into a scratch prefix; the host finds it with
#   find_package(KvoRinex);
# - embed: the host builds KvoRinex from its sources with add_subdirectory().
#
#   cmake -DKVORINEX_BINARY_DIR=<build> -DHOST_SOURCE_DIR=<tests/install>
#         -DWORK_DIR=<scratch> [-DMODE=install|embed] [-DKVORINEX_SOURCE_DIR=<sources>]
#         [-DKVORINEX_CONFIG=<cfg>] [-DHOST_GENERATOR=<gen>]
#         [-DHOST_CXX_COMPILER=<c++>] [-DHOST_FLAGS=<flags>] -P run_install_test.cmake

if(NOT MODE)
    set(MODE install)
endif()
if(MODE STREQUAL "embed")
    set(_required KVORINEX_SOURCE_DIR HOST_SOURCE_DIR WORK_DIR)
    set(_host_program kvorinex_embed_host)
else()
    set(_required KVORINEX_BINARY_DIR HOST_SOURCE_DIR WORK_DIR)
    set(_host_program kvorinex_install_host)
endif()
foreach(_var IN LISTS _required)
    if(NOT DEFINED ${_var} OR "${${_var}}" STREQUAL "")
        message(FATAL_ERROR "run_install_test.cmake: ${_var} is not set")
    endif()
endforeach()
if(NOT KVORINEX_CONFIG)
    set(KVORINEX_CONFIG RelWithDebInfo)
endif()

set(_prefix "${WORK_DIR}/prefix")
set(_host_build "${WORK_DIR}/host")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

function(_run step)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE _rc)
    if(NOT _rc EQUAL 0)
        message(FATAL_ERROR "${MODE}: ${step} failed (${_rc})")
    endif()
endfunction()

set(_configure ${CMAKE_COMMAND} -S "${HOST_SOURCE_DIR}" -B "${_host_build}"
    "-DCMAKE_BUILD_TYPE=${KVORINEX_CONFIG}")
if(MODE STREQUAL "embed")
    # The embedded library keeps the warnings of the project's own build.
    list(APPEND _configure "-DKVORINEX_SOURCE_DIR=${KVORINEX_SOURCE_DIR}" -DKVORINEX_WERROR=ON)
else()
    _run(install ${CMAKE_COMMAND} --install "${KVORINEX_BINARY_DIR}"
         --prefix "${_prefix}" --config "${KVORINEX_CONFIG}")
    list(APPEND _configure "-DCMAKE_PREFIX_PATH=${_prefix}")
endif()
if(HOST_GENERATOR)
    list(APPEND _configure -G "${HOST_GENERATOR}")
endif()
if(HOST_CXX_COMPILER)
    list(APPEND _configure "-DCMAKE_CXX_COMPILER=${HOST_CXX_COMPILER}")
endif()
if(HOST_FLAGS)
    # A sanitized library needs a sanitized host, or the runtime is not loaded first.
    list(APPEND _configure "-DCMAKE_CXX_FLAGS=${HOST_FLAGS}"
                           "-DCMAKE_EXE_LINKER_FLAGS=${HOST_FLAGS}")
endif()
_run(configure ${_configure})
_run(build ${CMAKE_COMMAND} --build "${_host_build}" --config "${KVORINEX_CONFIG}" --parallel 4)

find_program(_host_exe ${_host_program}
    PATHS "${_host_build}" "${_host_build}/${KVORINEX_CONFIG}" NO_DEFAULT_PATH)
if(NOT _host_exe)
    message(FATAL_ERROR "${MODE}: host program not found in ${_host_build}")
endif()
_run(run "${_host_exe}")
message(STATUS "${MODE}: host program built, linked and ran KvoRinex")
