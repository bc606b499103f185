#!/usr/bin/python3
"""Draws the tray icon themes and the program icon.

Every picture is an SVG built here on a 32 x 32 grid and rendered with
rsvg-convert, once for the 16 x 16 strips (outlines one pixel wide) and once
for the 32 x 32 strips. A strip holds six pictures side by side: idle, error,
frames 0 to 3. The error picture is the idle one in grey with a red badge.

The program icon is theme 0's idle picture; app/kitemail.svg is written from
the same drawing (with finer outlines) and rendered to the hicolor sizes.

Run from anywhere:  /usr/bin/python3 src/desktop/res/tools/draw_icons.py
"""

import io
import math
import os
import subprocess
import sys

from PIL import Image

RES = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

INK = "#3b2a24"  # outline colour shared by every theme


class Pen:
    """Outline width for the size being drawn: one pixel at 16, 1.5 at 32."""

    def __init__(self, width):
        self.w = width
        # at tray size fine details only add noise, so some are left out
        self.small = width >= 2

    def s(self, fill, k=1.0):
        """Filled shape with an outline k times the usual width."""
        return (f'fill="{fill}" stroke="{INK}" stroke-width="{self.w * k:g}" '
                f'stroke-linejoin="round" stroke-linecap="round"')

    def line(self, k=1.0, colour=INK, width=None):
        """Open stroke, k times the outline width unless width is given."""
        w = self.w * k if width is None else width
        return (f'fill="none" stroke="{colour}" stroke-width="{w:g}" '
                f'stroke-linecap="round" stroke-linejoin="round"')


class OutlinePen(Pen):
    """First pass of a silhouette: every shape in ink, grown by the outline."""

    def s(self, fill, k=1.0):
        return (f'fill="{INK}" stroke="{INK}" stroke-width="{self.w * 2 * k:g}" '
                f'stroke-linejoin="round"')


class FillPen(Pen):
    """Second pass of a silhouette: the shapes' colours without outlines, so
    that only the outside edge of the figure is drawn."""

    def s(self, fill, k=1.0):
        return f'fill="{fill}" stroke="none"'


def silhouette(p, draw, *args):
    return draw(OutlinePen(p.w), *args) + draw(FillPen(p.w), *args)


def svg_doc(body, size=None, defs=""):
    dims = f'width="{size}" height="{size}" ' if size else ""
    return ('<svg xmlns="http://www.w3.org/2000/svg" ' + dims +
            'viewBox="0 0 32 32">\n' + (f"<defs>{defs}</defs>\n" if defs else "") +
            body + "\n</svg>\n")


def render(svg_text, size):
    """Renders SVG text to an RGBA image of size x size."""
    out = subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-f", "png"],
                         input=svg_text.encode(), stdout=subprocess.PIPE, check=True).stdout
    return Image.open(io.BytesIO(out)).convert("RGBA")


def pts(points):
    return " ".join(f"{x:g},{y:g}" for x, y in points)


# --------------------------------------------------------------------------
# Theme 0: the program's own picture, a letter carried by a kite.

def kite(p, dx, dy, angle, tail_phase):
    cx, cy = 24 + dx, 8 + dy
    top, right, bottom, left = (cx, cy - 7), (cx + 6, cy), (cx, cy + 9), (cx - 6, cy)
    if p.small:
        quads = [("#ff5a7a", [top, bottom, left]), ("#ffd23c", [top, right, bottom])]
    else:
        quads = [
            ("#ff6f91", [top, (cx, cy), left]),
            ("#ffd23c", [top, right, (cx, cy)]),
            ("#58c4ff", [left, (cx, cy), bottom]),
            ("#ff9a3c", [(cx, cy), right, bottom]),
        ]
    body = "".join(f'<polygon points="{pts(q)}" fill="{c}"/>' for c, q in quads)
    body += f'<polygon points="{pts([top, right, bottom, left])}" {p.s("none")}/>'
    if not p.small:
        body += (f'<path d="M{cx:g},{cy - 7:g} V{cy + 9:g} M{cx - 6:g},{cy:g} H{cx + 6:g}" '
                 f'{p.line(0.5)}/>')
    # the tail sways to one side or the other
    sway = 3 if tail_phase else -3
    bx, by = cx, cy + 9
    body += (f'<path d="M{bx:g},{by:g} q{sway:g},3 0,6 t0,6" {p.line(0.8)}/>')
    for k, (ox, oy) in enumerate([] if p.small else [(sway * 0.75, 3.2), (-sway * 0.2, 8.5)]):
        x, y = bx + ox, by + oy
        body += (f'<polygon points="{pts([(x - 1.8, y - 1.2), (x + 1.8, y + 1.2), (x + 1.8, y - 1.2), (x - 1.8, y + 1.2)])}" '
                 f'fill="{"#ff6f91" if k == 0 else "#58c4ff"}" stroke="{INK}" stroke-width="{p.w * 0.5:g}" '
                 f'stroke-linejoin="round"/>')
    return f'<g transform="rotate({angle:g} {cx:g} {cy:g})">{body}</g>', (cx - 5, cy + 5)


