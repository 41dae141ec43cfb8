# The application's code in two static libraries, and JUCE's modules in two
# more, each compiled once:
#
#   HarmosetJuce     JUCE's modules that need no window (core, data
#                    structures, events, graphics, OSC)
#   HarmosetLogic    our code that needs no window; links only HarmosetJuce
#   HarmosetJuceGui  juce_gui_basics
#   HarmosetCore     the windows and panels; links all of the above
#
# The application links HarmosetCore; the plain unit tests of the windowless
# code and the simulated device link only HarmosetLogic, so the linker
# refuses a windowless unit that reaches for a window; one program links all
# of HarmosetLogic's units (tests/CMakeLists.txt), also those no test uses.

include (${CMAKE_CURRENT_LIST_DIR}/HarmosetSources.cmake)

add_library (HarmosetJuce STATIC)
target_link_libraries (HarmosetJuce
    PRIVATE
        ${HARMOSET_LOGIC_JUCE_MODULES}
    PUBLIC
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS)

# One configuration for both halves, as if every module were linked to one
# target: the windowless modules bring their definitions (each announces
# itself with JUCE_MODULE_AVAILABLE_<module>) through the link above; the
# window module's come from its target too, without its units, which only
# HarmosetJuceGui compiles.
target_compile_definitions (HarmosetJuce PUBLIC ${HARMOSET_DEFINITIONS})
foreach (module ${HARMOSET_GUI_JUCE_MODULES})
    target_compile_definitions (HarmosetJuce PUBLIC $<TARGET_PROPERTY:${module},INTERFACE_COMPILE_DEFINITIONS>)
endforeach()

# Re-export what JUCE's module targets give privately, so that users of the
# library compile against the same configuration without recompiling JUCE.
# JUCE has no function for modules compiled once into a library that
# several targets share: its juce_add_* functions and module targets
# compile the modules into each target that links them, which here would
# define them twice. The framework's headers come in as system headers:
# their warnings are the framework's, and ours stay on for our code.
target_compile_definitions (HarmosetJuce INTERFACE
    $<TARGET_PROPERTY:HarmosetJuce,COMPILE_DEFINITIONS>)
target_include_directories (HarmosetJuce SYSTEM INTERFACE
    $<TARGET_PROPERTY:HarmosetJuce,INCLUDE_DIRECTORIES>)

# juce_gui_basics' own unit only (its module target would bring the other
# modules' units again), under the configuration above.
set (harmoset_gui_module_sources)
foreach (module ${HARMOSET_GUI_JUCE_MODULES})
    get_target_property (sources ${module} INTERFACE_SOURCES)
    list (APPEND harmoset_gui_module_sources ${sources})
endforeach()
add_library (HarmosetJuceGui STATIC ${harmoset_gui_module_sources})
target_link_libraries (HarmosetJuceGui PUBLIC HarmosetJuce)

# JUCE's recommended warnings for our own code, in this one place: every
# target of ours (the application, the tests, the tools) links this library
# and so compiles with them; JUCE's units above do not.
add_library (HarmosetLogic STATIC ${HARMOSET_LOGIC_SOURCES})
target_include_directories (HarmosetLogic PUBLIC ${HARMOSET_ROOT})
target_link_libraries (HarmosetLogic
    PUBLIC
        HarmosetJuce
        juce::juce_recommended_warning_flags)

juce_add_binary_data (HarmosetAssets
    HEADER_NAME BinaryData.h
    NAMESPACE BinaryData
    SOURCES ${HARMOSET_RESOURCES})
set_target_properties (HarmosetAssets PROPERTIES POSITION_INDEPENDENT_CODE ON)

add_library (HarmosetCore STATIC ${HARMOSET_GUI_SOURCES})
target_link_libraries (HarmosetCore
    PUBLIC
        HarmosetLogic
        HarmosetJuceGui
        HarmosetAssets)

# The framework's units and the assets its tool writes: their warnings are
# the framework's, never errors of ours (see Warnings.cmake).
set_target_properties (HarmosetJuce HarmosetJuceGui HarmosetAssets PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
