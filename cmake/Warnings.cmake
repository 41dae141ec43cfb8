# Warnings as errors on request (the test script asks for it, so that a
# warning fails every build, not only the one that compiled the unit).
# Included before any target is made: every target then starts with
# COMPILE_WARNING_AS_ERROR set from this switch. JUCE's module units and
# the assets its tool generates keep their warnings non-fatal (they are the
# framework's): HarmosetCore.cmake turns the property off on those targets.
#
# The warnings themselves are JUCE's recommended set, given to every target
# of our own code by HarmosetLogic, which all of them link.
option (HARMOSET_WARNINGS_AS_ERRORS "Treat warnings in the project's own code as errors" OFF)

if (HARMOSET_WARNINGS_AS_ERRORS)
    set (CMAKE_COMPILE_WARNING_AS_ERROR ON)
endif()
