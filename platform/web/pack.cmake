# Copies the picture and sound pack into the site, its 2x folder of finer pictures included, and
# writes assets/manifest.json, the list of every file with its size, which the page downloads first
# to know what to fetch and how much.
#
#   cmake -DPACK=<pack folder> -DOUT=<site>/assets -P pack.cmake
#
# Only the files that changed are copied, and files no longer in the pack are removed, so the
# site always holds exactly the pack.
cmake_minimum_required(VERSION 3.25)

if(NOT IS_DIRECTORY "${PACK}")
    message(FATAL_ERROR "The picture and sound pack \"${PACK}\" does not exist: generate it with a native build "
                        "first (./scripts/build, or cmake --build build --target quorvane_assets), or point "
                        "QUORVANE_WEB_PACK at it.")
endif()

set(kinds *.png *.jpg *.jpeg *.mp3 *.ogg *.wav *.ttf *.txt 2x/*.png 2x/*.jpg)
list(TRANSFORM kinds PREPEND "${PACK}/" OUTPUT_VARIABLE patterns)
file(GLOB files LIST_DIRECTORIES false RELATIVE "${PACK}" ${patterns})
if(NOT files)
    message(FATAL_ERROR "The pack folder \"${PACK}\" holds no pictures or sounds: generate the pack first.")
endif()
list(SORT files)

file(MAKE_DIRECTORY "${OUT}" "${OUT}/2x")
list(TRANSFORM kinds PREPEND "${OUT}/" OUTPUT_VARIABLE old_patterns)
file(GLOB old LIST_DIRECTORIES false RELATIVE "${OUT}" ${old_patterns})
foreach(name IN LISTS old)
    if(NOT name IN_LIST files)
        file(REMOVE "${OUT}/${name}")
    endif()
endforeach()

set(entries "")
foreach(name IN LISTS files)
    file(COPY_FILE "${PACK}/${name}" "${OUT}/${name}" ONLY_IF_DIFFERENT)
    file(SIZE "${PACK}/${name}" size)
    string(REPLACE "\\" "\\\\" json_name "${name}")
    string(REPLACE "\"" "\\\"" json_name "${json_name}")
    list(APPEND entries "  {\"name\": \"${json_name}\", \"size\": ${size}}")
endforeach()
list(JOIN entries ",\n" body)
file(WRITE "${OUT}/manifest.json.new" "{\"files\": [\n${body}\n]}\n")
file(COPY_FILE "${OUT}/manifest.json.new" "${OUT}/manifest.json" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}/manifest.json.new")
