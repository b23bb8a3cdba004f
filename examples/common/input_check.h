#ifndef KVORINEX_EXAMPLES_INPUT_CHECK_H
#define KVORINEX_EXAMPLES_INPUT_CHECK_H

// What an input is when the library cannot read it, told from its first bytes in plain words, so
// that a user learns what to do with it; and what a file of a version the library does not read
// says of itself. Nothing is decompressed: the library reads RINEX text only.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "KvoRinex.h"
#include "example_report.h"

namespace rnxexample {

// The first bytes of a file; empty when it cannot be opened or holds nothing.
inline std::string FileStart(const std::string& rsPath, size_t uBytes = 65536)
{
    std::string s(uBytes, '\0');
    FILE* pFile = std::fopen(rsPath.c_str(), "rb");
    if (pFile == nullptr)
        return std::string();
    s.resize(std::fread(&s[0], 1, uBytes, pFile));
    std::fclose(pFile);
    return s;
}

// The first line of the text that carries the 20 characters of pLabel in columns 61-80; empty when
// none does.
inline std::string LabelLine(const std::string& rsText, const char* pLabel)
{
    size_t uStart = 0;
    while (uStart < rsText.size()) {
        size_t uEnd = rsText.find('\n', uStart);
        if (uEnd == std::string::npos)
            uEnd = rsText.size();
        std::string sLine = rsText.substr(uStart, uEnd - uStart);
        if (!sLine.empty() && sLine.back() == '\r')
            sLine.pop_back();
        if (sLine.size() >= 80 && sLine.compare(60, 20, pLabel) == 0)
            return sLine;
        uStart = uEnd + 1;
    }
    return std::string();
}

// Why the library cannot read the file, in a few words ("is a directory", ...); empty when the file
// looks like RINEX text with LF or CR LF line ends. bIdentified: the library identified it.
inline std::string InputProblem(const std::string& rsPath, bool bIdentified)
{
    std::error_code oError;
    if (std::filesystem::is_directory(rsPath, oError))
        return "is a directory";
    if (!std::filesystem::exists(rsPath, oError))
        return std::string();   // the library's code (FILE_NOT_FOUND) says it
    const std::string sStart = FileStart(rsPath);
    if (sStart.empty())
        return std::filesystem::file_size(rsPath, oError) == 0 ? "is empty" : std::string();
    if (sStart.size() >= 2 && static_cast<unsigned char>(sStart[0]) == 0x1f &&
        static_cast<unsigned char>(sStart[1]) == 0x8b)
        return "is gzip-compressed: decompress it first";
    if (!LabelLine(sStart, "CRINEX VERS   / TYPE").empty())
        return "is Hatanaka-compressed (CRINEX): expand it first";
    for (const char c : sStart) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\n' && c != '\r' && c != '\t' && c != '\f') || u == 0x7f)
            return "is not a RINEX text file";
    }
    if (sStart.find('\r') != std::string::npos && sStart.find('\n') == std::string::npos)
        return "has CR-only line ends";
    if (!bIdentified && LabelLine(sStart, "RINEX VERSION / TYPE").empty())
        return "is not a RINEX text file";
    return std::string();
}

// Why an output folder cannot be made, where the file system tells ("/tmp/a is a file, not a
// folder"); empty when it exists or nothing can be told.
inline std::string OutputFolderProblem(const std::string& rsFolder)
{
    std::error_code oError;
    std::filesystem::path oPath(rsFolder);
    if (std::filesystem::is_directory(oPath, oError))
        return std::string();
    // The nearest part of the path that exists is where making the folder stops.
    while (!oPath.empty() && !std::filesystem::exists(oPath, oError) && oPath.has_parent_path() &&
           oPath.parent_path() != oPath)
        oPath = oPath.parent_path();
    if (std::filesystem::exists(oPath, oError) && !std::filesystem::is_directory(oPath, oError))
        return oPath.string() + " is a file, not a folder";
    return std::string();
}

// What the file's RINEX VERSION / TYPE line says of a version the library does not read, and what it
// reads, e.g. "RINEX 3.05 navigation: not read; navigation files are read in 3.00-3.04".
inline std::string VersionNotRead(const std::string& rsPath, const RNX_RINEXVERSIONTYPE2& roType)
{
    static const char* const kRead[] = {"", "3.00-3.04", "3.00-3.04", "2.00, 2.10, 2.11 and 3.00-3.04", "2.10",
                                        "2.11, 2.20 and 3.00-3.04"};
    const std::string sLine = LabelLine(FileStart(rsPath), "RINEX VERSION / TYPE");
    std::string sVersion = sLine.substr(0, 9);
    sVersion.erase(0, sVersion.find_first_not_of(' '));
    sVersion.erase(sVersion.find_last_not_of(' ') + 1);
    if (sVersion.empty())
        sVersion = VersionText(roType.uVersionCode);
    const std::string sType = FileTypeText(roType.uFileType);
    std::string s = "RINEX " + sVersion + " " + sType + ": not read";
    if (roType.uFileType >= 1 && roType.uFileType <= 5)
        s += "; " + sType + " files are read in " + kRead[roType.uFileType];
    return s;
}

} // namespace rnxexample

#endif
