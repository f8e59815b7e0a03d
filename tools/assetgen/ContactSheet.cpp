/*
 * Builds review images from the assets already on disk. write loads the optional embedded font
 * into a Sheet that all drawing shares. It then produces one mock-up per page: background, page,
 * the overlays from overlaysFor, and the slot strip from drawSlotStrip. Next come a sheet of every
 * picture from imageSheet and a sheet of cabinet frequency responses from impulseSheet, which
 * reads each WAV back and plots it with smoothedResponse. Every image goes out through writePng,
 * and the first error stops the run.
 */
#include "ContactSheet.h"

#include "AssetFiles.h"
#include "CabinetDesign.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace contactsheet
{
namespace
{
using juce::Colour;
using juce::Graphics;
using juce::Image;

// Drawing settings shared by every function here: the font, replaced by the assets' embedded font
// when write finds one, and the ink colour for labels.
struct Sheet
{
    juce::Font font;
    Colour ink { 0xffe8dcc0 };
};

// Fills an area with 10-pixel grey squares so transparent pixels show; parity is counted from the
// area's corner, so every area starts with the same shade.
void checkerboard (Graphics& g, juce::Rectangle<int> area)
{
    g.saveState();
    // The clip cuts off squares that overrun the area's right and bottom edges; saveState and
    // restoreState keep that clip from affecting later drawing.
    g.reduceClipRegion (area);
    for (int y = area.getY(); y < area.getBottom(); y += 10)
        for (int x = area.getX(); x < area.getRight(); x += 10)
        {
            g.setColour (((x - area.getX()) / 10 + (y - area.getY()) / 10) % 2 == 0 ? Colour (0xff5a5a5a) : Colour (0xff7a7a7a));
            g.fillRect (x, y, 10, 10);
        }
    g.restoreState();
}

// One line of 15-pixel text in an 18-pixel box; the final true lets JUCE shorten overlong text
// with an ellipsis.
void label (Graphics& g, const Sheet& sheet, const juce::String& text, int x, int y, int w)
{
    g.setColour (sheet.ink);
    g.setFont (sheet.font.withHeight (15.0f));
    g.drawText (text, x, y, w, 18, juce::Justification::centredLeft, true);
}

Image loadImage (const juce::File& dir, const juce::String& name)
{
    // Looks up name.png in dir; a file that is missing or cannot be decoded gives an invalid
    // Image.
    return juce::ImageFileFormat::loadFrom (dir.getChildFile (name + ".png"));
}

// What the program lays over each page: knobs, switches, lamps, frames and captions at the
// bounds its modules give them, so a reviewer sees whether every part lands where it should.
struct Overlay
{
    // knob draws a film-strip frame; image draws an asset at natural size at the top-left of
    // bounds; frame stretches the button frame over bounds with text inside; text draws only the
    // text.
    enum class Kind { knob, image, frame, text } kind;
    juce::Rectangle<int> bounds;
    // Empty for knobs, which need no name.
    const char* what;           // asset name, or the text in UTF-8
    float fontHeight = 0.0f;
    Colour colour = juce::Colours::black;
    juce::Justification justification = juce::Justification::centredTop;
};

// Returns the overlays for one page name, in drawing order; any other name gets none. Coordinates
// are in the 860 × 650 space that mockUp draws in.
std::vector<Overlay> overlaysFor (const juce::String& page)
{
    using K = Overlay::Kind;
    const auto white = juce::Colours::white, black = juce::Colours::black;
    const auto top = juce::Justification::centredTop, centred = juce::Justification::centred;
    std::vector<Overlay> o;
    // Every pedal page shares the foot switch's position; only the lamp's position varies.
    auto pedalSwitches = [&] (juce::Rectangle<int> lamp)
    {
        o.push_back ({ K::image, { 405, 580, 57, 68 }, "footSwitchOnImage" });
        o.push_back ({ K::image, lamp, "ledOnImage" });
    };
    if (page == "noiseGatePageImage")
    {
        o.push_back ({ K::knob, { 325, 355, 75, 75 }, "" });
        o.push_back ({ K::knob, { 325, 460, 75, 75 }, "" });
        pedalSwitches ({ 418, 360, 30, 30 });
        // Captions are UTF-8 byte strings; mockUp converts them with String::fromUTF8 before
        // drawing.
        o.push_back ({ K::text, { 325, 425, 75, 30 }, "\xd0\xbf\xd0\xbe\xd1\x80\xd0\xbe\xd0\xb3", 27.0f, black, top });
        o.push_back ({ K::text, { 315, 530, 95, 100 }, "\xd1\x81\xd0\xba\xd0\xbe\xd1\x80\xd0\xbe\xd1\x81\xd1\x82\xd1\x8c \xd1\x80\xd0\xb5\xd0\xb0\xd0\xba\xd1\x86\xd0\xb8\xd0\xb8", 27.0f, black, top });
        o.push_back ({ K::text, { 315, 590, 95, 50 }, "100 (\xd0\xbc\xd1\x81)", 25.0f, black, top });
    }
    else if (page == "screamerPageImage")
    {
        o.push_back ({ K::knob, { 340, 430, 75, 75 }, "" });
        o.push_back ({ K::knob, { 455, 430, 75, 75 }, "" });
        pedalSwitches ({ 418, 360, 30, 30 });
        o.push_back ({ K::text, { 330, 405, 95, 30 }, "\xd1\x8f\xd1\x80\xd0\xbe\xd1\x81\xd1\x82\xd1\x8c", 27.0f, white, top });
        o.push_back ({ K::text, { 455, 405, 75, 30 }, "\xd1\x82\xd0\xbe\xd0\xbd", 27.0f, white, top });
    }
    else if (page == "reverbPageImage")
    {
        o.push_back ({ K::knob, { 455, 430, 75, 75 }, "" });
        o.push_back ({ K::knob, { 340, 430, 75, 75 }, "" });
        pedalSwitches ({ 490, 603, 30, 30 });
        o.push_back ({ K::text, { 330, 377, 95, 30 }, "\xd0\x9f\xd0\xbe\xd0\xbc\xd0\xb5\xd1\x80\xd1\x8b\n\xd1\x87\xd0\xb5\xd1\x80\xd1\x82\xd0\xbe\xd0\xb3\xd0\xb0", 27.0f, white, top });
        o.push_back ({ K::text, { 455, 405, 75, 30 }, "\xd0\x9c\xd0\xb8\xd0\xba\xd1\x81", 27.0f, white, top });
    }
    else if (page == "delayPageImage")
    {
        // Three knobs on one row, 80 pixels apart.
        for (int x : { 318, 398, 478 })
            o.push_back ({ K::knob, { x, 500, 75, 75 }, "" });
        pedalSwitches ({ 418, 360, 30, 30 });
        o.push_back ({ K::frame, { 383, 400, 100, 100 }, "\xd1\x82\xd1\x8b\xd0\xba", 20.0f, black, centred });
        o.push_back ({ K::text, { 318, 565, 75, 30 }, "\xd0\xb2\xd1\x80\xd0\xb5\xd0\xbc\xd1\x8f", 27.0f, white, top });
        o.push_back ({ K::text, { 478, 565, 75, 50 }, "\xd0\xbe\xd0\xb1\xd1\x80. \n\xd1\x81\xd0\xb2\xd1\x8f\xd0\xb7\xd1\x8c", 27.0f, white, top });
        o.push_back ({ K::text, { 398, 565, 75, 30 }, "\xd0\xbc\xd0\xb8\xd0\xba\xd1\x81", 27.0f, white, top });
        o.push_back ({ K::text, { 318, 590, 75, 30 }, "200 \xd0\xbc\xd1\x81", 27.0f, white, top });
    }
    else if (page == "preAmpPageImage")
    {
        // Eight knobs of two sizes; order matters, because mockUp picks each knob's film-strip
        // frame by its position among the knobs.
        for (auto b : { juce::Rectangle<int> (220, 591, 50, 50), { 160, 591, 50, 50 }, { 90, 586, 60, 60 }, { 360, 586, 60, 60 },
                        { 430, 586, 60, 60 }, { 570, 586, 60, 60 }, { 500, 586, 60, 60 }, { 650, 586, 60, 60 } })
            o.push_back ({ K::knob, b, "" });
        o.push_back ({ K::image, { 727, 565, 38, 80 }, "rockerSwitchOnImage" });
        o.push_back ({ K::image, { 315, 585, 35, 59 }, "toggleSwitchOnImage" });
        o.push_back ({ K::image, { 285, 600, 35, 59 }, "ledOnImage" });
        const std::pair<juce::Rectangle<int>, const char*> captions[] = {
            { { 644, 565, 70, 30 }, "\xd0\xbc\xd0\xb0\xd1\x81\xd1\x82\xd0\xb5\xd1\x80" },
            { { 564, 565, 70, 60 }, "\xd1\x82\xd1\x80\xd0\xb5\xd1\x81\xd0\xba" },
            { { 495, 565, 68, 60 }, "\xd1\x87\xd1\x91\xd1\x82\xd0\xba\xd0\xbe\xd1\x81\xd1\x82\xd1\x8c" },
            { { 424, 565, 70, 60 }, "\xd1\x81\xd0\xb5\xd1\x80\xd0\xb5\xd0\xb4\xd0\xb8\xd0\xbd." },
            { { 354, 565, 70, 60 }, "\xd0\xb1\xd0\xb0\xd1\x81" },
            { { 270, 565, 95, 60 }, "\xd1\x81\xd0\xb8\xd0\xbb\xd1\x83\xd1\x88\xd0\xba\xd0\xb0 x2" },
            { { 80, 565, 80, 60 }, "\xd0\xb7\xd0\xbb\xd0\xbe\xd1\x81\xd1\x82\xd1\x8c" },
            { { 155, 564, 110, 26 }, "\xd0\xbf\xd1\x80\xd0\xb5\xd0\xb4\xd0\xb2\xd0\xb0\xd1\x80. eq" } };
        // Every pre-amp caption uses the same 23-pixel font, black ink and top justification.
        for (auto& [b, text] : captions)
            o.push_back ({ K::text, b, text, 23.0f, black, top });
    }
    else if (page == "powerAmpPageImage")
    {
        // The first nine cabinets as the page opens: the first one chosen, the third row cut by the viewport.
        const char* cabinetNames[] = {
            "\xd0\x92\xd0\xb8\xd0\xb9\n(\xd0\xb2\xd1\x8b\xd0\xb1\xd1\x80\xd0\xb0\xd0\xbd\xd0\xbe)\n(1024)",
            "\xd0\x91\xd0\xb5\xd1\x81",
            "\xd0\x9c\xd0\xb0\xd1\x80\xd0\xb0",
            "\xd0\x9b\xd0\xb8\xd1\x85\xd0\xbe \xd0\xbe\xd0\xb4\xd0\xbd\xd0\xbe\xd0\xb3\xd0\xbb\xd0\xb0\xd0\xb7\xd0\xbe\xd0\xb5",
            "\xd0\xa7\xd0\xb5\xd1\x80\xd0\xbd\xd0\xbe\xd0\xb1\xd0\xbe\xd0\xb3\xd1\x8a",
            "\xd0\x93\xd0\xbe\xd1\x80\xd1\x8b\xd0\xbd\xd1\x8b\xd1\x87",
            "\xd0\x9b\xd0\xb5\xd1\x88\xd0\xb8\xd0\xb9",
            "\xd0\x9d\xd0\xb0\xd0\xb2\xd1\x8c",
            "\xd0\x97\xd0\xbb\xd0\xbe\xd1\x81\xd1\x82\xd0\xbd\xd0\xb0\xd1\x8f \xd0\xbd\xd0\xb5\xd1\x87\xd0\xb8\xd1\x81\xd1\x82\xd1\x8c",
        };
        // A 3 × 3 grid on a 95-pixel pitch with 90-pixel cells, the third row 80 pixels high. E.g.
        // i = 5 sits at column 2, row 1: x = 270, y = 475.
        for (int i = 0; i < 9; ++i)
            o.push_back ({ K::frame, { 80 + 95 * (i % 3), 380 + 95 * (i / 3), 90, i / 3 == 2 ? 80 : 90 }, cabinetNames[i], 20.0f, black, centred });
        o.push_back ({ K::frame, { 510, 430, 100, 100 }, "\xd0\xbd\xd0\xb0\xd0\xb6\xd0\xbc\xd0\xb8\xd1\x82\xd0\xb5 \xd1\x87\xd1\x82\xd0\xbe\xd0\xb1\xd1\x8b \xd0\xb7\xd0\xb0\xd0\xb3\xd1\x80\xd1\x83\xd0\xb7\xd0\xb8\xd1\x82\xd1\x8c \xd0\xb8\xd0\xbc\xd0\xbf\xd1\x83\xd0\xbb\xd1\x8c\xd1\x81", 20.0f, black, centred });
        o.push_back ({ K::frame, { 620, 430, 100, 100 }, "\xd0\xb8\xd0\xbb\xd0\xb8\n \xd0\xbf\xd0\xb5\xd1\x80\xd1\x82\xd0\xb0\xd1\x89\xd0\xb8\xd1\x82\xd0\xb5 \xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb \xd1\x81\xd1\x8e\xd0\xb4\xd0\xb0", 20.0f, black, centred });
        for (auto b : { juce::Rectangle<int> (730, 430, 60, 60), { 570, 565, 60, 60 }, { 687, 565, 60, 60 } })
            o.push_back ({ K::knob, b, "" });
        o.push_back ({ K::image, { 746, 535, 35, 35 }, "ledOnImage" });
        o.push_back ({ K::image, { 742, 564, 35, 59 }, "toggleSwitchOnImage" });
        o.push_back ({ K::text, { 495, 390, 290, 30 }, "\xd0\x98\xd0\xbc\xd0\xbf\xd1\x83\xd0\xbb\xd1\x8c\xd1\x81", 30.0f, black, centred });
        o.push_back ({ K::text, { 80, 340, 290, 30 }, "\xd0\x9a\xd0\xb0\xd0\xb1\xd0\xb8\xd0\xbd\xd0\xb5\xd1\x82", 30.0f, black, centred });
        o.push_back ({ K::text, { 510, 535, 270, 30 }, "\xd0\xa1\xd1\x82\xd1\x80\xd0\xb0\xd0\xb6 \xd1\x87\xd0\xb0\xd1\x81\xd1\x82\xd0\xbe\xd1\x82 (\xd1\x84\xd0\xb8\xd0\xbb\xd1\x8c\xd1\x82\xd1\x80)", 20.0f, black, centred });
        o.push_back ({ K::text, { 510, 550, 70, 60 }, "\xd0\xa1\xd1\x80\xd0\xb5\xd0\xb7\xd0\xb0\xd1\x82\xd1\x8c\n\xd0\xbd\xd0\xb8\xd0\xb7:", 20.0f, black, centred });
        o.push_back ({ K::text, { 627, 550, 70, 60 }, "\xd0\xa1\xd1\x80\xd0\xb5\xd0\xb7\xd0\xb0\xd1\x82\xd1\x8c\n\xd0\xb2\xd0\xb5\xd1\x80\xd1\x85:", 20.0f, black, centred });
        o.push_back ({ K::text, { 720, 480, 80, 60 }, "\xd0\xb4\xd0\xbb\xd0\xb8\xd0\xbd\xd0\xb0\n1024\n\xd1\x81\xd1\x8d\xd0\xbc\xd0\xbf\xd0\xbb\xd0\xbe\xd0\xb2", 17.0f, black, top });
        o.push_back ({ K::text, { 510, 600, 70, 20 }, "300 \xd0\x93\xd1\x86", 17.0f, black, top });
        o.push_back ({ K::text, { 627, 600, 70, 20 }, "6000 \xd0\x93\xd1\x86", 17.0f, black, top });
        o.push_back ({ K::text, { 510, 620, 270, 30 }, "\xd0\xbf\xd0\xbe\xd0\xbb\xd1\x83\xd1\x87\xd0\xb8\xd1\x82\xd1\x8c \xd0\xb8\xd0\xbd\xd1\x84\xd0\xbe\xd1\x80\xd0\xbc\xd0\xb0\xd1\x86\xd0\xb8\xd1\x8e \xd0\xbe\xd0\xb1 \xd0\xb8\xd0\xbc\xd0\xbf\xd1\x83\xd0\xbb\xd1\x8c\xd1\x81\xd0\xb0\xd1\x85", 19.0f, Colour (0xff1a3a9a), centred });
    }
    else if (page == "parchmentPageImage")
    {
        o.push_back ({ K::text, { 350, 400, 150, 190 }, "\xd0\xa7\xd0\xb0\xd1\x81\xd1\x82\xd0\xbe\xd1\x82\xd0\xb0\n430.664 \xd0\x93\xd1\x86\n\xd0\x9d\xd0\xbe\xd1\x82\xd0\xb0\nA\n\xd0\x9e\xd1\x88\xd0\xb8\xd0\xb1\xd0\xba\xd0\xb0\n-9.33594 \xd0\x93\xd1\x86", 27.0f, black, centred });
    }
    return o;
}

void drawSlotStrip (Graphics& g, const juce::File& assetDir, const Sheet& sheet)
{
    // The control panel at rest (translucent) and the slot strip with its captions.
    g.setColour (Colour (0xff696969).withAlpha (0.35f));
    // A translucent bar across the full 860-pixel width.
    g.fillRect (0, 0, 860, 50);
    const char* upper[] = { "\xd1\x81\xd1\x82\xd1\x80\xd0\xb0\xd0\xb6", "\xd1\x82\xd1\x8e\xd0\xbd\xd0\xb5\xd1\x80", "", "\xd0\xb5\xd1\x89\xd0\xb5 \xd0\xb1\xd0\xbe\xd0\xbb\xd0\xb5\xd0\xb5",
                            "\xd0\xba\xd0\xbe\xd0\xbb\xd0\xbe\xd0\xbd\xd0\xba\xd0\xb0", "\xd1\x8d\xd0\xbc\xd1\x83\xd0\xbb\xd1\x8f\xd1\x82\xd0\xbe\xd1\x80", "\xd1\x80\xd0\xb0\xd0\xb7\xd0\xb2\xd0\xb4\xd0\xbe\xd0\xb5\xd0\xbd\xd0\xb8\xd0\xb5", "\xd0\xb8\xd0\xbd\xd1\x84\xd0\xbe" };
    const char* lower[] = { "\xd1\x88\xd1\x83\xd0\xbc\xd0\xbe\xd0\xb2", "", "\xd0\xbb\xd0\xb8\xd1\x85\xd0\xbe", "\xd0\xbb\xd1\x8e\xd1\x82\xd0\xbe\xd0\xb5 \xd0\xbb\xd0\xb8\xd1\x85\xd0\xbe",
                            "\xd0\xb8\xd0\xb7 \xd0\xbd\xd0\xb0\xd0\xb2\xd0\xb8", "\xd1\x81\xd0\xb2\xd0\xb5\xd1\x82\xd0\xbb\xd0\xb8\xd1\x86\xd1\x8b", "\xd1\x81\xd1\x83\xd1\x89\xd0\xbd\xd0\xbe\xd1\x81\xd1\x82\xd0\xb8", "\xd1\x86\xd0\xb5\xd0\xbd\xd1\x82\xd1\x80" };
    // Caption columns start about 102 pixels apart, matching the icon slots drawn below.
    const int captionX[] = { 20, 122, 224, 326, 428, 530, 633, 735 };
    const auto pedal = loadImage (assetDir, "pedalIconImage"), head = loadImage (assetDir, "preAmpIconImage"), cab = loadImage (assetDir, "cabinetIconImage");
    for (int i = 0; i < 8; ++i)
    {
        // Slot 3 shows the pre-amp icon, slot 4 the cabinet icon, and every other slot the pedal
        // icon.
        const auto& icon = i == 3 ? head : (i == 4 ? cab : pedal);
        g.setOpacity (0.76f);
        // Each icon's 200 × 200 source region is shrunk to 96 pixels and centred in its 102-pixel
        // slot (3 pixels in) at 76 percent opacity, which is reset to full afterwards.
        g.drawImage (icon, 20 + 102 * i + 3, 113, 96, 96, 0, 0, 200, 200);
        g.setOpacity (1.0f);
    }
    g.setColour (juce::Colours::black);
    g.setFont (sheet.font.withHeight (22.0f));
    for (int i = 0; i < 8; ++i)
    {
        // Upper captions end at y = 126 and lower captions start at y = 190; empty strings leave a
        // slot uncaptioned.
        g.drawFittedText (juce::String::fromUTF8 (upper[i]), captionX[i], 100, 102, 26, juce::Justification::centredBottom, 5);
        g.drawFittedText (juce::String::fromUTF8 (lower[i]), captionX[i], 190, 102, 30, juce::Justification::centredTop, 5);
    }
}

// Layers in a fixed order, each over the last: editor background, the page, its overlays, then the
// slot strip on top of everything.
Image mockUp (const juce::File& assetDir, const Sheet& sheet, const juce::String& page)
{
    Image out (Image::ARGB, 860, 650, true);
    Graphics g (out);
    g.drawImageAt (loadImage (assetDir, "editorBackgroundImage"), 0, 0);
    g.drawImageAt (loadImage (assetDir, page), 0, 0);
    const auto strip = loadImage (assetDir, "knobFilmstripImage");
    int knobIndex = 0;
    for (const auto& o : overlaysFor (page))
    {
        const auto b = o.bounds;
        switch (o.kind)
        {
            case Overlay::Kind::knob:
            {
                // Same arithmetic as the look-and-feel, showing a different value on each knob.
                const float r = juce::jmin ((float) b.getWidth() * 0.5f, (float) b.getHeight() * 0.5f);
                // r is half the shorter side; e.g. a 75 × 75 knob at (325, 355) gives r = 37.5,
                // left = 324, top = 355 and a 74-pixel square, because the cast to int drops the
                // half pixel.
                const int left = (int) ((float) b.getX() + (float) b.getWidth() * 0.5f - r - 1.0f);
                const int topY = (int) ((float) b.getY() + (float) b.getHeight() * 0.5f - r);
                // Frames step by 7 from 9, modulo 31: 9, 16, 23, 30, 6, ...; 7 and 31 share no
                // factor, so up to 31 knobs all get different frames.
                const int frame = (knobIndex++ * 7 + 9) % 31;
                // The strip is a column of 64 × 64 frames, so frame f starts at y = 64·f.
                g.drawImage (strip, left, topY, 2 * (int) r, 2 * (int) r, 0, frame * 64, 64, 64);
                break;
            }
            case Overlay::Kind::image:
                g.drawImageAt (loadImage (assetDir, o.what), b.getX(), b.getY());
                break;
            case Overlay::Kind::frame:
                g.drawImage (loadImage (assetDir, "buttonFrameImage"), b.toFloat());
                g.setColour (o.colour);
                g.setFont (sheet.font.withHeight (o.fontHeight));
                // Text is inset 4 pixels and may wrap to five lines; passing 0 as the minimum
                // horizontal scale lets JUCE use its default squeeze.
                g.drawFittedText (juce::String::fromUTF8 (o.what), b.reduced (4), o.justification, 5, 0.0f);
                break;
            case Overlay::Kind::text:
                g.setColour (o.colour);
                g.setFont (sheet.font.withHeight (o.fontHeight));
                g.drawFittedText (juce::String::fromUTF8 (o.what), b, o.justification, 5, 0.0f);
                break;
        }
    }
    drawSlotStrip (g, assetDir, sheet);
    return out;
}

Image imageSheet (const juce::File& assetDir, const Sheet& sheet)
{
    // A fixed 1780 × 2000 canvas: two grids of pages at the top, then rows of icons, controls and
    // frames, then the knob film strip.
    const int width = 1780, height = 2000;
    Image out (Image::ARGB, width, height, true);
    Graphics g (out);
    g.fillAll (Colour (0xff201814));

    // Every page laid over the editor background at half size, as a guitarist sees it.
    const auto background = loadImage (assetDir, "editorBackgroundImage");
    const char* pages[] = { "editorBackgroundImage", "noiseGatePageImage", "screamerPageImage", "preAmpPageImage",
                            "powerAmpPageImage", "reverbPageImage", "delayPageImage", "parchmentPageImage" };
    int index = 0;
    for (auto* name : pages)
    {
        // Four 430 × 325 cells per row on a 442-pixel pitch, each half the 860 × 650 page; index 0
        // shows the background alone, and the others lay their page over it.
        const int x = 10 + (index % 4) * 442, y = 10 + (index / 4) * 350;
        label (g, sheet, name, x, y, 430);
        g.drawImage (background, x, y + 20, 430, 325, 0, 0, 860, 650);
        if (index > 0)
            g.drawImage (loadImage (assetDir, name), x, y + 20, 430, 325, 0, 0, 860, 650);
        ++index;
    }

    // Pages alone on a checkerboard, so their transparent parts show.
    index = 0;
    for (auto* name : pages)
    {
        // Skips the background; after the increment, i counts from 0 for the first page after it,
        // so the remaining seven pages fill rows starting at y = 720.
        if (index++ == 0)
            continue;
        const int i = index - 2;
        const int x = 10 + (i % 4) * 442, y = 720 + (i / 4) * 350;
        if (i >= 7)
            break;
        label (g, sheet, juce::String (name) + " (alone)", x, y, 430);
        checkerboard (g, { x, y + 20, 430, 325 });
        g.drawImage (loadImage (assetDir, name), x, y + 20, 430, 325, 0, 0, 860, 650);
    }

    // Controls at double size, icons at full and slot size, frames on light and dark.
    int x = 10, y = 1420;
    // Places one asset, scaled, along a running row whose x and y the film strip below reuses. A
    // row wraps 230 pixels down when the next image would pass the right margin. Each column takes
    // at least 120 pixels plus a 16-pixel gap so labels fit.
    auto place = [&] (const juce::String& name, float scale, bool dark)
    {
        auto image = loadImage (assetDir, name);
        const int w = juce::roundToInt ((float) image.getWidth() * scale), h = juce::roundToInt ((float) image.getHeight() * scale);
        if (x + w > width - 10)
        {
            x = 10;
            y += 230;
        }
        label (g, sheet, name, x, y, juce::jmax (w, 120));
        // Controls go on the checkerboard and icons on a light fill; frames are shown on both.
        if (dark)
            checkerboard (g, { x, y + 20, w, h });
        else
        {
            g.setColour (Colour (0xffdcc89c));
            g.fillRect (x, y + 20, w, h);
        }
        g.drawImage (image, x, y + 20, w, h, 0, 0, image.getWidth(), image.getHeight());
        x += juce::jmax (w, 120) + 16;
    };
    for (auto* name : { "pedalIconImage", "preAmpIconImage", "cabinetIconImage" })
        place (name, 1.0f, false);
    for (auto* name : { "pedalIconImage", "preAmpIconImage", "cabinetIconImage" })
        place (name, 0.51f, false);
    for (auto* name : { "footSwitchOnImage", "footSwitchOffImage", "ledOnImage", "ledOffImage", "toggleSwitchOnImage",
                        "toggleSwitchOffImage", "rockerSwitchOnImage", "rockerSwitchOffImage" })
        place (name, 2.0f, true);
    for (auto* name : { "buttonFrameImage", "buttonFrameHoverImage", "buttonFrameLitImage" })
        place (name, 1.0f, false);
    for (auto* name : { "buttonFrameImage", "buttonFrameHoverImage", "buttonFrameLitImage" })
        place (name, 1.0f, true);

    // The knob film strip: all 31 frames in a row at full size.
    x = 10;
    // The film strip starts a new row below whatever row place last filled.
    y += 230;
    label (g, sheet, "knobFilmstripImage: frames 0 to 30", x, y, 600);
    const auto strip = loadImage (assetDir, "knobFilmstripImage");
    for (int frame = 0; frame < 31; ++frame)
    {
        g.setColour (Colour (0xff3a2214));
        g.fillRect (x + frame * 56, y + 20, 54, 54);
        // Each 64-pixel frame is shrunk to 54 pixels on a 56-pixel pitch; 31 frames span 1736
        // pixels, inside the 1780-pixel sheet.
        g.drawImage (strip, x + frame * 56, y + 20, 54, 54, 0, frame * 64, 64, 64);
    }
    return out;
}

// Magnitude in dB of one channel, smoothed over a sixth of an octave.
std::vector<float> smoothedResponse (const juce::AudioBuffer<float>& ir, int channel, int fftOrder, std::vector<float>& freqs)
{
    // JUCE's frequency-only transform needs a buffer twice the FFT size and leaves the magnitudes
    // in place; an impulse longer than size is cut off.
    const int size = 1 << fftOrder;
    juce::dsp::FFT fft (fftOrder);
    std::vector<float> data ((size_t) size * 2, 0.0f);
    for (int n = 0; n < juce::jmin (size, ir.getNumSamples()); ++n)
        data[(size_t) n] = ir.getSample (channel, n);
    fft.performFrequencyOnlyForwardTransform (data.data());
    std::vector<float> db;
    freqs.clear();
    // Points every 1/48 octave from 20 Hz to 20 kHz; each averages the power of all bins within a
    // twelfth of an octave on either side, a sixth of an octave in all.
    for (double f = 20.0; f <= 20000.0; f *= std::pow (2.0, 1.0 / 48.0))
    {
        const double lo = f * std::pow (2.0, -1.0 / 12.0), hi = f * std::pow (2.0, 1.0 / 12.0);
        // E.g. at 1 kHz the band runs from 943.9 to 1059.5 Hz, bins 1402 to 1575 of 65536, and the
        // power is their mean; the max with 1 keeps bin 0 out.
        const int k0 = juce::jmax (1, (int) std::floor (lo * size / cabinets::sampleRate));
        const int k1 = juce::jmax (k0, (int) std::ceil (hi * size / cabinets::sampleRate));
        double power = 0.0;
        for (int k = k0; k <= k1; ++k)
            power += (double) data[(size_t) k] * data[(size_t) k];
        power /= (k1 - k0 + 1);
        freqs.push_back ((float) f);
        // The 1e-20 floor keeps the logarithm finite for silent bands.
        db.push_back ((float) (10.0 * std::log10 (power + 1.0e-20)));
    }
    return db;
}

Image impulseSheet (const juce::File& assetDir, const Sheet& sheet, juce::String& error)
{
    // Three columns by four rows give twelve cells, one for each design in the table.
    const int cols = 3, rows = 4, cellW = 560, cellH = 300;
    Image out (Image::ARGB, cols * cellW + 20, rows * cellH + 20, true);
    Graphics g (out);
    g.fillAll (Colour (0xff201814));

    juce::WavAudioFormat wav;
    int index = 0;
    for (const auto& design : cabinets::designs())
    {
        const int x = 10 + (index % cols) * cellW, y = 10 + (index / cols) * cellH;
        ++index;
        // The reader takes ownership of the released stream, hence true; an unreadable file makes
        // the reader null and ends the sheet with an error and an empty image.
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (
            assetDir.getChildFile (juce::String (design.assetName) + ".wav").createInputStream().release(), true));
        if (reader == nullptr)
        {
            error = juce::String ("cannot read ") + design.assetName;
            return {};
        }
        juce::AudioBuffer<float> ir ((int) reader->numChannels, (int) reader->lengthInSamples);
        // Reads every frame into the buffer; the two true flags fill its left and right channels
        // from the reader's.
        reader->read (&ir, 0, ir.getNumSamples(), 0, true, true);

        const juce::Rectangle<float> plot ((float) x + 40.0f, (float) y + 40.0f, (float) cellW - 60.0f, (float) cellH - 80.0f);
        g.setColour (Colour (0xff120c0a));
        g.fillRect (plot);
        // Log frequency axis from 20 Hz at the plot's left to 20 kHz at its right, a ratio of
        // 1000; e.g. about 632 Hz falls halfway across.
        auto fx = [&] (double f) { return plot.getX() + plot.getWidth() * (float) (std::log (f / 20.0) / std::log (1000.0)); };
        // dB axis from +6 dB at the top down to -60 dB at the bottom, a 66 dB span.
        auto fy = [&] (double db) { return plot.getY() + plot.getHeight() * (float) ((6.0 - db) / 66.0); };

        // The bands every cabinet must meet: resonance, presence, roll-off.
        g.setColour (Colour (0x3340a0ff));
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (fx (70.0), plot.getY(), fx (130.0), plot.getBottom()));
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (fx (1500.0), plot.getY(), fx (4000.0), plot.getBottom()));
        g.setColour (Colour (0x33ff6040));
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (fx (5000.0), plot.getY(), fx (7000.0), plot.getBottom()));
        g.setColour (Colour (0x30ffffff));
        for (double f : { 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0 })
            g.drawVerticalLine ((int) fx (f), plot.getY(), plot.getBottom());
        for (double db = 0.0; db >= -60.0; db -= 10.0)
            g.drawHorizontalLine ((int) fy (db), plot.getX(), plot.getRight());
        g.setFont (sheet.font.withHeight (11.0f));
        g.setColour (sheet.ink.withAlpha (0.7f));
        for (double f : { 100.0, 1000.0, 10000.0 })
            g.drawText (f >= 1000.0 ? juce::String ((int) (f / 1000.0)) + "k" : juce::String ((int) f), (int) fx (f) - 20, (int) plot.getBottom() + 2, 40, 14, juce::Justification::centred);
        for (double db = 0.0; db >= -60.0; db -= 20.0)
            g.drawText (juce::String ((int) db), (int) plot.getX() - 36, (int) fy (db) - 7, 32, 14, juce::Justification::centredRight);

        const Colour curves[] = { Colour (0xffffc060), Colour (0xff60d0ff) };
        for (int ch = 0; ch < ir.getNumChannels(); ++ch)
        {
            std::vector<float> freqs;
            auto db = smoothedResponse (ir, ch, 16, freqs);
            // Each curve is set relative to its own peak, so its loudest band touches 0 dB, and
            // anything below -60 dB is clamped to the bottom edge.
            const float top = *std::max_element (db.begin(), db.end());
            juce::Path curve;
            for (size_t i = 0; i < db.size(); ++i)
            {
                const auto p = juce::Point<float> (fx (freqs[i]), fy (juce::jlimit (-60.0, 6.0, (double) (db[i] - top))));
                if (i == 0)
                    curve.startNewSubPath (p);
                else
                    curve.lineTo (p);
            }
            g.setColour (curves[ch]);
            g.strokePath (curve, juce::PathStrokeType (1.6f));
        }
        // The title shows the channel and frame counts read back from the file, so they can be
        // checked against the design table.
        label (g, sheet, juce::String (design.assetName) + "  (" + juce::String (ir.getNumChannels()) + " ch, "
                             + juce::String (ir.getNumSamples()) + " frames)", x + 40, y + 4, cellW - 60);
        g.setFont (sheet.font.withHeight (12.0f));
        g.setColour (sheet.ink.withAlpha (0.8f));
        g.drawText (design.character, x + 40, y + 21, cellW - 60, 16, juce::Justification::centredLeft, true);
    }
    return out;
}
} // namespace

