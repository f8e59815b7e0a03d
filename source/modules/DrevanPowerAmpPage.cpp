// The power amp's page: the scrolling grid of cabinet buttons, the file dialog and the drop zone,
// the impulse-length and cut knobs with their readouts, the filter switch and lamp, the link, and
// the captions. Everything here runs on the message thread; what it asks of the convolution and
// the filters goes through the hand-overs in DrevanPowerAmp.cpp.
#include "modules/DrevanPowerAmp.h"

#include "controls/EmbeddedAssets.h"
#include "controls/EmbeddedFont.h"

namespace
{
// The page's literals hold non-ASCII UTF-8 bytes, so they must be read with fromUTF8 rather than
// juce::String's plain char* constructor.
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }
} // namespace

juce::String DrevanPowerAmp::cabinetName (int index)
{
    static const char* const names[numCabinets] = {
        "Вий",
        "Бес",
        "Мара",
        "Лихо одноглазое",
        "Чернобогъ",
        "Горыныч",
        "Леший",
        "Навь",
        "Злостная нечисть",
        "Болотный \n черт",
        "Вселенская тьма",
        "Без\nназвания",
    };

    // Any index outside 0..11, including -1 for the user's file, gives an empty string.
    return juce::isPositiveAndBelow (index, numCabinets) ? utf8 (names[index]) : juce::String();
}

void DrevanPowerAmp::buildPage()
{
    for (int i = 0; i < numCabinets; ++i)
    {
        auto& button = cabButtons[(size_t) i];
        // Three columns on a 95-pixel pitch, each button 90 pixels square, so there is a 5-pixel
        // gap. Button 7, for example, lands at column 1, row 2, which is (95, 190).
        button.setBounds (95 * (i % 3), 95 * (i / 3), 90, 90);
        button.addListener (this);
        cabGrid.addAndMakeVisible (button, -1);
        button.setButtonText (cabinetName (i));
    }

    // Four rows of 95 make 380 and three columns end at 280. The viewport is only 270 high, so it
    // scrolls the rest.
    cabGrid.setSize (290, 380);
    // Passing false means the viewport does not own the grid, which is a member of this module.
    cabViewport.setViewedComponent (&cabGrid, false);

    // A selection of -1, the user's file, marks no button here.
    if (selectedCab.load() >= 0)
        cabButtons[(size_t) selectedCab.load()].markSelected (irLengthSamples.load());

    chooseImpulseFile = [] { return chooseWithNativeDialog(); };
}

void DrevanPowerAmp::paintPage (bool skipBackground, juce::Graphics& g)
{
    // With skipBackground set, only the captions and the refusal line are drawn, over whatever is
    // already there.
    if (! skipBackground)
        g.drawImageAt (juce::ImageCache::getFromMemory (Assets::powerAmpPageImage, Assets::powerAmpPageImageSize), 0, 0);

    struct Caption
    {
        const char* text;
        int x, y, width, height;
        float fontHeight;
    };

    // Static, so it is built once. Positions are in the editor's coordinates, and each caption is
    // fitted into at most five lines.
    static const Caption captions[] = {
        { "Импульс", 495, 390, 290, 30, 30.0f },
        { "Кабинет", 80, 340, 290, 30, 30.0f },
        { "Страж частот (фильтр)", 510, 535, 270, 30, 20.0f },
        { "Срезать\nниз:", 510, 550, 70, 60, 20.0f },
        { "Срезать\nверх:", 627, 550, 70, 60, 20.0f },
    };

    g.setColour (juce::Colours::black);
    for (const auto& caption : captions)
    {
        g.setFont (getEmbeddedFont().withHeight (caption.fontHeight));
        g.drawFittedText (utf8 (caption.text), caption.x, caption.y, caption.width, caption.height,
                          juce::Justification::centred, 5);
    }

    // Why the last file chosen was not taken: on the parchment between the impulse panel's roller
    // and its frame, the one strip of the page that nothing else uses.
    if (refusalNotice.isNotEmpty())
    {
        g.setFont (getEmbeddedFont().withHeight (refusalNoticeFontHeight));
        // Kept to one line, so a long reason is squeezed to fit the strip.
        g.drawFittedText (refusalNotice, refusalNoticeArea(), juce::Justification::centred, 1);
    }
}

juce::String DrevanPowerAmp::refusalNoticeFor (const ImpulseFileReader::Result& refused, const juce::File& file)
{
    using Refusal = ImpulseFileReader::Refusal;
    using LayoutRefusal = WaveFileLayout::Refusal;

    const auto why = refused.refusal;
    const auto layout = refused.layoutRefusal;
    // A file that was taken gives an empty line, which paintPage then skips.
    if (why == Refusal::none)
        return {};

    // Anything not named below is damage: chunks that lie, repeat or are missing, and whatever
    // the reader learns to refuse.
    const char* reason = "он повреждён";
    if (why == Refusal::notARegularFile)
        reason = file != juce::File() && ! file.exists() ? "он не найден" : "это не файл";
    else if (why == Refusal::accessDenied)
        reason = "нет прав на чтение";
    else if (why == Refusal::unreadable)
        reason = "его не удалось прочитать";
    else if (why == Refusal::nonFiniteSample)
        reason = "сэмпл не является числом";
    else if (why == Refusal::rateOutOfRange)
        reason = "неподдерживаемая частота дискретизации";
    else if (why == Refusal::notAUsableWave
             && (layout == LayoutRefusal::unsupportedEncoding || layout == LayoutRefusal::unsupportedChannels))
        reason = "неподдерживаемая кодировка";
    else if (why == Refusal::notAUsableWave && layout == LayoutRefusal::notRiffWave)
        reason = "это не WAV";

    return utf8 ("Файл не загружен: ") + utf8 (reason);
}

