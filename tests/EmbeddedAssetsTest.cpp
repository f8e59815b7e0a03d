/*
 * Checks every embedded asset the program ships. PNG images are checked against their header
 * bytes, against how JUCE decodes them, and against where each picture keeps its alpha. Some
 * images get further checks on their drawn geometry and colour, such as the button frames, the
 * knob filmstrip and the caption contrast over composited pages. WAV impulse responses are checked
 * by walking their RIFF chunks, then by opening them with JUCE's reader and loading them into a
 * convolution. The typeface is checked through the support parser. Parameterised suites take their
 * rows from the case tables, and the PrintTo overloads name each row.
 */
#include "controls/EmbeddedAssets.h"
#include "support/TrueTypeFace.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>

namespace
{
// ---------------------------------------------------------------------------------------
// Images

enum class Alpha
{
    opaque,       // every pixel fully opaque
    transparent,  // has transparent pixels somewhere
};

// One row per embedded image. An empty box skips the outside-the-box check and the fill check
// entirely.
struct ImageCase
{
    // Used both by PrintTo and as the gtest parameter name, so it must stay letters, digits and
    // underscores only.
    const char* name;
    const char* data;
    int size;
    int width, height;
    Alpha alpha;
    std::optional<juce::Rectangle<int>> box; // outside it (inclusive bounds) every pixel is transparent
};

// Without this overload gtest would print the struct's raw bytes in failure messages.
void PrintTo (const ImageCase& c, std::ostream* os) { *os << c.name; }

// Inclusive pixel bounds as the page table gives them: x0..x1, y0..y1.
juce::Rectangle<int> inclusive (int x0, int x1, int y0, int y1) { return { x0, y0, x1 - x0 + 1, y1 - y0 + 1 }; }

// Expected size, alpha kind and page box for each image. For example, inclusive (14, 839, 0, 649)
// becomes x 14, y 0, width 826, height 650.
std::vector<ImageCase> imageCases()
{
    using namespace Assets;
    // Short alias so the long table rows stay readable.
    const auto T = Alpha::transparent;
    return {
        { "editorBackgroundImage", editorBackgroundImage, editorBackgroundImageSize, 860, 650, Alpha::opaque, {} },
        { "preAmpPageImage", preAmpPageImage, preAmpPageImageSize, 860, 650, T, inclusive (14, 839, 0, 649) },
        { "screamerPageImage", screamerPageImage, screamerPageImageSize, 860, 650, T, inclusive (275, 710, 316, 649) },
        { "noiseGatePageImage", noiseGatePageImage, noiseGatePageImageSize, 860, 650, T, inclusive (296, 715, 316, 649) },
        { "reverbPageImage", reverbPageImage, reverbPageImageSize, 860, 650, T, inclusive (271, 710, 310, 649) },
        { "delayPageImage", delayPageImage, delayPageImageSize, 860, 650, T, inclusive (296, 710, 316, 649) },
        { "powerAmpPageImage", powerAmpPageImage, powerAmpPageImageSize, 860, 650, T, inclusive (0, 859, 277, 649) },
        { "parchmentPageImage", parchmentPageImage, parchmentPageImageSize, 860, 650, T, inclusive (200, 619, 277, 649) },
        { "footSwitchOnImage", footSwitchOnImage, footSwitchOnImageSize, 57, 68, T, {} },
        { "footSwitchOffImage", footSwitchOffImage, footSwitchOffImageSize, 57, 68, T, {} },
        { "ledOnImage", ledOnImage, ledOnImageSize, 30, 30, T, {} },
        { "ledOffImage", ledOffImage, ledOffImageSize, 30, 30, T, {} },
        { "toggleSwitchOnImage", toggleSwitchOnImage, toggleSwitchOnImageSize, 35, 59, T, {} },
        { "toggleSwitchOffImage", toggleSwitchOffImage, toggleSwitchOffImageSize, 35, 59, T, {} },
        { "rockerSwitchOnImage", rockerSwitchOnImage, rockerSwitchOnImageSize, 38, 80, T, {} },
        { "rockerSwitchOffImage", rockerSwitchOffImage, rockerSwitchOffImageSize, 38, 80, T, {} },
        { "knobFilmstripImage", knobFilmstripImage, knobFilmstripImageSize, 64, 1984, T, {} },
        { "pedalIconImage", pedalIconImage, pedalIconImageSize, 200, 200, T, {} },
        { "preAmpIconImage", preAmpIconImage, preAmpIconImageSize, 200, 200, T, {} },
        { "cabinetIconImage", cabinetIconImage, cabinetIconImageSize, 200, 200, T, {} },
        { "buttonFrameImage", buttonFrameImage, buttonFrameImageSize, 90, 90, T, {} },
        { "buttonFrameHoverImage", buttonFrameHoverImage, buttonFrameHoverImageSize, 90, 90, T, {} },
        { "buttonFrameLitImage", buttonFrameLitImage, buttonFrameLitImageSize, 90, 90, T, {} },
    };
}

// PNG stores its integers most significant byte first. The bytes 00 00 03 5C give 860.
juce::uint32 bigEndian32 (const char* p)
{
    // Reading through unsigned bytes keeps values of 0x80 and above from sign-extending into the
    // high bits.
    const auto* b = reinterpret_cast<const juce::uint8*> (p);
    return ((juce::uint32) b[0] << 24) | ((juce::uint32) b[1] << 16) | ((juce::uint32) b[2] << 8) | b[3];
}

// Empty fixture; TEST_P needs a class to hang the parameter on.
class EmbeddedImage : public ::testing::TestWithParam<ImageCase>
{
};

TEST_P (EmbeddedImage, IsAnRgbaPngOfItsSizeWithAlphaWhereTheProgramExpectsIt)
{
    const auto& c = GetParam();
    ASSERT_NE (c.data, nullptr);
    // The signature (8 bytes), IHDR length and type (8), IHDR data (13) and CRC (4) add up to 33.
    // This makes every read below, up to offset 28, land inside the buffer.
    ASSERT_GT (c.size, 33);

    // The PNG header, read byte by byte: 8-bit RGBA (colour type 6), not interlaced.
    static const char signature[] = { '\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n' };
    ASSERT_EQ (std::memcmp (c.data, signature, 8), 0);
    // Offset 12 skips the signature and the 4-byte chunk length, so the first chunk type must be
    // IHDR.
    ASSERT_EQ (std::memcmp (c.data + 12, "IHDR", 4), 0);
    // IHDR data starts at 16: width at 16, height at 20, bit depth 24, colour type 25, compression
    // 26, filter 27, interlace 28.
    EXPECT_EQ (bigEndian32 (c.data + 16), (juce::uint32) c.width);
    EXPECT_EQ (bigEndian32 (c.data + 20), (juce::uint32) c.height);
    EXPECT_EQ ((int) (juce::uint8) c.data[24], 8) << "bit depth";
    EXPECT_EQ ((int) (juce::uint8) c.data[25], 6) << "colour type (6 = RGBA)";
    EXPECT_EQ ((int) (juce::uint8) c.data[28], 0) << "interlace method";

    // Decodes through the same call the program uses.
    const auto image = juce::ImageCache::getFromMemory (c.data, c.size);
    // The header can look right while the body is corrupt; decoding proves the whole file reads.
    ASSERT_TRUE (image.isValid());
    ASSERT_EQ (image.getWidth(), c.width);
    ASSERT_EQ (image.getHeight(), c.height);

    // A pixel counts as transparent only at alpha 0 and as opaque only at 255. Partly transparent
    // pixels fall in neither count.
    int transparent = 0, opaque = 0, strayOutsideBox = 0, insideBox = 0;
    juce::Point<int> firstStray;
    // One read-only bitmap view for the whole scan, rather than a lookup per getPixelAt call.
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto alpha = pixels.getPixelColour (x, y).getAlpha();
            transparent += alpha == 0 ? 1 : 0;
            opaque += alpha == 255 ? 1 : 0;
            if (c.box.has_value())
            {
                // Rectangle::contains is half-open. That is why inclusive() adds one to width and
                // height: it keeps x1 and y1 inside the box.
                if (c.box->contains (x, y))
                    insideBox += alpha > 0 ? 1 : 0;
                else if (alpha != 0 && strayOutsideBox++ == 0)
                    firstStray = { x, y };
            }
        }

