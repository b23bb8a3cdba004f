// rnxinfo: identifies each RINEX file named on the command line, reads it through the library and
// prints a short summary and every message the library reported.
//
//   rnxinfo FILE...

#include <cstdio>
#include <string>
#include <vector>

#include "IRnxReader.h"
#include "KvoRinex.h"
#include "rnxinfo.h"

// SBAS broadcast files (info_sbas.cpp).
eRNX_ERROR ReportSbas(const std::string& rsPath, IRnxErrorListener& roListener);

int ReportMetAux(const std::string& rsPath, uint32_t uFileType);

namespace {

const char* const kLabels[] = {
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
const char* const kVersions[] = {"?", "?", "2.00", "2.10", "2.11", "2.12", "2.20", "3.00", "3.01", "3.02", "3.03",
                                 "3.04"};
const char* const kFileTypes[] = {"?", "observation", "navigation", "meteorological", "SBAS broadcast", "auxiliary"};
const char kSystems[] = " GRECJISM";
const char kObsTypes[] = " CLDSIX";
const char kAttributes[] = " PCDYMNABIQSLXWZE";

template <size_t N>
const char* Text(const char* const (&aTable)[N], uint32_t uCode)
{
    return uCode < N ? aTable[uCode] : "?";
}

char Letter(const char* pTable, size_t uSize, uint32_t uCode)
{
    return uCode < uSize - 1 ? pTable[uCode] : '?';
}

std::string CodeText(const RNX_OBSCODE& roCode)
{
    std::string s;
    s += Letter(kObsTypes, sizeof(kObsTypes), roCode.uType);
    s += roCode.uBand >= 1 && roCode.uBand <= 10 ? static_cast<char>('0' + roCode.uBand - 1) : '?';
    if (roCode.uAttribute != 0)
        s += Letter(kAttributes, sizeof(kAttributes), roCode.uAttribute);
    return s;
}

std::string EpochText(const RNX_DATETIME& roEpoch)
{
    char ac[64];
    std::snprintf(ac, sizeof(ac), "%04u-%02u-%02u %02u:%02u:%010.7f", roEpoch.uYear, roEpoch.uMonth, roEpoch.uDay,
                  roEpoch.uHour, roEpoch.uMinute, roEpoch.dSeconds);
    return ac;
}

class CListener : public IRnxErrorListener {
public:
    eRNX_ERROR OnError(const eRNX_ERROR& reCode, const std::string& rsName) override
    {
        std::printf("  error %u: %s\n", static_cast<unsigned>(reCode), rsName.c_str());
        return eRNX_S_OK;
    }
    eRNX_ERROR OnMessage(const RNX_ERRORINFO& roInfo) override
    {
        vMessages.push_back(roInfo);
        return eRNX_S_OK;
    }
    std::vector<RNX_ERRORINFO> vMessages;
};

// Keeps what the summary needs; every other item is accepted and ignored.
class CSummary : public IRnxReaderOutputObs {
public:
    std::string sMarker;
    std::vector<RNX_SYSOBSTYPES> vTypes;
    uint64_t uEpochs = 0, uEvents = 0;
    RNX_DATETIME oFirst, oLast;

    eRNX_READSTATUS OnSource(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved1() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnState(const uint32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnComment(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnMarkerName(const std::string& rsName) override
    {
        if (sMarker.empty())
            sMarker = rsName;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnMarkerNumber(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnMarkerType(const uint32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnObserverAgency(const std::string&, const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnReceiver(const std::string&, const std::string&, const std::string&) override
    {
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnAntenna(const std::string&, const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnApproxPosition(const RNX_APPROXPOSITION&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnAntennaDelta(const RNX_ANTENNADELTA&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnAntennaPhaseCenter(const RNX_ANTPHASECENTER&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnAntennaBoresight(const RNX_ANTENNAXYZ&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnAntennaZeroDirAzimuth(const double&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnAntennaZeroDirXyz(const RNX_ANTENNAXYZ&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnCenterOfMass(const RNX_ANTENNAXYZ&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnSysObsTypes(const RNX_SYSOBSTYPES& roTypes) override
    {
        for (RNX_SYSOBSTYPES& roKnown : vTypes)
            if (roKnown.uSystem == roTypes.uSystem) {
                roKnown = roTypes;
                return eRNX_READ_CONTINUE;
            }
        vTypes.push_back(roTypes);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnInterval(const double&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnTimeOfFirstObs(const RNX_DATETIME&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnTimeOfLastObs(const RNX_DATETIME&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnRcvClockOffsAppl(uint8_t) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnDcbsApplied(const RNX_CORRAPPLIED&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnPcvsApplied(const RNX_CORRAPPLIED&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnPhaseShift(const RNX_PHASESHIFT&, const double&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnGlonassSlotFrq(const std::vector<RNX_GLOSLOTFRQ>&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnGlonassCodPhsBis(const RNX_GLOCODPHSBIS&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnLeapSeconds(const RNX_LEAPSECONDS&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnLeapSecondsCurrent(const int32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnNrOfSatellites(const uint8_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnPrnNrOfObs(const RNX_PRNOBSCOUNT&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnEpoch(const RNX_OBSEPOCH& roEpoch) override
    {
        if (uEpochs++ == 0)
            oFirst = roEpoch.oEpoch;
        oLast = roEpoch.oEpoch;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnEventEpoch(const RNX_OBSEVENT&) override
    {
        ++uEvents;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnFirstEpochHeader(const RNX_OBSHEADER&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnHeader(const RNX_OBSHEADER&) override { return eRNX_READ_CONTINUE; }
};

void PrintMessages(const CListener& roListener)
{
    std::printf("  %zu messages\n", roListener.vMessages.size());
    for (const RNX_ERRORINFO& roInfo : roListener.vMessages)
        std::printf("    code %u, line %u, %s\n", roInfo.uCode, roInfo.uLineNumber, Text(kLabels, roInfo.uLabel));
}

int Report(const std::string& rsPath)
{
    std::printf("%s\n", rsPath.c_str());
    RNX_RINEXVERSIONTYPE2 oId;
    const eRNX_ERROR eId = IdentifyFile(rsPath, oId);
    if (eId != eRNX_S_OK) {
        std::printf("  not identified: code %u\n", static_cast<unsigned>(eId));
        return 1;
    }
    std::printf("  version %s, %s, system %c%s\n", Text(kVersions, oId.uVersionCode), Text(kFileTypes, oId.uFileType),
                Letter(kSystems, sizeof(kSystems), oId.uSatSystem), IsRinexFileSupported(oId) ? "" : " (not supported)");
    if (oId.uFileType == eRNX_FILETYPE_NAV && IsRinexFileSupported(oId))
        return RnxInfoReportNav(rsPath);
    if (IsRinexFileSupported(oId) && (oId.uFileType == eRNX_FILETYPE_MET || oId.uFileType == eRNX_FILETYPE_AUX))
        return ReportMetAux(rsPath, oId.uFileType);
    if ((oId.uFileType != eRNX_FILETYPE_OBS && oId.uFileType != eRNX_FILETYPE_SBAS) || !IsRinexFileSupported(oId))
        return 0;

    CListener oListener;
    if (oId.uFileType == eRNX_FILETYPE_SBAS) {
        const eRNX_ERROR eSbas = ReportSbas(rsPath, oListener);
        PrintMessages(oListener);
        return eSbas == eRNX_S_OK ? 0 : 1;
    }
    CSummary oSummary;
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    pReader->SetErrorListener(&oListener);
    pReader->SetOutputObs(&oSummary);
    pReader->SetInputFiles({rsPath});
    const eRNX_ERROR eRead = pReader->Convert();
    ReleaseRnxReader(pReader);

    std::printf("  marker %s\n", oSummary.sMarker.c_str());
    for (const RNX_SYSOBSTYPES& roTypes : oSummary.vTypes) {
        std::printf("  %c %2zu types:", Letter(kSystems, sizeof(kSystems), roTypes.uSystem), roTypes.vCodes.size());
        for (const RNX_OBSCODE& roCode : roTypes.vCodes)
            std::printf(" %s", CodeText(roCode).c_str());
        std::printf("\n");
    }
    std::printf("  %llu epochs, %llu events\n", static_cast<unsigned long long>(oSummary.uEpochs),
                static_cast<unsigned long long>(oSummary.uEvents));
    if (oSummary.uEpochs != 0)
        std::printf("  first epoch %s, last epoch %s\n", EpochText(oSummary.oFirst).c_str(),
                    EpochText(oSummary.oLast).c_str());
    PrintMessages(oListener);
    return eRead == eRNX_S_OK ? 0 : 1;
}

} // namespace

const char* RnxInfoLabelText(uint32_t uLabel)
{
    return Text(kLabels, uLabel);
}

std::string RnxInfoEpochText(const RNX_DATETIME& roEpoch)
{
    return EpochText(roEpoch);
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: rnxinfo FILE...\n");
        return 2;
    }
    int iResult = 0;
    for (int i = 1; i < argc; ++i)
        iResult |= Report(argv[i]);
    return iResult;
}
