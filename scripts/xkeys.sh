# Sourced by the scripts that drive a window program on a virtual display
# with xdotool, as a person would.

# Waits up to $2 seconds for a window titled exactly $1; prints its id.
wait_window() {
    local id
    for _ in $(seq $(( $2 * 5 ))); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.2
    done
    return 1
}

# Keys go to the focused window, as a person's would: keys WINDOW KEY...
keys() {
    local win=$1
    shift
    xdotool windowfocus --sync "$win" 2>/dev/null || true
    xdotool key --delay 150 "$@"
    sleep 0.5
}
