# The front-end's window-less part, natively and under Wine, where it runs as
# on a Russian system (ANSI code page 1251) so that Cyrillic names reach the
# fields as they do there.
trackmap_add_test_group(frontend_tests frontend wayloom_core)
if(WIN32 AND CMAKE_CROSSCOMPILING AND TARGET frontend_tests)
  set_tests_properties(frontend_tests PROPERTIES ENVIRONMENT LC_ALL=ru_RU.UTF-8)
endif()

# The whole workflow as a user clicks through it: only for the Windows build,
# since it runs the Windows programs under Wine in a virtual display, and only
# with the tools that its batch files start.
if(WIN32 AND CMAKE_CROSSCOMPILING AND TARGET Wayloom)
  set(E2E_TOOLS Edgeclip Gapscout Piecemill Concatenate)
  set(E2E_MISSING "")
  foreach(tool ${E2E_TOOLS})
    if(NOT tool IN_LIST TRACKMAP_TOOLS)
      list(APPEND E2E_MISSING ${tool})
    endif()
  endforeach()
  if(E2E_MISSING)
    message(STATUS "frontend_e2e not registered: ${E2E_MISSING} not in tools/")
  else()
    # Tells the Russian run which code pages Wine gave it.
    add_executable(e2e_code_pages frontend/e2e/code_pages.cpp)
    trackmap_warnings(e2e_code_pages)
    # Once with Latin names, once on a Russian system with Cyrillic ones; both
    # use one Wine prefix, made by whichever runs first.
    foreach(names latin cyrillic)
      set(test frontend_e2e)
      if(names STREQUAL "cyrillic")
        set(test frontend_e2e_russian)
      endif()
      add_test(NAME ${test}
               COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/frontend/e2e/run.sh ${CMAKE_BINARY_DIR}
                       ${CMAKE_CURRENT_BINARY_DIR}/${test} ${names})
      set_tests_properties(${test} PROPERTIES SKIP_RETURN_CODE 77 RUN_SERIAL TRUE TIMEOUT 900
                                              FIXTURES_REQUIRED wine_prefix)
    endforeach()
  endif()
endif()
