/*
 * Paints three 200 x 200 transparent icons: a pedal, a pre-amp head with a handle and a window of
 * glowing valves, and a speaker cabinet. Each one is built by layering the shadow, fill, texture
 * and bevel calls from ArtKit on one Graphics. The shared helpers draw a wooden box, a small knob
 * and a glowing lamp, and more than one icon uses each of them. Each icon function makes its own
 * image, so they can be called in any order. Later fills cover earlier ones, so the order of the
 * steps decides what shows on top.
 */
#include "IconArt.h"

#include "ArtKit.h"

#include <cmath>

namespace iconart
{
using juce::Colour;
using juce::Graphics;
using juce::Image;
using juce::Path;
using juce::Point;
using juce::Rectangle;
using art::circle;
using art::roundedRect;

namespace
{
// Sets both the image size and the size of every generated texture, so a texture always spans the
// whole canvas, whatever box it fills.
constexpr int size = 200;

// The last argument clears the pixels, so everything outside the painted shapes stays transparent.
Image blank() { return Image (Image::ARGB, size, size, true); }

// The dark oak box of the amp head and the cabinet icons, shadowed and bevelled.
void woodenBody (Graphics& g, Rectangle<float> box, juce::uint32 seed)
{
    auto body = roundedRect (box, 10.0f);
    art::shadow (g, body, 8.0f, { 3, 5 }, 0.85f);
    art::WoodStyle oak;
    oak.dark = Colour (0xff1e1008);
    oak.light = Colour (0xff7a4824);
    oak.ringSpacing = 5.0f;
    // The seed picks the grain, so the pre-amp (511) and the cabinet (531) get different wood from
    // the same style.
    art::fillWithTexture (g, body, art::woodTexture (size, size, oak, seed));
    art::bevel (g, body, 2.2f, 0.6f);
}

// The angle is in radians clockwise from straight up: dir = (sin a, -cos a) with y growing
// downward, so 0 points up and 0.8 leans right. The pointer runs from 30% to 92% of r, and its
// width never drops below 2 px: r = 9 gives 1.62, so 2 is used; r = 15 gives 2.7.
void miniKnob (Graphics& g, Point<float> c, float r, float angle)
{
    auto skirt = circle (c, r);
    art::shadow (g, skirt, 3.0f, { 1, 2 }, 0.7f);
    juce::ColourGradient iron (Colour (0xff6a625a), c.x - r, c.y - r, Colour (0xff0e0c0b), c.x + r, c.y + r, false);
    g.setGradientFill (iron);
    g.fillPath (skirt);
    auto cap = circle (c, r * 0.55f);
    art::fillBrass (g, cap);
    art::bevel (g, skirt, 1.2f, 0.5f);
    const Point<float> dir (std::sin (angle), -std::cos (angle));
    g.setColour (Colour (0xfff4e6c0));
    g.drawLine ({ c + dir * (r * 0.3f), c + dir * (r * 0.92f) }, juce::jmax (2.0f, r * 0.18f));
}

// The halo is painted first and reaches 2.6 r (18.2 px for r = 7), so the bezel (1.35 r) and the
// glass (r) sit on top of its bright centre.
void glowingLamp (Graphics& g, Point<float> c, float r)
{
    juce::ColourGradient halo (Colour (0xffff4a20).withAlpha (0.6f), c.x, c.y, Colour (0xffff4a20).withAlpha (0.0f), c.x + r * 2.6f, c.y, true);
    g.setGradientFill (halo);
    g.fillEllipse (c.x - r * 2.6f, c.y - r * 2.6f, r * 5.2f, r * 5.2f);
    auto bezel = circle (c, r * 1.35f);
    art::fillBrass (g, bezel);
    juce::ColourGradient glass (Colour (0xfffff0c8), c.x - r * 0.3f, c.y - r * 0.3f, Colour (0xffa00806), c.x + r, c.y + r, true);
    glass.addColour (0.4, Colour (0xffff3a22));
    g.setGradientFill (glass);
    g.fillEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);
}
} // namespace

