// invite and import: remote testing from the command line, the same steps as
// the window's New menu.

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <iostream>
#include <iterator>

#include "cli/CliCommands.h"
#include "model/AtomicFile.h"
#include "model/DataFile.h"
#include "model/FileError.h"
#include "model/InputError.h"
#include "model/OutputFileNames.h"
#include "model/ProgramFolders.h"
#include "model/SubjectDraft.h"
#include "model/SystemError.h"
#include "remote/AnswerText.h"
#include "remote/InvitationCsv.h"
#include "remote/InvitationList.h"
#include "remote/InvitationPage.h"
#include "remote/PsychologistKey.h"
#include "remote/RemoteImport.h"
#include "remote/RemoteInvite.h"

namespace polvec::cli {
namespace {

// Looks a text up at run time in the "polvec-cli" context. The literals passed in are wrapped in
// QT_TRANSLATE_NOOP with that same context, because the extraction tool cannot see a text that
// arrives through a variable; with a different context the lookup would fall back to the English
// source.
QString Tr(const char* text) { return QCoreApplication::translate("polvec-cli", text); }

std::filesystem::path AppFolder() {
  return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
}

// The answer file, or standard input for "-"; no more than an answer can be.
std::string ReadAnswerText(const std::string& name) {
  // The limit handed over is one byte above the longest answer, so a text that is too long is not
  // cut to a length that looks valid. The loop for standard input keeps to the same idea.
  if (name != "-") return ReadRegularFile(name, remote::kMaxAnswerTextBytes + 1);
  std::string text;
  char buffer[4096];
  // The last, short block makes read fail although its bytes are in the buffer, so gcount is asked
  // as well. With 5000 bytes the first pass takes 4096, the second fails but still yields 904, and
  // the third yields 0 and ends the loop.
  while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(std::cin.gcount()));
    // Tested after the append, so an endless input stops at most one buffer past the limit and the
    // surplus stays in the returned text.
    if (text.size() > remote::kMaxAnswerTextBytes) break;
  }
  return text;
}

// A name in Data that no file has yet: CODE.cry, else "CODE (2).cry", ...
std::filesystem::path FreeDataFileName(const std::filesystem::path& data, const std::string& code) {
  const std::string stem = SafeFileStem(code);
  std::filesystem::path path = data / (stem + ".cry");
  // symlink_status looks at the name itself, so a dangling link counts as taken too. With "A.cry"
  // and "A (2).cry" present the loop ends at "A (3).cry".
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(path)); ++n) {
    path = data / (stem + " (" + std::to_string(n) + ").cry");
  }
  return path;
}

}  // namespace

// One page per row of the table into the folder, each with its invitation;
// every row is checked, and no page may take an existing file's place, before
// the first page is written.
int InviteFromTable(const Arguments& args) {
  return Guarded([&] {
    const std::string table = args.value("--codes");
    const std::filesystem::path folder = args.value("--out");
    const std::vector<remote::InvitationRow> rows =
        remote::ReadInvitationCsv(ReadRegularFile(table, 4 << 20), table, DataFileKey(args));
    // Shared with notAFolder, which captures it by reference: the message gives the system's
    // reason when the latest file system call set one, and "not a folder" otherwise.
    std::error_code error;
    const auto notAFolder = [&] {
      return FileError(folder.string(), error ? SystemErrorText(error.value())
                                              : Tr(QT_TRANSLATE_NOOP("polvec-cli", "not a folder")).toStdString());
    };
    // A folder that does not exist yet passes here; it is created only after the rows have been
    // checked.
    if (std::filesystem::exists(folder, error) && !std::filesystem::is_directory(folder, error)) throw notAFolder();
    for (const remote::InvitationRow& row : rows) {
      const std::filesystem::path page = folder / (row.PageStem + ".html");
      if (std::filesystem::exists(std::filesystem::symlink_status(page, error))) {
        throw InputError(Tr(QT_TRANSLATE_NOOP("polvec-cli", "%1, line %2: %3 exists already; no page was written"))
                             .arg(QString::fromStdString(table))
                             .arg(row.Line)
                             .arg(QString::fromStdString(page.string()))
                             .toStdString());
      }
    }
    // A failure is kept in error rather than thrown; the is_directory test that follows decides,
    // and notAFolder words the reason.
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder)) throw notAFolder();
    // Taken once before the loop, so a run that passes midnight still gives its pages one date.
    const std::string today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    for (const remote::InvitationRow& row : rows) {
      std::array<std::string, kHeaderLineCount> header = row.Header;
      HeaderDate(header) = today;
      const std::filesystem::path page = folder / (row.PageStem + ".html");
      // The page's text reaches the disk only through the lambda. The line below is printed after
      // SendInvitation has returned, so a run that stops halfway has already listed its finished
      // pages.
      const remote::Invitation invitation =
          remote::SendInvitation(remote::DefaultRemoteFolder(), header, args.has("--shuffle"),
                                 [&](const std::string& html) { WriteFileAtomically(page, html, kUserNamedOutput); });
      std::cout << invitation.Id << '\t' << invitation.code() << '\t' << page.string() << '\n';
    }
    return 0;
  });
}

