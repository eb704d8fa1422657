#pragma once
// The text of labels: one TrueType font baked by stb_truetype into a coverage
// atlas at a few em sizes (text samples the smallest bake not much smaller than
// itself, scaled to the exact size), and the layout of a label's text in its box.
// Plain CPU data; the UI pass uploads the atlas and its smaller levels as a texture.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/mip_chain.h"
#include "platform/math.h"
#include "platform/ui.h"

namespace cf {

class FontAtlas {
public:
    // $CF_FONT when set, then the usual places of DejaVu Sans (regular, then bold).
    static std::vector<std::filesystem::path> defaultFontPaths();

    // Bakes the first candidate that is a readable font. When none is, loaded() is
    // false and error() is one line naming what was looked for and where.
    explicit FontAtlas(const std::vector<std::filesystem::path>& candidates = defaultFontPaths());
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    bool loaded() const { return !pixels_.empty(); }
    const std::string& error() const { return error_; }
    const std::filesystem::path& path() const { return path_; }

    // Coverage, one byte per texel, row 0 first (texture coordinate v = 0).
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Levels 1 .. 1 x 1 of the atlas for mipmapping, made with the bake (off the
    // thread that draws, when the atlas bakes on a worker).
    const std::vector<MipLevel>& smallerLevels() const { return smallerLevels_; }

    // One glyph's rectangle: positions in pixels with y up, texture coordinates in 0..1.
    struct Quad {
        Vec2 min, max;
        Vec2 uvMin, uvMax;  // uvMin at the glyph's top-left texel
    };
    struct Layout {
        std::vector<Quad> quads;
        int lineCount = 0;
    };
    // Lays `utf8` out in `box` (pixels, y up) at `emPixels` pixels per em: words wrap
    // at the box width (a word longer than a whole line breaks between letters),
    // '\n' starts a new line, each line takes `align`, the block of lines is centred
    // vertically (and may overflow the box). Characters the atlas lacks show as '?'.
    Layout layout(std::string_view utf8, float emPixels, Rect box, Label::Align align) const;
    // Baseline to baseline, pixels.
    float lineHeight(float emPixels) const;

private:
    struct Glyph {
        std::uint16_t x0, y0, x1, y1;             // atlas texels
        float xoff, yoff, xoff2, yoff2, advance;  // bake pixels; y down from the baseline
    };
    struct Bake {
        float emPixels;
        std::vector<Glyph> glyphs;  // in the order of kCodepoints
    };
    struct Font;

    bool bake(const std::vector<unsigned char>& data, int width, int height);
    int glyphIndex(std::uint32_t codepoint) const;  // -1: not in the atlas
    const Bake& bakeFor(float emPixels) const;
    float advance(const Bake& bake, float scale, int glyph, std::uint32_t codepoint, std::uint32_t next) const;

    std::unique_ptr<Font> font_;
    std::filesystem::path path_;
    std::string error_;
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::vector<MipLevel> smallerLevels_;
    std::vector<Bake> bakes_;                                // smallest first
    float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f;  // per em pixel; descent negative
};

}  // namespace cf
