#ifndef KVORINEX_EXAMPLES_EXAMPLE_REPORT_H
#define KVORINEX_EXAMPLES_EXAMPLE_REPORT_H

// What the example programs print about the library's reports: code and label names, epoch texts,
// and the one error listener of the examples, which prints every report as it comes or groups like
// reports into one line each.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "KvoRinex.h"

namespace rnxexample {

template <size_t N>
const char* TableText(const char* const (&aTable)[N], uint32_t uCode)
{
    return uCode < N ? aTable[uCode] : "?";
}

inline const char* CodeName(uint32_t uCode)
{
    static const char* const kErrors[] = {"OK",
                                          "FILE_NOT_FOUND",
                                          "FILE_READ_ERROR",
                                          "FORMAT_VERSION_NOT_SUPPORTED",
                                          "FILE_TYPE_NOT_SUPPORTED",
                                          "HEADER_DATA_MISSING",
                                          "NONIMPL",
                                          "DOM_NOT_ENABLED",
                                          "STATION_NOT_FOUND",
                                          "FILE_WRITE_ERROR",
                                          "NOT_SUPPORTED_BY_VERSION"};
    static const char* const kWarnings[] = {"HEADER_LABEL_UNKNOWN", "HEADER_DATA_UNKNOWN", "HEADER_DATA_MISSING",
                                            "DATA_READ_ERROR",      "DATA_EPOCH_MISSING",  "DATA_OBS_MISSING",
                                            "DATA_INVALID",         "DATA_PRN_INVALID",    "ALREADY_CONVERTING"};
    return uCode >= 100 ? TableText(kWarnings, uCode - 100) : TableText(kErrors, uCode);
}

inline const char* LabelName(uint32_t uLabel)
{
    static const char* const kLabels[] = {
        "(unknown label)",     "RINEX VERSION / TYPE", "PGM / RUN BY / DATE",  "COMMENT",
        "MARKER NAME",         "MARKER NUMBER",        "LEAP SECONDS",         "END OF HEADER",
        "MARKER TYPE",         "OBSERVER / AGENCY",    "REC # / TYPE / VERS",  "ANT # / TYPE",
        "APPROX POSITION XYZ", "ANTENNA: DELTA H/E/N", "ANTENNA: DELTA X/Y/Z", "ANTENNA: PHASECENTER",
        "ANTENNA: B.SIGHT XYZ", "ANTENNA: ZERODIR AZI", "ANTENNA: ZERODIR XYZ", "CENTER OF MASS: XYZ",
        "SYS / # / OBS TYPES", "SIGNAL STRENGTH UNIT", "INTERVAL",             "TIME OF FIRST OBS",
        "TIME OF LAST OBS",    "RCV CLOCK OFFS APPL",  "SYS / DCBS APPLIED",   "SYS / PCVS APPLIED",
        "SYS / SCALE FACTOR",  "SYS / PHASE SHIFTS",   "SYS / PHASE SHIFT",    "GLONASS SLOT / FRQ #",
        "GLONASS COD/PHS/BIS", "# OF SATELLITES",      "PRN / # OF OBS",       "IONOSPHERIC CORR",
        "TIME SYSTEM CORR",    "# / TYPES OF OBSERV",  "SENSOR MOD/TYPE/ACC",  "SENSOR POS XYZ/H",
        "REC INDEX/TYPE/VERS", "(data record)"};
    return TableText(kLabels, uLabel);
}

inline const char* VersionText(uint32_t uVersionCode)
{
    static const char* const kVersions[] = {"?",    "?",    "2.00", "2.10", "2.11", "2.12",
                                            "2.20", "3.00", "3.01", "3.02", "3.03", "3.04"};
    return TableText(kVersions, uVersionCode);
}

inline const char* FileTypeText(uint32_t uFileType)
{
    static const char* const kTypes[] = {"?", "observation", "navigation", "meteorological", "SBAS broadcast",
                                         "auxiliary"};
    return TableText(kTypes, uFileType);
}

// The RINEX letter of a system; '?' outside the table.
inline char SystemLetter(uint32_t uSystem)
{
    static const char kLetters[] = " GRECJISM";
    return uSystem < sizeof(kLetters) - 1 ? kLetters[uSystem] : '?';
}

// Decimal text of a value without the C library's locale-dependent formatting.
inline std::string FixedText(double dValue, uint32_t uWidth, uint32_t uDecimals)
{
    std::string s(uWidth, ' ');
    char* pCursor = &s[0];
    RnxFormatFixed(pCursor, dValue, uWidth, uDecimals);
    const size_t uFirst = s.find_first_not_of(' ');
    return uFirst == std::string::npos ? std::string("?") : s.substr(uFirst);
}

inline std::string EpochText(const RNX_DATETIME& roEpoch)
{
    static const char* const kTimeSystems[] = {"", " GPS", " GLO", " GAL", " BDT", " QZS", " IRN", " UTC", " LCL"};
    char ac[32];
    std::snprintf(ac, sizeof(ac), "%04u-%02u-%02u %02u:%02u:", static_cast<unsigned>(roEpoch.uYear),
                  static_cast<unsigned>(roEpoch.uMonth), static_cast<unsigned>(roEpoch.uDay),
                  static_cast<unsigned>(roEpoch.uHour), static_cast<unsigned>(roEpoch.uMinute));
    std::string sSeconds = FixedText(roEpoch.dSeconds, 10, 7);
    if (sSeconds.size() < 10)
        sSeconds.insert(0, 10 - sSeconds.size(), '0');
    return ac + sSeconds + TableText(kTimeSystems, roEpoch.uTimeSystem);
}

// A count with thousands separators: 1,631.
inline std::string CountText(unsigned long uCount)
{
    std::string s = std::to_string(uCount);
    for (size_t i = s.size(); i > 3; i -= 3)
        s.insert(i - 3, ",");
    return s;
}

// What a group of like reports of a reader is about, in plain words, for uCount of them: "SBAS
// messages not read", "TIME OF LAST OBS missing", ...
inline std::string ReportText(uint32_t uFileType, uint32_t uCode, uint32_t uLabel, unsigned long uCount)
{
    const bool bOne = uCount == 1;
    const bool bHeader = uLabel >= eLABEL_RINEX_VERSION_TYPE && uLabel <= eLABEL_REC_INDEX_TYPE_VERS;
    const bool bRecord = uLabel == eLABEL_DATA_RECORD || uLabel == eLABEL_UNKNOWN;
    const std::string sLines = std::string(LabelName(uLabel)) + (bOne ? " line" : " lines");
    const std::string sRecords = bOne ? "record" : "records";
    switch (uCode) {
    case eRNX_E_FILE_READ_ERROR: return bOne ? "line that could not be read" : "lines that could not be read";
    case eRNX_E_FORMAT_VERSION_NOT_SUPPORTED: return sLines + " of a version not read";
    case eRNX_E_HEADER_DATA_MISSING:
        return (bOne ? "header without " : "headers without ") + std::string(LabelName(uLabel)) +
               ": the rest of the file is not read";
    case eRNX_E_NONIMPL:
        if (uFileType == eRNX_FILETYPE_NAV && bRecord)
            return bOne ? "SBAS message not read" : "SBAS messages not read";
        return sRecords + " not read";
    case eRNX_W_HEADER_LABEL_UNKNOWN:
        return bOne ? "header line with a label not known, skipped" : "header lines with a label not known, skipped";
    case eRNX_W_HEADER_DATA_UNKNOWN: return sLines + " with data not understood";
    case eRNX_W_HEADER_DATA_MISSING:
        if (bHeader)
            return (bOne ? "header without " : "headers without ") + std::string(LabelName(uLabel));
        return sRecords + " with an item missing";
    case eRNX_W_DATA_READ_ERROR:
        if (bHeader)
            return sLines + " not read";
        if (uLabel == eLABEL_DATA_RECORD)
            return bOne ? "data line not read" : "data lines not read";
        if (uFileType == eRNX_FILETYPE_NAV)
            return bOne ? "message not read: its first line was refused" : "messages not read: their first line was refused";
        return bOne ? "line not read" : "lines not read";
    case eRNX_W_DATA_EPOCH_MISSING: return sRecords + " without a valid epoch, not read";
    case eRNX_W_DATA_OBS_MISSING: return sRecords + " cut short: lines missing";
    case eRNX_W_DATA_INVALID: return (bRecord ? sRecords : sLines) + " with a value out of range";
    case eRNX_W_DATA_PRN_INVALID: return (bRecord ? sRecords : sLines) + " with a satellite number out of range";
    default: return bOne ? "report" : "reports";
    }
}

// Prints every report of the library with its code, line and label the moment it comes, or keeps
// them grouped by code and label for GroupLines, and counts them. A reader's report other than a
// missing item (102) means that something of the input was not delivered; any code below 100 is an
// error.
class CPrintingListener : public IRnxErrorListener {
public:
    // pWho says whose reports these are ("read", "write", ...); they go to pStream as they come when
    // bEveryReport is set.
    CPrintingListener(const char* pWho, FILE* pStream, bool bEveryReport = true)
        : sWho(pWho), pOut(pStream), bEvery(bEveryReport)
    {
    }
    virtual ~CPrintingListener() = default;

