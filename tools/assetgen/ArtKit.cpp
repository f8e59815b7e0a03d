/*
 * Procedural textures, lighting effects and ornament outlines for the asset generator, all
 * computed only from their arguments and seeds. A hashed integer lattice gives each grid point a
 * pseudo-random value in [0, 1]. valueNoise blends four such points smoothly, and fractalNoise
 * sums octaves of it. The texture builders mix several stretched noise fields per pixel into a
 * colour and a brightness factor applied through `scaled`. The small parts (screw, socket, switch
 * plate) draw in the same order each time: shadow, then brass fill, then bevel, so the shadow
 * stays under the shape. The ornament functions only build Paths, often with open subpaths meant
 * for stroking.
 */
#include "ArtKit.h"

#include <cmath>

namespace art
{
Path roundedRect (Rectangle<float> r, float corner)
{
    Path p;
    p.addRoundedRectangle (r, corner);
    return p;
}

Path circle (Point<float> centre, float radius)
{
    Path p;
    p.addEllipse (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);
    return p;
}

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// Multiplies and xor-shifts in unsigned 32-bit arithmetic, which wraps, so negative coordinates
// cast to uint32 hash like any other point; a different seed gives an unrelated lattice.
juce::uint32 hash (int x, int y, juce::uint32 seed)
{
    auto h = (juce::uint32) x * 374761393u + (juce::uint32) y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Keeps the low 24 bits, which a float holds exactly, and divides by their maximum, so the result
// lies in [0, 1] with both ends reachable.
float lattice (int x, int y, juce::uint32 seed) { return (float) (hash (x, y, seed) & 0xffffffu) / (float) 0xffffff; }

// Cubic 3t² − 2t³: 0 at 0, 1 at 1, 0.5 at 0.5, with zero slope at both ends, so the noise has no
// visible creases along lattice lines.
float smooth (float t) { return t * t * (3.0f - 2.0f * t); }

// Multiplies the RGB channels by factor and clamps each to 0..255, leaving alpha unchanged; for
// example 220 × 1.3 = 286 becomes 255, and the cast truncates fractions.
Colour scaled (Colour c, float factor)
{
    auto clampByte = [] (float v) { return (juce::uint8) juce::jlimit (0.0f, 255.0f, v); };
    return Colour (clampByte (c.getRed() * factor), clampByte (c.getGreen() * factor),
                   clampByte (c.getBlue() * factor), c.getAlpha());
}
} // namespace

float valueNoise (float x, float y, juce::uint32 seed)
{
    // floor, not truncation, so negative coordinates pick the cell to their left: x = −0.3 gives
    // xi = −1 and a fraction of 0.7.
    const auto xi = (int) std::floor (x), yi = (int) std::floor (y);
    const auto fx = smooth (x - (float) xi), fy = smooth (y - (float) yi);
    const auto a = lattice (xi, yi, seed), b = lattice (xi + 1, yi, seed);
    const auto c = lattice (xi, yi + 1, seed), d = lattice (xi + 1, yi + 1, seed);
    // Bilinear blend of the four corners with smoothed weights; as a weighted average of values in
    // [0, 1] it stays in [0, 1].
    return juce::jmap (fy, juce::jmap (fx, a, b), juce::jmap (fx, c, d));
}

float fractalNoise (float x, float y, int octaves, juce::uint32 seed)
{
    // Amplitudes halve each octave, and dividing by their sum keeps the result in [0, 1]; with 4
    // octaves norm = 0.5 + 0.25 + 0.125 + 0.0625 = 0.9375.
    float sum = 0.0f, amplitude = 0.5f, norm = 0.0f;
    for (int i = 0; i < octaves; ++i)
    {
        // Each octave gets its own seed, offset by 101 per octave, so the layers are not copies of
        // one another at different scales.
        sum += amplitude * valueNoise (x, y, seed + (juce::uint32) i * 101u);
        norm += amplitude;
        // Frequency grows by a non-integer 2.03 with an offset, so lattice lines of successive
        // octaves do not line up.
        x = x * 2.03f + 17.0f;
        y = y * 2.03f + 5.0f;
        amplitude *= 0.5f;
    }
    return sum / norm;
}

Image woodTexture (int width, int height, const WoodStyle& style, juce::uint32 seed)
{
    // Not cleared on creation, since the loop below writes every pixel.
    Image image (Image::ARGB, width, height, false);
    Image::BitmapData pixels (image, Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // u runs along the grain, v across it.
            float u = style.vertical ? (float) y : (float) x;
            float v = style.vertical ? (float) x : (float) y;
            float plankShade = 1.0f;
            float joint = 1.0f;

            if (style.plankWidth > 0.0f)
            {
                // Planks are bands across the grain; floor keeps negative v in the correct plank.
                const int plank = (int) std::floor (v / style.plankWidth);
                const float across = v - (float) plank * style.plankWidth;
                // Shifting u and v by plank index makes each plank sample a different stretch of
                // noise, so rings break at every joint.
                u += (float) plank * 391.0f;
                v += (float) plank * 57.0f;
                // Per-plank brightness from the lattice, between 0.82 and 1.12.
                plankShade = 0.82f + 0.3f * lattice (plank, 3, seed);
                const float edge = juce::jmin (across, style.plankWidth - across);
                // Darkening near an edge: within 1.5 px it is 0.25, then it ramps linearly to 1.0
                // at 5 px; an edge distance of 3.25 gives 0.7 + 0.3 × 1.75 / 3.5 = 0.85.
                joint = edge < 1.5f ? 0.25f : (edge < 5.0f ? 0.7f + 0.3f * (edge - 1.5f) / 3.5f : 1.0f);
            }

            // Noise is stretched longer along the grain (190) than across it (70), and shifting it
            // to [−0.5, 0.5] then doubling makes rings wander by at most ±warp pixels.
            const float wander = style.warp * (fractalNoise (u / 190.0f, v / 70.0f, 4, seed) - 0.5f) * 2.0f;
            // A slow sine adds up to 6 px of extra sway on top of the noise.
            const float across = v + wander + 6.0f * std::sin (u / 97.0f + v / 211.0f);
            const float ring = across / style.ringSpacing;
            // Fraction of the way through the current ring, in [0, 1).
            const float phase = ring - std::floor (ring);
            // Early wood light and wide, late wood a dark narrow line.
            const float rings = std::pow (smooth (juce::jmin (1.0f, phase / 0.82f)), 1.4f) * (phase < 0.82f ? 1.0f : 0.35f);
            // Scaled finely across the grain and coarsely along it, giving long streaks that
            // follow the grain.
            const float fibres = valueNoise (u / 34.0f, v / 1.3f, seed + 7);
            const float broad = fractalNoise (u / 320.0f, v / 140.0f, 3, seed + 13);
            // Only the top 7% of the noise marks a pore, darkening it to 0.75, so pores are sparse
            // specks.
            const float pores = valueNoise (u / 3.0f, v / 0.8f, seed + 29) > 0.93f ? 0.75f : 1.0f;

            // The sum can fall below 0 when broad is low and can reach 1.025 at most, so it is
            // clamped to [0, 1].
            float t = 0.15f + 0.45f * rings + 0.25f * fibres + 0.35f * (broad - 0.5f);
            t = juce::jlimit (0.0f, 1.0f, t);
            auto colour = style.dark.interpolatedWith (style.light, t);
            // Every factor multiplies brightness; the broad term alone ranges from 0.88 to 1.12.
            colour = scaled (colour, plankShade * joint * pores * (0.88f + 0.24f * broad));
            pixels.setPixelColour (x, y, colour);
        }
    }
    return image;
}

