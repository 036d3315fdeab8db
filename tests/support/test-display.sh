#!/usr/bin/env bash
# A private X server for the tests that open real windows.
#
#   test-display.sh start DIR   starts Xvfb on a free display number and
#                               writes that number to DIR/display
#   test-display.sh stop DIR    stops the server started from DIR
#
# CTest runs the two as the setup and cleanup of a fixture, so a test run
# needs no desktop and several runs on one machine never share a server.
# The server resets when its last client leaves, as the usual CI display
# does: each test process meets a server with no atoms left from the last.
set -euo pipefail

action="${1:?start or stop}"
dir="${2:?state folder}"
pid_file="$dir/xvfb.pid"

stop_server() {
    if [ -f "$pid_file" ]; then
        local pid
        pid="$(cat "$pid_file")"
        # Only a server this script started (a stale id may belong to anything).
        if [ -r "/proc/$pid/cmdline" ] && tr '\0' ' ' < "/proc/$pid/cmdline" | grep -q '^Xvfb '; then
            kill "$pid" 2> /dev/null || true
        fi
        rm -f "$pid_file"
    fi
    rm -f "$dir/display"
}

case "$action" in
    start)
        mkdir -p "$dir"
        stop_server
        # A free number from 64 up, never 0: the framework connects to :0
        # when DISPLAY is unset, so a server there would be joined by the
        # headless tests running alongside, which then fail when it stops.
        # 1920 x 1080 is wide enough for the editor's full base size.
        for number in $(seq 64 160); do
            if [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; then
                continue
            fi
            setsid Xvfb ":$number" -nolisten tcp -screen 0 1920x1080x24 \
                > "$dir/xvfb.log" 2>&1 < /dev/null &
            echo $! > "$pid_file"
            for _ in $(seq 100); do
                if [ -S "/tmp/.X11-unix/X$number" ]; then
                    echo "$number" > "$dir/display"
                    echo "Xvfb on :$number"
                    exit 0
                fi
                # Another run took the number first: try the next one.
                kill -0 "$(cat "$pid_file")" 2> /dev/null || break
                sleep 0.1
            done
            stop_server
        done
        echo "Xvfb did not start:" >&2
        cat "$dir/xvfb.log" >&2
        stop_server
        exit 1
        ;;
    stop)
        stop_server
        ;;
    *)
        echo "usage: $0 start|stop DIR" >&2
        exit 2
        ;;
esac