    // The file type of what is read, for the words of the groups; 0 for a writer.
    void SetFileType(uint32_t uType) { uFileType = uType; }

    eRNX_ERROR OnError(const eRNX_ERROR& reCode, const std::string& rsName) override
    {
        ++uErrors;
        if (sFirstError.empty())
            sFirstError = rsName + " (code " + std::to_string(reCode) + " " + CodeName(reCode) + ")";
        if (pOut != nullptr && bEvery)
            std::fprintf(pOut, "  %s: %s: error %u %s\n", sWho.c_str(), rsName.c_str(), static_cast<unsigned>(reCode),
                         CodeName(reCode));
        Group& roGroup = Find(reCode, kWholeFile);
        ++roGroup.uCount;
        if (roGroup.vNames.size() < kShown + 1)
            roGroup.vNames.push_back(rsName);
        iOpen = -1;
        return eRNX_S_OK;
    }
    eRNX_ERROR OnMessage(const RNX_ERRORINFO& roInfo) override
    {
        ++uMessages;
        if (roInfo.uCode < 100)
            ++uErrors;
        if (roInfo.uCode != eRNX_W_HEADER_DATA_MISSING)
            ++uLosses;
        if (pOut != nullptr && bEvery)
            std::fprintf(pOut, "  %s: %s:%u: code %u %s, %s\n", sWho.c_str(), roInfo.sFileName.c_str(),
                         static_cast<unsigned>(roInfo.uLineNumber), static_cast<unsigned>(roInfo.uCode),
                         CodeName(roInfo.uCode), LabelName(roInfo.uLabel));
        // The further lines of a navigation message that was not read each give 103: they belong to
        // the message's report.
        if (iOpen >= 0 && roInfo.uCode == eRNX_W_DATA_READ_ERROR && roInfo.uLabel == eLABEL_DATA_RECORD &&
            roInfo.uLineNumber == uLastLine + 1) {
            ++vGroups[static_cast<size_t>(iOpen)].uFurther;
            uLastLine = roInfo.uLineNumber;
            return eRNX_S_OK;
        }
        Group& roGroup = Find(roInfo.uCode, roInfo.uLabel);
        ++roGroup.uCount;
        if (roGroup.vLines.size() < kShown + 1)
            roGroup.vLines.push_back(roInfo.uLineNumber);
        const bool bMessageNotRead =
            uFileType == eRNX_FILETYPE_NAV &&
            ((roInfo.uCode == eRNX_E_NONIMPL && roInfo.uLabel == eLABEL_DATA_RECORD) ||
             (roInfo.uCode == eRNX_W_DATA_READ_ERROR && roInfo.uLabel == eLABEL_UNKNOWN));
        iOpen = bMessageNotRead ? static_cast<long>(&roGroup - vGroups.data()) : -1;
        uLastLine = roInfo.uLineNumber;
        return eRNX_S_OK;
    }

