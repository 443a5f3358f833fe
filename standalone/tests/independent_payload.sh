#!/usr/bin/env bash
# The payload of a standalone player through tools independent of the
# program (openssl, Python's zlib and base64):
#   independent_payload.sh decode EXE            writes the carried text (layer P)
#   independent_payload.sh attach PLAYER TEXT OUT  OUT := PLAYER + TEXT's payload + trailer
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
key_hex=$(python3 -c '
m = "{E7F02D95-A61E-4B38-8D0F-3C2A95E1B476}".encode("utf-16-le")[:32]
print(b"".join(m[i:i + 4][::-1] for i in range(0, 32, 4)).hex())')
marker=05a1ab9fa8edc34589f4369315a947eb
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

case $1 in
decode)
    python3 - "$2" "$marker" "$work" <<'PY'
import base64, struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[-24:-8].hex() == sys.argv[2], "no trailer"
offset, size = struct.unpack("<ii", data[-8:])
inner = zlib.decompress(data[offset:offset + size])
(n,) = struct.unpack("<i", inner[:4])
a = base64.b64decode(inner[4:4 + n].split(b"\0")[0].replace(b"\r\n", b""))
(length,) = struct.unpack("<i", a[:4])
open(sys.argv[3] + "/length", "w").write(str(length))
open(sys.argv[3] + "/blocks", "wb").write(a[4:])
PY
    openssl enc -d -aes-256-ecb -nopad -K "$key_hex" -in "$work/blocks" -out "$work/plain"
    head -c "$(cat "$work/length")" "$work/plain"
    ;;
attach)
    text=$(realpath "$3")
    (cd "$work" && bash "$here/data/make_golden.sh" payload "$text")
    python3 - "$2" "$work/payload.z" "$4" "$marker" <<'PY'
import os, shutil, struct, sys
player, z, out, marker = sys.argv[1:]
shutil.copyfile(player, out)
shutil.copymode(player, out)
payload = open(z, "rb").read()
with open(out, "ab") as f:
    f.write(payload + bytes.fromhex(marker) + struct.pack("<ii", os.path.getsize(player), len(payload)))
PY
    ;;
esac
