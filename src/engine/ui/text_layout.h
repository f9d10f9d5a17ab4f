// Text metrics and line layout for interface texts.
//
// Layout needs the width of runs of glyphs in the font that will draw them. The SDL back end puts
// an engine measuring with its TrueType fonts into the runtime's TextLayoutService; without one
// (unit tests, a pure headless run) a fixed advance per code point is used, so layouts — and with
// them link hit tests — are the same on every machine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace Engine {

class Runtime;

class TextLayoutEngine {
  public:
    virtual ~TextLayoutEngine() = default;
    // Horizontal advance of a UTF-8 run (no tags, no newlines), in canvas pixels.
    virtual float Advance(std::string_view utf8, float fontSize, bool bold) = 0;
    // Distance between the tops of two consecutive lines at line spacing 1.
    virtual float LineHeight(float fontSize, bool bold) = 0;
};

// Every code point advances 0.5 × fontSize (0.55 × when bold); lines are 1.2 × fontSize apart.
class FixedAdvanceLayout final : public TextLayoutEngine {
  public:
    float Advance(std::string_view utf8, float fontSize, bool bold) override;
    float LineHeight(float fontSize, bool bold) override;
};

// The per-runtime slot: `rt.Get<TextLayoutService>().SetEngine(...)`.
class TextLayoutService {
  public:
    void SetEngine(std::unique_ptr<TextLayoutEngine> engine);
    TextLayoutEngine& engine() { return engine_ ? *engine_ : fallback_; }
    // Bumped whenever the engine changes, so cached layouts know to redo themselves.
    std::uint32_t generation() const { return generation_; }

  private:
    std::unique_ptr<TextLayoutEngine> engine_;
    FixedAdvanceLayout fallback_;
    std::uint32_t generation_ = 1;
};

// Number of code points in a UTF-8 string (a broken sequence counts one per stray byte).
std::size_t CodePointCount(std::string_view utf8);

// ---- rich text ----

// One stretch of text with the same look. Tags understood: <color=#rrggbb>, <color=#rrggbbaa>,
// </color>, <b>, </b>, <i>, </i>, <size=N>, </size>, <link="id"> (or <link=id>), </link>.
// Anything else that looks like a tag — unknown names, a bad colour, a closing tag with nothing
// open — is kept as visible text, so a typo in a designer string shows rather than vanishing.
struct RichSpan {
    std::string text;
    Color color;
    bool hasColor = false;  // a <color> tag set `color`; otherwise the Text's own colour applies
    bool bold = false;
    float size = 0;  // 0: the Text's font size
    int link = -1;   // index into the link ids, or -1
};
void ParseRichText(std::string_view source, bool bold, std::vector<RichSpan>& spans,
                   std::vector<std::string>& linkIds);

// "#rrggbb" or "#rrggbbaa" (case-insensitive); false for anything else.
bool ParseHexColor(std::string_view text, Color& out);

// ---- laid-out text, for the renderer and the link hit test ----

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A piece of one line. Positions are relative to the top-left corner of the Text's rectangle, y
// pointing down, in canvas pixels before the element's scale and rotation; `y` is the top of the
// line box and `height` its height.
struct TextRun {
    std::string text;
    Color color;  // final colour, before group alpha
    bool bold = false;
    float fontSize = 0;
    float x = 0, y = 0, width = 0, height = 0;
    int link = -1;
};

struct TextLayout {
    std::vector<TextRun> runs;
    std::vector<std::string> linkIds;
    float width = 0, height = 0;  // extent of the laid-out lines
};

struct TextLayoutInput {
    std::string_view text;
    float fontSize = 36;
    Color color = Color::White();
    bool bold = false;
    bool richText = true;
    bool wrap = true;  // break lines at the box width (at spaces, or inside a word too long)
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Vec2 boxSize{0, 0};
};
void LayoutText(TextLayoutEngine& engine, const TextLayoutInput& in, TextLayout& out);

}  // namespace Engine
