/*
 * Finds the font files, opens fonts on demand and measures text from unhinted advances plus pair
 * kerning. FindFontFiles settles the paths once, when a FontCache is built; while an error is
 * recorded, Font and Metrics return null. TextCache sets up one PairKerning per weight the first
 * time Kerns finds a metrics font, and Kerning then scales its values to the size drawn.
 * UnhintedAdvance walks text with the same decoder and the same kind of kerning, so measured and
 * drawn widths agree.
 */
#include "app/render/text_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/nrbf/utf8.h"

namespace Ostmere::App {

namespace {
constexpr const char* kDebianRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDebianBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr char32_t kReplacement = 0xFFFD;

// Asks fontconfig for a file; empty when fc-match is absent or answers with something else
// (fontconfig happily substitutes another family, which would change every layout).
std::string FcMatch(const char* pattern, const char* mustContain) {
    // fmt turns the doubled braces into single ones, so fc-match receives its own %{file} format.
    std::string cmd = fmt::format("fc-match -f '%{{file}}' '{}' 2>/dev/null", pattern);
    std::FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {};
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p))
        out += buf;
    pclose(p);
    std::error_code ec;
    // The format prints no newline, so out is the bare path and can be looked up as it stands.
    // With ec a failed lookup counts as absent instead of throwing.
    if (out.find(mustContain) == std::string::npos || !std::filesystem::exists(out, ec)) return {};
    return out;
}
}  // namespace

FontFiles FindFontFiles(const DisplayFontSearch& display) {
    FontFiles f;
    std::error_code ec;
    f.regular = FcMatch("DejaVu Sans:style=Book", "DejaVuSans.ttf");
    if (f.regular.empty() && std::filesystem::exists(kDebianRegular, ec))
        f.regular = kDebianRegular;
    if (!display.pattern.empty())
        f.bold = FcMatch(display.pattern.c_str(), display.fileName.c_str());
    if (f.bold.empty() && !display.path.empty() && std::filesystem::exists(display.path, ec))
        f.bold = display.path;
    // Has to be settled before the fallback fills bold; afterwards a non-empty path no longer
    // tells which face was found.
    f.boldIsDisplay = !f.bold.empty();
    if (!f.boldIsDisplay) {
        // A plainer look, nothing worse: every text still shows, in the body face's bold.
        Engine::LogInfo(
            "font: display face {} not found; titles and numbers use DejaVu Sans Bold (install "
            "fonts-quicksand for the rounded face)",
            display.fileName);
        f.bold = FcMatch("DejaVu Sans:style=Bold", "DejaVuSans-Bold.ttf");
        if (f.bold.empty() && std::filesystem::exists(kDebianBold, ec)) f.bold = kDebianBold;
    }
    // Just a missing regular face is an error. When error comes back empty, both paths are set, so
    // callers need no further check.
    if (f.regular.empty()) {
        f.error = fmt::format(
            "font DejaVu Sans not found (asked fontconfig, then looked for {}); install the "
            "fonts-dejavu-core package",
            kDebianRegular);
    } else if (f.bold.empty()) {
        f.bold = f.regular;  // bold texts lose their weight, nothing else
        Engine::LogWarning("font: DejaVu Sans Bold not found (looked for {}); using regular",
                           kDebianBold);
    }
    return f;
}

// error_ copies from files_, which works because files_ is declared, and so initialised, first.
FontCache::FontCache() : files_(FindFontFiles()), error_(files_.error) {
    if (!error_.empty()) Engine::LogError("{}", error_);
}

int FontCache::ClampPx(float px) {
    // Written as a negated comparison so that NaN also ends up at 4 and does not reach lround.
    // 17.5 gives 18, 600 gives 512.
    if (!(px > 4)) return 4;
    if (px > 512) return 512;
    return static_cast<int>(std::lround(px));
}

TTF_Font* FontCache::Font(int px, bool bold, int outlinePx) {
    if (!ok()) return nullptr;
    px = ClampPx(static_cast<float>(px));
    // The key is built after clamping, so requests for 600 and 512 share one font.
    auto key = std::make_tuple(px, bold, outlinePx);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.get();
    const std::string& file = bold ? files_.bold : files_.regular;
    FontPtr f(TTF_OpenFont(file.c_str(), px));
    if (!f) {
        // Recording the error makes ok() false, so later calls return null at once and the message
        // is logged a single time.
        error_ = fmt::format("font {} does not open: {}", file, TTF_GetError());
        Engine::LogError("{}", error_);
        return nullptr;
    }
    TTF_SetFontHinting(f.get(), TTF_HINTING_LIGHT);
    // The outline is a setting of the font object itself, which is why its width is part of the
    // key.
    if (outlinePx > 0) TTF_SetFontOutline(f.get(), outlinePx);
    // The map keeps ownership; the pointer stays good as long as the cache, since map nodes do not
    // move and entries are not erased.
    return fonts_.emplace(key, std::move(f)).first->second.get();
}

TTF_Font* FontCache::Metrics(bool bold) {
    if (!ok()) return nullptr;
    FontPtr& f = metrics_[bold ? 1 : 0];
    if (!f) {
        const std::string& file = bold ? files_.bold : files_.regular;
        f.reset(TTF_OpenFont(file.c_str(), kMetricsPx));
        if (!f) return nullptr;
        TTF_SetFontHinting(f.get(), TTF_HINTING_NONE);
    }
    return f.get();
}

