#!/usr/bin/env bash
# Makes the program's own sound effects with sox: 22050 Hz, 16-bit, mono PCM.
# Usage: make_sounds.sh OUTPUT_DIR
set -euo pipefail
out="$1"
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fmt=(-r 22050 -b 16 -c 1 -e signed-integer)
s() { sox -R -D -n "${fmt[@]}" "$@"; }

# A card snapped onto the felt: a short burst of bright noise.
s "$tmp/snap.wav" synth 0.035 whitenoise vol 0.6 fade q 0.002 0.035 0.03 highpass 1500 lowpass 7000
cp "$tmp/snap.wav" "$out/card.wav"

# The deal: a riffle of many quick snaps.
parts=()
for i in $(seq 1 14); do
  s "$tmp/r$i.wav" synth 0.018 whitenoise vol 0.$((25 + i * 2)) fade q 0.001 0.018 0.012 highpass 2000 lowpass 8000
  s "$tmp/g$i.wav" trim 0 0.0$((12 + (i % 3) * 4))
  parts+=("$tmp/r$i.wav" "$tmp/g$i.wav")
done
sox -R -D "${parts[@]}" "$out/deal.wav"

# Refusal: a low double buzz.
s "$tmp/b1.wav" synth 0.12 square 110 vol 0.35 fade q 0.005 0.12 0.03 lowpass 1200
s "$tmp/b0.wav" trim 0 0.05
sox -R -D "$tmp/b1.wav" "$tmp/b0.wav" "$tmp/b1.wav" "$out/refusal.wav"

# Closing: a falling two-note chime that rings out.
s "$tmp/c1.wav" synth 0.5 sine 659.3 sine 1318.5 remix - vol 0.4 fade l 0.005 0.5 0.45
s "$tmp/c2.wav" synth 0.9 sine 440 sine 880 remix - vol 0.4 fade l 0.005 0.9 0.85
sox -R -D "$tmp/c1.wav" "$tmp/c2.wav" "$out/closing.wav" reverb 40 pad 0 0.2

# Score changes: a falling and a rising blip.
s "$out/score_down.wav" synth 0.16 sine 700-420 vol 0.4 fade q 0.005 0.16 0.05
s "$out/score_up.wav" synth 0.16 sine 420-840 vol 0.4 fade q 0.005 0.16 0.05

# A speech bubble opens: a soft pop.
s "$out/bubble.wav" synth 0.07 sine 280-950 vol 0.5 fade q 0.002 0.07 0.04

# A picture pasted: a camera shutter (two clicks). A picture arrives: a bright ding.
s "$tmp/k1.wav" synth 0.012 whitenoise vol 0.7 fade q 0.001 0.012 0.008 highpass 3000
s "$tmp/k0.wav" trim 0 0.06
sox -R -D "$tmp/k1.wav" "$tmp/k0.wav" "$tmp/k1.wav" "$out/picture_pasted.wav"
s "$out/picture_changed.wav" synth 0.45 sine 1046.5 sine 2093 remix - vol 0.35 fade l 0.003 0.45 0.42

# Game won: a rising fanfare. Game lost: a sagging four-note fall.
notes=(523.3 659.3 784.0)
parts=()
for i in 0 1 2; do
  s "$tmp/w$i.wav" synth 0.16 triangle "${notes[$i]}" sine "${notes[$i]}" remix - vol 0.4 fade q 0.005 0.16 0.03
  parts+=("$tmp/w$i.wav")
done
s "$tmp/w3.wav" synth 0.7 triangle 1046.5 sine 1046.5 sine 1318.5 remix - vol 0.4 fade l 0.005 0.7 0.6
sox -R -D "${parts[@]}" "$tmp/w3.wav" "$out/game_won.wav" reverb 30
notes=(392.0 370.0 349.2)
parts=()
for i in 0 1 2; do
  s "$tmp/l$i.wav" synth 0.28 sawtooth "${notes[$i]}" vol 0.25 fade q 0.02 0.28 0.06 lowpass 1500
  parts+=("$tmp/l$i.wav")
done
s "$tmp/l3.wav" synth 0.8 sawtooth 329.6-300 vol 0.25 fade q 0.02 0.8 0.4 lowpass 1200 tremolo 6 40
sox -R -D "${parts[@]}" "$tmp/l3.wav" "$out/game_lost.wav"

# The pulse: a barely audible 30 ms tick, played every few ticks while anything plays.
s "$out/pulse.wav" synth 0.03 sine 120 vol 0.02 fade q 0.005 0.03 0.01

# Lobby: someone enters (rising pair), leaves (falling pair), a chat line, a notice, a page, a private line.
s "$tmp/e1.wav" synth 0.12 sine 587.3 vol 0.4 fade q 0.005 0.12 0.04
s "$tmp/e2.wav" synth 0.22 sine 880 vol 0.4 fade q 0.005 0.22 0.15
sox -R -D "$tmp/e1.wav" "$tmp/e2.wav" "$out/lobby_enter.wav"
sox -R -D "$tmp/e2.wav" "$tmp/e1.wav" "$out/lobby_leave.wav"
s "$out/lobby_chat.wav" synth 0.06 sine 1200 vol 0.3 fade q 0.003 0.06 0.03
s "$out/lobby_notice.wav" synth 0.35 triangle 740 vol 0.4 fade l 0.003 0.35 0.3
s "$tmp/p1.wav" synth 0.22 sine 1318.5 sine 1568 remix - vol 0.4 tremolo 20 80 fade q 0.005 0.22 0.02
s "$tmp/p0.wav" trim 0 0.1
sox -R -D "$tmp/p1.wav" "$tmp/p0.wav" "$tmp/p1.wav" "$out/lobby_page.wav"
s "$tmp/v1.wav" synth 0.07 sine 988 vol 0.35 fade q 0.003 0.07 0.03
s "$tmp/v2.wav" synth 0.09 sine 1319 vol 0.35 fade q 0.003 0.09 0.05
sox -R -D "$tmp/v1.wav" "$tmp/v2.wav" "$out/lobby_private.wav"
