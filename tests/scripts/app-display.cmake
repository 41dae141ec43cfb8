# Runs its own X server (it kills it), so it needs none from the suite.
if (TARGET simdevice)
    add_test (NAME scripts.app_display
              COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/app-display.sh $<TARGET_FILE:Harmoset> $<TARGET_FILE:simdevice>)
    set_tests_properties (scripts.app_display PROPERTIES
        SKIP_RETURN_CODE 77
        TIMEOUT 60)
endif()
