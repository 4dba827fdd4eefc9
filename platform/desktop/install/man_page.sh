#!/bin/sh
# Writes the man page from the game's own --help, so that the two always say the same.
#   man_page.sh path/to/quorvane quorvane.6
set -eu
help=$("$1" --help)
printf '%s\n' "$help" | awk '
function roff(s) { gsub(/\\/, "\\\\", s); gsub(/-/, "\\-", s); sub(/^[.\047]/, "\\\\\\&&", s); return s }
NR == 1 { version = substr($0, 10); next }
/^usage: quorvane / { part = "synopsis"; synopsis = ".B quorvane\n" roff(substr($0, 17)) "\n"; next }
/^$/ { if (part == "synopsis") part = "options"; next }
part == "" { description = description roff($0) "\n"; next }
part == "synopsis" { sub(/^ +/, ""); synopsis = synopsis roff($0) "\n"; next }
/^  --/ {
    # The option, its argument when the next word is one (FILE, WxH), then the text.
    name = $1; first = 2
    if ($2 ~ /^[A-Z][A-Za-z|-]*$/) { name = name " " $2; first = 3 }
    text = ""
    for (i = first; i <= NF; i++) text = text (i > first ? " " : "") $i
    options = options ".TP\n.B " roff(name) "\n" (text == "" ? "" : roff(text) "\n")
    next
}
{ sub(/^ +/, ""); options = options roff($0) "\n" }
END {
    printf ".TH QUORVANE 6 \"\" \"quorvane %s\" \"Games\"\n", version
    printf ".SH NAME\nquorvane \\- a touch\\-driven room\\-escape puzzle game\n"
    printf ".SH SYNOPSIS\n%s", synopsis
    printf ".SH DESCRIPTION\n%s", description
    printf ".PP\nWithout options the game opens its window. The picture and sound pack is read from the\n"
    printf "installed data folder; settings and the game in progress are kept in\n"
    printf "\\fI$XDG_DATA_HOME/quorvane\\fR (by default \\fI\\(ti/.local/share/quorvane\\fR).\n"
    printf ".SH OPTIONS\n%s", options
    printf ".SH KEYS\n.TP\n.B Escape\ncloses a close\\-up or the credits\n.TP\n.B M\nswitches the sound on or off\n"
    printf ".SH SEE ALSO\nThe licences of the game and of the works it is made with are in its documentation\n"
    printf "folder: LICENSE and THIRD_PARTY_NOTICES.\n"
}' >"$2"
