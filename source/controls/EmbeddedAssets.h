/*
 * Gives each embedded asset one short name, with a matching size name, inside the Assets
 * namespace, so the rest of the program never spells BinaryData's generated names. Each pair is a
 * const pointer to the data plus a reference to BinaryData's own size, and both are C++17 inline
 * variables, so every file that includes this header shares one definition. Because each alias
 * holds the same address as the BinaryData entry, image-cache lookups keyed on that address find
 * the same cached image whichever name is used.
 */
#pragma once

// The program's artwork, typeface and cabinet impulses, compiled in from assets/.
// Each asset has one name, used everywhere, with its length in bytes beside it.
// File names under assets/ are the asset names, so BinaryData derives <name>_<ext>.

#include <BinaryData.h>

namespace Assets
{
// Page artwork, one picture per module page plus the editor background; each pointer goes with the
// Size reference on the line below it, and both must be passed together to the image cache or
// another decoder.
inline const char* const editorBackgroundImage = BinaryData::editorBackgroundImage_png;
inline const int& editorBackgroundImageSize = BinaryData::editorBackgroundImage_pngSize;
inline const char* const preAmpPageImage = BinaryData::preAmpPageImage_png;
inline const int& preAmpPageImageSize = BinaryData::preAmpPageImage_pngSize;
inline const char* const screamerPageImage = BinaryData::screamerPageImage_png;
inline const int& screamerPageImageSize = BinaryData::screamerPageImage_pngSize;
inline const char* const noiseGatePageImage = BinaryData::noiseGatePageImage_png;
inline const int& noiseGatePageImageSize = BinaryData::noiseGatePageImage_pngSize;
inline const char* const reverbPageImage = BinaryData::reverbPageImage_png;
inline const int& reverbPageImageSize = BinaryData::reverbPageImage_pngSize;
inline const char* const delayPageImage = BinaryData::delayPageImage_png;
inline const int& delayPageImageSize = BinaryData::delayPageImage_pngSize;
inline const char* const powerAmpPageImage = BinaryData::powerAmpPageImage_png;
inline const int& powerAmpPageImageSize = BinaryData::powerAmpPageImage_pngSize;
// The parchment page sits behind the pages whose link ink is tuned in DefaultLookAndFeel.
inline const char* const parchmentPageImage = BinaryData::parchmentPageImage_png;
inline const int& parchmentPageImageSize = BinaryData::parchmentPageImage_pngSize;
// On and off pictures come in pairs, in the order SwitchButton's constructor takes them: on data,
// off data, then the on and off sizes.
inline const char* const footSwitchOnImage = BinaryData::footSwitchOnImage_png;
inline const int& footSwitchOnImageSize = BinaryData::footSwitchOnImage_pngSize;
inline const char* const footSwitchOffImage = BinaryData::footSwitchOffImage_png;
inline const int& footSwitchOffImageSize = BinaryData::footSwitchOffImage_pngSize;
inline const char* const ledOnImage = BinaryData::ledOnImage_png;
inline const int& ledOnImageSize = BinaryData::ledOnImage_pngSize;
inline const char* const ledOffImage = BinaryData::ledOffImage_png;
inline const int& ledOffImageSize = BinaryData::ledOffImage_pngSize;
inline const char* const toggleSwitchOnImage = BinaryData::toggleSwitchOnImage_png;
inline const int& toggleSwitchOnImageSize = BinaryData::toggleSwitchOnImage_pngSize;
inline const char* const toggleSwitchOffImage = BinaryData::toggleSwitchOffImage_png;
inline const int& toggleSwitchOffImageSize = BinaryData::toggleSwitchOffImage_pngSize;
inline const char* const rockerSwitchOnImage = BinaryData::rockerSwitchOnImage_png;
inline const int& rockerSwitchOnImageSize = BinaryData::rockerSwitchOnImage_pngSize;
inline const char* const rockerSwitchOffImage = BinaryData::rockerSwitchOffImage_png;
inline const int& rockerSwitchOffImageSize = BinaryData::rockerSwitchOffImage_pngSize;
// Read by defaultLookAndFeel as square frames stacked top to bottom, so its height should be a
// whole multiple of its width or the last partial frame is never shown.
inline const char* const knobFilmstripImage = BinaryData::knobFilmstripImage_png;
inline const int& knobFilmstripImageSize = BinaryData::knobFilmstripImage_pngSize;
inline const char* const pedalIconImage = BinaryData::pedalIconImage_png;
inline const int& pedalIconImageSize = BinaryData::pedalIconImage_pngSize;
inline const char* const preAmpIconImage = BinaryData::preAmpIconImage_png;
inline const int& preAmpIconImageSize = BinaryData::preAmpIconImage_pngSize;
inline const char* const cabinetIconImage = BinaryData::cabinetIconImage_png;
inline const int& cabinetIconImageSize = BinaryData::cabinetIconImage_pngSize;
// FramedTextButton picks between the plain frame and the hover frame according to its hovered
// flag.
inline const char* const buttonFrameImage = BinaryData::buttonFrameImage_png;
inline const int& buttonFrameImageSize = BinaryData::buttonFrameImage_pngSize;
inline const char* const buttonFrameHoverImage = BinaryData::buttonFrameHoverImage_png;
inline const int& buttonFrameHoverImageSize = BinaryData::buttonFrameHoverImage_pngSize;
inline const char* const buttonFrameLitImage = BinaryData::buttonFrameLitImage_png;
inline const int& buttonFrameLitImageSize = BinaryData::buttonFrameLitImage_pngSize;

// Cabinet impulse responses stored as WAV data; the names are used as they stand and say nothing
// about the sound.
inline const char* const cabImpulseViy = BinaryData::cabImpulseViy_wav;
inline const int& cabImpulseViySize = BinaryData::cabImpulseViy_wavSize;
inline const char* const cabImpulseBes = BinaryData::cabImpulseBes_wav;
inline const int& cabImpulseBesSize = BinaryData::cabImpulseBes_wavSize;
inline const char* const cabImpulseMara = BinaryData::cabImpulseMara_wav;
inline const int& cabImpulseMaraSize = BinaryData::cabImpulseMara_wavSize;
inline const char* const cabImpulseOneEyedLikho = BinaryData::cabImpulseOneEyedLikho_wav;
inline const int& cabImpulseOneEyedLikhoSize = BinaryData::cabImpulseOneEyedLikho_wavSize;
inline const char* const cabImpulseChernobog = BinaryData::cabImpulseChernobog_wav;
inline const int& cabImpulseChernobogSize = BinaryData::cabImpulseChernobog_wavSize;
inline const char* const cabImpulseGorynych = BinaryData::cabImpulseGorynych_wav;
inline const int& cabImpulseGorynychSize = BinaryData::cabImpulseGorynych_wavSize;
inline const char* const cabImpulseLeshy = BinaryData::cabImpulseLeshy_wav;
inline const int& cabImpulseLeshySize = BinaryData::cabImpulseLeshy_wavSize;
inline const char* const cabImpulseNav = BinaryData::cabImpulseNav_wav;
inline const int& cabImpulseNavSize = BinaryData::cabImpulseNav_wavSize;
inline const char* const cabImpulseEvilSpirits = BinaryData::cabImpulseEvilSpirits_wav;
inline const int& cabImpulseEvilSpiritsSize = BinaryData::cabImpulseEvilSpirits_wavSize;
inline const char* const cabImpulseSwampDevil = BinaryData::cabImpulseSwampDevil_wav;
inline const int& cabImpulseSwampDevilSize = BinaryData::cabImpulseSwampDevil_wavSize;
inline const char* const cabImpulseCosmicDarkness = BinaryData::cabImpulseCosmicDarkness_wav;
inline const int& cabImpulseCosmicDarknessSize = BinaryData::cabImpulseCosmicDarkness_wavSize;
inline const char* const cabImpulseUntitled = BinaryData::cabImpulseUntitled_wav;
inline const int& cabImpulseUntitledSize = BinaryData::cabImpulseUntitled_wavSize;

// Read by getEmbeddedFont, which casts the size to size_t for createSystemTypefaceFor; the
// typeface is built once on first use.
inline const char* const embeddedFontData = BinaryData::embeddedFontData_ttf;
inline const int& embeddedFontDataSize = BinaryData::embeddedFontData_ttfSize;
} // namespace Assets
