// The generated asset pack: every name the game opens is there, sheets are consistent and
// readable, fonts, particles and sounds are well-formed, and generation is repeatable.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path k_pack = ORVANTA_ASSET_DIR;

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// --- a small property-list reader for the checks -------------------------------------------

struct Value;
using Dict = std::map<std::string, Value>;
struct Value {
  std::string type;  // "dict", "string", "integer", "real", "true", "false"
  std::string text;
  std::shared_ptr<Dict> dict;
};

Value parse_value(const pugi::xml_node& n) {
  Value v;
  v.type = n.name();
  if (v.type == "dict") {
    v.dict = std::make_shared<Dict>();
    for (pugi::xml_node k = n.first_child(); k; k = k.next_sibling()) {
      if (std::string(k.name()) != "key") continue;
      pugi::xml_node val = k.next_sibling();
      (*v.dict)[k.child_value()] = parse_value(val);
      k = val;
    }
  } else {
    v.text = n.child_value();
  }
  return v;
}

bool load_plist(const fs::path& p, Dict& out) {
  pugi::xml_document doc;
  if (!doc.load_file(p.c_str())) return false;
  pugi::xml_node root = doc.child("plist").first_child();
  if (std::string(root.name()) != "dict") return false;
  out = *parse_value(root).dict;
  return true;
}

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
};

// "{{x,y},{w,h}}", "{x,y}" and "{w,h}" strings of the sheet format.
std::vector<double> numbers(const std::string& s) {
  std::vector<double> out;
  std::string cur;
  for (char c : s) {
    if ((c >= '0' && c <= '9') || c == '-' || c == '.') cur += c;
    else if (!cur.empty()) out.push_back(std::stod(cur)), cur.clear();
  }
  if (!cur.empty()) out.push_back(std::stod(cur));
  return out;
}

struct Frame {
  std::string sheet;
  Rect rect;
  double ox = 0, oy = 0, sw = 0, sh = 0;
  bool rotated = false;
};

struct Sheet {
  std::string texture;
  int width = 0, height = 0;
  std::map<std::string, Frame> frames;
};

// PNG width and height from the IHDR chunk.
bool png_size(const fs::path& p, int& w, int& h) {
  std::string d = read_file(p);
  if (d.size() < 24 || d.compare(1, 3, "PNG") != 0) return false;
  auto be = [&](size_t at) {
    return (static_cast<unsigned char>(d[at]) << 24) | (static_cast<unsigned char>(d[at + 1]) << 16) |
           (static_cast<unsigned char>(d[at + 2]) << 8) | static_cast<unsigned char>(d[at + 3]);
  };
  w = static_cast<int>(be(16));
  h = static_cast<int>(be(20));
  return true;
}

const std::vector<std::string> k_sheets = {"1.plist", "2.plist", "3.plist", "4.plist",
                                           "map1.plist", "map2.plist", "map3.plist", "map4.plist"};

std::map<std::string, Sheet> load_sheets() {
  std::map<std::string, Sheet> sheets;
  for (const std::string& name : k_sheets) {
    Dict d;
    EXPECT_TRUE(load_plist(k_pack / name, d)) << name << " does not parse";
    Sheet s;
    Dict& meta = *d["metadata"].dict;
    EXPECT_EQ(meta["format"].text, "2") << name;
    s.texture = meta["textureFileName"].text;
    EXPECT_TRUE(png_size(k_pack / s.texture, s.width, s.height)) << name << ": texture " << s.texture;
    for (auto& [key, v] : *d["frames"].dict) {
      Dict& f = *v.dict;
      Frame fr;
      fr.sheet = name;
      std::vector<double> r = numbers(f["frame"].text), o = numbers(f["offset"].text),
                          src = numbers(f["sourceSize"].text);
      EXPECT_EQ(r.size(), 4u) << key;
      EXPECT_EQ(o.size(), 2u) << key;
      EXPECT_EQ(src.size(), 2u) << key;
      if (r.size() != 4 || o.size() != 2 || src.size() != 2) continue;
      fr.rect = {r[0], r[1], r[2], r[3]};
      fr.ox = o[0], fr.oy = o[1], fr.sw = src[0], fr.sh = src[1];
      fr.rotated = f["rotated"].type == "true";
      s.frames[key] = fr;
    }
    sheets[name] = s;
  }
  return sheets;
}