    // Opaque images must have every pixel at 255. Every other image just needs at least one fully
    // clear pixel.
    if (c.alpha == Alpha::opaque)
        EXPECT_EQ (opaque, image.getWidth() * image.getHeight()) << "every pixel fully opaque";
    else
        EXPECT_GT (transparent, 0) << "the picture lets what lies beneath show through";
    // Applies to both kinds and catches an image that decodes as all transparent.
    EXPECT_GT (opaque, 0) << "something is drawn";

    if (c.box.has_value())
    {
        EXPECT_EQ (strayOutsideBox, 0) << "first visible pixel outside the box at " << firstStray.toString();
        // Example: the screamer box is 436 by 334 = 145624 pixels, so more than 48541 must be
        // visible inside it.
        EXPECT_GT (insideBox, c.box->getWidth() * c.box->getHeight() / 3) << "the page fills a good part of its box";
    }
}

// The lambda names each instance after the asset, such as
// EveryImage/EmbeddedImage.IsAn...Png.../ledOnImage.
INSTANTIATE_TEST_SUITE_P (EveryImage, EmbeddedImage, ::testing::ValuesIn (imageCases()),
                          [] (const auto& test) { return std::string (test.param.name); });

TEST (EmbeddedImages, ButtonFramesAreRoundedDashedRingsWithAClearMiddle)
{
    // The same frame checks run on all three button states in turn.
    for (auto [data, size] : { std::pair (Assets::buttonFrameImage, Assets::buttonFrameImageSize),
                               std::pair (Assets::buttonFrameHoverImage, Assets::buttonFrameHoverImageSize),
                               std::pair (Assets::buttonFrameLitImage, Assets::buttonFrameLitImageSize) })
    {
        // The frame is decoded the way the program decodes it, through ImageCache.
        const auto frame = juce::ImageCache::getFromMemory (data, size);
        ASSERT_TRUE (frame.isValid());

        // The component's text is drawn over the middle: nothing of the frame may be there.
        for (int y = 14; y < 76; ++y)
            for (int x = 14; x < 76; ++x)
                ASSERT_EQ (frame.getPixelAt (x, y).getAlpha(), 0) << "at " << x << ", " << y;

        // Rounded: the very corner is empty. Dashed: along the top edge (2 px in, clear of the
        // text fitted 4 px in) ink and gaps alternate.
        EXPECT_EQ (frame.getPixelAt (2, 2).getAlpha(), 0);
        // Counts flips between ink (alpha above 128) and gap along row 2, from x 20 to x 69. Four
        // flips need at least two separate gaps or dashes.
        int changes = 0;
        // Seeds the state from x 20 so that x 21 is the first pixel compared.
        bool inked = frame.getPixelAt (20, 2).getAlpha() > 128;
        for (int x = 21; x < 70; ++x)
        {
            const bool now = frame.getPixelAt (x, 2).getAlpha() > 128;
            changes += now != inked ? 1 : 0;
            inked = now;
        }
        EXPECT_GE (changes, 4) << "dashes along the top edge";
    }

    // Dark red, light grey and bright red, told apart by the ink on the left edge.
    auto ink = [] (const char* data, int size)
    {
        const auto frame = juce::ImageCache::getFromMemory (data, size);
        // A default Colour has alpha 0, so any visible pixel replaces it. If the left column is
        // empty, transparent black comes back and the colour checks below fail.
        juce::Colour strongest;
        // Column x 2 from y 10 to 79 skips the empty rounded corners.
        for (int y = 10; y < 80; ++y)
            if (frame.getPixelAt (2, y).getAlpha() > strongest.getAlpha())
                strongest = frame.getPixelAt (2, y);
        return strongest;
    };
    const auto normal = ink (Assets::buttonFrameImage, Assets::buttonFrameImageSize);
    const auto hover = ink (Assets::buttonFrameHoverImage, Assets::buttonFrameHoverImageSize);
    const auto lit = ink (Assets::buttonFrameLitImage, Assets::buttonFrameLitImageSize);
    // Red more than twice the green, and fairly dark, separates the normal frame from the bright
    // lit one.
    EXPECT_GT (normal.getRed(), normal.getGreen() * 2) << "dark red";
    EXPECT_LT (normal.getBrightness(), 0.6f) << "dark red";
    // Red within 20 of blue is taken as a neutral grey.
    EXPECT_NEAR (hover.getRed(), hover.getBlue(), 20) << "grey";
    EXPECT_GT (hover.getBrightness(), 0.7f) << "light grey";
    EXPECT_GT (lit.getRed(), 220) << "bright red";
    EXPECT_LT (lit.getGreen(), 90) << "bright red";
}

