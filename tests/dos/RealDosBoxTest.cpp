// The real DOSBox, with nasm for a tiny DOS program: the command tail a DOS
// program receives, and DOSBox's own wide listing against the built-in one.
// A test program of its own, since it needs both tools installed and takes
// seconds where the unit tests take milliseconds.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DosProgramTest.h"
#include "browser/BrowserState.h"
#include "flow/StartUp.h"
#include "host/CommandShell.h"

namespace gl {

namespace fs = std::filesystem;

namespace {

std::string Which(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string d; std::getline(dirs, d, ':');) {
    const fs::path p = fs::path(d.empty() ? "." : d) / name;
    if (access(p.c_str(), X_OK) == 0) return p.string();
  }
  return {};
}

// Starts a program with a private HOME and SDL's dummy drivers, so that no
// display and no user configuration is involved.
pid_t Spawn(const std::vector<std::string>& arguments, const std::string& path,
            const std::string& home, const std::string& cwd) {
  std::vector<std::string> env{"HOME=" + home, "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                               "PATH=/usr/bin:/bin"};
  std::vector<char*> argv;
  std::vector<char*> envp;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const fs::path before = fs::current_path();
  fs::current_path(cwd);
  pid_t pid = -1;
  const int error = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
  fs::current_path(before);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

// DOSBox that never reaches its exit would hang the test; it gets 60 s.
bool Finished(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

class RealDosBoxTest : public DosProgramTest {
 protected:
  void SetUp() override {
    DosProgramTest::SetUp();
    dosbox = Which("dosbox");
    nasm = Which("nasm");
    if (dosbox.empty() || nasm.empty()) {
      GTEST_SKIP() << "dosbox or nasm is not installed (scripts/deps.sh installs both)";
    }
    home = dir + "/home";
    fs::create_directory(home);
  }

  // The tail program as `name`, writing what it was given to `output`.
  void Assemble(const std::string& name, const std::string& output) const {
    const std::string source = (fs::path(__FILE__).parent_path() / "tail.asm").string();
    const pid_t pid =
        Spawn({"nasm", "-f", "bin", "-o", dir + "/" + name, "-DOUTPUT='" + output + "'", source},
              nasm, home, dir);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(Finished(pid));
    ASSERT_TRUE(Exists(name)) << "nasm did not assemble " << source;
  }

  std::string dosbox;
  std::string nasm;
  std::string home;
};

TEST_F(RealDosBoxTest, TheDosProgramGetsTheCommandTailAsTyped) {
  Assemble("BLOOD.COM", "BLOOD.TXT");
  Assemble("MAPEDIT.COM", "MAPEDIT.TXT");
  Assemble("TAIL.COM", "BATCH.TXT");
  setenv("PATH", fs::path(dosbox).parent_path().c_str(), 1);
  struct Case {
    std::string line;
    std::string output;
    std::string tail;  // DOS drops the trailing blanks
  };
  const std::vector<Case> cases = {
      {"blood -ini zok!temp.ini", "BLOOD.TXT", " -ini zok!temp.ini"},
      {"blood -nodudes -ini ARENA.INI", "BLOOD.TXT", " -nodudes -ini ARENA.INI"},
      {"BLOOD -map ARENA.MAP       ", "BLOOD.TXT", " -map ARENA.MAP"},
      {"mapedit ARENA.MAP       ", "MAPEDIT.TXT", " ARENA.MAP"},
      {"mapedit 100%.MAP        ", "MAPEDIT.TXT", " 100%.MAP"},
      {"mapedit %PATH%.MAP", "MAPEDIT.TXT", " %PATH%.MAP"},
      {"BLOOD -map A&B.MAP -c exit", "BLOOD.TXT", " -map A&B.MAP -c exit"},
      {"tailbat -map $(X).MAP", "BATCH.TXT", " -map $(X).MAP"},
  };
  WriteFile("TAILBAT.BAT", "@TAIL %1 %2\r\n");
  fs::create_directories(home + "/.dosbox");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Remove(c.output);
    StartedPrograms.clear();
    RunCommand(c.line);
    ASSERT_EQ(StartedPrograms.size(), 1u);
    const pid_t pid = Spawn(StartedPrograms[0].arguments, StartedPrograms[0].path, home, dir);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(Finished(pid)) << "DOSBox did not end";
    EXPECT_EQ(ReadFile(c.output), c.tail);

    // DOSBox wrote its default configuration on the first run; a start-up of
    // the user's own that mounts C: elsewhere must not take the game away.
    int configurations = 0;
    for (const auto& conf : fs::directory_iterator(home + "/.dosbox")) {
      std::ofstream(conf.path(), std::ios::app) << "\nmount c \"" << bin << "\"\nc:\n";
      ++configurations;
    }
    ASSERT_EQ(configurations, 1);
  }
}

TEST_F(RealDosBoxTest, EveryOtherByteOfAPathIsPartOfTheMountedDirectory) {
  // Names that DOSBox's shell would read as redirection, a pipe, a command
  // separator, an option or a variable outside the quotes of a mount line:
  // the game directory, and a directory on PATH that is mounted as D:.
  const std::vector<std::string> names = {
      "a>b", "a<b|c", "x & del y", "p%q%r", "\xc3\xa9t\xc3\xa9 ~", "-c exit"};
  // Each game's root holds it and nothing else; the DOSBox runs of all
  // cases go side by side, each on a HOME of its own.
  auto game = [&names](std::size_t k) { return "case" + std::to_string(k) + "/" + names[k]; };
  std::vector<pid_t> running;
  for (std::size_t k = 0; k < names.size(); ++k) {
    const std::string& name = names[k];
    fs::create_directories(fs::path(dir) / game(k) / name);
    Assemble(game(k) + "/BLOOD.COM", "BLOOD.TXT");
    Assemble(game(k) + "/" + name + "/MAPEDIT.COM", "EDITOR.TXT");
    fs::current_path(fs::path(dir) / game(k));
    setenv(
        "PATH",
        (fs::path(dosbox).parent_path().string() + ":" + dir + "/" + game(k) + "/" + name).c_str(),
        1);
    for (const char* line : {"blood -map A.MAP", "mapedit A.MAP"}) {
      StartedPrograms.clear();
      RunCommand(line);
      ASSERT_EQ(StartedPrograms.size(), 1u);
      const std::string caseHome = home + "/" + std::to_string(running.size());
      fs::create_directories(caseHome + "/.dosbox");
      running.push_back(Spawn(StartedPrograms[0].arguments, StartedPrograms[0].path, caseHome,
                              dir + "/" + game(k)));
    }
    fs::current_path(dir);
  }
  for (std::size_t k = 0; k < names.size(); ++k) {
    const std::string& name = names[k];
    SCOPED_TRACE(name);
    for (const pid_t pid : {running[2 * k], running[2 * k + 1]}) {
      ASSERT_GT(pid, 0);
      ASSERT_TRUE(Finished(pid)) << "DOSBox did not end";
    }
    // Both wrote on drive C:, the game directory, and nothing else was made.
    EXPECT_EQ(ReadFile(game(k) + "/BLOOD.TXT"), " -map A.MAP");
    EXPECT_EQ(ReadFile(game(k) + "/EDITOR.TXT"), " A.MAP");
    std::vector<std::string> made;
    for (const auto& e : fs::recursive_directory_iterator(dir + "/case" + std::to_string(k))) {
      made.push_back(fs::relative(e.path(), dir + "/" + game(k)).string());
    }
    std::sort(made.begin(), made.end());
    std::vector<std::string> expected{".",          "BLOOD.COM", "BLOOD.TXT",
                                      "EDITOR.TXT", name,        name + "/MAPEDIT.COM"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(made, expected);
  }
}

std::vector<std::string> ScannedEntries() { return CutListing(); }

TEST_F(RealDosBoxTest, DosBoxsListingAndTheBuiltInOneGiveTheSameMaps) {
  struct Case {
    std::string label;
    std::vector<std::string> files;
    std::vector<std::string> dirs;
    std::size_t maps;  // in the table from the built-in listing
  };
  // The tests' numbered map names, spelt otherwise by `spell`.
  auto numbered = [](int count, auto spell) {
    std::vector<std::string> names;
    for (const std::string& name : MapNames(count)) names.push_back(spell(name));
    return names;
  };
  auto same = [](const std::string& name) { return name; };
  auto lower = [](std::string name) {
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return name;
  };
  auto capitalised = [lower](const std::string& name) {  // "Map0001.Map"
    std::string spelt = lower(name);
    spelt[0] = name[0];
    spelt[8] = name[8];
    return spelt;
  };
  auto shorter = [](const std::string& name) { return "M" + name.substr(4); };  // "M001.MAP"
  const std::vector<Case> cases = {
      {"0 maps", {"readme.txt", "map.txt", "x.ma"}, {}, 0},
      {"1 map", numbered(1, same), {}, 1},
      {"3 maps", numbered(3, same), {}, 3},
      {"57 maps", numbered(57, lower), {}, 57},
      {"80 maps", numbered(80, capitalised), {}, 80},
      {"170 maps", numbered(170, shorter), {}, 170},
      {"lower and mixed case", {"zoo.MAP", "arena.map", "Castle.Map", "B.MAP", "e1m1.mAp"}, {}, 5},
      {"long names",
       {"averylongname.map", "my map.map", ".hidden.map", "x.mapx", "ok.map", "tilde~1.map"},
       {},
       1},
      {"a case clash", {"Dup.map", "DUP.MAP", "dup.MAP", "other.map"}, {}, 2},
      {"directories and names DOS cannot open",
       {"a+b.map", "a;b.map", "x,y.map", "ab[1].map", "p=q.map", "p%q.map", "$(X).MAP", "`id`.map",
        "ok.map"},
       {"DIR.MAP", "z.map"},
       4},
  };
  std::vector<pid_t> running;
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const std::string game = dir + "/game" + std::to_string(k);
    fs::create_directory(game);
    for (const std::string& f : cases[k].files) std::ofstream(game + "/" + f) << "0123456789";
    for (const std::string& d : cases[k].dirs) fs::create_directory(game + "/" + d);
    running.push_back(Spawn({"dosbox", "-c", "mount c \"" + game + "\"", "-c", "c:", "-c",
                             "dir *.map /w > test.zok", "-c", "exit"},
                            dosbox, home + std::to_string(k), game));
  }
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.label);
    ASSERT_GT(running[k], 0);
    ASSERT_TRUE(Finished(running[k])) << "DOSBox did not end";
    fs::current_path(dir + "/game" + std::to_string(k));
    ASSERT_TRUE(fs::exists("TEST.ZOK"));
    std::vector<std::string> listed;
    for (const std::string& e : ScannedEntries()) {
      // DOSBox lists directories as "[NAME]" and shows names with characters
      // that DOS forbids; the built-in listing leaves both out.
      if (e.front() == '[' || e.find_first_of("+,;=[]") != std::string::npos) continue;
      listed.push_back(e);
    }
    fs::remove("TEST.ZOK");
    RunCommand("dir *.map /w > test.zok");
    const std::vector<std::string> builtIn = ScannedEntries();
    EXPECT_EQ(builtIn.size(), c.maps);
    EXPECT_EQ(builtIn, listed);
  }
}

}  // namespace

}  // namespace gl