def envelope(p, x, y, w, h, body_fill, flap_fill, seal, open_flap=False, seal_shape="circle"):
    s = ""
    if open_flap:
        s += f'<polygon points="{pts([(x, y), (x + w / 2, y - h * 0.55), (x + w, y)])}" {p.s(flap_fill)}/>'
    s += f'<rect x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}" rx="1.5" {p.s(body_fill)}/>'
    s += f'<path d="M{x:g},{y + h:g} L{x + w * 0.42:g},{y + h * 0.52:g} M{x + w:g},{y + h:g} L{x + w * 0.58:g},{y + h * 0.52:g}" {p.line(0.6)}/>'
    if not open_flap:
        s += f'<polygon points="{pts([(x, y), (x + w / 2, y + h * 0.6), (x + w, y)])}" {p.s(flap_fill)}/>'
    if seal:
        sx, sy = x + w / 2, y + h * 0.6
        if seal_shape == "heart":
            s += heart(p, sx, sy - 0.5 if not open_flap else y + h * 0.45, 2.6, seal)
        elif not open_flap:
            s += f'<circle cx="{sx:g}" cy="{sy:g}" r="2.3" {p.s(seal)}/>'
    return s


def heart(p, cx, cy, r, fill):
    # two lobes and a point, r is half the width
    d = (f"M{cx:g},{cy + r * 1.1:g} "
         f"C{cx - r * 1.6:g},{cy - r * 0.1:g} {cx - r * 0.9:g},{cy - r * 1.4:g} {cx:g},{cy - r * 0.45:g} "
         f"C{cx + r * 0.9:g},{cy - r * 1.4:g} {cx + r * 1.6:g},{cy - r * 0.1:g} {cx:g},{cy + r * 1.1:g} Z")
    return f'<path d="{d}" {p.s(fill)}/>'


def theme_picola(p, frame):
    motion = {"idle": (0, 1, -12, 0, 0), 0: (0, 3, -18, 0, 0), 1: (-3, -1, -6, 1, -2),
              2: (0, -1, 6, 0, -1), 3: (3, 2, -8, 1, 0)}
    dx, dy, angle, tail, hop = motion[frame]
    kite_svg, (ax, ay) = kite(p, dx, dy, angle, tail)
    ex, ey = 1.5, 15 + hop
    # the string runs from the kite to the letter's corner
    s = f'<path d="M{ax:g},{ay:g} Q{(ax + 19) / 2 + 3:g},{(ay + ey) / 2 + 4:g} 19,{ey + 1:g}" {p.line(0.5)}/>'
    s += envelope(p, ex, ey, 20, 14, "#fffaf0", "#ffe9b8", "#e8463c")
    return s + kite_svg


# --------------------------------------------------------------------------
# Theme 1: a nest box with a small bird carrying a letter.

def bird(p, x, y, wings_up, letter=True, facing=-1):
    s = ""
    # tail
    s += f'<polygon points="{pts([(x + 4.2 * -facing, y), (x + 8 * -facing, y - 2.5), (x + 7.5 * -facing, y + 1.5)])}" {p.s("#3f83c4")}/>'
    s += f'<ellipse cx="{x:g}" cy="{y:g}" rx="5" ry="4.3" {p.s("#5aa9e6")}/>'
    s += f'<ellipse cx="{x + 0.8 * -facing:g}" cy="{y + 1.6:g}" rx="3" ry="2.2" fill="#ffe08a"/>'
    # wing
    if wings_up:
        s += f'<polygon points="{pts([(x + 1 * -facing, y - 1), (x + 5 * -facing, y - 7), (x + 5.5 * -facing, y - 1.5)])}" {p.s("#3f83c4")}/>'
    else:
        s += f'<ellipse cx="{x + 1.8 * -facing:g}" cy="{y + 0.6:g}" rx="2.6" ry="1.8" {p.s("#3f83c4")}/>'
    # eye and beak
    s += f'<circle cx="{x - 2 * -facing:g}" cy="{y - 1.3:g}" r="1" fill="{INK}"/>'
    bx = x - 4.6 * -facing
    s += f'<polygon points="{pts([(bx, y - 1.2), (bx - 2.6 * -facing, y + 0.2), (bx, y + 1.2)])}" {p.s("#ff9a2e", 0.6)}/>'
    if letter and not p.small:
        lx = bx - 3.5 * -facing
        s += f'<rect x="{lx - 2.8:g}" y="{y - 0.6:g}" width="5.6" height="4" rx="0.5" {p.s("#ffffff")}/>'
        s += f'<path d="M{lx - 2.8:g},{y - 0.6:g} L{lx:g},{y + 1.4:g} L{lx + 2.8:g},{y - 0.6:g}" {p.line(0.5)}/>'
    return s


