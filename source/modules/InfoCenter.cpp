/*
 * Draws the credits page and runs its six link controls, and leaves the audio alone. paintPage
 * draws the parchment picture unless told to skip it, then always writes four captions at fixed
 * heights. showControls gives each link its address, font, label and bounds, then attaches all six
 * to the parent. hideControls detaches the same six, since both methods walk links().
 */
#include "modules/InfoCenter.h"

#include "controls/EmbeddedAssets.h"
#include "controls/EmbeddedFont.h"
#include "modules/WebAddresses.h"

InfoCenter::InfoCenter()
{
    makeIcon (Assets::pedalIconImage, Assets::pedalIconImageSize);
}

InfoCenter::~InfoCenter() = default;

std::array<PageLink*, 6> InfoCenter::links()
{
    return { &contactLink, &artistLink, &siteLink, &irSourceLink1, &irSourceLink2, &irSourceLink3 };
}

// The buffer is left exactly as it arrived.
void InfoCenter::process (juce::AudioBuffer<float>&) {}
void InfoCenter::prepare (const juce::dsp::ProcessSpec&) {}
void InfoCenter::reset() {}
void InfoCenter::setParameter (int, float) {}

void InfoCenter::paintPage (bool skipBackground, juce::Graphics& g)
{
    if (! skipBackground)
        g.drawImageAt (juce::ImageCache::getFromMemory (Assets::parchmentPageImage, Assets::parchmentPageImageSize), 0, 0);

    struct Caption
    {
        int y;
        const char* text;
    };

    // Each caption sits just above the links it introduces: 330 above the source links at 365 to
    // 405, 440 above the artist link at 475, and 503 above the contact link at 520.
    static const Caption captions[] = {
        { 330, "Импульсы кабинетов были взяты \n из сих истоков:" },
        { 440, "Наша маленькая команда:\nХудожник" },
        { 503, "Разработчик" },
        { 560, "Засим откланиваемся и благодарствуем,\n за скачивание данного софта" },
    };

    // The texts stand on the page whether or not its picture is drawn.
    g.setFont (getEmbeddedFont().withHeight (18.0f));
    g.setColour (juce::Colours::black);
    // Every caption is fitted into the same 250 by 100 box at x 300. The embedded newlines split
    // it into lines.
    for (const auto& caption : captions)
        g.drawFittedText (juce::String::fromUTF8 (caption.text), 300, caption.y, 250, 100,
                          juce::Justification::centredTop, 5, 0.0f);
}

void InfoCenter::showControls (juce::Component& parent)
{
    // These are copied into juce::String so that the addresses and labels below can be built with
    // +.
    const juce::String language (WebAddresses::siteLanguage);
    const juce::String site (WebAddresses::makerSite);
    const juce::String host (WebAddresses::makerSiteHost);

    struct LinkSetup
    {
        PageLink& link;
        juce::URL address;
        juce::String label;
        juce::Rectangle<int> bounds;
    };

    // The contact address is taken whole, so its anchor stays behind the query as written; the
    // site address is parsed, which reads "lang" as a query parameter.
    const LinkSetup setups[] = {
        { contactLink, juce::URL::createWithoutParsing (site + "/?lang=" + language + "#p_contacts"),
          host + "/#p_contacts", { 300, 520, 250, 30 } },
        { artistLink, juce::URL (WebAddresses::artistProfile),
          juce::String ("@") + WebAddresses::artistHandle, { 300, 475, 250, 30 } },
        { siteLink, juce::URL (site + "/?lang=" + language), host, { 300, 620, 250, 30 } },
        { irSourceLink1, juce::URL (WebAddresses::irSource), WebAddresses::irSourceHostAndPath, { 300, 365, 250, 30 } },
        { irSourceLink2, juce::URL (WebAddresses::irProduct), WebAddresses::irProductLabel, { 300, 385, 250, 30 } },
        { irSourceLink3, juce::URL (WebAddresses::irArticle), WebAddresses::irArticleLabel, { 300, 405, 250, 30 } },
    };

    // Address, font, label and bounds are all set before any link is attached, so none is shown
    // half set up.
    for (const auto& setup : setups)
    {
        setup.link.setURL (setup.address);
        setup.link.setFont (getEmbeddedFont().withHeight (18.0f), false, juce::Justification::centred);
        setup.link.setButtonText (setup.label);
        setup.link.setBounds (setup.bounds);
    }

    // The links are attached only after all six are configured.
    for (auto* link : links())
        parent.addAndMakeVisible (*link, 100);
}

void InfoCenter::hideControls (juce::Component& parent)
{
    for (auto* link : links())
        parent.removeChildComponent (link);
}
