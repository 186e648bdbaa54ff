// The generated asset pack: every name the game opens is there, sheets are consistent and
// readable, fonts, particles and sounds are well-formed, and generation is repeatable.
#include <gtest/gtest.h>

#include "glint/audio.h"
#include "glint/backends/sdl_audio.h"
#include "glint/bmfont.h"
#include "glint/file_utils.h"
#include "glint/image.h"
#include "glint/log.h"
#include "glint/particle_def.h"
#include "glint/property_list.h"
#include "glint/sprite_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path k_pack = ORVANTA_ASSET_DIR;

// A file that cannot be opened reads as an empty string, so a missing file shows up as a parse or
// comparison failure in the caller.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// --- the pack read through the engine's own readers --------------------------------------------

std::optional<glint::PlistValue> read_plist(const fs::path& p) {
    std::string error;
    auto v = glint::parsePropertyList(read_file(p), &error);
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void. The failure is
    // recorded here and the empty optional is returned, so callers must test the result before
    // using it.
    EXPECT_TRUE(v) << p << ": " << error;
    return v;
}

std::optional<glint::Image> read_png(const fs::path& p) {
    std::string bytes = read_file(p), error;
    auto img =
        glint::decodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &error);
    // As in read_plist, the failure is recorded but the empty result still reaches the caller.
    EXPECT_TRUE(img) << p << ": " << error;
    return img;
}

// The parsed frames and the decoded picture they point into, kept together so that tests can
// compare rectangles with real pixels.
struct Sheet {
    glint::SpriteSheet data;
    glint::Image texture;
};

// The names are also the keys of the sheets() map, and the manifest must spell its sheet column
// the same way for find_frame to match.
const std::vector<std::string> k_sheets = {"1.plist",    "2.plist",    "3.plist",    "4.plist",
                                           "map1.plist", "map2.plist", "map3.plist", "map4.plist"};

// Every sheet parsed as the game's loader parses it, with its texture decoded.
const std::map<std::string, Sheet>& sheets() {
    // Built once, on the first call, and shared by the tests after that. Loading failures are
    // therefore recorded in whichever test calls first. The map never changes afterwards, so
    // pointers into it stay valid until the program ends.
    static const std::map<std::string, Sheet> all = [] {
        std::map<std::string, Sheet> out;
        for (const std::string& name : k_sheets) {
            auto root = read_plist(k_pack / name);
            // A sheet that fails at any stage is left out of the map instead of being stored half
            // loaded; EveryNameTheGameOpensExists notices it by comparing the map's size with
            // k_sheets.
            if (!root) continue;
            std::string error;
            auto sheet = glint::parseSpriteSheet(*root, &error);
            EXPECT_TRUE(sheet) << name << ": " << error;
            if (!sheet) continue;
            auto names = glint::sheetFrameNames(*root, &error);
            EXPECT_TRUE(names) << name << ": " << error;
            // Two readers look at the same plist: a frame that one lists and the other leaves out
            // makes the counts differ. A failed name list counts as 0.
            EXPECT_EQ(names ? names->size() : 0, sheet->frames.size()) << name;
            auto texture =
                read_png(glint::sheetTexturePath((k_pack / name).string(), sheet->textureFileName));
            if (!texture) continue;
            // Both optionals were tested above and are not used again, so their contents can be
            // moved out.
            out[name] = {std::move(*sheet), std::move(*texture)};
        }
        return out;
    }();
    return all;
}

// Returns null for an unknown sheet as well as for an unknown frame, so a caller must check before
// it dereferences.
const glint::SheetFrame* find_frame(const std::string& sheet, const std::string& name) {
    auto s = sheets().find(sheet);
    if (s == sheets().end()) return nullptr;
    for (const glint::SheetFrame& f : s->second.data.frames)
        if (f.name == name) return &f;
    return nullptr;
}

// What the manifest lists: files to look for in the pack, and frames with the sheet that must hold
// them and the kind that decides their expected geometry.
struct Expected {
    std::vector<std::string> files;
    struct FrameName {
        std::string sheet, name, kind;
    };
    std::vector<FrameName> frames;
};