    // One line per code and label, in the order they first came: count, what, code, the first lines
    // ("1,631 SBAS messages not read (code 6 NONIMPL), lines 12, 16, 20, ...").
    std::vector<std::string> GroupLines() const
    {
        std::vector<std::string> vLines;
        for (const Group& roGroup : vGroups) {
            std::string s = CountText(roGroup.uCount) + " ";
            if (roGroup.uLabel == kWholeFile)
                s += roGroup.uCount == 1 ? "file" : "files";
            else if (uFileType == 0)
                s += std::string(roGroup.uCount == 1 ? "report on " : "reports on ") + LabelName(roGroup.uLabel);
            else
                s += ReportText(uFileType, roGroup.uCode, roGroup.uLabel, roGroup.uCount);
            s += " (code " + std::to_string(roGroup.uCode) + " " + CodeName(roGroup.uCode) + ")";
            const bool bNames = roGroup.uLabel == kWholeFile;
            const size_t uItems = bNames ? roGroup.vNames.size() : roGroup.vLines.size();
            s += bNames ? ": " : (uItems == 1 ? ", line " : ", lines ");
            for (size_t i = 0; i < uItems && i < kShown; ++i)
                s += (i == 0 ? "" : ", ") + (bNames ? roGroup.vNames[i] : std::to_string(roGroup.vLines[i]));
            if (uItems > kShown)
                s += ", ...";
            if (roGroup.uFurther != 0)
                s += "; with them " + CountText(roGroup.uFurther) + " further lines (code 103)";
            vLines.push_back(s);
        }
        return vLines;
    }
    // Prints the groups, one indented line each.
    void PrintGroups(FILE* pStream, const char* pIndent) const
    {
        for (const std::string& rsLine : GroupLines())
            std::fprintf(pStream, "%s%s: %s\n", pIndent, sWho.c_str(), rsLine.c_str());
    }

