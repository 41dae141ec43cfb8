add_test (NAME scripts.app_start
          COMMAND ${harmoset_own_display} ${CMAKE_CURRENT_SOURCE_DIR}/app-start.sh $<TARGET_FILE:Harmoset>)
set_tests_properties (scripts.app_start PROPERTIES
    SKIP_RETURN_CODE 77
    TIMEOUT 60)
