"""The processor's state block, built field by field for the fuzzer's corpus and the smoke test.

Packed little-endian int32, float32 and one-byte flags, in the order the processor writes them;
the user impulse path (a uint32 byte count and UTF-8 text) is present only when the cabinet is -1.
"""
import struct

BASE64_TABLE = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"


def default_fields():
    return {
        "tag": 228, "inputGain": 1.0, "outputGain": 1.0, "currentSlot": 0, "inputChannel": 1, "outputChannel": -1,
        "gateThreshold": 0.0006, "gateBypassed": 0, "gateHold": 0.1,
        "drive": 0.2, "tone": 25.0, "overdriveBypassed": 0,
        "preGain": 0.5, "preLpf": 1250.0, "preHpf": 600.0, "bass": 0.77, "mid": 0.325, "clarity": 0.7,
        "crackle": 0.85, "master": 1.0, "preBypassed": 0, "secondStage": 1,
        "irLength": 1024, "cab": 0, "path": None, "pathLength": None,
        "filtersOn": 0, "lowCut": 300.0, "highCut": 6000.0, "powerBypassed": 0,
        "reverbBypassed": 1, "roomSize": 0.5, "wet": 0.33,
        "delayBypassed": 1, "delayMs": 200.0, "feedback": 0.7, "dry": 0.7,
    }


def block(**changes):
    """A whole block: the new processor's values with the given fields changed."""
    f = default_fields()
    unknown = set(changes) - set(f)
    if unknown:
        raise KeyError(f"no such field: {sorted(unknown)}")
    f.update(changes)
    out = struct.pack("<iffiii", f["tag"], f["inputGain"], f["outputGain"], f["currentSlot"],
                      f["inputChannel"], f["outputChannel"])
    out += struct.pack("<fBf", f["gateThreshold"], f["gateBypassed"], f["gateHold"])
    out += struct.pack("<ffB", f["drive"], f["tone"], f["overdriveBypassed"])
    out += struct.pack("<8fBBxx", f["preGain"], f["preLpf"], f["preHpf"], f["bass"], f["mid"], f["clarity"],
                       f["crackle"], f["master"], f["preBypassed"], f["secondStage"])
    out += struct.pack("<ii", f["irLength"], f["cab"])
    if f["cab"] == -1:
        path = (f["path"] or "").encode("utf-8")
        length = len(path) if f["pathLength"] is None else f["pathLength"]
        out += struct.pack("<I", length) + path
    out += struct.pack("<BffB", f["filtersOn"], f["lowCut"], f["highCut"], f["powerBypassed"])
    out += struct.pack("<Bff", f["reverbBypassed"], f["roomSize"], f["wet"])
    out += struct.pack("<Bfff", f["delayBypassed"], f["delayMs"], f["feedback"], f["dry"])
    return out


def to_juce_base64(data):
    """JUCE's MemoryBlock::toBase64Encoding: the byte count, a dot, then six bits per character
    taken from the lowest bits up, in JUCE's own alphabet (the settings file's form)."""
    bits = int.from_bytes(data, "little")
    chars = (len(data) * 8 + 5) // 6
    return f"{len(data)}." + "".join(BASE64_TABLE[(bits >> (6 * i)) & 63] for i in range(chars))
