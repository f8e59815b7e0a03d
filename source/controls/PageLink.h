#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A web link on a module's page. At rest it is drawn exactly as JUCE draws a hyperlink, in the
// ink its look-and-feel gives (HyperlinkButton::textColourId); while the mouse is over it, the
// same text in the same ink is underlined, which is what tells a reader it is a link: on a dark
// ink, JUCE's own hover (the ink a little darker still) can hardly be seen.
class PageLink : public juce::HyperlinkButton
{
public:
    PageLink();
    ~PageLink() override;

    // Sets the font as HyperlinkButton::setFont does and keeps a copy: the base class keeps its
    // font to itself, and the hover look draws the text anew in it.
    void setFont (const juce::Font& newFont, bool resizeToMatchComponentHeight,
                  juce::Justification justificationType = juce::Justification::horizontallyCentred);

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    // As HyperlinkButton starts.
    juce::Font font { 14.0f, juce::Font::underlined };
    bool resizeFont = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PageLink)
};
