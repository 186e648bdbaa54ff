// Particle descriptions in the engine's property-list form, each with a small white texture
// beside it (the colours come from the description, so one picture serves any tint).
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "file_out.h"
#include "gfx.h"
#include "pack.h"
#include "png_out.h"

namespace assetgen {

namespace {

// Channels run from 0 to 1. The same struct also holds the variances, where each value is a spread
// around the matching channel.
struct Colour {
    double r, g, b, a;
};

// Picks the shape that draw_sprite paints. Its switch has no default, so a new value needs a case
// there or its texture gets no drawing.
enum class Sprite { Glow, Shard, Puff, Petal, Star, Flame, Spark, Twinkle };

// One description. Bursts give the particle count they should emit over `duration`; the rate
// and the pool size follow from it, so readers that derive the rate from the pool agree.
struct ParticleDef {
    // Must end in ".plist", because write_particles cuts the last six characters to get the stem.
    // The texture shares that stem, so two descriptions with the same path would overwrite each
    // other's files.
    std::string file;  // relative to the pack root, ".plist"
    Sprite sprite = Sprite::Glow;
    // Read only while `rate` is 0; a positive `rate` wins and this count is ignored.
    double emitted = 0;     // particles over the duration (bursts)
    double rate = 0;        // or particles per second (continuous emitters)
    // With -1 a positive `rate` is required: `emitted` divided by -1 would give a negative rate
    // and a negative pool.
    double duration = 0.2;  // seconds; -1 emits for ever
    // Both values size the pool, so a longer life or a wider variance also raises maxParticles in
    // the written file.
    double life = 0.5, life_var = 0.1;
    int emitter = 0;  // 0 gravity, 1 radius
    // Degrees. The default of 90 give or take 180 covers the full circle, and a description
    // narrows `angle_var` to aim its particles.
    double angle = 90, angle_var = 180;
    double speed = 100, speed_var = 30;
    double gravity_x = 0, gravity_y = 0;
    double radial = 0, radial_var = 0, tangential = 0, tangential_var = 0;
    double max_radius = 0, max_radius_var = 0, min_radius = 0, rotate = 0, rotate_var = 0;
    double size = 20, size_var = 5, end_size = 4, end_size_var = 2;
    double spin = 0, spin_var = 0, end_spin = 0, end_spin_var = 0;
    double pos_var_x = 0, pos_var_y = 0;
    // By default a particle starts opaque white and ends fully transparent, so it fades out
    // instead of vanishing at the end of its life.
    Colour start{1, 1, 1, 1}, start_var{0, 0, 0, 0}, finish{1, 1, 1, 0}, finish_var{0, 0, 0, 0};
    bool additive = true;
};

// Builds the table in one reused variable. Each entry first resets it with `p = {}`, which brings
// back the member defaults; without that, settings would leak onwards, for example the ice entry's
// `additive = false` into the area blast after it.
std::vector<ParticleDef> descriptions() {
    std::vector<ParticleDef> d;
    ParticleDef p;

    p = {};  // a popped jewel: a quick sparkle burst
    // 16 particles in 0.15 s make a rate of about 106.7 per second. The longest life is 0.4 + 0.1
    // = 0.5 s, so the pool comes to 53.3, rounded up to 54.
    p.file = "ptx.plist", p.sprite = Sprite::Glow, p.emitted = 16, p.duration = 0.15, p.life = 0.4;
    p.speed = 120, p.speed_var = 40, p.gravity_y = -200, p.size = 24, p.size_var = 8,
    p.end_size = 6;
    p.start = {1, 0.95, 0.7, 1}, p.start_var = {0, 0.05, 0.2, 0}, p.finish = {1, 0.8, 0.3, 0};
    d.push_back(p);

    p = {};  // ice hit: shards that fall and spin
    p.file = "ice.plist", p.sprite = Sprite::Shard, p.emitted = 14, p.duration = 0.1, p.life = 0.5,
    p.life_var = 0.15;
    p.speed = 140, p.speed_var = 50, p.gravity_y = -500, p.size = 18, p.size_var = 6,
    p.end_size = 8;
    p.spin_var = 180, p.end_spin = 360, p.end_spin_var = 180;
    // The one description that turns additive blending off, so overlapping shards do not add up to
    // a glare.
    p.start = {0.85, 0.97, 1, 1}, p.finish = {0.6, 0.85, 1, 0}, p.additive = false;
    d.push_back(p);

    p = {};  // area blast: a fiery puff per cell
    p.file = "bao.plist", p.sprite = Sprite::Puff, p.emitted = 24, p.duration = 0.2, p.life = 0.5,
    p.life_var = 0.15;
    p.speed = 160, p.speed_var = 60, p.size = 30, p.size_var = 8, p.end_size = 8;
    p.start = {1, 0.7, 0.2, 1}, p.start_var = {0, 0.15, 0.1, 0}, p.finish = {1, 0.2, 0.05, 0};
    d.push_back(p);

    p = {};  // colour blast: a petal trail that follows the flight to each cell
    // Sets `rate` instead of `emitted`, so the trail keeps an even density: 60 per second over 0.7
    // s is about 42 petals.
    p.file = "flower.plist", p.sprite = Sprite::Petal, p.rate = 60, p.duration = 0.7, p.life = 0.3;
    p.speed = 30, p.speed_var = 15, p.size = 16, p.size_var = 6, p.end_size = 4;
    p.spin_var = 180, p.end_spin = 180, p.end_spin_var = 90;
    p.start = {1, 0.6, 0.9, 1}, p.start_var = {0, 0.4, 0.4, 0}, p.finish = {1, 1, 1, 0};
    d.push_back(p);

    p = {};  // in-place upgrade: golden sparkles rising
    p.file = "sagaup.plist", p.sprite = Sprite::Star, p.emitted = 30, p.duration = 0.3,
    p.life = 0.7, p.life_var = 0.2;
    // Directions stay within 50 to 130 degrees, and the positive gravity pulls the same way, so
    // the sparkles speed up as they rise.
    p.angle_var = 40, p.speed = 60, p.speed_var = 30, p.gravity_y = 220, p.size = 20,
    p.size_var = 6, p.end_size = 4;
    p.pos_var_x = 30, p.pos_var_y = 20, p.start = {1, 0.9, 0.4, 1}, p.finish = {1, 0.7, 0.2, 0};
    d.push_back(p);

    p = {};  // drop item: a soft flame that never stops (several on the board: keep it small)
    // An endless emitter has no total to divide by its duration, so it gives the rate directly. At
    // 20 per second and a longest life of 0.8 s, the pool is 16.
    p.file = "lizi/huo11.plist", p.sprite = Sprite::Flame, p.rate = 20, p.duration = -1,
    p.life = 0.6, p.life_var = 0.2;
    p.angle_var = 25, p.speed = 30, p.speed_var = 10, p.gravity_y = 60, p.size = 26, p.size_var = 6,
    p.end_size = 10;
    p.pos_var_x = 18, p.pos_var_y = 10, p.start = {1, 0.75, 0.3, 0.8}, p.finish = {1, 0.3, 0.1, 0};
    d.push_back(p);

    p = {};  // a new region: fireworks over the whole screen
    // 150 sparks in 1.5 s are 100 per second; with lives of up to 2 s the pool is 200.
    p.file = "lizi/huo.plist", p.sprite = Sprite::Spark, p.emitted = 150, p.duration = 1.5,
    p.life = 1.5, p.life_var = 0.5;
    p.speed = 350, p.speed_var = 120, p.gravity_y = -300, p.size = 22, p.size_var = 10,
    p.end_size = 6;
    // The wide variance gives the mix of colours: red spans 0.6 to 1, green and blue 0.2 to 1. All
    // of them fade towards white.
    p.start = {0.8, 0.6, 0.6, 1}, p.start_var = {0.2, 0.4, 0.4, 0}, p.finish = {1, 1, 1, 0};
    d.push_back(p);

    p = {};  // button twinkle: a few stars round a button (many at once on the map: tiny)
    p.file = "lizi/menu.plist", p.sprite = Sprite::Twinkle, p.emitted = 8, p.duration = 0.6,
    p.life = 0.6, p.life_var = 0.2;
    // The end size variance is cleared as well, since its default of 2 would keep some stars from
    // shrinking to exactly 0.
    p.speed = 10, p.speed_var = 5, p.size = 16, p.size_var = 4, p.end_size = 0, p.end_size_var = 0;
    p.pos_var_x = 50, p.pos_var_y = 25, p.spin_var = 90, p.end_spin = 90;
    p.start = {1, 1, 0.8, 1}, p.start_var = {0, 0, 0.2, 0}, p.finish = {1, 0.9, 0.5, 0};
    d.push_back(p);

    p = {};  // a HUD star earned
    p.file = "xingxing.plist", p.sprite = Sprite::Star, p.emitted = 25, p.duration = 0.2,
    p.life = 0.6, p.life_var = 0.2;
    p.speed = 150, p.speed_var = 50, p.gravity_y = -100, p.size = 22, p.size_var = 6,
    p.end_size = 4;
    p.start = {1, 0.95, 0.3, 1}, p.finish = {1, 0.8, 0.1, 0};
    d.push_back(p);

    p = {};  // the trail of a star flying to the won panel
    // A steady 60 per second for 2.4 s, about 144 stars in all, with a low speed so that they stay
    // close to the path.
    p.file = "xingxing2.plist", p.sprite = Sprite::Star, p.rate = 60, p.duration = 2.4,
    p.life = 0.5, p.life_var = 0.15;
    p.speed = 20, p.speed_var = 10, p.size = 18, p.size_var = 6, p.end_size = 2, p.pos_var_x = 6,
    p.pos_var_y = 6;
    p.start = {1, 1, 0.6, 1}, p.start_var = {0, 0, 0.4, 0}, p.finish = {1, 0.9, 0.3, 0};
    d.push_back(p);

    p = {};  // a level unlocked on the map: a golden ring spinning outwards (radius runs from
             // maxRadius to minRadius)
    p.file = "jiesuo.plist", p.sprite = Sprite::Spark, p.emitted = 40, p.duration = 0.3,
    p.life = 0.8, p.life_var = 0.2;
    // The only radius emitter. Particles start 10 give or take 4 from the centre and end at 120,
    // turning about 144 degrees in a mean life of 0.8 s. The default angle spread starts them all
    // round the circle.
    p.emitter = 1, p.max_radius = 10, p.max_radius_var = 4, p.min_radius = 120, p.rotate = 180,
    p.rotate_var = 60;
    p.size = 22, p.size_var = 6, p.end_size = 6, p.start = {1, 0.9, 0.4, 1},
    p.finish = {1, 0.7, 0.2, 0};
    d.push_back(p);
    return d;
}

// Paints in white only, with the shape carried by alpha, on a square of `size` pixels. Coordinates
// scale from the centre `c`, which is 16 for the 32-pixel textures.
void draw_sprite(cairo_t* cr, Sprite s, int size) {
    double c = size / 2.0;
    switch (s) {
        case Sprite::Glow:
        case Sprite::Puff:
        case Sprite::Flame: {
            // The three soft blobs differ only in how far the dense core reaches before the fade
            // to the rim. At size 32 the 0.85 stop lies 4.8 pixels out for Glow, 2.4 for Puff and
            // 0.8 for Flame.
            double hard = s == Sprite::Glow ? 0.3 : (s == Sprite::Puff ? 0.15 : 0.05);
            set_radial(cr, c, c, 0, c, c, c,
                       {{0, {1, 1, 1}}, {hard, {1, 1, 1}, 0.85}, {1, {1, 1, 1}, 0}});
            cairo_paint(cr);
            break;
        }
        case Sprite::Shard:
            // A tall diamond: at size 32 it spans 30 pixels in height and about 14 in width. The
            // one-pixel inset keeps the tips off the texture's edge.
            cairo_move_to(cr, c, 1);
            cairo_line_to(cr, size * 0.72, c);
            cairo_line_to(cr, c, size - 1);
            cairo_line_to(cr, size * 0.28, c);
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
            cairo_fill(cr);
            break;
        case Sprite::Petal:
            for (int i = 0; i < 5; ++i) {
                // Sine for x and minus cosine for y put the first petal straight up, as cairo's y
                // axis points down. At size 32 a petal reaches 0.42 * 32 = 13.4 pixels from the
                // centre, inside the 16 available.
                double a = i * 2 * M_PI / 5;
                path_circle(cr, c + std::sin(a) * size * 0.22, c - std::cos(a) * size * 0.22,
                            size * 0.2);
            }
            cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
            // Filling once after the loop keeps the overlaps between petals at 0.95 alpha instead
            // of building them up.
            cairo_fill(cr);
            break;
        case Sprite::Star:
            // The halo goes down first so that the solid star lies on top of it; Spark and Twinkle
            // keep the same order.
            glow(cr, c, c, c, {1, 1, 1}, 0.45);
            path_star(cr, c, c, c * 0.92, 5, 0.45);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
            break;
        case Sprite::Spark:
            glow(cr, c, c, c, {1, 1, 1}, 0.7);
            path_circle(cr, c, c, c * 0.25);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
            break;
        case Sprite::Twinkle:
            glow(cr, c, c, c * 0.6, {1, 1, 1}, 0.6);
            path_star(cr, c, c, c * 0.95, 4, 0.2);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
            break;
    }
}

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace

// Writes the texture, then the description, for each entry, and stops at the first failure,
// leaving the files already written in place. It creates no folders: main makes the root and its
// lizi folder before this runs.
bool write_particles(const std::string& dir) {
    for (const ParticleDef& p : descriptions()) {
        std::string stem = p.file.substr(0, p.file.size() - 6);
        // The description names its texture without a folder, since both lie side by side:
        // "lizi/huo.plist" has the stem "lizi/huo" and the texture name "huo.png".
        std::string texture =
            stem.substr(stem.find_last_of('/') == std::string::npos ? 0
                                                                    : stem.find_last_of('/') + 1) +
            ".png";
        Picture pic(32, 32);
        {
            // The inner block ends the pen's lifetime before write_png reads the picture.
            Pen cr(pic);
            draw_sprite(cr, p.sprite, 32);
        }
        if (!write_png(std::string(dir).append("/").append(stem).append(".png"), pic, Depth::Full))
            return false;

        double rate = p.rate > 0 ? p.rate : p.emitted / p.duration;
        // The most particles that can be alive together: the rate times the longest life. Rounding
        // up matters because the cast alone would cut off the fraction and leave the pool one
        // short.
        int pool = static_cast<int>(std::ceil(rate * (p.life + p.life_var)));
        std::map<std::string, std::string> reals;  // sorted keys: a stable file
        auto real = [&](const char* k, double v) { reals[k] = "<real>" + num(v) + "</real>"; };
        // Spreads one colour over four keys, so "startColor" becomes startColorRed,
        // startColorGreen, startColorBlue and startColorAlpha.
        auto colour = [&](const char* prefix, Colour c) {
            std::string s = prefix;
            real((s + "Red").c_str(), c.r);
            real((s + "Green").c_str(), c.g);
            real((s + "Blue").c_str(), c.b);
            real((s + "Alpha").c_str(), c.a);
        };
        real("angle", p.angle);
        real("angleVariance", p.angle_var);
        real("blendFuncSource", 770);
        // Only the destination factor depends on `additive`; the source factor is the same for
        // every description.
        real("blendFuncDestination", p.additive ? 1 : 771);
        real("duration", p.duration);
        real("emissionRate", rate);
        real("emitterType", p.emitter);
        real("finishParticleSize", p.end_size);
        real("finishParticleSizeVariance", p.end_size_var);
        real("gravityx", p.gravity_x);
        real("gravityy", p.gravity_y);
        real("maxParticles", pool);
        real("maxRadius", p.max_radius);
        real("maxRadiusVariance", p.max_radius_var);
        real("minRadius", p.min_radius);
        real("minRadiusVariance", 0);
        real("particleLifespan", p.life);
        real("particleLifespanVariance", p.life_var);
        real("radialAccelVariance", p.radial_var);
        real("radialAcceleration", p.radial);
        real("rotatePerSecond", p.rotate);
        real("rotatePerSecondVariance", p.rotate_var);
        real("rotationEnd", p.end_spin);
        real("rotationEndVariance", p.end_spin_var);
        real("rotationStart", p.spin);
        real("rotationStartVariance", p.spin_var);
        real("sourcePositionVariancex", p.pos_var_x);
        real("sourcePositionVariancey", p.pos_var_y);
        // The source stays at the origin, so any scatter within the emitter comes from the
        // position variances alone.
        real("sourcePositionx", 0);
        real("sourcePositiony", 0);
        real("speed", p.speed);
        real("speedVariance", p.speed_var);
        real("startParticleSize", p.size);
        real("startParticleSizeVariance", p.size_var);
        real("tangentialAccelVariance", p.tangential_var);
        real("tangentialAcceleration", p.tangential);
        colour("startColor", p.start);
        colour("startColorVariance", p.start_var);
        colour("finishColor", p.finish);
        colour("finishColorVariance", p.finish_var);
        // Stored directly because `real` would wrap it in a real tag; the map still sorts it in
        // among the numbers.
        reals["textureFileName"] = "<string>" + texture + "</string>";

        std::ostringstream x;
        // Iteration follows the map's key order, so rearranging the calls above does not change
        // the file.
        for (const auto& [k, v] : reals) x << "\t<key>" << k << "</key>\n\t" << v << "\n";
        if (!write_file(dir + "/" + p.file, plist_document(x.str()))) return false;
    }
    return true;
}

}  // namespace assetgen
