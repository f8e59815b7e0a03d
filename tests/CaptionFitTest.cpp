// Every text the program draws, measured in the embedded face: no word broken over two lines,
// nothing cut off or replaced by dots, the lines inside their box at the height they were given,
// and no two texts of one page on top of each other.
//
// Where a page exists, what it really draws is recorded glyph by glyph while the whole window
// paints, and the recording is what gets measured. Texts of pages not built yet, and readouts at
// their longest values, are laid out the way the framework lays them out for drawing
// (juce::GlyphArrangement::addFittedText, which juce::Graphics::drawFittedText calls).
#include "core/QuorvaneAudioProcessor.h"
#include "editor/QuorvaneAudioProcessorEditor.h"
#include "controls/EmbeddedFont.h"
#include "controls/HoverButton.h"
#include "modules/DrevanPowerAmp.h"
#include "support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>

namespace
{
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

constexpr int everyPage = -1; // the control panel and the slot strip, drawn over every page

// How a text is drawn, reduced to what the framework's layout needs.
struct TextCase
{
    juce::String where;
    int page = everyPage;
    juce::String text;
    juce::Rectangle<float> area;          // where the layout puts the text, in window coordinates
    float fontHeight = 0.0f;              // 0: as drawn (a link's font cannot be read back)
    juce::Justification justification = juce::Justification::centred;
    int maxLines = 5;
    bool oneLineWithEllipsis = false;     // juce::Graphics::drawText, as a hyperlink draws
    const char* knownException = nullptr; // why it cannot fit at its height in any reasonable face
    bool partlyScrolledAway = false;      // a cabinet button at the viewport's edge may show half a text
};

// drawFittedText into a box.
TextCase caption (const char* where, int page, const char* text, juce::Rectangle<int> box, float height,
                  juce::Justification justification, const char* knownException = nullptr)
{
    return { where, page, utf8 (text), box.toFloat(), height, justification, 5, false, knownException };
}

// A juce::Label: its border inset, as many lines as whole font heights fit the inset height.
TextCase label (const juce::String& where, int page, const juce::String& text, juce::Rectangle<int> bounds,
                float height, juce::Justification justification, juce::BorderSize<int> border = { 1, 5, 1, 5 })
{
    const auto area = border.subtractedFrom (bounds);
    return { where, page, text, area.toFloat(), height, justification,
             juce::jmax (1, (int) ((float) area.getHeight() / height)), false, nullptr };
}

// A text button of the program: its text at height 20, fitted inside a 4-pixel margin.
TextCase buttonText (const juce::String& where, int page, const juce::String& text, juce::Rectangle<int> bounds)
{
    return { where, page, text, bounds.reduced (4).toFloat(), 20.0f, juce::Justification::centred, 5, false, nullptr };
}

//==============================================================================
// A glyph as it reached the renderer, in window coordinates.
struct DrawnGlyph
{
    juce::juce_wchar character;
    juce::Rectangle<float> box; // advance width by the font's ascent + descent, at the baseline
    float baseline;
    float fontHeight;
};

// A software renderer that keeps every glyph it draws where it lands. The embedded face is a
// custom typeface whose glyph numbers are the characters themselves.
class GlyphRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit GlyphRecorder (const juce::Image& image) : juce::LowLevelGraphicsSoftwareRenderer (image) {}

    std::vector<DrawnGlyph> glyphs;

    void setOrigin (juce::Point<int> o) override
    {
        LowLevelGraphicsSoftwareRenderer::setOrigin (o);
        transforms.back() = juce::AffineTransform::translation ((float) o.x, (float) o.y).followedBy (transforms.back());
    }
    void addTransform (const juce::AffineTransform& t) override
    {
        LowLevelGraphicsSoftwareRenderer::addTransform (t);
        transforms.back() = t.followedBy (transforms.back());
    }
    void saveState() override
    {
        LowLevelGraphicsSoftwareRenderer::saveState();
        transforms.push_back (transforms.back());
    }
    void restoreState() override
    {
        LowLevelGraphicsSoftwareRenderer::restoreState();
        if (transforms.size() > 1)
            transforms.pop_back();
    }
    void beginTransparencyLayer (float opacity) override
    {
        LowLevelGraphicsSoftwareRenderer::beginTransparencyLayer (opacity);
        transforms.push_back (transforms.back());
    }
    void endTransparencyLayer() override
    {
        LowLevelGraphicsSoftwareRenderer::endTransparencyLayer();
        if (transforms.size() > 1)
            transforms.pop_back();
    }
    void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override
    {
        const auto& font = getFont();
        const auto width = font.getStringWidthFloat (juce::String::charToString ((juce::juce_wchar) glyphNumber));
        const juce::Rectangle<float> local (0.0f, -font.getAscent(), width, font.getHeight());
        if (clipRegionIntersects (local.transformedBy (t).getSmallestIntegerContainer()))
        {
            const auto toWindow = t.followedBy (transforms.back());
            const auto box = local.transformedBy (toWindow);
            glyphs.push_back ({ (juce::juce_wchar) glyphNumber, box, box.getY() + font.getAscent(), font.getHeight() });
        }
        LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, t);
    }

