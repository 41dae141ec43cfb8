#!/usr/bin/env python3
"""Writes the reply fuzzer's seed corpus: one file per exchange, each a run
of OSC datagrams, every datagram preceded by its length (2 bytes, little-endian).
Run from anywhere: python3 tests/fuzz/make_seeds.py"""

import os
import struct

ADDRESS = "/juce/rotaryknob"
HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")


def pad(b):
    return b + b"\0" * (4 - len(b) % 4)


def osc(address, *args):
    tags, data = ",", b""
    for a in args:
        if isinstance(a, bytes):
            tags += "b"
            data += struct.pack(">i", len(a)) + a + b"\0" * ((4 - len(a) % 4) % 4)
        elif isinstance(a, str):
            tags += "s"
            data += pad(a.encode())
        elif isinstance(a, float):
            tags += "f"
            data += struct.pack(">f", a)
        else:
            tags += "i"
            data += struct.pack(">i", a)
    return pad(address.encode()) + pad(tags.encode()) + data


def reply(letters, *args):
    return osc(ADDRESS, ord(letters[0]), ord(letters[1]), *args)


def block(*words, raw=b""):
    return osc(ADDRESS, struct.pack("<%di" % len(words), *words) + raw)


def floats(*values):
    return struct.pack("<%df" % len(values), *values)


def run(*datagrams):
    return b"".join(struct.pack("<H", len(d)) + d for d in datagrams)


# No unit is chosen in the fuzzer: replies that name a unit carry the empty address.
seeds = {
    "sc": run(reply("SC", 1, 2), reply("SC", 3, 0)),
    "ot": run(reply("OT", 1200.0, 2400.0, 5000.0, -20.0, 2, 4, 3, 100, 200, 300)),
    "ok": run(reply("OK")),
    "il-cl": run(reply("IL", -30.0), reply("CL")),
    "va": run(reply("VA", *([167772.16] * 10 + [1677721.6] * 10), "")),
    "gn-aa-bp-mt-cs": run(reply("GN", -12.0, ""), reply("AA", 1, ""), reply("BP", 0, ""),
                          reply("MT", 1, ""), reply("CS", 5, "")),
    "48-vr-un": run(reply("48", 1), reply("VR", "1000203"), reply("UN", "Stage")),
    "lv": run(reply("LV", 1, -3.0), reply("LV", 2, -4.0), reply("LV", 7, 2.0)),
    "rf": run(reply("RF")),
    "result-mn": run(block(170, 3, 1400), block(raw=bytes(range(256)) * 4), block(raw=bytes(480)),
                     block(187), reply("MN", 5)),
    "result-all": run(block(170, 11, 1400), block(raw=bytes(1024)), block(85), block(170, 12, 1400),
                      block(raw=bytes(1024)), block(187), reply("MN", 13)),
    "reg-rk": run(block(17), block(0, 0, 0, 0x3F000000, 0, 0, 0, 0, 0, 60, 150, 0, 5, 0), block(85), reply("RK")),
    "despoint-rk": run(block(102), block(4, raw=floats(13.0, 688.0, 5.0, 300.0, 500.0, 688.0, 112.0, 100.0, 120.0, 112.0)),
                       block(85), reply("RK")),
    "tables": run(block(34), block(raw=bytes(864)), block(51), block(raw=bytes(1024)), block(119),
                  block(raw=bytes(100)), block(136), block(raw=bytes(100)), block(85)),
    "markers": run(block(204), block(raw=bytes(12)), block(5, 6, 7), block(99), block(85)),
    "bundle": run(b"#bundle\0" + struct.pack(">q", 1) + struct.pack(">i", 28) + reply("OK")),
    "other-address": run(osc("/juce/other", ord("O"), ord("K")), osc("/juce/*", ord("O"), ord("K"))),
    # Found before: an address of wildcards that the framework's pattern
    # matching compares for ever, and an address whose UTF-8 is cut short.
    "wildcards": run(osc("/juce/" + "*" * 89 + ")*nob", ord("O"))),
    "cut-utf8": run(b"/j\xae\xaf\xcc\0\0\0"),
    "trace-flood": run(*[block(170, n, 4) for n in (13, 14, 99, 10000, 0, -1)], block(raw=bytes(16)), block(187)),
    "despoint-empty": run(block(102), block(85), reply("RK")),
}

os.makedirs(CORPUS, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(CORPUS, name), "wb") as f:
        f.write(data)
print("wrote %d seeds to %s" % (len(seeds), CORPUS))
