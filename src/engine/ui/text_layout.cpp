/*
 * Turns a tagged UTF-8 string into positioned runs of equal look. LayoutText has ParseRichText cut
 * the source into spans, splits these into words, spaces and newlines, measures them through the
 * engine, fills lines and finally aligns them, merging neighbours into runs. Pieces hold views
 * into the spans' strings, so the spans must stay untouched until the runs have copied their text.
 * Replacing the service's engine raises its generation, by which cached layouts notice that their
 * widths are out of date.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace Engine {

namespace {

// Bytes in the UTF-8 sequence starting at s[i]; a stray or cut-short byte counts as one.
std::size_t SequenceLength(std::string_view s, std::size_t i) {
    // The lead byte's high bits give the length: 0xE2 >> 4 is 0xE, so three bytes are expected.
    // The bytes after it must be continuation bytes, or the lead counts alone. The result is at
    // least 1, so loops stepping by it move forward.
    auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80           ? 1
                    : (b >> 5) == 0x6  ? 2
                    : (b >> 4) == 0xE  ? 3
                    : (b >> 3) == 0x1E ? 4
                                       : 1;
    if (i + n > s.size()) return 1;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

}  // namespace

float FixedAdvanceLayout::Advance(std::string_view utf8, float fontSize, bool bold) {
    return static_cast<float>(CodePointCount(utf8)) * fontSize * (bold ? 0.55f : 0.5f);
}

float FixedAdvanceLayout::LineHeight(float fontSize, bool /*bold*/) {
    return fontSize * 1.2f;
}

void TextLayoutService::SetEngine(std::unique_ptr<TextLayoutEngine> engine) {
    engine_ = std::move(engine);
    ++generation_;
}

std::size_t CodePointCount(std::string_view utf8) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size(); i += SequenceLength(utf8, i))
        ++n;
    return n;
}

