// The command line through the built program: the JSON of --info and --list
// on the committed test demos, bad usage, unreadable input.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>

#include "tests/TestApplication.h"

namespace kv::test {
namespace {

const QString kData = KV_ANALYSIS_DATA_DIR;

// The code starts at -1, which differs from the three exit codes the tests expect: 0, 1 and 2.
struct Outcome {
  int code = -1;
  QByteArray out, err;
};

// Runs the built program as a separate process and collects its exit code and both output streams.
// App() comes first so that an application object exists before QProcess is used.
Outcome RunProgram(const QStringList& arguments) {
  App();
  QProcess program;
  program.start(KV_PROGRAM, arguments);
  // EXPECT is used because gtest's ASSERT macros return without a value and so need a void
  // function. The limit is 60 seconds.
  EXPECT_TRUE(program.waitForFinished(60000));
  return {program.exitCode(), program.readAllStandardOutput(), program.readAllStandardError()};
}

// Parses the output and fails the calling test when it is not valid JSON or not an array. The
// caller still gets an array, empty in those cases, so it checks the size before using elements.
QJsonArray JsonArrayOf(const QByteArray& text) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(text, &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  EXPECT_TRUE(document.isArray());
  return document.array();
}

// Keeps the order of the "players" array, so a test can compare the ranking as well as the names.
QStringList Names(const QJsonObject& demo) {
  QStringList names;
  for (const QJsonValue& player : demo["players"].toArray()) names << player["name"].toString();
  return names;
}

TEST(CommandLineProgram, InfoJsonOfTheTestDemos) {
  // The result holds one object per file in the order of the arguments. Here --json follows the
  // files, while the next test puts it before them.
  const Outcome run = RunProgram({"--info", kData + "/full_match.dm3", kData + "/ffa_finished.dm_68",
                           kData + "/team_finished.dm_71", "--json"});
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  EXPECT_TRUE(run.err.isEmpty());
  const QJsonArray demos = JsonArrayOf(run.out);
  ASSERT_EQ(demos.size(), 3);

  const QJsonObject dm3 = demos[0].toObject();
  EXPECT_EQ(dm3["file"].toString(), kData + "/full_match.dm3");
  EXPECT_TRUE(dm3["readable"].toBool());
  EXPECT_EQ(dm3["size"].toInt(), 805);
  EXPECT_EQ(dm3["protocol"].toInt(), 43);
  // This demo gives a map title but no map name, and the missing name is null in the JSON, not a
  // placeholder text.
  EXPECT_TRUE(dm3["map"].isNull());
  EXPECT_EQ(dm3["map_title"].toString(), "The Longest Yard");
  EXPECT_EQ(dm3["game_type"].toInt(), 0);
  EXPECT_EQ(dm3["game_type_name"].toString(), "Free for All");
  EXPECT_FALSE(dm3["length_recorded"].toBool());
  EXPECT_EQ(dm3["server"]["sv_hostname"].toString(), "Kinoreel Arena");
  EXPECT_EQ(dm3["server"]["sv_serverid"].toString(), "4711");
  const QJsonArray dm3_players = dm3["players"].toArray();
  ASSERT_EQ(dm3_players.size(), 4);
  // Players are listed by rank: the best score, 12, comes first and the spectator last, with a
  // null score in place of an internal marker number.
  EXPECT_EQ(dm3_players[0]["score"].toInt(), 12);
  EXPECT_EQ(dm3_players[3]["team"].toInt(), 3);
  EXPECT_TRUE(dm3_players[3]["spectator"].toBool());
  EXPECT_TRUE(dm3_players[3]["score"].isNull());

  const QJsonObject ffa = demos[1].toObject();
  EXPECT_EQ(ffa["protocol"].toInt(), 68);
  EXPECT_EQ(ffa["map"].toString(), "oa_dm1");
  EXPECT_EQ(ffa["game_name"].toString(), "baseoa");  // not com_gamename's value
  EXPECT_TRUE(ffa["length_recorded"].toBool());
  // Only a positive length is required, so the check does not depend on the exact duration of the
  // demo.
  EXPECT_GT(ffa["length_seconds"].toInt(), 0);
  EXPECT_EQ(Names(ffa).mid(0, 3), (QStringList{"Grunt", "Sarge", "Major"}));
  const QJsonArray ffa_players = ffa["players"].toArray();
  EXPECT_EQ(ffa_players[0]["score"].toInt(), 3);
  EXPECT_EQ(ffa_players[0]["bot_skill"].toInt(), 3);

  const QJsonObject team = demos[2].toObject();
  EXPECT_EQ(team["protocol"].toInt(), 71);
  EXPECT_EQ(team["game_type"].toInt(), 3);
  EXPECT_EQ(team["game_type_name"].toString(), "Team Deathmatch");
  int spectators = 0;
  // Each true adds one to the count.
  for (const QJsonValue& player : team["players"].toArray()) spectators += player["spectator"].toBool();
  EXPECT_EQ(spectators, 1);
}

// One unreadable file makes the exit code 1 but does not end the run. The missing file comes
// first, so the entry after it shows that the program went on.
TEST(CommandLineProgram, UnreadableInputIsReportedAndTheRestStillPrinted) {
  const QString missing = kData + "/missing.dm_68";
  const Outcome info = RunProgram({"--info", "--json", missing, kData + "/stopped_early.dm3"});
  EXPECT_EQ(info.code, 1);
  EXPECT_TRUE(info.err.contains(missing.toUtf8())) << info.err.toStdString();
  const QJsonArray demos = JsonArrayOf(info.out);
  ASSERT_EQ(demos.size(), 2);
  // The missing file keeps its place in the array as an entry marked unreadable, so the entries
  // still match the arguments.
  EXPECT_FALSE(demos[0]["readable"].toBool());
  EXPECT_TRUE(demos[1]["readable"].toBool());

  // Three more inputs that cannot be read: a folder that does not exist, a folder where --info
  // expects a file, and a missing demo given without any option.
  for (const QStringList& arguments : {QStringList{"--list", kData + "/missing"},
                                       QStringList{"--info", kData},
                                       QStringList{missing}}) {
    SCOPED_TRACE(arguments.join(' ').toStdString());
    const Outcome run = RunProgram(arguments);
    EXPECT_EQ(run.code, 1);
    EXPECT_FALSE(run.err.isEmpty());
  }
}

TEST(CommandLineProgram, ListJsonOfAFolder) {
  QTemporaryDir folder;
  for (const char* name : {"full_match.dm3", "ffa_finished.dm_68"})
    std::filesystem::copy_file((kData + "/" + name).toStdString(), (folder.path() + "/" + name).toStdString());
  const Outcome run = RunProgram({"--list", folder.path(), "--json"});
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  const QJsonArray demos = JsonArrayOf(run.out);
  ASSERT_EQ(demos.size(), 2);
  // The name drops the ending ".dm3" but keeps ".dm_68", while "file" has the full file name in
  // both cases. The list is in name order, not the order in which the files were copied.
  EXPECT_EQ(demos[0]["name"].toString(), "ffa_finished.dm_68");
  EXPECT_EQ(demos[0]["file"].toString(), "ffa_finished.dm_68");
  EXPECT_EQ(demos[0]["map"].toString(), "oa_dm1");
  EXPECT_EQ(demos[1]["name"].toString(), "full_match");
  EXPECT_EQ(demos[1]["file"].toString(), "full_match.dm3");
  EXPECT_TRUE(demos[1]["map"].isNull());
  EXPECT_EQ(demos[1]["length"].toString(), "00:00:01");
  EXPECT_FALSE(demos[1]["length_recorded"].toBool());  // a .dm3 length is estimated from the size
  EXPECT_TRUE(demos[0]["length_recorded"].toBool());

  const Outcome text = RunProgram({"--list", folder.path()});
  // The plain form separates its columns with tabs, writes -1 for the missing map and puts a tilde
  // before an estimated length.
  EXPECT_TRUE(text.out.contains("full_match\t-1\t~00:00:01\n")) << text.out.toStdString();
}

// Code 2 stands for a wrong command line, apart from code 1 for input that cannot be read.
TEST(CommandLineProgram, BadUsageEndsWithCodeTwoAndAHint) {
  // In turn: an option without its file, one folder too many, an unknown option, and --json
  // without --info or --list, which is refused although the demo itself exists.
  for (const QStringList& arguments :
       {QStringList{"--info"}, QStringList{"--list", "a", "b"}, QStringList{"--bogus"},
        QStringList{"--json", kData + "/full_match.dm3"}}) {
    SCOPED_TRACE(arguments.join(' ').toStdString());
    const Outcome run = RunProgram(arguments);
    EXPECT_EQ(run.code, 2);
    // The hint goes to the error stream only, so a script that reads the standard output gets
    // nothing to parse.
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains("--help")) << run.err.toStdString();
  }
  const Outcome version = RunProgram({"--version"});
  EXPECT_EQ(version.code, 0);
  // Only the start is compared, so a new minor version does not break the test.
  EXPECT_TRUE(version.out.startsWith("kinoreel-vezidir 1.")) << version.out.toStdString();
  const Outcome help = RunProgram({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_TRUE(help.out.contains("--info FILE... [--json]"));
}

}  // namespace
}  // namespace kv::test
