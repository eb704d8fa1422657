// Font baking and text layout with stb_truetype; libstb holds its implementation.
#include "engine/ui/font_atlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace cf {

namespace {

// Em sizes of the bakes, pixels: small windows, then labels of the HUD and panels,
// then titles and the countdown. Thin stems vanish when a bake is shrunk much.
constexpr float kBakeSizes[] = {16.0f, 34.0f, 100.0f};
// Empty texels round each glyph, so the smaller mipmap levels do not blend neighbours.
constexpr int kPadding = 4;
// Atlas sizes tried in turn, width x height: the smallest the bakes fit in is
// kept (at every window size they fill some 1.8 M texels, so the middle one).
struct AtlasSize {
    int width, height;
};
constexpr AtlasSize kAtlasSizes[] = {{1024, 1024}, {2048, 1024}, {2048, 2048}};

// Printable ASCII, Latin-1, and the punctuation and arrows menus tend to use; sorted.
const std::vector<int>& codepoints() {
    // The list is built once, on the first call. Its order matters twice: glyphIndex()
    // binary-searches it, and each bake stores its glyphs in the same order, so a position here is
    // also an index into Bake::glyphs. A new code point has to go in at its sorted place.
    static const std::vector<int> list = [] {
        std::vector<int> out;
        for (int c = 32; c <= 126; ++c) out.push_back(c);
        for (int c = 160; c <= 255; ++c) out.push_back(c);
        for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x2190, 0x2191, 0x2192, 0x2193,
                      0x2605, 0x2713})
            out.push_back(c);
        return out;
    }();
    return list;
}

// Decodes UTF-8; a malformed sequence gives U+FFFD and resynchronises on the next byte.
std::vector<std::uint32_t> decodeUtf8(std::string_view text) {
    std::vector<std::uint32_t> out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        std::uint32_t cp = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The whole sequence must lie inside the text before any continuation byte is read. For
        // "é" (C3 A9) extra is 1 and the lead leaves 3; then 3 << 6 | 0x29 gives 0xE9.
        bool ok = i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so a character after a cut-off sequence is kept: C3
            // 41 gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

bool readFile(const std::filesystem::path& path, std::vector<unsigned char>& data) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file counts as unreadable, so bake() is never handed an empty buffer to parse.
    return !data.empty();
}

}  // namespace

// Held through a unique_ptr so that info's pointer into data stays valid when bake() hands the
// object over to font_.
struct FontAtlas::Font {
    std::vector<unsigned char> data;  // stbtt_fontinfo points into it
    stbtt_fontinfo info{};
    float unitScale = 0.0f;  // font units to pixels at an em of one pixel
};

std::vector<std::filesystem::path> FontAtlas::defaultFontPaths() {
    std::vector<std::filesystem::path> paths;
    if (const char* chosen = std::getenv("CF_FONT"); chosen && *chosen) paths.emplace_back(chosen);
    // The name is the outer loop, so every folder is tried for the regular face before the bold
    // one is considered anywhere.
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
        for (const char* dir : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
                                "/usr/local/share/fonts", "/usr/share/fonts/truetype"})
            paths.push_back(std::filesystem::path(dir) / name);
    return paths;
}

FontAtlas::FontAtlas(const std::vector<std::filesystem::path>& candidates) {
    for (const auto& candidate : candidates) {
        std::vector<unsigned char> data;
        if (!readFile(candidate, data)) continue;
        // bake() changes no member unless it succeeds, so a size that is too small leaves nothing
        // behind for the next try. A file that is no font fails at all three sizes and the next
        // candidate follows; error_ is set only once every candidate has failed.
        for (const AtlasSize size : kAtlasSizes)
            if (bake(data, size.width, size.height)) break;
        if (loaded()) {
            path_ = candidate;
            return;
        }
    }
    error_ = "font: no readable DejaVu Sans among";
    for (const auto& candidate : candidates) error_ += " " + candidate.string();
    if (candidates.empty()) error_ += " (no paths)";
    error_ += "; labels are not drawn";
}

// Defined here because destroying the unique_ptr needs the complete Font, which the header only
// declares.
FontAtlas::~FontAtlas() = default;

