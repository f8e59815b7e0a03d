/*
 * A hyperlink that paints as JUCE's HyperlinkButton does until it is hovered while enabled; then
 * it draws the same text underlined itself. To do that it keeps its own copy of the font and of
 * the resize flag, taken in setFont, because the hover drawing needs them.
 */
#include "controls/PageLink.h"

PageLink::PageLink() = default;

PageLink::~PageLink() = default;

void PageLink::setFont (const juce::Font& newFont, bool resizeToMatchComponentHeight,
                        juce::Justification justificationType)
{
    font = newFont;
    resizeFont = resizeToMatchComponentHeight;
    // The base class still gets the font, so the at-rest drawing and the hover drawing use the
    // same face.
    juce::HyperlinkButton::setFont (newFont, resizeToMatchComponentHeight, justificationType);
}

void PageLink::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // A disabled link never shows the underline, even under the mouse.
    if (! shouldDrawButtonAsHighlighted || ! isEnabled())
    {
        juce::HyperlinkButton::paintButton (g, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
        return;
    }

    // Where and how JUCE draws the text at rest, underlined.
    auto hoverFont = resizeFont ? font.withHeight ((float) getHeight() * 0.7f) : font;
    hoverFont.setUnderline (true);
    g.setColour (findColour (textColourId));
    g.setFont (hoverFont);
    // One pixel of inset on each side; the horizontal justification is kept, the text is always
    // centred vertically, and too-long text is cut with an ellipsis.
    g.drawText (getButtonText(), getLocalBounds().reduced (1, 0),
                getJustificationType().getOnlyHorizontalFlags() | juce::Justification::verticallyCentred, true);
}