private:
    std::vector<juce::AffineTransform> transforms { juce::AffineTransform() };
};

// The framework's own layout of a case, as drawFittedText or drawText would draw it.
std::vector<DrawnGlyph> layOut (const TextCase& c)
{
    const auto font = getEmbeddedFont().withHeight (c.fontHeight);
    const auto& a = c.area;
    juce::GlyphArrangement arrangement;
    if (c.oneLineWithEllipsis)
    {
        arrangement.addCurtailedLineOfText (font, c.text, 0.0f, 0.0f, a.getWidth(), true);
        arrangement.justifyGlyphs (0, arrangement.getNumGlyphs(), a.getX(), a.getY(), a.getWidth(), a.getHeight(),
                                   c.justification.getOnlyHorizontalFlags() | juce::Justification::verticallyCentred);
    }
    else
    {
        arrangement.addFittedText (font, c.text, a.getX(), a.getY(), a.getWidth(), a.getHeight(), c.justification,
                                   c.maxLines, 0.0f);
    }

    std::vector<DrawnGlyph> glyphs;
    for (int i = 0; i < arrangement.getNumGlyphs(); ++i)
    {
        const auto& g = arrangement.getGlyph (i);
        if (! g.isWhitespace())
            glyphs.push_back ({ g.getCharacter(), g.getBounds(), g.getBaselineY(), g.getBounds().getHeight() });
    }
    return glyphs;
}

juce::String visibleCharacters (const juce::String& text)
{
    return text.removeCharacters (" \t\r\n");
}

// The drawn run of a case's characters nearest its area, or nothing.
std::vector<DrawnGlyph> findDrawn (const TextCase& c, const std::vector<DrawnGlyph>& drawn)
{
    const auto wanted = visibleCharacters (c.text);
    const auto n = (size_t) wanted.length();
    std::vector<DrawnGlyph> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t start = 0; n > 0 && start + n <= drawn.size(); ++start)
    {
        bool same = true;
        for (size_t i = 0; i < n && same; ++i)
            same = drawn[start + i].character == wanted[(int) i];
        if (! same)
            continue;
        const auto distance = drawn[start].box.getCentre().getDistanceFrom (c.area.getCentre());
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best.assign (drawn.begin() + (long) start, drawn.begin() + (long) (start + n));
        }
    }
    return best;
}

// What is wrong with the glyphs of a case; empty when it fits.
juce::String misfit (const TextCase& c, const std::vector<DrawnGlyph>& glyphs)
{
    juce::String drawnText;
    for (const auto& g : glyphs)
        drawnText << juce::String::charToString (g.character);
    if (drawnText != visibleCharacters (c.text))
        return "cut or changed: drawn \"" + drawnText + "\"";

    juce::StringArray problems;
    const float tolerance = 0.5f;
    juce::Rectangle<float> inked;
    std::set<float> baselines;
    for (const auto& g : glyphs)
    {
        inked = inked.isEmpty() ? g.box : inked.getUnion (g.box);
        baselines.insert (g.baseline);
        if (c.fontHeight > 0.0f && std::abs (g.fontHeight - c.fontHeight) > 0.01f)
            problems.add ("drawn at height " + juce::String (g.fontHeight) + ", not " + juce::String (c.fontHeight));
    }
    if (! c.area.expanded (tolerance).contains (inked))
        problems.add ("lines " + inked.toString() + " outside the area " + c.area.toString());
    if (! c.text.containsAnyOf ("\r\n") && (int) baselines.size() > c.maxLines)
        problems.add (juce::String ((int) baselines.size()) + " lines, at most " + juce::String (c.maxLines));

    // Each word on one line.
    size_t index = 0;
    for (const auto& word : juce::StringArray::fromTokens (c.text, " \t\r\n", {}))
    {
        if (word.isEmpty())
            continue;
        const auto first = glyphs[index].baseline;
        for (int i = 0; i < word.length(); ++i, ++index)
            if (glyphs[index].baseline != first)
            {
                problems.add ("\"" + word + "\" broken over two lines");
                index += (size_t) (word.length() - i);
                break;
            }
    }
    problems.removeDuplicates (false);
    return problems.joinIntoString ("; ");
}

