#!/usr/bin/env bash
# Runs a command against a private PulseAudio server with one null sink, so that
# sound tests have a real-time device and a real mute switch without a sound card.
# ALSA's default device and mixer are routed to that server.
set -euo pipefail
dir=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$dir"' EXIT
mkdir -p "$dir/home"
mkdir -m 700 "$dir/run" # Qt and PulseAudio want the runtime folder private
export HOME=$dir/home XDG_RUNTIME_DIR=$dir/run PULSE_RUNTIME_PATH=$dir/run/pulse
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no --log-target=file:"$dir/pulse.log" \
    --load="module-null-sink sink_name=quaxel_test" \
    --load="module-native-protocol-unix socket=$dir/run/native auth-anonymous=1" &
pid=$!
export PULSE_SERVER=unix:$dir/run/native
for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
done
pactl info >/dev/null || { echo "PulseAudio did not start:"; cat "$dir/pulse.log"; exit 1; }
printf 'pcm.!default { type pulse }\nctl.!default { type pulse }\n' > "$dir/asound.conf"
export ALSA_CONFIG_PATH=$dir/asound.conf
export QUAXEL_TEST_SINK=quaxel_test
"$@"