// Both paths move i on by at least one byte, so a loop up to size() ends even on broken text.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    char32_t cp = 0;
    const std::size_t len = Engine::Nrbf::Utf8::DecodeOne(
        reinterpret_cast<const std::uint8_t*>(s.data()) + i, s.size() - i, cp);
    if (len == 0) {  // a broken byte stands for itself, and the rest of the text still shows
        ++i;
        return kReplacement;
    }
    i += len;
    return cp;
}

int TextCache::FontHeight(int px, bool bold) {
    px = std::clamp(px, 4, GlyphCache::kMaxPx);
    // The clamp above keeps this index inside the table. Zero means not yet measured, so without a
    // font the next call tries again.
    int& h = heights_[bold ? 1 : 0][static_cast<std::size_t>(px)];
    if (h == 0)
        if (TTF_Font* f = fonts_.Font(px, bold)) h = TTF_FontHeight(f);
    return h;
}

void PairKerning::Reset(TTF_Font* metrics) {
    metrics_ = metrics;
    shaped_.clear();
    mode_ = Mode::None;
    if (!metrics) return;
    // "AV" is kerned in every Latin font that kerns at all: measured narrower than its two
    // letters means TTF_SizeUTF8 kerns.
    const char32_t av[2] = {'A', 'V'};
    // The slack of two pixels keeps rounding from passing for kerning: with letters 1400 wide
    // each, a pair of 2798 counts as unkerned and 2797 as kerned.
    if (Width(av, 2) >= Width(av, 1) + Width(av + 1, 1) - 2) return;
    // The pair did measure narrower, so if the table has nothing for it, shaping must have done
    // it.
    mode_ = TTF_GetFontKerningSizeGlyphs32(metrics, 'A', 'V') < 0 ? Mode::Table : Mode::Shaped;
    if (mode_ != Mode::Shaped) return;
    // What shaping a pair takes off (or adds to) its two letters measured alone.
    std::vector<int> alone(kSpan);
    for (std::size_t i = 0; i < kSpan; ++i) {
        const char32_t c = kFirst + static_cast<char32_t>(i);
        alone[i] = Width(&c, 1);
    }
    shaped_.assign(kSpan * kSpan, 0);
    for (std::size_t l = 0; l < kSpan; ++l)
        for (std::size_t r = 0; r < kSpan; ++r) {
            const char32_t pair[2] = {kFirst + static_cast<char32_t>(l),
                                      kFirst + static_cast<char32_t>(r)};
            // Left major: 'A' is row 33 and 'V' column 54, so their pair sits at 33 * 95 + 54 =
            // 3189. Negative values pull the letters together.
            shaped_[l * kSpan + r] = Width(pair, 2) - alone[l] - alone[r];
        }
}

// Encodes the code points as UTF-8 for SDL_ttf. Callers pass at most two, so eight bytes and the
// terminator fit the buffer. A failed measurement counts as width 0.
int PairKerning::Width(const char32_t* cps, int n) {
    char buf[16];
    std::size_t len = 0;
    for (int i = 0; i < n; ++i) {
        const char32_t c = cps[i];
        if (c < 0x80) {
            buf[len++] = static_cast<char>(c);
        } else if (c < 0x800) {
            // U+00E9 becomes 0xC3 0xA9: the top bits go into the lead byte, the low six into the
            // continuation byte.
            buf[len++] = static_cast<char>(0xC0 | (c >> 6));
            buf[len++] = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            buf[len++] = static_cast<char>(0xE0 | (c >> 12));
            buf[len++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            buf[len++] = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            buf[len++] = static_cast<char>(0xF0 | (c >> 18));
            buf[len++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            buf[len++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            buf[len++] = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    buf[len] = 0;
    int w = 0, h = 0;
    return TTF_SizeUTF8(metrics_, buf, &w, &h) == 0 ? w : 0;
}

int PairKerning::Get(char32_t left, char32_t right) {
    switch (mode_) {
        case Mode::None:
            return 0;
        case Mode::Table:
            return TTF_GetFontKerningSizeGlyphs32(metrics_, left, right);
        case Mode::Shaped:
            break;
    }
    // Keeps the index inside the table.
    if (left < kFirst || left > kLast || right < kFirst || right > kLast) return 0;
    return shaped_[(left - kFirst) * kSpan + (right - kFirst)];
}

float UnhintedAdvance(TTF_Font* metrics, std::string_view utf8, PairKerning* kern) {
    int total = 0;
    char32_t prev = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, i);
        int minx, maxx, miny, maxy, adv = 0;
        // A code point without metrics adds no width but still becomes the left half of the next
        // pair.
        if (TTF_GlyphMetrics32(metrics, cp, &minx, &maxx, &miny, &maxy, &adv) == 0) total += adv;
        if (kern && kern->kerns() && prev != 0) total += kern->Get(prev, cp);
        prev = cp;
    }
    return static_cast<float>(total);
}

bool TextCache::Kerns(bool bold) {
    int& known = kerns_[bold ? 1 : 0];
    if (known < 0) {
        TTF_Font* m = fonts_.Metrics(bold);
        // Leaves known at -1, so the font is asked for again next time.
        if (!m) return false;
        pairs_[bold ? 1 : 0].Reset(m);
        known = pairs_[bold ? 1 : 0].kerns() ? 1 : 0;
    }
    return known == 1;
}

// Call after Kerns has returned true for the weight. A pair of -128 at 2048 pixels moves the pen
// by -2 at 32.
float TextCache::Kerning(bool bold, char32_t left, char32_t right, int px) {
    return static_cast<float>(pairs_[bold ? 1 : 0].Get(left, right)) * static_cast<float>(px) /
           FontCache::kMetricsPx;
}

}  // namespace Ostmere::App