//==============================================================================
// The captions each page paints, as the pages' tables give them.
std::vector<TextCase> paintedCaptions()
{
    using J = juce::Justification;
    std::vector<TextCase> cases = {
        // control panel
        caption ("panel title", everyPage, "Тарнвик", { 700, 0, 150, 50 }, 25, J::centredRight),
        caption ("panel", everyPage, "Входной сигнал", { 160, 0, 100, 25 }, 20, J::centred),
        caption ("panel", everyPage, "Выходной сигнал", { 510, 0, 105, 25 }, 20, J::centred),
        caption ("panel", everyPage, "Вход звука", { 5, 0, 100, 25 }, 20, J::centred),
        caption ("panel", everyPage, "Выход звука", { 355, 0, 100, 25 }, 20, J::centred),
        // noise gate
        caption ("noise gate", 0, "порог", { 325, 425, 75, 30 }, 27, J::centredTop),
        caption ("noise gate", 0, "скорость реакции", { 315, 530, 95, 100 }, 27, J::centredTop),
        // tuner, before it has heard anything
        { "tuner readout", 1, utf8 ("Частота\n-\nНота\n-\nОшибка\n-"), { 350, 400, 150, 190 }, 27, J::centred, 1, false, nullptr },
        // overdrive
        caption ("overdrive", 2, "ярость", { 330, 405, 95, 30 }, 27, J::centredTop),
        caption ("overdrive", 2, "тон", { 455, 405, 75, 30 }, 27, J::centredTop),
        // high-gain preamp
        caption ("preamp", 3, "мастер", { 644, 565, 70, 30 }, 23, J::centredTop),
        caption ("preamp", 3, "треск", { 564, 565, 70, 60 }, 23, J::centredTop),
        caption ("preamp", 3, "чёткость", { 495, 565, 68, 60 }, 23, J::centredTop),
        caption ("preamp", 3, "середин.", { 424, 565, 70, 60 }, 23, J::centredTop),
        caption ("preamp", 3, "бас", { 354, 565, 70, 60 }, 23, J::centredTop),
        caption ("preamp", 3, "силушка x2", { 270, 565, 95, 60 }, 23, J::centredTop),
        caption ("preamp", 3, "злость", { 80, 565, 80, 60 }, 23, J::centredTop),
        // power amp and cabinet
        caption ("power amp", 4, "Импульс", { 495, 390, 290, 30 }, 30, J::centred),
        caption ("power amp", 4, "Кабинет", { 80, 340, 290, 30 }, 30, J::centred),
        caption ("power amp", 4, "Страж частот (фильтр)", { 510, 535, 270, 30 }, 20, J::centred),
        caption ("power amp", 4, "Срезать\nниз:", { 510, 550, 70, 60 }, 20, J::centred),
        caption ("power amp", 4, "Срезать\nверх:", { 627, 550, 70, 60 }, 20, J::centred),
        buttonText ("power amp drop zone", 4, utf8 ("или\n пертащите файл сюда"), { 620, 430, 100, 100 }),
        // the line a refused file leaves, at its longest (the recorded page shows it)
        caption ("power amp refusal", 4, "Файл не загружен: неподдерживаемая частота дискретизации", DrevanPowerAmp::refusalNoticeArea(),
                 DrevanPowerAmp::refusalNoticeFontHeight, J::centred),
        // reverb
        caption ("reverb", 5, "Померы\nчертога", { 330, 377, 95, 30 }, 27, J::centredTop,
                 "two lines of 27 px need 54 px and the box is 30 high: the second line hangs 24 px below "
                 "it, on the pedal face just above the room knob"),
        caption ("reverb", 5, "Микс", { 455, 405, 75, 30 }, 27, J::centredTop),
        // delay
        caption ("delay", 6, "время", { 318, 565, 75, 30 }, 27, J::centredTop),
        caption ("delay", 6, "обр. \nсвязь", { 478, 565, 75, 50 }, 27, J::centredTop,
                 "two lines of 27 px need 54 px and the box is 50 high: the second line's box ends 4 px "
                 "below it (no ink does: its letters have no descenders)"),
        caption ("delay", 6, "микс", { 398, 565, 75, 30 }, 27, J::centredTop),
        buttonText ("delay tap button", 6, utf8 ("тык"), { 383, 400, 100, 100 }),
        // credits
        caption ("credits", 7, "Импульсы кабинетов были взяты \n из сих истоков:", { 300, 330, 250, 100 }, 18, J::centredTop),
        caption ("credits", 7, "Наша маленькая команда:\nХудожник", { 300, 440, 250, 100 }, 18, J::centredTop),
        caption ("credits", 7, "Разработчик", { 300, 503, 250, 100 }, 18, J::centredTop),
        caption ("credits", 7, "Засим откланиваемся и благодарствуем,\n за скачивание данного софта",
                 { 300, 560, 250, 100 }, 18, J::centredTop),
    };

    // The slot strip: upper captions bottom-aligned over the buttons, lower ones top-aligned below.
    const struct { int x; const char* upper; const char* lower; } slots[] = {
        { 20, "страж", "шумов" },           { 122, "тюнер", "" },           { 224, "", "лихо" },
        { 326, "еще более", "лютое лихо" }, { 428, "колонка", "из нави" }, { 530, "эмулятор", "светлицы" },
        { 633, "развдоение", "сущности" },  { 735, "инфо", "центр" },
    };
    for (const auto& s : slots)
    {
        if (*s.upper != 0)
            cases.push_back (caption ("slot strip", everyPage, s.upper, { s.x, 100, 102, 26 }, 22, J::centredBottom));
        if (*s.lower != 0)
            cases.push_back (caption ("slot strip", everyPage, s.lower, { s.x, 190, 102, 30 }, 22, J::centredTop));
    }
    return cases;
}