Expected load_manifest() {
    Expected e;
    // A manifest that cannot be opened gives two empty lists and no error here; the minimum counts
    // in the first test catch that.
    std::ifstream in(ORVANTA_MANIFEST);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        std::string what;
        // The first word picks the row type: "file" takes one more word, "frame" takes sheet, name
        // and kind. Other rows are ignored. Fields are split at white space, so a name cannot
        // contain a space.
        s >> what;
        if (what == "file") {
            std::string f;
            s >> f;
            e.files.push_back(f);
        } else if (what == "frame") {
            Expected::FrameName f;
            s >> f.sheet >> f.name >> f.kind;
            e.frames.push_back(f);
        }
    }
    return e;
}

// ---------------------------------------------------------------------------------------------

TEST(AssetPack, EveryNameTheGameOpensExists) {
    Expected e = load_manifest();
    // Without these lower bounds an empty manifest would pass, since the loops below would have
    // nothing to check.
    ASSERT_GT(e.files.size(), 50u);
    ASSERT_GT(e.frames.size(), 380u);
    for (const std::string& f : e.files) EXPECT_TRUE(fs::is_regular_file(k_pack / f)) << f;
    // Stops here when a sheet failed to load, instead of reporting each of its frames as missing.
    ASSERT_EQ(sheets().size(), k_sheets.size());
    for (const auto& f : e.frames)
        EXPECT_TRUE(find_frame(f.sheet, f.name)) << f.name << " missing from " << f.sheet;
    // And nothing else: a frame the game never asks for is a stale or misspelt name.
    std::set<std::string> listed;
    // The reverse check goes by name alone; the loop above has already checked that each listed
    // frame is in its own sheet.
    for (const auto& f : e.frames) listed.insert(f.name);
    for (const auto& [sheet, s] : sheets())
        for (const glint::SheetFrame& fr : s.data.frames)
            EXPECT_TRUE(listed.count(fr.name))
                << fr.name << " in " << sheet << " is not a name the game opens";
}

TEST(AssetPack, FramesAreExportedTheWayTheGameUsesThem) {
    // Layout frames sit on the design canvas (or the map canvas) so their registered point is the
    // element's place; plain sprites keep their own size because the code uses it for hit areas,
    // anchors and scaling.
    Expected e = load_manifest();
    for (const auto& f : e.frames) {
        const glint::SheetFrame* fr = find_frame(f.sheet, f.name);
        // Missing frames are reported by EveryNameTheGameOpensExists, so this test just passes
        // over them.
        if (!fr) continue;
        const glint::Size src = fr->originalSize, own = fr->rect.size;
        // The kinds overlap: "canvas" fixes the canvas size and leaves the offset free, while
        // "full" also needs a zero offset and a picture that fills the canvas, which the two later
        // checks add.
        if (f.kind == "canvas" || f.kind == "full") {
            EXPECT_EQ(src, glint::Size(768, 1280)) << f.name;
        } else if (f.kind == "canvas-map") {
            EXPECT_EQ(src, glint::Size(1128, 4000)) << f.name;
        } else {
            // This branch also receives kinds that are not known, so a misspelt kind in the
            // manifest fails here.
            EXPECT_EQ(f.kind, "own") << f.name;
            EXPECT_EQ(src, own) << f.name;
        }
        if (f.kind == "own" || f.kind == "full") {
            EXPECT_EQ(fr->offset, glint::Vec2(0, 0)) << f.name;
        }
        if (f.kind == "full") {
            EXPECT_EQ(own, glint::Size(768, 1280)) << f.name;
        }
    }
}

