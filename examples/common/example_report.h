#ifndef KVORINEX_EXAMPLES_EXAMPLE_REPORT_H
#define KVORINEX_EXAMPLES_EXAMPLE_REPORT_H

// What the example programs print about the library's reports: code and label names, epoch texts,
// and the one error listener of the examples, which prints every report as it comes.

#include <cstdint>
#include <cstdio>
#include <string>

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

// Prints every report of the library with its code, line and label the moment it comes, and counts
// them. A reader's report other than a missing item (102) means that something of the input was not
// delivered; any code below 100 is an error.
class CPrintingListener : public IRnxErrorListener {
public:
    // pWho says whose reports these are ("read", "write", ...); they go to pStream.
    CPrintingListener(const char* pWho, FILE* pStream) : sWho(pWho), pOut(pStream) {}
    virtual ~CPrintingListener() = default;

    eRNX_ERROR OnError(const eRNX_ERROR& reCode, const std::string& rsName) override
    {
        ++uErrors;
        if (pOut != nullptr)
            std::fprintf(pOut, "  %s: %s: error %u %s\n", sWho.c_str(), rsName.c_str(), static_cast<unsigned>(reCode),
                         CodeName(reCode));
        return eRNX_S_OK;
    }
    eRNX_ERROR OnMessage(const RNX_ERRORINFO& roInfo) override
    {
        ++uMessages;
        if (roInfo.uCode < 100)
            ++uErrors;
        if (roInfo.uCode != eRNX_W_HEADER_DATA_MISSING)
            ++uLosses;
        if (pOut != nullptr)
            std::fprintf(pOut, "  %s: %s:%u: code %u %s, %s\n", sWho.c_str(), roInfo.sFileName.c_str(),
                         static_cast<unsigned>(roInfo.uLineNumber), static_cast<unsigned>(roInfo.uCode),
                         CodeName(roInfo.uCode), LabelName(roInfo.uLabel));
        return eRNX_S_OK;
    }

    unsigned long uErrors = 0;     // OnError calls and messages with a code below 100
    unsigned long uMessages = 0;   // OnMessage calls
    unsigned long uLosses = 0;     // messages other than a missing item

private:
    std::string sWho;
    FILE* pOut;
};

} // namespace rnxexample

#endif
