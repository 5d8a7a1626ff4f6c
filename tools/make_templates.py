#!/usr/bin/env python3
"""Makes the shipped card templates in data/qlft: card description files for 3.5 x 2 inch cards.

Run from the repository root: python3 tools/make_templates.py
Coordinates are pixels at 96 per inch (a card is 336 x 192, or 192 x 336 when vertical) on a 4-pixel grid.
Personal lines carry an empty caption, so a card shows the owner's details or the placeholders "<Name>" ...
"""
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "data", "qlft")
W, H = 336, 192          # horizontal card; a vertical card is H x W

BLACK, WHITE = "clBlack", "clWhite"


def rgb(r, g, b):
    """A colour as the description writes it: an identifier or $ and eight hex digits of 0x00BBGGRR."""
    return "$00%02x%02x%02x" % (b, g, r)


NAVY = rgb(24, 44, 84)
INK = rgb(40, 44, 52)
GREY = rgb(96, 100, 108)
SLATE_TEXT = rgb(226, 230, 236)
GOLD = rgb(196, 150, 60)
TEAL = rgb(26, 96, 110)
CRIMSON = rgb(150, 28, 48)
FOREST = rgb(44, 100, 60)
OCEAN = rgb(30, 70, 150)
ORANGE = rgb(214, 120, 30)
PLUM = rgb(92, 40, 96)
PALE_BLUE = rgb(228, 236, 248)
PALE_SAND = rgb(246, 240, 228)
CHARCOAL = rgb(36, 38, 44)


# The height a text label keeps for a font size: cell height plus internal leading, the largest of Arial,
# Times New Roman and Courier New (as the metric twins measure on screen at 96 pixels per inch), so a line
# keeps to its box in any of them. A placed object is at least 15 pixels high.
TEXT_HEIGHTS = {7: 15, 8: 15, 9: 17, 10: 18, 11: 19, 12: 20, 13: 22, 14: 25, 15: 26, 16: 28, 17: 30, 18: 31}


def text_height(points):
    return TEXT_HEIGHTS[points]


class Card:
    def __init__(self, name, vertical=False, background=""):
        self.name = name
        self.vertical = vertical
        self.background = background
        self.shapes, self.lines, self.labels = [], [], []
        self.personal = {}
        self.logo = None

    @property
    def width(self):
        return H if self.vertical else W

    @property
    def height(self):
        return W if self.vertical else H

    def shape(self, x, y, w, h, fill=None, pen=None, pen_width=1, kind=0, round_percent=25):
        self.shapes.append(dict(x=x, y=y, w=w, h=h, fill=fill, pen=pen, pen_width=pen_width, kind=kind,
                                round_percent=round_percent))

    def hline(self, x, y, w, color=BLACK, width=1):
        self.lines.append(dict(x=x, y=y, w=w, h=10, color=color, width=width, style=0))

    def vline(self, x, y, h, color=BLACK, width=1):
        self.lines.append(dict(x=x, y=y, w=10, h=h, color=color, width=width, style=1))

    def text(self, section, x, y, w, size, caption="", color=BLACK, bold=False, italic=False, align=0,
             font="Arial", shadow=None):
        label = dict(x=x, y=y, w=w, h=text_height(size), size=size, caption=caption, color=color, bold=bold,
                     italic=italic, align=align, font=font, shadow=shadow)
        if section == "Label":
            self.labels.append(label)
        else:
            self.personal[section] = label
        return y + label["h"]

    def place_logo(self, x, y):
        self.logo = (x, y)

    # ---- writing ------------------------------------------------------------------------------------

    def lines_out(self):
        out = []

        def section(name, pairs):
            out.append("[%s]" % name)
            out.extend("%s=%s" % (k, v) for k, v in pairs)
            out.append("")

        types = {0: "stRectangle", 2: "stRoundRect", 4: "stEllipse"}
        for n, s in enumerate(self.shapes, 1):
            section("Shape%d" % n, [
                ("Type", types.get(s["kind"], "")), ("Left", s["x"]), ("Top", s["y"]), ("Width", s["w"]),
                ("Height", s["h"]), ("Transparent", 0 if s["fill"] else 1), ("Round Percent", s["round_percent"]),
                ("Shape", s["kind"]), ("Brush Style", 0 if s["fill"] else 1), ("Brush Color", s["fill"] or WHITE),
                ("Pen Color", s["pen"] or s["fill"] or BLACK),
                ("Pen Width", s["pen_width"] if s["pen"] else 1)])
        for n, l in enumerate(self.lines, 1):
            section("Line%d" % n, [
                ("Type", "psLine"), ("Left", l["x"]), ("Top", l["y"]), ("Width", l["w"]), ("Height", l["h"]),
                ("Line Style", l["style"]), ("Pen Color", l["color"]), ("Pen Width", l["width"])])
        order = ["Name", "Company", "Title", "Address1", "Address2", "Address3", "Phone1", "Phone2", "Email", "Fax"]
        named = [(s, self.personal[s]) for s in order if s in self.personal]
        named += [("Label%d" % n, l) for n, l in enumerate(self.labels, 1)]
        for name, l in named:
            style = ",".join(s for s, on in (("fsBold", l["bold"]), ("fsItalic", l["italic"])) if on)
            depth, direction, shade = l["shadow"] or (0, 4, "clGray")
            section(name, [
                ("Type", "psLabel"), ("Caption", l["caption"]), ("Left", l["x"]), ("Top", l["y"]),
                ("Width", l["w"]), ("Height", l["h"]), ("Font Name", l["font"]), ("Font Size", l["size"]),
                ("Font Color", l["color"]), ("Font Style", "[%s]" % style), ("Alignment", l["align"]),
                ("Highlight Depth", 0), ("Shadow Depth", depth), ("Highlight Direction", 4),
                ("Shadow Direction", direction), ("Highlight Color", WHITE), ("Shadow Color", shade),
                ("Angle", 0), ("Transparent", 1), ("Background Color", WHITE), ("Border Style", 0)])
        if self.logo:
            section("Logo", [("Type", "psImage"), ("Left", self.logo[0]), ("Top", self.logo[1]),
                             ("Width", 48), ("Height", 48)])
        section("Card Data", [("Portrait Mode", 1 if self.vertical else 0), ("Background File", self.background)])
        return out

    def write(self):
        with open(os.path.join(OUT, self.name + ".qlft"), "w", newline="\n") as f:
            f.write("\n".join(self.lines_out()))


