// The DATA tree as brask and the launcher open it, written file by file from the generators.
#include "tools/data/data_tree.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "media/media.h"
#include "tools/data/animations.h"
#include "tools/data/art.h"
#include "tools/data/backgrounds.h"
#include "tools/data/sheets.h"
#include "tools/data/sounds.h"
#include "tools/data/sprites.h"
#include "tools/data/textures.h"
#include "tools/data/weapons.h"

#if __has_include("tools/levels/level_compiler.h")
#include "tools/levels/level_compiler.h"
// Without that header the program still builds, and WriteDataTree then leaves out the level step.
#define BRASK_HAVE_LEVEL_COMPILER 1
#endif

namespace art {
namespace {

namespace fs = std::filesystem;

// The first error sticks: after it Put writes nothing and returns false, and Dir no longer changes
// the message. Callers can thus issue many writes in a row and look at error once at the end.
struct Writer {
  fs::path root;
  std::string error;
  bool Put(const std::string& relative, const std::vector<uint8_t>& bytes) {
    if (!error.empty()) return false;
    const fs::path p = root / relative;
    std::error_code ec;
    // A folder that could not be made shows up as a failed open below, so ec is not looked at
    // here.
    fs::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the buffer, so the test after it also catches a write that fails late, as on
    // a full disk.
    out.close();
    if (!out) error = p.string() + ": cannot write the file";
    return error.empty();
  }
  void Dir(const std::string& relative) {
    std::error_code ec;
    fs::create_directories(root / relative, ec);
    if (ec && error.empty()) error = (root / relative).string() + ": cannot make the folder";
  }
};

// Screen needs a canvas of exactly 320x200, as the encoder is given that size whatever the canvas
// says; Block passes the canvas's own size.
std::vector<uint8_t> Screen(const Canvas& c) { return EncodeBsavePicture(c.pixels.data(), 320, 200, nullptr); }
std::vector<uint8_t> Block(const Canvas& c) { return EncodeBsavePicture(c.pixels.data(), c.width, c.height, nullptr); }

// A 320x200 view for the weapon sheet: sky, floor, a wall, and the status bar as the game composes it.
Canvas SampleView(const SpriteSheets& sheets) {
  Canvas v(320, 200);
  const auto sky = BuildSky(1);
  // Raised by 16 rows: row 115 of the sky ends up just above the floor, which overwrites
  // everything from row 100 down.
  v.Blit(sky.first, 0, -16, false);
  for (int y = 100; y < 200; ++y)
    for (int x = 0; x < 320; ++x) v.At(x, y) = ShadeDither(kGrey, 0.12 + 0.2 * (y - 100) / 100.0, x, y);
  const Canvas& bar = sheets.spr2.canvas;
  // The bar is tiled every 30 columns. The last tile starts at 300 and would run to 329; Set drops
  // what falls outside. y * 59 / 30 squeezes sheet rows 141 to 198 into 30 rows.
  for (int tx = 0; tx < 320; tx += 30)
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x) v.Set(tx + x, 170 + y, bar.Get(260 + x * 2, 141 + y * 59 / 30));
  // Row 0 of this piece would land on screen row 168, above the area that WriteDataTree copies
  // back over the weapons, so it is skipped.
  for (int y = 0; y < 33; ++y)
    for (int x = 0; x < 25; ++x)
      if (y + 168 >= 169 && bar.Get(170 + x, 120 + y)) v.Set(80 + x, 168 + y, bar.Get(170 + x, 120 + y));
  // The three marks lie 20 columns apart in the sheet and 25 on the bar; the middle one is filled
  // with entry 208, keeping its shape but not its colours.
  for (int k = 0; k < 3; ++k)
    for (int y = 0; y < 17; ++y)
      for (int x = 0; x < 17; ++x)
        if (bar.Get(100 + 20 * k + x, 180 + y)) v.Set(230 + 25 * k + x, 175 + y, k == 1 ? 208 : bar.Get(100 + 20 * k + x, 180 + y));
  return v;
}

}  // namespace