// Readouts at their longest values, and every other text a box can hold.
std::vector<TextCase> longestTexts()
{
    using J = juce::Justification;
    std::vector<TextCase> cases = {
        label ("panel gain readout", everyPage, utf8 ("200 %"), { 155, 25, 100, 25 }, 20, J::centredLeft),
        label ("preamp band readout", 3, utf8 ("950 - 2000 Hz"), { 155, 564, 110, 26 }, 23, J::centredTop),
        label ("power amp length", 4, utf8 ("длина\n4096\nсэмплов"), { 720, 480, 80, 60 }, 17, J::centredTop),
        label ("power amp low cut", 4, utf8 ("1000 Гц"), { 510, 600, 70, 20 }, 17, J::centredTop),
        label ("power amp high cut", 4, utf8 ("16000 Гц"), { 627, 600, 70, 20 }, 17, J::centredTop),
        label ("noise gate hold", 0, utf8 ("300 (мс)"), { 315, 590, 95, 50 }, 25, J::centredTop),
        label ("delay time", 6, utf8 ("2000 мс"), { 318, 590, 75, 30 }, 27, J::centredTop),
    };

    // Every line a refused file can leave on the power amp's page.
    for (const auto* reason : { "это не WAV", "он повреждён", "неподдерживаемая кодировка", "сэмпл не является числом",
                                "это не файл", "он не найден", "нет прав на чтение", "его не удалось прочитать",
                                "неподдерживаемая частота дискретизации" })
    {
        TextCase notice { "power amp refusal", 4, utf8 ("Файл не загружен: ") + utf8 (reason),
                          DrevanPowerAmp::refusalNoticeArea().toFloat(), DrevanPowerAmp::refusalNoticeFontHeight,
                          J::centred, 1, false, nullptr };
        cases.push_back (notice);
    }

    // The combo boxes' texts: a 100 x 23 box shows its text in a label 30 pixels narrower.
    for (const auto* item : { "Все каналы", "Моно->Стерео", "Вход 15", "Выход 15" })
        cases.push_back (label ("panel channel box", everyPage, utf8 (item), { 6, 26, 70, 21 }, 20, J::centredLeft));

    // Every cabinet button, plain and marked as chosen with the longest impulse length.
    for (const auto* name : { "Вий", "Бес", "Мара", "Лихо одноглазое", "Чернобогъ", "Горыныч", "Леший", "Навь",
                              "Злостная нечисть", "Болотный \n черт", "Вселенская тьма", "Без\nназвания" })
    {
        cases.push_back (buttonText ("cabinet button", 4, utf8 (name), { 0, 0, 90, 90 }));
        cases.push_back (buttonText ("cabinet button", 4, utf8 (name) + "\n" + utf8 ("(выбрано)") + "\n(4096)",
                                     { 0, 0, 90, 90 }));
    }

    // The tuner's six lines, its numbers written by juce::String as the readout writes them: the
    // highest frequency it can name (at 96 kHz), the widest deviation (half a semitone up there)
    // and the longest form a tiny deviation takes.
    auto tuner = [] (float frequency, double deviation)
    {
        const auto text = utf8 ("Частота\n") + juce::String (frequency) + utf8 (" Гц\nНота\nC#\nОшибка\n")
                          + juce::String (deviation) + utf8 (" Гц");
        return TextCase { "tuner readout", 1, text, { 350, 400, 150, 190 }, 27, J::centred, 1, false, nullptr };
    };
    cases.push_back (tuner (96000.0f * 10922.0f / 65536.0f, -436.98234567));
    cases.push_back (tuner (44100.0f * 10922.0f / 65536.0f, -1.2345678e-5));
    return cases;
}

