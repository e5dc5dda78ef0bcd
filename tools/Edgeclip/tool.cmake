# The trimmer learns its map's box with the extent report's acceptor.
target_link_libraries(${filter_lib} PUBLIC Extentor_filter)