struct Expected {
  std::vector<std::string> files;
  struct FrameName {
    std::string sheet, name, kind;
  };
  std::vector<FrameName> frames;
};

Expected load_manifest() {
  Expected e;
  std::ifstream in(ORVANTA_MANIFEST);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    std::string what;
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
  ASSERT_GT(e.files.size(), 50u);
  ASSERT_GT(e.frames.size(), 380u);
  for (const std::string& f : e.files) EXPECT_TRUE(fs::is_regular_file(k_pack / f)) << f;
  auto sheets = load_sheets();
  for (const auto& f : e.frames) {
    auto it = sheets[f.sheet].frames.find(f.name);
    EXPECT_NE(it, sheets[f.sheet].frames.end()) << f.name << " missing from " << f.sheet;
  }
}

TEST(AssetPack, FramesAreExportedTheWayTheGameUsesThem) {
  // Layout frames sit on the design canvas (or the map canvas) so their registered point is the
  // element's place; plain sprites keep their own size because the code uses it for hit areas,
  // anchors and scaling.
  Expected e = load_manifest();
  auto sheets = load_sheets();
  for (const auto& f : e.frames) {
    auto it = sheets[f.sheet].frames.find(f.name);
    if (it == sheets[f.sheet].frames.end()) continue;
    const Frame& fr = it->second;
    if (f.kind == "canvas" || f.kind == "full") {
      EXPECT_EQ(fr.sw, 768) << f.name;
      EXPECT_EQ(fr.sh, 1280) << f.name;
    } else if (f.kind == "canvas-map") {
      EXPECT_EQ(fr.sw, 1128) << f.name;
      EXPECT_EQ(fr.sh, 4000) << f.name;
    } else {
      EXPECT_EQ(f.kind, "own") << f.name;
      EXPECT_EQ(fr.sw, fr.rect.w) << f.name;
      EXPECT_EQ(fr.sh, fr.rect.h) << f.name;
    }
    if (f.kind == "own" || f.kind == "full") {
      EXPECT_EQ(fr.ox, 0) << f.name;
      EXPECT_EQ(fr.oy, 0) << f.name;
    }
    if (f.kind == "full") {
      EXPECT_EQ(fr.rect.w, 768) << f.name;
      EXPECT_EQ(fr.rect.h, 1280) << f.name;
    }
  }
}

TEST(AssetPack, EveryFrameIsDeliveredByExactlyOneSheetAndLiesInsideItsTexture) {
  auto sheets = load_sheets();
  std::map<std::string, std::string> owner;
  for (const auto& [name, s] : sheets) {
    EXPECT_LE(s.width, 2048) << name;
    EXPECT_LE(s.height, 2048) << name;
    for (const auto& [key, fr] : s.frames) {
      auto [it, fresh] = owner.emplace(key, name);
      EXPECT_TRUE(fresh) << key << " is in " << name << " and " << it->second;
      // The framework derives key + "1" itself; a sheet key like that would collide with it.
      EXPECT_FALSE(key.size() > 5 && key.compare(key.size() - 5, 5, ".png1") == 0) << key;
      EXPECT_FALSE(fr.rotated) << key;
      EXPECT_GE(fr.rect.x, 0) << key;
      EXPECT_GE(fr.rect.y, 0) << key;
      EXPECT_GT(fr.rect.w, 0) << key;
      EXPECT_GT(fr.rect.h, 0) << key;
      EXPECT_LE(fr.rect.x + fr.rect.w, s.width) << key;
      EXPECT_LE(fr.rect.y + fr.rect.h, s.height) << key;
      // The trimmed picture stays on its canvas.
      EXPECT_LE(std::abs(fr.ox) * 2 + fr.rect.w, fr.sw) << key;
      EXPECT_LE(std::abs(fr.oy) * 2 + fr.rect.h, fr.sh) << key;
    }
  }
}

