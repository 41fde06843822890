// What another user may have planted at a name polvec-cli writes, and what the
// user may name as an output: a link is replaced, never followed, so nothing
// outside the named folders changes; a device, a FIFO or standard output is
// written in place; the input itself is never an output.

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <iterator>
#include <optional>

#include "BadDataFiles.h"
#include "ChildProcess.h"
#include "TestFiles.h"

using namespace polvec::testing;
namespace fs = std::filesystem;

namespace {

// Compared in full after a run, so emptying, replacing or adding to the file would all be noticed.
const std::string kVictim = "another user's file\n";

// symlink_status looks at the link itself. The plain status would follow it and report a regular
// file for a link that was never replaced, and the check would prove nothing.
bool IsRegularFile(const fs::path& path) { return fs::symlink_status(path).type() == fs::file_type::regular; }

// The tree holds a sound subject from the start and, in "outside", a file no command may touch.
// distanceName keeps the name under which analyze will store the subject's distance file, so tests
// can plant something there beforehand.
struct Sandbox {
  QTemporaryDir dir;
  fs::path root() const { return fs::path(dir.path().toStdString()); }
  fs::path input() const { return root() / "in" / "subject.cry"; }
  fs::path results() const { return root() / "Results"; }
  fs::path outside() const { return root() / "outside"; }
  std::string distanceName;
  Sandbox() {
    for (const char* sub : {"in", "work", "Results", "outside"}) fs::create_directories(root() / sub);
    // Needs the folder "in", so it must come after the loop that makes the folders.
    distanceName = WriteGoodDataFile(input());
    std::ofstream(outside() / "victim.txt") << kVictim;
  }
  // The child starts in "work", so relative arguments are resolved from there: "../in/subject.cry"
  // is the input and a bare "report.rtf" lands in "work".
  ChildResult run(std::vector<std::string> args) const {
    std::vector<std::string> argv = {PolvecCliPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunChild(argv, {.workDir = root() / "work", .timeout = std::chrono::seconds(60)});
  }
};

}  // namespace

// In each test something is planted at a name the command will write, or the command itself names
// an awkward output. After the run the exit code tells accepted from refused, and the files are
// inspected to see what was replaced, written in place or left alone.
class CliWrittenNamesTest : public QObject {
  Q_OBJECT

 private slots:
  // A link at a written name: the new file replaces the link; the file it points
  // to stays as it was, and a dangling link creates nothing outside.
  void linkAtWrittenName_data() {
    QTest::addColumn<QString>("target");  // relative to the sandbox
    QTest::addColumn<QString>("pointsTo");
    QTest::addColumn<QStringList>("args");
    // The paths are relative to "work", the child's folder, because the sandbox does not exist yet
    // when the rows are built.
    const QStringList analyze = {"analyze", "../in/subject.cry", "--results", "../Results"};
    QTest::newRow("--output, link to a file")
        << "work/report.rtf"
        << "outside/victim.txt" << analyze + QStringList{"--format", "rtf", "--output", "report.rtf"};
    QTest::newRow("--output, dangling link") << "work/report.rtf"
                                             << "outside/new.txt" << analyze + QStringList{"--output", "report.rtf"};
    QTest::newRow("--gif, link to a file")
        << "work/chart.gif"
        << "outside/victim.txt" << analyze + QStringList{"--chart", "12", "--gif", "chart.gif"};
    QTest::newRow("--gif, dangling link")
        << "work/chart.gif"
        << "outside/new.txt" << analyze + QStringList{"--chart=13", "--gif=chart.gif"};
    // DISTANCE stands for a name that is known only once the sandbox has written its subject;
    // linkAtWrittenName puts it in.
    QTest::newRow("distance file, link to a file") << "Results/DISTANCE"
                                                   << "outside/victim.txt" << analyze;
    QTest::newRow("distance file, dangling link") << "Results/DISTANCE"
                                                  << "outside/new.txt" << analyze;
    QTest::newRow("random's distance file, link to a file")
        << "Results/Random.DNorm.Polvec.txt"
        << "outside/victim.txt" << QStringList{"random", "--seed", "3", "--results", "../Results"};
    QTest::newRow("write-cry --output, link to a file")
        << "work/made.cry"
        << "outside/victim.txt" << QStringList{"write-cry", "--input", "../in/description.txt", "--output", "made.cry"};
  }
  void linkAtWrittenName() {
    QFETCH(QString, target);
    QFETCH(QString, pointsTo);
    QFETCH(QStringList, args);
    Sandbox box;
    // Read by the write-cry row alone; for the other commands it is just one more file in "in".
    std::ofstream(box.root() / "in" / "description.txt") << GoodSubjectDescription();
    const fs::path linkPath =
        target.contains("DISTANCE") ? box.results() / box.distanceName : box.root() / target.toStdString();
    // The link is made without regard to whether its target exists, which is how the dangling rows
    // get theirs: nothing creates outside/new.txt beforehand.
    fs::create_symlink(box.root() / pointsTo.toStdString(), linkPath);
    std::vector<std::string> argv;
    for (const QString& a : args) argv.push_back(a.toStdString());
    const ChildResult run = box.run(argv);
    QVERIFY2(run.exitCode == 0, run.describe().c_str());
    QVERIFY2(IsRegularFile(linkPath), "the link is replaced by the new file");
    // A size above 100 bytes tells a finished output from an empty or barely started one.
    QVERIFY(fs::file_size(linkPath) > 100);
    QCOMPARE(ReadFileString(box.outside() / "victim.txt"), kVictim);
    // Writing through the dangling link would have created exactly this file.
    QVERIFY2(!fs::exists(box.outside() / "new.txt"), "nothing created outside");
  }