def nest_box(p):
    s = f'<rect x="9" y="24" width="4" height="8" {p.s("#8a5a33")}/>'
    s += f'<rect x="2" y="11" width="18" height="15" rx="1" {p.s("#d39a5e")}/>'
    s += f'<path d="M2.8,16 H19.2 M2.8,21 H19.2" {p.line(0.45, "#a8703f")}/>'
    s += f'<polygon points="{pts([(0.5, 12.5), (11, 3), (21.5, 12.5)])}" {p.s("#c9463a")}/>'
    s += f'<circle cx="11" cy="17" r="3.3" fill="#3b2418" stroke="{INK}" stroke-width="{p.w * 0.5:g}"/>'
    s += f'<path d="M11,22 V24" {p.line(1.3, "#8a5a33")}/>'
    return s


def theme_nestbox(p, frame):
    s = nest_box(p)
    if frame == "idle":
        # the bird sleeps in its box: a little head in the hole
        s += f'<circle cx="11" cy="17.6" r="2.4" fill="#5aa9e6"/>'
        s += f'<path d="M9.4,17.2 q0.7,0.7 1.4,0 M11.4,17.2 q0.7,0.7 1.4,0" {p.line(0.4)}/>'
        s += f'<polygon points="{pts([(10.4, 18.4), (11.6, 18.4), (11, 19.4)])}" fill="#ff9a2e"/>'
        return s
    spots = {0: (25, 25, False), 1: (25.5, 17, True), 2: (25, 11.5, False), 3: (24.5, 18, True)}
    x, y, up = spots[frame]
    return s + bird(p, x, y, up)


# --------------------------------------------------------------------------
# Theme 2: a dinosaur egg that cracks open.

def nest(p):
    s = f'<ellipse cx="16" cy="27.5" rx="13" ry="4" {p.s("#b07a45")}/>'
    s += f'<path d="M6,27 q5,2 10,0 t10,0 M8,29.5 q4,-1.5 8,0 t8,0" {p.line(0.45, "#7b5230")}/>'
    return s


def egg_path(cx, cy, rx, ry):
    return (f"M{cx:g},{cy - ry:g} C{cx + rx * 0.75:g},{cy - ry:g} {cx + rx:g},{cy - ry * 0.15:g} {cx + rx:g},{cy + ry * 0.3:g} "
            f"C{cx + rx:g},{cy + ry * 0.8:g} {cx + rx * 0.55:g},{cy + ry:g} {cx:g},{cy + ry:g} "
            f"C{cx - rx * 0.55:g},{cy + ry:g} {cx - rx:g},{cy + ry * 0.8:g} {cx - rx:g},{cy + ry * 0.3:g} "
            f"C{cx - rx:g},{cy - ry * 0.15:g} {cx - rx * 0.75:g},{cy - ry:g} {cx:g},{cy - ry:g} Z")


def egg_spots(cx, cy):
    return "".join(f'<circle cx="{cx + ox:g}" cy="{cy + oy:g}" r="{r:g}" fill="#8fd16a"/>'
                   for ox, oy, r in [(-3, -4, 1.6), (3, -1, 1.9), (-2.5, 4, 1.4), (3.5, 5.5, 1.1)])


def dino_head(p, cx, cy):
    s = f'<ellipse cx="{cx:g}" cy="{cy:g}" rx="6.5" ry="5.5" {p.s("#6cc24a")}/>'
    s += f'<circle cx="{cx - 2.6:g}" cy="{cy - 1:g}" r="1.5" fill="#ffffff"/><circle cx="{cx - 2.3:g}" cy="{cy - 0.8:g}" r="0.9" fill="{INK}"/>'
    s += f'<circle cx="{cx + 2.6:g}" cy="{cy - 1:g}" r="1.5" fill="#ffffff"/><circle cx="{cx + 2.3:g}" cy="{cy - 0.8:g}" r="0.9" fill="{INK}"/>'
    s += f'<path d="M{cx - 2.5:g},{cy + 2.2:g} Q{cx:g},{cy + 4.2:g} {cx + 2.5:g},{cy + 2.2:g}" {p.s("#e8505b", 0.6)}/>'
    s += f'<circle cx="{cx - 4.5:g}" cy="{cy + 1.5:g}" r="1" fill="#ff9aa8" opacity="0.8"/><circle cx="{cx + 4.5:g}" cy="{cy + 1.5:g}" r="1" fill="#ff9aa8" opacity="0.8"/>'
    return s