bool FontAtlas::bake(const std::vector<unsigned char>& data, int width, int height) {
    auto font = std::make_unique<Font>();
    // The bytes are copied first and stbtt_InitFont is given the copy, since info keeps pointing
    // at them for the kerning lookups made long after the caller's buffer is gone.
    font->data = data;
    const int offset = stbtt_GetFontOffsetForIndex(font->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->info, font->data.data(), offset)) return false;

    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, pixels.data(), width, height, 0, kPadding, nullptr)) return false;
    // A copy, because stbtt_pack_range takes a pointer to non-const ints.
    std::vector<int> list = codepoints();
    std::vector<Bake> bakes;
    bool packed = true;
    for (float em : kBakeSizes) {
        std::vector<stbtt_packedchar> chars(list.size());
        stbtt_pack_range range{};
        // STBTT_POINT_SIZE makes stb read the number as an em size; a plain positive number would
        // mean the height from ascent to descent, and the scales worked out in layout() would be
        // off.
        range.font_size = STBTT_POINT_SIZE(em);
        range.array_of_unicode_codepoints = list.data();
        range.num_chars = static_cast<int>(list.size());
        range.chardata_for_range = chars.data();
        if (!stbtt_PackFontRanges(&pack, font->data.data(), 0, &range, 1)) {
            // Leaves the loop rather than the function, so that stbtt_PackEnd still frees the
            // packer's memory.
            packed = false;
            break;
        }
        Bake bake{em, {}};
        for (const stbtt_packedchar& c : chars)
            bake.glyphs.push_back({c.x0, c.y0, c.x1, c.y1, c.xoff, c.yoff, c.xoff2, c.yoff2, c.xadvance});
        bakes.push_back(std::move(bake));
    }
    stbtt_PackEnd(&pack);
    if (!packed) return false;

    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&font->info, &ascent, &descent, &lineGap);
    font->unitScale = stbtt_ScaleForMappingEmToPixels(&font->info, 1.0f);
    ascent_ = static_cast<float>(ascent) * font->unitScale;
    descent_ = static_cast<float>(descent) * font->unitScale;
    lineGap_ = static_cast<float>(lineGap) * font->unitScale;
    width_ = width;
    height_ = height;
    // The smaller levels are made from pixels before the next line moves it away. A non-empty
    // pixels_ is what loaded() reports, so it is filled only here, after everything that can fail.
    smallerLevels_ = mipChain(pixels, width, height);
    pixels_ = std::move(pixels);
    bakes_ = std::move(bakes);
    font_ = std::move(font);
    return true;
}

int FontAtlas::glyphIndex(std::uint32_t codepoint) const {
    const auto& list = codepoints();
    const auto it = std::lower_bound(list.begin(), list.end(), static_cast<int>(codepoint));
    if (it == list.end() || *it != static_cast<int>(codepoint)) return -1;
    return static_cast<int>(it - list.begin());
}

// Picks the first bake of at least 85% of the wanted size, relying on smallest-first order. At 18
// pixels the limit is 15.3 and the 16 bake is enlarged a little; at 20 it is 17, so the 34 bake is
// shrunk; at 150 none reaches 127.5 and the largest is stretched. Needs a loaded font, as bakes_
// is otherwise empty.
const FontAtlas::Bake& FontAtlas::bakeFor(float emPixels) const {
    // Shrinking a bake (through its mipmaps) keeps edges crisp; enlarging much blurs them.
    for (const Bake& bake : bakes_)
        if (bake.emPixels >= emPixels * 0.85f) return bake;
    return bakes_.back();
}

float FontAtlas::lineHeight(float emPixels) const { return (ascent_ - descent_ + lineGap_) * emPixels; }

// The glyph's own advance is in bake pixels and needs only scale, while kerning comes in font
// units and is first brought to bake pixels by unitScale and the bake's em. A next of 0 means no
// neighbour to kern with.
float FontAtlas::advance(const Bake& bake, float scale, int glyph, std::uint32_t codepoint, std::uint32_t next) const {
    float width = bake.glyphs[static_cast<std::size_t>(glyph)].advance * scale;
    if (next != 0) {
        const int kern =
            stbtt_GetCodepointKernAdvance(&font_->info, static_cast<int>(codepoint), static_cast<int>(next));
        width += static_cast<float>(kern) * font_->unitScale * bake.emPixels * scale;
    }
    return width;
}

