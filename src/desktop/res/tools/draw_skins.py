#!/usr/bin/python3
"""Draws the three built-in notification board skins.

Each board is 220 x 120 pixels, 24-bit, with RGB(255, 0, 255) everywhere
outside its outline: the board window cuts those pixels out, one by one, so
the edge is hard (no magenta fringe) and no pixel inside is ever exactly
magenta. Text is drawn in the rectangle (10, 20)-(210, 110), which therefore
sits on a calm, even part of every picture; the decorations live in the top
20 pixels, the margins and the corners.

The pictures are drawn four times larger and scaled down, which smooths the
shapes; the outline is decided on the large drawing and then thresholded.
Textures come from a seeded random generator, so every run gives the same
files.

Run from anywhere:  /usr/bin/python3 src/desktop/res/tools/draw_skins.py
"""

import math
import os
import random
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter

RES = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

W, H = 220, 120
K = 4  # drawing scale
MAGENTA = (255, 0, 255)
TEXT_RECT = (10, 20, 210, 110)


def k(*values):
    """Board pixels to drawing pixels."""
    scaled = tuple(v * K for v in values)
    return scaled if len(scaled) > 1 else scaled[0]


def noise(seed, cell, amplitude):
    """Grey noise around 128 with blobs of about `cell` drawing pixels."""
    rnd = random.Random(seed)
    w, h = k(W) // cell + 2, k(H) // cell + 2
    small = Image.frombytes("L", (w, h), rnd.randbytes(w * h))
    big = small.resize((w * cell, h * cell), Image.BICUBIC).crop((0, 0, k(W), k(H)))
    return big.point(lambda v: max(0, min(255, round(128 + (v - 128) * amplitude))))


def textured(colour, tex):
    """A flat colour with a grey texture added to it (128 = unchanged)."""
    base = Image.new("RGB", (k(W), k(H)), colour)
    return ImageChops.add(base, Image.merge("RGB", (tex, tex, tex)), 1.0, -128)


def rounded_rect_points(x0, y0, x1, y1, r, step):
    """Points every `step` drawing pixels along a rounded rectangle."""
    pts = []
    segments = [
        ("line", (x0 + r, y0), (x1 - r, y0)), ("arc", (x1 - r, y0 + r), -90),
        ("line", (x1, y0 + r), (x1, y1 - r)), ("arc", (x1 - r, y1 - r), 0),
        ("line", (x1 - r, y1), (x0 + r, y1)), ("arc", (x0 + r, y1 - r), 90),
        ("line", (x0, y1 - r), (x0, y0 + r)), ("arc", (x0 + r, y0 + r), 180),
    ]
    path = []
    for seg in segments:
        if seg[0] == "line":
            (ax, ay), (bx, by) = seg[1], seg[2]
            n = max(1, int(math.hypot(bx - ax, by - ay)))
            path += [(ax + (bx - ax) * i / n, ay + (by - ay) * i / n) for i in range(n)]
        else:
            (cx, cy), start = seg[1], seg[2]
            n = max(1, int(r * math.pi / 2))
            path += [(cx + r * math.cos(math.radians(start + 90 * i / n)),
                      cy + r * math.sin(math.radians(start + 90 * i / n))) for i in range(n)]
    dist = 0.0
    for i, (x, y) in enumerate(path):
        if i:
            dist += math.hypot(x - path[i - 1][0], y - path[i - 1][1])
        pts.append((x, y, dist))
    return pts


def dashes(draw, x0, y0, x1, y1, r, dash, gap, width, colour, offset=(0, 0)):
    """A stitched seam: short strokes along a rounded rectangle."""
    pts = rounded_rect_points(x0, y0, x1, y1, r, 1)
    period = dash + gap
    run = []
    for x, y, d in pts:
        if (d % period) < dash:
            run.append((x + offset[0], y + offset[1]))
        elif run:
            if len(run) > 1:
                draw.line(run, fill=colour, width=width, joint="curve")
            run = []
    if len(run) > 1:
        draw.line(run, fill=colour, width=width, joint="curve")


