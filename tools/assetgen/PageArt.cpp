/*
 * Paints the 860 × 650 artwork pages for the editor: an opaque carved-wood background, plus
 * transparent overlay pages for four pedals, the pre-amp head, the power-amp scrolls and a
 * parchment page. Each overlay clips its drawing to the box its public accessor returns, so
 * everything outside stays transparent. Pedal pages fill a PedalLook and pass it to drawPedal,
 * which draws the shared enclosure and then calls the look's illustration callback. Scroll pages
 * go through drawScroll. Every texture, noise and grain call takes a literal seed, so rerunning
 * the generator reproduces the same images.
 */
#include "PageArt.h"

#include "ArtKit.h"

#include <cmath>
#include <functional>
#include <vector>

namespace pageart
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
// Page size shared by every page and by every texture generated here. The textures are made
// page-sized so any shape can be filled from them in page coordinates.
constexpr int pageWidth = 860;
constexpr int pageHeight = 650;
constexpr float pi = juce::MathConstants<float>::pi;

// The final true clears the image to transparent, so overlay pages show the background wherever
// they do not draw.
Image blankPage() { return Image (Image::ARGB, pageWidth, pageHeight, true); }

// A page drawn on a transparent canvas, then given its fine grain (seeded, so reproducible).
Image drawnPage (void (*draw) (Graphics&), juce::uint32 grainSeed)
{
    // Painting happens inside the inner block so the Graphics context is gone before grain works
    // on the image's pixels.
    auto image = blankPage();
    {
        Graphics g (image);
        draw (g);
    }
    art::grain (image, 0.03f, grainSeed);
    return image;
}

// Centre of the film-strip frame in a slider's bounds: one pixel left of the middle.
Point<float> knobCentre (int x, int y, int w, int h)
{
    // The frame is a square of side 2r centred in the bounds. The centre's coordinates are
    // truncated to whole pixels, and x is shifted one pixel left. Example: bounds {340, 430, 75,
    // 75} give r = 37.5, left = (int) 339.0 = 339, top = 430, so the centre is (339 + 37, 430 +
    // 37) = (376, 467).
    const float r = juce::jmin ((float) w * 0.5f, (float) h * 0.5f);
    const float left = (float) (int) ((float) x + (float) w * 0.5f - r - 1.0f);
    const float top = (float) (int) ((float) y + (float) h * 0.5f - r);
    return { left + (float) (int) r, top + (float) (int) r };
}
// The knob's drawn radius in a slider of that size (the skirt is 28 of the frame's 32).
float knobRadius (int w, int h) { return (float) juce::jmin (w, h) * 28.0f / 64.0f; }

// ---------------------------------------------------------------------------------------
// Parchment scrolls

struct Scroll
{
    // Page coordinates. The ink border, the browning and the under-roll shadow are all laid out
    // from this rectangle.
    Rectangle<float> sheet;  // the unrolled parchment
    // Usually a few pixels above sheet's top, so the rod overlaps the sheet's straight top edge.
    float rollY;             // centre line of the wooden roll at the top
    // Seeds the noise of the ragged edges. seed, seed + 1 and seed + 2 are used for the right,
    // bottom and left edges.
    juce::uint32 seed;
};

// The outline runs clockwise from the top-left corner. Each worn edge is sampled every 6 px and
// pushed inward by noise: up to 3 times the noise value on the sides and 4 times on the bottom.
// Each edge reads the noise at a different second coordinate and seed offset, so the three edges
// never repeat each other. Where a side's length is not a multiple of 6, the last sample stops
// short of the corner, and closeSubPath joins the outline back to the start.
Path raggedSheet (Rectangle<float> sheet, juce::uint32 seed)
{
    // Straight along the roll, worn and wavy down the sides and along the bottom.
    Path p;
    p.startNewSubPath (sheet.getX(), sheet.getY());
    p.lineTo (sheet.getRight(), sheet.getY());
    for (float y = sheet.getY(); y <= sheet.getBottom(); y += 6.0f)
        p.lineTo (sheet.getRight() - 3.0f * art::fractalNoise (y / 30.0f, 1.0f, 3, seed), y);
    for (float x = sheet.getRight(); x >= sheet.getX(); x -= 6.0f)
        p.lineTo (x, sheet.getBottom() - 4.0f * art::fractalNoise (x / 25.0f, 3.0f, 3, seed + 1));
    for (float y = sheet.getBottom(); y >= sheet.getY(); y -= 6.0f)
        p.lineTo (sheet.getX() + 3.0f * art::fractalNoise (y / 30.0f, 5.0f, 3, seed + 2), y);
    p.closeSubPath();
    return p;
}

// x0 and x1 are the roll's full extent. The rod is inset 8 px at each end, and the brass finials
// are centred 12 px in from each end with a 12 px radius, so they cap the rod's rounded tips.
void drawRoll (Graphics& g, float x0, float x1, float cy)
{
    // A turned wooden rod with brass finials.
    const float h = 22.0f;
    auto rod = roundedRect ({ x0 + 8.0f, cy - h * 0.5f, x1 - x0 - 16.0f, h }, h * 0.5f);
    art::shadow (g, rod, 5.0f, { 0, 4 }, 0.8f);
    juce::ColourGradient wood (Colour (0xff8a5a34), 0.0f, cy - h * 0.5f, Colour (0xff1e0f07), 0.0f, cy + h * 0.5f, false);
    wood.addColour (0.3, Colour (0xffb27a48));
    wood.addColour (0.65, Colour (0xff4a2a16));
    g.setGradientFill (wood);
    g.fillPath (rod);
    g.setColour (juce::Colours::black.withAlpha (0.25f));
    // Slanted grain marks every 37 px. They keep 30 px clear of each end so they stay off the
    // finials.
    for (float x = x0 + 30.0f; x < x1 - 30.0f; x += 37.0f)
        g.drawLine (x, cy - h * 0.5f + 2.0f, x + 6.0f, cy + h * 0.5f - 2.0f, 0.7f);
    for (float x : { x0 + 12.0f, x1 - 12.0f })
    {
        auto finial = circle ({ x, cy }, 12.0f);
        art::shadow (g, finial, 3.0f, { 1, 3 }, 0.7f);
        art::fillBrass (g, finial);
        art::bevel (g, finial, 1.5f, 0.6f);
        art::engrave (g, art::rosette ({ x, cy }, 7.5f, 6), 0.8f, art::brassDark, art::brassLight.withAlpha (0.5f));
    }
}