TEST (EmbeddedImages, KnobPointerTurnsClockwiseFromLowerLeftToLowerRight)
{
    const auto strip = juce::ImageCache::getFromMemory (Assets::knobFilmstripImage, Assets::knobFilmstripImageSize);
    // Frames are 64-pixel squares stacked vertically: 1984 / 64 = 31 frames, numbered 0 to 30.
    ASSERT_EQ (strip.getHeight() / strip.getWidth(), 31);

    // The pointer is the ivory inlay; its centre of mass, seen from the knob's centre, gives
    // the angle (clockwise from straight up).
    auto pointerAngle = [&] (int frame)
    {
        double sx = 0.0, sy = 0.0;
        int count = 0;
        // The scan assumes 64-pixel frames, so the knob centre sits at 32, 32 in each frame.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
            {
                const auto c = strip.getPixelAt (x, frame * 64 + y);
                // A warm off-white colour window picks out the pointer inlay and leaves out the
                // knob body.
                if (c.getRed() > 225 && c.getGreen() > 205 && c.getBlue() > 160 && c.getBlue() < 215)
                {
                    sx += x - 32.0;
                    sy += y - 32.0;
                    ++count;
                }
            }
        EXPECT_GT (count, 10) << "frame " << frame << " shows its pointer";
        // Image y grows downward, so -sy points up. A pointer above the centre gives atan2 (0, +)
        // = 0; one to the right gives 90; one to the lower left (sx < 0, sy > 0) gives -135.
        return juce::radiansToDegrees (std::atan2 (sx, -sy));
    };

    EXPECT_NEAR (pointerAngle (0), -135.0, 8.0) << "minimum: lower left";
    EXPECT_NEAR (pointerAngle (15), 0.0, 8.0) << "middle: straight up";
    EXPECT_NEAR (pointerAngle (30), 135.0, 8.0) << "maximum: lower right";
    // From -135 to 135 over 30 steps averages 9 degrees per frame. Each frame must move at least
    // 5, so a repeated or reversed frame fails. The sweep passes through the top, so atan2's wrap
    // at ±180 is never crossed.
    double previous = pointerAngle (0);
    for (int frame = 1; frame < 31; ++frame)
    {
        const double angle = pointerAngle (frame);
        EXPECT_GT (angle, previous + 5.0) << "frame " << frame << " turns clockwise from the one before";
        previous = angle;
    }
}

