# The words of the game in every language: one "key = text" table per language (LANG.txt beside
# this file, copied into the pack as Strings_LANG.txt), the list of languages and the table
# reader, a header-only library that the game and the pack's generator (the spoken praise) share.
# Included from both folders; the first inclusion defines the target.
if(NOT TARGET quorvane_strings)
    add_library(quorvane_strings INTERFACE)
    target_include_directories(quorvane_strings INTERFACE ${CMAKE_CURRENT_LIST_DIR})
    target_compile_features(quorvane_strings INTERFACE cxx_std_20)
    set(QUORVANE_STRINGS_DIR ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "the string tables' folder")
endif()
