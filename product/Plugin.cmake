# The VST3 plug-in: one shared-code target (VorlenFX) that the tests and
# benchmarks link as well, and the VST3 bundle built from it. The top level
# includes this file rather than adding product/ a second time, so that the
# bundle lands in <build>/VorlenFX_artefacts/<config>/VST3, where hosts' and
# the conformance tools' scripts look for it.
juce_add_plugin(VorlenFX
    PRODUCT_NAME "KAVRON Vorlen FX"
    COMPANY_NAME "KAVRON"
    VERSION 1.2.2
    PLUGIN_MANUFACTURER_CODE Kvrn
    PLUGIN_CODE Vrfx
    FORMATS VST3
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    VST3_CATEGORIES Fx
    NEEDS_WEB_BROWSER FALSE
    NEEDS_CURL FALSE
    COPY_PLUGIN_AFTER_BUILD FALSE)

target_sources(VorlenFX PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/VorlenFXDesign.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VorlenFXEditor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VorlenFXProcessor.cpp)

target_link_libraries(VorlenFX PUBLIC VorlenUIEditor VorlenProcessor VorlenProductDSP)

vorlen_apply_settings(VorlenFX)
# The most the processor reads of a host's state (HostStateReader's
# maximumStateBytes, held to this by the processor): the VST3 wrapper reads
# no more than this and its own trailer before it refuses a state.
target_compile_definitions(VorlenFX PUBLIC JUCE_VST3_MAXIMUM_PLUGIN_STATE_BYTES=1048585)
vorlen_export_only(VorlenFX_VST3 GetPluginFactory ModuleEntry ModuleExit)
if(NOT VORLEN_SANITIZE)
    target_link_options(VorlenFX_VST3 PRIVATE $<$<CONFIG:Release>:-flto=auto>)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang links the sanitizers' runtime into executables only, which
    # export it: the bundle takes it from the sanitized host that loads it,
    # so its references to the runtime stay open (JUCE forbids that).
    target_link_options(VorlenFX_VST3 PRIVATE "LINKER:-z,undefs")
endif()

# The property holds generator expressions itself, hence the second evaluation.
set(VORLEN_VST3_BUNDLE "$<GENEX_EVAL:$<TARGET_PROPERTY:VorlenFX_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>" CACHE INTERNAL "Path of the built VST3 bundle")