// Icons go through Drawable::createFromImageData rather than ImageCache, and must keep their 200
// by 200 bounds that way.
TEST (EmbeddedImages, IconsBecomeDrawablesAsTheModulesMakeThem)
{
    for (auto [data, size] : { std::pair (Assets::pedalIconImage, Assets::pedalIconImageSize),
                               std::pair (Assets::preAmpIconImage, Assets::preAmpIconImageSize),
                               std::pair (Assets::cabinetIconImage, Assets::cabinetIconImageSize) })
    {
        auto drawable = juce::Drawable::createFromImageData (data, (size_t) size);
        ASSERT_NE (drawable, nullptr);
        EXPECT_EQ (drawable->getDrawableBounds().toNearestInt(), juce::Rectangle<int> (0, 0, 200, 200));
    }
}

// Captions are drawn by the code over the pictures, black on light faces and white on dark
// ones; each caption's area, as the program lays it out, must give its text enough contrast.
struct CaptionArea
{
    const char* page; // nullptr: the editor background alone
    // Null together with page, in which case only the editor background is composed.
    const char* pageData;
    int pageSize;
    // Half-open pixel rectangle where the caption text is drawn.
    juce::Rectangle<int> area;
    // True for black text, false for white. This choice picks the contrast formula below.
    bool blackText;
};

