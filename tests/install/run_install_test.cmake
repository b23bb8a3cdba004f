# Installs a built KvoRinex tree into a scratch prefix, then configures, builds
# and runs a host program that finds it with find_package(KvoRinex).
#
#   cmake -DKVORINEX_BINARY_DIR=<build> -DHOST_SOURCE_DIR=<tests/install>
#         -DWORK_DIR=<scratch> [-DKVORINEX_CONFIG=<cfg>] [-DHOST_GENERATOR=<gen>]
#         [-DHOST_CXX_COMPILER=<c++>] [-DHOST_FLAGS=<flags>] -P run_install_test.cmake

foreach(_var KVORINEX_BINARY_DIR HOST_SOURCE_DIR WORK_DIR)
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
        message(FATAL_ERROR "install_package: ${step} failed (${_rc})")
    endif()
endfunction()

_run(install ${CMAKE_COMMAND} --install "${KVORINEX_BINARY_DIR}"
     --prefix "${_prefix}" --config "${KVORINEX_CONFIG}")

set(_configure ${CMAKE_COMMAND} -S "${HOST_SOURCE_DIR}" -B "${_host_build}"
    "-DCMAKE_PREFIX_PATH=${_prefix}"
    "-DCMAKE_BUILD_TYPE=${KVORINEX_CONFIG}")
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
_run(build ${CMAKE_COMMAND} --build "${_host_build}" --config "${KVORINEX_CONFIG}")

find_program(_host_exe kvorinex_install_host
    PATHS "${_host_build}" "${_host_build}/${KVORINEX_CONFIG}" NO_DEFAULT_PATH)
if(NOT _host_exe)
    message(FATAL_ERROR "install_package: host program not found in ${_host_build}")
endif()
_run(run "${_host_exe}")
message(STATUS "install_package: host program found, linked and ran KvoRinex")
