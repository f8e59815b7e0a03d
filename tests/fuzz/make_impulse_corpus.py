#!/usr/bin/env python3
"""Writes the impulse fuzzer's seed and regression corpus into impulse-corpus/.

Each file is one byte choosing the fuzzer's device, way in and options (see ImpulseFuzzer.cpp),
followed by the bytes of a WAV file: well-formed ones of every accepted encoding, and the
damaged ones that once crashed the program, hung it, or left its output NaN for good.
Run it again after changing a case; the files are committed.
"""
import math
import os
import struct

DEVICES = {"44k/512": 0, "48k/256": 1, "8k/64": 2, "16k/128": 3, "22k/441": 4, "96k/1024": 5,
           "44k/32": 6, "192k/33": 7}
WAYS = {"state": 0, "drop": 8, "button": 16}
LONG_BLOCKS = 32
ALL_CHANNELS = 64
WHOLE = 128

PCM, FLOAT, EXTENSIBLE = 1, 3, 0xFFFE
GUID_TAIL = bytes([0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71])


def response(channels, frames):
    """A decaying burst, something shaped like a cabinet response, in -1..1."""
    return [[math.sin(0.7 * i + c) * math.exp(-6.0 * i / frames) for c in range(channels)]
            for i in range(frames)]


def encode(frames, bits, is_float):
    out = bytearray()
    for frame in frames:
        for x in frame:
            if is_float:
                out += struct.pack("<f" if bits == 32 else "<d", x)
            else:
                value = int(round(max(-1.0, min(1.0, x)) * (2 ** (bits - 1) - 1)))
                out += (value + 128).to_bytes(1, "little") if bits == 8 else value.to_bytes(bits // 8, "little", signed=True)
    return bytes(out)


def fmt_chunk(tag, channels, rate, bits, sub_format=1, bytes_per_second=None, block_align=None):
    align = block_align if block_align is not None else channels * bits // 8
    per_second = bytes_per_second if bytes_per_second is not None else rate * align
    body = struct.pack("<HHIIHH", tag, channels & 0xFFFF, rate, per_second & 0xFFFFFFFF, align & 0xFFFF, bits & 0xFFFF)
    if tag == EXTENSIBLE:
        body += struct.pack("<HHII", 22, bits & 0xFFFF, 0, sub_format) + GUID_TAIL
    return chunk(b"fmt ", body)


def chunk(name, body, declared=None):
    size = len(body) if declared is None else declared
    return name + struct.pack("<I", size) + body + (b"\0" if len(body) % 2 else b"")


def riff(*chunks):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def wav(tag=PCM, channels=1, rate=44100, bits=16, frames=300, sub_format=1, extra=b""):
    is_float = tag == FLOAT or (tag == EXTENSIBLE and sub_format == 3)
    data = encode(response(channels, frames), bits, is_float)
    return riff(fmt_chunk(tag, channels, rate, bits, sub_format), extra, chunk(b"data", data))


def float_with(value, channels=1, channel=0):
    frames = response(channels, 200)
    frames[100][channel] = value
    return riff(fmt_chunk(FLOAT, channels, 44100, 32), chunk(b"data", encode(frames, 32, True)))


def huge_channel_count():
    return riff(fmt_chunk(EXTENSIBLE, 0xFFFF, 44100, 0xFFFF, bytes_per_second=44100 * 4, block_align=4),
                chunk(b"data", b"\x11" * 1024))


def with_chunk_claiming(name, declared, body):
    return riff(fmt_chunk(PCM, 1, 44100, 16), chunk(name, body, declared),
                chunk(b"data", encode(response(1, 64), 16, False)))


def rf64(tag=PCM, channels=1, rate=44100, bits=16, frames=300, declared_data=None):
    """An RF64 file: its RIFF and data sizes 0xFFFFFFFF, the true ones in a ds64 chunk first."""
    data = encode(response(channels, frames), bits, tag == FLOAT)
    declared = len(data) if declared_data is None else declared_data
    rest = fmt_chunk(tag, channels, rate, bits) + b"data" + struct.pack("<I", 0xFFFFFFFF) + data
    ds64 = chunk(b"ds64", struct.pack("<QQQI", 4 + 36 + len(rest), declared, frames, 0))
    return b"RF64" + struct.pack("<I", 0xFFFFFFFF) + b"WAVE" + ds64 + rest


def cut_inside_chunk_after_data(name, declared, held):
    """A whole file whose last chunk, after the data, declares more bytes than the file holds."""
    return riff_covering(wav()[12:] + name + struct.pack("<I", declared) + held)


def piped(data_chunk_size=0xFFFFFFFF):
    """As a tool writing to a pipe leaves it: neither the RIFF nor the data size filled in."""
    whole = wav(channels=2, extra=chunk(b"LIST", b"INFO" + chunk(b"ISFT", b"Lavf\0")))
    at = whole.index(b"data")
    return b"RIFF\xff\xff\xff\xff" + whole[8:at + 4] + struct.pack("<I", data_chunk_size) + whole[at + 8:]


def ambisonic(channels=16, frames=100):
    """Ambisonic B-format: WAVE_FORMAT_EXTENSIBLE with its own sub-format, integer PCM to JUCE."""
    whole = wav(tag=EXTENSIBLE, channels=channels, bits=24, frames=frames)
    guid = bytes([0x01, 0x00, 0x00, 0x00, 0x21, 0x07, 0xD3, 0x11, 0x86, 0x44, 0xC8, 0xC1, 0xCA, 0x00, 0x00, 0x00])
    return whole[:44] + guid + whole[60:]


def riff_covering(body):
    """A RIFF chunk whose size covers every byte given, as a recorder that pre-allocated writes it."""
    return b"RIFF" + struct.pack("<I", len(body) + 4) + b"WAVE" + body


def tiny_chunks(count):
    return b"".join(chunk(b"JUNK", b"\0\0") for _ in range(count))


def cut_short(missing, channels=2, bits=24, frames=300):
    """A recording whose data chunk declares more bytes than the file holds."""
    data = encode(response(channels, frames), bits, False)
    whole = riff(fmt_chunk(PCM, channels, 44100, bits), chunk(b"data", data))
    return whole[:len(whole) - missing - len(data) % 2]


SMPL_BODY = bytes(28) + struct.pack("<I", 25_000_000) + bytes(28)

CASES = {
    # every accepted encoding, well formed
    "int8-mono": ("44k/512", "state", wav(bits=8)),
    "int16-stereo": ("48k/256", "drop", wav(channels=2, bits=16, rate=48000)),
    "int24-mono-whole": ("44k/512", "button", wav(bits=24, frames=800), WHOLE),
    "int32-stereo-all-channels": ("44k/512", "state", wav(channels=2, bits=32), ALL_CHANNELS),
    "float32-stereo": ("96k/1024", "drop", wav(tag=FLOAT, channels=2, bits=32, rate=96000)),
    "float64-mono": ("44k/512", "state", wav(tag=FLOAT, bits=64)),
    "extensible-int24-8-channels": ("44k/512", "drop", wav(tag=EXTENSIBLE, channels=8, bits=24, frames=100)),
    "extensible-float32-mono-8k": ("8k/64", "button", wav(tag=EXTENSIBLE, bits=32, sub_format=3, rate=8000)),
    "int16-768k-on-8k-device": ("8k/64", "state", wav(rate=768000, frames=1500), WHOLE),
    "int16-8k-on-192k-device": ("192k/33", "drop", wav(rate=8000, frames=200), WHOLE | ALL_CHANNELS),
    "with-list-and-honest-smpl": ("44k/512", "state", wav(extra=chunk(b"LIST", b"INFOISFT" + bytes(9)) + chunk(b"smpl", bytes(60)))),
    "long-blocks-while-cross-fading": ("44k/32", "drop", wav(channels=2, bits=24, frames=1000), LONG_BLOCKS | ALL_CHANNELS),
    "long-blocks-state": ("22k/441", "state", wav(bits=16, frames=500), LONG_BLOCKS),
    # the files that once broke the program
    "huge-channel-count": ("44k/512", "state", huge_channel_count()),
    "huge-channel-count-drop": ("48k/256", "drop", huge_channel_count()),
    "smpl-claiming-600MB": ("44k/512", "state", with_chunk_claiming(b"smpl", 600 << 20, SMPL_BODY)),
    "smpl-claiming-600MB-button": ("44k/512", "button", with_chunk_claiming(b"smpl", 600 << 20, SMPL_BODY)),
    "bext-claiming-3GB": ("44k/512", "drop", with_chunk_claiming(b"bext", 3_000_000_000, bytes(16))),
    "nan-sample": ("44k/512", "state", float_with(float("nan"))),
    "inf-sample-drop": ("48k/256", "drop", float_with(float("inf"), channels=2, channel=1)),
    "float-near-largest": ("48k/256", "state", riff(fmt_chunk(FLOAT, 1, 48000, 32),
                                                     chunk(b"data", encode([[3.0e38 * f[0]] for f in response(1, 300)], 32, True))), WHOLE),
    # damaged in other ways
    "data-cut-short": ("44k/512", "drop", wav()[:-100]),
    "two-data-chunks": ("44k/512", "state", wav(extra=chunk(b"data", bytes(8)))),
    "riff-size-too-large": ("44k/512", "state", b"RIFF\xff\xff\xff\xff" + wav()[8:]),
    "twelve-bit": ("44k/512", "drop", riff(fmt_chunk(PCM, 1, 44100, 12, block_align=2), chunk(b"data", bytes(200)))),
    "rate-zero": ("44k/512", "state", wav(rate=0)),
    "no-data": ("44k/512", "state", riff(fmt_chunk(PCM, 1, 44100, 16))),
    # what JUCE played and the reader once refused, or took a second per megabyte to walk
    "rf64-int24-stereo": ("48k/256", "state", rf64(channels=2, bits=24, rate=48000)),
    "rf64-float32-cut-short-whole": ("44k/512", "drop", rf64(tag=FLOAT, bits=32, declared_data=4 * 900), WHOLE),
    "data-cut-mid-frame": ("44k/512", "button", cut_short(301)),
    "data-declares-4GB": ("44k/512", "state", cut_short(0)[:40] + struct.pack("<I", 0xFFFFFFF0) + cut_short(0)[44:]),
    "zero-tail": ("44k/512", "state", riff_covering(wav()[12:] + bytes(2048))),
    "tiny-chunks-after-data": ("48k/256", "drop", riff_covering(wav()[12:] + tiny_chunks(200))),
    "tag-after-riff": ("44k/512", "button", wav() + b"TAG" + bytes(125)),
    "cut-inside-peak-chunk-after-data": ("44k/512", "drop", cut_inside_chunk_after_data(b"levl", 129, bytes([1, 0, 0, 0, 2]) + bytes(123))),
    "id3-chunk-claiming-3GB-after-data": ("48k/256", "state", cut_inside_chunk_after_data(b"id3 ", 3_000_000_000, b"ID3\x03" + bytes(60))),
    "piped-sizes-unset": ("44k/512", "button", piped()),
    "rf64-ds64-too-short": ("44k/512", "state", rf64()[:16] + struct.pack("<I", 24) + rf64()[20:]),
    "rf64-without-ds64": ("44k/512", "drop", b"RF64" + wav()[4:]),
    "tiny-chunks-before-data": ("44k/512", "state", riff(fmt_chunk(PCM, 1, 44100, 16), tiny_chunks(200),
                                                          chunk(b"data", encode(response(1, 64), 16, False)))),
    # what JUCE played and the reader refused until it read them the same way
    "riff-size-inside-data-header": ("44k/512", "drop", b"RIFF" + struct.pack("<I", 32) + wav()[8:]),
    "second-data-after-riff-end": ("44k/512", "state", wav() + chunk(b"data", encode(response(1, 100), 16, False))),
    "int24-16-channels": ("48k/256", "button", wav(channels=16, bits=24, rate=48000, frames=60)),
    "ambisonic-16-channels": ("44k/512", "state", ambisonic(frames=60), ALL_CHANNELS),
    "extensible-float32-64-channels": ("44k/512", "drop", wav(tag=EXTENSIBLE, channels=64, bits=32, sub_format=3, frames=12)),
    "int16-65-channels": ("44k/512", "state", wav(channels=65, frames=32)),
    "rate-4k": ("44k/512", "drop", wav(rate=4000)),
    "rate-1MHz": ("44k/512", "button", wav(rate=1000000)),
    "text": ("44k/512", "drop", b"not a sound at all"),
    "empty": ("44k/512", "state", b""),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    corpus = os.path.join(here, "impulse-corpus")
    os.makedirs(corpus, exist_ok=True)
    for name in os.listdir(corpus):
        os.remove(os.path.join(corpus, name))
    for name, case in CASES.items():
        device, way, data = case[:3]
        flags = case[3] if len(case) > 3 else 0
        with open(os.path.join(corpus, name), "wb") as f:
            f.write(bytes([DEVICES[device] | WAYS[way] | flags]) + data)


if __name__ == "__main__":
    main()
