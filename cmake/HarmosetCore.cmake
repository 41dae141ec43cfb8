# One static library holds JUCE's modules and all of the application's own
# code, compiled once; the application, the tests and the tools link it.

juce_add_binary_data (HarmosetAssets
    HEADER_NAME BinaryData.h
    NAMESPACE BinaryData
    SOURCES
        ${CMAKE_SOURCE_DIR}/resources/logo.png
        ${CMAKE_SOURCE_DIR}/resources/frontpanel.png)
set_target_properties (HarmosetAssets PROPERTIES POSITION_INDEPENDENT_CODE ON)

file (GLOB_RECURSE HARMOSET_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/link/*.cpp
    ${CMAKE_SOURCE_DIR}/app/*.cpp
    ${CMAKE_SOURCE_DIR}/panels/*.cpp
    ${CMAKE_SOURCE_DIR}/curve/*.cpp
    ${CMAKE_SOURCE_DIR}/files/*.cpp
    ${CMAKE_SOURCE_DIR}/lookandfeel/*.cpp)
list (REMOVE_ITEM HARMOSET_SOURCES ${CMAKE_SOURCE_DIR}/app/Main.cpp)

add_library (HarmosetCore STATIC ${HARMOSET_SOURCES})

target_compile_definitions (HarmosetCore PUBLIC
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_APPLICATION_NAME_STRING="QYD"
    JUCE_APPLICATION_VERSION_STRING="1.0.0"
    JUCE_STANDALONE_APPLICATION=1)

target_link_libraries (HarmosetCore
    PRIVATE
        juce::juce_core
        juce::juce_data_structures
        juce::juce_events
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_osc
    PUBLIC
        HarmosetAssets
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS)

# Re-export what JUCE's module targets give privately, so that users of the
# library compile against the same configuration without recompiling JUCE.
target_compile_definitions (HarmosetCore INTERFACE
    $<TARGET_PROPERTY:HarmosetCore,COMPILE_DEFINITIONS>)
target_include_directories (HarmosetCore PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories (HarmosetCore INTERFACE
    $<TARGET_PROPERTY:HarmosetCore,INCLUDE_DIRECTORIES>)

# Warnings for our own code only; JUCE's module units compile in this
# library too and are not ours to fix.
set_source_files_properties (${HARMOSET_SOURCES} PROPERTIES COMPILE_OPTIONS "-Wall;-Wextra")
# JUCE 7's listener list trips GCC 12's dangling-pointer check; the warning
# is the framework's, not ours.
target_compile_options (HarmosetCore PUBLIC $<$<CXX_COMPILER_ID:GNU>:-Wno-dangling-pointer>)
