#ifndef KVORINEX_TESTS_SBAS_TEST_SUPPORT_H
#define KVORINEX_TESTS_SBAS_TEST_SUPPORT_H

// A recording SBAS output, a reader run over files or host sources, and record and file helpers
// for the SBAS reader, writer and round-trip tests.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "KvoRinex.h"
#include "recording_listener.h"
#include "writer_test_support.h"   // MakeEpoch

namespace sbastest {

// Keeps what it is given; vLog names every call in order. fnAnswer may answer a call by its name.
class COutput : public IRnxReaderOutputSbas {
public:
    std::vector<std::string> vLog;
    std::vector<uint32_t> vStates;
    std::vector<RNX_RINEXVERSIONTYPE> vVersionTypes;
    std::vector<RNX_PGMRUNBYDATE> vPrograms;
    std::vector<std::string> vComments;
    std::vector<RNX_RECINDEXTYPEVERS> vReceivers;
    std::vector<RNX_SBASRECORD> vRecords;
    std::vector<RNX_SBASHEADER> vFirstRecordHeaders;
    std::vector<RNX_SBASHEADER> vHeaders;
    // Gets the exact text that goes into vLog, with its suffix where there is one, such as "state
    // 2" or "receiver 1". When empty, every call is answered with continue.
    std::function<eRNX_READSTATUS(const std::string&)> fnAnswer;

    eRNX_READSTATUS OnSource(const std::string& rsName) override { return Log("source " + rsName); }
    eRNX_READSTATUS Reserved1() override { return Log("reserved1"); }
    eRNX_READSTATUS OnState(const uint32_t& ruSection) override
    {
        // The value is stored before Log runs, here and in the other callbacks that store one, so
        // fnAnswer can already look at it.
        vStates.push_back(ruSection);
        return Log("state " + std::to_string(ruSection));
    }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& roVersionType) override
    {
        vVersionTypes.push_back(roVersionType);
        return Log("version");
    }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& roProgram) override
    {
        vPrograms.push_back(roProgram);
        return Log("program");
    }
    eRNX_READSTATUS OnComment(const std::string& rsComment) override
    {
        vComments.push_back(rsComment);
        return Log("comment");
    }
    eRNX_READSTATUS OnRecIndexTypeVers(const RNX_RECINDEXTYPEVERS& roEntry) override
    {
        vReceivers.push_back(roEntry);
        return Log("receiver " + std::to_string(roEntry.uReceiverIndex));
    }
    eRNX_READSTATUS OnRecord(const RNX_SBASRECORD& roRecord) override
    {
        vRecords.push_back(roRecord);
        return Log("record");
    }
    eRNX_READSTATUS OnFirstRecordHeader(const RNX_SBASHEADER& roHeader) override
    {
        vFirstRecordHeaders.push_back(roHeader);
        return Log("first record header");
    }
    eRNX_READSTATUS OnHeader(const RNX_SBASHEADER& roHeader) override
    {
        vHeaders.push_back(roHeader);
        return Log("header");
    }
    virtual ~COutput() = default;

private:
    eRNX_READSTATUS Log(const std::string& rsCall)
    {
        // Logged before the answer is asked for, so a call that fnAnswer answers with something
        // other than continue is still in the log.
        vLog.push_back(rsCall);
        return fnAnswer ? fnAnswer(rsCall) : eRNX_READ_CONTINUE;
    }
};

// One conversion run of the public reader over files.
struct ReadRun {
    CRecordingListener oListener;
    COutput oOutput;
    eRNX_ERROR eResult = eRNX_S_OK;

    // The whole run happens here; a constructed object holds finished results. The defaults mean
    // no options, default-constructed range limits and an output that always continues.
    explicit ReadRun(const std::vector<std::string>& rvPaths, uint32_t uOptions = 0, uint32_t uOptions2 = 0,
                 const RNX_DATETIME& roFirst = RNX_DATETIME(), const RNX_DATETIME& roLast = RNX_DATETIME(),
                 std::function<eRNX_READSTATUS(const std::string&)> fnAnswer = nullptr)
    {
        oOutput.fnAnswer = std::move(fnAnswer);
        IRnxReader* pReader = nullptr;
        GetNewRnxReader(pReader);
        // The reader gets plain pointers to members of this object, which outlive it because it is
        // released below.
        pReader->SetErrorListener(&oListener);
        pReader->SetOutputSbas(&oOutput);
        pReader->SetOptions(uOptions);
        pReader->SetOptions2(uOptions2);
        pReader->SetEpochRange(roFirst, roLast);
        pReader->SetInputFiles(rvPaths);
        eResult = pReader->Convert();
        ReleaseRnxReader(pReader);
    }
};