def theme_dinosaur(p, frame):
    s = nest(p)
    ex, ey = 16, 17
    egg = f'<path d="{egg_path(ex, ey, 8, 10)}" {p.s("#fff6e0")}/>' + egg_spots(ex, ey)
    crack = f'<path d="M9,17 l2.3,-2 l2.3,2.4 l2.3,-2.4 l2.3,2.4 l2.3,-2.4 l2.5,2" {p.line(0.75)}/>'
    if frame == "idle":
        return s + egg
    if frame == 0:
        return s + f'<g transform="rotate(-14 16 27)">{egg}</g>'
    if frame == 1:
        return s + f'<g transform="rotate(12 16 27)">{egg}{crack}</g>'
    # the shell breaks along a zigzag; the top half lifts off
    lower = (f'<clipPath id="lo{frame}"><path d="M0,32 V17 L9.1,17 L11.4,14.6 L13.7,17 L16,14.6 L18.3,17 L20.6,14.6 L22.9,17 L32,17 V32 Z"/></clipPath>')
    upper = (f'<clipPath id="up{frame}"><path d="M0,0 V17 L9.1,17 L11.4,14.6 L13.7,17 L16,14.6 L18.3,17 L20.6,14.6 L22.9,17 L32,17 V0 Z"/></clipPath>')
    s = f"<defs>{lower}{upper}</defs>" + s
    if frame == 2:
        s += dino_head(p, 16, 16)
        s += f'<g clip-path="url(#lo{frame})">{egg}</g>'
        s += f'<path d="M8.1,17 L9.1,17 L11.4,14.6 L13.7,17 L16,14.6 L18.3,17 L20.6,14.6 L22.9,17 L23.9,17" {p.line(1.0)}/>'
        s += f'<g transform="translate(0 -4) rotate(-8 16 10)"><g clip-path="url(#up{frame})">{egg}</g>' \
             f'<path d="M8.1,17 L9.1,17 L11.4,14.6 L13.7,17 L16,14.6 L18.3,17 L20.6,14.6 L22.9,17 L23.9,17" {p.line(1.0)}/></g>'
        return s
    # frame 3: the baby is out, wearing the top of its shell as a hat
    s += f'<g clip-path="url(#lo{frame})">{egg}</g>'
    s += f'<path d="M8.1,17 L9.1,17 L11.4,14.6 L13.7,17 L16,14.6 L18.3,17 L20.6,14.6 L22.9,17 L23.9,17" {p.line(1.0)}/>'
    s += dino_head(p, 16, 12)
    s += f'<g transform="translate(3 -11) rotate(14 16 12)"><g clip-path="url(#up{frame})">{egg}</g>' \
         f'<path d="M8.1,17 L9.1,17 L11.4,14.6 L13.7,17 L16,14.6 L18.3,17 L20.6,14.6 L22.9,17 L23.9,17" {p.line(1.0)}/></g>'
    s += f'<ellipse cx="9.5" cy="18" rx="2" ry="1.5" {p.s("#6cc24a")}/><ellipse cx="22.5" cy="18" rx="2" ry="1.5" {p.s("#6cc24a")}/>'
    return s


# --------------------------------------------------------------------------
# Theme 3: a teddy bear that waves.

BEAR, BEAR_LIGHT = "#b9783f", "#f0cf9c"


def theme_teddybear(p, frame):
    tilt = {"idle": 0, 0: -8, 1: 0, 2: 8, 3: 0}[frame]
    arm = {"idle": None, 0: -150, 1: -115, 2: -160, 3: -110}[frame]
    s = ""
    # body and the left arm resting
    s += f'<ellipse cx="16" cy="25.5" rx="8.5" ry="6" {p.s(BEAR)}/>'
    s += f'<ellipse cx="16" cy="26.5" rx="4.5" ry="3.6" fill="{BEAR_LIGHT}"/>'
    s += f'<ellipse cx="8" cy="24.5" rx="2.6" ry="4" transform="rotate(25 8 24.5)" {p.s(BEAR)}/>'
    if arm is None:
        s += f'<ellipse cx="24" cy="24.5" rx="2.6" ry="4" transform="rotate(-25 24 24.5)" {p.s(BEAR)}/>'
    else:
        # the right arm pivots at the shoulder; 0 degrees points down
        s += (f'<g transform="rotate({arm + 180 + 180:g} 23 22)">'
              f'<ellipse cx="23" cy="26" rx="2.6" ry="4.4" {p.s(BEAR)}/>'
              f'<ellipse cx="23" cy="28.6" rx="1.6" ry="1.2" fill="{BEAR_LIGHT}"/></g>')
    head = ""
    head += f'<circle cx="8.5" cy="6.5" r="3.6" {p.s(BEAR)}/><circle cx="8.5" cy="6.5" r="1.8" fill="{BEAR_LIGHT}"/>'
    head += f'<circle cx="23.5" cy="6.5" r="3.6" {p.s(BEAR)}/><circle cx="23.5" cy="6.5" r="1.8" fill="{BEAR_LIGHT}"/>'
    head += f'<circle cx="16" cy="13" r="9" {p.s(BEAR)}/>'
    head += f'<ellipse cx="16" cy="16.3" rx="4.4" ry="3.3" fill="{BEAR_LIGHT}"/>'
    head += f'<ellipse cx="16" cy="15" rx="1.7" ry="1.2" fill="{INK}"/>'
    head += f'<path d="M16,16 V17.3 M14.4,17.6 Q16,18.6 17.6,17.6" {p.line(0.5)}/>'
    if frame == "idle":
        head += f'<path d="M10.5,11.5 q1.5,1.3 3,0 M18.5,11.5 q1.5,1.3 3,0" {p.line(0.7)}/>'
    else:
        head += f'<circle cx="12" cy="11.2" r="1.35" fill="{INK}"/><circle cx="20" cy="11.2" r="1.35" fill="{INK}"/>'
        head += f'<circle cx="10.2" cy="14.5" r="1.3" fill="#ff8fa0" opacity="0.85"/><circle cx="21.8" cy="14.5" r="1.3" fill="#ff8fa0" opacity="0.85"/>'
    s += f'<g transform="rotate({tilt:g} 16 21)">{head}</g>'
    return s