# ---- shared arrangements ------------------------------------------------------------------------------

def details(card, x, y, w, size=8, color=INK, align=0, font="Arial", fields=("Address1", "Address2", "Phone1", "Email"),
            gap=0):
    """A block of detail lines, one under the other; returns the y below it."""
    for field in fields:
        y = card.text(field, x, y, w, size, color=color, align=align, font=font) + gap
    return y


def classic(name, font="Arial", accent=NAVY, background=""):
    """Name and title top left, a rule, company and details below; logo top right."""
    c = Card(name, background=background)
    c.text("Name", 20, 20, 244, 16, color=accent, bold=True, font=font)
    c.text("Title", 20, 52, 244, 9, color=GREY, italic=True, font=font)
    c.hline(20, 76, 296, color=accent)
    c.text("Company", 20, 88, 296, 10, color=INK, bold=True, font=font)
    details(c, 20, 112, 296, font=font)
    c.place_logo(268, 16)
    return c


def centred(name, font="Arial", accent=NAVY, background="", rule=True):
    """Everything centred: company on top, name in the middle, details at the bottom."""
    c = Card(name, background=background)
    c.text("Company", 20, 16, 296, 10, color=accent, bold=True, align=2, font=font)
    c.text("Name", 20, 56, 296, 18, color=INK, bold=True, align=2, font=font)
    c.text("Title", 20, 92, 296, 9, color=GREY, italic=True, align=2, font=font)
    if rule:
        c.hline(128, 116, 80, color=accent)
    details(c, 20, 124, 296, size=8, align=2, font=font, fields=("Address1", "Phone1", "Email"))
    return c


# ---- the templates ------------------------------------------------------------------------------------

