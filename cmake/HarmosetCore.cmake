# One static library holds JUCE's modules and all of the application's own
# code, compiled once; the application, the tests and the tools link it.

set (HARMOSET_ROOT ${CMAKE_SOURCE_DIR})
include (${CMAKE_CURRENT_LIST_DIR}/HarmosetSources.cmake)

juce_add_binary_data (HarmosetAssets
    HEADER_NAME BinaryData.h
    NAMESPACE BinaryData
    SOURCES ${HARMOSET_RESOURCES})
set_target_properties (HarmosetAssets PROPERTIES POSITION_INDEPENDENT_CODE ON)

add_library (HarmosetCore STATIC ${HARMOSET_SOURCES})

target_compile_definitions (HarmosetCore PUBLIC ${HARMOSET_DEFINITIONS})

target_link_libraries (HarmosetCore
    PRIVATE
        ${HARMOSET_JUCE_MODULES}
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