  // Outputs that exist and are not regular files are written in place, by every
  // option that names an output: the same bytes as into a regular file.
  void outputInPlace_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("args");  // OUT: the output's name
    const QStringList analyze = {"analyze", "IN", "--results", "RESULTS"};
    const QStringList report = analyze + QStringList{"--output", "OUT"};
    QTest::newRow("--output -") << "dash" << report;
    QTest::newRow("--output /dev/stdout into a pipe") << "stdout" << report;
    QTest::newRow("--output /dev/fd/1 into a pipe") << "fd" << report;
    QTest::newRow("--output a FIFO") << "fifo" << report;
    QTest::newRow("--output a link to a FIFO") << "fifo link" << report;
    QTest::newRow("--output a character device") << "device" << report;
    QTest::newRow("--format pdf --output -") << "dash" << analyze + QStringList{"--format=pdf", "--output", "OUT"};
    // With the picture on standard output the report has to go elsewhere, or the two would mix and
    // the bytes could not be compared.
    QTest::newRow("--gif -") << "dash"
                             << analyze + QStringList{"--chart", "12", "--gif", "OUT", "--output", "/dev/null"};
    QTest::newRow("--png /dev/stdout") << "stdout"
                                       << analyze + QStringList{"--chart=13", "--png=OUT", "--output", "/dev/null"};
    // Needs no --output: the picture goes to the FIFO, and for FIFO rows the test does not look at
    // standard output.
    QTest::newRow("--svg a FIFO") << "fifo" << analyze + QStringList{"--chart", "23", "--svg", "OUT"};
    QTest::newRow("--pdf /dev/fd/1") << "fd"
                                     << analyze + QStringList{"--chart", "12", "--pdf", "OUT", "--output", "/dev/null"};
    QTest::newRow("--pdf a link to a FIFO") << "fifo link" << analyze + QStringList{"--chart", "12", "--pdf", "OUT"};
    // For a device the test demands empty standard output, so the report is sent away here as
    // well.
    QTest::newRow("--gif a character device")
        << "device" << analyze + QStringList{"--chart", "12", "--gif", "OUT", "--output", "/dev/null"};
    QTest::newRow("random --png -") << "dash"
                                    << QStringList{"random", "--seed", "5",   "--results", "RESULTS",  "--chart",
                                                   "12",     "--png",  "OUT", "--output",  "/dev/null"};
    QTest::newRow("compare --svg /dev/stdout")
        << "stdout" << QStringList{"compare", "IN", "IN", "--chart", "12", "--svg", "OUT", "--output", "/dev/null"};
    QTest::newRow("compare --output a FIFO") << "fifo" << QStringList{"compare", "IN", "IN", "--output", "OUT"};
  }
  // The command runs twice: first into a regular file, which gives the expected bytes, then into
  // the odd output. The two command lines differ only in the output's name.
  void outputInPlace() {
    QFETCH(QString, kind);
    QFETCH(QStringList, args);
    Sandbox box;
    // Builds the command line for a given output name. The placeholder may be an argument of its
    // own or the end of one: for "--png=OUT" the last 3 characters are cut off and the name is
    // added, giving "--png=/dev/stdout".
    auto command = [&](const std::string& out) {
      std::vector<std::string> argv;
      for (const QString& a : args) {
        argv.push_back(a == "IN" ? box.input().string() : a == "RESULTS" ? box.results().string() : a.toStdString());
        if (a.endsWith("=OUT")) argv.back() = a.left(a.size() - 3).toStdString() + out;
        if (a == "OUT") argv.back() = out;
      }
      return argv;
    };
    // The same command into a regular file: the bytes expected.
    const fs::path plainFile = box.root() / "work" / "plain";
    const ChildResult plain = box.run(command(plainFile.string()));
    QVERIFY2(plain.exitCode == 0, plain.describe().c_str());
    const std::string expected = ReadFileString(plainFile);
    // Without this, two empty outputs would count as equal.
    QVERIFY(expected.size() > 100);
    const fs::path fifo = box.root() / "work" / "pipe";
    // The path of the FIFO also serves the device row, where a device node is made under that name
    // instead.
    std::string output = kind == "dash"     ? "-"
                         : kind == "stdout" ? "/dev/stdout"
                         : kind == "fd"     ? "/dev/fd/1"
                                            : fifo.string();
    std::optional<FifoReader> reader;
    if (kind.startsWith("fifo")) {
      QCOMPARE(mkfifo(fifo.c_str(), 0600), 0);
      if (kind == "fifo link") {
        fs::create_symlink(fifo, box.root() / "work" / "link");
        output = (box.root() / "work" / "link").string();
      }
      // The reader has to exist before the child starts: opening a FIFO for writing waits until
      // someone has it open for reading.
      reader.emplace(fifo);
      QVERIFY(reader->isOpen());
    }
    if (kind == "device") {
      // A node of the null device, made in the sandbox: the machine's own is not put at risk.
      if (mknod(fifo.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) QSKIP("this user cannot make device nodes");
    }
    const ChildResult run = box.run(command(output));
    QVERIFY2(run.exitCode == 0 && run.err.empty(), run.describe().c_str());
    // A PDF holds the second it was made: the same length, not the same bytes.
    auto same = [&](const std::string& got) {
      // The expected bytes decide which rule applies. Only when they begin with "%PDF" are the
      // length and that beginning enough; everything else must match byte for byte.
      return expected.rfind("%PDF", 0) == 0 ? got.size() == expected.size() && got.rfind("%PDF", 0) == 0
                                            : got == expected;
    };
    if (kind == "dash" || kind == "stdout" || kind == "fd") {
      QVERIFY2(same(run.out), run.describe().c_str());
    } else if (kind == "device") {
      QVERIFY(run.out.empty());
      QVERIFY2(fs::is_character_file(fifo), "the device node stays a device");
    } else {
      // The child has ended by now, so its end of the FIFO is closed and finish() can return all
      // that was written.
      QVERIFY(same(reader->finish()));
      QVERIFY2(fs::is_fifo(fifo), "the FIFO stays a FIFO");
    }
    const std::vector<std::string> names = {"work/pipe", "work/link", "work/plain"};
    // The iterator also returns FIFOs, links and devices, and any entry beyond the three names is
    // taken for a leftover of the run.
    for (const auto& entry : fs::directory_iterator(box.root() / "work")) {
      QVERIFY2(std::find(names.begin(), names.end(), "work/" + entry.path().filename().string()) != names.end(),
               ("no temporary left: " + entry.path().string()).c_str());
    }
  }

  // A FIFO planted at a name the program builds (the distance file, a batch's
  // picture) is replaced, never opened: opening it would wait for a reader forever.
  void builtNameTakenByFifo_data() {
    QTest::addColumn<QString>("planted");   // in Results; STEM: the subject's file stem
    QTest::addColumn<QStringList>("args");  // IN: the data file
    QTest::newRow("analyze's distance file")
        << "STEM.DNorm.Polvec.txt" << QStringList{"analyze", "IN", "--results", "."};
    QTest::newRow("batch's GIF chart") << "STEM F12.gif" << QStringList{"batch", "IN", "--out", ".", "--gif", "12"};
    QTest::newRow("batch's PNG chart") << "STEM F13.png" << QStringList{"batch",   "IN", "--out",          ".",
                                                                        "--chart", "13", "--chart-format", "png"};
    QTest::newRow("batch's overview page")
        << "STEM Overview.svg"
        << QStringList{"batch", "IN", "--out", ".", "--chart", "overview", "--chart-format", "svg"};
    QTest::newRow("batch's PDF report") << "STEM Polvec.pdf" << QStringList{"batch", "IN", "--out", ".", "--pdf"};
  }
  // The planted name is worked out from the subject's own stem, so the FIFO sits exactly where the
  // command will put its file. In the arguments "." is replaced by the full path of Results; it
  // does not mean the child's folder.
  void builtNameTakenByFifo() {
    QFETCH(QString, planted);
    QFETCH(QStringList, args);
    Sandbox box;
    // The stem is what stands before ".DNorm": a distance file called "ABC.DNorm.Polvec.txt" would
    // give "ABC", and the GIF row would then plant "ABC F12.gif".
    const std::string stem = box.distanceName.substr(0, box.distanceName.find(".DNorm"));
    const fs::path fifo = box.results() / planted.replace("STEM", QString::fromStdString(stem)).toStdString();
    // Nothing in this test opens the FIFO for reading, so a child that opened it for plain writing
    // would hang until the deadline and be reported as timed out.
    QCOMPARE(mkfifo(fifo.c_str(), 0600), 0);
    std::vector<std::string> argv;
    for (const QString& a : args)
      argv.push_back(a == "IN" ? box.input().string() : a == "." ? box.results().string() : a.toStdString());
    const ChildResult run = box.run(argv);
    QVERIFY2(run.exitCode == 0 && !run.timedOut, run.describe().c_str());
    QVERIFY2(IsRegularFile(fifo), "a FIFO planted at the name is replaced, not opened");
    QVERIFY(fs::file_size(fifo) > 100);
  }

  // The input named as an output, by its name, another spelling or a link: refused
  // with exit code 2 before anything is written, the data file intact.
  void inputIsNeverAnOutput_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("--output the input") << QStringList{"analyze", "IN", "--output", "IN"};
    QTest::newRow("--output another spelling") << QStringList{"analyze", "IN", "--output", "../in/./subject.cry"};
    QTest::newRow("--output a link to the input") << QStringList{"analyze", "IN", "--output", "LINK"};
    // Here neither the spelling nor a resolved link gives the input away; the two names share only
    // the file itself.
    QTest::newRow("--output a hard link to the input") << QStringList{"analyze", "IN", "--output", "HARD"};
    QTest::newRow("--gif the input") << QStringList{"analyze", "IN", "--chart", "12", "--gif", "../in/subject.cry"};
    QTest::newRow("write-cry --output its --input") << QStringList{"write-cry", "--input", "DESC", "--output", "DESC"};
  }
  void inputIsNeverAnOutput() {
    QFETCH(QStringList, args);
    Sandbox box;
    const fs::path description = box.root() / "in" / "description.txt";
    std::ofstream(description) << GoodSubjectDescription();
    fs::create_symlink(box.input(), box.root() / "work" / "link.cry");
    // The hard link shares its bytes with the input, so a write in place through it would show in
    // the comparison with "before".
    fs::create_hard_link(box.input(), box.root() / "work" / "hard.cry");
    const std::string before = ReadFileString(box.input());
    const std::string descriptionBefore = ReadFileString(description);
    std::vector<std::string> argv;
    for (const QString& a : args) {
      argv.push_back(a == "IN"     ? box.input().string()
                     : a == "LINK" ? "link.cry"
                     : a == "HARD" ? "hard.cry"
                     : a == "DESC" ? description.string()
                                   : a.toStdString());
    }
    // Every command gets the sandbox's Results folder, so a distance file written too early would
    // turn up in the last check. For write-cry the two arguments just added are taken off again.
    argv.push_back("--results");
    argv.push_back(box.results().string());
    if (argv[0] == "write-cry") argv.resize(argv.size() - 2);
    const ChildResult run = box.run(argv);
    // 2 stands for a command refused as it was given, unlike the 1 of a run that failed, as in
    // distanceFileIsNotTheInput.
    QCOMPARE(run.exitCode, 2);
    // The newline test asks for a single line. With empty stderr both of its sides would equal
    // npos and it would pass, so it is the search for "itself" that demands a message at all.
    QVERIFY2(run.err.find('\n') == run.err.size() - 1 && run.err.find("itself") != std::string::npos,
             run.describe().c_str());
    QCOMPARE(ReadFileString(box.input()), before);
    QCOMPARE(ReadFileString(description), descriptionBefore);
    QVERIFY2(fs::is_empty(box.results()), "nothing written, not even the distance file");
  }

