// invite and import: remote testing from the command line, the same steps as
// the window's New menu.

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <iostream>
#include <iterator>

#include "AnswerText.h"
#include "AtomicFile.h"
#include "CliCommands.h"
#include "Cp1251.h"
#include "DataFile.h"
#include "DataFileLayout.h"
#include "InputError.h"
#include "InvitationList.h"
#include "InvitationPage.h"
#include "OutputFileNames.h"
#include "ProgramFolders.h"
#include "PsychologistKey.h"
#include "RemoteImport.h"
#include "RemoteInvite.h"
#include "SubjectDraft.h"

namespace polvec::cli {
namespace {

QString Tr(const char* text) { return QCoreApplication::translate("polvec-cli", text); }

// The header is checked when the invitation is made, so that the answer can
// always be saved: every character alone, then the letters the key would spoil.
void RequireStorableHeader(const HeaderTextLines& header, std::string_view key) {
  HeaderTextLines encoded;
  for (size_t line = 0; line < kHeaderLineCount; ++line) {
    const std::string character = FirstUnstorableCharacter(header[line]);
    if (!character.empty()) throw InputError(UnstorableCharacterMessage(line, character));
    encoded[line] = EncodeCp1251(header[line]);
  }
  const HeaderLayout layout = LayOutHeader(encoded, key);
  if (!layout.holds()) throw InputError(UnstorableLettersMessage(layout, header, key));
}

std::filesystem::path AppFolder() {
  return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
}

// The answer file, or standard input for "-"; no more than an answer can be.
std::string ReadAnswerText(const std::string& name) {
  if (name != "-") return ReadRegularFile(name, remote::kMaxAnswerTextBytes + 1);
  std::string text;
  char buffer[4096];
  while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(std::cin.gcount()));
    if (text.size() > remote::kMaxAnswerTextBytes) break;
  }
  return text;
}

// A name in Data that no file has yet: CODE.cry, else "CODE (2).cry", ...
std::filesystem::path FreeDataFileName(const std::filesystem::path& data, const std::string& code) {
  const std::string stem = SafeFileStem(code);
  std::filesystem::path path = data / (stem + ".cry");
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(path)); ++n) {
    path = data / (stem + " (" + std::to_string(n) + ").cry");
  }
  return path;
}

}  // namespace

int RunInviteCommand(const Arguments& args) {
  if (!args.has("--code") || !args.has("--out")) {
    return UsageFail(Tr(QT_TRANSLATE_NOOP("polvec-cli", "invite needs --code CODE and --out FILE.html")));
  }
  return Guarded([&] {
    std::array<std::string, kHeaderLineCount> header;
    header[0] = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    header[1] = args.value("--code");
    header[2] = args.value("--name");
    if (header[1].find_first_not_of(' ') == std::string::npos) {
      throw InputError(Tr(QT_TRANSLATE_NOOP("polvec-cli", "the code must not be empty")).toStdString());
    }
    RequireStorableHeader(header, DataFileKey(args));
    const remote::Invitation invitation =
        remote::SendInvitation(remote::DefaultRemoteFolder(), header, args.has("--shuffle"), [&](const std::string& page) {
          WriteFileAtomically(args.value("--out"), page, kUserNamedOutput);
        });
    std::cerr << Tr(QT_TRANSLATE_NOOP("polvec-cli", "Invitation %1 for %2 written to %3")).arg(QString::fromStdString(invitation.Id),
                   QString::fromStdString(invitation.code()), QString::fromStdString(args.value("--out"))).toStdString()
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
    const remote::ReceivedAnswer received = remote::ReceiveAnswer(text, folder, list);
    const std::string bytes = BuildDataFileBytes(received.Content, DataFileKey(args));
    std::filesystem::path output;
    if (args.has("--output")) {
      output = args.value("--output");
      WriteFileAtomically(output, bytes, kUserNamedOutput);
    } else {
      const ProgramFolders folders = LoadProgramFolders(AppFolder());
      PrepareProgramFolders(folders, AppFolder());
      output = FreeDataFileName(folders.Data, received.InvitationSent.code());
      WriteFileAtomically(output, bytes);
    }
    remote::MarkImported(list, received.InvitationSent.Id, output);
    std::cout << output.string() << '\n';
    return 0;
  });
}

// The list of invitations, one a line: id, state, code, full name, when made;
// --withdraw ID refuses that invitation's answer from now on.
int RunInvitationsCommand(const Arguments& args) {
  return Guarded([&] {
    const std::filesystem::path folder = remote::DefaultRemoteFolder();
    remote::InvitationList list = remote::InvitationList::Load(folder);
    if (args.has("--withdraw")) {
      const std::string id = args.value("--withdraw");
      remote::Invitation* invitation = list.find(id);
      if (!invitation) {
        throw InputError(Tr(QT_TRANSLATE_NOOP("polvec-cli", "there is no invitation %1")).arg(QString::fromStdString(id)).toStdString());
      }
      if (invitation->InvitationState == remote::Invitation::State::Imported) {
        throw InputError(Tr(QT_TRANSLATE_NOOP("polvec-cli", "invitation %1 was already imported as %2"))
                             .arg(QString::fromStdString(id), QString::fromStdString(invitation->DataFile))
                             .toStdString());
      }
      invitation->InvitationState = remote::Invitation::State::Withdrawn;
      list.save();
      return 0;
    }
    static const char* const kStateNames[] = {"sent", "imported", "withdrawn"};
    for (const remote::Invitation& invitation : list.invitations()) {
      std::cout << invitation.Id << '\t' << kStateNames[static_cast<size_t>(invitation.InvitationState)] << '\t'
                << invitation.code() << '\t' << invitation.Header[2] << '\t' << invitation.Created << '\n';
    }
    return 0;
  });
}

}  // namespace polvec::cli
