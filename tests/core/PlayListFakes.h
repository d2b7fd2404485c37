#pragma once

// Scripted stand-ins for the desktop services that the play-list commands use.

#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Platform.h"

namespace kv::test {

// Gives the scripted choices in turn, then cancels; records every request.
class ScriptedFileDialogs : public FileDialogs {
 public:
  std::deque<std::optional<std::string>> choices;
  std::vector<FileDialogRequest> requests;

  std::optional<std::string> Ask(const FileDialogRequest& request) override {
    requests.push_back(request);
    if (choices.empty()) return std::nullopt;
    std::optional<std::string> choice = choices.front();
    choices.pop_front();
    return choice;
  }
};

// Records every message; answers questions from the script, then with No.
class ScriptedMessageBoxes : public MessageBoxes {
 public:
  std::deque<Answer> answers;
  std::vector<std::pair<MessageKind, std::string>> shown;

  Answer Show(MessageKind kind, const std::string& text) override {
    shown.emplace_back(kind, text);
    if (kind != MessageKind::Confirmation) return Answer::Ok;
    if (answers.empty()) return Answer::No;
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

// Records every start instead of starting anything.
class RecordingStarter : public ProcessStarter {
 public:
  struct Start {
    std::string program;
    std::vector<std::string> arguments;
    std::string working_dir;
  };
  std::vector<Start> starts;
  bool can_start = true;  // false: the program cannot be run

  std::vector<std::string> output_paths;  // per start: where its output went, or empty

  bool StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& working_dir) override {
    starts.push_back({program, arguments, working_dir});
    output_paths.emplace_back();
    return can_start;
  }
  std::optional<long long> StartDetachedWithOutput(const std::string& program,
                                                   const std::vector<std::string>& arguments,
                                                   const std::string& working_dir,
                                                   const std::string& output_path) override {
    starts.push_back({program, arguments, working_dir});
    output_paths.push_back(output_path);
    if (!can_start) return std::nullopt;
    return 4242;
  }
};

// Sets an environment variable for the life of the object, then restores it.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace kv::test