// Converts each sRGB channel to linear light and weights it by the Rec. 709 coefficients. It
// averages over the area, so the area must be non-empty and lie inside the image.
double meanLuminance (const juce::Image& image, juce::Rectangle<int> area)
{
    // The piecewise sRGB transfer curve: a linear segment near black, a 2.4 power above it.
    auto linear = [] (float c) { return c <= 0.04045f ? c / 12.92 : std::pow ((c + 0.055) / 1.055, 2.4); };
    double total = 0.0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            total += 0.2126 * linear (c.getFloatRed()) + 0.7152 * linear (c.getFloatGreen()) + 0.0722 * linear (c.getFloatBlue());
        }
    // The mean, not the worst pixel, so small dark or bright specks inside an area can pass.
    return total / (area.getWidth() * area.getHeight());
}

// Each caption is checked against the background alone or with its page drawn on top, as the
// program composes them.
TEST (EmbeddedImages, CaptionsStayLegibleOnThePagesBehindThem)
{
    using namespace Assets;
    std::vector<CaptionArea> captions;
    // Left edges of the eight slots in the strip. Each slot has caption rows at y 104 and y 192,
    // inset 10 pixels.
    for (int x : { 20, 122, 224, 326, 428, 530, 633, 735 })
    {
        captions.push_back ({ nullptr, nullptr, 0, { x + 10, 104, 82, 22 }, true });
        captions.push_back ({ nullptr, nullptr, 0, { x + 10, 192, 82, 22 }, true });
    }
    const CaptionArea onPages[] = {
        { "noiseGate", noiseGatePageImage, noiseGatePageImageSize, { 325, 425, 75, 30 }, true },
        { "noiseGate", noiseGatePageImage, noiseGatePageImageSize, { 315, 530, 95, 56 }, true },
        { "noiseGate", noiseGatePageImage, noiseGatePageImageSize, { 315, 590, 95, 26 }, true },
        { "screamer", screamerPageImage, screamerPageImageSize, { 330, 405, 95, 26 }, false },
        { "screamer", screamerPageImage, screamerPageImageSize, { 455, 405, 75, 26 }, false },
        { "reverb", reverbPageImage, reverbPageImageSize, { 340, 377, 75, 52 }, false },
        { "reverb", reverbPageImage, reverbPageImageSize, { 455, 405, 75, 26 }, false },
        { "delay", delayPageImage, delayPageImageSize, { 318, 565, 75, 26 }, false },
        { "delay", delayPageImage, delayPageImageSize, { 398, 565, 75, 14 }, false },
        { "delay", delayPageImage, delayPageImageSize, { 478, 565, 75, 50 }, false },
        { "delay", delayPageImage, delayPageImageSize, { 318, 590, 75, 26 }, false },
        { "delay", delayPageImage, delayPageImageSize, { 395, 412, 76, 76 }, true },
        { "preAmp", preAmpPageImage, preAmpPageImageSize, { 80, 565, 630, 20 }, true },
        { "preAmp", preAmpPageImage, preAmpPageImageSize, { 155, 564, 110, 22 }, true },
        { "powerAmp", powerAmpPageImage, powerAmpPageImageSize, { 565, 390, 180, 30 }, true },
        { "powerAmp", powerAmpPageImage, powerAmpPageImageSize, { 150, 340, 150, 30 }, true },
        { "powerAmp", powerAmpPageImage, powerAmpPageImageSize, { 84, 384, 282, 266 }, true },
        { "powerAmp", powerAmpPageImage, powerAmpPageImageSize, { 514, 434, 92, 92 }, true },
        { "powerAmp", powerAmpPageImage, powerAmpPageImageSize, { 624, 434, 92, 92 }, true },
        { "powerAmp", powerAmpPageImage, powerAmpPageImageSize, { 530, 537, 200, 24 }, true },
        { "powerAmp", powerAmpPageImage, powerAmpPageImageSize, { 720, 490, 80, 50 }, true },
        { "powerAmp", powerAmpPageImage, powerAmpPageImageSize, { 510, 600, 70, 18 }, true },
        { "powerAmp", powerAmpPageImage, powerAmpPageImageSize, { 627, 600, 60, 18 }, true },
        { "powerAmp", powerAmpPageImage, powerAmpPageImageSize, { 530, 624, 230, 22 }, true },
        { "parchment", parchmentPageImage, parchmentPageImageSize, { 350, 400, 150, 190 }, true },
        { "parchment", parchmentPageImage, parchmentPageImageSize, { 300, 330, 250, 300 }, true },
    };
    // Page captions are appended after the sixteen slot-strip entries.
    captions.insert (captions.end(), std::begin (onPages), std::end (onPages));

    // Decoded once; each caption gets its own copy below.
    const auto background = juce::ImageCache::getFromMemory (editorBackgroundImage, editorBackgroundImageSize);
    for (const auto& caption : captions)
    {
        // JUCE images share their pixel data, so drawing without a copy would paint pages into the
        // cached background and into every later caption.
        auto composed = background.createCopy();
        if (caption.pageData != nullptr)
        {
            juce::Graphics g (composed);
            // Pages are the same 860 by 650 as the background, so they go at the origin.
            g.drawImageAt (juce::ImageCache::getFromMemory (caption.pageData, caption.pageSize), 0, 0);
        }
        // Contrast as the web's accessibility rules measure it; 4.5 : 1 reads comfortably.
        const double luminance = meanLuminance (composed, caption.area);
        // Black text has luminance 0 and white text has 1. Example: a mean of 0.175 gives black
        // text (0.175 + 0.05) / 0.05 = 4.5. White text reaches 4.5 only while the mean is at most
        // about 0.183.
        const double contrast = caption.blackText ? (luminance + 0.05) / 0.05 : 1.05 / (luminance + 0.05);
        EXPECT_GE (contrast, 4.5) << (caption.page != nullptr ? caption.page : "slot strip") << " "
                                  << caption.area.toString() << (caption.blackText ? " (black text)" : " (white text)");
    }
}

