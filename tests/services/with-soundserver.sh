#!/usr/bin/env bash
# Runs a command against a private sound server with one null sink, "quaxel_test", so
# that sound tests have a real-time device and a real mute switch without a sound card.
# The server is the one the machine has: PipeWire (with WirePlumber and its PulseAudio
# server) where it is installed, PulseAudio otherwise; QUAXEL_SOUND_SERVER=pipewire or
# pulseaudio chooses. ALSA's default device and mixer are routed to it through ALSA's
# PulseAudio plugin, the route wherever ALSA's default is that plugin; with
# QUAXEL_SOUND_ROUTE=pipewire (PipeWire only) through PipeWire's own ALSA plugin.
# The command sees QUAXEL_TEST_SINK (the sink's name; its monitor is
# quaxel_test.monitor), QUAXEL_SOUND_SERVER and QUAXEL_SOUND_ROUTE.
set -euo pipefail
server=${QUAXEL_SOUND_SERVER:-}
if [[ -z "$server" ]]; then
    if command -v pipewire >/dev/null && command -v wireplumber >/dev/null && command -v pipewire-pulse >/dev/null; then
        server=pipewire
    else
        server=pulseaudio
    fi
fi
route=${QUAXEL_SOUND_ROUTE:-pulse}
if [[ "$route" == pipewire && "$server" != pipewire ]]; then
    echo "QUAXEL_SOUND_ROUTE=pipewire needs the PipeWire server"
    exit 1
fi
# 77: skipped, for a test that asks for a server the machine does not have.
command -v "$server" >/dev/null || { echo "SKIP: $server is not installed"; exit 77; }

dir=$(mktemp -d)
pids=()
cleanup() {
    # The servers in reverse order of their start: clients first.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$dir"
}
trap cleanup EXIT
mkdir -p "$dir/home" "$dir/config"
mkdir -m 700 "$dir/run" # Qt and the servers want the runtime folder private
# Nothing of the user's session is reached: no session bus, no configuration of theirs.
export HOME=$dir/home XDG_RUNTIME_DIR=$dir/run XDG_CONFIG_HOME=$dir/config XDG_STATE_HOME=$dir/home/state
unset DBUS_SESSION_BUS_ADDRESS PIPEWIRE_REMOTE PULSE_SERVER
export PULSE_RUNTIME_PATH=$dir/run/pulse

if [[ "$server" == pipewire ]]; then
    # WirePlumber will not run without a session bus: a private one, as a session has.
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$dir/run/bus" >"$dir/dbus.log" 2>&1 &
    pids+=($!)
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$dir/run/bus
    for _ in $(seq 100); do [[ -S "$dir/run/bus" ]] && break; sleep 0.05; done
    pipewire >"$dir/pipewire.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do [[ -S "$dir/run/pipewire-0" ]] && break; sleep 0.05; done
    wireplumber >"$dir/wireplumber.log" 2>&1 &
    pids+=($!)
    pipewire-pulse >"$dir/pipewire-pulse.log" 2>&1 &
    pids+=($!)
    export PULSE_SERVER=unix:$dir/run/pulse/native
else
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
        --log-target=file:"$dir/pulse.log" \
        --load="module-null-sink sink_name=quaxel_test" \
        --load="module-native-protocol-unix socket=$dir/run/native auth-anonymous=1" &
    pids+=($!)
    export PULSE_SERVER=unix:$dir/run/native
fi
for _ in $(seq 200); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.05
done
if ! pactl info >/dev/null 2>&1; then
    echo "The $server server did not start:"
    cat "$dir"/*.log
    exit 1
fi
if [[ "$server" == pipewire ]]; then
    pactl load-module module-null-sink sink_name=quaxel_test >/dev/null
    # The session manager makes the new sink the default once it sees it.
    for _ in $(seq 100); do
        [[ $(pactl get-default-sink 2>/dev/null) == quaxel_test ]] && break
        pactl set-default-sink quaxel_test 2>/dev/null || true
        sleep 0.05
    done
    [[ $(pactl get-default-sink) == quaxel_test ]] || { echo "PipeWire's null sink is not the default"; cat "$dir"/*.log; exit 1; }
fi

if [[ "$route" == pipewire ]]; then
    printf 'pcm.!default { type pipewire }\nctl.!default { type pipewire }\n' >"$dir/asound.conf"
else
    printf 'pcm.!default { type pulse }\nctl.!default { type pulse }\n' >"$dir/asound.conf"
fi
export ALSA_CONFIG_PATH=$dir/asound.conf
export QUAXEL_TEST_SINK=quaxel_test QUAXEL_SOUND_SERVER=$server QUAXEL_SOUND_ROUTE=$route
"$@"
