# Warnings for the project's own targets; third-party code is built without.
function(trackmap_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
  if(TRACKMAP_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
