#!/usr/bin/env bash
# Regenerates the table's twenty-two sound clips and resources/sounds.qrc from sox and espeak-ng; the build never runs it.
#
#   apt-get install -y --no-install-recommends espeak-ng sox libsox-fmt-mp3
#   tools/make_sounds.sh [OUTPUT_FOLDER]     (default: resources/sounds)
#
# Every run writes the same bytes: sox runs in repeatable mode (fixed dither and
# noise seeds) and espeak-ng is deterministic.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../resources/sounds}
for tool in sox soxi espeak-ng python3 awk; do
    command -v "$tool" >/dev/null || { echo "make_sounds: $tool is missing" >&2; exit 1; }
done
sox -h | grep -q '^AUDIO FILE FORMATS:.* mp3 ' || { echo "make_sounds: sox cannot write mp3 (libsox-fmt-mp3)" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

W=44100                                # the rate everything is drawn at
sx() { sox -R -V1 "$@"; }              # repeatable, errors only

# hz SEMITONES: equal-tempered frequency, counted from A4 = 440 Hz.
hz() { awk -v s="$1" 'BEGIN { printf "%.3f", 440 * 2 ^ (s / 12) }'; }

# tone OUT LEN TYPE FREQ GAIN_DB [EFFECT...]: one voice with a short attack that
# dies away over the whole length (logarithmic fade, close to a struck decay).
tone() {
    local o=$1 len=$2 type=$3 f=$4 g=$5
    shift 5
    local rest
    rest=$(awk -v l="$len" 'BEGIN { printf "%.4f", l - 0.003 }')
    sx -n -r $W -c 1 -b 32 -e floating-point "$tmp/$o.wav" synth "$len" "$type" "$f" \
        fade l 0.003 "$len" "$rest" gain "$g" "$@"
}

# held OUT LEN TYPE FREQ GAIN_DB ATTACK RELEASE [EFFECT...]: a sustained voice
# (FREQ "-" for noise, which has none).
held() {
    local o=$1 len=$2 type=$3 f=$4 g=$5 a=$6 r=$7
    shift 7
    [ "$f" = - ] && f=()
    sx -n -r $W -c 1 -b 32 -e floating-point "$tmp/$o.wav" synth "$len" "$type" "${f[@]}" \
        fade h "$a" "$len" "$r" gain "$g" "$@"
}

# noise OUT LEN COLOUR GAIN_DB [EFFECT...]: a noise burst with a fast attack and decay.
noise() {
    local o=$1 len=$2 c=$3 g=$4
    shift 4
    local rest
    rest=$(awk -v l="$len" 'BEGIN { printf "%.4f", l - 0.001 }')
    sx -n -r $W -c 1 -b 32 -e floating-point "$tmp/$o.wav" synth "$len" "$c" \
        fade l 0.001 "$len" "$rest" gain "$g" "$@"
}

# bell OUT LEN FREQ GAIN_DB BRIGHT: a struck bell, partials at the ratios of a
# small handbell; BRIGHT (0..1) raises the upper partials.
bell() {
    local o=$1 len=$2 f=$3 g=$4 b=$5 i=0 parts=()
    for partial in "1 0" "2 -9" "2.76 -6" "5.40 -14" "8.93 -22"; do
        set -- $partial
        local pf pg
        pf=$(awk -v f="$f" -v r="$1" 'BEGIN { printf "%.3f", f * r }')
        pg=$(awk -v g="$g" -v d="$2" -v b="$b" -v r="$1" 'BEGIN { printf "%.1f", g + d * (r > 1 ? 1 - b : 1) }')
        awk -v f="$pf" 'BEGIN { exit !(f < 10000) }' || continue
        tone "$o.p$i" "$len" sine "$pf" "$pg"
        parts+=("$tmp/$o.p$i.wav")
        i=$((i + 1))
    done
    mix "$o" "${parts[@]}"
}

# at OUT IN SECONDS: IN, starting SECONDS later.
at() { sx "$tmp/$2.wav" "$tmp/$1.wav" pad "$3"; }

# mix OUT IN_FILE...: the sum of the inputs (sox -m would scale them down; the
# clip is normalised at the end anyway, so add them at full level).
mix() {
    local o=$1
    shift
    if [ $# -eq 1 ]; then cp "$1" "$tmp/$o.wav"; return; fi
    local args=()
    for f in "$@"; do args+=(-v 1 "$f"); done
    sx -m "${args[@]}" "$tmp/$o.wav"
}

# mixat OUT "IN SECONDS"...: the inputs, each placed at its time, summed.
mixat() {
    local o=$1 n=0 files=()
    shift
    for pair in "$@"; do
        set -- $pair
        at "$o.at$n" "$1" "$2"
        files+=("$tmp/$o.at$n.wav")
        n=$((n + 1))
    done
    mix "$o" "${files[@]}"
}

# finish IN NAME RATE BITS CHANNELS LEN [EFFECT...]: the stored clip, exactly LEN
# seconds, peaking at -1 dBFS; 8-bit WAVE is unsigned, sox picks that itself.
finish() {
    local in=$1 name=$2 rate=$3 bits=$4 ch=$5 len=$6
    shift 6
    sx "$tmp/$in.wav" -b "$bits" "$out/$name.wav" rate -v "$rate" channels "$ch" "$@" \
        pad 0 "$len" trim 0 "$len" gain -n -1
}

# ---- cues -------------------------------------------------------------------

# cribcard: two cards snapped onto the crib, the second lighter.
noise snap 0.05 whitenoise 0 highpass 1400 lowpass 7000
tone thump 0.07 sine 170 -8
mix card "$tmp/snap.wav" "$tmp/thump.wav"
sx "$tmp/card.wav" "$tmp/card2.wav" gain -7
mixat cribcard "card 0" "card2 0.075"
finish cribcard cribcard 44100 16 1 0.22

# entered: a soft two-note chime, G5 then C6.
bell chime1 0.79 "$(hz -2)" -3 0
bell chime2 0.61 "$(hz 3)" -3 0
mixat entered "chime1 0" "chime2 0.18"
finish entered entered 11025 8 1 0.79 lowpass 3000

# go: two quick notes, C6 then G6.
held go1 0.028 triangle "$(hz 15)" 0 0.003 0.004
held go2 0.032 triangle "$(hz 22)" 0 0.003 0.008
sx "$tmp/go1.wav" "$tmp/go2.wav" "$tmp/go.wav"
finish go go 44100 8 1 0.06

# placecard: a tick, a click with a short wooden ring.
noise click 0.012 whitenoise 0 highpass 1800 lowpass 6000
tone ring 0.05 sine 1750 -10
mix placecard "$tmp/click.wav" "$tmp/ring.wav"
finish placecard placecard 22050 16 1 0.08

# points: a plucked arpeggio rising C5 E5 G5 C6.
for n in "0 3" "1 7" "2 10" "3 15"; do
    set -- $n
    sx -n -r $W -c 1 -b 32 -e floating-point "$tmp/pt$1.wav" synth 0.72 pluck "$(hz "$2")" gain -3
done
mixat points "pt0 0" "pt1 0.12" "pt2 0.24" "pt3 0.36"
finish points points 22050 8 1 0.72

# roundover: a run up two octaves and down a little, then a ringing C chord.
run=(3 5 7 10 12 15 17 19 22 27 22 19)
pairs=()
for i in "${!run[@]}"; do
    sx -n -r $W -c 1 -b 32 -e floating-point "$tmp/ro$i.wav" synth 0.5 pluck "$(hz "${run[$i]}")" gain -4
    pairs+=("ro$i $(awk -v i="$i" 'BEGIN { printf "%.3f", i * 0.07 }')")
done
for n in "0 3" "1 7" "2 10" "3 15"; do
    set -- $n
    bell chord$1 1.38 "$(hz "$2")" -6 0.2
    pairs+=("chord$1 0.90")
done
mixat roundover "${pairs[@]}"
finish roundover roundover 22050 8 1 2.28 lowpass 5000

# turn: one stroke of a handbell at A5, a little wider on the right.
bell turn 0.57 880 0 0
finish turn turn 11025 16 2 0.57 lowpass 5000 delay 0 0.008

# turnnew: a brighter bell, E6, struck twice.
bell tn 0.31 "$(hz 19)" 0 0.8
mixat turnnew "tn 0" "tn 0.12"
finish turnnew turnnew 44100 8 1 0.43

# winner: a brass fanfare, G4 C5 E5 G5, E5, then a long G5 over a C major chord.
brass() {
    held "$1" "$2" sawtooth "$3" "$4" 0.02 "$5" lowpass 2200 lowpass 3500
}
fan=("-2 0.16" "3 0.16" "7 0.16" "10 0.30" "7 0.16" "10 1.60")
t=0
pairs=()
for i in "${!fan[@]}"; do
    set -- ${fan[$i]}
    brass fw$i "$2" "$(hz "$1")" -3 0.05
    pairs+=("fw$i $t")
    t=$(awk -v t="$t" -v l="$2" 'BEGIN { printf "%.3f", t + l + 0.02 }')
done
for n in "0 -9" "1 -5" "2 -2"; do
    set -- $n
    brass fc$1 1.60 "$(hz "$2")" -10 0.6
    pairs+=("fc$1 1.08")
done
mixat winner "${pairs[@]}"
finish winner winner 22050 16 1 2.79 tremolo 5.5 10

# wrong: a low buzz, twice.
held bz1 0.30 square 98 0 0.01 0.04 lowpass 1400
held bz2 0.30 sawtooth 103.5 -2 0.01 0.04 lowpass 1400
mix buzz "$tmp/bz1.wav" "$tmp/bz2.wav"
mixat wrong "buzz 0" "buzz 0.40"
finish wrong wrong 11025 16 2 0.80

# ---- chatter ------------------------------------------------------------------

# say NAME RATE BITS "TEXT" ESPEAK_OPTION...: speech, silence trimmed off both ends.
say() {
    local name=$1 rate=$2 bits=$3 text=$4
    shift 4
    espeak-ng "$@" -w "$tmp/$name.raw.wav" "$text"
    sx "$tmp/$name.raw.wav" -b "$bits" "$out/$name.wav" \
        silence 1 0.01 0.2% reverse silence 1 0.01 0.2% reverse \
        pad 0.04 0.08 rate -v "$rate" gain -n -1
}

say wave1 11025 8 "D'oh!" -v en-us+m3 -p 30 -s 120
say wave3 22254 8 "Hello!" -v en-gb+f2 -p 60 -s 150
say wave4 11025 16 "Thank you!" -v en-us+m1 -p 50 -s 150
say wave5 22050 16 "Where have you been?" -v en-gb-x-rp+m2 -p 45 -s 160
say wave8 11025 8 "Sorry." -v en-us+f3 -p 45 -s 130
say wave9 22254 8 "Welcome!" -v en-gb+m4 -p 55 -s 140
say wave10 22050 8 "Yee haw!" -v en-us+m5 -p 70 -s 150
say wave11 11025 8 "Yippee!" -v en-us+f4 -p 85 -s 150
say wave12 11025 16 "Oh no!" -v en-us+m3 -p 35 -s 110

# wave2, a cough twice: a burst of breath with a little voice in it.
noise cgh 0.24 pinknoise 0 highpass 300 lowpass 3200
tone cgv 0.20 sawtooth 140 -12 lowpass 900
mix cough1 "$tmp/cgh.wav" "$tmp/cgv.wav"
sx "$tmp/cough1.wav" "$tmp/cough2.wav" gain -4 speed 0.94
mixat cough "cough1 0.02" "cough2 0.36"
finish cough wave2 22050 8 1 0.78

# wave7, a sneeze: two rising breaths, "ah... ah...", then "choo".
held ah1 0.34 sawtooth "220:300" -4 0.08 0.06 lowpass 1300 highpass 250
held ah2 0.38 sawtooth "240:340" -2 0.08 0.05 lowpass 1400 highpass 250
noise ch 0.34 whitenoise 0 highpass 2200
held oo 0.30 sawtooth "260:190" -6 0.01 0.2 lowpass 500
mixat sneeze "ah1 0.02" "ah2 0.48" "ch 0.98" "oo 1.02"
finish sneeze wave7 22050 16 1 1.40

# wave6, snoring: a rattling in-breath and a soft out-breath, about 4.3 s,
# stored as MPEG Layer-3 inside a WAVE file.
held snin 1.90 brownnoise - 0 0.70 0.45 lowpass 650 tremolo 27 90
held snout 1.60 pinknoise - -13 0.35 0.90 highpass 200 lowpass 1400
mixat snore "snin 0.05" "snout 2.30"
sx "$tmp/snore.wav" -b 16 "$tmp/snore16.wav" rate -v 22050 pad 0 4.3 trim 0 4.3 gain -n -1
sx "$tmp/snore16.wav" -C 32 "$tmp/snore.mp3"
python3 - "$tmp/snore.mp3" "$(soxi -s "$tmp/snore16.wav")" "$out/wave6.wav" <<'PY'
# Wraps CBR MPEG Layer-3 frames in a WAVE file: format tag 0x0055 with the
# MPEGLAYER3WAVEFORMAT extra bytes, a fact chunk with the sample count, and the
# frames (no ID3 tags, no Xing/Info frame) as the data chunk.
import struct
import sys

src, samples, dst = sys.argv[1], int(sys.argv[2]), sys.argv[3]
mp3 = open(src, "rb").read()
pos = 0
if mp3[:3] == b"ID3":
    size = (mp3[6] << 21) | (mp3[7] << 14) | (mp3[8] << 7) | mp3[9]
    pos = 10 + size + (10 if mp3[5] & 0x10 else 0)

KBPS = {True: [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320],   # MPEG-1
        False: [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160]}      # MPEG-2 and 2.5
RATES = {3: (44100, 48000, 32000), 2: (22050, 24000, 16000), 0: (11025, 12000, 8000)}
frames, shape = [], None
while pos + 4 <= len(mp3) and mp3[pos:pos + 3] != b"TAG":
    h = int.from_bytes(mp3[pos:pos + 4], "big")
    version, layer = (h >> 19) & 3, (h >> 17) & 3
    bri, sri, padding, mode = (h >> 12) & 15, (h >> 10) & 3, (h >> 9) & 1, (h >> 6) & 3
    if h >> 21 != 0x7FF or layer != 1 or version == 1 or bri in (0, 15) or sri == 3:
        sys.exit(f"make_sounds: no Layer-3 frame at byte {pos} of {src}")
    mpeg1 = version == 3
    kbps, rate = KBPS[mpeg1][bri], RATES[version][sri]
    base = (144000 if mpeg1 else 72000) * kbps // rate
    frame = mp3[pos:pos + base + padding]
    side = (17 if mode == 3 else 32) if mpeg1 else (9 if mode == 3 else 17)
    if frame[4 + side:8 + side] not in (b"Xing", b"Info"):
        if shape not in (None, (kbps, rate, mode, base)):
            sys.exit("make_sounds: the MP3 stream is not constant bit rate")
        shape = (kbps, rate, mode, base)
        frames.append(frame)
    pos += len(frame)
if not frames:
    sys.exit(f"make_sounds: no MP3 frames in {src}")

kbps, rate, mode, base = shape
channels = 1 if mode == 3 else 2
data = b"".join(frames)
# WAVEFORMATEX (cbSize 12) + wID MPEG, fdwFlags ISO padding, nBlockSize,
# nFramesPerBlock 1, nCodecDelay unknown.
fmt = struct.pack("<HHIIHHH", 0x0055, channels, rate, kbps * 1000 // 8, 1, 0, 12)
fmt += struct.pack("<HIHHH", 1, 0, base, 1, 0)
fact = struct.pack("<I", samples)

def chunk(tag, body):
    return tag + struct.pack("<I", len(body)) + body + (b"\0" if len(body) % 2 else b"")

body = b"WAVE" + chunk(b"fmt ", fmt) + chunk(b"fact", fact) + chunk(b"data", data)
with open(dst, "wb") as f:
    f.write(b"RIFF" + struct.pack("<I", len(body)) + body)
print(f"wave6: MPEG Layer-3 {kbps} kbps {rate} Hz, {len(frames)} frames, {samples} samples")
PY

# ---- the resource file and a check of what was written --------------------------

names=(cribcard entered go placecard points roundover turn turnnew winner wrong
       wave1 wave2 wave3 wave4 wave5 wave6 wave7 wave8 wave9 wave10 wave11 wave12)
qrc=$(dirname "$out")/sounds.qrc
rel=$(basename "$out")
{
    echo '<!DOCTYPE RCC>'
    echo '<!-- The built-in sound clips, each under :/sounds/<name>; tools/make_sounds.sh writes this file. -->'
    echo '<RCC version="1.0">'
    echo '<qresource prefix="/">'
    for n in "${names[@]}"; do echo "    <file alias=\"sounds/$n\">$rel/$n.wav</file>"; done
    echo '</qresource>'
    echo '</RCC>'
} >"$qrc"

printf '%-10s %8s %5s %4s %3s %6s\n' clip bytes rate bits ch secs
for n in "${names[@]}"; do
    f=$out/$n.wav
    if [ "$n" = wave6 ]; then
        printf '%-10s %8s %s\n' "$n" "$(stat -c %s "$f")" "MPEG Layer-3 in WAVE"
        continue
    fi
    printf '%-10s %8s %5s %4s %3s %6s\n' "$n" "$(stat -c %s "$f")" "$(soxi -r "$f")" "$(soxi -b "$f")" \
        "$(soxi -c "$f")" "$(soxi -D "$f")"
    case $n in
    wave*)
        awk -v d="$(soxi -D "$f")" 'BEGIN { exit !(d >= 0.3 && d <= 2.2) }' ||
            { echo "make_sounds: $n lasts $(soxi -D "$f") s, outside 0.3 to 2.2 s" >&2; exit 1; } ;;
    esac
done
echo "total $(du -cb "$out"/*.wav | tail -1 | cut -f1) bytes"
