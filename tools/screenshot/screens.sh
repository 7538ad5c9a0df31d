#!/bin/sh
# Shows every dialog of every program at 240 x 320, once with the built-in
# (Russian) texts and once with English.lng, and checks each with the screenshot
# tool's check: step (every text line inside its widget, its window and the
# screen; no label elided). The pictures go to docs/screens/<language>/.
# With --check only the checks run, without pictures and without pauses: this
# is the screens test. The exit status is 0 when every check passed.
# Usage: tools/screenshot/screens.sh [--check] [build-dir] [pictures-dir]
set -euf
checkOnly=0
if [ "${1:-}" = "--check" ]; then checkOnly=1; shift; fi
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
pictures=${2:-$here/docs/screens}
shoot=$build/tools/screenshot/screenshot
if [ $checkOnly -eq 1 ]; then
    work=$(mktemp -d "${TMPDIR:-/tmp}/screens.XXXXXX")
else
    # A fixed, short folder, since the pictures show its paths.
    work=${TMPDIR:-/tmp}/phone
    rm -rf "$work" && mkdir -p "$work"
fi
trap 'rm -rf "$work"' EXIT INT TERM
failed=0

# A scene is one run of a program from its start: the keys that open a dialog,
# then shot NAME checks the windows on the screen and (unless --check) saves
# them as NAME.png; more keys and shots may follow. Each scene starts afresh, and
# the scenes run side by side, each on a virtual screen of its own.
if [ $checkOnly -eq 1 ]; then steps="gap:0"; else steps="gap:250"; fi
pids=""
add() { steps="$steps $*"; }
shot() {
    add "check:$lang/$1"
    [ $checkOnly -eq 1 ] || add "shot:$pictures/$lang/$1.png"
}
scenes=0
run() {
    # Each scene has a runtime folder of its own: orvane runs once per program
    # folder and per runtime folder (ZSingleInstance).
    scenes=$((scenes + 1))
    runtime=$work/run-$scenes
    mkdir -m 700 "$runtime"
    # The steps are words without blanks; globbing is off (set -f) for "key:*".
    # shellcheck disable=SC2086
    (cd "$work" && XDG_RUNTIME_DIR=$runtime exec "$shoot" $steps -- "$@") >/dev/null &
    pids="$pids $!"
    # At most eight scenes at a time: a busy machine answers slowly.
    set -- $pids
    if [ $# -ge 8 ]; then
        wait "$1" || failed=1
        shift
        pids="$*"
    fi
    if [ $checkOnly -eq 1 ]; then steps="gap:0"; else steps="gap:250"; fi
}

# orvane in a program folder of its own: the demo phone tree, 60 files to
# mark, a name with a line break, a large file to copy and a few bookmarks;
# English texts when the second argument is en.
orvaneFolder() {
    prog=$1
    cp -r "$build/programs/orvane/." "$prog/"
    demo=$prog/demo
    mkdir -p "$demo/ezxlocal/many"
    i=1
    while [ $i -le 60 ]; do : >"$demo/ezxlocal/many/holiday-picture-$i.jpg"; i=$((i + 1)); done
    truncate -s 3G "$demo/ezxlocal/holiday.mp4"
    printf 'A line\nbreak' >"$demo/ezxlocal/notes
final.txt"
    printf 'Music||%s\nPhotos||%s\nCard||/mmc/mmca1\nPhone||%s\n' "$demo/mmca1/Music" "$demo/mmca1/Photos" \
        "$demo/ezxlocal" >"$prog/bookmarks.lst"
    # Sixty photos whose long names differ only near their end, and a name
    # with a right-to-left override (U+202E) that would disguise its extension.
    i=1
    while [ $i -le 60 ]; do
        : >"$demo/mmca1/Photos/Summer holiday at the seaside with the family, number $(printf %02d $i).jpg"
        i=$((i + 1))
    done
    : >"$demo/mmca1/Books/photo$(printf '\342\200\256')gpj.exe"
    if [ "$2" = en ]; then lng=English.lng; else lng=; fi
    cat >"$prog/Selvant.cfg" <<END
[General]
TwoPanels = 1
UseLastPath = 0
SecondLine = 1
ShowDate = 1
StatusLine = 1
FontSize = ${3:-16}
ActivePanelW = ${4:-120}
Lang = $lng
[Panel1]
Default = $demo/ezxlocal
[Panel2]
Default = $demo/mmca1
END
}

# A folder of photos of 4,000 bytes each: 20,000 of them, or 10 for the check.
photos() {
    mkdir -p "$1"
    if [ $checkOnly -eq 1 ]; then bytes=40000; else bytes=80000000; fi
    head -c $bytes /dev/zero | (cd "$1" && split -a 5 -d -b 4000 --additional-suffix=.jpg - P)
}

for lang in ru en; do
    [ $checkOnly -eq 1 ] || mkdir -p "$pictures/$lang"
    orvaneFolder "$work/orvane-$lang" $lang
    # The copy changes the right panel's folder, accepted options and a sort
    # order change the settings: each has a folder of its own, so that the
    # scenes beside them start from the same settings. The copy's folder has
    # photos whose copy lasts long enough for its box to show (a few for the
    # check, which does not wait for the box).
    orvaneFolder "$work/copy-$lang" $lang
    photos "$work/copy-$lang/demo/ezxlocal/DCIM"
    orvaneFolder "$work/orvane-$lang-options" $lang
    orvaneFolder "$work/orvane-$lang-sort" $lang
    cp "$work/orvane-$lang/Selvant.cfg" "$work/orvane-$lang.cfg"
    cp "$work/orvane-$lang/bookmarks.lst" "$work/orvane-$lang.lst"
    # Narrow panels: the narrowest active panel, and the widest with the
    # largest font (the other panel is then 40 pixels wide).
    orvaneFolder "$work/orvane-$lang-narrow" $lang 16 50
    orvaneFolder "$work/orvane-$lang-wide" $lang 20 200
    # Rows of the left panel: .. download many mystuff holiday.mp4 notes↵final.txt
    o=$work/orvane-$lang/orvane
    shot orvane-panels
    add key:F10; shot orvane-menu
    add key:Down key:Down key:Down key:Right; shot orvane-menu-control
    run "$o"
    add key:F10 key:Return; shot orvane-about
    run "$o"
    add key:F10 key:Down key:Return; shot orvane-help
    add key:PgDown key:PgDown key:PgDown key:PgDown key:PgDown key:PgDown key:PgDown key:PgDown
    shot orvane-help-joystick
    add key:PgDown key:PgDown; shot orvane-help-pages
    add key:PgDown key:PgDown key:PgDown key:PgDown; shot orvane-help-end
    run "$o"
    add key:F10 key:Down key:Down key:Return; shot orvane-options
    add key:Down key:Down key:Down key:Down key:Down key:Down key:Down key:Down key:Down; shot orvane-options-path
    add key:Down key:Down key:9; shot orvane-options-picker
    add key:Down key:Down key:Right; shot orvane-options-language
    add key:F10; shot orvane-options-language-notice
    run "$work/orvane-$lang-options/orvane"
    add key:F10 key:Down key:Down key:Down key:Down key:Down key:Return; shot orvane-filesystems
    run "$o"
    add key:9; shot orvane-bookmarks
    add key:F10; shot orvane-bookmarks-menu
    add key:Down key:Return; shot orvane-bookmark-add
    run "$o"
    add key:Down key:Return key:F3
    add key:F10 key:Down key:Down key:Down key:Down key:Down key:Down key:Down key:Return; shot orvane-history
    run "$o"
    add key:Down key:Down key:Down key:Down; shot orvane-panels-file
    add key:1; shot orvane-attributes
    run "$o"
    add key:Down key:Down key:Down key:Down key:2; shot orvane-properties
    run "$o"
    add key:Down key:Down key:Down key:Down
    add key:F10 key:Down key:Down key:Down key:Right key:Down key:Down key:Down key:Return; shot orvane-rename
    run "$o"
    add key:7; shot orvane-mkdir
    run "$o"
    add key:Down key:Down key:Down key:Down key:Down; shot orvane-panels-linebreak
    add key:2; shot orvane-properties-linebreak
    run "$o"
    add key:F2; shot orvane-close
    run "$o"
    add hold:9; shot orvane-bookmark-here
    run "$o"
    add hold:F1; shot orvane-hide
    run "$o"
    add key:Down key:Down key:Down key:Down hold:5; shot orvane-copy-as
    run "$o"
    add key:7 key:M key:A key:N key:Y key:Return; shot orvane-mkdir-error
    run "$o"
    add key:Down key:Down key:Return key:0 key:* key:8; shot orvane-delete-60
    add key:PgDown key:PgDown key:PgDown key:PgDown key:PgDown key:PgDown; shot orvane-delete-60-end
    run "$o"
    # Rows of the copy's left panel: .. DCIM download many mystuff holiday.mp4
    add key:Down key:Down key:Down key:Down key:Down key:5; shot orvane-copy-question
    run "$work/copy-$lang/orvane"
    add key:Down key:5 key:Return wait:1500; shot orvane-copy-progress
    run "$work/copy-$lang/orvane"
    # Right panel rows: .. Books Music Photos
    add key:Right key:Down key:Down key:Down key:Return key:Down key:Down key:Down key:Down; shot orvane-long-names
    add key:0; shot orvane-long-names-checked
    run "$o"
    add key:Right key:Down key:Return key:Down; shot orvane-bidi-name
    add key:2; shot orvane-bidi-properties
    run "$o"
    add key:Right key:Down key:Down key:Down key:Return key:F3 hold:F3; shot orvane-history-picker
    run "$o"
    # The panel's order from the options menu: largest first, folders still
    # first; the status line then tells the checked entries and their size.
    add key:F10 key:Down key:Down key:Down key:Down key:Down key:Down key:Down key:Down key:Return; shot orvane-sort
    add key:Down key:Down key:Down key:Down key:Down key:Down key:Return; shot orvane-sorted
    add key:0 key:Down key:Down key:Down key:Return key:Down key:Return; shot orvane-sorted-checked
    run "$work/orvane-$lang-sort/orvane"
    # The panel width's number picker: the digits as typed, then the nearest
    # bound once the field is left.
    add key:F10 key:Down key:Down key:Return
    add key:Down key:Down key:Down key:Down key:Down key:Down key:Down key:Down key:Down key:Down key:Down key:Down
    add key:2 key:5 key:0; shot orvane-number-typed
    add key:Up; shot orvane-number-left
    run "$o"
    add key:Down key:Down key:Down key:Down; shot orvane-narrow-50
    add key:Right; shot orvane-narrow-50-other
    run "$work/orvane-$lang-narrow/orvane"
    add key:Down key:Down key:Down key:Down; shot orvane-narrow-200-font20
    add key:Right; shot orvane-narrow-40-font20
    run "$work/orvane-$lang-wide/orvane"
    # Find by typing: letters; key 4 then keypad digits (6 6 8: "not"), and
    # Return keeping the entry found; nothing found in the other panel.
    add key:H key:O key:L; shot orvane-find-letters
    run "$o"
    add key:4 key:6 key:6 key:8; shot orvane-find-keypad
    add key:Return; shot orvane-find-kept
    run "$o"
    add key:Right key:Z key:Z; shot orvane-find-none
    run "$o"
done

cp -r "$build/programs/vantor/demo-media" "$work/Media"
# The picker with a long name and one with a right-to-left override.
: >"$work/Media/Summer holiday at the seaside with the family, number 07.wav"
: >"$work/Media/song$(printf '\342\200\256')vaw.exe"
# The launchers and vantor, in each language: the Lang of their settings.
for lang in ru en; do
    if [ $lang = en ]; then lng=English.lng; else lng=; fi
    for build_ in navmenus onemenu; do
        # A program folder of the language's own: Lang in its [SETTINGS].
        cp -r "$build/programs/tablaunch-$build_" "$work/tablaunch-$build_-$lang"
        launcher=$work/tablaunch-$build_-$lang/tablaunch-$build_
        for cfg in Tamberlit.cfg Hovenmark.cfg; do
            cfg=$work/tablaunch-$build_-$lang/$cfg
            [ ! -f "$cfg" ] || sed -i "s/^\[SETTINGS\]\$/[SETTINGS]\nLang = $lng/" "$cfg"
        done
        shot tablaunch-$build_
        add key:Right; shot tablaunch-$build_-tab2
        add key:F10; shot tablaunch-$build_-menu
        run "$launcher"
        # 8 2: "va" (Orvane, Vantor).
        add key:4 key:8 key:2; shot tablaunch-$build_-find
        run "$launcher"
    done
    # vantor's Lang is in vantor.cfg under XDG_CONFIG_HOME.
    mkdir -p "$work/config-$lang/vantor"
    printf '[General]\nLang = %s\n' "$lng" >"$work/config-$lang/vantor/vantor.cfg"
    export XDG_CONFIG_HOME="$work/config-$lang"
    add key:Down; shot vantor-picker
    run "$build/programs/vantor/vantor" -p /bin/true -d "$work/Media"
    add key:T key:O key:N; shot vantor-picker-find
    run "$build/programs/vantor/vantor" -p /bin/true -d "$work/Media"
    # The order, on star: largest first, the folder first. The order chosen
    # goes to a vantor.cfg of this scene's own.
    cp -r "$work/config-$lang" "$work/config-$lang-order"
    export XDG_CONFIG_HOME="$work/config-$lang-order"
    add key:*; shot vantor-picker-order
    add key:Down key:Down key:Down key:Down key:Down key:Down key:Return; shot vantor-picker-sorted
    run "$build/programs/vantor/vantor" -p /bin/true -d "$work/Media"
    unset XDG_CONFIG_HOME
done
for pid in $pids; do wait "$pid" || failed=1; done
# Settings or bookmarks a scene changed in the shared folder would show in the
# scenes that started after it (another language, another order).
for lang in ru en; do
    for kept in cfg:Selvant.cfg lst:bookmarks.lst; do
        if ! cmp -s "$work/orvane-$lang.${kept%%:*}" "$work/orvane-$lang/${kept#*:}"; then
            echo "screenshot: $lang: a scene changed ${kept#*:} of the scenes beside it" >&2
            failed=1
        fi
    done
done
exit $failed