    unsigned long uErrors = 0;     // OnError calls and messages with a code below 100
    unsigned long uMessages = 0;   // OnMessage calls
    unsigned long uLosses = 0;     // messages other than a missing item
    std::string sFirstError;       // the name and code of the first OnError call

private:
    static constexpr uint32_t kWholeFile = 0xFFFFFFFFu;   // the label of OnError's groups
    static constexpr size_t kShown = 3;                   // line numbers or names shown per group
    struct Group {
        uint32_t uCode = 0;
        uint32_t uLabel = 0;
        unsigned long uCount = 0;
        unsigned long uFurther = 0;       // lines that belong to the group's records
        std::vector<uint32_t> vLines;     // the first few
        std::vector<std::string> vNames;  // the first few, of whole files
    };
    Group& Find(uint32_t uCode, uint32_t uLabel)
    {
        for (Group& roGroup : vGroups)
            if (roGroup.uCode == uCode && roGroup.uLabel == uLabel)
                return roGroup;
        vGroups.push_back(Group());
        vGroups.back().uCode = uCode;
        vGroups.back().uLabel = uLabel;
        return vGroups.back();
    }

    std::string sWho;
    FILE* pOut;
    bool bEvery;
    uint32_t uFileType = 0;
    std::vector<Group> vGroups;
    long iOpen = -1;              // the group of the navigation message not read that the next lines continue
    uint32_t uLastLine = 0;
};

} // namespace rnxexample

#endif
