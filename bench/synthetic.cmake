# The synthetic maps and tracks of the benchmark, also used by the tests
# that compare the new-road finder with its plain form.
if(NOT TARGET trackmap_synthetic)
  add_library(trackmap_synthetic STATIC
    ${CMAKE_CURRENT_LIST_DIR}/synthetic_drive.cpp
    ${CMAKE_CURRENT_LIST_DIR}/synthetic_files.cpp
    ${CMAKE_CURRENT_LIST_DIR}/synthetic_road_index.cpp
    ${CMAKE_CURRENT_LIST_DIR}/synthetic_roads.cpp)
  target_link_libraries(trackmap_synthetic PUBLIC trackmap)
  target_include_directories(trackmap_synthetic PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  trackmap_warnings(trackmap_synthetic)
endif()