# --------------------------------------------------------------------------
# Theme 4: a cat that swishes its tail.

CAT, CAT_DARK, CAT_LIGHT = "#f3a54a", "#d97c27", "#fff3e0"


def theme_cat(p, frame):
    tails = {"idle": "M19,29 C25,30 29,29 28,25",
             0: "M20,27 C26,27 28,22 27,14", 1: "M20,27 C27,28 31,24 31,18",
             2: "M20,27 C25,26 24,19 21,13", 3: "M20,27 C26,28 30,28 31,24"}
    s = ""
    if frame != "idle":
        s += f'<path d="{tails[frame]}" {p.line(width=4.2 + p.w * 2)}/>'
        s += f'<path d="{tails[frame]}" fill="none" stroke="{CAT}" stroke-width="4.2" stroke-linecap="round"/>'
    s += f'<ellipse cx="14" cy="24" rx="8" ry="7" {p.s(CAT)}/>'
    s += f'<ellipse cx="14" cy="25.5" rx="4" ry="4.5" fill="{CAT_LIGHT}"/>'
    s += f'<ellipse cx="10.5" cy="30" rx="2.6" ry="1.6" {p.s(CAT_LIGHT)}/><ellipse cx="17.5" cy="30" rx="2.6" ry="1.6" {p.s(CAT_LIGHT)}/>'
    if frame == "idle":
        s += f'<path d="{tails[frame]}" {p.line(width=4.2 + p.w * 2)}/>'
        s += f'<path d="{tails[frame]}" fill="none" stroke="{CAT}" stroke-width="4.2" stroke-linecap="round"/>'
    twitch = 2 if frame == 1 else 0
    ears = (f'<polygon points="{pts([(6.5, 11), (6.5 - twitch * 0.5, 1.5 + twitch), (13, 6.5)])}" {p.s(CAT)}/>'
            f'<polygon points="{pts([(21.5, 11), (21.5, 1.5), (15, 6.5)])}" {p.s(CAT)}/>'
            f'<polygon points="{pts([(8, 9), (7.8 - twitch * 0.4, 4.3 + twitch), (11, 7)])}" fill="#ffb3b3"/>'
            f'<polygon points="{pts([(20, 9), (20.2, 4.3), (17, 7)])}" fill="#ffb3b3"/>')
    s += ears
    s += f'<ellipse cx="14" cy="12" rx="8.5" ry="7" {p.s(CAT)}/>'
    s += f'<path d="M11.5,5.5 l1,2.5 M14,5.2 v2.8 M16.5,5.5 l-1,2.5" {p.line(0.6, CAT_DARK)}/>'
    s += f'<ellipse cx="14" cy="15" rx="3.8" ry="2.6" fill="{CAT_LIGHT}"/>'
    if frame in ("idle", 2):
        s += f'<path d="M9,11.5 q1.5,1.2 3,0 M16,11.5 q1.5,1.2 3,0" {p.line(0.7)}/>'
    else:
        s += f'<ellipse cx="10.5" cy="11.3" rx="1.3" ry="1.7" fill="{INK}"/><ellipse cx="17.5" cy="11.3" rx="1.3" ry="1.7" fill="{INK}"/>'
        s += f'<circle cx="10.9" cy="10.7" r="0.5" fill="#ffffff"/><circle cx="17.9" cy="10.7" r="0.5" fill="#ffffff"/>'
    s += f'<polygon points="{pts([(12.9, 13.7), (15.1, 13.7), (14, 15)])}" fill="#ff7a8a"/>'
    s += f'<path d="M14,15 v0.8 M12.4,16.4 q0.8,0.8 1.6,0 q0.8,0.8 1.6,0" {p.line(0.45)}/>'
    return s


# --------------------------------------------------------------------------
# Theme 5: a rabbit that hops.