void DrevanPowerAmp::showControls (juce::Component& parent)
{
    // A state load changed the selection while the page was away: mark what it names now.
    if (pageSettingsChangedElsewhere())
        showWhatPlays();
    // Kept so the refusal line can be repainted on this editor while the page is shown.
    // hideControls clears it.
    pageParent = &parent;

    auto setUpKnob = [this] (juce::Slider& knob, double minimum, double maximum, double value,
                             juce::Rectangle<int> bounds)
    {
        knob.setRange (minimum, maximum, 0.0);
        // If this moves the knob, the change is reported asynchronously, so it reaches the
        // listener added two lines below. sliderValueChanged then stores the same value again, and
        // a cut knob also requests a filter update.
        knob.setValue (value, juce::sendNotificationAsync);
        knob.setSliderStyle (juce::Slider::Rotary);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        knob.addListener (this);
        knob.setBounds (bounds);
        knob.setLookAndFeel (&lookAndFeel);
    };

    auto setUpLabel = [] (juce::Label& label, juce::Rectangle<int> bounds)
    {
        label.setFont (getEmbeddedFont().withHeight (17.0f));
        label.setBounds (bounds);
        label.setColour (juce::Label::textColourId, juce::Colours::black);
        label.setJustificationType (juce::Justification::centredTop);
    };

    // The range is 8 to 4096 samples with no step. sliderValueChanged truncates the knob's value
    // to an int.
    setUpKnob (lengthSlider, 8.0, 4096.0, (double) irLengthSamples.load(), { 730, 430, 60, 60 });

    setUpLabel (lengthLabel, { 720, 480, 80, 60 });
    showIrLength();
    setUpLabel (lowCutLabel, { 510, 600, 70, 20 });
    showLowCut();
    setUpLabel (highCutLabel, { 627, 600, 70, 20 });
    showHighCut();

    cabViewport.setBounds (80, 380, 290, 270);
    cabViewport.setScrollBarsShown (true, false, false, false);
    lookAndFeel.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff451210));
    cabViewport.setLookAndFeel (&lookAndFeel);

    dropZone.setBounds (620, 430, 100, 100);

    loadButton.setButtonText (utf8 ("нажмите чтобы загрузить импульс"));
    loadButton.setBounds (510, 430, 100, 100);
    loadButton.addListener (this);

    infoLink.setURL (juce::URL::createWithoutParsing (juce::String (makerSiteAddress) + "/?lang=" + WebAddresses::siteLanguage + "#p_links"));
    infoLink.setFont (getEmbeddedFont().withHeight (19.0f), false, juce::Justification::centred);
    infoLink.setButtonText (utf8 ("получить информацию об импульсах"));
    infoLink.setBounds (510, 620, 270, 30);

    filterSwitch.setBounds (742, 564, 35, 59);
    // The switch and lamp are set from filtersOn each time the page is shown, because a state load
    // may have changed it while the page was hidden.
    filterSwitch.state = filtersOn.load();
    filterSwitch.repaint();
    filterSwitch.addListener (this);

    filterLamp.setBounds (746, 535, 35, 35);
    filterLamp.state = filtersOn.load();
    filterLamp.repaint();

    // Low cut runs from 1 to 1000 Hz and high cut from 4000 to 16000 Hz.
    setUpKnob (lowCutSlider, 1.0, 1000.0, (double) lowCutHz.load(), { 570, 565, 60, 60 });
    setUpKnob (highCutSlider, 4000.0, 16000.0, (double) highCutHz.load(), { 687, 565, 60, 60 });

    for (auto* control : std::initializer_list<juce::Component*> { &lengthSlider, &loadButton, &cabViewport, &dropZone,
                                                                   &lengthLabel, &infoLink, &filterLamp, &filterSwitch,
                                                                   &lowCutLabel, &highCutLabel, &lowCutSlider, &highCutSlider })
        parent.addAndMakeVisible (control, 100);
}

void DrevanPowerAmp::hideControls (juce::Component& parent)
{
    // These are the same twelve controls that showControls adds. Their listeners stay attached,
    // and adding them again on the next show is harmless because JUCE's listener lists ignore a
    // listener already present.
    for (auto* control : std::initializer_list<juce::Component*> { &loadButton, &cabViewport, &dropZone, &lengthSlider,
                                                                   &lengthLabel, &infoLink, &filterSwitch, &filterLamp,
                                                                   &lowCutSlider, &highCutSlider, &lowCutLabel, &highCutLabel })
        parent.removeChildComponent (control);

    pageParent = nullptr;
    // Redraws the area the removed controls covered.
    parent.repaint();
}