// Returns the first error met, or an empty string once all nine images are written; files already
// written stay on disk.
juce::String write (const juce::File& assetDir, const juce::File& outputDir)
{
    outputDir.createDirectory();
    Sheet sheet;
    juce::MemoryBlock fontData;
    // Without the embedded font file, the Sheet's default font is used.
    if (assetDir.getChildFile ("embeddedFontData.ttf").loadFileAsData (fontData))
        sheet.font = juce::Font (juce::Typeface::createSystemTypefaceFor (fontData.getData(), fontData.getSize()));

    // One mock-up per page, named mockup-<page>.png; the editor background gets none of its own,
    // as every mock-up already draws it.
    for (auto* page : { "noiseGatePageImage", "screamerPageImage", "preAmpPageImage", "powerAmpPageImage",
                        "reverbPageImage", "delayPageImage", "parchmentPageImage" })
        if (auto error = assetfiles::writePng (mockUp (assetDir, sheet, page), outputDir.getChildFile ("mockup-" + juce::String (page) + ".png"));
            error.isNotEmpty())
            return error;

    auto images = imageSheet (assetDir, sheet);
    if (auto error = assetfiles::writePng (images, outputDir.getChildFile ("images-contact-sheet.png")); error.isNotEmpty())
        return error;

    juce::String error;
    // impulseSheet reports failure through error, so that is checked before the image is written.
    auto impulses = impulseSheet (assetDir, sheet, error);
    if (error.isNotEmpty())
        return error;
    return assetfiles::writePng (impulses, outputDir.getChildFile ("impulses-contact-sheet.png"));
}
} // namespace contactsheet
