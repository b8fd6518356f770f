#!/usr/bin/env bash
# Sourced by end-to-end tests that look at a nested desktop (weston, mutter, KWin) on
# screenshots of the outer X screen: what is a window there and what is the desktop,
# and a pointer that draws nothing.
#
# The desktop is either one plain colour, $background (#RRGGBB), or, where it is painted
# (mutter's gradient), a screenshot of it with nothing on it, $background_shot; the
# latter wins when both are set. Against a screenshot, a window is what is lighter
# than the desktop there: the desktops here are dark, and the shadows some compositors
# draw around windows only darken what lies below them.

# White where a screenshot shows something lighter than the empty desktop, into a file.
lighter_mask() {
    convert "$background_shot" "$1" -compose minus_dst -composite -threshold 3% -colorspace gray -threshold 0 "$2"
}
# The bounding box WxH+X+Y of everything that is not the desktop; nothing when all is.
not_background() {
    local box
    if [[ -n "${background_shot:-}" ]]; then
        box=$(lighter_mask "$1" png:- | convert png:- -format '%@' info: 2>/dev/null)
    else
        # ImageMagick finds the box from the corners, which are the background here.
        box=$(convert "$1" -fill black -opaque "$background" -format '%@' info: 2>/dev/null)
    fi
    [[ "$box" == 0x0+* ]] || echo "$box"
}
# The box of the largest patch of one colour (the bird has a few pixels of the
# balloon's colour too).
largest_patch() {
    convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -define connected-components:verbose=true \
        -connected-components 8 null: | awk '$NF == "srgb(255,255,255)" && $4 > area { area = $4; box = $2 } END { print box }'
}
# W, H, X, Y of a box WxH+X+Y.
box_parts() { [[ "$1" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] && echo "${BASH_REMATCH[*]:1}"; }
# How many per cent of a region WxH+X+Y two screenshots have alike (a few steps of
# colour apart at most).
alike_percent() {
    local differing
    differing=$(convert \( "$1" -crop "$3" +repage \) \( "$2" -crop "$3" +repage \) -fuzz 3% -metric AE -compare \
        -format '%[distortion]' info: 2>/dev/null)
    local w h
    read -r w h _ < <(box_parts "$3")
    awk -v d="${differing:-0}" -v n=$((w * h)) 'BEGIN { printf "%d\n", 100 * (n - d) / n }'
}

# A pointer theme, quaxel-e2e, whose pointers are all fully transparent, chosen for
# everything started afterwards (a nested compositor draws the pointer into what it
# shows, and a pointer moving over a window would change its pixels). Compositors that
# take their theme from GNOME's settings get it there, in a settings file of the test.
invisible_pointer() {
    local cursors=$HOME/.icons/quaxel-e2e/cursors name
    mkdir -p "$cursors" "$HOME/.icons/default"
    python3 - "$cursors/left_ptr" <<'EOF'
import struct, sys
size = 24  # one fully transparent image of 24 x 24 pixels
image = struct.pack('<9I', 36, 0xFFFD0002, size, 1, size, size, 0, 0, 0) + bytes(4 * size * size)
header = struct.pack('<4s3I', b'Xcur', 16, 0x10000, 1) + struct.pack('<3I', 0xFFFD0002, size, 16 + 12)
open(sys.argv[1], 'wb').write(header + image)
EOF
    for name in default arrow top_left_arrow pointer hand1 hand2 pointing_hand text xterm ibeam wait watch \
        progress left_ptr_watch half-busy grab grabbing openhand closedhand all-scroll fleur move crosshair \
        not-allowed forbidden help question_arrow whats_this context-menu copy alias dnd-none dnd-move \
        dnd-copy dnd-link size_all col-resize row-resize e-resize w-resize n-resize s-resize ne-resize \
        nw-resize se-resize sw-resize ew-resize ns-resize nesw-resize nwse-resize size_hor size_ver \
        size_bdiag size_fdiag split_h split_v; do
        ln -sf left_ptr "$cursors/$name"
    done
    printf '[Icon Theme]\nName=quaxel-e2e\n' >"$HOME/.icons/quaxel-e2e/index.theme"
    printf '[Icon Theme]\nInherits=quaxel-e2e\n' >"$HOME/.icons/default/index.theme"
    export XCURSOR_THEME=quaxel-e2e XCURSOR_SIZE=24 XCURSOR_PATH=$HOME/.icons
    export XDG_CONFIG_HOME=$HOME/.config GSETTINGS_BACKEND=keyfile
    mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings"
    cat >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile" <<'EOF'
[org/gnome/desktop/interface]
cursor-theme='quaxel-e2e'
cursor-size=24
enable-animations=false
EOF
    cat >"$XDG_CONFIG_HOME/kcminputrc" <<'EOF'
[Mouse]
cursorTheme=quaxel-e2e
cursorSize=24
EOF
}
