// The host options, parsed with CLI11; every word that is not a "--" option is left for the program.
#include "platform/host_options.h"

#include <CLI/CLI.hpp>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host_dirs.h"
#include "platform/settings.h"

#ifndef BRASK_VERSION
#define BRASK_VERSION "unknown"
#endif

namespace {

// The options that take the next word as their value when not written as --option=value.
bool TakesValue(const std::string& word) { return word == "--scale" || word == "--config"; }

std::string BaseName(const char* path) {
  const std::string p = path != nullptr ? path : "brask";
  const size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::vector<std::string> hostWords;

}  // namespace

const std::vector<std::string>& HostOptionWords() { return hostWords; }

void TakeHostOptions(int& argc, char** argv, const char* about) {
  const std::string program = BaseName(argc > 0 ? argv[0] : nullptr);
  // Split first: the design's words ("NOSFX", " NOSFX ", "-NOSFX") never reach the option parser.
  std::vector<std::string> host;
  int kept = 1;
  bool hostOver = false;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (!hostOver && word == "--") {
      hostOver = true;
    } else if (!hostOver && word.rfind("--", 0) == 0) {
      host.push_back(word);
      if (TakesValue(word) && i + 1 < argc) host.emplace_back(argv[++i]);
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  argv[argc] = nullptr;

  CLI::App app(std::string(about) + "\nWords that are not --options are the program's own command line (NOSFX).",
               program);
  app.set_version_flag("--version", program + " " + BRASK_VERSION);
  bool fullscreen = false;
  bool window = false;
  std::string scale;
  std::string config;
  app.add_flag("--fullscreen", fullscreen, "start in full screen");
  app.add_flag("--window", window, "start in a window")->excludes("--fullscreen");
  app.add_option("--scale", scale, "how the picture fills the window: sharp, integer or smooth")
      ->type_name("MODE")
      ->check(CLI::IsMember({"sharp", "integer", "smooth"}));
  app.add_option("--config", config, "the settings file to read instead of brask.ini")->type_name("FILE");
  app.footer("Settings: brask.ini beside the program, else $XDG_CONFIG_HOME/brask/brask.ini (written when missing).");
  const std::string usage = "Usage: " + program +
                            " [--help] [--version] [--fullscreen | --window] [--scale MODE] [--config FILE] [WORD...]";
  std::vector<std::string> reversed(host.rbegin(), host.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    std::exit(0);
  } catch (const CLI::CallForVersion&) {
    std::printf("%s\n", app.version().c_str());
    std::exit(0);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "%s: %s\n%s\n", program.c_str(), e.what(), usage.c_str());
    std::exit(2);
  }

  // A settings file named relative to where the program was started, before the game directory becomes
  // the current one.
  if (!config.empty() && config[0] != '/') {
    char here[4096];
    if (::getcwd(here, sizeof here) != nullptr) config = std::string(here) + "/" + config;
  }
  hostWords.clear();
  if (fullscreen) hostWords.emplace_back("--fullscreen");
  if (window) hostWords.emplace_back("--window");
  if (!scale.empty()) hostWords.insert(hostWords.end(), {"--scale", scale});
  if (!config.empty()) hostWords.insert(hostWords.end(), {"--config", config});
  EnterGameDirectory();
  // A headless run (the tests' harness) reads only a file it is given, so a player's settings never
  // change what the tests see, and it writes none.
  const char* video = std::getenv("BRASK_VIDEO");
  const bool headless = video != nullptr && std::string(video) == "headless";
  if (!(headless && config.empty()) && !LoadSettings(config, !headless)) std::exit(2);
  HostSettings s = Settings();
  if (fullscreen) s.fullscreen = true;
  if (window) s.fullscreen = false;
  if (!scale.empty()) s.scale = scale == "sharp" ? ScaleMode::kSharp : scale == "integer" ? ScaleMode::kInteger
                                                                                           : ScaleMode::kSmooth;
  SetSettings(s);
}
