# Sourced by the benchmarks: finds the floor window, the cheapest Qt window that does
# what the main window must do while nobody plays (../shared/bench beside the project),
# and builds it. find_floor <project root> sets FLOOR_PROGRAM to its path, empty when
# none is found, and floor_places to the folders looked in. FLOOR_DIR names another.
find_floor() {
    floor_places=()
    [[ -n "${FLOOR_DIR:-}" ]] && floor_places+=("$FLOOR_DIR")
    floor_places+=("$1/../shared/bench")
    # In a git worktree the project's root is the main checkout, which has ../shared beside it.
    local common dir
    if common=$(git -C "$1" rev-parse --path-format=absolute --git-common-dir 2>/dev/null); then
        floor_places+=("$(dirname "$common")/../shared/bench")
    fi
    FLOOR_PROGRAM=""
    for dir in "${floor_places[@]}"; do
        if [[ -x "$dir/build-floor.sh" ]]; then
            # Built into its own cache folder, again only when floor.cpp changes.
            FLOOR_PROGRAM=$("$dir/build-floor.sh" | tail -n1)
            return
        fi
    done
}
