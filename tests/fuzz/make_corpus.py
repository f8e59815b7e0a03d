#!/usr/bin/env python3
"""Writes the state fuzzer's seed and regression corpus into corpus/.

Each file is one byte choosing the fuzzer's device and whether one input sample is NaN (see
StateFuzzer.cpp), followed by a state
block laid out as the processor writes it: packed little-endian int32, float32 and one-byte flags.
Run it again after changing a case; the files are committed.
"""
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from state_block import block  # noqa: E402

DEVICES = {"44k/512": 0, "48k/256": 1, "8k/64": 2, "16k/128": 3, "22k/441": 4, "96k/1024": 5,
           "44k/1": 6, "192k/33": 7}
NAN_INPUT = 8


NAN = float("nan")
INF = math.inf
EVERY_FLOAT = ["inputGain", "outputGain", "gateThreshold", "gateHold", "drive", "tone", "preGain", "preLpf",
               "preHpf", "bass", "mid", "clarity", "crackle", "master", "lowCut", "highCut", "roomSize", "wet",
               "delayMs", "feedback", "dry"]
LONG_CYRILLIC_PATH = "/home/гитарист/" + "Импульсы кабинетов/" * 12 + "Мой любимый кабинет.wav"

CASES = {
    # real blocks, as the program writes them
    "default": ("44k/512", block()),
    "default-one-sample-blocks": ("44k/1", block()),
    "long-cyrillic-user-path": ("48k/256", block(cab=-1, path=LONG_CYRILLIC_PATH)),
    "all-channels": ("44k/512", block(inputChannel=-1, outputChannel=-1)),
    "all-channels-odd-blocks": ("192k/33", block(inputChannel=-1, reverbBypassed=0, delayBypassed=0)),
    "length-0": ("96k/1024", block(irLength=0, cab=7)),
    "filters-on": ("44k/512", block(filtersOn=1)),
    "cabinet-5": ("44k/512", block(cab=5, currentSlot=4)),
    "every-pedal-on": ("48k/256", block(reverbBypassed=0, delayBypassed=0, filtersOn=1, secondStage=0)),
    # cut-filter corners at or above half the sample rate
    "filters-on-8k": ("8k/64", block(filtersOn=1)),
    "filters-on-16k": ("16k/128", block(filtersOn=1, highCut=16000.0)),
    "filters-on-22k": ("22k/441", block(filtersOn=1, highCut=16000.0)),
    # values no knob can make
    "preamp-master-1e37": ("44k/512", block(master=1e37)),
    "preamp-master-1e6": ("44k/512", block(master=1e6)),
    "preamp-gain-1e30": ("44k/512", block(preGain=1e30)),
    "nan-everywhere": ("44k/512", block(**{name: NAN for name in EVERY_FLOAT})),
    "inf-everywhere": ("48k/256", block(**{name: INF for name in EVERY_FLOAT})),
    "negative-inf-everywhere": ("8k/64", block(filtersOn=1, **{name: -INF for name in EVERY_FLOAT})),
    "huge-gains": ("44k/512", block(inputGain=3e38, outputGain=3e38)),
    "indices-out-of-range": ("44k/512", block(currentSlot=99, inputChannel=7, outputChannel=-5, cab=42)),
    "negative-indices": ("44k/512", block(currentSlot=-3, inputChannel=-9, cab=-7, irLength=-1)),
    "huge-ir-length": ("44k/512", block(irLength=2**31 - 1, cab=11)),
    "filter-corners-reversed": ("44k/512", block(filtersOn=1, lowCut=20000.0, highCut=5.0)),
    "filter-corners-zero": ("16k/128", block(filtersOn=1, lowCut=0.0, highCut=0.0, preLpf=0.0, preHpf=0.0)),
    "delay-extremes": ("44k/512", block(delayBypassed=0, delayMs=1e9, feedback=50.0, dry=-4.0)),
    # one input sample that is not a number, with the preamplifier on and off
    "nan-input": ("44k/512+nan", block()),
    "nan-input-preamp-off": ("44k/512+nan", block(preBypassed=1)),
    "nan-input-all-channels-preamp-off": ("48k/256+nan", block(preBypassed=1, inputChannel=-1)),
    # damaged or unusual blocks
    "empty-path": ("44k/512", block(cab=-1, path="")),
    "path-with-zero-byte": ("44k/512", block(cab=-1, path="/tmp/a\0b.wav")),
    "path-longer-than-data": ("44k/512", block(cab=-1, path="/tmp/x.wav", pathLength=0xFFFFFFFF)),
    "path-not-utf8": ("44k/512", block(cab=-1, path="/tmp/x.wav")[:86] + b"\x05\x00\x00\x00\xff\xfe\xc0\x80\x2f"),
    "path-names-a-directory": ("44k/512", block(cab=-1, path="/tmp")),
    "ends-after-selected-cab": ("44k/512", block(cab=-1)[:86]),
    "tag-and-one-byte": ("44k/512", block()[:5]),
    "tag-only": ("44k/512", block()[:4]),
    "big-endian-tag": ("44k/512", b"\x00\x00\x00\xe4" + block()[4:]),
    "trailing-bytes": ("44k/512", block() + b"\xff" * 64),
    "no-block": ("44k/512", b""),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    corpus = os.path.join(here, "corpus")
    os.makedirs(corpus, exist_ok=True)
    for name in os.listdir(corpus):
        os.remove(os.path.join(corpus, name))
    for name, (device, data) in CASES.items():
        with open(os.path.join(corpus, name), "wb") as f:
            rate_and_block, _, nan = device.partition("+")
            f.write(bytes([DEVICES[rate_and_block] | (NAN_INPUT if nan else 0)]) + data)


if __name__ == "__main__":
    main()
