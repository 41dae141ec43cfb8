# The wait cursor while Connect listens, in the real application. The
# listening time is read from where the application has it.
file (STRINGS ${PROJECT_SOURCE_DIR}/link/Command.h discovery_listening
      REGEX "discoveryListeningMs = [0-9]+;")
string (REGEX MATCH "[0-9]+" discovery_listening_ms "${discovery_listening}")
if (NOT discovery_listening_ms)
    message (FATAL_ERROR "link/Command.h: no discoveryListeningMs found for the cursor test")
endif()
set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/link/Command.h)

add_test (NAME scripts.discovery_cursor
          COMMAND ${harmoset_own_display} ${CMAKE_CURRENT_SOURCE_DIR}/discovery-cursor.sh
                  $<TARGET_FILE:Harmoset> ${discovery_listening_ms})
set_tests_properties (scripts.discovery_cursor PROPERTIES
    SKIP_RETURN_CODE 77
    TIMEOUT 60)