// Drawing order matters here. The shadow and parchment go first, then the browning clipped to the
// sheet, then the ink border. The roll goes last, so it covers the sheet's straight top edge and
// the top of the under-roll shadow.
void drawScroll (Graphics& g, const Scroll& s, const Image& parchment)
{
    const auto sheet = raggedSheet (s.sheet, s.seed);
    art::shadow (g, sheet, 10.0f, { 3, 6 }, 0.85f);
    art::fillWithTexture (g, sheet, parchment);

    // Edges browned by age and candle smoke.
    {
        Graphics::ScopedSaveState state (g);
        // The strokes below are centred on the outline, and this clip keeps only their inner half.
        // The 18 px stroke therefore browns a band about 9 px wide, and the 6 px stroke darkens
        // the outer 3 px.
        g.reduceClipRegion (sheet);
        g.setColour (Colour (0xff6a3c16).withAlpha (0.35f));
        g.strokePath (sheet, juce::PathStrokeType (18.0f));
        g.setColour (Colour (0xff4a2410).withAlpha (0.45f));
        g.strokePath (sheet, juce::PathStrokeType (6.0f));
        // The curl under the roll throws a shadow on the sheet.
        juce::ColourGradient underRoll (juce::Colours::black.withAlpha (0.45f), 0.0f, s.sheet.getY(),
                                        juce::Colours::transparentBlack, 0.0f, s.sheet.getY() + 22.0f, false);
        g.setGradientFill (underRoll);
        g.fillRect (s.sheet.withHeight (22.0f));
    }

    // Ink border: a double rule with a flourish in each top corner, in faded red-brown ink; its
    // bottom rule runs along the browned lower edge, under whatever text sits low on the sheet.
    const auto inner = s.sheet.reduced (12.0f).withTrimmedTop (14.0f).withBottom (s.sheet.getBottom() - 3.0f);
    const auto ink = art::accent.withAlpha (0.6f);
    g.setColour (ink);
    g.drawRoundedRectangle (inner, 4.0f, 1.6f);
    g.setColour (ink.withAlpha (0.35f));
    g.drawRoundedRectangle (inner.reduced (4.0f), 3.0f, 0.8f);
    g.setColour (ink);
    const float f = 26.0f;
    // The last argument of cornerFlourish selects the corner: 0 for top-left and 1 for top-right,
    // matching the 2 and 3 used for the bottom corners in emblemFrame.
    g.strokePath (art::cornerFlourish (inner.getTopLeft() + Point<float> (5.0f, 5.0f), f, 0), juce::PathStrokeType (1.3f));
    g.strokePath (art::cornerFlourish (inner.getTopRight() + Point<float> (-5.0f, 5.0f), f, 1), juce::PathStrokeType (1.3f));

    // The roll overhangs the sheet by 10 px on each side.
    drawRoll (g, s.sheet.getX() - 10.0f, s.sheet.getRight() + 10.0f, s.rollY);
}

// A brass scale ring under a knob on a light surface.
void inkScale (Graphics& g, int x, int y, int w, int h)
{
    // It uses the same centre and radius as the pedal scales, so a ring lines up with a knob of
    // the given slider bounds. Here the ring spans 1.5 to 5 px outside the knob radius.
    const auto c = knobCentre (x, y, w, h);
    const float r = knobRadius (w, h);
    art::knobScale (g, c, r + 1.5f, r + 5.0f, art::inkBrown.withAlpha (0.85f));
}

// ---------------------------------------------------------------------------------------
// Pedals

struct PedalLook
{
    // Page coordinates of the whole enclosure. drawPedal clips to this box and insets the brass
    // rim from it.
    Rectangle<int> box;
    Image face;                  // texture the size of the page
    Colour trim;                 // the colour engraved lines take on this face
    Colour lip;                  // the light edge of an engraved line
    // Set for light faces. It drops the dark well under each knob and switches the scale ink from
    // brass to brown.
    bool lightFace = false;
    Point<float> lampCentre { 433.0f, 375.0f };
    // These are slider bounds, not centres. drawPedal turns each one into a centre and radius
    // through knobCentre and knobRadius.
    std::vector<Rectangle<int>> knobs; // slider bounds as the module sets them
    // An empty function is skipped. The page functions set lambdas that capture their PedalLook by
    // reference, so the look must outlive the drawPedal call that invokes them.
    std::function<void (Graphics&, Rectangle<float>)> illustration;
    Rectangle<float> illustrationArea;
};

// Clipping to the box keeps the shadows and all other drawing inside the box. Everything outside
// it stays transparent on the page.
void drawPedal (Graphics& g, const PedalLook& look)
{
    Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (look.box);

    // The enclosure stands on the bottom edge of the window: its rim is drawn all round, the
    // lower one on the window's last rows.
    const auto boxF = look.box.toFloat();
    // The rim is inset 7 px on the left, 8 on the right and 4 at the top, but only 1 px at the
    // bottom. For screamerBox this gives {282, 320, 421, 329}, whose bottom at y 649 is on the
    // page's last rows.
    const Rectangle<float> outer (boxF.getX() + 7.0f, boxF.getY() + 4.0f, boxF.getWidth() - 15.0f, boxF.getHeight() - 5.0f);
    auto body = roundedRect (outer, 22.0f);
    art::shadow (g, body, 7.0f, { 2, 3 }, 0.9f);

    // A cast brass rim, and the face set into it.
    art::fillBrass (g, body, 0.8f);
    art::bevel (g, body, 2.0f, 0.6f);
    // A 7 px brass rim shows between the body outline and the recessed face.
    const auto faceArea = outer.reduced (7.0f);
    auto face = roundedRect (faceArea, 16.0f);
    art::fillWithTexture (g, face, look.face);
    art::innerShadow (g, face, 3.0f, 0.7f);

    // An engraved frieze under the top edge and an inner border line.
    const auto frieze = Rectangle<float> (faceArea.getX() + 24.0f, faceArea.getY() + 10.0f, faceArea.getWidth() - 48.0f, 12.0f);
    art::engrave (g, art::rhombusChain (frieze, 16.0f), 1.1f, look.trim, look.lip);
    art::engrave (g, roundedRect (faceArea.reduced (8.0f).withTrimmedTop (22.0f), 10.0f), 1.0f, look.trim.withMultipliedAlpha (0.7f), look.lip);

    // Corner screws.
    for (auto p : { Point<float> (faceArea.getX() + 13.0f, faceArea.getY() + 13.0f),
                    Point<float> (faceArea.getRight() - 13.0f, faceArea.getY() + 13.0f) })
        art::screw (g, p, 5.0f, 0.6f + p.x * 0.01f);

    // Scales under the knobs.
    for (auto k : look.knobs)
    {
        // Example: slider {340, 430, 75, 75} puts the centre at (376, 467) with radius about 32.8.
        // The dark well then reaches 34.3 px, and the scale runs from 34.8 to 38.8 px.
        const auto c = knobCentre (k.getX(), k.getY(), k.getWidth(), k.getHeight());
        const float r = knobRadius (k.getWidth(), k.getHeight());
        if (! look.lightFace)
        {
            // A dark well so the knob sits in the face, not on it.
            auto well = circle (c, r + 1.5f);
            g.setColour (juce::Colours::black.withAlpha (0.45f));
            g.fillPath (well);
        }
        art::knobScale (g, c, r + 2.0f, r + 6.0f, look.lightFace ? art::inkBrown : art::brassLight.withAlpha (0.9f));
    }

    // The lamp's socket and the foot switch's iron base plate.
    art::socket (g, look.lampCentre, 17.0f);
    auto plate = roundedRect ({ 396.0f, 570.0f, 75.0f, 70.0f }, 10.0f);
    art::shadow (g, plate, 4.0f, { 1, 2 }, 0.7f);
    // This iron texture is generated with a fixed seed on every call, so every pedal gets an
    // identical plate.
    art::fillWithTexture (g, plate, art::ironTexture (pageWidth, pageHeight, Colour (0xff35302b), 77));
    art::bevel (g, plate, 1.5f, 0.5f);
    // Rivets sit 7 px inside the plate's top corners: 396 + 7 and 471 − 7.
    for (auto p : { Point<float> (403.0f, 577.0f), Point<float> (464.0f, 577.0f) })
        art::rivet (g, p, 2.6f);

    // The illustration is drawn last, on top of the face and engraving, and still inside the clip
    // to the box.
    if (look.illustration)
        look.illustration (g, look.illustrationArea);

}

// Engraved emblems for the right-hand side of each pedal.
void emblemFrame (Graphics& g, Rectangle<float> area, Colour trim, Colour lip)
{
    // A double engraved frame, with one flourish set 9 px in from each corner. The indices 0 to 3
    // go clockwise from the top-left.
    auto frame = roundedRect (area, 14.0f);
    art::engrave (g, frame, 1.6f, trim, lip);
    art::engrave (g, roundedRect (area.reduced (6.0f), 10.0f), 0.8f, trim.withMultipliedAlpha (0.7f), lip);
    const float s = 18.0f;
    art::engrave (g, art::cornerFlourish (area.getTopLeft() + Point<float> (9.0f, 9.0f), s, 0), 1.0f, trim, lip);
    art::engrave (g, art::cornerFlourish (area.getTopRight() + Point<float> (-9.0f, 9.0f), s, 1), 1.0f, trim, lip);
    art::engrave (g, art::cornerFlourish (area.getBottomRight() + Point<float> (-9.0f, -9.0f), s, 2), 1.0f, trim, lip);
    art::engrave (g, art::cornerFlourish (area.getBottomLeft() + Point<float> (9.0f, -9.0f), s, 3), 1.0f, trim, lip);
}