Image ironTexture (int width, int height, Colour base, juce::uint32 seed)
{
    Image image (Image::ARGB, width, height, false);
    Image::BitmapData pixels (image, Image::BitmapData::writeOnly);
    const Colour rust (0xff5e2d14);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Broad variation in brightness.
            const float mottle = fractalNoise ((float) x / 40.0f, (float) y / 40.0f, 4, seed);
            // Rust appears only where this noise exceeds 0.58, reaching full at 0.83; a value of
            // 0.7 gives 0.48.
            const float rustiness = juce::jlimit (0.0f, 1.0f, (fractalNoise ((float) x / 25.0f, (float) y / 25.0f, 4, seed + 3) - 0.58f) * 4.0f);
            const float fleck = valueNoise ((float) x / 1.7f, (float) y / 1.7f, seed + 9);
            // Brightness factor 0.75 to 1.25 from the mottle, plus ±0.075 from fine flecks.
            auto colour = scaled (base, 0.75f + 0.5f * mottle + 0.15f * (fleck - 0.5f));
            // Rust covers at most 70% of the colour.
            colour = colour.interpolatedWith (rust, rustiness * 0.7f);
            pixels.setPixelColour (x, y, colour);
        }
    return image;
}

Image parchmentTexture (int width, int height, Colour base, juce::uint32 seed)
{
    Image image (Image::ARGB, width, height, false);
    Image::BitmapData pixels (image, Image::BitmapData::writeOnly);
    const Colour stain (0xff9a6e3a);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float cloud = fractalNoise ((float) x / 90.0f, (float) y / 90.0f, 5, seed);
            // Spots appear only where noise exceeds 0.66 and are full at 0.86.
            const float spots = juce::jlimit (0.0f, 1.0f, (fractalNoise ((float) x / 14.0f, (float) y / 14.0f, 3, seed + 5) - 0.66f) * 5.0f);
            // Coarse in x and fine in y, so fibres run horizontally.
            const float fibre = valueNoise ((float) x / 9.0f, (float) y / 0.9f, seed + 11);
            auto colour = scaled (base, 0.86f + 0.22f * cloud + 0.05f * (fibre - 0.5f));
            // Stains come from the spots and also from low cloud values: cloud 0.25 with no spot
            // blends 0.1 toward the stain colour.
            colour = colour.interpolatedWith (stain, spots * 0.35f + juce::jmax (0.0f, 0.45f - cloud) * 0.5f);
            pixels.setPixelColour (x, y, colour);
        }
    return image;
}

