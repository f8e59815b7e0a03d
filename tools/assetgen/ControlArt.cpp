#include "ControlArt.h"

#include "ArtKit.h"

#include <cmath>

namespace controlart
{
using juce::Colour;
using juce::Graphics;
using juce::Image;
using juce::Path;
using juce::Point;
using art::circle;

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// Nickel that has lost its shine: a cylinder lit from the left.
juce::ColourGradient nickelAcross (float x0, float x1, float y)
{
    juce::ColourGradient grad (Colour (0xff6c6660), x0, y, Colour (0xff2c2926), x1, y, false);
    grad.addColour (0.22, Colour (0xffe6e0d4));
    grad.addColour (0.45, Colour (0xff9c958a));
    grad.addColour (0.8, Colour (0xff4a4540));
    return grad;
}

Path hexagon (Point<float> c, float rx, float ry, float rotation)
{
    Path p;
    for (int i = 0; i < 6; ++i)
    {
        const float a = rotation + (float) i * pi / 3.0f;
        const Point<float> v (c.x + rx * std::cos (a), c.y + ry * std::sin (a));
        if (i == 0)
            p.startNewSubPath (v);
        else
            p.lineTo (v);
    }
    p.closeSubPath();
    return p;
}

void drawKnobFrame (Graphics& g, float angle)
{
    const Point<float> c (32.0f, 32.0f);

    // Shadow cast down and to the right onto the page.
    art::shadow (g, circle (c + Point<float> (1.0f, 2.0f), 26.5f), 4.0f, { 0, 0 }, 0.75f);

    // Knurled iron skirt.
    Path skirt;
    const int teeth = 40;
    for (int i = 0; i < teeth * 2; ++i)
    {
        const float a = 2.0f * pi * (float) i / (float) (teeth * 2);
        const float r = (i % 2 == 0) ? 28.0f : 26.8f;
        const Point<float> v (c.x + r * std::sin (a), c.y - r * std::cos (a));
        if (i == 0)
            skirt.startNewSubPath (v);
        else
            skirt.lineTo (v);
    }
    skirt.closeSubPath();
    juce::ColourGradient iron (Colour (0xff6a625a), c.x - 18.0f, c.y - 22.0f, Colour (0xff0e0c0b), c.x + 20.0f, c.y + 24.0f, false);
    iron.addColour (0.45, Colour (0xff2e2925));
    g.setGradientFill (iron);
    g.fillPath (skirt);
    art::bevel (g, skirt, 1.2f, 0.45f);

    // Turned dark-oak body with its lathe rings.
    const auto body = circle (c, 22.5f);
    juce::ColourGradient oak (Colour (0xff6e4326), c.x - 10.0f, c.y - 14.0f, Colour (0xff170c06), c.x + 16.0f, c.y + 20.0f, true);
    oak.addColour (0.5, Colour (0xff3a2214));
    g.setGradientFill (oak);
    g.fillPath (body);
    for (float r = 14.5f; r < 22.0f; r += 1.7f)
    {
        g.setColour (juce::Colours::black.withAlpha (0.22f));
        g.drawEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f, 0.6f);
    }
    art::bevel (g, body, 1.5f, 0.5f);

