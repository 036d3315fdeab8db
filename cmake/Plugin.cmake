# The VST3 plug-in: one shared-code target (VorlenFX) that the tests and
# benchmarks link as well, and the VST3 bundle built from it.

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

file(GLOB_RECURSE VORLEN_PLUGIN_SOURCES CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/engine/plugin/*.cpp
    ${PROJECT_SOURCE_DIR}/presets/*.cpp
    ${PROJECT_SOURCE_DIR}/ui/*.cpp
    ${PROJECT_SOURCE_DIR}/product/VorlenFX*.cpp)

target_sources(VorlenFX PRIVATE ${VORLEN_PLUGIN_SOURCES})

target_include_directories(VorlenFX PUBLIC
    ${PROJECT_SOURCE_DIR}/engine/plugin
    ${PROJECT_SOURCE_DIR}/presets
    ${PROJECT_SOURCE_DIR}/product
    ${PROJECT_SOURCE_DIR}/ui/look
    ${PROJECT_SOURCE_DIR}/ui/containers
    ${PROJECT_SOURCE_DIR}/ui/editor)

target_compile_definitions(VorlenFX PUBLIC ${VORLEN_JUCE_DEFINITIONS})

target_link_libraries(VorlenFX
    PRIVATE
        VorlenResources
        juce::juce_audio_utils
        PkgConfig::VORLEN_CODECS
    PUBLIC
        VorlenDSP)

vorlen_apply_settings(VorlenFX)
vorlen_hide_symbols(VorlenResources)
vorlen_export_only(VorlenFX_VST3 GetPluginFactory ModuleEntry ModuleExit)
if(NOT VORLEN_SANITIZE)
    target_link_options(VorlenFX_VST3 PRIVATE $<$<CONFIG:Release>:-flto=auto>)
endif()

# The property holds generator expressions itself, hence the second evaluation.
set(VORLEN_VST3_BUNDLE "$<GENEX_EVAL:$<TARGET_PROPERTY:VorlenFX_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>" CACHE INTERNAL "Path of the built VST3 bundle")