TEST(AssetPack, EveryFrameIsDeliveredByExactlyOneSheetAndLiesInsideItsTexture) {
    // Maps each frame name to the first sheet that holds it, across all sheets.
    std::map<std::string, std::string> owner;
    for (const auto& [name, s] : sheets()) {
        EXPECT_EQ(s.data.format, 2) << name;
        EXPECT_LE(s.texture.width, 2048) << name;
        EXPECT_LE(s.texture.height, 2048) << name;
        for (const glint::SheetFrame& fr : s.data.frames) {
            const std::string& key = fr.name;
            // On a duplicate emplace inserts nothing and returns the existing entry, so the
            // message can name both sheets.
            auto [it, fresh] = owner.emplace(key, name);
            EXPECT_TRUE(fresh) << key << " is in " << name << " and " << it->second;
            // The framework derives key + "1" itself; a sheet key like that would collide with it.
            EXPECT_FALSE(key.size() > 5 && key.compare(key.size() - 5, 5, ".png1") == 0) << key;
            EXPECT_FALSE(fr.rotated) << key;
            const glint::Rect& r = fr.rect;
            EXPECT_GE(r.minX(), 0) << key;
            EXPECT_GE(r.minY(), 0) << key;
            EXPECT_GT(r.size.width, 0) << key;
            EXPECT_GT(r.size.height, 0) << key;
            EXPECT_LE(r.maxX(), s.texture.width) << key;
            EXPECT_LE(r.maxY(), s.texture.height) << key;
            // The trimmed picture stays on its canvas.
            EXPECT_LE(std::abs(fr.offset.x) * 2 + r.size.width, fr.originalSize.width) << key;
            EXPECT_LE(std::abs(fr.offset.y) * 2 + r.size.height, fr.originalSize.height) << key;
            // Something is drawn in it (the two hidden bar anchors borrow visible pixels too).
            bool drawn = false;
            // Scans row by row and stops at the first pixel that is not fully transparent; drawn
            // is part of both loop conditions, so the outer loop ends as well.
            for (int y = static_cast<int>(r.minY()); y < r.maxY() && !drawn; ++y)
                for (int x = static_cast<int>(r.minX()); x < r.maxX() && !drawn; ++x)
                    drawn = s.texture.pixel(x, y).a > 0;
            EXPECT_TRUE(drawn) << key << " is blank";
        }
    }
}

TEST(AssetPack, LevelPointsAreReadableFromTheMapBackgroundsSheet) {
    // The map reads all 105 points before it makes any level sprite; only the sheet of its
    // backgrounds is loaded then. The title reads the burst point from the logo's sheet.
    std::set<std::pair<float, float>> points;
    // Seven groups of fifteen give the 105 points. The names run from p3-01-01.png to
    // p3-07-15.png.
    for (int r = 1; r <= 7; ++r)
        for (int l = 1; l <= 15; ++l) {
            char name[32];
            std::snprintf(name, sizeof name, "p3-%02d-%02d.png", r, l);
            const glint::SheetFrame* fr = find_frame("map1.plist", name);
            // ASSERT, because the next line dereferences fr.
            ASSERT_TRUE(fr) << name;
            // Turns an offset from the centre of the 1128 x 4000 map canvas into a position from
            // its corner by adding half of each side. An offset of (-324, -1900) gives (240, 100),
            // the lowest point the limits accept.
            float x = fr->offset.x + 564, y = fr->offset.y + 2000;
            EXPECT_GE(x, 240) << name;
            EXPECT_LE(x, 888) << name;
            EXPECT_GE(y, 100) << name;
            EXPECT_LE(y, 3900) << name;
            // The set merges equal pairs, so a size below 105 means that two levels lie on exactly
            // the same point. Points that are merely close still count as two.
            points.insert({x, y});
        }
    EXPECT_EQ(points.size(), 105u) << "two levels share a point";
    for (const char* bg : {"p2-01.png", "p2-06.png", "p2-10.png"})
        EXPECT_TRUE(find_frame("map1.plist", bg)) << bg;
    EXPECT_TRUE(find_frame("map4.plist", "p1-02.png"));
    EXPECT_TRUE(find_frame("map4.plist", "p1-02-01.png"));
}

// --- fonts -------------------------------------------------------------------------------------

