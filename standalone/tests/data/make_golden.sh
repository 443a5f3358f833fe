#!/usr/bin/env bash
# Makes the payload fixtures with tools independent of the program: openssl
# for AES-256-ECB, Python's zlib and base64 for the other layers.
#   bash make_golden.sh NAME TEXT-FILE   writes NAME.p, NAME.a, NAME.t, NAME.z
# TEXT-FILE holds layer P as it stands (Windows-1252 bytes).
set -euo pipefail
name=$1 text=$2
key_text='{E7F02D95-A61E-4B38-8D0F-3C2A95E1B476}'

# The key material is the key text's first 32 UTF-16LE bytes; the cipher
# reads it as little-endian words, so every 4-byte word is reversed.
key_hex=$(python3 -c '
import sys
m = sys.argv[1].encode("utf-16-le")[:min(32, len(sys.argv[1]))].ljust(32, b"\0")
print(b"".join(m[i:i + 4][::-1] for i in range(0, 32, 4)).hex())' "$key_text")

cp "$text" "$name.p"
python3 - "$name.p" "$name.padded" "$name.a" <<'PY'
import struct, sys
p = open(sys.argv[1], "rb").read()
open(sys.argv[2], "wb").write(p + b"\0" * (-len(p) % 16))
open(sys.argv[3], "wb").write(struct.pack("<i", len(p)))
PY
openssl enc -aes-256-ecb -nopad -K "$key_hex" -in "$name.padded" >> "$name.a"
rm "$name.padded"
python3 - "$name.a" "$name.t" "$name.z" <<'PY'
import base64, struct, sys, zlib
b = base64.b64encode(open(sys.argv[1], "rb").read())
t = b"".join(b[i:i + 64] + b"\r\n" for i in range(0, len(b), 64)) + b"\0"
open(sys.argv[2], "wb").write(t)
open(sys.argv[3], "wb").write(zlib.compress(struct.pack("<i", len(t)) + t, 9))
PY
