#!/usr/bin/python3
"""Draws the 8 tray icons of the panel (16 x 16, one animation cycle) into
src/win32/res/tray0.ico .. tray7.ico.

The icon is the panel in small: a green key with a silver mouse on it; a lime
spark walks once around the key over the 8 frames. Run from anywhere:
    /usr/bin/python3 tools/icons/tray_icons.py   (needs python3-pil)
"""
import math
import os

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "src", "platform", "win32", "res")
SCALE = 8          # drawn at 128 x 128, reduced to 16 x 16
SIZE = 16 * SCALE

GREEN = (0, 128, 0, 255)
DARK = (0, 64, 0, 255)
SILVER = (192, 192, 192, 255)
WHITE = (255, 255, 255, 255)
LIME = (0, 255, 0, 255)
YELLOW = (255, 255, 0, 255)


def frame(i):
    img = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    s = SCALE
    # the key: a rounded green square with a dark edge
    d.rounded_rectangle([1 * s, 1 * s, 15 * s - 1, 15 * s - 1], radius=3 * s, fill=GREEN, outline=DARK, width=s)
    # the mouse: a silver body with a white left button and a cable
    d.rounded_rectangle([5 * s, 5 * s, 11 * s - 1, 13 * s - 1], radius=3 * s, fill=SILVER, outline=DARK,
                        width=s // 2)
    d.pieslice([5 * s, 5 * s, 11 * s - 1, 10 * s], 180, 270, fill=WHITE)
    d.line([8 * s, 5 * s, 8 * s, 9 * s], fill=DARK, width=s // 2)
    d.line([8 * s, 5 * s, 8 * s, 3 * s], fill=SILVER, width=s)
    # the spark: one step of eight around the key
    angle = -math.pi / 2 + i * math.pi / 4
    cx, cy = 8 * s + 5.2 * s * math.cos(angle), 8 * s + 5.2 * s * math.sin(angle)
    r = 1.6 * s
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=LIME if i % 2 == 0 else YELLOW, outline=DARK, width=s // 3)
    return img.resize((16, 16), Image.LANCZOS)


def main():
    for i in range(8):
        path = os.path.join(OUT, "tray%d.ico" % i)
        frame(i).save(path, format="ICO", sizes=[(16, 16)])
        print(path)


if __name__ == "__main__":
    main()
