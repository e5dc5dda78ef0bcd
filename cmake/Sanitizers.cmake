if(TRACKMAP_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TRACKMAP_FUZZ)
  # Everything gets the coverage instrumentation, not only the harnesses:
  # otherwise libFuzzer cannot see into the readers and mutates blind.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()
