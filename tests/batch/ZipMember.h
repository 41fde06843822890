#pragma once
// One member of a zip file as minizip's reader gives it back, for the tests of
// the workbook's packing.

#include <unzip.h>

#include <string>

// The member `name` of `zipPath`, inflated; `crcOk` false when the zip or the
// member cannot be read or the member does not match its CRC.
inline std::string ReadZipMember(const std::string& zipPath, const char* name, bool& crcOk) {
  crcOk = false;
  unzFile zip = unzOpen64(zipPath.c_str());
  if (zip == nullptr) return {};
  std::string text;
  if (unzLocateFile(zip, name, 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
    char buffer[65536];
    int got;
    while ((got = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
    crcOk = got == 0 && unzCloseCurrentFile(zip) == UNZ_OK;
  }
  unzClose(zip);
  return text;
}