void DrevanPowerAmp::buttonClicked (juce::Button* button)
{
    // The switch, the lamp and filtersOn are each flipped on their own. showControls sets the
    // switch and lamp from filtersOn, which keeps all three in step.
    if (button == &filterSwitch)
    {
        filterSwitch.state = ! filterSwitch.state;
        filterSwitch.repaint();
        filterLamp.state = ! filterLamp.state;
        filterLamp.repaint();
        filtersOn.store (! filtersOn.load());
    }

    if (button == &loadButton)
    {
        // A missing chooser or a cancelled dialog gives a default File, which leaves the current
        // choice untouched.
        const auto chosen = chooseImpulseFile != nullptr ? chooseImpulseFile() : juce::File();

        if (chosen != juce::File())
            useUserFile (chosen);
    }

    // The clicked button is compared with every cabinet button, and at most one can match.
    for (int i = 0; i < numCabinets; ++i)
    {
        if (button != &cabButtons[(size_t) i])
            continue;

        selectedCab = i;
        loadImpulse(); // marks button i, clears the others
    }
}

void DrevanPowerAmp::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &lengthSlider)
    {
        // The knob's double is truncated, so 1023.9 gives 1023. No load is requested here.
        irLengthSamples = (int) lengthSlider.getValue();
        showIrLength();
        // Recorded so pageSettingsChangedElsewhere does not count the page's own change as one
        // made by a state load.
        pageLength = irLengthSamples.load();
    }
    else if (slider == &highCutSlider)
    {
        highCutHz = (float) highCutSlider.getValue();
        showHighCut();
        // Only sets the pending flag; the filters are recomputed by the next audio block.
        updateFilters();
    }
    else if (slider == &lowCutSlider)
    {
        lowCutHz = (float) lowCutSlider.getValue();
        showLowCut();
        updateFilters();
    }
}

void DrevanPowerAmp::useUserFile (const juce::File& file)
{
    // Both settings are written before loadImpulse, which reads them to settle the choice.
    userIrPath = file;
    selectedCab = -1;
    // Clears every mark; a file that is not taken leaves the previous response playing, and its
    // cabinet, if it was one, marked.
    loadImpulse();
}

void DrevanPowerAmp::showWhatPlays()
{
    markSelectedCabinet();
    rememberSettingsShownOnPage();
}

void DrevanPowerAmp::markSelectedCabinet()
{
    // -1, the user's file, matches no index, so every button is cleared.
    int cab = selectedCab.load();
    if (cab != -1 && ! juce::isPositiveAndBelow (cab, numCabinets))
        cab = 0; // what the next load falls back to

    for (int i = 0; i < numCabinets; ++i)
    {
        if (i == cab)
            cabButtons[(size_t) i].markSelected (irLengthSamples.load());
        else
            cabButtons[(size_t) i].clearMark();
    }
}

void DrevanPowerAmp::rememberSettingsShownOnPage()
{
    // This snapshot is what pageSettingsChangedElsewhere compares against when the page is next
    // shown.
    pageCab = selectedCab.load();
    pageLength = irLengthSamples.load();
    pageFile = userIrPath;
}

bool DrevanPowerAmp::pageSettingsChangedElsewhere() const
{
    const int cab = selectedCab.load();
    // The path counts only while the user's file is selected. A changed userIrPath under a cabinet
    // selection is not treated as a change.
    return cab != pageCab || irLengthSamples.load() != pageLength || (cab == -1 && userIrPath != pageFile);
}

void DrevanPowerAmp::showIrLength()
{
    // Three lines: a word, the length in samples, and the unit.
    lengthLabel.setText (utf8 ("длина") + "\n" + juce::String (irLengthSamples.load()) + "\n" + utf8 ("сэмплов"),
                         juce::dontSendNotification);
}

void DrevanPowerAmp::showHighCut()
{
    // Truncated to whole hertz for display, so 6000.9 shows as 6000.
    highCutLabel.setText (juce::String ((int) highCutHz.load()) + utf8 (" Гц"), juce::dontSendNotification);
}

void DrevanPowerAmp::showLowCut()
{
    lowCutLabel.setText (juce::String ((int) lowCutHz.load()) + utf8 (" Гц"), juce::dontSendNotification);
}

juce::File DrevanPowerAmp::chooseWithNativeDialog()
{
    // Opens at the home folder with a *.wav filter, and true asks for the operating system's
    // native dialog.
    juce::FileChooser chooser ("Please select the IR file you want to load...",
                               juce::File::getSpecialLocation (juce::File::userHomeDirectory), "*.wav", true);

    // browseForFileToOpen runs modally. Cancelling gives a default File, which buttonClicked
    // treats as no choice.
    return chooser.browseForFileToOpen() ? chooser.getResult() : juce::File();
}