// ---------------------------------------------------------------------------------------
// Cabinet impulses

struct ImpulseCase
{
    const char* name;
    const char* data;
    int size;
    // 1 for mono, 2 for stereo; matched against the fmt chunk and the reader.
    int channels;
    // Sample frames per channel, not bytes.
    int frames;
};

void PrintTo (const ImpulseCase& c, std::ostream* os) { *os << c.name; }

// Expected channel count and frame length of each cabinet response.
std::vector<ImpulseCase> impulseCases()
{
    using namespace Assets;
    return {
        { "cabImpulseViy", cabImpulseViy, cabImpulseViySize, 2, 13769 },
        { "cabImpulseBes", cabImpulseBes, cabImpulseBesSize, 2, 13769 },
        { "cabImpulseMara", cabImpulseMara, cabImpulseMaraSize, 2, 40637 },
        { "cabImpulseOneEyedLikho", cabImpulseOneEyedLikho, cabImpulseOneEyedLikhoSize, 2, 29768 },
        { "cabImpulseChernobog", cabImpulseChernobog, cabImpulseChernobogSize, 1, 3575 },
        { "cabImpulseGorynych", cabImpulseGorynych, cabImpulseGorynychSize, 1, 1024 },
        { "cabImpulseLeshy", cabImpulseLeshy, cabImpulseLeshySize, 1, 1024 },
        { "cabImpulseNav", cabImpulseNav, cabImpulseNavSize, 1, 6910 },
        { "cabImpulseEvilSpirits", cabImpulseEvilSpirits, cabImpulseEvilSpiritsSize, 1, 3540 },
        { "cabImpulseSwampDevil", cabImpulseSwampDevil, cabImpulseSwampDevilSize, 1, 2216 },
        { "cabImpulseCosmicDarkness", cabImpulseCosmicDarkness, cabImpulseCosmicDarknessSize, 1, 1024 },
        { "cabImpulseUntitled", cabImpulseUntitled, cabImpulseUntitledSize, 1, 1024 },
    };
}