Image enamelTexture (int width, int height, Colour base, float hammer, juce::uint32 seed)
{
    Image image (Image::ARGB, width, height, false);
    Image::BitmapData pixels (image, Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // The slope of a dimpled surface, lit from the upper left.
            const float s = 1.0f / hammer;
            const float h0 = fractalNoise ((float) x * s, (float) y * s, 3, seed);
            const float hx = fractalNoise ((float) (x + 1) * s, (float) y * s, 3, seed);
            const float hy = fractalNoise ((float) x * s, (float) (y + 1) * s, 3, seed);
            const float light = ((h0 - hx) + (h0 - hy)) * hammer * 0.45f;
            // Slow wear varies the brightness by a factor of 0.85 to 1.15 before lighting.
            const float wear = fractalNoise ((float) x / 120.0f, (float) y / 120.0f, 3, seed + 21);
            pixels.setPixelColour (x, y, scaled (base, 0.85f + 0.3f * wear + light));
        }
    return image;
}

void fillWithTexture (Graphics& g, const Path& shape, const Image& texture)
{
    // The saved state restores the clip on return, so later drawing is not clipped to this shape.
    // The texture is drawn at the origin, so its pixel (x, y) lands on context point (x, y).
    Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (shape);
    g.drawImageAt (texture, 0, 0);
}

void shadow (Graphics& g, const Path& shape, float radius, Point<int> offset, float opacity)
{
    // Blur radius is rounded to whole pixels and the offset is in whole pixels.
    juce::DropShadow (juce::Colours::black.withAlpha (opacity), juce::roundToInt (radius), offset).drawForPath (g, shape);
}

void bevel (Graphics& g, const Path& shape, float width, float strength)
{
    // Clipping to the shape hides the outer half of the doubled stroke, leaving a rim `width` wide
    // just inside the outline.
    Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (shape);
    const auto b = shape.getBounds();
    juce::ColourGradient rim (juce::Colours::white.withAlpha (strength), b.getX(), b.getY(),
                              juce::Colours::black.withAlpha (strength * 1.2f), b.getRight(), b.getBottom(), false);
    // Transparent at the middle of the diagonal, so edges facing neither toward nor away from the
    // light stay unlit. The dark end is 1.2× stronger than the bright end.
    rim.addColour (0.5, juce::Colours::transparentBlack);
    g.setGradientFill (rim);
    g.strokePath (shape, juce::PathStrokeType (width * 2.0f));
}