// Shadow, brass fill and bevel, in that order, so the shadow lies under the brass.
void inlayBrass (Graphics& g, const Path& shape)
{
    art::shadow (g, shape, 2.0f, { 1, 1 }, 0.7f);
    art::fillBrass (g, shape, 0.7f);
    art::bevel (g, shape, 1.0f, 0.55f);
}
} // namespace

// Every box ends at the page's bottom edge at y 650; for example 316 + 334 and 310 + 340.
// preAmpBox instead spans the full height, from y 0.
Rectangle<int> screamerBox() { return { 275, 316, 436, 334 }; }
Rectangle<int> noiseGateBox() { return { 296, 316, 420, 334 }; }
Rectangle<int> reverbBox() { return { 271, 310, 440, 340 }; }
Rectangle<int> delayBox() { return { 296, 316, 415, 334 }; }
Rectangle<int> preAmpBox() { return { 14, 0, 826, 650 }; }
Rectangle<int> powerAmpBox() { return { 0, 277, 860, 373 }; }
Rectangle<int> parchmentBox() { return { 200, 277, 420, 373 }; }

// ---------------------------------------------------------------------------------------

Image editorBackground()
{
    auto image = Image (Image::ARGB, pageWidth, pageHeight, true);
    Graphics g (image);
    // Used to fill the lamp gradient over the whole page.
    const Rectangle<float> all (0.0f, 0.0f, (float) pageWidth, (float) pageHeight);

    // A wall of dark, vertical planks.
    art::WoodStyle wall;
    wall.dark = Colour (0xff120905);
    wall.light = Colour (0xff4e2d18);
    wall.vertical = true;
    wall.plankWidth = 86.0f;
    wall.ringSpacing = 13.0f;
    wall.warp = 14.0f;
    g.drawImageAt (art::woodTexture (pageWidth, pageHeight, wall, 11), 0, 0);

    // Warm light falls on the stage from above.
    juce::ColourGradient lamp (Colour (0xffffa048).withAlpha (0.2f), 430.0f, 430.0f,
                               Colour (0xffffa048).withAlpha (0.0f), 430.0f, 30.0f, true);
    g.setGradientFill (lamp);
    g.fillRect (all);
    // The vignette is applied after the lamp so it darkens the warm light at the edges too.
    art::vignette (g, all, 0.75f);

    // Stage: a carved tree of life on either side and a pilaster at each edge.
    const auto carving = Colour (0xff0a0503).withAlpha (0.8f);
    const auto carvingLip = Colour (0xffb07a48).withAlpha (0.35f);
    art::engrave (g, art::treeOfLife ({ 78.0f, 300.0f, 130.0f, 330.0f }), 2.4f, carving, carvingLip);
    art::engrave (g, art::treeOfLife ({ 724.0f, 340.0f, 80.0f, 250.0f }), 2.0f, carving, carvingLip);
    art::WoodStyle carved;
    carved.dark = Colour (0xff2a160b);
    carved.light = Colour (0xff7a4a28);
    carved.vertical = true;
    carved.ringSpacing = 5.0f;
    const auto carvedWood = art::woodTexture (pageWidth, pageHeight, carved, 23);
    // A pilaster is drawn at each page edge. The right one at x 810 ends at 852, inside the 860 px
    // page.
    for (float x : { 8.0f, 810.0f })
    {
        auto pilaster = roundedRect ({ x, 262.0f, 42.0f, 400.0f }, 4.0f);
        art::shadow (g, pilaster, 8.0f, { 3, 0 }, 0.8f);
        art::fillWithTexture (g, pilaster, carvedWood);
        art::bevel (g, pilaster, 2.0f, 0.45f);
        Path chain = art::rhombusChain ({ 0.0f, 0.0f, 340.0f, 22.0f }, 22.0f);
        // Rotating by a quarter turn maps the chain's length onto y and its 22 px depth onto x
        // from −22 to 0. The translation then places it at y 290 to 630 and x + 10 to x + 32,
        // centred on the 42 px pilaster at x + 21, which is where the rosette sits.
        chain.applyTransform (juce::AffineTransform::rotation (pi * 0.5f).translated (x + 32.0f, 290.0f));
        art::engrave (g, chain, 1.2f, carving, carvingLip);
        art::engrave (g, art::rosette ({ x + 21.0f, 280.0f }, 11.0f, 6), 1.2f, carving, carvingLip);
    }

    // Fretwork valance above the stage.
    auto valance = art::scallopedEdge (0.0f, (float) pageWidth, 230.0f, 30.0f, 43.0f);
    art::shadow (g, valance, 8.0f, { 0, 5 }, 0.85f);
    art::fillWithTexture (g, valance, carvedWood);
    art::bevel (g, valance, 1.5f, 0.5f);

    // Between the control strip and the slot band: a brass-inlaid frieze with a medallion.
    art::engrave (g, art::rhombusChain ({ 22.0f, 64.0f, 370.0f, 16.0f }, 18.0f), 1.3f, Colour (0xff0a0503), art::brassMid.withAlpha (0.5f));
    art::engrave (g, art::rhombusChain ({ 468.0f, 64.0f, 370.0f, 16.0f }, 18.0f), 1.3f, Colour (0xff0a0503), art::brassMid.withAlpha (0.5f));
    {
        auto medallion = circle ({ 430.0f, 72.0f }, 17.0f);
        inlayBrass (g, medallion);
        art::engrave (g, art::rosette ({ 430.0f, 72.0f }, 12.0f, 6), 0.9f, art::brassDark, art::brassLight.withAlpha (0.6f));
        for (bool right : { false, true })
        {
            // The birds sit 40 px either side of the medallion. The last flag is inverted for the
            // right bird, so the pair differ.
            auto b = art::bird ({ right ? 470.0f : 390.0f, 78.0f }, 26.0f, ! right);
            inlayBrass (g, b);
        }
    }

    // The slot band: light birch-bark boards between two iron straps, where black captions read.
    {
        const Rectangle<float> band (0.0f, 96.0f, (float) pageWidth, 130.0f);
        // A corner radius of 0 makes a plain rectangle path, which fillWithTexture needs as its
        // shape.
        art::fillWithTexture (g, roundedRect (band, 0.0f), art::parchmentTexture (pageWidth, pageHeight, Colour (0xffdcc89c), 31));
        juce::ColourGradient shade (juce::Colours::black.withAlpha (0.22f), 0.0f, band.getY(),
                                    juce::Colours::transparentBlack, 0.0f, band.getY() + 18.0f, false);
        g.setGradientFill (shade);
        g.fillRect (band);
        // Carved dividers between the slots, clear of the caption rows.
        for (int i = 0; i <= 8; ++i)
        {
            // Dividers are spaced 102 px apart from x 20, so i = 0 to 8 places nine lines at 20,
            // 122, … 836, bounding eight slots. Each runs only from y 132 to 186, keeping clear of
            // the caption rows.
            const float x = 20.0f + 102.0f * (float) i + (i >= 7 ? 0.0f : 0.0f);
            Path divider;
            divider.startNewSubPath (x, 132.0f);
            divider.lineTo (x, 186.0f);
            art::engrave (g, divider, 1.2f, Colour (0xff5a3a1c).withAlpha (0.6f), juce::Colours::white.withAlpha (0.4f));
            art::engrave (g, art::rosette ({ x, 159.0f }, 5.0f, 6), 0.8f, Colour (0xff5a3a1c).withAlpha (0.6f), juce::Colours::white.withAlpha (0.4f));
        }
        const auto strapIron = art::ironTexture (pageWidth, pageHeight, Colour (0xff2e2a27), 53);
        // The straps at y 90 and 222 cover the band's top edge at 96 and its bottom edge at 226.
        for (float y : { 90.0f, 222.0f })
        {
            // The strap overhangs 4 px on each side, so its rounded ends fall off the page.
            auto strap = roundedRect ({ -4.0f, y, (float) pageWidth + 8.0f, 9.0f }, 2.0f);
            art::shadow (g, strap, 4.0f, { 0, 2 }, 0.7f);
            art::fillWithTexture (g, strap, strapIron);
            art::bevel (g, strap, 1.2f, 0.5f);
            // Rivets every 51 px, half the slot pitch, starting at x 10.
            for (float x = 10.0f; x < (float) pageWidth; x += 51.0f)
                art::rivet (g, { x, y + 4.5f }, 2.4f);
        }
    }

    // The top strip, under the translucent control panel: a light lime-wood board, so the
    // panel's black captions stay readable through it.
    {
        art::WoodStyle lime;
        lime.dark = Colour (0xff9c7a4e);
        lime.light = Colour (0xffe0c898);
        lime.ringSpacing = 11.0f;
        lime.warp = 14.0f;
        // This strip is drawn after the slot band and its shadow falls downward, so its order in
        // the function matters.
        auto strip = roundedRect ({ 0.0f, 0.0f, (float) pageWidth, 52.0f }, 0.0f);
        art::shadow (g, strip, 8.0f, { 0, 4 }, 0.9f);
        art::fillWithTexture (g, strip, art::woodTexture (pageWidth, pageHeight, lime, 61));
        art::engrave (g, art::rhombusChain ({ 8.0f, 19.0f, 844.0f, 14.0f }, 24.0f), 1.0f,
                      Colour (0xff6a4a28).withAlpha (0.35f), juce::Colours::white.withAlpha (0.25f));
        const auto strapIron = art::ironTexture (pageWidth, pageHeight, Colour (0xff2e2a27), 67);
        for (float y : { 0.0f, 47.0f })
        {
            // The straps at y 0 and 47 cover the strip's top edge and its bottom edge at y 52.
            auto strap = roundedRect ({ -4.0f, y - 2.0f, (float) pageWidth + 8.0f, 7.0f }, 2.0f);
            art::fillWithTexture (g, strap, strapIron);
            art::bevel (g, strap, 1.0f, 0.45f);
        }
    }

    art::grain (image, 0.04f, 97);

    // Fully opaque, whatever the effects above did at the edges.
    {
        // Walks every pixel and forces its alpha to 1 while keeping its colour. The overlay pages
        // depend on this opaque base.
        Image::BitmapData pixels (image, Image::BitmapData::readWrite);
        for (int y = 0; y < pageHeight; ++y)
            for (int x = 0; x < pageWidth; ++x)
                pixels.setPixelColour (x, y, pixels.getPixelColour (x, y).withAlpha (1.0f));
    }
    return image;
}