// A page of the real chain, shown in a real editor, painted through the recorder.
struct RecordedPage
{
    std::vector<DrawnGlyph> glyphs;
    std::vector<TextCase> components; // the texts of the page's labels, boxes and buttons as they stand
};

void addComponentTexts (juce::Component& window, juce::Component& c, int page, std::vector<TextCase>& out)
{
    if (! c.isVisible())
        return;
    const auto inWindow = window.getLocalArea (&c, c.getLocalBounds());
    // What a viewport scrolls away is covered by the longest texts.
    auto inSight = inWindow;
    for (auto* p = c.getParentComponent(); p != nullptr && p != &window; p = p->getParentComponent())
        inSight = inSight.getIntersection (window.getLocalArea (p, p->getLocalBounds()));
    const bool wholeInSight = inSight == inWindow;
    const auto where = "component at " + inWindow.toString();
    if (auto* l = dynamic_cast<juce::Label*> (&c))
    {
        if (wholeInSight && l->getText().isNotEmpty())
            out.push_back (label (where, page, l->getText(), inWindow, l->getFont().getHeight(),
                                  l->getJustificationType(), l->getBorderSize()));
        return;
    }
    if (auto* link = dynamic_cast<juce::HyperlinkButton*> (&c))
    {
        if (! wholeInSight)
            return;
        TextCase t { where, page, link->getButtonText(), inWindow.reduced (1, 0).toFloat(), 0.0f,
                     link->getJustificationType(), 1, true, nullptr };
        out.push_back (t);
        return;
    }
    auto* button = dynamic_cast<juce::TextButton*> (&c);
    if (! inSight.isEmpty() && button != nullptr && button->getButtonText().isNotEmpty())
    {
        out.push_back (buttonText (where, page, button->getButtonText(), inWindow));
        out.back().partlyScrolledAway = ! wholeInSight;
    }
    for (auto* child : c.getChildren())
        addComponentTexts (window, *child, page, out);
}

std::map<int, RecordedPage> recordEveryPage()
{
    std::map<int, RecordedPage> pages;
    QuorvaneAudioProcessor processor;
    processor.prepareToPlay (44100.0, 512);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());

    // The power amp's page with the longest line a refused file leaves, among its other texts.
    auto& amp = dynamic_cast<DrevanPowerAmp&> (*processor.getModule (4));
    amp.readImpulseFile = [] (const juce::File&, const ImpulseFileReader::Limits&) {
        ImpulseFileReader::Result refused;
        refused.refusal = ImpulseFileReader::Refusal::rateOutOfRange;
        return refused;
    };
    amp.dropZone.filesDropped ({ "/nowhere/odd.wav" }, 10, 10);

    for (int slot = 0; slot < QuorvaneAudioProcessor::numSlots; ++slot)
    {
        processor.slotButtons[slot]->triggerClick();
        const bool shown = testing_support::pumpUntil ([&processor, slot] { return processor.currentSlot == slot; }, 2000);
        EXPECT_TRUE (shown) << "slot " << slot;
        testing_support::pumpMessageLoop (20); // the page's controls report their values back

        juce::Image image (juce::Image::ARGB, 860, 650, true);
        GlyphRecorder recorder (image);
        {
            juce::Graphics g (recorder);
            editor->paintEntireComponent (g, true);
        }
        auto& page = pages[slot];
        page.glyphs = recorder.glyphs;
        for (auto* child : editor->getChildren())
            addComponentTexts (*editor, *child, slot, page.components);
    }
    processor.editorBeingDeleted (editor.get());
    editor.reset();
    return pages;
}