    // Brass cap, spun, with a sheen that stays put while the knob turns.
    const auto cap = circle (c, 12.5f);
    art::fillBrass (g, cap);
    for (float r = 2.0f; r < 12.0f; r += 1.3f)
    {
        g.setColour (art::brassDark.withAlpha (0.18f));
        g.drawEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f, 0.5f);
    }
    art::bevel (g, cap, 1.2f, 0.55f);
    g.setColour (juce::Colours::white.withAlpha (0.45f));
    g.fillEllipse (c.x - 8.0f, c.y - 9.0f, 7.0f, 4.0f);

    // The pointer: an ivory inlay from the cap to the skirt, and a brass dot at its tip.
    const Point<float> dir (std::sin (angle), -std::cos (angle));
    Path pointer;
    pointer.startNewSubPath (c + dir * 8.0f);
    pointer.lineTo (c + dir * 23.5f);
    g.setColour (Colour (0xff140a05));
    g.strokePath (pointer, juce::PathStrokeType (5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (Colour (0xfff4e6c0));
    g.strokePath (pointer, juce::PathStrokeType (2.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    const auto tip = c + dir * 25.6f;
    g.setColour (Colour (0xffffd77a));
    g.fillEllipse (tip.x - 1.6f, tip.y - 1.6f, 3.2f, 3.2f);
}

Image blank (int w, int h) { return Image (Image::ARGB, w, h, true); }
} // namespace

float knobPointerAngle (int frame)
{
    return -0.75f * pi + 1.5f * pi * (float) frame / (float) (knobFrames - 1);
}

Image knobFilmstrip()
{
    auto strip = blank (knobFrameSize, knobFrameSize * knobFrames);
    Graphics g (strip);
    for (int frame = 0; frame < knobFrames; ++frame)
    {
        Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (0, frame * knobFrameSize, knobFrameSize, knobFrameSize);
        g.setOrigin (0, frame * knobFrameSize);
        drawKnobFrame (g, knobPointerAngle (frame));
    }
    return strip;
}

Image footSwitch (bool pressed)
{
    auto image = blank (57, 68);
    Graphics g (image);
    const float cx = 28.5f;

    // Brass washer on the pedal face.
    Path washer;
    washer.addEllipse (cx - 27.0f, 47.0f, 54.0f, 19.0f);
    art::shadow (g, washer, 3.0f, { 1, 1 }, 0.7f);
    art::fillBrass (g, washer, 0.7f);
    art::bevel (g, washer, 1.0f, 0.6f);

    // Hexagonal nut: side band, then the top face.
    Path nutSide = hexagon ({ cx, 55.0f }, 19.0f, 7.0f, 0.0f);
    g.setColour (Colour (0xff1a1714));
    g.fillPath (nutSide);
    Path nutTop = hexagon ({ cx, 50.0f }, 19.0f, 7.0f, 0.0f);
    g.setGradientFill (nickelAcross (cx - 19.0f, cx + 19.0f, 50.0f));
    g.fillPath (nutTop);
    art::bevel (g, nutTop, 0.8f, 0.5f);

    // Shaft and cap: pressed, the cap sits 9 pixels lower on a shorter shaft.
    const float capTop = pressed ? 22.0f : 9.0f;
    const float capHeight = 12.0f;
    const float shaftTop = capTop + capHeight + 5.0f;
    g.setGradientFill (nickelAcross (cx - 7.0f, cx + 7.0f, 0.0f));
    g.fillRect (cx - 7.0f, shaftTop, 14.0f, 50.0f - shaftTop);
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    for (float y = shaftTop + 2.0f; y < 48.0f; y += 2.5f)
        g.drawLine (cx - 7.0f, y, cx + 7.0f, y + 1.0f, 0.6f);

    // Cap: a short cylinder with a knurled top face.
    Path capBody;
    capBody.addRectangle (cx - 17.0f, capTop + 6.0f, 34.0f, capHeight);
    capBody.addEllipse (cx - 17.0f, capTop + capHeight, 34.0f, 12.0f);
    art::shadow (g, capBody, 3.0f, { 1, 2 }, 0.6f);
    g.setGradientFill (nickelAcross (cx - 17.0f, cx + 17.0f, 0.0f));
    g.fillPath (capBody);
    Path capTopFace;
    capTopFace.addEllipse (cx - 17.0f, capTop, 34.0f, 12.0f);
    juce::ColourGradient top (pressed ? Colour (0xffb8b0a4) : Colour (0xfff2ece2), cx - 10.0f, capTop + 1.0f,
                              pressed ? Colour (0xff3a3631) : Colour (0xff5a544c), cx + 14.0f, capTop + 12.0f, false);
    g.setGradientFill (top);
    g.fillPath (capTopFace);
    g.setColour (juce::Colours::black.withAlpha (0.25f));
    for (float r = 3.0f; r < 16.0f; r += 2.6f)
        g.drawEllipse (cx - r, capTop + 6.0f - r * 0.35f, r * 2.0f, r * 0.7f, 0.6f);
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.drawEllipse (cx - 17.0f, capTop, 34.0f, 12.0f, 0.8f);
    return image;
}

Image lamp (bool lit)
{
    auto image = blank (30, 30);
    Graphics g (image);
    const Point<float> c (15.0f, 15.0f);

    const auto bezel = circle (c, 14.2f);
    art::fillBrass (g, bezel);
    art::bevel (g, bezel, 1.2f, 0.6f);
    g.setColour (art::brassDark);
    g.drawEllipse (c.x - 10.6f, c.y - 10.6f, 21.2f, 21.2f, 1.0f);

    const auto lens = circle (c, 9.8f);
    juce::ColourGradient glass (lit ? Colour (0xfffff0c8) : Colour (0xff8a2a1e), c.x - 2.5f, c.y - 3.0f,
                                lit ? Colour (0xffa00806) : Colour (0xff1e0403), c.x + 9.0f, c.y + 9.0f, true);
    glass.addColour (0.35, lit ? Colour (0xffff3a22) : Colour (0xff501008));
    g.setGradientFill (glass);
    g.fillPath (lens);
    if (lit)
    {
        // The glow spills over the brass bezel.
        juce::ColourGradient halo (Colour (0xffff4020).withAlpha (0.55f), c.x, c.y,
                                   Colour (0xffff4020).withAlpha (0.0f), c.x + 15.0f, c.y, true);
        g.setGradientFill (halo);
        g.fillPath (bezel);
    }
    art::innerShadow (g, lens, 1.2f, 0.5f);
    g.setColour (juce::Colours::white.withAlpha (lit ? 0.8f : 0.4f));
    g.fillEllipse (c.x - 6.0f, c.y - 7.0f, 6.0f, 3.5f);
    return image;
}

Image toggleSwitch (bool up)
{
    auto image = blank (35, 59);
    Graphics g (image);
    const Point<float> c (17.5f, 29.5f);

    art::switchPlate (g, { 2.5f, 14.5f, 30.0f, 30.0f });
    const auto nut = hexagon (c, 10.0f, 10.0f, pi / 6.0f);
    art::shadow (g, nut, 2.0f, { 1, 1 }, 0.6f);
    g.setGradientFill (nickelAcross (c.x - 10.0f, c.x + 10.0f, c.y));
    g.fillPath (nut);
    art::bevel (g, nut, 1.0f, 0.5f);
    g.setColour (Colour (0xff141210));
    g.fillEllipse (c.x - 4.5f, c.y - 4.5f, 9.0f, 9.0f);

    // The bat lever, tapering to a ball, thrown up (on) or down (off).
    const float tipY = up ? 5.5f : 53.5f;
    Path lever;
    lever.startNewSubPath (c.x - 3.4f, c.y);
    lever.lineTo (c.x - 2.2f, tipY);
    lever.lineTo (c.x + 2.2f, tipY);
    lever.lineTo (c.x + 3.4f, c.y);
    lever.closeSubPath();
    lever.addEllipse (c.x - 4.6f, tipY - 4.6f, 9.2f, 9.2f);
    art::shadow (g, lever, 2.5f, { 3, 2 }, 0.65f);
    g.setGradientFill (nickelAcross (c.x - 4.6f, c.x + 4.6f, 0.0f));
    g.fillPath (lever);
    g.setColour (juce::Colours::white.withAlpha (0.7f));
    g.fillEllipse (c.x - 2.8f, tipY - 3.4f, 3.0f, 2.2f);
    return image;
}

Image rockerSwitch (bool lit)
{
    auto image = blank (38, 80);
    Graphics g (image);

    Path bezel;
    // No shadow of its own: the page's cut-out gives it one, and the corners stay clear.
    bezel.addRoundedRectangle (1.0f, 1.0f, 36.0f, 78.0f, 5.0f);
    juce::ColourGradient iron (Colour (0xff4a4541), 1.0f, 1.0f, Colour (0xff0c0b0a), 37.0f, 79.0f, false);
    g.setGradientFill (iron);
    g.fillPath (bezel);
    art::bevel (g, bezel, 1.4f, 0.5f);
    for (auto p : { Point<float> (19.0f, 3.8f), Point<float> (19.0f, 76.2f) })
        art::rivet (g, p, 1.6f);

    Path well;
    well.addRoundedRectangle (6.0f, 7.0f, 26.0f, 66.0f, 3.0f);
    g.setColour (Colour (0xff050404));
    g.fillPath (well);

    // The rocker: its top half pushed in when on, so the lower half catches the light.
    Path rocker;
    rocker.addRoundedRectangle (7.5f, 8.5f, 23.0f, 63.0f, 2.5f);
    const Colour glowTop = lit ? Colour (0xffc81a10) : Colour (0xff3a0806);
    const Colour glowBottom = lit ? Colour (0xffff5a34) : Colour (0xff6a120c);
    juce::ColourGradient body (lit ? glowTop : glowBottom, 0.0f, 8.5f, lit ? glowBottom : glowTop, 0.0f, 71.5f, false);
    body.addColour (0.5, lit ? Colour (0xffff3018) : Colour (0xff2a0504));
    g.setGradientFill (body);
    g.fillPath (rocker);
    if (lit)
    {
        juce::ColourGradient lamp (Colour (0xffffd8a0).withAlpha (0.85f), 19.0f, 40.0f,
                                   Colour (0xffff3018).withAlpha (0.0f), 19.0f, 66.0f, true);
        g.setGradientFill (lamp);
        g.fillPath (rocker);
    }
    // The pivot line across the middle.
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawLine (7.5f, 40.0f, 30.5f, 40.0f, 1.0f);
    art::innerShadow (g, rocker, 1.2f, 0.45f);

    // "On" bar above, "off" ring below, moulded into the rocker.
    const Colour mark = lit ? Colour (0xfffff2d8) : Colour (0xffb89a80);
    g.setColour (mark.withAlpha (0.9f));
    g.fillRoundedRectangle (17.6f, 15.0f, 2.8f, 14.0f, 1.2f);
    g.drawEllipse (13.5f, 50.0f, 11.0f, 11.0f, 2.2f);
    // The raised half catches the light across its whole face (lower half when on, upper when off).
    {
        Graphics::ScopedSaveState clip (g);
        g.reduceClipRegion (rocker);
        const float top = lit ? 41.0f : 9.0f;
        juce::ColourGradient sheen (juce::Colours::white.withAlpha (lit ? 0.22f : 0.1f), 0.0f, top,
                                    juce::Colours::white.withAlpha (0.0f), 0.0f, top + 24.0f, false);
        g.setGradientFill (sheen);
        g.fillRect (7.5f, top, 23.0f, 30.0f);
    }
    return image;
}

Image buttonFrame (FrameTint tint)
{
    auto image = blank (90, 90);
    Graphics g (image);

    // Close to the edge: the text inside is fitted 4 px in from the edge and must not touch it.
    Path outline;
    outline.addRoundedRectangle (2.0f, 2.0f, 86.0f, 86.0f, 13.0f);
    Path dashed;
    const float dashes[] = { 9.0f, 5.5f };
    juce::PathStrokeType (3.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createDashedStroke (dashed, outline, dashes, 2);

    const Colour colour = tint == FrameTint::darkRed   ? Colour (0xff7c1a10)
                          : tint == FrameTint::lightGrey ? Colour (0xffd6d3cf)
                                                         : Colour (0xffff2b18);
    if (tint == FrameTint::brightRed)
    {
        // A glow along the dashes, kept to the border so the middle stays clear.
        g.setColour (colour.withAlpha (0.28f));
        g.strokePath (outline, juce::PathStrokeType (7.0f));
    }
    // A faint dark edge so the dashes read on light parchment and on dark wood alike.
    g.setColour (juce::Colours::black.withAlpha (tint == FrameTint::lightGrey ? 0.55f : 0.3f));
    g.strokePath (dashed, juce::PathStrokeType (1.4f));
    g.setColour (colour);
    g.fillPath (dashed);
    g.setColour (juce::Colours::white.withAlpha (0.25f));
    g.fillPath (dashed, juce::AffineTransform::translation (-0.5f, -0.6f).scaled (1.0f, 1.0f));
    g.setColour (colour);
    g.fillPath (dashed, juce::AffineTransform::translation (0.3f, 0.4f));
    return image;
}
} // namespace controlart