def rabbit(p, dy, ears_up, squash, eyes_open):
    sx = 1 + squash
    sy = 1 - squash
    s = ""
    if ears_up:
        ears = (f'<ellipse cx="12.5" cy="9" rx="2.4" ry="6" transform="rotate(-10 12.5 9)" {p.s("#ffffff")}/>'
                f'<ellipse cx="12.5" cy="9.5" rx="1.1" ry="4.2" transform="rotate(-10 12.5 9.5)" fill="#ffb6c8"/>'
                f'<ellipse cx="19.5" cy="9" rx="2.4" ry="6" transform="rotate(10 19.5 9)" {p.s("#ffffff")}/>'
                f'<ellipse cx="19.5" cy="9.5" rx="1.1" ry="4.2" transform="rotate(10 19.5 9.5)" fill="#ffb6c8"/>')
    else:
        ears = (f'<ellipse cx="12.5" cy="9" rx="2.4" ry="6" transform="rotate(-10 12.5 9)" {p.s("#ffffff")}/>'
                f'<ellipse cx="12.5" cy="9.5" rx="1.1" ry="4.2" transform="rotate(-10 12.5 9.5)" fill="#ffb6c8"/>'
                f'<ellipse cx="23" cy="14" rx="2.4" ry="6" transform="rotate(70 23 14)" {p.s("#ffffff")}/>'
                f'<ellipse cx="23" cy="14" rx="1.1" ry="4.2" transform="rotate(70 23 14)" fill="#ffb6c8"/>')
    body = f'<ellipse cx="16" cy="25" rx="7.5" ry="5.5" {p.s("#ffffff")}/>'
    if not p.small:
        body += f'<circle cx="23.5" cy="25.5" r="2" {p.s("#ffffff")}/>'
        body += (f'<ellipse cx="12" cy="29.2" rx="2.6" ry="1.5" {p.s("#ffffff")}/>'
                 f'<ellipse cx="20" cy="29.2" rx="2.6" ry="1.5" {p.s("#ffffff")}/>')
    head = f'<circle cx="16" cy="17.5" r="6.5" {p.s("#ffffff")}/>'
    if eyes_open:
        head += f'<circle cx="13.3" cy="16.7" r="1.2" fill="{INK}"/><circle cx="18.7" cy="16.7" r="1.2" fill="{INK}"/>'
    else:
        head += f'<path d="M12,16.6 q1.3,1.1 2.6,0 M17.4,16.6 q1.3,1.1 2.6,0" {p.line(0.6)}/>'
    head += f'<ellipse cx="16" cy="19" rx="1" ry="0.7" fill="#ff7a9a"/>'
    if not p.small:
        head += (f'<circle cx="11.6" cy="19.4" r="1.2" fill="#ffb6c8" opacity="0.9"/>'
                 f'<circle cx="20.4" cy="19.4" r="1.2" fill="#ffb6c8" opacity="0.9"/>')
    s += (f'<g transform="translate(0 {dy:g}) translate(16 30) scale({sx:g} {sy:g}) translate(-16 -30)">'
          f'{ears}{body}{head}</g>')
    return s


def theme_rabbit(p, frame):
    hop = {"idle": (0, False, 0.0, False), 0: (0, True, 0.08, True), 1: (-5, True, -0.04, True),
           2: (-7, True, 0.0, True), 3: (-3, True, 0.0, True)}
    dy, up, squash, eyes = hop[frame]
    shadow_rx = 7 + dy * 0.5
    s = f'<ellipse cx="16" cy="31" rx="{shadow_rx:g}" ry="1" fill="#000000" opacity="0.25"/>'
    if p.small:
        return s + silhouette(p, rabbit, dy, up, squash, eyes)
    return s + rabbit(p, dy, up, squash, eyes)


# --------------------------------------------------------------------------
# Theme 6: a round-topped red post box that swallows a letter.

def postbox(p):
    s = f'<rect x="7" y="27.5" width="18" height="3.5" rx="0.8" {p.s("#5d4a44")}/>'
    s += f'<rect x="8.5" y="12" width="15" height="16" {p.s("#e23b2e")}/>'
    s += f'<path d="M8.5,13 C8.5,6.5 23.5,6.5 23.5,13 Z" {p.s("#c92a22")}/>'
    s += f'<rect x="10.5" y="14.2" width="11" height="2.2" rx="0.6" fill="{INK}"/>'
    s += f'<path d="M12.5,19.5 H19.5 M12.5,21.7 H19.5 M16,21.7 V26" {p.line(1.1, "#ffffff")}/>'
    s += f'<path d="M10.3,13 V26.5" {p.line(0.5, "#ff7a6a")}/>'
    return s


def theme_postbox(p, frame):
    if frame == "idle":
        return postbox(p)
    letter_y = {0: 11, 1: 4.5, 2: 1, 3: 7}[frame]
    lean = {0: -5, 1: 0, 2: 5, 3: 0}[frame]
    tilt = {0: -8, 1: 6, 2: -6, 3: 10}[frame]
    s = f'<g transform="rotate({lean:g} 16 31)">{postbox(p)}'
    clip = '<clipPath id="slot"><rect x="0" y="0" width="32" height="15.3"/></clipPath>'
    letter = (f'<g transform="rotate({tilt:g} 16 {letter_y + 3:g})">'
              f'<rect x="11" y="{letter_y:g}" width="10" height="7" rx="0.8" {p.s("#ffffff")}/>'
              f'<path d="M11,{letter_y:g} L16,{letter_y + 4:g} L21,{letter_y:g}" {p.line(0.6)}/>'
              f'<circle cx="16" cy="{letter_y + 4:g}" r="1.1" fill="#e8463c"/></g>')
    s += f'<defs>{clip}</defs><g clip-path="url(#slot)">{letter}</g></g>'
    return s


