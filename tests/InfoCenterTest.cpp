/*
 * Checks InfoCenter from three sides: processing leaves audio bit for bit unchanged, showing it
 * attaches six hyperlink buttons with fixed addresses, labels and bounds to a page and hiding
 * removes them, and painting puts black text inside four boxes over the parchment picture. The
 * links are reached through pointers to InfoCenter's members, so each PageLink is checked directly
 * as well as through the page's children.
 */
#include "controls/EmbeddedAssets.h"
#include "controls/EmbeddedFont.h"
#include "modules/InfoCenter.h"
#include "modules/WebAddresses.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Expected addresses are built from the WebAddresses constants rather than written out.
const juce::String site (WebAddresses::makerSite);
const juce::String host (WebAddresses::makerSiteHost);

// The boxes of the four texts, in page coordinates.
const juce::Rectangle<int> textBoxes[] = { { 300, 330, 250, 100 }, { 300, 440, 250, 100 },
                                           { 300, 503, 250, 100 }, { 300, 560, 250, 100 } };

juce::Image paintedPage (InfoCenter& credits, bool skipBackground)
{
    // The image starts transparent, so after paintPage with the background skipped any pixel still
    // at alpha 0 was not drawn; 860 by 650 matches the page used below.
    juce::Image image (juce::Image::ARGB, 860, 650, true);
    juce::Graphics g (image);
    credits.paintPage (skipBackground, g);
    return image;
}

bool isExampleDomain (const juce::String& domain)
{
    // A domain matches when it equals a reserved name or ends with a dot and that name, so a
    // subdomain counts but a name ending in the same letters without the dot does not.
    for (auto reserved : { "example.org", "example.net", "example.com" })
        if (domain == reserved || domain.endsWith (juce::String (".") + reserved))
            return true;
    return false;
}

int hyperlinkChildren (const juce::Component& parent)
{
    int count = 0;
    // dynamic_cast gives null for children that are not HyperlinkButtons, so only links are
    // counted.
    for (auto* child : parent.getChildren())
        count += dynamic_cast<juce::HyperlinkButton*> (child) != nullptr ? 1 : 0;
    return count;
}
} // namespace

TEST (InfoCenter, LeavesTheAudioAlone)
{
    InfoCenter credits;
    credits.prepare ({ 44100.0, 512, 2 });
    juce::AudioBuffer<float> block (2, 512), original (2, 512);
    juce::Random random (3);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            block.setSample (ch, i, random.nextFloat() - 0.5f);
    // A copy taken before processing; random values lie in [-0.5, 0.5).
    original.makeCopyOf (block);

    credits.process (block);

    for (int ch = 0; ch < 2; ++ch)
        EXPECT_EQ (std::memcmp (block.getReadPointer (ch), original.getReadPointer (ch), 512 * sizeof (float)), 0);
}