// RIFF stores integers little-endian: the low byte comes first.
int u16 (const char* p) { return (juce::uint8) p[0] | ((juce::uint8) p[1] << 8); }
// Built from two little-endian halves, the low half first.
juce::uint32 u32 (const char* p) { return (juce::uint32) u16 (p) | ((juce::uint32) u16 (p + 2) << 16); }

class EmbeddedImpulse : public ::testing::TestWithParam<ImpulseCase>
{
};

TEST_P (EmbeddedImpulse, IsA24BitPcmWaveAt44100WithItsChannelsAndLength)
{
    const auto& c = GetParam();
    // 44 bytes is the RIFF header (12) plus a plain fmt chunk (24) plus the data chunk header (8).
    ASSERT_GT (c.size, 44);
    ASSERT_EQ (std::memcmp (c.data, "RIFF", 4), 0);
    ASSERT_EQ (std::memcmp (c.data + 8, "WAVE", 4), 0);
    // The RIFF size field counts everything after its own first 8 bytes.
    EXPECT_EQ (u32 (c.data + 4) + 8, (juce::uint32) c.size) << "RIFF size";

    // Walk the chunks; other chunks may come and go, "fmt " and "data" must be there.
    bool sawFormat = false, sawData = false;
    // Starts just after "WAVE" and stops once a full 8-byte chunk header no longer fits.
    for (int offset = 12; offset + 8 <= c.size;)
    {
        const auto id = juce::String (c.data + offset, 4);
        const auto chunkSize = (int) u32 (c.data + offset + 4);
        const char* body = c.data + offset + 8;
        if (id == "fmt ")
        {
            sawFormat = true;
            EXPECT_EQ (u16 (body), 1) << "format tag: linear PCM";
            EXPECT_EQ (u16 (body + 2), c.channels);
            EXPECT_EQ (u32 (body + 4), 44100u);
            // For stereo: 44100 × 2 × 3 = 264600 bytes per second.
            EXPECT_EQ (u32 (body + 8), 44100u * (juce::uint32) c.channels * 3u) << "byte rate";
            EXPECT_EQ (u16 (body + 12), c.channels * 3) << "block align";
            EXPECT_EQ (u16 (body + 14), 24) << "bits per sample";
        }
        else if (id == "data")
        {
            sawData = true;
            // For cabImpulseViy: 13769 frames × 2 channels × 3 bytes = 82614 bytes.
            EXPECT_EQ (chunkSize, c.frames * c.channels * 3) << "frames";
        }
        // RIFF pads odd-sized chunks with one byte that the size field leaves out. A 13-byte chunk
        // therefore advances 8 + 13 + 1 = 22.
        offset += 8 + chunkSize + (chunkSize & 1);
    }
    EXPECT_TRUE (sawFormat);
    EXPECT_TRUE (sawData);

    // JUCE's reader agrees.
    juce::WavAudioFormat wav;
    // The stream does not copy the asset bytes (false), and the reader takes ownership of the
    // stream (true), deleting it with the reader.
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (new juce::MemoryInputStream (c.data, (size_t) c.size, false), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ ((int) reader->numChannels, c.channels);
    EXPECT_EQ ((int) reader->lengthInSamples, c.frames);
    EXPECT_EQ (reader->sampleRate, 44100.0);
    EXPECT_EQ ((int) reader->bitsPerSample, 24);
    EXPECT_FALSE (reader->usesFloatingPointData);
}

TEST_P (EmbeddedImpulse, LoadsIntoTheConvolutionWhole)
{
    // Mono and stereo responses load alike, from memory, as the power amplifier loads them.
    const auto& c = GetParam();
    juce::dsp::Convolution convolution;
    // Trim::no keeps leading and trailing silence, and a size of 0 asks for the full length.
    // Together they let the loaded length equal the file's frame count.
    convolution.loadImpulseResponse (c.data, (size_t) c.size, juce::dsp::Convolution::Stereo::yes,
                                     juce::dsp::Convolution::Trim::no, 0, juce::dsp::Convolution::Normalise::yes);
    // Prepared at 44100, so the response is not resampled to a different length before its size is
    // read.
    convolution.prepare ({ 44100.0, 512, 2 });
    EXPECT_EQ (convolution.getCurrentIRSize(), c.frames);
}

INSTANTIATE_TEST_SUITE_P (EveryCabinet, EmbeddedImpulse, ::testing::ValuesIn (impulseCases()),
                          [] (const auto& test) { return std::string (test.param.name); });

// ---------------------------------------------------------------------------------------
// Typeface

TEST (EmbeddedTypeface, IsABoldTrueTypeFaceCoveringRussianLatinAndPunctuation)
{
    // Parses the font bytes with the test support parser; every check below reads its fields.
    const testing_support::TrueTypeFace face (Assets::embeddedFontData, (size_t) Assets::embeddedFontDataSize);
    ASSERT_TRUE (face.parsed);
    EXPECT_EQ (face.sfntVersion, 0x00010000u) << "TrueType outlines";
    // The glyf table holds TrueType outlines and must appear exactly once.
    EXPECT_EQ (face.tables.count ("glyf"), 1u);
    // 700 is the bold weight, cross-checked below against both style bit fields.
    EXPECT_EQ (face.weightClass, 700);
    EXPECT_NE (face.selectionFlags & 0x20, 0) << "bold bit in the selection flags";
    EXPECT_NE (face.macStyle & 0x01, 0) << "bold bit in the header's style bits";
    ASSERT_TRUE (face.hasWindowsUnicodeFormat4);

    // All 95 printable ASCII characters, space through tilde.
    for (juce::juce_wchar c = 0x20; c <= 0x7e; ++c)
        EXPECT_TRUE (face.covers (c)) << "printable ASCII " << (int) c;
    // Latin-1 (0xa0 to 0xff, 96 code points) must cover at least 94. The Cyrillic block (256 code
    // points) must cover at least 86.
    int latin1 = 0, cyrillic = 0;
    for (juce::juce_wchar c = 0xa0; c <= 0xff; ++c)
        latin1 += face.covers (c) ? 1 : 0;
    for (juce::juce_wchar c = 0x400; c <= 0x4ff; ++c)
        cyrillic += face.covers (c) ? 1 : 0;
    EXPECT_GE (latin1, 94);
    EXPECT_GE (cyrillic, 86);
    // Covers all 64 basic Russian capitals and small letters, each one individually.
    for (juce::juce_wchar c = 0x410; c <= 0x44f; ++c)
        EXPECT_TRUE (face.covers (c)) << "Russian letter " << (int) c;
    EXPECT_TRUE (face.covers (0x401)) << "Ё";
    EXPECT_TRUE (face.covers (0x451)) << "ё";
    // Eleven punctuation code points, each required individually.
    for (juce::juce_wchar c : { 0x2013, 0x2014, 0x2018, 0x2019, 0x201c, 0x201d, 0x201e, 0x2026, 0x00ab, 0x00bb, 0x2116 })
        EXPECT_TRUE (face.covers (c)) << "punctuation " << (int) c;
}
} // namespace