# --------------------------------------------------------------------------
# Theme 7: a letter that bounces and opens.

def theme_letter(p, frame):
    # (lift, squash, flap open, how far the heart has risen)
    jump = {"idle": (0, 0, False, None), 0: (0, 0.14, False, None), 1: (-4, -0.04, False, None),
            2: (-1, 0, True, 0), 3: (0, 0.05, True, 1)}
    dy, squash, open_flap, rise = jump[frame]
    shadow = 11 + dy * 0.6
    s = f'<ellipse cx="16" cy="30.8" rx="{shadow:g}" ry="1.1" fill="#000000" opacity="0.25"/>'
    sx, sy = 1 + squash, 1 - squash
    inner = ""
    if open_flap:
        inner += f'<polygon points="{pts([(3, 14), (16, 6), (29, 14)])}" {p.s("#c9e3ff")}/>'
        inner += f'<rect x="6.5" y="9.5" width="19" height="12" rx="0.6" {p.s("#ffffff")}/>'
        inner += f'<path d="M9.5,12.5 H22.5" {p.line(0.5, "#9bb3d0")}/>'
    inner += f'<rect x="3" y="14" width="26" height="16" rx="1.5" {p.s("#a9d2ff")}/>'
    inner += f'<path d="M3.5,29.5 L13,22.5 M28.5,29.5 L19,22.5" {p.line(0.6)}/>'
    if not open_flap:
        inner += f'<polygon points="{pts([(3, 14), (16, 24), (29, 14)])}" {p.s("#c9e3ff")}/>'
        inner += heart(p, 16, 22.8, 2.6, "#ff5a7a")
    s += (f'<g transform="translate(0 {dy:g}) translate(16 30) scale({sx:g} {sy:g}) translate(-16 -30)">'
          f'{inner}</g>')
    if rise is not None:
        hy = 7 - rise * 2.5
        s += heart(p, 16 + rise * 3, hy + dy, 3.4 + rise * 0.4, "#ff4d6d")
    return s


# --------------------------------------------------------------------------
# Theme 8: an oil lamp, dark when idle, flickering when mail waits.

def theme_lamp(p, frame):
    lit = frame != "idle"
    flame = {0: (0, 8.5, 3.2), 1: (-0.8, 10.5, 3.6), 2: (0.6, 6.5, 2.8), 3: (0.3, 9.5, 3.4)}
    rays = {0: 0, 1: 1, 2: 0, 3: 2}
    s = ""
    defs = ('<radialGradient id="glow" cx="0.5" cy="0.55" r="0.5">'
            '<stop offset="0" stop-color="#fff6b0"/><stop offset="1" stop-color="#ffc94a"/></radialGradient>')
    if lit:
        s += f"<defs>{defs}</defs>"
        n = rays[frame]
        if n:
            length = 2.2 if n == 1 else 3.2
            for ang in (-60, -25, 25, 60):
                a = math.radians(ang - 90)
                x0, y0 = 16 + math.cos(a) * 11, 14 + math.sin(a) * 11
                x1, y1 = 16 + math.cos(a) * (11 + length), 14 + math.sin(a) * (11 + length)
                s += f'<path d="M{x0:.2f},{y0:.2f} L{x1:.2f},{y1:.2f}" {p.line(1.2, "#f5a623")}/>'
    # handle ring and base
    s += f'<path d="M23,23 C29,22 29,29 23,28.5" {p.line(width=1.6 + p.w * 2)}/>'
    s += f'<path d="M23,23 C29,22 29,29 23,28.5" fill="none" stroke="#c98e2a" stroke-width="1.6"/>'
    s += f'<ellipse cx="16" cy="29.3" rx="8" ry="2" {p.s("#b9832a")}/>'
    s += f'<path d="M8.5,23 C8.5,29 23.5,29 23.5,23 Z" {p.s("#e0a83a")}/>'
    s += f'<path d="M11,24.5 C12,26.5 14,27 15,27" {p.line(0.6, "#fbe08a")}/>'
    s += f'<rect x="11.5" y="20.5" width="9" height="3" rx="0.8" {p.s("#c98e2a")}/>'
    # glass chimney
    glass = ("M12.5,20.5 C9,18 8.5,13 11,10 C12.3,8.5 13,7.5 13,4.5 H19 C19,7.5 19.7,8.5 21,10 "
             "C23.5,13 23,18 19.5,20.5 Z")
    fill = "url(#glow)" if lit else "#dfe8ee"
    s += f'<path d="{glass}" {p.s(fill)}/>'
    if lit:
        fx, fh, fw = flame[frame]
        cx, base = 16 + fx * 0.4, 19.5
        tip = (16 + fx, base - fh)
        d = (f"M{tip[0]:g},{tip[1]:g} C{cx + fw:g},{base - fh * 0.45:g} {cx + fw * 0.8:g},{base:g} {cx:g},{base:g} "
             f"C{cx - fw * 0.8:g},{base:g} {cx - fw:g},{base - fh * 0.45:g} {tip[0]:g},{tip[1]:g} Z")
        s += f'<path d="{d}" fill="#ff8a1e" stroke="#e0561a" stroke-width="{p.w * 0.5:g}"/>'
        s += f'<ellipse cx="{cx:g}" cy="{base - fh * 0.3:g}" rx="{fw * 0.45:g}" ry="{fh * 0.3:g}" fill="#fff3a0"/>'
    else:
        s += f'<path d="M16,19.5 V17.5" {p.line(1.0)}/>'
        s += f'<path d="M11.6,12 C11,14 11.3,16 12.5,17.5" {p.line(0.6, "#ffffff")}/>'
    s += f'<rect x="12.5" y="3" width="7" height="2" rx="0.6" {p.s("#c98e2a")}/>'
    return s


