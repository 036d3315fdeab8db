# The JUCE patch mechanism (cmake/JucePatches.cmake) in a project of its own,
# on two made-up modules laid out as JUCE's, built with the main build's
# generator: what the patches say is what gets compiled, by the module's own
# translation unit and by everything that includes the module's header
# (another module, the program). A changed or dropped patch builds again
# what it touched, though the installed module's files are older than every
# object; a module whose last patch goes comes from the modules' folder
# again, with no copy of it left to shadow it. A changed installed file
# redoes the copy, and a patch that does not apply exactly stops the
# configuration.
#
#   cmake -DSOURCE_DIR=<project root> -DWORK_DIR=<scratch folder>
#         -DGENERATOR=<generator> [-DMAKE_PROGRAM=<path>] [-DCXX_COMPILER=<path>]
#         -P CheckPatchRebuilds.cmake

cmake_minimum_required(VERSION 3.22)

foreach(required SOURCE_DIR WORK_DIR GENERATOR)
    if(NOT ${required})
        message(FATAL_ERROR "Pass -D${required}=...")
    endif()
endforeach()

set(project "${WORK_DIR}/project")
set(build "${WORK_DIR}/build")
set(modules "${project}/modules")
set(patches "${project}/patches")
file(REMOVE_RECURSE "${WORK_DIR}")

function(write path content)
    file(WRITE "${project}/${path}" "${content}")
endfunction()

# A patch of MODULE's FILE that turns its line OLD into NEW, with the whole
# file as context: a file that differs anywhere else does not take it.
function(write_patch patch module file old new)
    file(READ "${modules}/${module}/${file}" content)
    string(REGEX MATCHALL "\n" lines "${content}")
    list(LENGTH lines count)
    string(REGEX REPLACE "\n$" "" content "${content}")
    string(REPLACE "\n" "\n " body "${content}")
    set(body " ${body}\n")
    string(FIND "${body}" "\n ${old}\n" at)
    if(at LESS 0)
        message(FATAL_ERROR "No line '${old}' in ${module}/${file}")
    endif()
    string(REPLACE "\n ${old}\n" "\n-${old}\n+${new}\n" body "${body}")
    file(WRITE "${patches}/${module}/${patch}" "What the test patches.\n\n--- a/${file}\n+++ b/${file}\n@@ -1,${count} +1,${count} @@\n${body}")
endfunction()