TEST (InfoCenter, EveryShowSetsUpTheSameSixLinks)
{
    struct Expected
    {
        // A pointer to a PageLink member, reached below through credits.*member.
        PageLink InfoCenter::*member;
        juce::String address; // as the link gives it back, parameters included
        juce::String label;
        juce::Rectangle<int> bounds;
    };

    const Expected expected[] = {
        { &InfoCenter::contactLink, site + "/?lang=RUS#p_contacts", host + "/#p_contacts", { 300, 520, 250, 30 } },
        { &InfoCenter::artistLink, WebAddresses::artistProfile, "@" + juce::String (WebAddresses::artistHandle), { 300, 475, 250, 30 } },
        { &InfoCenter::siteLink, site + "/?lang=RUS", host, { 300, 620, 250, 30 } },
        { &InfoCenter::irSourceLink1, WebAddresses::irSource, WebAddresses::irSourceHostAndPath, { 300, 365, 250, 30 } },
        { &InfoCenter::irSourceLink2, WebAddresses::irProduct, WebAddresses::irProductLabel, { 300, 385, 250, 30 } },
        { &InfoCenter::irSourceLink3, WebAddresses::irArticle, WebAddresses::irArticleLabel, { 300, 405, 250, 30 } },
    };

    InfoCenter credits;
    juce::Component page;
    page.setSize (860, 650);

    // Show, hide, show checks that hiding detaches every link and that a second show adds each
    // once, giving six children rather than twelve.
    credits.showControls (page);
    credits.hideControls (page);
    EXPECT_EQ (page.getNumChildComponents(), 0);
    credits.showControls (page);

    ASSERT_EQ (page.getNumChildComponents(), 6);
    EXPECT_EQ (hyperlinkChildren (page), 6);

    for (int i = 0; i < 6; ++i)
    {
        const auto& e = expected[i];
        const auto& link = credits.*(e.member);
        // Children are compared by index with the table, so the table's order must follow the
        // order showControls attaches them.
        EXPECT_EQ (page.getChildComponent (i), &link) << "attached in member order";
        EXPECT_TRUE (link.isVisible());
        EXPECT_EQ (link.getURL().toString (true), e.address) << i;
        EXPECT_EQ (link.getButtonText(), e.label) << i;
        EXPECT_EQ (link.getBounds(), e.bounds) << i;

        // Every address is a reserved example domain: none leads to a real person.
        const auto domain = link.getURL().getDomain();
        EXPECT_TRUE (isExampleDomain (domain)) << domain;

        // The whole label shows: the link draws it in its font, one pixel in from either side.
        EXPECT_LE (getEmbeddedFont().withHeight (18.0f).getStringWidthFloat (e.label), (float) (e.bounds.getWidth() - 2)) << e.label;
    }

    // The contact address is kept whole, anchor behind the query; the site address is parsed.
    EXPECT_TRUE (credits.contactLink.getURL().getParameterNames().isEmpty());
    // siteLink's ?lang=RUS is parsed into one parameter, while contactLink has none since its
    // anchor follows the query and the address is kept as given.
    EXPECT_EQ (credits.siteLink.getURL().getParameterNames(), juce::StringArray ("lang"));
    EXPECT_EQ (credits.siteLink.getURL().getParameterValues(), juce::StringArray ("RUS"));
    EXPECT_EQ (juce::URL (site).getDomain(), host);

    credits.hideControls (page);
    EXPECT_EQ (page.getNumChildComponents(), 0);
}

TEST (InfoCenter, PageDrawsItsFourTextsWithOrWithoutThePicture)
{
    InfoCenter credits;
    const auto textsOnly = paintedPage (credits, true);
    const auto whole = paintedPage (credits, false);
    const auto parchment = juce::ImageCache::getFromMemory (Assets::parchmentPageImage, Assets::parchmentPageImageSize);

    // Boxes overlap vertically (440-540 with 503-603, and 503-603 with 560-660), so one pixel can
    // count for two boxes.
    int inkInBox[4] = {};
    for (int y = 0; y < 650; ++y)
        for (int x = 0; x < 860; ++x)
        {
            const auto pixel = textsOnly.getPixelAt (x, y);
            // A transparent pixel in the texts-only painting must show the parchment unchanged in
            // the full painting.
            if (pixel.getAlpha() == 0)
            {
                ASSERT_EQ (whole.getPixelAt (x, y), parchment.getPixelAt (x, y)) << "outside the texts the picture shows, at " << x << "," << y;
                continue;
            }

            ASSERT_EQ (pixel.getRed() | pixel.getGreen() | pixel.getBlue(), 0) << "texts are black, at " << x << "," << y;
            bool inside = false;
            for (int b = 0; b < 4; ++b)
                if (textBoxes[b].contains (x, y))
                {
                    ++inkInBox[b];
                    inside = true;
                }
            ASSERT_TRUE (inside) << "ink outside the text boxes at " << x << "," << y;
        }

    for (int b = 0; b < 4; ++b)
        EXPECT_GT (inkInBox[b], 200) << "text " << b;
}