// With --codes, --out is a folder and the rest is left to InviteFromTable; without it, --out is
// the one page's file. Both option checks come before any file is touched.
int RunInviteCommand(const Arguments& args) {
  if (args.has("--codes")) {
    if (args.has("--code") || args.has("--name") || !args.has("--out")) {
      return UsageFail(
          Tr(QT_TRANSLATE_NOOP("polvec-cli", "invite --codes CODES.csv needs --out FOLDER and no --code or --name")));
    }
    return InviteFromTable(args);
  }
  if (!args.has("--code") || !args.has("--out")) {
    return UsageFail(Tr(QT_TRANSLATE_NOOP("polvec-cli", "invite needs --code CODE and --out FILE.html")));
  }
  return Guarded([&] {
    std::array<std::string, kHeaderLineCount> header;
    HeaderDate(header) = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    HeaderCode(header) = args.value("--code");
    HeaderName(header) = args.value("--name");
    // The check above proves only that --code was given; an empty value and one of blanks alone
    // both yield npos here.
    if (HeaderCode(header).find_first_not_of(' ') == std::string::npos) {
      throw InputError(Tr(QT_TRANSLATE_NOOP("polvec-cli", "the code must not be empty")).toStdString());
    }
    // Comes before SendInvitation, so a header that is refused leaves no page behind.
    remote::RequireStorableHeader(header, DataFileKey(args));
    const remote::Invitation invitation = remote::SendInvitation(
        remote::DefaultRemoteFolder(), header, args.has("--shuffle"),
        [&](const std::string& page) { WriteFileAtomically(args.value("--out"), page, kUserNamedOutput); });
    // Goes to standard error so that it cannot mix with a page sent to standard output. The three
    // strings are passed in one arg call, so a "%2" inside a code is not taken for a placeholder.
    std::cerr << Tr(QT_TRANSLATE_NOOP("polvec-cli", "Invitation %1 for %2 written to %3"))
                     .arg(QString::fromStdString(invitation.Id), QString::fromStdString(invitation.code()),
                          QString::fromStdString(args.value("--out")))
                     .toStdString()
              << '\n';
    return 0;
  });
}

int RunImportCommand(const Arguments& args) {
  if (args.positional.size() != 1) {
    return UsageFail(Tr(QT_TRANSLATE_NOOP("polvec-cli", "import takes one answer file, or - for standard input")));
  }
  return Guarded([&] {
    const std::string input = args.positional.front();
    const std::string text = ReadAnswerText(input);
    const std::filesystem::path folder = remote::DefaultRemoteFolder();
    remote::InvitationList list = remote::InvitationList::Load(folder);
    remote::ReceivedAnswer received;
    try {
      // Only AlreadyImported is caught, to add the hint about --again; other exceptions travel on
      // to Guarded.
      received = remote::ReceiveAnswer(text, folder, list, args.has("--again"));
    } catch (const remote::AlreadyImported& e) {
      throw InputError(
          std::string(e.what()) + ' ' +
          Tr(QT_TRANSLATE_NOOP("polvec-cli", "Give --again to import it once more as a new data file.")).toStdString());
    }
    // Built before the invitation is marked, so content that cannot become a data file stops the
    // import ahead of MarkAnswered.
    const std::string bytes = BuildDataFileBytes(received.Content, DataFileKey(args));
    // A second import is a new data file, never the earlier one rewritten.
    const std::filesystem::path output = args.has("--output") ? args.value("--output") : std::string();
    const std::string& earlier = received.InvitationSent.DataFile;
    std::error_code error;
    // equivalent compares the files and not their spelling, so a link or a relative path to the
    // earlier import is caught. When a file is missing it returns false and the import goes on.
    if (!output.empty() && !earlier.empty() && std::filesystem::equivalent(output, earlier, error)) {
      throw InputError(
          Tr(QT_TRANSLATE_NOOP("polvec-cli", "%1 holds the earlier import of this answer; it is not overwritten"))
              .arg(QString::fromStdString(output.string()))
              .toStdString());
    }
    // Marked answered before the write and imported after it: a write that throws leaves the
    // invitation answered without reaching MarkImported.
    remote::MarkAnswered(list, received.InvitationSent.Id);
    std::filesystem::path saved = output;
    if (!output.empty()) {
      WriteFileAtomically(output, bytes, kUserNamedOutput);
    } else {
      // The program's folders are loaded and prepared only when no --output is given.
      const ProgramFolders folders = LoadProgramFolders(AppFolder());
      PrepareProgramFolders(folders, AppFolder());
      saved = FreeDataFileName(folders.Data, received.InvitationSent.code());
      WriteFileAtomically(saved, bytes);
    }
    remote::MarkImported(list, received.InvitationSent.Id, saved);
    // Only the path goes to standard output, so a script can take it as it stands.
    std::cout << saved.string() << '\n';
    return 0;
  });
}

// The list of invitations, one a line: id, state, code, full name, when made;
// --withdraw ID refuses that invitation's answer from now on.
int RunInvitationsCommand(const Arguments& args) {
  return Guarded([&] {
    const std::filesystem::path folder = remote::DefaultRemoteFolder();
    remote::InvitationList list = remote::InvitationList::Load(folder);
    // Withdrawing ends the command here, without printing the list.
    if (args.has("--withdraw")) {
      remote::WithdrawInvitation(list, args.value("--withdraw"));
      return 0;
    }
    for (const remote::Invitation& invitation : list.invitations()) {
      std::cout << invitation.Id << '\t' << remote::StateName(invitation.InvitationState) << '\t' << invitation.code()
                << '\t' << HeaderName(invitation.Header) << '\t' << invitation.Created << '\n';
    }
    return 0;
  });
}

}  // namespace polvec::cli