void innerShadow (Graphics& g, const Path& shape, float width, float strength)
{
    Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (shape);
    const auto b = shape.getBounds();
    juce::ColourGradient rim (juce::Colours::black.withAlpha (strength), b.getX(), b.getY(),
                              juce::Colours::white.withAlpha (strength * 0.35f), b.getRight(), b.getBottom(), false);
    // Dark at the upper left and faint white at the lower right: the reverse of bevel, as a recess
    // looks.
    rim.addColour (0.55, juce::Colours::black.withAlpha (strength * 0.25f));
    g.setGradientFill (rim);
    g.strokePath (shape, juce::PathStrokeType (width * 2.0f));
    g.setColour (juce::Colours::black.withAlpha (strength * 0.3f));
    // A wider faint black stroke, 2 × width after clipping, darkens the whole recess edge evenly.
    g.strokePath (shape, juce::PathStrokeType (width * 4.0f));
}

void fillBrass (Graphics& g, const Path& shape, float sheen)
{
    const auto b = shape.getBounds();
    juce::ColourGradient brass (brassLight, b.getX(), b.getY(), brassDark, b.getRight(), b.getBottom(), false);
    brass.addColour (0.35, brassMid);
    // The middle stop moves from brassLight toward brassMid by 1 − 0.6 × sheen: at sheen 1 it
    // moves 0.4 of the way (bright), and at sheen 0 it equals brassMid (no highlight).
    brass.addColour (0.5, brassLight.interpolatedWith (brassMid, 1.0f - sheen * 0.6f));
    brass.addColour (0.7, brassMid.darker (0.3f));
    g.setGradientFill (brass);
    g.fillPath (shape);
}

