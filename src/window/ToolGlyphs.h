// The tool bar's glyphs, painted in code so they stay sharp at any scale.
#pragma once
#include <QIcon>

enum class ToolGlyph {
    Pointer, Text, MultiLineText, Symbol, Rectangle, Ellipse, RoundRectangle, Line, ClipArt,
    RurevArara, RichText, SuperText, CircleText, Grid, Snap, BackgroundArt, ZoomIn, ZoomOut, QRCode,
};

QIcon ToolIcon(ToolGlyph glyph);