Image screamerPage()
{
    auto image = blankPage();
    Graphics g (image);
    PedalLook look;
    look.box = screamerBox();
    look.face = art::enamelTexture (pageWidth, pageHeight, Colour (0xff4e140e), 7.0f, 101);
    look.trim = Colour (0xff1a0403).withAlpha (0.85f);
    look.lip = Colour (0xffd08050).withAlpha (0.35f);
    // Two knobs side by side, 115 px apart on the same row.
    look.knobs = { { 340, 430, 75, 75 }, { 455, 430, 75, 75 } };
    look.illustrationArea = { 566.0f, 352.0f, 116.0f, 196.0f };
    // This lambda reads trim and lip through the captured look when drawPedal calls it, so values
    // assigned here before that call take effect.
    look.illustration = [&look] (Graphics& gr, Rectangle<float> area)
    {
        emblemFrame (gr, area, look.trim, look.lip);
        // The one-eyed Likho: an eye in a burst of rays, inlaid in brass.
        const auto c = area.getCentre().translated (0.0f, -10.0f);
        Path rays;
        for (int i = 0; i < 16; ++i)
        {
            // Angles count clockwise from straight up, because x uses sin and y uses −cos. i = 0
            // is the top ray, and even rays reach 52 px while odd rays stop at 42.
            const float a = 2.0f * pi * (float) i / 16.0f;
            const float inner = 30.0f, outer = (i % 2 == 0) ? 52.0f : 42.0f;
            rays.startNewSubPath (c.x + inner * std::sin (a), c.y - inner * std::cos (a));
            rays.lineTo (c.x + outer * std::sin (a), c.y - outer * std::cos (a));
        }
        art::engrave (gr, rays, 1.6f, art::brassMid, Colour (0xff1a0403));
        auto eyeShape = art::eye (c, 64.0f);
        Path almond;
        // The almond is 64 px wide. Its quadratic controls 33 px off the axis bow each side out by
        // 16.5 px, half the control offset.
        almond.startNewSubPath (c.x - 32.0f, c.y);
        almond.quadraticTo (c.x, c.y - 33.0f, c.x + 32.0f, c.y);
        almond.quadraticTo (c.x, c.y + 33.0f, c.x - 32.0f, c.y);
        almond.closeSubPath();
        gr.setColour (Colour (0xffe8d8b0));
        gr.fillPath (almond);
        juce::ColourGradient iris (Colour (0xffffb040), c.x - 3.0f, c.y - 3.0f, Colour (0xff6a1a06), c.x + 13.0f, c.y + 13.0f, true);
        gr.setGradientFill (iris);
        gr.fillEllipse (c.x - 12.8f, c.y - 12.8f, 25.6f, 25.6f);
        gr.setColour (juce::Colours::black);
        gr.fillEllipse (c.x - 3.0f, c.y - 10.0f, 6.0f, 20.0f);
        art::engrave (gr, eyeShape, 1.8f, Colour (0xff1a0403), art::brassMid.withAlpha (0.6f));
        // A rhombus chain down the lower half, like embroidery on a sleeve.
        Path chain = art::rhombusChain ({ 0.0f, 0.0f, 64.0f, 16.0f }, 16.0f);
        // A quarter turn stands the 64 × 16 chain upright. Translating by c.x + 8 centres its 16
        // px width on c.x, and it runs from 82 px above the frame's bottom down to 18 px above it;
        // for this area that is y 466 to 530.
        chain.applyTransform (juce::AffineTransform::rotation (pi * 0.5f).translated (c.x + 8.0f, area.getBottom() - 82.0f));
        art::engrave (gr, chain, 1.2f, art::brassMid, Colour (0xff1a0403));
    };
    drawPedal (g, look);
    art::grain (image, 0.04f, 901);
    return image;
}

