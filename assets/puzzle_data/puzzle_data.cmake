# The puzzles' geometry and answers (puzzle_data.h), a header-only library that the game and the
# art generator both link. Included from both folders; the first inclusion defines the target.
if(NOT TARGET quorvane_puzzle_data)
    add_library(quorvane_puzzle_data INTERFACE)
    target_include_directories(quorvane_puzzle_data INTERFACE ${CMAKE_CURRENT_LIST_DIR})
    target_compile_features(quorvane_puzzle_data INTERFACE cxx_std_20)
endif()
