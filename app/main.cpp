#include <clocale>
#include <iostream>

#include "app/Application.h"
#include "app/ArchiveHooks.h"
#include "app/QtPlatform.h"
#include "app/SingleInstance.h"
#include "app/TForm1.h"
#include "archive/SdlAudioOutput.h"
#include "views/LocalText.h"
#include "cli/CommandLine.h"
#include "cli/NamedDemos.h"
#include "cli/RunCommand.h"
#include "core/DemoNames.h"
#include "core/ProgramFolders.h"
#include "core/SettingsFile.h"

namespace {

// The absolute paths of the demos, as a running window receives them.
QStringList DemoPaths(const kv::NamedDemos& demos) {
  QStringList paths;
  for (const kv::DemoEntry& entry : demos.entries)
    paths << kv::Local(demos.folder + "/" + kv::DemoFileName(entry.demo_name));
  return paths;
}

int Window(int argc, char** argv, const kv::ProgramFolders& folders, const kv::NamedDemos& demos) {
  kv::Application app(argc, argv);
  const QString instance = kv::InstanceName(kv::SettingsFilePath(folders.settings_dir));
  if (kv::HandToRunningInstance(instance, DemoPaths(demos))) return 0;
  // Listening from the start, so a second start during the game check finds this one.
  kv::InstanceServer server;
  server.Listen(instance);
  // Archive extraction keeps the windows alive and stops when Escape is held.
  kv::InstallArchiveHooks(app);

  kv::QtPlatform platform;
  kv::SdlAudioOutput audio;
  kv::WindowServices services{&platform.messages, &platform.folders, &platform.files,
                              &platform.processes, &platform.fonts, &audio,
                              folders, &platform.desktop, kv::SystemGamePlaces()};
  kv::TForm1 window(std::move(services));
  // A failed game check ends the program before its event loop runs; the
  // window's destruction still saves the settings.
  if (!window.GameFound()) return 0;
  window.show();
  if (!demos.entries.empty()) window.OpenDemoFiles(demos.folder, demos.entries.front().demo_name);

  // Demos opened while the window runs come to it, and bring it to the front.
  QObject::connect(&server, &kv::InstanceServer::FilesReceived, &window, &kv::TForm1::DemoFilesHanded);
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  // The demo list is ordered by the user's collation.
  std::setlocale(LC_ALL, "");
  const kv::CommandLine line = kv::ParseCommandLine({argv + 1, argv + argc});
  if (!line.error.empty()) {
    std::cerr << "kinoreel-vezidir: " << line.error << "\nTry 'kinoreel-vezidir --help'.\n";
    return kv::kExitUsage;
  }
  const kv::ProgramFolders folders = kv::ChooseProgramFolders(
      kv::LookAtProgramPlace(kv::ExecutableFolder(), KV_BUILD_PROGRAM_DIR));
  if (line.mode != kv::CommandMode::Window) {
    kv::QtProcessStarter starter;
    const kv::CommandContext context{kv::SettingsFilePath(folders.settings_dir),
                                     kv::SystemGamePlaces(), &starter};
    return kv::RunCommand(line, context, std::cout, std::cerr);
  }
  const kv::NamedDemos demos = kv::ResolveNamedDemos(line.names);
  if (!demos.error.empty()) {
    std::cerr << "kinoreel-vezidir: " << demos.error << '\n';
    return demos.exit_code;
  }
  return Window(argc, argv, folders, demos);
}