  // Two outputs naming one file (or an output naming the distance file): the
  // first written would be lost, so the command is refused before anything is
  // written. A device takes any number of outputs.
  void outputsNamingOneFile_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    const QStringList analyze = {"analyze", "IN", "--results", "../Results"};
    // Neither file exists when the command starts, so there is no inode to compare: the clash has
    // to be seen from the paths, once the folder part of each is resolved.
    QTest::newRow("--gif and --png, two spellings")
        << analyze + QStringList{"--chart", "12", "--gif", "c", "--png", "./c"} << 2;
    QTest::newRow("--output and --svg through ..")
        << analyze + QStringList{"--chart=23", "--svg=../work/r", "--output", "r"} << 2;
    QTest::newRow("--pdf and --output through a linked folder")
        << analyze + QStringList{"--chart", "12", "--pdf", "r", "--output", "../linked/r"} << 2;
    QTest::newRow("--output the distance file") << analyze + QStringList{"--output", "../Results/DISTANCE"} << 2;
    QTest::newRow("random --output its distance file") << QStringList{"random",
                                                                      "--seed",
                                                                      "1",
                                                                      "--results",
                                                                      "../Results",
                                                                      "--output",
                                                                      "../Results/Random.DNorm.Polvec.txt"}
                                                       << 2;
    QTest::newRow("compare --output and --gif")
        << QStringList{"compare", "IN", "IN", "--chart", "12", "--gif", "c", "--output", "c"} << 2;
    // No --output is given, so the report goes to standard output by default and meets the picture
    // there.
    QTest::newRow("--gif - beside the report on standard output")
        << analyze + QStringList{"--chart", "12", "--gif", "-"} << 2;
    QTest::newRow("--png /dev/stdout and --output -")
        << analyze + QStringList{"--chart", "13", "--png", "/dev/stdout", "--output", "-"} << 2;
    QTest::newRow("every output /dev/null")
        << analyze + QStringList{"--chart", "12", "--gif", "/dev/null", "--svg", "/dev/null", "--output", "/dev/null"}
        << 0;
  }
  void outputsNamingOneFile() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    Sandbox box;
    // A second way into "work". The link lies beside the folders that must stay empty, so it does
    // not disturb the last check.
    fs::create_directory_symlink(box.root() / "work", box.root() / "linked");
    std::vector<std::string> argv;
    for (const QString& a : args) {
      argv.push_back(a == "IN" ? box.input().string() : a.toStdString());
      // Searched for inside the argument, since it comes after "../Results/"; 8 is the length of
      // the placeholder.
      const size_t at = argv.back().find("DISTANCE");
      if (at != std::string::npos) argv.back().replace(at, 8, box.distanceName);
    }
    const ChildResult run = box.run(argv);
    QVERIFY2(run.exitCode == exitCode, run.describe().c_str());
    // The accepted row ends here: it prints no refusal, and the checks below for a message and for
    // empty folders do not apply to it.
    if (exitCode == 0) return;
    QVERIFY2(run.err.find("name one file") != std::string::npos && run.err.find('\n') == run.err.size() - 1,
             run.describe().c_str());
    QVERIFY2(fs::is_empty(box.root() / "work") && fs::is_empty(box.results()), "nothing written");
  }

  // The distance file's name reaching the data file (a subject kept in Results
  // under its distance file's name): the data file stays.
  void distanceFileIsNotTheInput() {
    Sandbox box;
    // The copy already bears the name under which analyze will want to store the distance file in
    // this same folder, so the clash arises without any output option.
    const fs::path input = box.results() / box.distanceName;
    fs::copy_file(box.input(), input);
    const std::string before = ReadFileString(input);
    const ChildResult run = box.run({"analyze", input.string(), "--results", box.results().string()});
    // The exit code is 1 here and not the 2 of inputIsNeverAnOutput: the name in conflict is built
    // by the program, not given by the user.
    QVERIFY2(run.exitCode == 1 && run.err.find("data file being analysed") != std::string::npos,
             run.describe().c_str());
    QCOMPARE(ReadFileString(input), before);
  }
};

// Each of these test sources has its own main, so they are built as separate programs.
QTEST_GUILESS_MAIN(CliWrittenNamesTest)
#include "CliWrittenNamesTest.moc"