TEST(AssetPack, BitmapFontsCoverPrintableAsciiWithWhiteGlyphs) {
    for (const char* font : {"font/d-32.fnt", "font/d-64.fnt"}) {
        std::string error;
        auto f = glint::parseBMFont(read_file(k_pack / font), &error);
        ASSERT_TRUE(f) << font << ": " << error;
        // One page is required because the glyph rectangles below are all looked up in the texture
        // of pages[0].
        ASSERT_EQ(f->pages.size(), 1u) << font;
        // The page name is resolved against the folder of the .fnt file, not against the root of
        // the pack.
        auto page = read_png((k_pack / font).parent_path() / f->pages[0]);
        ASSERT_TRUE(page) << font;
        // The description states the texture size its glyph rectangles refer to, so the real
        // picture must have that size.
        EXPECT_EQ(page->width, f->scaleW);
        EXPECT_EQ(page->height, f->scaleH);
        EXPECT_GT(f->lineHeight, 0);
        // 32 to 126 are the printable ASCII characters, space included.
        for (uint32_t c = 32; c <= 126; ++c) {
            const glint::BMFontGlyph* g = f->glyph(c);
            ASSERT_TRUE(g) << font << " lacks " << static_cast<char>(c);
            EXPECT_GT(g->xAdvance, 0) << font << " " << static_cast<char>(c);
            // A space needs an advance but has nothing to draw, so the pixel check is skipped.
            if (c == ' ') continue;
            // Labels are tinted by multiplying: the glyph's heart must be white to take any colour.
            int brightest = 0;
            for (int y = static_cast<int>(g->rect.minY()); y < g->rect.maxY(); ++y)
                for (int x = static_cast<int>(g->rect.minX()); x < g->rect.maxX(); ++x) {
                    glint::Color4B p = page->pixel(x, y);
                    // Soft edges are left out by looking at fully opaque pixels alone. The
                    // smallest of the three channels is taken, so pure red counts as 0 and the
                    // result reaches 255 only for a pixel that is white in all three.
                    if (p.a == 255)
                        brightest = std::max(brightest, std::min({int(p.r), int(p.g), int(p.b)}));
                }
            EXPECT_EQ(brightest, 255)
                << font << " " << static_cast<char>(c) << " has no white fill";
        }
    }
}

// --- particles -------------------------------------------------------------------------------

TEST(AssetPack, ParticleDescriptionsEndByThemselvesAndNameTheirTexture) {
    const std::vector<std::string> files = {"ptx.plist",       "bao.plist",      "ice.plist",
                                            "flower.plist",    "sagaup.plist",   "xingxing.plist",
                                            "xingxing2.plist", "jiesuo.plist",   "lizi/huo11.plist",
                                            "lizi/huo.plist",  "lizi/menu.plist"};
    for (const std::string& f : files) {
        auto root = read_plist(k_pack / f);
        // ASSERT ends the whole test at the first unreadable file, so the later files in the list
        // are not looked at then.
        ASSERT_TRUE(root) << f;
        std::string error;
        auto p = glint::parseParticleDef(*root, &error);
        ASSERT_TRUE(p) << f << ": " << error;
        // The drop item's glow lives as long as the item; everything else is removed when done.
        if (f == "lizi/huo11.plist") {
            // The negative duration marks an effect that does not end by itself; the other effects
            // need a positive one to finish.
            EXPECT_LT(p->duration, 0) << f;
        } else {
            EXPECT_GT(p->duration, 0) << f;
        }
        EXPECT_GT(p->life, 0) << f;
        EXPECT_GT(p->emissionRate, 0) << f;
        // The pool holds what is alive at once, so nothing the rate asks for is dropped.
        EXPECT_GE(p->maxParticles, p->emissionRate * p->life) << f;
        // With an empty name the path below would be the folder itself, so the test stops first.
        ASSERT_FALSE(p->textureFileName.empty()) << f;
        // The texture is looked for beside its plist: the files under lizi/ need theirs in that
        // folder.
        EXPECT_TRUE(read_png((k_pack / f).parent_path() / p->textureFileName)) << f;
    }
}

// --- sounds ----------------------------------------------------------------------------------

struct Wave {
    // Mono samples in file order, so an index divided by rate is a time in seconds.
    std::vector<int16_t> samples;
    uint32_t rate = 0;
    // A wave without a rate counts as 0 seconds instead of dividing by zero.
    double seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0; }
    int peak() const {
        int p = 0;
        // Taken as int, the absolute value of -32768 is 32768, which an int16_t could not hold.
        for (int16_t v : samples) p = std::max(p, std::abs(static_cast<int>(v)));
        return p;
    }
    // Sign changes between two instants: twice the pitch of a plain tone, times the span.
    int crossings(double from, double to) const {
        int n = 0, last = 0;
        for (size_t i = static_cast<size_t>(from * rate);
             i < std::min(samples.size(), static_cast<size_t>(to * rate)); ++i) {
            int sign = (samples[i] > 0) - (samples[i] < 0);
            if (sign != 0 && last != 0 && sign != last) ++n;
            // Zero samples leave last as it was: plus, zero, minus counts as one change, and plus,
            // zero, plus as none.
            if (sign != 0) last = sign;
        }
        return n;
    }
};

