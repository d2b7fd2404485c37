#pragma once

// Services of the desktop that the program's logic needs. The Qt layer
// implements them; tests pass fakes, so the logic runs without a screen.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kv {

enum class MessageKind {
  Information,   // information icon, OK button
  Confirmation,  // confirmation icon, Yes and No buttons
  Error,         // error icon, OK button
};

enum class Answer { Ok, Yes, No };

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual Answer Show(MessageKind kind, const std::string& text) = 0;
};

class FolderBrowser {
 public:
  virtual ~FolderBrowser() = default;
  // Lets the user pick a file-system folder; start_dir empty means the desktop.
  // Gives no value when the user cancels.
  virtual std::optional<std::string> Browse(const std::string& prompt,
                                            const std::string& start_dir) = 0;
};

struct FileDialogRequest {
  bool save = false;              // file-save dialog, else file-open
  std::string initial_dir;
  std::string filter_name;        // e.g. "Quake III Arena Config File"
  std::string filter_pattern;     // e.g. "*.cfg"
  std::string default_extension;  // without the dot, e.g. "cfg"
  std::string preset_name;        // e.g. "demos.cfg"
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // Gives the chosen full path (default extension applied), or no value when
  // cancelled. Neither dialog asks about overwriting; the chosen file need not exist.
  virtual std::optional<std::string> Ask(const FileDialogRequest& request) = 0;
};

class ProcessStarter {
 public:
  virtual ~ProcessStarter() = default;
  // Starts a program without waiting for it; false when it could not be started.
  virtual bool StartDetached(const std::string& program,
                             const std::vector<std::string>& arguments,
                             const std::string& working_dir) = 0;
  // Starts a program as StartDetached does, with its standard output and
  // error appended to the file at output_path, so that what it prints can be
  // read while and after it runs. Gives the started process' id; no value
  // when it could not be started.
  virtual std::optional<long long> StartDetachedWithOutput(const std::string& program,
                                                           const std::vector<std::string>& arguments,
                                                           const std::string& working_dir,
                                                           const std::string& output_path) = 0;
};

class DesktopOpener {
 public:
  virtual ~DesktopOpener() = default;
  // Hands a document path, a mail link or a web address to the program the
  // desktop associates with it; what that program does is not examined.
  // False when the desktop has no way to open it (no opener program).
  virtual bool Open(const std::string& target) = 0;
};

class FontRegistry {
 public:
  virtual ~FontRegistry() = default;
  // Makes a font available to this program's windows for the run.
  virtual bool RegisterFile(const std::string& path) = 0;
  virtual bool RegisterData(const std::vector<std::uint8_t>& font_data) = 0;
  // Withdraws what RegisterFile or RegisterData made available.
  virtual void Unregister() = 0;
};

}  // namespace kv