void engrave (Graphics& g, const Path& lines, float width, Colour groove, Colour lip)
{
    // The lip is drawn first, shifted down by 0.6 × width, and the groove is drawn over it, so
    // only the lip's lower edge shows below each line.
    const juce::PathStrokeType stroke (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    g.setColour (lip);
    g.strokePath (lines, stroke, juce::AffineTransform::translation (0.0f, width * 0.6f));
    g.setColour (groove);
    g.strokePath (lines, stroke);
}

void rivet (Graphics& g, Point<float> centre, float radius)
{
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    // Dark offset disc (1 px right, 1.5 px down) as a contact shadow.
    g.fillEllipse (centre.x - radius + 1.0f, centre.y - radius + 1.5f, radius * 2.0f, radius * 2.0f);
    // Radial gradient: grey at an upper-left point, darkening to near black at the distance of the
    // lower-right point, for a domed look.
    juce::ColourGradient dome (Colour (0xff8a8580), centre.x - radius * 0.5f, centre.y - radius * 0.6f,
                               Colour (0xff1c1a18), centre.x + radius * 0.7f, centre.y + radius * 0.8f, true);
    g.setGradientFill (dome);
    g.fillEllipse (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    // Small white specular spot at the upper left.
    g.fillEllipse (centre.x - radius * 0.55f, centre.y - radius * 0.6f, radius * 0.5f, radius * 0.4f);
}

void screw (Graphics& g, Point<float> centre, float radius, float slotAngle)
{
    Path head;
    head.addEllipse (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);
    shadow (g, head, 2.0f, { 1, 1 }, 0.6f);
    fillBrass (g, head);
    bevel (g, head, 1.0f, 0.5f);
    Path slot;
    // Built around the origin, 1.6r long and 0.28r wide, so the rotation by slotAngle (radians)
    // turns it about its own centre before translation.
    slot.addRectangle (-radius * 0.8f, -radius * 0.14f, radius * 1.6f, radius * 0.28f);
    slot.applyTransform (juce::AffineTransform::rotation (slotAngle).translated (centre));
    g.setColour (Colour (0xff2a1d0c));
    g.fillPath (slot);
}

void knobScale (Graphics& g, Point<float> centre, float innerRadius, float outerRadius, Colour ink, int ticks)
{
    // The knob turns from 225 degrees (lower left) clockwise to 135 degrees (lower right), measured from the top.
    const float start = -0.75f * pi, end = 0.75f * pi;
    Path arc;
    arc.addCentredArc (centre.x, centre.y, innerRadius, innerRadius, 0.0f, start, end, true);
    Path marks;
    for (int i = 0; i < ticks; ++i)
    {
        // Ticks are spread evenly including both ends; with 11 ticks the step is 1.5π / 10, or 27
        // degrees.
        const float angle = start + (end - start) * (float) i / (float) (ticks - 1);
        // First, last and middle ticks are 2 px longer; with 11 ticks the middle is index 5,
        // straight up.
        const float outer = (i == 0 || i == ticks - 1 || i == ticks / 2) ? outerRadius + 2.0f : outerRadius;
        // Angle is measured clockwise from the top with y pointing down: angle 0 gives (0, −1),
        // straight up, matching addCentredArc's convention.
        const Point<float> dir (std::sin (angle), -std::cos (angle));
        marks.startNewSubPath (centre + dir * innerRadius);
        marks.lineTo (centre + dir * outer);
    }
    // A dark pass shifted 1 px down, then the ink pass on top, so the scale looks slightly raised.
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.strokePath (arc, juce::PathStrokeType (1.2f), juce::AffineTransform::translation (0.0f, 1.0f));
    g.strokePath (marks, juce::PathStrokeType (1.6f), juce::AffineTransform::translation (0.0f, 1.0f));
    g.setColour (ink);
    g.strokePath (arc, juce::PathStrokeType (1.2f));
    g.strokePath (marks, juce::PathStrokeType (1.6f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
}

void socket (Graphics& g, Point<float> centre, float radius)
{
    Path rim;
    rim.addEllipse (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);
    shadow (g, rim, 3.0f, { 1, 2 }, 0.6f);
    fillBrass (g, rim);
    bevel (g, rim, 1.2f, 0.6f);
    Path hole;
    // The hole is 78% of the rim radius, leaving a 22% brass ring.
    const float inner = radius * 0.78f;
    hole.addEllipse (centre.x - inner, centre.y - inner, inner * 2.0f, inner * 2.0f);
    g.setColour (Colour (0xff120b08));
    g.fillPath (hole);
    innerShadow (g, hole, 2.0f, 0.8f);
}

void switchPlate (Graphics& g, Rectangle<float> area)
{
    const auto c = area.getCentre();
    // Half the shorter side, so the washer fits inside the area.
    const float r = juce::jmin (area.getWidth(), area.getHeight()) * 0.5f;
    Path washer;
    washer.addEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);
    shadow (g, washer, 4.0f, { 1, 2 }, 0.6f);
    fillBrass (g, washer, 0.6f);
    bevel (g, washer, 1.2f, 0.5f);
    g.setColour (brassDark.withAlpha (0.7f));
    g.drawEllipse (c.x - r * 0.82f, c.y - r * 0.82f, r * 1.64f, r * 1.64f, 0.8f);
}

Path rhombusChain (Rectangle<float> band, float cell)
{
    Path p;
    const float cy = band.getCentreY(), hy = band.getHeight() * 0.5f;
    // Number of whole cells that fit, at least one. x0 centres the row: width 100 and cell 30 give
    // 3 cells, 90 px wide, with 5 px left at each end.
    const int count = juce::jmax (1, (int) std::floor (band.getWidth() / cell));
    const float x0 = band.getCentreX() - (float) count * cell * 0.5f;
    for (int i = 0; i < count; ++i)
    {
        const float cx = x0 + ((float) i + 0.5f) * cell;
        // An outer rhombus the full cell width and band height, and an inner one at 55%, both
        // around the cell centre.
        for (float scale : { 1.0f, 0.55f })
        {
            const float hx = cell * 0.5f * scale, h = hy * scale;
            p.startNewSubPath (cx - hx, cy);
            p.lineTo (cx, cy - h);
            p.lineTo (cx + hx, cy);
            p.lineTo (cx, cy + h);
            p.closeSubPath();
        }
        p.addEllipse (cx - 1.2f, cy - 1.2f, 2.4f, 2.4f);
    }
    // Open top and bottom border lines, visible only when the path is stroked.
    p.startNewSubPath (band.getX(), band.getY());
    p.lineTo (band.getRight(), band.getY());
    p.startNewSubPath (band.getX(), band.getBottom());
    p.lineTo (band.getRight(), band.getBottom());
    return p;
}

Path rosette (Point<float> centre, float radius, int petals)
{
    Path p;
    p.addEllipse (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);
    for (int i = 0; i < petals; ++i)
    {
        // First petal points straight up (a = 0 gives dir (0, −1)), and the rest follow clockwise.
        const float a = 2.0f * pi * (float) i / (float) petals;
        const Point<float> dir (std::sin (a), -std::cos (a));
        const Point<float> perp (-dir.y, dir.x);
        const float w = radius * 0.36f;
        p.startNewSubPath (centre);
        // Two quadratic curves from the centre to the tip and back, bulging 0.36r to either side.
        p.quadraticTo (centre + dir * (radius * 0.5f) + perp * w, centre + dir * radius);
        p.quadraticTo (centre + dir * (radius * 0.5f) - perp * w, centre);
        p.closeSubPath();
    }
    return p;
}

Path scallopedEdge (float x0, float x1, float y, float depth, float period)
{
    Path p;
    // Lobe count is the span divided by period, rounded, at least one; step then divides the span
    // evenly. A span of 100 with period 30 gives 3 lobes of 33.3.
    const int lobes = juce::jmax (1, (int) std::round ((x1 - x0) / period));
    const float step = (x1 - x0) / (float) lobes;
    // The straight sides drop to 35% of depth before the lobes begin.
    const float base = y + depth * 0.35f;
    p.startNewSubPath (x0, y);
    p.lineTo (x1, y);
    p.lineTo (x1, base);
    // Walks right to left so the outline runs continuously back to x0 and closes.
    for (int i = lobes - 1; i >= 0; --i)
    {
        const float left = x0 + (float) i * step;
        // A quadratic's midpoint is the average (start + 2·control + end) / 4. With this control
        // point and both ends at base, that midpoint falls at exactly y + depth, so each lobe's
        // lowest point reaches the full depth.
        p.quadraticTo (left + step * 0.5f, 2.0f * (y + depth) - base, left, base);
    }
    p.closeSubPath();
    // Drilled holes in every lobe, as fretwork has them.
    for (int i = 0; i < lobes; ++i)
    {
        const float cx = x0 + ((float) i + 0.5f) * step;
        // Hole radius is 14% of the smaller of lobe width and depth, centred at half depth.
        const float r = juce::jmin (step, depth) * 0.14f;
        p.addEllipse (cx - r, y + depth * 0.5f - r, r * 2.0f, r * 2.0f);
    }
    // Even-odd filling makes the holes cut through the filled outline, whatever direction each is
    // wound.
    p.setUsingNonZeroWinding (false);
    return p;
}

Path sunWheel (Point<float> centre, float radius, int rays)
{
    Path p;
    p.addEllipse (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);
    // Hub circle at 30% radius; rays are open lines from 42% to 88%, meant for stroking.
    p.addEllipse (centre.x - radius * 0.3f, centre.y - radius * 0.3f, radius * 0.6f, radius * 0.6f);
    for (int i = 0; i < rays; ++i)
    {
        const float a = 2.0f * pi * (float) i / (float) rays;
        const Point<float> dir (std::sin (a), -std::cos (a));
        p.startNewSubPath (centre + dir * (radius * 0.42f));
        p.lineTo (centre + dir * (radius * 0.88f));
    }
    return p;
}

Path treeOfLife (Rectangle<float> area)
{
    // A folk tree: a vase, a stem, tiers of branches curling up into spirals with a leaf on
    // each, and a tulip on top.
    Path p;
    const float cx = area.getCentreX(), top = area.getY(), bottom = area.getBottom();
    const float h = area.getHeight(), w = area.getWidth();

    // Vase.
    const float vaseTop = bottom - h * 0.12f;
    p.startNewSubPath (cx - w * 0.2f, vaseTop);
    p.cubicTo (cx - w * 0.24f, bottom - h * 0.02f, cx + w * 0.24f, bottom - h * 0.02f, cx + w * 0.2f, vaseTop);
    p.closeSubPath();
    p.startNewSubPath (cx - w * 0.12f, bottom);
    p.lineTo (cx + w * 0.12f, bottom);

    // Stem.
    const float stemTop = top + h * 0.16f;
    p.startNewSubPath (cx, vaseTop);
    p.lineTo (cx, stemTop);

    // Tiers rise 17% of the height apart, starting 6% above the vase top.
    const int tiers = 4;
    for (int i = 0; i < tiers; ++i)
    {
        const float y = vaseTop - h * (0.06f + 0.17f * (float) i);
        // Reach shrinks 16% per tier: tier 0 reaches 0.48w and tier 3 reaches 0.48 × 0.52 ≈ 0.25w.
        const float reach = w * 0.48f * (1.0f - 0.16f * (float) i);
        for (float side : { -1.0f, 1.0f })
        {
            // side is −1 or 1 and mirrors every x offset, so both sides share one set of
            // coordinates.
            const Point<float> tip (cx + side * reach, y - h * 0.13f);
            p.startNewSubPath (cx, y);
            p.cubicTo (cx + side * reach * 0.2f, y - h * 0.005f, cx + side * reach * 1.05f, y + h * 0.01f, tip.x, tip.y);
            // The curl at the end of the branch, turning back towards the stem.
            p.cubicTo (tip.x - side * reach * 0.02f, tip.y - h * 0.05f, tip.x - side * reach * 0.3f, tip.y - h * 0.05f,
                       tip.x - side * reach * 0.28f, tip.y - h * 0.01f);
            p.cubicTo (tip.x - side * reach * 0.26f, tip.y + h * 0.015f, tip.x - side * reach * 0.12f, tip.y + h * 0.01f,
                       tip.x - side * reach * 0.14f, tip.y - h * 0.015f);
            // A leaf standing on the branch.
            const Point<float> base (cx + side * reach * 0.5f, y - h * 0.012f);
            Path leaf;
            leaf.startNewSubPath (base);
            leaf.quadraticTo (base.x + side * w * 0.07f, base.y - h * 0.04f, base.x + side * w * 0.02f, base.y - h * 0.085f);
            leaf.quadraticTo (base.x - side * w * 0.04f, base.y - h * 0.04f, base.x, base.y);
            leaf.closeSubPath();
            // The leaf is added as its own closed subpath.
            p.addPath (leaf);
        }
    }

    // Tulip.
    const Point<float> bloom (cx, stemTop);
    p.startNewSubPath (bloom);
    p.cubicTo (bloom.x - w * 0.16f, bloom.y - h * 0.02f, bloom.x - w * 0.14f, bloom.y - h * 0.1f, bloom.x - w * 0.1f, bloom.y - h * 0.13f);
    p.quadraticTo (bloom.x - w * 0.05f, bloom.y - h * 0.07f, bloom.x, bloom.y - h * 0.15f);
    p.quadraticTo (bloom.x + w * 0.05f, bloom.y - h * 0.07f, bloom.x + w * 0.1f, bloom.y - h * 0.13f);
    p.cubicTo (bloom.x + w * 0.14f, bloom.y - h * 0.1f, bloom.x + w * 0.16f, bloom.y - h * 0.02f, bloom.x, bloom.y);
    p.closeSubPath();
    p.startNewSubPath (bloom.x, bloom.y);
    p.lineTo (bloom.x, bloom.y - h * 0.09f);
    return p;
}

Path bird (Point<float> breast, float size, bool facingRight)
{
    // A folk-art bird, drawn facing right around the origin, then placed: a plump body, a
    // small head with a beak, a fanned tail and one wing raised.
    const float s = size;
    Path p;
    // The body ellipse is centred on the origin, which therefore is the breast point given to the
    // function.
    p.addEllipse (-0.45f * s, -0.22f * s, 0.9f * s, 0.44f * s);                 // body
    p.addEllipse (0.28f * s, -0.46f * s, 0.28f * s, 0.28f * s);                 // head
    p.startNewSubPath (0.2f * s, -0.12f * s);                                    // neck
    p.lineTo (0.32f * s, -0.36f * s);
    p.lineTo (0.5f * s, -0.3f * s);
    p.lineTo (0.42f * s, -0.05f * s);
    p.closeSubPath();
    p.startNewSubPath (0.54f * s, -0.36f * s);                                   // beak
    p.lineTo (0.72f * s, -0.3f * s);
    p.lineTo (0.54f * s, -0.26f * s);
    p.closeSubPath();
    p.startNewSubPath (-0.3f * s, -0.05f * s);                                   // tail
    p.lineTo (-0.82f * s, -0.42f * s);
    p.quadraticTo (-0.7f * s, -0.1f * s, -0.86f * s, 0.12f * s);
    p.lineTo (-0.3f * s, 0.1f * s);
    p.closeSubPath();
    p.startNewSubPath (-0.2f * s, -0.12f * s);                                   // wing
    p.cubicTo (-0.25f * s, -0.5f * s, -0.05f * s, -0.75f * s, 0.12f * s, -0.8f * s);
    p.cubicTo (0.05f * s, -0.55f * s, 0.12f * s, -0.3f * s, 0.15f * s, -0.1f * s);
    p.closeSubPath();
    p.startNewSubPath (0.0f, 0.2f * s);                                          // legs
    p.lineTo (-0.04f * s, 0.38f * s);
    p.lineTo (0.04f * s, 0.38f * s);
    p.lineTo (0.06f * s, 0.2f * s);
    p.closeSubPath();
    // A negative x scale mirrors the bird to face left before it is moved to breast.
    p.applyTransform (juce::AffineTransform::scale (facingRight ? 1.0f : -1.0f, 1.0f).translated (breast));
    return p;
}

Path eye (Point<float> centre, float width)
{
    Path p;
    const float hw = width * 0.5f, hh = width * 0.26f;
    p.startNewSubPath (centre.x - hw, centre.y);
    // The control point lies at twice the half-height, so each arc peaks at exactly hh from the
    // centre line.
    p.quadraticTo (centre.x, centre.y - hh * 2.0f, centre.x + hw, centre.y);
    p.quadraticTo (centre.x, centre.y + hh * 2.0f, centre.x - hw, centre.y);
    p.closeSubPath();
    const float iris = width * 0.2f;
    // Iris radius is 0.2 × width; the pupil is 45% of the iris.
    p.addEllipse (centre.x - iris, centre.y - iris, iris * 2.0f, iris * 2.0f);
    p.addEllipse (centre.x - iris * 0.45f, centre.y - iris * 0.45f, iris * 0.9f, iris * 0.9f);
    return p;
}

Path cornerFlourish (Point<float> corner, float size, int quadrant)
{
    // Quadrant 0 top left, 1 top right, 2 bottom right, 3 bottom left.
    const float sx = (quadrant == 1 || quadrant == 2) ? -1.0f : 1.0f;
    const float sy = (quadrant >= 2) ? -1.0f : 1.0f;
    Path p;
    p.startNewSubPath (0.0f, size);
    p.quadraticTo (0.0f, 0.0f, size, 0.0f);
    p.startNewSubPath (size * 0.18f, size * 0.75f);
    p.cubicTo (size * 0.2f, size * 0.25f, size * 0.45f, size * 0.2f, size * 0.5f, size * 0.4f);
    p.cubicTo (size * 0.52f, size * 0.5f, size * 0.38f, size * 0.52f, size * 0.36f, size * 0.42f);
    p.startNewSubPath (size * 0.75f, size * 0.18f);
    p.cubicTo (size * 0.25f, size * 0.2f, size * 0.2f, size * 0.45f, size * 0.4f, size * 0.5f);
    p.addEllipse (size * 0.12f, size * 0.12f, size * 0.1f, size * 0.1f);
    p.applyTransform (juce::AffineTransform::scale (sx, sy).translated (corner));
    return p;
}

void vignette (Graphics& g, Rectangle<float> area, float strength)
{
    // Radial gradient: transparent at the centre, reaching black at strength by the distance to
    // the top-left corner.
    juce::ColourGradient v (juce::Colours::transparentBlack, area.getCentreX(), area.getCentreY(),
                            juce::Colours::black.withAlpha (strength), area.getX(), area.getY(), true);
    // The inner 55% of that distance stays clear.
    v.addColour (0.55, juce::Colours::transparentBlack);
    g.setGradientFill (v);
    g.fillRect (area);
}

void grain (Image& image, float amount, juce::uint32 seed)
{
    Image::BitmapData pixels (image, Image::BitmapData::readWrite);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto colour = pixels.getPixelColour (x, y);
            // Fully transparent pixels are skipped, so empty areas stay empty.
            if (colour.getAlpha() == 0)
                continue;
            // Per-pixel lattice values are independent from pixel to pixel, so the factor is fine
            // noise in [1 − amount, 1 + amount].
            const float factor = 1.0f + (lattice (x, y, seed) - 0.5f) * 2.0f * amount;
            pixels.setPixelColour (x, y, scaled (colour, factor));
        }
}
} // namespace art