bool WriteDataTree(const DataTreeOptions& options, std::string& error) {
  Writer w{options.outDir, {}};
  const auto palette = BuildPalette();
  w.Put("mainpal.dat", EncodeBsaveData(palette));
  for (const char* d : {"TEMP", "SAVES", "SCREENS", "LEVELS"}) w.Dir(d);
  // An output folder that cannot be used is reported here, before any picture is built.
  if (!w.error.empty()) {
    error = w.error;
    return false;
  }

  const SpriteSheets sheets = BuildSpriteSheets();
  const SheetBuilder* all[] = {&sheets.spr1, &sheets.spr2, &sheets.enemy[0], &sheets.enemy[1], &sheets.enemy[2]};
  for (const SheetBuilder* s : all) {
    // A sheet that built with errors ends the run, with its first message as the reason. Files
    // written before it stay on disk.
    if (!s->errors.empty()) {
      error = s->errors.front();
      return false;
    }
    w.Put("SPRITES/" + s->name + ".bsv", Screen(s->canvas));
  }

  const auto walls = BuildWallTextures();
  const auto launcher = BuildLauncherTextures();
  for (const auto& t : walls) w.Put("TEXTURES/" + t.first, Block(t.second));
  for (const auto& t : launcher) w.Put("TEXTURES/" + t.first, Block(t.second));

  const auto weapons = BuildWeapons();
  for (const auto& wp : weapons) w.Put("WEAPONS/" + wp.file, Block(wp.picture));

  std::vector<std::pair<std::string, Canvas>> skies;
  for (int level = 1; level <= kSkyLevels; ++level) {
    const auto halves = BuildSky(level);
    const std::string l = std::to_string(level);
    w.Put("BACKGR/b" + l + "_1.bsv", Screen(halves.first));
    w.Put("BACKGR/b" + l + "_2.bsv", Screen(halves.second));
    skies.push_back({"b" + l + "_1", halves.first});
    skies.push_back({"b" + l + "_2", halves.second});
  }
  std::vector<std::pair<std::string, Canvas>> loads;
  for (int n = 0; n <= 4; ++n) {
    const Canvas pic = BuildLoadingPicture(n);
    w.Put("LOADS/l" + std::to_string(n) + ".bsv", Block(pic));
    // The file holds the bare picture; this screen with sample labels is for the contact sheet.
    // The offsets 57 and 33 are half of 19 and 11 characters at six pixels each.
    Canvas screen(320, 200);
    screen.Blit(pic, 32, 0, false);
    DrawLabel(screen, "LOADING LEVEL 1 ...", 160 - 57, 150, 111);
    DrawLabel(screen, "AUTHOR: ...", 160 - 33, 170, 45);
    DrawLabel(screen, "E-MAIL: ...", 160 - 33, 190, 206);
    loads.push_back({"l" + std::to_string(n), screen});
  }
  {
    const Canvas pic = BuildEndingPicture();
    w.Put("LOADS/end.bsv", Block(pic));
    Canvas screen(320, 200);
    screen.Blit(pic, 32, 0, false);
    loads.push_back({"end", screen});
  }

  for (const auto& snd : BuildSounds()) w.Put("SFX/" + snd.first, EncodeWav(snd.second, kSampleRate));

  const auto logo = BuildLogoAnimation();
  const auto title = BuildTitleAnimation();
  w.Put("FLIS/logo.fli", EncodeFli(logo, kFliDelay));
  w.Put("FLIS/3d.fli", EncodeFli(title, kFliDelay));

#ifdef BRASK_HAVE_LEVEL_COMPILER
  // Skipped after a failed write, so that the earlier error is the one reported.
  if (w.error.empty()) {
    std::string levelError;
    if (!CompileAllLevels((fs::path(options.contentDir) / "levels").string(), options.outDir, levelError)) {
      error = levelError;
      return false;
    }
  }
#endif

  // The sheets get a writer of their own, rooted at sheetDir; its error is handed to w at the end,
  // so one return covers both.
  if (!options.sheetDir.empty() && w.error.empty()) {
    Writer sw{options.sheetDir, {}};
    auto bmp = [&](const std::string& name, const Canvas& c) {
      sw.Put(name + ".bmp", EncodeBmp(c.pixels.data(), c.width, c.height, palette.data()));
    };
    for (const SheetBuilder* s : all) bmp(s->name, SpriteContactSheet(*s));
    auto textures = walls;
    textures.insert(textures.end(), launcher.begin(), launcher.end());
    bmp("textures", TextureContactSheet(textures));
    std::vector<std::pair<std::string, Canvas>> views;
    const Canvas sample = SampleView(sheets);
    // Each view starts from a fresh copy of the sample. Files are drawn in the order listed, so a
    // second picture lies over the weapon; a name that matches no entry draws nothing.
    auto show = [&](const std::string& label, std::initializer_list<const char*> files) {
      Canvas v = sample;
      for (const char* f : files)
        for (const auto& wp : weapons)
          if (wp.file == f) v.Blit(wp.picture, wp.x, wp.y);
      // The status bar is copied over the weapon, as the frame loop does.
      for (int y = 169; y < 200; ++y)
        for (int x = 0; x < 320; ++x) v.At(x, y) = sample.Get(x, y);
      views.push_back({label, v});
    };
    show("pistol", {"pistol1.bsv"});
    show("pistol fires", {"pistol1.bsv", "pistols1.bsv"});
    show("pistol recoil", {"pistol2.bsv"});
    show("rifle", {"riffle1.bsv"});
    show("rifle fires 1", {"riffle1.bsv", "riffles1.bsv"});
    show("rifle fires 2", {"riffle1.bsv", "riffles2.bsv"});
    show("rifle pump 2", {"riffle2.bsv"});
    show("rifle pump 3", {"riffle3.bsv"});
    show("rifle pump 4", {"riffle4.bsv"});
    show("machine gun", {"machin1.bsv"});
    show("mg fires 1", {"machin1.bsv", "machins1.bsv"});
    show("mg fires 2", {"machin2.bsv", "machins2.bsv"});
    bmp("weapons", FrameContactSheet(views));
    bmp("skies", FrameContactSheet(skies));
    bmp("loads", FrameContactSheet(loads));
    std::vector<std::pair<std::string, Canvas>> anim;
    // These indices are not checked: the logo needs at least 31 frames and the title at least 37,
    // each of 320x200 pixels to fit the canvas.
    for (size_t i : {size_t(6), size_t(20), size_t(30)}) {
      Canvas c(320, 200);
      c.pixels = logo[i].pixels;
      anim.push_back({"logo frame " + std::to_string(i), c});
    }
    for (size_t i : {size_t(4), size_t(14), size_t(24), size_t(36)}) {
      Canvas c(320, 200);
      c.pixels = title[i].pixels;
      anim.push_back({"3d frame " + std::to_string(i), c});
    }
    bmp("animations", FrameContactSheet(anim));
    if (!sw.error.empty()) w.error = sw.error;
  }
  // The Put calls above ignore their results, so a failed write comes out here; on success the
  // caller's string is emptied.
  error = w.error;
  return error.empty();
}

}  // namespace art
