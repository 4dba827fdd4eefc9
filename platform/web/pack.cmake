# Copies the picture and sound pack into the site, its 2x folder of finer pictures included, and
# writes assets/manifest.json, the list of every file with its size, which the page downloads first
# to know what to fetch and how much.
#
#   cmake -DPACK=<pack folder> -DOUT=<site>/assets -DSUBSET=<pyftsubset> -DTEXTS=<game sources> -P pack.cmake
#
# Only the files that changed are copied, and files no longer in the pack are removed, so the
# site always holds exactly the pack.
#
# The fonts are cut down on the way (pyftsubset, from fonttools) to the glyphs of the characters
# the game can show: printable ASCII, Latin-1 Supplement, Latin Extended-A (the letters of the
# languages the game ships and may ship), the general punctuation, and every character of the
# files under TEXTS, where the game's texts live, and of the pack's string tables (Strings_*.txt,
# every language's words), so that a text with a new character keeps it.
# The outlines, advances and kerning of those glyphs stay as they are, so the engine draws the
# same pixels; the hinting goes, since the engine's rasteriser does not read it. A whole DejaVu
# font is about 730 kB; cut down, some 40 kB. A font is cut again only when the font, the texts or
# the options changed (the key of the last cut sits beside it in .NAME.subset).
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

set(subset_unicodes "U+0020-007E,U+00A0-017F,U+2010-2027,U+2030-203A,U+20AC,U+2122,U+2190-2193,U+2212")
set(subset_options --unicodes=${subset_unicodes} --no-hinting --layout-features=* --notdef-outline
    --name-IDs=* --name-languages=* --no-glyph-names --drop-tables+=FFTM)
file(GLOB_RECURSE texts LIST_DIRECTORIES false "${TEXTS}/*.cpp" "${TEXTS}/*.h" "${TEXTS}/*.txt" "${TEXTS}/*.json")
file(GLOB tables LIST_DIRECTORIES false "${PACK}/Strings_*.txt")
list(APPEND texts ${tables})
list(SORT texts)
set(text_key "")
set(text_options "")
foreach(text IN LISTS texts)
    file(SHA256 "${text}" text_hash)
    string(APPEND text_key "${text_hash}")
    list(APPEND text_options "--text-file=${text}")
endforeach()

# Writes the cut-down copy of the font `name` into OUT, unless the last cut had the same key.
function(subset_font name)
    file(SHA256 "${PACK}/${name}" font_hash)
    string(SHA256 key "${font_hash} ${text_key} ${subset_options}")
    set(stamp "${OUT}/.${name}.subset")
    if(EXISTS "${OUT}/${name}" AND EXISTS "${stamp}")
        file(READ "${stamp}" last)
        if(last STREQUAL key)
            return()
        endif()
    endif()
    execute_process(
        COMMAND "${SUBSET}" "${PACK}/${name}" ${subset_options} ${text_options} "--output-file=${OUT}/${name}.new"
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "pyftsubset could not cut down the font \"${name}\"")
    endif()
    file(RENAME "${OUT}/${name}.new" "${OUT}/${name}")
    file(WRITE "${stamp}" "${key}")
endfunction()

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
    if(name MATCHES "\\.ttf$")
        subset_font("${name}")
    else()
        file(COPY_FILE "${PACK}/${name}" "${OUT}/${name}" ONLY_IF_DIFFERENT)
    endif()
    file(SIZE "${OUT}/${name}" size)
    string(REPLACE "\\" "\\\\" json_name "${name}")
    string(REPLACE "\"" "\\\"" json_name "${json_name}")
    list(APPEND entries "  {\"name\": \"${json_name}\", \"size\": ${size}}")
endforeach()
list(JOIN entries ",\n" body)
file(WRITE "${OUT}/manifest.json.new" "{\"files\": [\n${body}\n]}\n")
file(COPY_FILE "${OUT}/manifest.json.new" "${OUT}/manifest.json" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}/manifest.json.new")