TEST(AssetPack, LevelPointsAreReadableFromTheMapBackgroundsSheet) {
  // The map reads all 105 points before it makes any level sprite; only the sheet of its
  // backgrounds is loaded then. The title reads the burst point from the logo's sheet.
  auto sheets = load_sheets();
  const Sheet& map1 = sheets["map1.plist"];
  std::set<std::pair<double, double>> points;
  for (int r = 1; r <= 7; ++r)
    for (int l = 1; l <= 15; ++l) {
      char name[32];
      std::snprintf(name, sizeof name, "p3-%02d-%02d.png", r, l);
      auto it = map1.frames.find(name);
      ASSERT_NE(it, map1.frames.end()) << name;
      double x = it->second.ox + 564, y = it->second.oy + 2000;
      EXPECT_GE(x, 240) << name;
      EXPECT_LE(x, 888) << name;
      EXPECT_GE(y, 100) << name;
      EXPECT_LE(y, 3900) << name;
      points.insert({x, y});
    }
  EXPECT_EQ(points.size(), 105u) << "two levels share a point";
  for (const char* bg : {"p2-01.png", "p2-06.png", "p2-10.png"}) EXPECT_TRUE(map1.frames.count(bg)) << bg;
  EXPECT_TRUE(sheets["map4.plist"].frames.count("p1-02.png"));
  EXPECT_TRUE(sheets["map4.plist"].frames.count("p1-02-01.png"));
}

// --- fonts -------------------------------------------------------------------------------------

TEST(AssetPack, BitmapFontsCoverPrintableAsciiInsideTheirPage) {
  for (const char* font : {"font/d-32.fnt", "font/d-64.fnt"}) {
    std::ifstream in(k_pack / font);
    ASSERT_TRUE(in) << font;
    std::string line, page;
    int scale_w = 0, scale_h = 0, line_height = 0;
    std::set<int> ids;
    while (std::getline(in, line)) {
      std::istringstream s(line);
      std::string tag;
      s >> tag;
      std::map<std::string, std::string> kv;
      for (std::string item; s >> item;) {
        auto eq = item.find('=');
        if (eq != std::string::npos) kv[item.substr(0, eq)] = item.substr(eq + 1);
      }
      if (tag == "common") {
        scale_w = std::stoi(kv["scaleW"]);
        scale_h = std::stoi(kv["scaleH"]);
        line_height = std::stoi(kv["lineHeight"]);
      } else if (tag == "page") {
        page = kv["file"];
        page = page.substr(1, page.size() - 2);
      } else if (tag == "char") {
        int id = std::stoi(kv["id"]), x = std::stoi(kv["x"]), y = std::stoi(kv["y"]);
        int w = std::stoi(kv["width"]), h = std::stoi(kv["height"]);
        ids.insert(id);
        EXPECT_LE(x + w, scale_w) << font << " char " << id;
        EXPECT_LE(y + h, scale_h) << font << " char " << id;
        EXPECT_GT(std::stoi(kv["xadvance"]), 0) << font << " char " << id;
      }
    }
    for (int c = 32; c <= 126; ++c) EXPECT_TRUE(ids.count(c)) << font << " lacks " << static_cast<char>(c);
    int w = 0, h = 0;
    ASSERT_TRUE(png_size((k_pack / font).parent_path() / page, w, h)) << font << " page " << page;
    EXPECT_EQ(w, scale_w);
    EXPECT_EQ(h, scale_h);
    EXPECT_GT(line_height, 0);
  }
}

// --- particles -------------------------------------------------------------------------------

