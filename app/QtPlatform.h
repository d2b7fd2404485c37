#pragma once

// The desktop services of core/Platform.h on Qt: message boxes, the folder
// browser, the file dialogs, starting programs, opening documents and links,
// and the private font.

#include "core/Platform.h"

namespace kv {

class QtMessageBoxes : public MessageBoxes {
 public:
  Answer Show(MessageKind kind, const std::string& text) override;
};

class QtFolderBrowser : public FolderBrowser {
 public:
  std::optional<std::string> Browse(const std::string& prompt,
                                    const std::string& start_dir) override;
};

class QtFileDialogs : public FileDialogs {
 public:
  std::optional<std::string> Ask(const FileDialogRequest& request) override;
};

class QtProcessStarter : public ProcessStarter {
 public:
  bool StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& working_dir) override;
  std::optional<long long> StartDetachedWithOutput(const std::string& program,
                                                   const std::vector<std::string>& arguments,
                                                   const std::string& working_dir,
                                                   const std::string& output_path) override;
};

// Opens through QDesktopServices: an absolute path as a local file, a text
// with a scheme ("mailto:") as that URL, and a bare "www." address as a web page.
class QtDesktopOpener : public DesktopOpener {
 public:
  bool Open(const std::string& target) override;
};

class QtFontRegistry : public FontRegistry {
 public:
  bool RegisterFile(const std::string& path) override;
  bool RegisterData(const std::vector<std::uint8_t>& font_data) override;
  void Unregister() override;

 private:
  int font_id_ = -1;
};

// All services of the program. Dialogs open over the active window.
struct QtPlatform {
  QtMessageBoxes messages;
  QtFolderBrowser folders;
  QtFileDialogs files;
  QtProcessStarter processes;
  QtDesktopOpener desktop;
  QtFontRegistry fonts;
};

}  // namespace kv
