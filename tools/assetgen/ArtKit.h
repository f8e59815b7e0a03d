#pragma once

#include <juce_graphics/juce_graphics.h>

// The drawing vocabulary every picture shares: procedural materials (aged wood, wrought iron,
// brass, parchment, enamel), their bevels and shadows, and the carved folk ornaments.
// Everything is deterministic: the same seed gives the same pixels on every run.
namespace art
{
using juce::Colour;
using juce::Graphics;
using juce::Image;
using juce::Path;
using juce::Point;
using juce::Rectangle;

// The accent of the whole program (the cabinet list's scroll-bar thumb).
inline const Colour accent { 0xff451210 };
inline const Colour inkBrown { 0xff3a1d0e };
inline const Colour brassLight { 0xffe8c878 };
inline const Colour brassMid { 0xffb08a3c };
inline const Colour brassDark { 0xff5c4218 };

// Path shorthands every picture uses.
Path roundedRect (Rectangle<float> r, float corner);
Path circle (Point<float> centre, float radius);

// Smooth value noise in [0, 1] and its fractal sum.
float valueNoise (float x, float y, juce::uint32 seed);
float fractalNoise (float x, float y, int octaves, juce::uint32 seed);

// Material textures the size of a picture, to be drawn through a clip path.
struct WoodStyle
{
    Colour dark { 0xff1e110a }, light { 0xff5a331c };
    float ringSpacing = 7.0f;   // pixels between growth rings, across the grain
    float warp = 26.0f;         // how far the rings wander
    bool vertical = false;      // grain running top to bottom
    float plankWidth = 0.0f;    // > 0: planks of this width with dark joints
};
Image woodTexture (int width, int height, const WoodStyle& style, juce::uint32 seed);
Image ironTexture (int width, int height, Colour base, juce::uint32 seed);
Image parchmentTexture (int width, int height, Colour base, juce::uint32 seed);
Image enamelTexture (int width, int height, Colour base, float hammer, juce::uint32 seed);

// Fills a path with a texture image that covers the same coordinates as the graphics context.
void fillWithTexture (Graphics& g, const Path& shape, const Image& texture);

// A soft shadow of a shape, drawn under it.
void shadow (Graphics& g, const Path& shape, float radius, Point<int> offset, float opacity = 0.7f);

// Light from the upper left: a bright rim on the upper-left edge and a dark one on the lower right.
void bevel (Graphics& g, const Path& shape, float width, float strength = 0.5f);
// The same, reversed, for a recess cut into a surface.
void innerShadow (Graphics& g, const Path& shape, float width, float strength = 0.6f);

// A brass fill with a diagonal sheen over the shape's bounds.
void fillBrass (Graphics& g, const Path& shape, float sheen = 1.0f);
// Cut lines: a dark groove with a light lip below it, as engraving looks under light from above.
void engrave (Graphics& g, const Path& lines, float width, Colour groove, Colour lip);

// Small parts.
void rivet (Graphics& g, Point<float> centre, float radius);
void screw (Graphics& g, Point<float> centre, float radius, float slotAngle);
// A brass ring of tick marks around a knob, from lower left (minimum) to lower right (maximum).
void knobScale (Graphics& g, Point<float> centre, float innerRadius, float outerRadius, Colour ink, int ticks = 11);
// A recessed hole with a brass rim, for lamps and switches.
void socket (Graphics& g, Point<float> centre, float radius);
// Mounting plate for a switch: a hexagonal nut seat on a round brass washer.
void switchPlate (Graphics& g, Rectangle<float> area);

// Ornaments as paths, to be engraved or filled.
Path rhombusChain (Rectangle<float> band, float cell);        // a row of nested rhombi
Path rosette (Point<float> centre, float radius, int petals); // a compass-drawn petal rosette
Path scallopedEdge (float x0, float x1, float y, float depth, float period); // fretwork edge, open at the top
Path sunWheel (Point<float> centre, float radius, int rays);
Path treeOfLife (Rectangle<float> area);
Path bird (Point<float> breast, float size, bool facingRight);
Path eye (Point<float> centre, float width);
Path cornerFlourish (Point<float> corner, float size, int quadrant);

// Darkens towards the edges of the area: an oval vignette.
void vignette (Graphics& g, Rectangle<float> area, float strength);

// Brightness-only noise over what is already drawn, for grime and film; transparent pixels
// stay transparent and every pixel keeps its alpha.
void grain (Image& image, float amount, juce::uint32 seed);
} // namespace art