TEST(AssetPack, ParticleDescriptionsEndByThemselvesAndNameTheirTexture) {
  const std::vector<std::string> files = {"ptx.plist",      "bao.plist",      "ice.plist",      "flower.plist",
                                          "sagaup.plist",   "xingxing.plist", "xingxing2.plist", "jiesuo.plist",
                                          "lizi/huo11.plist", "lizi/huo.plist", "lizi/menu.plist"};
  for (const std::string& f : files) {
    Dict d;
    ASSERT_TRUE(load_plist(k_pack / f, d)) << f;
    double duration = std::stod(d["duration"].text);
    // The drop item's glow lives as long as the item; everything else is removed when done.
    if (f == "lizi/huo11.plist") EXPECT_EQ(duration, -1) << f;
    else EXPECT_GT(duration, 0) << f;
    EXPECT_GT(std::stod(d["maxParticles"].text), 0) << f;
    EXPECT_GT(std::stod(d["particleLifespan"].text), 0) << f;
    int type = std::stoi(d["emitterType"].text);
    EXPECT_TRUE(type == 0 || type == 1) << f;
    fs::path texture = (k_pack / f).parent_path() / d["textureFileName"].text;
    int w = 0, h = 0;
    EXPECT_TRUE(png_size(texture, w, h)) << f << " texture " << texture;
  }
}

// --- sounds ----------------------------------------------------------------------------------

TEST(AssetPack, SoundsArePlain16BitPcmWaves) {
  Expected e = load_manifest();
  int checked = 0;
  for (const std::string& f : e.files) {
    if (f.size() < 4 || f.compare(f.size() - 4, 4, ".wav") != 0) continue;
    std::string d = read_file(k_pack / f);
    ASSERT_GE(d.size(), 44u) << f;
    auto le16 = [&](size_t at) { return static_cast<unsigned char>(d[at]) | (static_cast<unsigned char>(d[at + 1]) << 8); };
    auto le32 = [&](size_t at) { return static_cast<uint32_t>(le16(at)) | (static_cast<uint32_t>(le16(at + 2)) << 16); };
    EXPECT_EQ(d.substr(0, 4), "RIFF") << f;
    EXPECT_EQ(d.substr(8, 8), "WAVEfmt ") << f;
    EXPECT_EQ(le16(20), 1) << f << ": not PCM";
    EXPECT_EQ(le16(22), 1) << f << ": not mono";
    EXPECT_EQ(le16(34), 16) << f << ": not 16-bit";
    EXPECT_EQ(d.substr(36, 4), "data") << f;
    EXPECT_EQ(le32(40) + 44, d.size()) << f;
    EXPECT_EQ(le32(4) + 8, d.size()) << f;
    EXPECT_GT(le32(40), 0u) << f;
    ++checked;
  }
  EXPECT_EQ(checked, 37);
}

// --- the generator -----------------------------------------------------------------------------

TEST(AssetGenerator, WritesTheSameBytesEveryRun) {
  fs::path out = fs::temp_directory_path() / ("orvanta-assetgen-test-" + std::to_string(::getpid()));
  fs::remove_all(out);
  std::string cmd = std::string(ORVANTA_ASSETGEN) + " --out " + out.string() + " --fonts " ORVANTA_DEJAVU_DIR +
                    " --jobs 3 > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(out)) {
    if (!entry.is_regular_file()) continue;
    fs::path rel = fs::relative(entry.path(), out);
    ++files;
    EXPECT_EQ(read_file(entry.path()), read_file(k_pack / rel)) << rel << " differs between runs";
  }
  EXPECT_GT(files, 80u);
  fs::remove_all(out);
}

TEST(AssetGenerator, RefusesBadArguments) {
  const std::vector<std::string> bad = {"", "--out", "--jobs 2", "--out /tmp/x --frobnicate",
                                        "--out /tmp/x --fonts /nonexistent-font-dir"};
  for (const std::string& args : bad) {
    std::string cmd = std::string(ORVANTA_ASSETGEN) + " " + args + " > /dev/null 2>&1";
    EXPECT_NE(std::system(cmd.c_str()), 0) << args;
  }
}

}  // namespace