Image pedalIcon()
{
    auto image = blank();
    Graphics g (image);

    const Rectangle<float> box (46.0f, 24.0f, 108.0f, 150.0f);
    auto body = roundedRect (box, 16.0f);
    art::shadow (g, body, 8.0f, { 3, 5 }, 0.85f);
    art::fillBrass (g, body, 0.8f);
    art::bevel (g, body, 2.0f, 0.6f);
    auto face = roundedRect (box.reduced (6.0f), 11.0f);
    art::fillWithTexture (g, face, art::enamelTexture (size, size, Colour (0xff5a1610), 5.0f, 501));
    art::innerShadow (g, face, 2.5f, 0.7f);

    miniKnob (g, { 76.0f, 58.0f }, 15.0f, -1.2f);
    miniKnob (g, { 124.0f, 58.0f }, 15.0f, 0.8f);
    glowingLamp (g, { 100.0f, 96.0f }, 7.0f);

    // The foot switch: a nickel cap on a brass washer.
    auto washer = circle ({ 100.0f, 142.0f }, 20.0f);
    art::fillBrass (g, washer, 0.6f);
    art::bevel (g, washer, 1.2f, 0.5f);
    auto cap = circle ({ 100.0f, 140.0f }, 13.0f);
    art::shadow (g, cap, 3.0f, { 1, 3 }, 0.7f);
    juce::ColourGradient nickel (Colour (0xfff2ece2), 90.0f, 130.0f, Colour (0xff3a3631), 112.0f, 152.0f, false);
    g.setGradientFill (nickel);
    g.fillPath (cap);
    art::bevel (g, cap, 1.2f, 0.5f);
    return image;
}

