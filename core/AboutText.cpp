/*
 * Supplies the about box credits, the mail link, and the paths of the read-me and the font. The
 * credits and link are built from the caller's settings and address; the paths only append fixed
 * names to the resource folder.
 */
#include "core/AboutText.h"

#include <cctype>

namespace kv {
namespace {

std::string Capitals(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // bytes from 0x80 up have where char is signed.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::vector<std::string> CreditLines(const Settings& settings) {
  // These 17 empty lines and the 21 that follow make the 38 lines of the credits.
  std::vector<std::string> lines(17);  // the credits rise from below the panel
  const std::vector<std::string> rest = {
      "KINOREEL CREATOR ",
      "VERSION 1.0 BETA ",
      "APRIL 2000",
      "",
      Capitals(settings.author_credit),
      "",
      Capitals(settings.author_email),
      "",
      "LOOK AT ",
      Capitals(settings.author_web_site) + " ",
      "FOR UPDATES",
      "",
      "THANKS TO ALL ",
      "DEMO RECORDERS",
      "",
      "FOR USE WITH",
      "",
      "QUAKE III ARENA ",
      "(C) 1999-2000 ",
      "ID SOFTWARE INC. ",
      "",
  };
  lines.insert(lines.end(), rest.begin(), rest.end());
  return lines;
}

std::string MailLink(const std::string& address) {
  return "mailto:" + address + "?cc=&subject=Kinoreel Vezidir&Body=";
}

std::string ReadMePath(const std::string& resource_dir) {
  return resource_dir + "/Kinoreel Vezidir 1.0 Beta.txt";
}

std::string FontFilePath(const std::string& resource_dir) {
  return resource_dir + "/Quake.ttf";
}

}  // namespace kv
