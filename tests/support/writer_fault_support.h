#ifndef KVORINEX_TESTS_WRITER_FAULT_SUPPORT_H
#define KVORINEX_TESTS_WRITER_FAULT_SUPPORT_H

// A host of the observation writer that uses only the exported surface (writer facade, writer
// input, reader facade), and what its tests look at: the lines on disk and a second read.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "IRnxReader.h"
#include "IRnxReaderOutputObs.h"
#include "IRnxWriter.h"
#include "IRnxWriterInputObs.h"
#include "obs_test_output.h"
#include "writer_test_support.h"

namespace writerfault {

inline RNX_OBSCODE Code(const char* pText)
{
    static const std::string sTypes = " CLDSIX";
    static const std::string sAttributes = " PCDYMNABIQSLXWZE";
    RNX_OBSCODE oCode;
    oCode.uType = static_cast<uint32_t>(sTypes.find(pText[0]));
    oCode.uBand = static_cast<uint32_t>(pText[1] - '0') + 1;
    oCode.uAttribute = static_cast<uint32_t>(sAttributes.find(pText[2]));
    return oCode;
}

inline RNX_SYSOBSTYPES GpsTypes()
{
    RNX_SYSOBSTYPES oTypes;
    oTypes.uSystem = eRNX_SYS_GPS;
    oTypes.vCodes = {Code("C1C"), Code("L1C")};
    return oTypes;
}

inline RNX_DATETIME Gps(uint16_t uYear, uint8_t uMonth, uint8_t uDay, uint8_t uHour, uint8_t uMinute,
                        double dSeconds)
{
    return MakeEpoch(eRNX_TIME_GPS, uYear, uMonth, uDay, uHour, uMinute, dSeconds);
}

// GPS satellites 1 and 2 with C1C and L1C; the source header had phase shifts (bit 8).
inline RNX_OBSEPOCH GpsEpoch(const RNX_DATETIME& roTime, uint32_t uFlag = eRNX_EPOCHFLAG_OK)
{
    RNX_OBSEPOCH oEpoch;
    oEpoch.oEpoch = roTime;
    oEpoch.uFlag = uFlag;
    oEpoch.uBits = eRNX_EPOCH_PHASE_SHIFTS;
    for (uint8_t uSatellite = 1; uSatellite <= 2; ++uSatellite) {
        RNX_SATOBS oSatellite;
        oSatellite.uSystem = eRNX_SYS_GPS;
        oSatellite.uSatellite = uSatellite;
        RNX_OBSVALUE oCode;
        oCode.oCode = Code("C1C");
        oCode.dValue = 20000000.0 + uSatellite;
        RNX_OBSVALUE oPhase;
        oPhase.oCode = Code("L1C");
        oPhase.dValue = 100000000.25 + uSatellite;
        oSatellite.vValues = {oCode, oPhase};
        oEpoch.vSatellites.push_back(oSatellite);
    }
    return oEpoch;
}

// The header items without which a reader reports the header (marker, receiver, antenna, position,
// antenna delta) and the GPS types.
inline void SetStation(IRnxWriterInputObs* pInput, const std::string& rsMarker = "TEST")
{
    pInput->SetMarkerName(rsMarker);
    pInput->SetReceiver("R1", "RECEIVER", "1.0");
    pInput->SetAntenna("A1", "ANTENNA");
    RNX_APPROXPOSITION oPosition;
    oPosition.uKind = eRNX_COORD_XYZ;
    oPosition.dC1 = 4000000.0;
    oPosition.dC2 = 1000000.0;
    oPosition.dC3 = 4800000.0;
    pInput->SetApproxPosition(oPosition);
    RNX_ANTENNADELTA oDelta;
    oDelta.uKind = eRNX_COORD_HEN;
    pInput->SetAntennaDelta(oDelta);
    pInput->SetSysObsTypes(GpsTypes());
}

// The lines of a text without their CR LF.
inline std::vector<std::string> Lines(const std::string& rsText)
{
    std::vector<std::string> vLines;
    size_t uStart = 0;
    while (uStart < rsText.size()) {
        size_t uEnd = rsText.find('\n', uStart);
        if (uEnd == std::string::npos)
            uEnd = rsText.size();
        std::string sLine = rsText.substr(uStart, uEnd - uStart);
        if (!sLine.empty() && sLine.back() == '\r')
            sLine.pop_back();
        vLines.push_back(sLine);
        uStart = uEnd + 1;
    }
    return vLines;
}

inline std::string LabelOf(const std::string& rsLine)
{
    return rsLine.size() > 60 ? rsLine.substr(60) : std::string();
}

inline std::vector<std::string> WithLabel(const std::vector<std::string>& rvLines, const std::string& rsLabel)
{
    std::vector<std::string> vFound;
    for (const std::string& rsLine : rvLines) {
        if (LabelOf(rsLine) == rsLabel)
            vFound.push_back(rsLine);
    }
    return vFound;
}

inline size_t EndOfHeader(const std::vector<std::string>& rvLines)
{
    for (size_t u = 0; u < rvLines.size(); ++u) {
        if (LabelOf(rvLines[u]) == "END OF HEADER")
            return u;
    }
    return rvLines.size();
}

// A header line as Lines() gives it.
inline std::string Line(const std::string& rsData, const std::string& rsLabel)
{
    const std::string sLine = HeaderLine(rsData, rsLabel);
    return sLine.substr(0, sLine.size() - 2);
}

// The event line of an in-body record without a time.
inline std::string RecordLine(const char* pFlag, unsigned uCount)
{
    std::string sCount = std::to_string(uCount);
    return ">" + std::string(28, ' ') + "  " + pFlag + std::string(3 - sCount.size(), ' ') + sCount;
}

// A fresh, empty folder of the test.
inline std::string FreshDir(const char* pSuite)
{
    const std::string sDir = ScratchDir(pSuite);
    for (const auto& roEntry : std::filesystem::directory_iterator(sDir))
        std::filesystem::remove_all(roEntry.path());
    return sDir;
}

// One writer facade with one observation input, as a host creates them.
struct HostObsWriter {
    explicit HostObsWriter(const std::string& rsDir, eRNX_RINEXVERSION eVersion = eRNX_VERSION_304,
                           uint32_t uBufferSize = 0)
        : sDir(rsDir)
    {
        GetNewRnxWriter(pFacade);
        pFacade->SetErrorListener(&oListener);
        pFacade->SetRinexVersion(eVersion);
        pFacade->CreateInputObs(pInput, uBufferSize);
        pInput->SetOutputDirectory(rsDir);
    }
    ~HostObsWriter() { Release(); }
    HostObsWriter(const HostObsWriter&) = delete;
    HostObsWriter& operator=(const HostObsWriter&) = delete;

    void Release()
    {
        if (pInput != nullptr)
            pInput->Release();
        pInput = nullptr;
        ReleaseRnxWriter(pFacade);
    }
    std::string Path(const std::string& rsName) const { return RnxJoinPath(sDir, rsName); }
    std::vector<std::string> FileLines(const std::string& rsName) const { return Lines(ReadFile(Path(rsName))); }

    CRecordingListener oListener;
    IRnxWriter* pFacade = nullptr;
    IRnxWriterInputObs* pInput = nullptr;
    std::string sDir;
};

// What a reader delivers of a file.
struct ReadBack {
    explicit ReadBack(const std::string& rsPath, uint32_t uOptions = 0)
    {
        IRnxReader* pReader = nullptr;
        GetNewRnxReader(pReader);
        pReader->SetErrorListener(&oListener);
        pReader->SetOutputObs(&oOutput);
        pReader->SetOptions(uOptions);
        pReader->SetInputFiles({rsPath});
        eResult = pReader->Convert();
        ReleaseRnxReader(pReader);
    }
    CRecordingListener oListener;
    CObsTestOutput oOutput;
    eRNX_ERROR eResult = eRNX_S_OK;
};

} // namespace writerfault

#endif
