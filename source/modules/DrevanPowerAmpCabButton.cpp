/*
 * Keeps a cabinet button's text in step with its mark. The first markSelected saves the plain text
 * as cabinetName. Later calls rewrite the text only when the shown length changes, and clearMark
 * puts the saved name back.
 */
#include "modules/DrevanPowerAmp.h"

DrevanPowerAmp::CabButton::CabButton() = default;

void DrevanPowerAmp::CabButton::markSelected (int length)
{
    if (! selected)
    {
        selected = true;
        shownLength = length;
        cabinetName = getButtonText();
        showMarkedText();
    }
    else if (length != shownLength)
    {
        shownLength = length;
        showMarkedText();
    }
}

void DrevanPowerAmp::CabButton::clearMark()
{
    if (! selected)
        return;

    selected = false;
    setButtonText (cabinetName);
}

void DrevanPowerAmp::CabButton::showMarkedText()
{
    setButtonText (cabinetName + "\n" + juce::String::fromUTF8 ("(выбрано)") + "\n" + "(" + juce::String (shownLength) + ")");
}