Image noiseGatePage()
{
    auto image = blankPage();
    Graphics g (image);
    PedalLook look;
    look.box = noiseGateBox();
    look.face = art::parchmentTexture (pageWidth, pageHeight, Colour (0xffdccfae), 131);
    look.trim = Colour (0xff4a2a14).withAlpha (0.8f);
    look.lip = juce::Colours::white.withAlpha (0.45f);
    look.lightFace = true;
    // The two knobs are stacked in one column, at y 355 and 460.
    look.knobs = { { 325, 355, 75, 75 }, { 325, 460, 75, 75 } };
    look.illustrationArea = { 486.0f, 356.0f, 196.0f, 196.0f };
    look.illustration = [&look] (Graphics& gr, Rectangle<float> area)
    {
        emblemFrame (gr, area, look.trim, look.lip);
        // The guardian's shield with a thunder rosette, flanked by two watching birds.
        const auto c = area.getCentre().translated (0.0f, 4.0f);
        // The shield is 84 px across at its flat top, c.y − 52, and its two cubic sides meet at a
        // point at c.y + 62.
        Path shield;
        shield.startNewSubPath (c.x - 42.0f, c.y - 52.0f);
        shield.lineTo (c.x + 42.0f, c.y - 52.0f);
        shield.cubicTo (c.x + 44.0f, c.y + 10.0f, c.x + 26.0f, c.y + 44.0f, c.x, c.y + 62.0f);
        shield.cubicTo (c.x - 26.0f, c.y + 44.0f, c.x - 44.0f, c.y + 10.0f, c.x - 42.0f, c.y - 52.0f);
        shield.closeSubPath();
        art::shadow (gr, shield, 3.0f, { 2, 2 }, 0.5f);
        art::fillWithTexture (gr, shield, art::ironTexture (pageWidth, pageHeight, Colour (0xff3a3430), 141));
        art::bevel (gr, shield, 1.6f, 0.5f);
        auto boss = art::rosette ({ c.x, c.y - 2.0f }, 26.0f, 6);
        art::engrave (gr, boss, 1.6f, art::brassMid, juce::Colours::black.withAlpha (0.6f));
        for (bool right : { false, true })
        {
            // Birds 70 px either side of the centre and 40 px low. They are filled flat in the
            // trim colour rather than inlaid.
            auto b = art::bird ({ right ? c.x + 70.0f : c.x - 70.0f, c.y + 40.0f }, 40.0f, ! right);
            gr.setColour (look.trim);
            gr.fillPath (b);
        }
    };
    drawPedal (g, look);
    art::grain (image, 0.04f, 901);
    return image;
}

Image reverbPage()
{
    auto image = blankPage();
    Graphics g (image);
    PedalLook look;
    look.box = reverbBox();
    look.face = art::enamelTexture (pageWidth, pageHeight, Colour (0xff1e3128), 9.0f, 151);
    look.trim = Colour (0xff050b08).withAlpha (0.85f);
    look.lip = Colour (0xff9ac0a0).withAlpha (0.25f);
    // Moves the lamp socket from the default (433, 375) down to the lower right.
    look.lampCentre = { 505.0f, 618.0f };
    look.knobs = { { 455, 430, 75, 75 }, { 340, 430, 75, 75 } };
    look.illustrationArea = { 560.0f, 346.0f, 122.0f, 210.0f };
    look.illustration = [&look] (Graphics& gr, Rectangle<float> area)
    {
        emblemFrame (gr, area, look.trim, look.lip);
        // The bright chamber: a carved window frame with the sun rising in it.
        const auto c = area.getCentre();
        // The window is 68 × 96 around the centre, from c.y − 44 to c.y + 52. It sits 4 px low so
        // the pediment fits above.
        const Rectangle<float> window (c.x - 34.0f, c.y - 44.0f, 68.0f, 96.0f);
        // The gradient runs from warm light at c.y + 30 up to dusk at the window's top, so the sun
        // wheel at c.y + 18 sits in the light part.
        juce::ColourGradient sky (Colour (0xffffd890), c.x, c.y + 30.0f, Colour (0xff3a2a50), c.x, window.getY(), false);
        sky.addColour (0.5, Colour (0xffd0683a));
        gr.setGradientFill (sky);
        gr.fillRect (window);
        art::engrave (gr, art::sunWheel ({ c.x, c.y + 18.0f }, 20.0f, 12), 1.4f, Colour (0xff7a3a10), juce::Colours::white.withAlpha (0.4f));
        Path mullions;
        mullions.startNewSubPath (c.x, window.getY());
        mullions.lineTo (c.x, window.getBottom());
        mullions.startNewSubPath (window.getX(), c.y);
        mullions.lineTo (window.getRight(), c.y);
        gr.setColour (Colour (0xff2a1a0c));
        gr.strokePath (mullions, juce::PathStrokeType (3.0f));
        Path frame;
        frame.addRectangle (window.expanded (6.0f));
        frame.addRectangle (window);
        // Even-odd filling of the two rectangles leaves only the 6 px ring between them, so the
        // sky shows through the middle.
        frame.setUsingNonZeroWinding (false);
        inlayBrass (gr, frame);
        // The carved pediment above and the apron below.
        Path pediment;
        pediment.startNewSubPath (window.getX() - 14.0f, window.getY() - 6.0f);
        // The quadratic's apex is at window.getY() − 26, midway between the end height and the
        // control point. Closing the path makes a shallow segment.
        pediment.quadraticTo (c.x, window.getY() - 46.0f, window.getRight() + 14.0f, window.getY() - 6.0f);
        pediment.closeSubPath();
        inlayBrass (gr, pediment);
        art::engrave (gr, art::rosette ({ c.x, window.getY() - 20.0f }, 9.0f, 6), 0.9f, art::brassDark, art::brassLight.withAlpha (0.6f));
        auto apron = art::scallopedEdge (window.getX() - 12.0f, window.getRight() + 12.0f, window.getBottom() + 6.0f, 18.0f, 22.0f);
        inlayBrass (gr, apron);
    };
    drawPedal (g, look);
    art::grain (image, 0.04f, 901);
    return image;
}

Image delayPage()
{
    auto image = blankPage();
    Graphics g (image);
    PedalLook look;
    look.box = delayBox();
    art::WoodStyle walnut;
    walnut.dark = Colour (0xff1a0d07);
    walnut.light = Colour (0xff5e3820);
    walnut.ringSpacing = 6.0f;
    look.face = art::woodTexture (pageWidth, pageHeight, walnut, 161);
    look.trim = Colour (0xff080302).withAlpha (0.85f);
    look.lip = Colour (0xffc08a5a).withAlpha (0.3f);
    // Three knobs in a row, 80 px apart, at y 500.
    look.knobs = { { 318, 500, 75, 75 }, { 398, 500, 75, 75 }, { 478, 500, 75, 75 } };
    look.illustrationArea = { 566.0f, 346.0f, 116.0f, 206.0f };
    look.illustration = [&look] (Graphics& gr, Rectangle<float> area)
    {
        emblemFrame (gr, area, look.trim, look.lip);
        // The self split in two: two birds facing each other over a tree, each the other's echo.
        const auto c = area.getCentre();
        art::engrave (gr, art::treeOfLife ({ c.x - 22.0f, c.y - 70.0f, 44.0f, 140.0f }), 1.4f, art::brassMid, Colour (0xff080302));
        for (bool right : { false, true })
        {
            auto b = art::bird ({ right ? c.x + 38.0f : c.x - 38.0f, c.y + 66.0f }, 40.0f, ! right);
            inlayBrass (gr, b);
        }
        gr.setColour (art::brassLight.withAlpha (0.8f));
        // The dark disc is drawn 5 px right of the left brass disc and 2 px higher, leaving a
        // crescent. The right disc stays whole.
        gr.fillEllipse (c.x - 36.0f, area.getY() + 22.0f, 16.0f, 16.0f);
        gr.setColour (Colour (0xff1a0d07));
        gr.fillEllipse (c.x - 31.0f, area.getY() + 20.0f, 16.0f, 16.0f);
        gr.setColour (art::brassLight.withAlpha (0.8f));
        gr.fillEllipse (c.x + 20.0f, area.getY() + 22.0f, 16.0f, 16.0f);
    };
    drawPedal (g, look);

    // A parchment plaque behind the tap button, whose caption is black.
    Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (delayBox());
    auto plaque = roundedRect ({ 385.0f, 402.0f, 96.0f, 96.0f }, 12.0f);
    art::shadow (g, plaque, 4.0f, { 1, 2 }, 0.8f);
    // The brass rim is 104 px square, 4 px larger on each side than the 96 px plaque it frames.
    // Both are centred at (433, 450).
    Path plaqueRim = roundedRect ({ 381.0f, 398.0f, 104.0f, 104.0f }, 15.0f);
    art::fillBrass (g, plaqueRim);
    art::bevel (g, plaqueRim, 1.4f, 0.6f);
    art::fillWithTexture (g, plaque, art::parchmentTexture (pageWidth, pageHeight, Colour (0xffe2d2a8), 171));
    art::innerShadow (g, plaque, 2.0f, 0.45f);
    art::grain (image, 0.04f, 901);
    return image;
}