// Takes the sounds from the manifest, not from the folder, so a stray .wav in the pack is not
// tested. The order is that of the manifest.
std::vector<std::string> sound_files() {
    std::vector<std::string> out;
    for (const std::string& f : load_manifest().files)
        if (f.size() > 4 && f.compare(f.size() - 4, 4, ".wav") == 0) out.push_back(f);
    return out;
}

// A plain 16-bit mono PCM wave with its header checked.
std::optional<Wave> read_wave(const std::string& f) {
    std::string d = read_file(k_pack / f);
    EXPECT_GE(d.size(), 44u) << f;
    // The header is read at fixed places up to byte 43, so a shorter file has to be turned away
    // first.
    if (d.size() < 44) return std::nullopt;
    auto le16 = [&](size_t at) {
        // The casts stop a char of 0x80 or more from being extended with its sign, which would
        // spoil the combined value.
        return static_cast<unsigned char>(d[at]) | (static_cast<unsigned char>(d[at + 1]) << 8);
    };
    auto le32 = [&](size_t at) {
        return static_cast<uint32_t>(le16(at)) | (static_cast<uint32_t>(le16(at + 2)) << 16);
    };
    EXPECT_EQ(d.substr(0, 4), "RIFF") << f;
    // Eight bytes cover two fields at once, the "WAVE" form type and the "fmt " chunk name.
    EXPECT_EQ(d.substr(8, 8), "WAVEfmt ") << f;
    EXPECT_EQ(le16(20), 1) << f << ": not PCM";
    EXPECT_EQ(le16(22), 1) << f << ": not mono";
    EXPECT_EQ(le16(34), 16) << f << ": not 16-bit";
    // The fixed offsets hold for a 16-byte format chunk followed directly by the samples; a chunk
    // in between makes this check fail.
    EXPECT_EQ(d.substr(36, 4), "data") << f;
    // The two stored lengths must agree with the file: 1000 bytes of samples make a file of 1044,
    // with 1000 in the data field and 1036 in the RIFF field.
    EXPECT_EQ(le32(40) + 44, d.size()) << f;
    EXPECT_EQ(le32(4) + 8, d.size()) << f;
    EXPECT_GT(le32(40), 0u) << f;
    Wave w;
    w.rate = le32(24);
    EXPECT_TRUE(w.rate == 22050 || w.rate == 44100) << f << ": " << w.rate << " Hz";
    // Two bytes make one sample, and the cast restores the sign: 0xFFFF becomes -1. Testing at + 1
    // keeps an odd last byte from being read past the end.
    for (size_t at = 44; at + 1 < d.size(); at += 2)
        w.samples.push_back(static_cast<int16_t>(le16(at)));
    return w;
}

TEST(AssetPack, SoundsArePlain16BitPcmWavesThatCanBeHeard) {
    const std::vector<std::string> files = sound_files();
    // An exact count, so adding or removing a .wav in the manifest means changing this number too.
    EXPECT_EQ(files.size(), 37u);
    // Lengths the game's timing asks for: the double-score tick and the budget beep repeat fast,
    // the wheel rattles through its spin, the won jingle runs while the panel fills.
    const std::map<std::string, std::pair<double, double>> length = {
        {"music/fs_17.wav", {0.02, 0.2}},
        {"music/fs_40.wav", {0.02, 0.15}},
        {"music/menu.wav", {0.02, 0.15}},
        {"music/fs_20.wav", {2.0, 3.0}},
        {"music/fs_12.wav", {1.5, 2.5}}};
    for (const std::string& f : files) {
        auto w = read_wave(f);
        // read_wave has already recorded the failure.
        if (!w) continue;
        EXPECT_LE(w->seconds(), 3.0) << f;
        auto l = length.find(f);
        if (l != length.end()) {
            EXPECT_GE(w->seconds(), l->second.first) << f;
            EXPECT_LE(w->seconds(), l->second.second) << f;
        }
        // Only the start-up warm-up may be silent; every effect is clearly audible.
        if (f != "nothing2play.wav") {
            // 8000 is about a quarter of the 16-bit full scale of 32767.
            EXPECT_GE(w->peak(), 8000) << f << " is (nearly) silent";
        }
    }
    // The refill landings 50..58 play in a cycle: each one higher than the one before.
    int previous = 0;
    for (int n = 50; n <= 58; ++n) {
        char f[32];
        std::snprintf(f, sizeof f, "music/fs_%02d.wav", n);
        auto w = read_wave(f);
        if (!w) continue;
        // The same 0.06 s stretch is counted in each wave, so the counts compare like pitches. One
        // crossing more stands for roughly 8 Hz (1 / (2 * 0.06)), so a smaller step in pitch may
        // not show.
        int pitch = w->crossings(0.02, 0.08);
        EXPECT_GT(pitch, previous) << f << " is not higher than the one before";
        previous = pitch;
    }
}