bool onPage (const TextCase& c, int page)
{
    return c.page == everyPage || c.page == page;
}

bool pageIsBuilt (const RecordedPage& page)
{
    // A page that exists draws some text below the slot strip.
    return std::any_of (page.glyphs.begin(), page.glyphs.end(), [] (const DrawnGlyph& g) { return g.box.getY() > 230.0f; });
}

class CaptionFit : public testing::Test
{
protected:
    static void SetUpTestSuite() { recorded = new std::map<int, RecordedPage> (recordEveryPage()); }
    static void TearDownTestSuite()
    {
        delete recorded;
        recorded = nullptr;
    }
    static std::map<int, RecordedPage>* recorded;
};
std::map<int, RecordedPage>* CaptionFit::recorded = nullptr;

// Checks a case against what its page really drew (or its own layout where the page is not
// built); returns the glyphs it claims.
std::vector<DrawnGlyph> check (const TextCase& c, const RecordedPage& page, bool drawnByTheProgram, int shownPage)
{
    const auto glyphs = drawnByTheProgram ? findDrawn (c, page.glyphs) : layOut (c);
    if (glyphs.empty() && c.partlyScrolledAway)
        return {};
    const auto problem = glyphs.empty() ? juce::String ("not drawn as listed") : misfit (c, glyphs);
    const auto context = c.where + " \"" + c.text.replace ("\n", "\\n") + "\" on page " + juce::String (shownPage)
                         + (drawnByTheProgram ? " (as drawn)" : " (laid out)");
    if (c.knownException == nullptr)
        EXPECT_TRUE (problem.isEmpty()) << context << ": " << problem;
    else
        EXPECT_FALSE (problem.isEmpty()) << context << " fits now: take it off the exceptions";
    return glyphs;
}

TEST_F (CaptionFit, EveryTextOfEveryPageFitsItsBox)
{
    const auto painted = paintedCaptions();
    // Not a structured binding: clang 14 cannot capture one in the lambda below.
    for (const auto& entry : *recorded)
    {
        const auto slot = entry.first;
        const auto& page = entry.second;
        const bool built = pageIsBuilt (page);
        std::vector<const DrawnGlyph*> claimed;
        std::vector<std::pair<juce::String, juce::Rectangle<float>>> inkOfTexts;

        auto checkAll = [&] (const std::vector<TextCase>& cases, bool alwaysDrawn)
        {
            for (const auto& c : cases)
            {
                if (! onPage (c, slot))
                    continue;
                const bool drawn = alwaysDrawn || c.page == everyPage || built;
                const auto glyphs = check (c, page, drawn, slot);
                for (const auto& g : glyphs)
                    inkOfTexts.push_back ({ c.text, g.box.reduced (0.0f, g.fontHeight * 0.12f) });
                if (drawn)
                    for (const auto& g : glyphs)
                        for (const auto& d : page.glyphs)
                            if (d.box == g.box && d.character == g.character)
                                claimed.push_back (&d);
            }
        };
        checkAll (painted, false);
        checkAll (page.components, true);

        // Nothing on the page that the table does not know of.
        for (const auto& d : page.glyphs)
            EXPECT_TRUE (std::find (claimed.begin(), claimed.end(), &d) != claimed.end())
                << "page " << slot << " draws '" << juce::String::charToString (d.character) << "' at "
                << d.box.toString() << ", which no listed text accounts for";

        // No two texts on top of each other (glyph boxes trimmed to the letters' body).
        for (size_t i = 0; i < inkOfTexts.size(); ++i)
            for (size_t j = i + 1; j < inkOfTexts.size(); ++j)
            {
                const bool sameText = inkOfTexts[i].first == inkOfTexts[j].first;
                EXPECT_FALSE (! sameText && inkOfTexts[i].second.intersects (inkOfTexts[j].second))
                    << "page " << slot << ": \"" << inkOfTexts[i].first << "\" runs into \"" << inkOfTexts[j].first << "\"";
            }
    }
}

TEST_F (CaptionFit, ReadoutsAtTheirLongestAndEveryItemFit)
{
    const RecordedPage none;
    for (const auto& c : longestTexts())
        check (c, none, false, c.page);
}
} // namespace