static void drawPreAmp (Graphics& g)
{
    Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (preAmpBox());

    // The head stands on the window's bottom edge, its lower rim drawn on the last rows.
    const Rectangle<float> head (30.0f, 300.0f, 800.0f, 348.0f);

    // Wrought-iron chains from the drilled holes of the fretwork valance (the background's, whose
    // lobes are 43 px wide from x 0, holes at y 245) to rings on the head's corners: they hang
    // below the slot strip, clear of its captions and buttons and of the control panel.
    const auto chainIron = art::ironTexture (pageWidth, pageHeight, Colour (0xff3a3531), 201);
    for (bool right : { false, true })
    {
        // 64.5 = 1.5 × 43 and 795.5 = 18.5 × 43, so each chain starts at the middle of a valance
        // lobe. The chains end at (52, 306) and (808, 306), the centres of the rings drawn on the
        // head's corners.
        const Point<float> from (right ? 795.5f : 64.5f, 245.0f);
        const Point<float> to (right ? 808.0f : 52.0f, 306.0f);
        const auto dir = (to - from) / from.getDistanceFrom (to);
        // The angle rotates a link's long, vertical axis onto dir. JUCE's rotation sends (0, −1)
        // to (sin θ, −cos θ), and that equals (dir.x, dir.y) when θ = atan2(dir.x, −dir.y).
        const float angle = std::atan2 (dir.x, -dir.y);
        int link = 0;
        // Links are placed every 15 px along the line. The left run is about 62 px long, giving
        // links at 0, 15, 30, 45 and 60: five links alternating between open ovals and edge-on
        // bars.
        for (float d = 0.0f; d < from.getDistanceFrom (to); d += 15.0f, ++link)
        {
            const auto p = from + dir * d;
            Path l;
            if (link % 2 == 0)
            {
                l.addRoundedRectangle (-5.5f, -10.0f, 11.0f, 20.0f, 5.5f);
                l.addRoundedRectangle (-2.0f, -6.5f, 4.0f, 13.0f, 2.0f);
                // Even-odd filling cuts the inner slot out of the oval, so the link shows an
                // opening.
                l.setUsingNonZeroWinding (false);
            }
            else
            {
                l.addRoundedRectangle (-2.0f, -10.0f, 4.0f, 20.0f, 2.0f);
            }
            l.applyTransform (juce::AffineTransform::rotation (angle).translated (p));
            art::shadow (g, l, 3.0f, { 2, 2 }, 0.7f);
            art::fillWithTexture (g, l, chainIron);
            art::bevel (g, l, 1.0f, 0.6f);
        }
    }

    // The head: carved dark oak with brass corners.
    auto body = roundedRect (head, 16.0f);
    art::shadow (g, body, 12.0f, { 0, 6 }, 0.9f);
    art::WoodStyle oak;
    oak.dark = Colour (0xff1a0e07);
    oak.light = Colour (0xff6a3e20);
    oak.ringSpacing = 8.0f;
    art::fillWithTexture (g, body, art::woodTexture (pageWidth, pageHeight, oak, 211));
    art::bevel (g, body, 3.0f, 0.55f);
    art::engrave (g, roundedRect (head.reduced (12.0f), 10.0f), 1.4f, Colour (0xff0a0503), Colour (0xffc08a5a).withAlpha (0.3f));
    for (auto corner : { head.getTopLeft(), head.getTopRight() })
    {
        // sx mirrors the cap and ring for the right-hand corner. The 430 threshold is the page's
        // middle.
        const float sx = corner.x < 430.0f ? 1.0f : -1.0f;
        Path cap;
        cap.startNewSubPath (corner.x, corner.y + 44.0f);
        cap.lineTo (corner.x, corner.y + 10.0f);
        cap.quadraticTo (corner.x, corner.y, corner.x + sx * 10.0f, corner.y);
        cap.lineTo (corner.x + sx * 44.0f, corner.y);
        cap.quadraticTo (corner.x + sx * 20.0f, corner.y + 20.0f, corner.x, corner.y + 44.0f);
        cap.closeSubPath();
        inlayBrass (g, cap);
        art::rivet (g, { corner.x + sx * 9.0f, corner.y + 9.0f }, 2.5f);
        // The ring the chain hangs from.
        g.setColour (Colour (0xff1a1715));
        // The ring's centre is 22 px in from the corner and 6 px below the top edge. That gives
        // (52, 306) on the left, which is where the chain ends.
        g.drawEllipse (corner.x + sx * 22.0f - 7.0f, corner.y - 1.0f, 14.0f, 14.0f, 3.0f);
    }

    // Leather handle: a thick strap, darker at its edges, stitched along both sides, held in
    // D-rings on brass end plates.
    {
        Path strap;
        strap.startNewSubPath (354.0f, 300.0f);
        strap.cubicTo (372.0f, 274.0f, 488.0f, 274.0f, 506.0f, 300.0f);
        art::shadow (g, strap, 3.0f, { 0, 3 }, 0.6f);
        g.setColour (Colour (0xff1e0d06));
        // The dark 14 px stroke is drawn under the 11 px leather, so a 1.5 px dark edge shows
        // along each side.
        g.strokePath (strap, juce::PathStrokeType (14.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
        Path leather;
        juce::PathStrokeType (11.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt).createStrokedPath (leather, strap);
        juce::ColourGradient hide (Colour (0xff8a5030), 0.0f, 279.0f, Colour (0xff3a1a0a), 0.0f, 298.0f, false);
        hide.addColour (0.35, Colour (0xff6a3a1e));
        g.setGradientFill (hide);
        g.fillPath (leather);
        art::bevel (g, leather, 1.2f, 0.45f);
        // Stitches a little inside each edge.
        const float stitch[] = { 3.0f, 2.5f };
        for (float offset : { -3.6f, 3.6f })
        {
            Path seam, dashes;
            // Each seam is the strap's curve shifted 3.6 px up or down and shortened 2 px at each
            // end.
            seam.startNewSubPath (356.0f, 300.0f + offset);
            seam.cubicTo (374.0f, 274.0f + offset, 486.0f, 274.0f + offset, 504.0f, 300.0f + offset);
            juce::PathStrokeType (0.9f).createDashedStroke (dashes, seam, stitch, 2);
            g.setColour (Colour (0xffd8c090).withAlpha (0.75f));
            g.fillPath (dashes);
        }
        for (float x : { 350.0f, 510.0f })
        {
            g.setColour (Colour (0xff1a1715));
            g.drawEllipse (x - 7.0f, 292.0f, 14.0f, 12.0f, 2.6f);
            auto plate = roundedRect ({ x - 13.0f, 298.0f, 26.0f, 14.0f }, 4.0f);
            inlayBrass (g, plate);
            for (float dx : { -7.0f, 7.0f })
                art::screw (g, { x + dx, 305.0f }, 2.6f, x * 0.03f + dx);
        }
    }

    // The grille window: valves glowing behind wrought-iron scrollwork.
    const Rectangle<float> grille (62.0f, 330.0f, 736.0f, 206.0f);
    {
        auto window = roundedRect (grille, 8.0f);
        g.setColour (Colour (0xff0a0503));
        g.fillPath (window);
        Graphics::ScopedSaveState inside (g);
        g.reduceClipRegion (window);
        // Warm light from the valves fills the chassis.
        const float valveXs[] = { 170.0f, 290.0f, 570.0f, 690.0f };
        for (float vx : valveXs)
        {
            // A radial glow of radius 110 px round each valve's centre at y 470. Drawn before the
            // transformer and the glass, it sits behind them.
            juce::ColourGradient glow (Colour (0xffff7a20).withAlpha (0.55f), vx, 470.0f,
                                       Colour (0xffff5010).withAlpha (0.0f), vx + 110.0f, 470.0f, true);
            g.setGradientFill (glow);
            g.fillEllipse (vx - 110.0f, 360.0f, 220.0f, 220.0f);
        }
        // The output transformer between the valve pairs: a stack of iron laminations round a
        // copper winding, black enamelled end bells bolted over it, on a foot plate.
        {
            // 84 px wide from x 388, so the transformer is centred at 430, midway between the
            // valves at 290 and 570.
            const Rectangle<float> tf (388.0f, 404.0f, 84.0f, 132.0f);
            auto core = roundedRect ({ tf.getX() + 4.0f, tf.getY() + 24.0f, tf.getWidth() - 8.0f, 80.0f }, 2.0f);
            art::shadow (g, core, 4.0f, { 2, 3 }, 0.8f);
            art::fillWithTexture (g, core, art::ironTexture (pageWidth, pageHeight, Colour (0xff4a4540), 221));
            {
                Graphics::ScopedSaveState laminations (g);
                g.reduceClipRegion (core);
                // One dark line every 2.6 px over the core's height, each followed one pixel lower
                // by a faint light line. The clip keeps them inside the core's outline.
                for (float y = tf.getY() + 25.5f; y < tf.getY() + 104.0f; y += 2.6f)
                {
                    g.setColour (juce::Colours::black.withAlpha (0.45f));
                    g.drawHorizontalLine ((int) y, tf.getX(), tf.getRight());
                    g.setColour (juce::Colours::white.withAlpha (0.08f));
                    g.drawHorizontalLine ((int) y + 1, tf.getX(), tf.getRight());
                }
            }
            art::bevel (g, core, 1.0f, 0.5f);
            // The winding shows between the bells, wire by wire.
            const Rectangle<float> coil (tf.getX() + 18.0f, tf.getY() + 38.0f, tf.getWidth() - 36.0f, 52.0f);
            auto winding = roundedRect (coil, 5.0f);
            juce::ColourGradient copper (Colour (0xff5a2608), coil.getX(), 0.0f, Colour (0xff4a1e06), coil.getRight(), 0.0f, false);
            copper.addColour (0.3, Colour (0xffd08040));
            copper.addColour (0.45, Colour (0xffffc080));
            copper.addColour (0.7, Colour (0xffa05020));
            g.setGradientFill (copper);
            g.fillPath (winding);
            g.setColour (Colour (0xff3a1604).withAlpha (0.55f));
            for (float y = coil.getY() + 2.0f; y < coil.getBottom() - 1.0f; y += 2.0f)
                g.drawHorizontalLine ((int) y, coil.getX() + 2.0f, coil.getRight() - 2.0f);
            art::innerShadow (g, winding, 2.0f, 0.6f);
            // End bells, top and bottom.
            for (auto bell : { Rectangle<float> (tf.getX(), tf.getY(), tf.getWidth(), 30.0f),
                               Rectangle<float> (tf.getX(), tf.getY() + 98.0f, tf.getWidth(), 26.0f) })
            {
                auto shell = roundedRect (bell, 9.0f);
                art::shadow (g, shell, 3.0f, { 1, 3 }, 0.8f);
                juce::ColourGradient enamel (Colour (0xff3a3431), 0.0f, bell.getY(), Colour (0xff050404), 0.0f, bell.getBottom(), false);
                enamel.addColour (0.25, Colour (0xff24201e));
                g.setGradientFill (enamel);
                g.fillPath (shell);
                g.setColour (Colour (0xffffd8a0).withAlpha (0.22f));
                g.fillRoundedRectangle (bell.getX() + 8.0f, bell.getY() + 3.0f, bell.getWidth() - 16.0f, 3.0f, 1.5f);
                art::bevel (g, shell, 1.2f, 0.55f);
                for (float bx : { bell.getX() + 9.0f, bell.getRight() - 9.0f })
                    art::rivet (g, { bx, bell.getCentreY() + 1.0f }, 3.0f);
            }
            // Foot plate on the chassis floor.
            auto foot = roundedRect ({ tf.getX() - 8.0f, tf.getBottom() - 6.0f, tf.getWidth() + 16.0f, 8.0f }, 2.0f);
            art::fillWithTexture (g, foot, art::ironTexture (pageWidth, pageHeight, Colour (0xff2e2a27), 223));
            art::bevel (g, foot, 1.0f, 0.5f);
        }
        for (float vx : valveXs)
        {
            // Glass envelope, getter silvering at the top, the glowing plate structure inside.
            auto glass = roundedRect ({ vx - 22.0f, 376.0f, 44.0f, 146.0f }, 20.0f);
            // The 0x.. colours carry their own alpha, so the glass is see-through over the glow
            // behind it.
            juce::ColourGradient envelope (Colour (0x30ffe0b0), vx - 22.0f, 0.0f, Colour (0x50100804), vx + 22.0f, 0.0f, false);
            envelope.addColour (0.2, Colour (0x80fff0d0));
            envelope.addColour (0.5, Colour (0x20ffd090));
            g.setGradientFill (envelope);
            g.fillPath (glass);
            g.setColour (Colour (0xff6a6460).withAlpha (0.6f));
            g.fillRoundedRectangle (vx - 19.0f, 380.0f, 38.0f, 16.0f, 8.0f);
            g.setColour (Colour (0xff3a2a20));
            g.fillRect (vx - 12.0f, 420.0f, 24.0f, 70.0f);
            juce::ColourGradient filament (Colour (0xffffe8b0), vx, 455.0f, Colour (0xffff6a10).withAlpha (0.0f), vx + 22.0f, 455.0f, true);
            filament.addColour (0.3, Colour (0xffffa040));
            g.setGradientFill (filament);
            g.fillEllipse (vx - 22.0f, 425.0f, 44.0f, 60.0f);
            g.setColour (juce::Colours::white.withAlpha (0.35f));
            g.fillRoundedRectangle (vx - 16.0f, 400.0f, 5.0f, 100.0f, 2.5f);
            // Bakelite base.
            g.setColour (Colour (0xff1a1412));
            g.fillRoundedRectangle (vx - 24.0f, 514.0f, 48.0f, 24.0f, 4.0f);
        }
        // Ironwork: a wide rhombic lattice with a rosette at every crossing.
        Path iron;
        const float cell = 92.0f;
        // Each x starts two bars that fall from the grille's top, one to each side, each moving
        // half the grille's height across. The range runs two cells past each side so the lattice
        // fills the clipped window.
        for (float x = grille.getX() - cell * 2.0f; x < grille.getRight() + cell * 2.0f; x += cell)
        {
            iron.startNewSubPath (x, grille.getY());
            iron.lineTo (x + grille.getHeight() * 0.5f, grille.getBottom());
            iron.startNewSubPath (x, grille.getY());
            iron.lineTo (x - grille.getHeight() * 0.5f, grille.getBottom());
        }
        Path knots;
        for (float x = grille.getX() - cell * 2.0f; x < grille.getRight() + cell * 2.0f; x += cell)
        {
            // The bars climb two pixels for every one across, so they cross every cell in height.
            knots.addPath (art::rosette ({ x + cell * 0.5f, grille.getY() + cell }, 8.0f, 6));
            knots.addPath (art::rosette ({ x, grille.getY() + cell * 2.0f }, 8.0f, 6));
        }
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        // Three passes: a 5 px shadow offset by (2, 3), the 3.6 px iron body, and a 1.2 px
        // highlight nudged up-left.
        g.strokePath (iron, juce::PathStrokeType (5.0f), juce::AffineTransform::translation (2.0f, 3.0f));
        g.setColour (Colour (0xff1a1613));
        g.strokePath (iron, juce::PathStrokeType (3.6f));
        g.setColour (Colour (0xff5a534c));
        g.strokePath (iron, juce::PathStrokeType (1.2f), juce::AffineTransform::translation (-0.7f, -0.7f));
        g.setColour (Colour (0xff1a1613));
        g.fillPath (knots);
        g.setColour (Colour (0xff5a534c));
        g.strokePath (knots, juce::PathStrokeType (1.0f));
        art::innerShadow (g, window, 5.0f, 0.8f);
    }
    {
        Path frame;
        frame.addRoundedRectangle (grille.expanded (7.0f), 12.0f);
        frame.addRoundedRectangle (grille, 8.0f);
        // Even-odd filling leaves a 7 px brass ring round the grille. The rivets below sit 3.5 px
        // from the grille's edge, in the middle of that ring, every 104 px from x 82.
        frame.setUsingNonZeroWinding (false);
        inlayBrass (g, frame);
        for (float x = grille.getX() + 20.0f; x < grille.getRight(); x += 104.0f)
            for (float y : { grille.getY() - 3.5f, grille.getBottom() + 3.5f })
                art::rivet (g, { x, y }, 2.0f);
    }

    // Nameplate: a brass cartouche with a sun and rhombi, no words.
    {
        auto plate = roundedRect ({ 345.0f, 314.0f, 170.0f, 30.0f }, 15.0f);
        inlayBrass (g, plate);
        art::engrave (g, art::rhombusChain ({ 372.0f, 322.0f, 116.0f, 14.0f }, 14.0f), 0.9f, art::brassDark, art::brassLight.withAlpha (0.6f));
        art::engrave (g, art::sunWheel ({ 430.0f, 329.0f }, 10.0f, 8), 0.9f, art::brassDark, art::brassLight.withAlpha (0.6f));
    }

    // The control panel: a light brass-and-bone plate where black captions read.
    const Rectangle<float> panel (58.0f, 551.0f, 744.0f, 94.0f);
    {
        auto plate = roundedRect (panel, 8.0f);
        art::shadow (g, plate, 4.0f, { 0, 2 }, 0.8f);
        art::fillWithTexture (g, plate, art::parchmentTexture (pageWidth, pageHeight, Colour (0xffdcc794), 231));
        // Brushed streaks.
        for (int i = 0; i < 60; ++i)
        {
            // The value noise sets each streak's row. Because the rows come from a fixed seed, the
            // same 60 streaks appear on every run.
            const float y = panel.getY() + 3.0f + art::valueNoise ((float) i * 2.3f, 0.0f, 233) * (panel.getHeight() - 6.0f);
            g.setColour (juce::Colours::white.withAlpha (0.12f));
            g.drawHorizontalLine ((int) y, panel.getX() + 4.0f, panel.getRight() - 4.0f);
        }
        art::bevel (g, plate, 2.0f, 0.55f);
        art::engrave (g, roundedRect (panel.reduced (5.0f), 6.0f), 1.0f, art::inkBrown.withAlpha (0.7f), juce::Colours::white.withAlpha (0.4f));
        for (auto p : { Point<float> (68.0f, 561.0f), Point<float> (792.0f, 561.0f), Point<float> (68.0f, 635.0f), Point<float> (792.0f, 635.0f) })
            art::screw (g, p, 4.2f, p.x * 0.02f);

        // Scales under the knobs.
        const Rectangle<int> knobs[] = { { 90, 586, 60, 60 }, { 160, 591, 50, 50 }, { 220, 591, 50, 50 }, { 360, 586, 60, 60 },
                                         { 430, 586, 60, 60 }, { 500, 586, 60, 60 }, { 570, 586, 60, 60 }, { 650, 586, 60, 60 } };
        for (auto k : knobs)
            inkScale (g, k.getX(), k.getY(), k.getWidth(), k.getHeight());

        // The pre-EQ pair sits in its own engraved box with its caption.
        art::engrave (g, roundedRect ({ 153.0f, 561.0f, 114.0f, 80.0f }, 6.0f), 1.0f, art::inkBrown.withAlpha (0.6f), juce::Colours::white.withAlpha (0.4f));
        // Lamp socket and the toggle's washer for the second stage, and the rocker's cut-out.
        art::socket (g, { 300.0f, 615.0f }, 16.5f);
        // A dark recess with an inner shadow, 44 × 83 px, from x 724 to 768.
        auto cutout = roundedRect ({ 724.0f, 562.0f, 44.0f, 83.0f }, 6.0f);
        g.setColour (juce::Colours::black.withAlpha (0.65f));
        g.fillPath (cutout);
        art::innerShadow (g, cutout, 2.0f, 0.6f);
        art::engrave (g, art::rosette ({ 785.0f, 600.0f }, 9.0f, 6), 0.9f, art::inkBrown.withAlpha (0.7f), juce::Colours::white.withAlpha (0.4f));
    }

}

// Painted on a transparent page, clipped to preAmpBox, with grain seed 241.
Image preAmpPage() { return drawnPage (drawPreAmp, 241); }

static void drawPowerAmp (Graphics& g)
{
    Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (powerAmpBox());

    // One texture is shared by both scrolls. Their own seeds, 303 and 307, keep their ragged edges
    // different.
    const auto parchment = art::parchmentTexture (pageWidth, pageHeight, Colour (0xffe4d3a6), 301);
    // The roll line at 304 is 8 px above this sheet's top at 312. The right scroll's roll at 364
    // is likewise 8 px above its top at 372.
    drawScroll (g, { { 58.0f, 312.0f, 334.0f, 336.0f }, 304.0f, 303 }, parchment);
    drawScroll (g, { { 488.0f, 372.0f, 328.0f, 276.0f }, 364.0f, 307 }, parchment);

    // Right scroll: scales under the three knobs, the filter lamp's socket.
    inkScale (g, 730, 430, 60, 60);
    inkScale (g, 570, 565, 60, 60);
    inkScale (g, 687, 565, 60, 60);
    art::socket (g, { 761.0f, 550.0f }, 16.5f);

    // A faint ink rule under each scroll's title.
    g.setColour (art::accent.withAlpha (0.4f));
    art::engrave (g, art::rhombusChain ({ 150.0f, 370.0f, 160.0f, 6.0f }, 10.0f), 0.8f, art::accent.withAlpha (0.45f), juce::Colours::transparentWhite);
    art::engrave (g, art::rhombusChain ({ 570.0f, 420.0f, 160.0f, 6.0f }, 10.0f), 0.8f, art::accent.withAlpha (0.45f), juce::Colours::transparentWhite);

}

Image powerAmpPage() { return drawnPage (drawPowerAmp, 311); }

// Painted on a transparent page, clipped to parchmentBox, with grain seed 411.
static void drawParchment (Graphics& g)
{
    Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (parchmentBox());

    const auto parchment = art::parchmentTexture (pageWidth, pageHeight, Colour (0xffe6d6aa), 401);
    drawScroll (g, { { 216.0f, 300.0f, 388.0f, 348.0f }, 292.0f, 403 }, parchment);

    // Margin ornaments in faded ink, clear of the text column (x 300 to 550).
    const auto ink = art::accent.withAlpha (0.35f);
    for (float x : { 258.0f, 578.0f })
    {
        Path chain = art::rhombusChain ({ 0.0f, 0.0f, 250.0f, 14.0f }, 14.0f);
        // A quarter turn stands the 250 × 14 chain upright from y 360 to 610. The x + 7 shift
        // centres its width on x, between the rosettes at y 344 and 628.
        chain.applyTransform (juce::AffineTransform::rotation (pi * 0.5f).translated (x + 7.0f, 360.0f));
        g.setColour (ink);
        g.strokePath (chain, juce::PathStrokeType (1.0f));
        g.strokePath (art::rosette ({ x, 344.0f }, 9.0f, 6), juce::PathStrokeType (1.0f));
        g.strokePath (art::rosette ({ x, 628.0f }, 9.0f, 6), juce::PathStrokeType (1.0f));
    }

}

// The finished page gets grain seed 411, a reproducible grain distinct from the other pages'.
Image parchmentPage() { return drawnPage (drawParchment, 411); }
} // namespace pageart