inline RNX_DATETIME Epoch(uint16_t uYear, uint8_t uMonth, uint8_t uDay, uint8_t uHour, uint8_t uMinute,
                          double dSeconds)
{
    return MakeEpoch(eRNX_TIME_GPS, uYear, uMonth, uDay, uHour, uMinute, dSeconds);
}

// Same calendar fields and time system, seconds to a microsecond.
inline bool SameEpoch(const RNX_DATETIME& roA, const RNX_DATETIME& roB)
{
    // Only the seconds have a tolerance. The other fields must match exactly, so 59.9999999 s and
    // 0.0 s of the next minute count as different.
    const double dDiff = roA.dSeconds - roB.dSeconds;
    return roA.uTimeSystem == roB.uTimeSystem && roA.uYear == roB.uYear && roA.uMonth == roB.uMonth &&
           roA.uDay == roB.uDay && roA.uHour == roB.uHour && roA.uMinute == roB.uMinute && dDiff < 1e-6 &&
           dDiff > -1e-6;
}

// A record as a host builds it: the second byte carries the type after the preamble 0x53.
inline RNX_SBASRECORD Record(uint16_t uSatellite, const RNX_DATETIME& roEpoch, uint8_t uType, size_t uBytes,
                             uint32_t uBand = eRNX_SBASBAND_L1, uint32_t uSource = eRNX_SBASSOURCE_SBA,
                             uint8_t uChannel = 1)
{
    // The type sits in the upper six bits of the second byte, with the lowest bit set: type 1
    // gives (1 << 2) | 1 = 5. Later bytes count up from their index, so byte 2 is 0x32.
    RNX_SBASRECORD oRecord;
    oRecord.uSatelliteNumber = uSatellite;
    oRecord.oEpoch = roEpoch;
    oRecord.uBand = uBand;
    oRecord.uReceiverChannel = uChannel;
    oRecord.uSource = uSource;
    oRecord.uMessageType = uType;
    for (size_t u = 0; u < uBytes; ++u)
        oRecord.vMessage.push_back(static_cast<uint8_t>(u == 0 ? 0x53 : u == 1 ? (uType << 2) | 1 : 0x30 + u));
    // The length field has eight bits, so uBytes has to stay at 255 or below for it to match
    // vMessage.
    oRecord.uMessageLength = static_cast<uint8_t>(uBytes);
    return oRecord;
}

inline std::string ReadText(const std::string& rsPath)
{
    // Binary mode keeps each CR LF as written, which Lines() depends on. An unreadable file gives
    // an empty text, just like an empty file.
    std::ifstream oFile(rsPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(oFile), std::istreambuf_iterator<char>());
}

// Splits at CR LF only, so a lone LF stays visible inside its line. "a\r\nb" gives "a" and "b"; a
// CR LF at the very end adds no empty line, while blank lines in between are kept.
inline std::vector<std::string> Lines(const std::string& rsText)
{
    std::vector<std::string> vLines;
    size_t uStart = 0;
    while (uStart < rsText.size()) {
        size_t uEnd = rsText.find("\r\n", uStart);
        if (uEnd == std::string::npos)
            uEnd = rsText.size();
        vLines.push_back(rsText.substr(uStart, uEnd - uStart));
        // Skips both characters of the line end; after a last line without one this lands past the
        // end and stops the loop.
        uStart = uEnd + 2;
    }
    return vLines;
}

// A fresh, empty directory under the build tree, named after the test.
inline std::string FreshDirectory(const std::string& rsName)
{
    const std::filesystem::path oPath = std::filesystem::path(KVORINEX_BINARY_DIR) / "sbas-tests" / rsName;
    std::error_code oError;
    // Clears what an earlier run left behind, so that old files can't pass for new output. With
    // the error code argument a missing directory doesn't throw.
    std::filesystem::remove_all(oPath, oError);
    std::filesystem::create_directories(oPath, oError);
    return oPath.string();
}

inline std::vector<std::string> FilesIn(const std::string& rsDirectory)
{
    std::vector<std::string> vNames;
    std::error_code oError;
    // Lists one level only, subdirectories by name included. A directory that can't be opened
    // gives an empty list.
    for (const auto& roEntry : std::filesystem::directory_iterator(rsDirectory, oError))
        vNames.push_back(roEntry.path().filename().string());
    // Directory iteration has no specified order; sorting lets tests compare against a fixed list.
    std::sort(vNames.begin(), vNames.end());
    return vNames;
}

} // namespace sbastest

#endif