def finish(picture, mask):
    """Scales the drawing down and cuts the outside to pure magenta."""
    small = picture.resize((W, H), Image.LANCZOS)
    inside = mask.resize((W, H), Image.BOX).point(lambda a: 255 if a >= 128 else 0)
    out = Image.new("RGB", (W, H), MAGENTA)
    out.paste(small, (0, 0), inside)
    px = out.load()
    ins = inside.load()
    for y in range(H):
        for x in range(W):
            if ins[x, y] and px[x, y] == MAGENTA:
                px[x, y] = (254, 0, 255)
    return out


def emboss_panel(draw, box, radius, dark, light, depth):
    """A panel pressed into the surface: shadow above-left, light below-right."""
    x0, y0, x1, y1 = box
    draw.rounded_rectangle((x0 - depth, y0 - depth, x1, y1), radius, fill=dark)
    draw.rounded_rectangle((x0, y0, x1 + depth, y1 + depth), radius, fill=light)


# --------------------------------------------------------------------------

def leather_board():
    edge = (58, 34, 18)
    pic = Image.new("RGB", (k(W), k(H)), edge)
    mask = Image.new("L", (k(W), k(H)), 0)
    outline = (0, 0, k(W) - 1, k(H) - 1)
    ImageDraw.Draw(mask).rounded_rectangle(outline, k(14), fill=255)

    # pebbled brown leather for the frame
    grain = noise(11, 7, 1.0).filter(ImageFilter.EMBOSS).point(lambda v: 128 + (v - 128) // 2)
    mottle = noise(12, 60, 0.18)
    frame = textured((150, 96, 52), ImageChops.add(grain, mottle, 1.0, -128))
    shape = Image.new("L", pic.size, 0)
    ImageDraw.Draw(shape).rounded_rectangle((k(1), k(1), k(W) - k(1) - 1, k(H) - k(1) - 1), k(13), fill=255)
    pic.paste(frame, (0, 0), shape)

    d = ImageDraw.Draw(pic)
    # a darker rolled edge
    d.rounded_rectangle((k(1), k(1), k(W) - k(1) - 1, k(H) - k(1) - 1), k(13),
                        outline=(110, 66, 34), width=k(1))
    # stitching: cream thread with its shadow, set in punched holes
    inset = k(5)
    box = (inset, inset, k(W) - inset, k(H) - inset)
    dashes(d, *box, k(9), k(4), k(2.5), K + 2, (70, 40, 20), offset=(2, 3))
    dashes(d, *box, k(9), k(4), k(2.5), K + 1, (246, 228, 190))

    # the writing panel: smooth light leather pressed into the frame
    panel = (k(9), k(16), k(W - 9), k(H - 9))
    emboss_panel(d, panel, k(6), (96, 58, 30), (214, 170, 120), 5)
    smooth = textured((244, 230, 204), ImageChops.add(noise(13, 9, 0.05), noise(14, 90, 0.06), 1.0, -128))
    pmask = Image.new("L", pic.size, 0)
    ImageDraw.Draw(pmask).rounded_rectangle(panel, k(6), fill=255)
    pic.paste(smooth, (0, 0), pmask)
    d.rounded_rectangle(panel, k(6), outline=(196, 160, 118), width=2)

    # brass rivets at the top corners
    for cx in (k(20), k(W - 20)):
        cy = k(10)
        d.ellipse((cx - k(3.5), cy - k(3.5) + 3, cx + k(3.5), cy + k(3.5) + 3), fill=(70, 40, 20))
        d.ellipse((cx - k(3.5), cy - k(3.5), cx + k(3.5), cy + k(3.5)), fill=(176, 132, 52))
        d.ellipse((cx - k(2.5), cy - k(2.5), cx + k(2), cy + k(2)), fill=(226, 190, 100))
        d.ellipse((cx - k(1.5), cy - k(1.5), cx - k(0.2), cy - k(0.2)), fill=(255, 240, 190))

    # a small envelope stamped into the top of the frame
    ex, ey, ew, eh = k(W / 2 - 8), k(5), k(16), k(9)
    for colour, off in (((96, 58, 30), -3), ((196, 150, 98), 3), ((128, 80, 42), 0)):
        d.rectangle((ex + off, ey + off, ex + ew + off, ey + eh + off), outline=colour, width=k(1))
        d.line([(ex + off, ey + off), (ex + ew / 2 + off, ey + eh * 0.6 + off),
                (ex + ew + off, ey + off)], fill=colour, width=k(1), joint="curve")
    return finish(pic, mask)


# --------------------------------------------------------------------------

def blackboard():
    edge = (60, 36, 18)
    pic = Image.new("RGB", (k(W), k(H)), edge)
    mask = Image.new("L", (k(W), k(H)), 0)
    md = ImageDraw.Draw(mask)
    top = 10
    frame_box = (0, k(top), k(W) - 1, k(H) - 1)
    md.rounded_rectangle(frame_box, k(5), fill=255)
    # the board hangs from a nail by a cord
    nail = (k(110), k(4))
    cord = [(k(62), k(top + 3)), nail, (k(158), k(top + 3))]
    md.line(cord, fill=255, width=k(2), joint="curve")
    md.ellipse((nail[0] - k(4), nail[1] - k(4), nail[0] + k(4), nail[1] + k(4)), fill=255)

    d = ImageDraw.Draw(pic)
    d.line(cord, fill=(90, 70, 48), width=k(2), joint="curve")
    d.line([(x, y - 2) for x, y in cord], fill=(214, 196, 150), width=k(1), joint="curve")
    d.ellipse((nail[0] - k(4), nail[1] - k(4), nail[0] + k(4), nail[1] + k(4)), fill=(80, 80, 84))
    d.ellipse((nail[0] - k(3), nail[1] - k(3), nail[0] + k(2.5), nail[1] + k(2.5)), fill=(168, 168, 172))
    d.ellipse((nail[0] - k(2), nail[1] - k(2), nail[0], nail[1]), fill=(228, 228, 232))

    # wooden frame: streaks of grain along each side
    rnd = random.Random(21)
    rows = bytes(rnd.randrange(256) for _ in range(k(H)))
    streak_h = Image.frombytes("L", (1, k(H)), rows).resize((k(W), k(H)), Image.BILINEAR)
    streak_h = streak_h.filter(ImageFilter.GaussianBlur(1.2))
    knots = noise(22, 40, 0.25)
    grain_h = ImageChops.add(streak_h.point(lambda v: 128 + (v - 128) * 3 // 10), knots, 1.0, -128)
    grain_v = grain_h.transpose(Image.TRANSPOSE).resize((k(W), k(H)), Image.BILINEAR)
    wood_h = textured((150, 98, 54), grain_h)
    wood_v = textured((142, 92, 50), grain_v)
    fshape = Image.new("L", pic.size, 0)
    ImageDraw.Draw(fshape).rounded_rectangle((k(1), k(top + 1), k(W - 1) - 1, k(H - 1) - 1), k(4), fill=255)
    pic.paste(wood_h, (0, 0), fshape)
    # the side pieces run upright, mitred at the corners
    inner = (k(8), k(top + 8), k(W - 8), k(H - 8))
    for side in ((0, k(top), inner[0], k(H)), (inner[2], k(top), k(W), k(H))):
        m = Image.new("L", pic.size, 0)
        x0, y0, x1, y1 = side
        left = x0 == 0
        poly = ([(x0, y0), (x1, inner[1]), (x1, inner[3]), (x0, y1)] if left else
                [(x1, y0), (x0, inner[1]), (x0, inner[3]), (x1, y1)])
        ImageDraw.Draw(m).polygon(poly, fill=255)
        pic.paste(wood_v, (0, 0), ImageChops.multiply(m, fshape))
    d.rounded_rectangle((k(1), k(top + 1), k(W - 1) - 1, k(H - 1) - 1), k(4), outline=(96, 60, 30), width=k(1))
    for (ax, ay), (bx, by) in (((k(1), k(top + 1)), inner[:2]), ((k(W - 1), k(top + 1)), (inner[2], inner[1])),
                               ((k(1), k(H - 1)), (inner[0], inner[3])), ((k(W - 1), k(H - 1)), inner[2:])):
        d.line([(ax, ay), (bx, by)], fill=(100, 64, 34), width=3)
    # a light bevel on the inner edge of the frame
    d.rectangle((inner[0] - 4, inner[1] - 4, inner[2] + 4, inner[3] + 4), outline=(186, 132, 80), width=3)

    # the slate: dark green, mottled, with the ghost of wiped chalk
    slate = textured((30, 56, 43), ImageChops.add(noise(23, 10, 0.05), noise(24, 70, 0.07), 1.0, -128))
    dust = Image.new("L", pic.size, 0)
    dd = ImageDraw.Draw(dust)
    for cx, cy, rx, ry in ((60, 60, 50, 18), (150, 80, 60, 14), (110, 40, 45, 10), (185, 100, 25, 8)):
        dd.ellipse((k(cx - rx), k(cy - ry), k(cx + rx), k(cy + ry)), fill=12)
    dust = dust.filter(ImageFilter.GaussianBlur(k(6)))
    slate = Image.composite(Image.new("RGB", pic.size, (200, 210, 200)), slate, dust)
    smask = Image.new("L", pic.size, 0)
    ImageDraw.Draw(smask).rectangle(inner, fill=255)
    pic.paste(slate, (0, 0), smask)
    d.line([(inner[0], inner[1]), (inner[2], inner[1])], fill=(14, 28, 20), width=4)
    d.line([(inner[0], inner[1]), (inner[0], inner[3])], fill=(14, 28, 20), width=4)

    # the ledge along the bottom, with a stick of chalk and an eraser on it
    d.line([(inner[0] - 4, inner[3] + 6), (inner[2] + 4, inner[3] + 6)], fill=(196, 142, 88), width=3)
    chalk = (k(142), k(H - 6.5), k(160), k(H - 3.5))
    d.rounded_rectangle((chalk[0] + 3, chalk[1] + 4, chalk[2] + 3, chalk[3] + 4), k(1.5), fill=(70, 44, 22))
    d.rounded_rectangle(chalk, k(1.5), fill=(240, 240, 232))
    d.line([(chalk[0] + 6, chalk[1] + 3), (chalk[2] - 6, chalk[1] + 3)], fill=(255, 255, 255), width=3)
    eraser = (k(170), k(H - 7.5), k(198), k(H - 2.5))
    d.rounded_rectangle((eraser[0] + 3, eraser[1] + 4, eraser[2] + 3, eraser[3] + 4), k(1), fill=(70, 44, 22))
    d.rounded_rectangle(eraser, k(1), fill=(196, 150, 96))
    d.rectangle((eraser[0], eraser[3] - k(2), eraser[2], eraser[3]), fill=(120, 120, 128))
    d.line([(eraser[0] + 4, eraser[1] + 3), (eraser[2] - 4, eraser[1] + 3)], fill=(226, 184, 128), width=3)
    for x in (k(164), k(166.5)):
        d.ellipse((x, k(H - 4.5), x + k(1.2), k(H - 3.3)), fill=(232, 232, 224))
    return finish(pic, mask)


# --------------------------------------------------------------------------

def scallop_centres(box, spacing):
    x0, y0, x1, y1 = box
    out = []
    nx = round((x1 - x0) / spacing)
    ny = round((y1 - y0) / spacing)
    for i in range(nx + 1):
        x = x0 + (x1 - x0) * i / nx
        out += [(x, y0), (x, y1)]
    for j in range(1, ny):
        y = y0 + (y1 - y0) * j / ny
        out += [(x0, y), (x1, y)]
    return out


def flower(d, cx, cy, r, petal, centre):
    for i in range(5):
        a = math.radians(-90 + i * 72)
        px, py = cx + math.cos(a) * r * 0.95, cy + math.sin(a) * r * 0.95
        d.ellipse((px - r * 0.75 - 2, py - r * 0.75 - 2, px + r * 0.75 + 2, py + r * 0.75 + 2), fill=(214, 120, 150))
    for i in range(5):
        a = math.radians(-90 + i * 72)
        px, py = cx + math.cos(a) * r * 0.95, cy + math.sin(a) * r * 0.95
        d.ellipse((px - r * 0.75, py - r * 0.75, px + r * 0.75, py + r * 0.75), fill=petal)
    d.ellipse((cx - r * 0.5, cy - r * 0.5, cx + r * 0.5, cy + r * 0.5), fill=centre)


def ribbon(d, cx, cy):
    red, dark, light = (240, 108, 140), (190, 62, 100), (255, 170, 192)
    # tails hang down the left margin
    for tail in ([(cx - k(2), cy + k(2)), (cx - k(9), cy + k(17)), (cx - k(5), cy + k(15)),
                  (cx - k(2), cy + k(18)), (cx + k(1), cy + k(3))],
                 [(cx + k(1), cy + k(2)), (cx + k(4), cy + k(15)), (cx + k(6), cy + k(12)),
                  (cx + k(9), cy + k(14)), (cx + k(4), cy + k(1))]):
        d.polygon(tail, fill=dark)
        d.polygon([(x - 3, y - 3) for x, y in tail], fill=red)
    # two loops
    for sign in (-1, 1):
        loop = [(cx, cy), (cx + sign * k(11), cy - k(7)), (cx + sign * k(13), cy - k(1)),
                (cx + sign * k(10), cy + k(5)), (cx, cy + k(1))]
        d.polygon(loop, fill=dark)
        d.polygon([(x + (-2 if sign > 0 else 2), y - 3) for x, y in loop], fill=red)
        d.polygon([(cx + sign * k(3), cy - k(1)), (cx + sign * k(10), cy - k(4.5)),
                   (cx + sign * k(10.5), cy - k(1.5))], fill=light)
    d.ellipse((cx - k(3.2), cy - k(3), cx + k(3.2), cy + k(3.4)), fill=dark)
    d.ellipse((cx - k(2.6), cy - k(2.6), cx + k(2.4), cy + k(2.6)), fill=red)
    d.ellipse((cx - k(1.6), cy - k(1.8), cx, cy - k(0.4)), fill=light)


def carol_board():
    edge = (214, 120, 150)
    pic = Image.new("RGB", (k(W), k(H)), edge)
    mask = Image.new("L", (k(W), k(H)), 0)
    body = (k(7), k(7), k(W - 7), k(H - 7))
    centres = scallop_centres(body, k(11))

    def card_shape(draw, grow, fill):
        draw.rectangle((body[0] - grow, body[1] - grow, body[2] + grow, body[3] + grow), fill=fill)
        r = k(5) + grow
        for x, y in centres:
            draw.ellipse((x - r, y - r, x + r, y + r), fill=fill)

    card_shape(ImageDraw.Draw(mask), k(1), 255)
    d = ImageDraw.Draw(pic)
    card_shape(d, 0, (255, 214, 226))
    # lace holes along the scallops
    for x, y in centres:
        ix = x + (k(1.5) if x == body[0] else -k(1.5) if x == body[2] else 0)
        iy = y + (k(1.5) if y == body[1] else -k(1.5) if y == body[3] else 0)
        d.ellipse((ix - k(1.3), iy - k(1.3), ix + k(1.3), iy + k(1.3)), fill=(255, 250, 252))
    # a ring of tiny dots between lace and card
    for x, y, _ in rounded_rect_points(k(8), k(12), k(W - 8), k(H - 8), k(7), 1)[::k(5)]:
        d.ellipse((x - 3, y - 3, x + 3, y + 3), fill=(246, 170, 196))

    # the cream card in the middle, faintly papery
    card = (k(9.5), k(16), k(W - 9.5), k(H - 9.5))
    paper = textured((255, 249, 238), ImageChops.add(noise(31, 8, 0.04), noise(32, 80, 0.05), 1.0, -128))
    cmask = Image.new("L", pic.size, 0)
    ImageDraw.Draw(cmask).rounded_rectangle(card, k(6), fill=255)
    d.rounded_rectangle((card[0] - 3, card[1] - 3, card[2] + 3, card[3] + 3), k(7), fill=(236, 150, 178))
    pic.paste(paper, (0, 0), cmask)

    # flowers in the top right corner, a small heart at the bottom right
    for cx, cy, r, petal in ((k(196), k(9), k(4.2), (255, 255, 255)), (k(207), k(13), k(3.4), (255, 236, 150)),
                             (k(185), k(12), k(3.0), (206, 190, 255))):
        flower(d, cx, cy, r, petal, (255, 196, 60))
    for lx, ly, ang in ((k(176), k(10), 200), (k(204), k(4), -40)):
        a = math.radians(ang)
        leaf = [(lx, ly), (lx + math.cos(a - 0.5) * k(5), ly + math.sin(a - 0.5) * k(5)),
                (lx + math.cos(a) * k(8), ly + math.sin(a) * k(8)),
                (lx + math.cos(a + 0.5) * k(5), ly + math.sin(a + 0.5) * k(5))]
        d.polygon(leaf, fill=(120, 186, 120))
    hx, hy, hr = k(W - 8.5), k(H - 8), k(2.6)
    d.ellipse((hx - hr * 1.9, hy - hr * 1.4, hx - hr * 0.1, hy + hr * 0.4), fill=(240, 90, 128))
    d.ellipse((hx + hr * 0.1 - hr * 0.2, hy - hr * 1.4, hx + hr * 1.9 - hr * 0.2, hy + hr * 0.4), fill=(240, 90, 128))
    d.polygon([(hx - hr * 1.85, hy - hr * 0.3), (hx + hr * 1.65, hy - hr * 0.3), (hx - hr * 0.1, hy + hr * 1.6)],
              fill=(240, 90, 128))

    # the ribbon bow in the top left corner, outside the card's outline in
    # places, so the bow is part of the board's shape
    deco = Image.new("RGB", pic.size, MAGENTA)
    rd = ImageDraw.Draw(deco)
    ribbon(rd, k(16), k(10))
    bow = ImageChops.difference(deco, Image.new("RGB", pic.size, MAGENTA)).convert("L").point(
        lambda v: 255 if v else 0)
    grown = bow.filter(ImageFilter.MaxFilter(9))
    # where the bow leaves the card it gets a dark rim of its own
    pic.paste((160, 48, 84), (0, 0), ImageChops.multiply(grown, ImageChops.invert(mask)))
    pic.paste(deco, (0, 0), bow)
    return finish(pic, ImageChops.lighter(mask, grown))


# --------------------------------------------------------------------------

def check_text_area(img, name):
    """The text rectangle must stay inside the board and off its magenta."""
    px = img.load()
    x0, y0, x1, y1 = TEXT_RECT
    for y in range(y0, y1):
        for x in range(x0, x1):
            if px[x, y] == MAGENTA:
                raise SystemExit(f"{name}: text area pixel {x},{y} is cut out")


def main():
    os.makedirs(os.path.join(RES, "skins"), exist_ok=True)
    for name, draw in (("LeathercBoard", leather_board), ("BlackBoard", blackboard),
                       ("CarolBoard", carol_board)):
        img = draw()
        check_text_area(img, name)
        img.save(os.path.join(RES, "skins", f"{name}.png"), "PNG", optimize=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