# --------------------------------------------------------------------------

THEMES = [
    ("picola", theme_picola),
    ("nestbox", theme_nestbox),
    ("dinosaur", theme_dinosaur),
    ("teddybear", theme_teddybear),
    ("cat", theme_cat),
    ("rabbit", theme_rabbit),
    ("postbox", theme_postbox),
    ("letter", theme_letter),
    ("lamp", theme_lamp),
]

PEN_FOR_SIZE = {16: 2.0, 32: 1.5}


def error_badge():
    return ('<circle cx="24.5" cy="24.5" r="7" fill="#d81e1e" stroke="#ffffff" stroke-width="1.6"/>'
            '<path d="M21.6,21.6 L27.4,27.4 M27.4,21.6 L21.6,27.4" fill="none" stroke="#ffffff" '
            'stroke-width="2.6" stroke-linecap="round"/>')


# The error badge at 16 x 16 is drawn pixel by pixel: a red disc with a white
# cross and a dark rim, so that it stands out on any picture.
BADGE_16 = [
    "..ddddd..",
    ".drrrrrd.",
    "drwrrrwrd",
    "drrwrwrrd",
    "drrrwrrrd",
    "drrwrwrrd",
    "drwrrrwrd",
    ".drrrrrd.",
    "..ddddd..",
]


def badge_16():
    img = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    colours = {"w": (255, 255, 255, 255), "r": (224, 32, 32, 255), "d": (140, 0, 0, 255)}
    for y, row in enumerate(BADGE_16):
        for x, c in enumerate(row):
            if c in colours:
                img.putpixel((7 + x, 7 + y), colours[c])
    return img


def greyed(img):
    """The idle picture drained of colour and faded, keeping its alpha."""
    r, g, b, a = img.split()
    lum = Image.merge("RGB", (r, g, b)).convert("L").point(lambda v: 70 + v * 150 // 255)
    return Image.merge("RGBA", (lum, lum, lum, a))


def draw_picture(draw, frame, size):
    pic = render(svg_doc(draw(Pen(PEN_FOR_SIZE[size]), frame), size), size)
    if size == 16:
        # A hard silhouette reads better in a tray than a soft one: faint
        # edge pixels go, the rest become opaque.
        pic.putalpha(pic.split()[3].point(lambda a: 255 if a >= 110 else 0))
    return pic


def build_strip(draw, size):
    strip = Image.new("RGBA", (size * 6, size), (0, 0, 0, 0))
    idle = draw_picture(draw, "idle", size)
    error = greyed(idle)
    error.alpha_composite(badge_16() if size == 16 else render(svg_doc(error_badge(), size), size))
    pictures = [idle, error] + [draw_picture(draw, f, size) for f in range(4)]
    for i, pic in enumerate(pictures):
        strip.paste(pic, (i * size, 0))
    # Fully transparent pixels carry no colour, so the file does not depend
    # on what the renderer leaves in them.
    clean = Image.new("RGBA", strip.size, (0, 0, 0, 0))
    clean.paste(strip, (0, 0), strip.split()[3].point(lambda a: 255 if a else 0))
    return clean


def save_png(img, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, "PNG", optimize=True)


def main():
    for index, (name, draw) in enumerate(THEMES):
        for size in (16, 32):
            save_png(build_strip(draw, size),
                     os.path.join(RES, "icons", f"theme{index}_{name}_{size}.png"))

    # The program icon: the picola idle picture. Small sizes use the hinted
    # outlines of the tray drawing, large ones the scalable source.
    scalable = svg_doc(theme_picola(Pen(1.1), "idle"))
    with open(os.path.join(RES, "app", "kitemail.svg"), "w", encoding="utf-8") as f:
        f.write(scalable)
    for size in (16, 22, 24, 32, 48, 64, 128, 256):
        if size <= 24:
            pic = render(svg_doc(theme_picola(Pen(32 / size), "idle"), size), size)
        elif size == 32:
            pic = render(svg_doc(theme_picola(Pen(1.5), "idle"), size), size)
        else:
            pic = render(scalable, size)
        save_png(pic, os.path.join(RES, "app", f"kitemail-{size}.png"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