TEST(AssetPack, EverySoundPlaysThroughTheEnginesMixer) {
    // The dummy driver mixes without sound hardware; the engine decodes each file as the game
    // would and warns about any it cannot use.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<std::string> warnings;
    // The sink is global and the lambda refers to the local warnings, so the old sink must be put
    // back before this test returns.
    glint::LogSink previous =
        glint::setLogSink([&](glint::LogLevel level, const std::string& text) {
            if (level != glint::LogLevel::Info) warnings.push_back(text);
        });
    // The search paths are shared by the whole process; they are saved here and restored below so
    // that other tests are not affected.
    const std::vector<std::string> saved = glint::FileUtils::shared().searchPaths();
    glint::FileUtils::shared().setSearchPaths({k_pack.string()});
    {
        glint::AudioEngine audio;
        audio.setDevice(glint::createSdlAudioDevice());
        for (const std::string& f : sound_files()) {
            // A result of 0 means the effect did not start. Stopping the effects after each file
            // lets the next one begin with none of the others playing.
            EXPECT_NE(audio.playEffect(f), 0u) << f;
            audio.stopAllEffects();
        }
        audio.shutdown();
    }
    glint::FileUtils::shared().setSearchPaths(saved);
    glint::setLogSink(previous);
    // Reported last, once the shared state is restored. No ASSERT stands in between, so a failing
    // sound cannot skip the restoring.
    for (const std::string& w : warnings) ADD_FAILURE() << w;
}

// --- the generator -----------------------------------------------------------------------------

TEST(AssetGenerator, WritesTheSameBytesEveryRun) {
    // The process id keeps test runs that happen at the same time out of each other's folder; the
    // removal below clears what an earlier run with the same id may have left.
    fs::path out =
        fs::temp_directory_path() / ("orvanta-assetgen-test-" + std::to_string(::getpid()));
    fs::remove_all(out);
    // The font folder macro is joined to the literal before it at compile time, so it has to be a
    // string literal itself.
    std::string cmd = std::string(ORVANTA_ASSETGEN) + " --out " + out.string() +
                      " --fonts " ORVANTA_DEJAVU_DIR + " --jobs 3 > /dev/null";
    // On failure the test ends here and the output folder stays behind.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        // The path relative to the output folder is also the path inside the pack, subfolders
        // included.
        fs::path rel = fs::relative(entry.path(), out);
        ++files;
        // The walk goes from the new output to the pack. A file the pack lacks reads as empty, so
        // it fails here unless the new one is empty too.
        EXPECT_EQ(read_file(entry.path()), read_file(k_pack / rel))
            << rel << " differs between runs";
    }
    // Guards against a run that ends with status 0 but writes little or nothing, which the loop
    // alone would accept.
    EXPECT_GT(files, 80u);
    fs::remove_all(out);
}

TEST(AssetGenerator, RefusesBadArguments) {
    // In order: no arguments, an option without its value, no output folder, an unknown option, a
    // font folder that does not exist, and three bad job counts. "4x" is there because a parser
    // that stops at the first character that is not a digit would take it as 4.
    const std::vector<std::string> bad = {"",
                                          "--out",
                                          "--jobs 2",
                                          "--out /tmp/x --frobnicate",
                                          "--out /tmp/x --fonts /nonexistent-font-dir",
                                          "--out /tmp/x --jobs 0",
                                          "--out /tmp/x --jobs many",
                                          "--out /tmp/x --jobs 4x"};
    for (const std::string& args : bad) {
        // Error output is discarded too, since complaints are expected here. Only the exit status
        // is judged, not the wording.
        std::string cmd = std::string(ORVANTA_ASSETGEN) + " " + args + " > /dev/null 2>&1";
        EXPECT_NE(std::system(cmd.c_str()), 0) << args;
    }
}

}  // namespace