def templates():
    cards = []

    cards.append(classic("Classic Navy"))
    cards.append(classic("Classic Serif", font="Times New Roman", accent=CRIMSON))
    cards.append(classic("Linen Classic", font="Times New Roman", accent=rgb(120, 80, 40), background="Linen.bmp"))

    cards.append(centred("Centred Formal", font="Times New Roman"))
    cards.append(centred("Soft Sky", accent=OCEAN, background="Soft Sky.bmp"))
    cards.append(centred("Sunrise", font="Times New Roman", accent=rgb(170, 80, 20), background="Sunrise.bmp"))
    cards.append(centred("Pinstripe", accent=CHARCOAL, background="Pinstripe.bmp"))

    # Plain: no decoration at all, Courier for a typewritten look.
    c = Card("Typewriter")
    c.text("Name", 20, 20, 296, 14, bold=True, font="Courier New")
    c.text("Title", 20, 48, 296, 9, color=GREY, font="Courier New")
    details(c, 20, 100, 296, size=8, font="Courier New",
            fields=("Company", "Address1", "Address2", "Phone1", "Email"))
    cards.append(c)

    # A solid band on the left with the logo; text on white to the right.
    c = Card("Navy Band")
    c.shape(0, 0, 96, 192, fill=NAVY)
    c.place_logo(24, 24)
    c.shape(24, 132, 48, 4, fill=GOLD)
    c.text("Name", 112, 20, 208, 15, color=NAVY, bold=True)
    c.text("Title", 112, 48, 208, 9, color=GREY, italic=True)
    c.text("Company", 112, 68, 208, 10, color=INK, bold=True)
    c.hline(112, 88, 40, color=GOLD, width=2)
    details(c, 112, 104, 212, fields=("Address1", "Address2", "Phone1", "Email"))
    cards.append(c)

    # A coloured bar across the top with the company in white.
    c = Card("Top Bar")
    c.shape(0, 0, 336, 44, fill=TEAL)
    c.text("Company", 20, 12, 240, 11, color=WHITE, bold=True)
    c.place_logo(276, 48)
    c.text("Name", 20, 60, 244, 16, color=TEAL, bold=True)
    c.text("Title", 20, 88, 244, 9, color=GREY, italic=True)
    details(c, 20, 116, 296, fields=("Address1", "Phone1", "Email"))
    cards.append(c)

    # A thin stripe at the bottom; everything above it.
    c = Card("Bottom Stripe")
    c.shape(0, 176, 336, 16, fill=ORANGE)
    c.text("Name", 20, 20, 296, 16, color=INK, bold=True)
    c.text("Title", 20, 48, 296, 9, color=ORANGE, bold=True)
    c.text("Company", 20, 76, 296, 10, color=INK)
    details(c, 20, 100, 296, fields=("Address1", "Phone1", "Email"), gap=2)
    cards.append(c)

    # Two columns split by a vertical rule.
    c = Card("Split Column")
    c.text("Name", 16, 60, 148, 13, color=PLUM, bold=True, align=1)
    c.text("Title", 16, 84, 148, 8, color=GREY, italic=True, align=1)
    c.text("Company", 16, 104, 148, 8, color=INK, bold=True, align=1)
    c.vline(168, 32, 128, color=PLUM)
    details(c, 180, 52, 152, size=7, fields=("Address1", "Address2", "Phone1", "Phone2", "Email", "Fax"), gap=2)
    cards.append(c)

    # Small accent letters in front of the phone, e-mail and fax lines.
    c = Card("Contact Letters")
    c.text("Name", 20, 20, 240, 16, color=FOREST, bold=True)
    c.text("Title", 20, 48, 240, 9, color=GREY)
    c.text("Company", 20, 68, 240, 10, color=INK, bold=True)
    c.hline(20, 92, 296, color=FOREST)
    c.text("Address1", 20, 104, 296, 8, color=INK)
    for y, letter, field in ((128, "T", "Phone1"), (144, "E", "Email"), (160, "F", "Fax")):
        c.text("Label", 20, y, 16, 8, caption=letter, color=FOREST, bold=True)
        c.text(field, 36, y, 280, 8, color=INK)
    c.place_logo(268, 16)
    cards.append(c)

    # A rounded frame inset from the edge.
    c = centred("Rounded Frame", accent=rgb(60, 90, 130), rule=False)
    c.shape(8, 8, 320, 176, pen=rgb(60, 90, 130), pen_width=2, kind=2, round_percent=10)
    c.hline(128, 116, 80, color=rgb(60, 90, 130))
    cards.append(c)

    # Two rules framing the name.
    c = Card("Double Rule")
    c.text("Company", 20, 20, 296, 9, color=GREY, bold=True, align=2)
    c.hline(40, 48, 256, color=INK)
    c.text("Name", 20, 60, 296, 16, color=INK, bold=True, align=2, font="Times New Roman")
    c.text("Title", 20, 88, 296, 9, color=GREY, italic=True, align=2, font="Times New Roman")
    c.hline(40, 112, 256, color=INK)
    c.text("Address1", 20, 124, 296, 8, color=INK, align=2)
    c.text("Phone1", 20, 144, 146, 8, color=INK, align=1)
    c.text("Email", 170, 144, 146, 8, color=INK)
    cards.append(c)

    # A circle in the corner holding the logo.
    c = Card("Circle Accent")
    c.shape(232, 16, 88, 88, fill=rgb(240, 228, 210), kind=4)
    c.place_logo(252, 36)
    c.text("Name", 20, 24, 204, 16, color=rgb(150, 80, 30), bold=True)
    c.text("Title", 20, 52, 204, 9, color=GREY, italic=True)
    c.text("Company", 20, 72, 204, 10, color=INK, bold=True)
    details(c, 20, 112, 296)
    cards.append(c)

    # Bold: the whole card dark with light text and a shadowed name.
    c = Card("Midnight Bold")
    c.shape(0, 0, 336, 192, fill=CHARCOAL)
    c.shape(20, 20, 6, 60, fill=GOLD)
    c.text("Name", 36, 20, 280, 18, color=WHITE, bold=True, shadow=(2, 3, "clBlack"))
    c.text("Title", 36, 56, 280, 9, color=GOLD, bold=True)
    c.text("Company", 36, 76, 280, 9, color=SLATE_TEXT)
    details(c, 36, 112, 280, color=SLATE_TEXT)
    cards.append(c)

    # Bold: a red block behind the name.
    c = Card("Red Block")
    c.shape(0, 16, 232, 64, fill=CRIMSON)
    c.text("Name", 20, 24, 204, 16, color=WHITE, bold=True)
    c.text("Title", 20, 52, 204, 9, color=rgb(250, 220, 220), italic=True)
    c.place_logo(268, 24)
    c.text("Company", 20, 96, 296, 10, color=CRIMSON, bold=True)
    details(c, 20, 120, 296, fields=("Address1", "Phone1", "Email"))
    cards.append(c)

    # Background art.
    # The wave covers the bottom of the card, so the details sit above it.
    c = Card("Ocean Wave", background="Ocean Wave.bmp")
    c.text("Name", 20, 16, 296, 16, color=OCEAN, bold=True)
    c.text("Title", 20, 44, 296, 9, color=GREY, italic=True)
    c.text("Company", 20, 64, 296, 10, color=INK, bold=True)
    details(c, 20, 88, 296, fields=("Phone1", "Email"))
    cards.append(c)

    c = Card("Slate", background="Slate.bmp")
    c.text("Name", 20, 24, 296, 18, color=WHITE, bold=True)
    c.text("Title", 20, 56, 296, 9, color=GOLD)
    c.hline(20, 80, 40, color=GOLD, width=2)
    details(c, 20, 100, 296, color=SLATE_TEXT, fields=("Company", "Address1", "Phone1", "Email"))
    cards.append(c)

    c = Card("Teal Band", background="Teal Band.bmp")
    c.text("Name", 64, 20, 252, 16, color=TEAL, bold=True)
    c.text("Title", 64, 48, 252, 9, color=GREY, italic=True)
    c.text("Company", 64, 72, 252, 10, color=INK, bold=True)
    details(c, 64, 100, 252)
    cards.append(c)

    c = Card("Blue Corners", background="Blue Corners.wmf")
    c.text("Name", 20, 68, 296, 16, color=OCEAN, bold=True, align=2)
    c.text("Title", 20, 96, 296, 9, color=GREY, italic=True, align=2)
    c.text("Company", 112, 16, 204, 10, color=INK, bold=True, align=1)
    c.text("Phone1", 20, 124, 296, 8, color=INK, align=2)
    c.text("Email", 20, 140, 296, 8, color=INK, align=2)
    cards.append(c)

    c = Card("Fading Dots", background="Fading Dots.bmp")
    c.text("Name", 120, 24, 196, 15, color=OCEAN, bold=True, align=1)
    c.text("Title", 120, 52, 196, 9, color=GREY, italic=True, align=1)
    c.text("Company", 120, 72, 196, 10, color=INK, bold=True, align=1)
    details(c, 120, 108, 196, align=1)
    cards.append(c)

    c = Card("Green Circles", background="Green Circles.wmf")
    c.text("Name", 20, 20, 296, 16, color=FOREST, bold=True)
    c.text("Title", 20, 48, 296, 9, color=GREY, italic=True)
    c.text("Company", 20, 68, 296, 10, color=INK, bold=True)
    details(c, 20, 108, 216)
    cards.append(c)

    c = Card("Leaves", background="Leaves.bmp")
    c.text("Name", 20, 20, 296, 16, color=FOREST, bold=True, align=1)
    c.text("Title", 20, 48, 296, 9, color=GREY, italic=True, align=1)
    c.text("Company", 20, 68, 296, 10, color=INK, bold=True, align=1)
    details(c, 112, 108, 204, align=1)
    cards.append(c)

    c = Card("Ribbon", background="Ribbon.wmf")
    c.text("Company", 20, 12, 296, 9, color=CRIMSON, bold=True, align=2)
    c.text("Name", 20, 36, 296, 16, color=INK, bold=True, align=2, font="Times New Roman")
    c.text("Title", 20, 64, 296, 9, color=GREY, italic=True, align=2, font="Times New Roman")
    c.text("Phone1", 20, 88, 146, 8, color=INK, align=1)
    c.text("Email", 170, 88, 146, 8, color=INK)
    c.text("Address1", 20, 104, 296, 8, color=INK, align=2)
    cards.append(c)

    # Vertical cards (192 x 336).
    c = Card("Vertical Classic", vertical=True)
    c.place_logo(72, 24)
    c.text("Name", 12, 96, 168, 13, color=NAVY, bold=True, align=2)
    c.text("Title", 12, 120, 168, 8, color=GREY, italic=True, align=2)
    c.hline(72, 144, 48, color=NAVY)
    c.text("Company", 12, 156, 168, 9, color=INK, bold=True, align=2)
    details(c, 12, 228, 168, size=7, align=2, fields=("Address1", "Address2", "Phone1", "Email"), gap=2)
    cards.append(c)

    c = Card("Vertical Top Block", vertical=True)
    c.shape(0, 0, 192, 112, fill=TEAL)
    c.place_logo(72, 24)
    c.text("Company", 12, 80, 168, 8, color=WHITE, bold=True, align=2)
    c.text("Name", 16, 132, 168, 13, color=TEAL, bold=True)
    c.text("Title", 16, 156, 168, 8, color=GREY, italic=True)
    details(c, 16, 220, 168, size=7, fields=("Address1", "Address2", "Phone1", "Email"), gap=4)
    cards.append(c)

    c = Card("Vertical Midnight", vertical=True)
    c.shape(0, 0, 192, 336, fill=CHARCOAL)
    c.shape(16, 24, 4, 48, fill=GOLD)
    c.text("Name", 28, 24, 156, 13, color=WHITE, bold=True, shadow=(2, 3, "clBlack"))
    c.text("Title", 28, 48, 156, 8, color=GOLD, bold=True)
    c.text("Company", 28, 64, 156, 8, color=SLATE_TEXT)
    details(c, 16, 232, 168, size=7, color=SLATE_TEXT, fields=("Address1", "Address2", "Phone1", "Email"), gap=4)
    cards.append(c)

    c = Card("Vertical Left Rule", vertical=True)
    c.vline(16, 24, 288, color=CRIMSON, width=2)
    c.text("Name", 28, 24, 156, 13, color=CRIMSON, bold=True, font="Times New Roman")
    c.text("Title", 28, 48, 156, 8, color=GREY, italic=True, font="Times New Roman")
    c.text("Company", 28, 72, 156, 9, color=INK, bold=True, font="Times New Roman")
    details(c, 28, 228, 156, size=7, font="Times New Roman", fields=("Address1", "Address2", "Phone1", "Email"),
            gap=2)
    cards.append(c)

    c = Card("Vertical Soft Sky", vertical=True, background="Soft Sky.bmp")
    c.text("Company", 12, 28, 168, 9, color=OCEAN, bold=True, align=2)
    c.text("Name", 12, 132, 168, 14, color=INK, bold=True, align=2)
    c.text("Title", 12, 160, 168, 8, color=GREY, italic=True, align=2)
    details(c, 12, 236, 168, size=7, align=2, fields=("Address1", "Address2", "Phone1", "Email"), gap=2)
    cards.append(c)

    return cards


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in os.listdir(OUT):
        if name.endswith(".qlft"):
            os.remove(os.path.join(OUT, name))
    for card in templates():
        card.write()


if __name__ == "__main__":
    main()