Image preAmpIcon()
{
    auto image = blank();
    Graphics g (image);

    // Handle.
    Path strap;
    // The handle is stroked before the body, so woodenBody's box (top at y 52) covers the handle's
    // ends at y 54. The 9 px dark stroke under the 5 px one leaves a 2 px outline on each side.
    strap.startNewSubPath (72.0f, 54.0f);
    strap.cubicTo (80.0f, 34.0f, 120.0f, 34.0f, 128.0f, 54.0f);
    g.setColour (Colour (0xff2a140a));
    g.strokePath (strap, juce::PathStrokeType (9.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (Colour (0xff6a3a1c));
    g.strokePath (strap, juce::PathStrokeType (5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const Rectangle<float> box (12.0f, 52.0f, 176.0f, 112.0f);
    woodenBody (g, box, 511);

    // Valves glowing in the window.
    const Rectangle<float> window (24.0f, 62.0f, 152.0f, 60.0f);
    auto win = roundedRect (window, 5.0f);
    g.setColour (Colour (0xff0a0503));
    g.fillPath (win);
    {
        // The clip keeps the glows inside the rounded window. Restoring the state at the end of
        // the block stops it from clipping the frame and the panel.
        Graphics::ScopedSaveState inside (g);
        g.reduceClipRegion (win);
        // Four valves 32 px apart, centred across the window, which spans x 24 to 176.
        for (float x : { 52.0f, 84.0f, 116.0f, 148.0f })
        {
            juce::ColourGradient glow (Colour (0xffff9030).withAlpha (0.9f), x, 96.0f, Colour (0xffff5010).withAlpha (0.0f), x + 28.0f, 96.0f, true);
            g.setGradientFill (glow);
            // Each glow fills the whole window with a radial gradient that fades out 28 px from
            // its valve, so neighbouring glows blend together over the black.
            g.fillRect (window);
            auto glass = roundedRect ({ x - 10.0f, 68.0f, 20.0f, 50.0f }, 9.0f);
            g.setColour (Colour (0xffe0b890).withAlpha (0.35f));
            g.fillPath (glass);
            juce::ColourGradient filament (Colour (0xfffff0c0), x, 94.0f, Colour (0xffff7a20).withAlpha (0.0f), x + 8.0f, 94.0f, true);
            g.setGradientFill (filament);
            g.fillEllipse (x - 7.0f, 80.0f, 14.0f, 30.0f);
        }
    }
    Path frame;
    frame.addRoundedRectangle (window.expanded (3.0f), 7.0f);
    frame.addRoundedRectangle (window, 5.0f);
    // With even-odd filling, the inner rectangle cancels out of the outer one, which is 3 px
    // larger. Only a 3 px ring is filled with brass, and the valves stay visible through it.
    frame.setUsingNonZeroWinding (false);
    art::fillBrass (g, frame);

    // Control strip with knobs.
    auto panel = roundedRect ({ 24.0f, 128.0f, 152.0f, 28.0f }, 4.0f);
    art::fillWithTexture (g, panel, art::parchmentTexture (size, size, Colour (0xffdcc794), 521));
    art::bevel (g, panel, 1.2f, 0.5f);
    // Knobs sit at x 44, 72, 100, 128 and 156, with angles from -1.5 to 1.3 in steps of 0.7.
    for (int i = 0; i < 5; ++i)
        miniKnob (g, { 44.0f + 28.0f * (float) i, 142.0f }, 9.0f, -1.5f + 0.7f * (float) i);
    glowingLamp (g, { 166.0f, 142.0f }, 4.0f);
    return image;
}

Image cabinetIcon()
{
    auto image = blank();
    Graphics g (image);

    const Rectangle<float> box (26.0f, 18.0f, 148.0f, 164.0f);
    woodenBody (g, box, 531);

    // The baffle with four speakers, the grille cloth pulled back to show them.
    const auto baffleArea = box.reduced (12.0f);
    // The baffle is the box reduced by 12 on every side, giving (38, 30, 124, 140).
    auto baffle = roundedRect (baffleArea, 5.0f);
    g.setColour (Colour (0xff120a06));
    g.fillPath (baffle);
    art::innerShadow (g, baffle, 3.0f, 0.8f);
    // The rims have radius 28: the left column spans x 41 to 97 and the right one 103 to 159,
    // leaving a 6 px gap, all inside the baffle's 38 to 162.
    for (auto c : { Point<float> (69.0f, 68.0f), Point<float> (131.0f, 68.0f), Point<float> (69.0f, 132.0f), Point<float> (131.0f, 132.0f) })
    {
        auto rim = circle (c, 28.0f);
        art::fillBrass (g, rim, 0.5f);
        juce::ColourGradient cone (Colour (0xff5a4a3c), c.x - 8.0f, c.y - 10.0f, Colour (0xff0c0806), c.x + 22.0f, c.y + 22.0f, true);
        g.setGradientFill (cone);
        g.fillEllipse (c.x - 24.0f, c.y - 24.0f, 48.0f, 48.0f);
        g.setColour (juce::Colours::black.withAlpha (0.4f));
        for (float r = 12.0f; r < 24.0f; r += 4.0f)
            g.drawEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f, 0.8f);
        juce::ColourGradient dust (Colour (0xff9a8a78), c.x - 4.0f, c.y - 4.0f, Colour (0xff2a221c), c.x + 8.0f, c.y + 8.0f, true);
        g.setGradientFill (dust);
        g.fillEllipse (c.x - 8.0f, c.y - 8.0f, 16.0f, 16.0f);
    }
    // Brass corners.
    for (auto corner : { box.getTopLeft(), box.getTopRight(), box.getBottomLeft(), box.getBottomRight() })
    {
        // Comparing against 100, the icon's centre, points each cap's legs inward. For the
        // top-right corner (174, 18), sx is -1 and sy is 1, so the legs run to (152, 18) and (174,
        // 40), and the curve bows toward (165, 27).
        const float sx = corner.x < 100.0f ? 1.0f : -1.0f;
        const float sy = corner.y < 100.0f ? 1.0f : -1.0f;
        Path cap;
        cap.startNewSubPath (corner);
        cap.lineTo (corner.x + sx * 22.0f, corner.y);
        cap.quadraticTo (corner.x + sx * 9.0f, corner.y + sy * 9.0f, corner.x, corner.y + sy * 22.0f);
        cap.closeSubPath();
        art::fillBrass (g, cap);
        art::bevel (g, cap, 1.0f, 0.5f);
    }
    return image;
}
} // namespace iconart
