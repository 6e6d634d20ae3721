#!/usr/bin/env python3
"""Writes the two model button files, vt12x.rcb and vt16x.rcb, into the folder given (default: this one).

Each button of a remote sends six code bytes: a command byte and its complement, then the remote's address
and its complement, then the remote's protocol byte and model byte. The command bytes come from a
multiplication by an odd number modulo 256, so every button of a remote has its own code. The [Control]
blocks hold the remote's IR protocol settings; the StandardMode bytes that the service fills in itself from
the Play and media buttons are written here with the same values, so the file reads consistently.
"""
import os
import sys

BUTTONS = [
    "Menu", "Zoom", "Web", "Mute", "Play", "Stop", "Pause", "Eject", "SkipBackwards", "SkipForwards",
    "PrevTrack", "NextTrack", "VolumeUp", "VolumeDown", "Button0", "Button1", "Button2", "Button3", "Button4",
    "Button5", "Button6", "Button7", "Button8", "Button9", "Enter", "ShiftLock", "AppMenu", "Cancel", "Reload",
    "Home", "Print", "PageUp", "PageDown", "SaveAs", "Back", "Forward", "ScrollUp", "ScrollDown", "ScrollLeft",
    "ScrollRight", "MouseLock", "MouseLClick", "MouseUp", "MouseRClick", "MouseLeft", "MouseDown", "MouseRight",
    "Select", "Tab",
]

NORMAL, MOUSE, REPEAT, EVERY = 0x01, 0x04, 0x10, 0x20
MASKS = {
    "Mute": EVERY, "MouseLock": EVERY,
    "VolumeUp": NORMAL | REPEAT, "VolumeDown": NORMAL | REPEAT,
    "ScrollUp": NORMAL | REPEAT, "ScrollDown": NORMAL | REPEAT,
    "ScrollLeft": NORMAL | REPEAT, "ScrollRight": NORMAL | REPEAT,
    "MouseLClick": MOUSE, "MouseRClick": MOUSE,
    "MouseUp": MOUSE | REPEAT, "MouseDown": MOUSE | REPEAT,
    "MouseLeft": MOUSE | REPEAT, "MouseRight": MOUSE | REPEAT,
}
MEDIA = ["Play", "NextTrack", "PrevTrack", "SkipForwards", "SkipBackwards", "VolumeUp", "VolumeDown", "Stop",
         "Pause"]

REMOTES = {
    "vt12x.rcb": dict(model="VT-12X", address=0x12, model_byte=0x01, step=0x1D, offset=0x11),
    "vt16x.rcb": dict(model="VT-16X", address=0x16, model_byte=0x02, step=0x35, offset=0x42),
}


def codes(r):
    out = {}
    for i, name in enumerate(BUTTONS):
        cmd = (i * r["step"] + r["offset"]) & 0xFF
        out[name] = [cmd, cmd ^ 0xFF, r["address"], r["address"] ^ 0xFF, 0x30, r["model_byte"]]
    return out


def hexs(data):
    return "".join("%02X" % b for b in data)


def write(folder, file_name, r):
    c = codes(r)
    standard = [0x02, 0x00, 0x6C, 0x01, 0x00] + c["Play"][2:6]
    for name in MEDIA:
        standard += [c[name][1], c[name][0]]
    standard += [0x00]
    assert len(standard) == 28
    remote = [0x01, 0x04, r["address"], r["address"] ^ 0xFF, 0x30, r["model_byte"], 0x6C, 0x03, 0x08, 0x2C]
    remote += [0x00] * (46 - len(remote))
    lines = [
        "[Control]",
        "Make=Vantorel",
        "Model=" + r["model"],
        "Description=Vantorel %s IR remote, 49 keys" % r["model"],
        "StandardMode=" + hexs(standard),
        "RemoteMode=" + hexs(remote),
        "",
        "[Mapping]",
    ]
    for name in BUTTONS:
        lines.append("%s=%02X06%s" % (name, MASKS.get(name, NORMAL), hexs(c[name])))
    with open(os.path.join(folder, file_name), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for file_name, r in REMOTES.items():
        write(folder, file_name, r)


if __name__ == "__main__":
    main()