# Builds (the build configures again by itself when the patches changed) and
# holds the program's line to EXPECTED; leaves the build's output in built.
function(expect_program step expected)
    execute_process(COMMAND "${CMAKE_COMMAND}" --build "${build}"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${step}: the build failed:\n${output}")
    endif()
    execute_process(COMMAND "${build}/probe" RESULT_VARIABLE result OUTPUT_VARIABLE shown
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT result EQUAL 0 OR NOT shown STREQUAL expected)
        message(FATAL_ERROR "${step}: the program shows\n  ${shown}\ninstead of\n  ${expected}\n"
            "(the module's text, as the program sees it, the other module's text, the first module's as the other sees it)\n"
            "Build:\n${output}")
    endif()
    message(STATUS "${step}: ${shown}")
    set(built "${output}" PARENT_SCOPE)
endfunction()

function(expect_no_copy step module)
    if(EXISTS "${build}/juce-patched/${module}" OR EXISTS "${build}/juce-patched/${module}.applied")
        message(FATAL_ERROR "${step}: the copy of ${module} is still in ${build}/juce-patched")
    endif()
endfunction()

write(CMakeLists.txt [=[
cmake_minimum_required(VERSION 3.22)
project(JucePatchProbe LANGUAGES CXX)

# As JUCE lays out a module: a folder in the modules' folder, and a target
# that lists its translation unit and names the modules' folder for includes.
set(JUCE_MODULES_DIR "${CMAKE_CURRENT_SOURCE_DIR}/modules")
foreach(module juce_probe juce_other)
    add_library(${module} INTERFACE)
    target_sources(${module} INTERFACE "${JUCE_MODULES_DIR}/${module}/${module}.cpp")
    target_include_directories(${module} INTERFACE "${JUCE_MODULES_DIR}")
endforeach()

set(VORLEN_JUCE_PATCH_DIR "${CMAKE_CURRENT_SOURCE_DIR}/patches")
include("@SOURCE_DIR@/cmake/JucePatches.cmake")

add_executable(probe main.cpp)
target_link_libraries(probe PRIVATE juce_probe juce_other)
]=])
file(READ "${project}/CMakeLists.txt" lists)
string(CONFIGURE "${lists}" lists @ONLY)
write(CMakeLists.txt "${lists}")

write(modules/juce_probe/juce_probe.h [=[
#pragma once

#define PROBE_TEXT "probe original"

const char* probeText();
]=])
write(modules/juce_probe/juce_probe.cpp [=[
#include "juce_probe.h"

#define PROBE_SUFFIX "plain"

const char* probeText() { return PROBE_TEXT " " PROBE_SUFFIX; }
]=])
write(modules/juce_other/juce_other.h [=[
#pragma once

#define OTHER_TEXT "other original"

const char* otherText();
const char* probeTextSeenByOther();
]=])
write(modules/juce_other/juce_other.cpp [=[
#include "juce_other.h"
#include <juce_probe/juce_probe.h>

const char* otherText() { return OTHER_TEXT; }
const char* probeTextSeenByOther() { return PROBE_TEXT; }
]=])
write(main.cpp [=[
#include <juce_other/juce_other.h>
#include <juce_probe/juce_probe.h>

#include <cstdio>

int main()
{
    std::printf ("%s | %s | %s | %s\n", probeText(), PROBE_TEXT, otherText(), probeTextSeenByOther());
}
]=])

set(probe_line "#define PROBE_TEXT \"probe original\"")
set(suffix_line "#define PROBE_SUFFIX \"plain\"")
set(other_line "#define OTHER_TEXT \"other original\"")
write_patch(0001-text.patch juce_probe juce_probe.h "${probe_line}" "#define PROBE_TEXT \"probe patched one\"")
write_patch(0002-suffix.patch juce_probe juce_probe.cpp "${suffix_line}" "#define PROBE_SUFFIX \"suffixed\"")
write_patch(0001-text.patch juce_other juce_other.h "${other_line}" "#define OTHER_TEXT \"other patched\"")

set(configure_args -S "${project}" -B "${build}" -G "${GENERATOR}" -DCMAKE_BUILD_TYPE=Release)
if(MAKE_PROGRAM)
    list(APPEND configure_args "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}")
endif()
if(CXX_COMPILER)
    list(APPEND configure_args "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" ${configure_args}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "The probe project does not configure:\n${output}")
endif()

expect_program("Both modules patched"
    "probe patched one suffixed | probe patched one | other patched | probe patched one")

write_patch(0001-text.patch juce_probe juce_probe.h "${probe_line}" "#define PROBE_TEXT \"probe patched two\"")
expect_program("A patch changed"
    "probe patched two suffixed | probe patched two | other patched | probe patched two")

# The header is the installed one again, with the installed file's old date.
file(REMOVE "${patches}/juce_probe/0001-text.patch")
expect_program("The header's patch dropped, the module still patched"
    "probe original suffixed | probe original | other patched | probe original")

# The module's folder stays, empty; the other module is still patched, so
# the copies' folder is still first on the include path.
file(REMOVE "${patches}/juce_probe/0002-suffix.patch")
expect_program("The module's last patch dropped"
    "probe original plain | probe original | other patched | probe original")
expect_no_copy("The module's last patch dropped" juce_probe)

file(REMOVE_RECURSE "${patches}/juce_probe" "${patches}/juce_other")
expect_program("No module patched"
    "probe original plain | probe original | other original | probe original")
file(GLOB copies "${build}/juce-patched/*")
if(copies)
    message(FATAL_ERROR "No module is patched, but copies are left: ${copies}")
endif()

write_patch(0001-text.patch juce_other juce_other.h "${other_line}" "#define OTHER_TEXT \"other patched\"")
expect_program("A module patched again"
    "probe original plain | probe original | other patched | probe original")

# A new packaging of the module: the copy is made again from it.
write(modules/juce_other/juce_other.cpp [=[
#include "juce_other.h"
#include <juce_probe/juce_probe.h>

const char* otherText() { return OTHER_TEXT " repackaged"; }
const char* probeTextSeenByOther() { return PROBE_TEXT; }
]=])
expect_program("An installed file changed"
    "probe original plain | probe original | other patched repackaged | probe original")
# The patched header came out as before: what includes it is not compiled again.
if(NOT built MATCHES "juce_other\\.cpp\\.o" OR built MATCHES "main\\.cpp\\.o")
    message(FATAL_ERROR "An installed file changed: the build should compile that file alone:\n${built}")
endif()

# One line of context off, at the hunk's edge: fuzz would let it land.
write_patch(0002-drifted.patch juce_other juce_other.h "const char* otherText();" "const char* otherTextDrifted();")
file(READ "${patches}/juce_other/0002-drifted.patch" drifted)
string(REPLACE "\n #pragma once\n" "\n #pragma  once\n" drifted "${drifted}")
file(WRITE "${patches}/juce_other/0002-drifted.patch" "${drifted}")
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${build}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0 OR NOT output MATCHES "0002-drifted\\.patch[ \n]+does[ \n]+not[ \n]+apply")
    message(FATAL_ERROR "A patch whose context differs by a line did not stop the configuration:\n${output}")
endif()

message(STATUS "Patched copies follow the patches, and the builds follow the copies")
