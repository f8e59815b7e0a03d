/*
 * Builds the delay's page and links its controls to the values the audio thread reads. A knob
 * change arrives in sliderValueChanged, which stores the time, feedback or dry level for the next
 * block. Each tap goes to TapTempo; once it yields a mean, the time knob is moved asynchronously,
 * so the new time also comes back through sliderValueChanged. A short timer watches for the pause
 * that ends a tap sequence and then unlights the button.
 */
#include "modules/Delay.h"

#include "controls/EmbeddedAssets.h"
#include "controls/EmbeddedFont.h"
#include "controls/PageControls.h"

namespace
{
constexpr float timeLabelHeight = 27.0f;
} // namespace

void Delay::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &timeSlider)
    {
        // The label follows the stored value, so it always shows what the next block plays.
        delayMs.store ((float) timeSlider.getValue());
        updateTimeLabel();
    }
    else if (slider == &feedbackSlider)
    {
        feedback.store ((float) feedbackSlider.getValue());
    }
    else if (slider == &mixSlider)
    {
        // The knob sets the wet share, and the dry level is its complement: a mix of 0.3 stores a
        // dry level of 0.7.
        dryLevel.store ((float) (1.0 - mixSlider.getValue()));
    }
}

void Delay::buttonClicked (juce::Button* button)
{
    if (button == &footSwitch)
    {
        PageControls::flipFootSwitch (footSwitch, lamp, bypassed);
    }
    else if (button == &tapButton)
    {
        // Only the first tap of a sequence lights and repaints the button; later taps find it lit
        // already.
        if (! tapButton.lit)
        {
            tapButton.lit = true;
            tapButton.repaint();
        }

        // The knob holds a tapped mean to its range and reports a change back to
        // sliderValueChanged, which sets the time and the label.
        if (const auto mean = tapTempo.tap())
            timeSlider.setValue ((double) *mean, juce::sendNotificationAsync);
        else
            startTimer (tapTimerMs);
    }
}

// The timer only watches for the pause that ends a sequence; the clock measures the taps.
void Delay::timerCallback()
{
    // Until the sequence has timed out, the button stays lit and the timer keeps firing.
    if (! tapTempo.endIfTimedOut())
        return;

    tapButton.lit = false;
    tapButton.repaint();
    stopTimer();
}

void Delay::updateTimeLabel()
{
    // The cast truncates, so 349.8 ms shows as 349.
    timeLabel.setText (juce::String ((int) delayMs.load()) + juce::String::fromUTF8 (" мс"), juce::dontSendNotification);
}

void Delay::showControls (juce::Component& parent)
{
    PageControls::showKnob (timeSlider, delayMsMin, (double) maxDelayMs, delayMs.load(), { 318, 500, 75, 75 }, *this, lookAndFeel);
    // Turns the stored dry level back into the mix the knob shows: a dry level of 0.7 sets the
    // knob to 0.3.
    PageControls::showKnob (mixSlider, mixMin, mixMax, 1.0f - dryLevel.load(), { 398, 500, 75, 75 }, *this, lookAndFeel);
    PageControls::showKnob (feedbackSlider, feedbackMin, feedbackMax, feedback.load(), { 478, 500, 75, 75 }, *this, lookAndFeel);

    timeLabel.setFont (getEmbeddedFont().withHeight (timeLabelHeight));
    updateTimeLabel();
    timeLabel.setBounds (318, 590, 75, 30);
    timeLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    timeLabel.setJustificationType (juce::Justification::centredTop);

    tapButton.setButtonText (juce::String::fromUTF8 ("тык"));
    tapButton.setBounds (383, 400, 100, 100);
    tapButton.addListener (this);

    PageControls::showFootSwitch (footSwitch, lamp, PageControls::lampBounds, bypassed.load(), *this);

    PageControls::addControls (parent, { &timeSlider, &feedbackSlider, &mixSlider, &lamp, &footSwitch, &tapButton, &timeLabel });
}

// A running tap sequence goes on while the page is away, until its time-out.
void Delay::hideControls (juce::Component& parent)
{
    PageControls::removeControls (parent, { &mixSlider, &timeSlider, &feedbackSlider, &lamp, &footSwitch, &tapButton, &timeLabel });
}

void Delay::paintPage (bool skipBackground, juce::Graphics& g)
{
    // With skipBackground set, the captions are still drawn, over whatever background is already
    // there.
    if (! skipBackground)
        g.drawImageAt (juce::ImageCache::getFromMemory (Assets::delayPageImage, Assets::delayPageImageSize), 0, 0);

    PageControls::drawCaptions (g, juce::Colours::white,
                                { { "время", { 318, 565, 75, 30 } },
                                  { "обр. \nсвязь", { 478, 565, 75, 50 } },
                                  { "микс", { 398, 565, 75, 30 } } });
}