FontAtlas::Layout FontAtlas::layout(std::string_view utf8, float emPixels, Rect box, Label::Align align) const {
    Layout result;
    if (!loaded() || emPixels <= 0.0f || utf8.empty()) return result;
    const Bake& bake = bakeFor(emPixels);
    const float scale = emPixels / bake.emPixels;
    const int fallback = glyphIndex('?');

    std::vector<std::uint32_t> text = decodeUtf8(utf8);
    std::vector<int> glyphs(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\t') text[i] = ' ';
        const int g = glyphIndex(text[i]);
        // A newline gets -1, which must never index the glyphs; the line ranges built below leave
        // every newline out.
        glyphs[i] = text[i] == '\n' ? -1 : (g >= 0 ? g : fallback);
        // The text is changed along with the glyph so that kerning is looked up for the '?' that
        // is drawn.
        if (text[i] != '\n' && g < 0) text[i] = '?';
    }
    // Measuring, trimming and drawing all go through this one function, so a line's stored width
    // matches the distance the pen travels over it.
    const auto widthOf = [&](std::size_t i) {
        const std::uint32_t next = i + 1 < text.size() && text[i + 1] != '\n' ? text[i + 1] : 0;
        return advance(bake, scale, glyphs[i], text[i], next);
    };

    // Lines as [begin, end) ranges of `text`, trailing spaces left out.
    struct Line {
        std::size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    const float maxWidth = std::max(box.size().x, 0.0f);
    std::size_t i = 0;
    while (i <= text.size()) {
        std::size_t lineBegin = i;
        float width = 0.0f;
        std::size_t lastBreak = lineBegin;  // end of the last whole word on the line
        float widthAtBreak = 0.0f;
        bool wrapped = false;
        while (i < text.size() && text[i] != '\n') {
            const float w = widthOf(i);
            const bool space = text[i] == ' ';
            // A space never causes a wrap; it may hang over the edge and is trimmed later.
            // Requiring i > lineBegin puts at least one character on each line, so the loop moves
            // on even in a box of zero width.
            if (!space && width + w > maxWidth && i > lineBegin) {
                // Goes back to the end of the last whole word. With "ab cd", 10 pixels a character
                // and a box of 35, 'c' would reach 40, so the line becomes [0, 2) of width 20, the
                // space is skipped and the next line starts at 'c'.
                if (lastBreak > lineBegin) {
                    lines.push_back({lineBegin, lastBreak, widthAtBreak});
                    i = lastBreak;
                } else {
                    lines.push_back({lineBegin, i, width});  // one word wider than the box
                }
                while (i < text.size() && text[i] == ' ') ++i;
                if (i < text.size() && text[i] == '\n') ++i;  // the wrap already ended this line
                wrapped = true;
                break;
            }
            width += w;
            ++i;
            // Only a space straight after a non-space marks a break, so a run of spaces between
            // words stays out of the finished line's range and width.
            if (i < text.size() && text[i] == ' ' && !space) {
                lastBreak = i;
                widthAtBreak = width;
            }
        }
        if (wrapped) continue;
        std::size_t end = i;
        float trimmed = width;
        while (end > lineBegin && text[end - 1] == ' ') trimmed -= widthOf(--end);
        lines.push_back({lineBegin, end, trimmed});
        if (i >= text.size()) break;
        ++i;  // past the '\n'
        // Text ending in a newline gets a last empty line, so "a\n" counts two lines and is
        // centred as such.
        if (i == text.size()) {
            lines.push_back({i, i, 0.0f});
            break;
        }
    }

    const float step = lineHeight(emPixels);
    // The last line adds only ascent to descent, without a line gap. With ascent 0.9, descent
    // -0.2, no gap and an em of 20, two lines take 22 + 22 = 44 pixels; in a box centred at y =
    // 100 the baselines fall at 104 and 82.
    const float blockHeight = static_cast<float>(lines.size() - 1) * step + (ascent_ - descent_) * emPixels;
    float baseline = std::round(box.center().y + 0.5f * blockHeight - ascent_ * emPixels);
    for (const Line& line : lines) {
        float pen = box.min.x;
        if (align == Label::Align::Center) pen = box.center().x - 0.5f * line.width;
        if (align == Label::Align::Right) pen = box.max.x - line.width;
        // Each line starts on a whole pixel; the glyphs after it keep their fractional advances,
        // so rounding errors do not add up along the line.
        pen = std::round(pen);
        for (std::size_t k = line.begin; k < line.end; ++k) {
            const Glyph& g = bake.glyphs[static_cast<std::size_t>(glyphs[k])];
            // Glyphs without texels, such as the space, give no quad but still move the pen.
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                Quad q;
                // Bake offsets run down from the baseline and the box's y runs up, so the lower
                // edge yoff2 gives min.y. With the baseline at 100, scale 1, yoff -10 and yoff2 2,
                // the quad spans 98 to 110. uvMin therefore belongs to the corner (min.x, max.y).
                q.min = {pen + g.xoff * scale, baseline - g.yoff2 * scale};
                q.max = {pen + g.xoff2 * scale, baseline - g.yoff * scale};
                q.uvMin = {static_cast<float>(g.x0) / static_cast<float>(width_),
                           static_cast<float>(g.y0) / static_cast<float>(height_)};
                q.uvMax = {static_cast<float>(g.x1) / static_cast<float>(width_),
                           static_cast<float>(g.y1) / static_cast<float>(height_)};
                result.quads.push_back(q);
            }
            pen += widthOf(k);
        }
        baseline -= step;
    }
    result.lineCount = static_cast<int>(lines.size());
    return result;
}

}  // namespace cf
