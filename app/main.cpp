#include <clocale>

#include "app/Application.h"
#include "app/ArchiveHooks.h"
#include "views/LocalText.h"
#include "app/QtPlatform.h"
#include "app/TForm1.h"
#include "archive/SdlAudioOutput.h"

int main(int argc, char** argv) {
  // The demo list is ordered by the user's collation.
  std::setlocale(LC_ALL, "");
  kv::Application app(argc, argv);
  // Archive extraction keeps the windows alive and stops when Escape is held.
  kv::InstallArchiveHooks(app);

  kv::QtPlatform platform;
  kv::SdlAudioOutput audio;
  kv::WindowServices services{&platform.messages, &platform.folders, &platform.files,
                              &platform.processes, &platform.fonts, &audio,
                              kv::Local(QCoreApplication::applicationDirPath()),
                              &platform.desktop,
                              kv::SystemGamePlaces()};
  kv::TForm1 window(std::move(services));
  // A failed game check ends the program before its event loop runs; the
  // window's destruction still saves the settings.
  if (!window.GameFound()) return 0;
  window.show();
  return app.exec();
}