bool ParseHexColor(std::string_view text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    float c[4] = {1, 1, 1, 1};
    // Seven characters give k = 0 to 2 and leave alpha at 1; nine fill it too. "#ff8000" becomes
    // 1, 128 / 255 and 0. The output is written only after all digits have passed.
    for (std::size_t k = 0; k * 2 + 1 < text.size(); ++k) {
        int hi = HexDigit(text[1 + 2 * k]), lo = HexDigit(text[2 + 2 * k]);
        if (hi < 0 || lo < 0) return false;
        c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

void ParseRichText(std::string_view src, bool bold, std::vector<RichSpan>& spans,
                   std::vector<std::string>& linkIds) {
    spans.clear();
    linkIds.clear();
    std::vector<Color> colors;
    std::vector<float> sizes;
    std::vector<int> links;
    // Each attribute nests on its own, so a closing tag returns to the enclosing value and tags of
    // different kinds may overlap. Bold carries no value, so a depth is enough.
    int boldDepth = 0;
    std::string pending;

    auto flush = [&] {
        // The gathered text takes the state in force now, so a tag must flush before it changes a
        // stack or the depth. Adjacent tags leave nothing pending and make no empty span.
        if (pending.empty()) return;
        RichSpan s;
        s.text = std::move(pending);
        pending.clear();
        s.hasColor = !colors.empty();
        if (s.hasColor) s.color = colors.back();
        s.bold = bold || boldDepth > 0;
        s.size = sizes.empty() ? 0 : sizes.back();
        s.link = links.empty() ? -1 : links.back();
        spans.push_back(std::move(s));
    };
    // Applies a tag; false when it is not one we understand (it then stays visible as text).
    auto apply = [&](std::string_view tag) -> bool {
        auto valueOf = [&](std::string_view name) -> std::optional<std::string_view> {
            if (tag.size() > name.size() + 1 && tag.substr(0, name.size()) == name &&
                tag[name.size()] == '=')
                return Unquote(tag.substr(name.size() + 1));
            return std::nullopt;
        };
        if (auto v = valueOf("color")) {
            Color c;
            if (!ParseHexColor(*v, c)) return false;
            flush();
            colors.push_back(c);
            return true;
        }
        if (auto v = valueOf("size")) {
            float size = 0;
            auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), size);
            // The number must use up the whole value, so "12px" is refused; !(size > 0) turns away
            // zero, negatives and NaN.
            if (ec != std::errc() || p != v->data() + v->size() || !(size > 0)) return false;
            flush();
            sizes.push_back(size);
            return true;
        }
        if (auto v = valueOf("link")) {
            flush();
            linkIds.emplace_back(*v);
            links.push_back(static_cast<int>(linkIds.size()) - 1);
            return true;
        }
        auto pop = [&](auto& stack) {
            if (stack.empty()) return false;
            flush();
            stack.pop_back();
            return true;
        };
        if (tag == "/color") return pop(colors);
        if (tag == "/size") return pop(sizes);
        if (tag == "/link") return pop(links);
        if (tag == "b") {
            flush();
            ++boldDepth;
            return true;
        }
        if (tag == "/b") {
            if (boldDepth == 0) return false;
            flush();
            --boldDepth;
            return true;
        }
        // Italics are accepted and drawn upright: the interface font has no italic face.
        return tag == "i" || tag == "/i";
    };

    std::size_t i = 0;
    while (i < src.size()) {
        if (src[i] == '<') {
            // A '<' with another '<' before the next '>' stays as text, so a stray one does not
            // swallow the tag after it.
            std::size_t close = src.find('>', i + 1);
            std::size_t nextOpen = src.find('<', i + 1);
            if (close != std::string_view::npos &&
                (nextOpen == std::string_view::npos || close < nextOpen) &&
                apply(src.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        pending += src[i];
        ++i;
    }
    flush();
}

namespace {

struct Piece {
    std::string_view text;
    int span = 0;
    float width = 0;
    enum Kind { Word, Space, Newline } kind = Word;
};

struct PlacedPiece {
    std::string_view text;
    int span;
    float x, width;
};

struct Line {
    std::vector<PlacedPiece> pieces;
    float width = 0;  // without trailing spaces
    float height = 0;
};

}  // namespace

void LayoutText(TextLayoutEngine& engine, const TextLayoutInput& in, TextLayout& out) {
    out.runs.clear();
    out.linkIds.clear();
    out.width = out.height = 0;

    std::vector<RichSpan> spans;
    if (in.richText) {
        ParseRichText(in.text, in.bold, spans, out.linkIds);
    } else if (!in.text.empty()) {
        spans.push_back({std::string(in.text), in.color, false, in.bold, 0, -1});
    }
    auto sizeOf = [&](const RichSpan& s) { return s.size > 0 ? s.size : in.fontSize; };
    auto measure = [&](std::string_view t, int span) {
        return engine.Advance(t, sizeOf(spans[span]), spans[span].bold);
    };

    // Split into words, spaces and newlines; a word may run across spans.
    std::vector<Piece> pieces;
    for (int si = 0; si < static_cast<int>(spans.size()); ++si) {
        std::string_view t = spans[si].text;
        std::size_t i = 0;
        while (i < t.size()) {
            if (t[i] == '\n') {
                pieces.push_back({t.substr(i, 1), si, 0, Piece::Newline});
                ++i;
                continue;
            }
            bool space = t[i] == ' ';
            std::size_t j = i;
            while (j < t.size() && t[j] != '\n' && (t[j] == ' ') == space)
                ++j;
            pieces.push_back({t.substr(i, j - i), si, 0, space ? Piece::Space : Piece::Word});
            i = j;
        }
    }
    for (auto& p : pieces)
        if (p.kind != Piece::Newline) p.width = measure(p.text, p.span);

    const float boxW = in.boxSize.x;
    const bool wrap = in.wrap && boxW > 0;
    // One line exists from the start, so an empty text still has the height of a line.
    std::vector<Line> lines(1);
    float x = 0;
    auto newLine = [&] {
        lines.emplace_back();
        x = 0;
    };
    auto place = [&](std::string_view text, int span, float width, bool isSpace) {
        lines.back().pieces.push_back({text, span, x, width});
        x += width;
        // Trailing spaces advance x but not the width, so they do not shift centred or
        // right-aligned lines.
        if (!isSpace) lines.back().width = x;
    };

    for (std::size_t k = 0; k < pieces.size();) {
        const Piece& p = pieces[k];
        if (p.kind == Piece::Newline) {
            newLine();
            ++k;
            continue;
        }
        // A space does not start a new line by itself; one that passes the edge hangs there and
        // the next word wraps.
        if (p.kind == Piece::Space) {
            // Spaces at the start of a wrapped line are dropped; elsewhere they take room.
            if (!(wrap && x == 0 && lines.size() > 1 && k > 0 &&
                  pieces[k - 1].kind != Piece::Newline))
                place(p.text, p.span, p.width, true);
            ++k;
            continue;
        }
        // A whole word: consecutive word pieces.
        std::size_t end = k;
        // Parts of a word split by tags are summed, so a colour change inside a word gives no
        // break point.
        float wordW = 0;
        while (end < pieces.size() && pieces[end].kind == Piece::Word)
            wordW += pieces[end++].width;
        // In a box 100 wide at 10 per code point, "hello world" has x = 60 after the space; 60 +
        // 50 > 100 moves "world" down. The x > 0 test keeps a word already at the line start from
        // leaving an empty line above it.
        if (wrap && x > 0 && x + wordW > boxW) newLine();
        if (wrap && wordW > boxW) {
            // Longer than the box: break inside the word, code point by code point.
            for (std::size_t q = k; q < end; ++q) {
                std::string_view t = pieces[q].text;
                std::size_t start = 0;
                while (start < t.size()) {
                    // Finds the longest prefix that fits, measuring it whole each time since
                    // advances in a font need not add up. Twelve code points of 10 in a box of 50
                    // make lines of 5, 5 and 2.
                    std::size_t len = 0, fit = 0;
                    float fitW = 0;
                    while (start + len < t.size()) {
                        std::size_t n = SequenceLength(t, start + len);
                        float w = measure(t.substr(start, len + n), pieces[q].span);
                        // At the line start the first code point is taken even when too wide;
                        // otherwise the loop would never end in a very narrow box.
                        if (x + w > boxW && (x > 0 || len > 0)) break;
                        len += n;
                        fit = len;
                        fitW = w;
                    }
                    // Reached only when an earlier span of the same word has filled the line; the
                    // retry starts at x = 0 and takes at least one code point.
                    if (fit == 0) {
                        newLine();
                        continue;
                    }
                    place(t.substr(start, fit), pieces[q].span, fitW, false);
                    start += fit;
                    if (start < t.size()) newLine();
                }
            }
        } else {
            for (std::size_t q = k; q < end; ++q)
                place(pieces[q].text, pieces[q].span, pieces[q].width, false);
        }
        k = end;
    }

    // Line heights, then alignment.
    float total = 0;
    for (auto& line : lines) {
        // The Text's own size sets the minimum, so blank lines keep their height; a taller span
        // raises it.
        float h = engine.LineHeight(in.fontSize, in.bold);
        for (auto& p : line.pieces)
            h = std::max(h, engine.LineHeight(sizeOf(spans[p.span]), spans[p.span].bold));
        line.height = h * in.lineSpacing;
        total += line.height;
        out.width = std::max(out.width, line.width);
    }
    out.height = total;

    // Relies on the order of TextAnchor: MiddleRight is 5, so col is 5 % 3 = 2 and row is 5 / 3 =
    // 1.
    int col = static_cast<int>(in.alignment) % 3, row = static_cast<int>(in.alignment) / 3;
    float y = (in.boxSize.y - total) * (row == 0 ? 0.0f : row == 1 ? 0.5f : 1.0f);
    for (auto& line : lines) {
        float dx = (in.boxSize.x - line.width) * (col == 0 ? 0.0f : col == 1 ? 0.5f : 1.0f);
        for (auto& p : line.pieces) {
            const RichSpan& s = spans[p.span];
            // A tag's alpha is multiplied by the Text's, so fading the Text fades its coloured
            // words too.
            Color c = s.hasColor ? Color(s.color.r, s.color.g, s.color.b, s.color.a * in.color.a)
                                 : in.color;
            // Merge with the previous run when the look and the link are the same.
            if (!out.runs.empty()) {
                TextRun& last = out.runs.back();
                // Words and spaces of one look join, so a plain line becomes one run and a link of
                // several words one hit area per line, gaps included.
                if (last.y == y && last.link == s.link && last.bold == s.bold &&
                    last.fontSize == sizeOf(s) && last.color == c &&
                    std::fabs(last.x + last.width - (dx + p.x)) < 1e-3f) {
                    last.text.append(p.text);
                    last.width += p.width;
                    continue;
                }
            }
            out.runs.push_back({std::string(p.text), c, s.bold, sizeOf(s), dx + p.x, y, p.width,
                                line.height, s.link});
        }
        y += line.height;
    }
}

}  // namespace Engine
