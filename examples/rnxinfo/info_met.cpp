// rnxinfo for meteorological and auxiliary-data files: observation types, sensors and their
// positions, record count, first and last epoch, and every message the library reported.

#include <cstdio>
#include <string>
#include <vector>

#include "IRnxReader.h"
#include "KvoRinex.h"

// Reads a meteorological or auxiliary-data file once through the library and prints a summary of
// it. ReportMetAux chooses the summary class and the matching way to register it, and Summarise
// does the rest for both types. Convert fills the summary and the message list through callbacks,
// and the printing starts after the reader has been released, from the copies they hold. The
// return value is 0 when Convert succeeded and 1 otherwise.
int ReportMetAux(const std::string& rsPath, uint32_t uFileType);

namespace {

// Indexed by observation type code, with a blank in slot 0. TypeText repeats the lengths of both
// tables, 11 and 4, so a new entry needs its bound raised there too.
const char* const kMetTypes[] = {"  ", "PR", "TD", "HR", "ZW", "ZD", "ZT", "WD", "WS", "RI", "HI"};
const char* const kAuxTypes[] = {"  ", "TN", "TE", "TT"};

// Keeps what the summary needs; the output interface of the file type is the template argument.
template <class TOutput>
class CMetAuxSummary : public TOutput {
public:
    virtual ~CMetAuxSummary() = default;
    eRNX_READSTATUS OnSource(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnState(const uint32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnComment(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnMarkerName(const std::string& rs) override
    {
        sMarker = rs;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnMarkerNumber(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnObsTypes(const std::vector<uint32_t>& rv) override
    {
        // Replaces the list, so a later delivery wins, whereas sensors and positions are appended
        // and accumulate.
        vTypes = rv;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnSensor(const RNX_SENSOR& ro) override
    {
        vSensors.push_back(ro);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnSensorPosition(const RNX_SENSORPOS& ro) override
    {
        vPositions.push_back(ro);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnRecord(const RNX_METAUXDATA& ro) override
    {
        // The old count is tested, so the first record alone sets oFirst while each record sets
        // oLast. They are the first and last in file order, not the earliest and latest; with a
        // single record both are equal.
        if (uRecords++ == 0)
            oFirst = ro.oEpoch;
        oLast = ro.oEpoch;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnHeader(const RNX_METAUXHEADER&) override { return eRNX_READ_CONTINUE; }

    std::string sMarker;
    std::vector<uint32_t> vTypes;
    std::vector<RNX_SENSOR> vSensors;
    std::vector<RNX_SENSORPOS> vPositions;
    unsigned long uRecords = 0;
    // Meaningful once uRecords is above zero.
    RNX_DATETIME oFirst, oLast;
};

// The reserved callbacks are overridden per file type, because an override in the shared template
// compiles only when both interfaces declare that function.
class CMetSummary final : public CMetAuxSummary<IRnxReaderOutputMet> {
public:
    eRNX_READSTATUS Reserved1() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved12() override { return eRNX_READ_CONTINUE; }
};

class CAuxSummary final : public CMetAuxSummary<IRnxReaderOutputAux> {
public:
    eRNX_READSTATUS Reserved0() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved2() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved13() override { return eRNX_READ_CONTINUE; }
};

// Errors are printed at once and so come out ahead of the summary, while messages are kept and
// listed at its end. The printed message count therefore leaves out what came through OnError.
class CMessages : public IRnxErrorListener {
public:
    virtual ~CMessages() = default;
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

const char* TypeText(bool bAux, uint32_t uCode)
{
    if (bAux)
        return uCode < 4 ? kAuxTypes[uCode] : "??";
    return uCode < 11 ? kMetTypes[uCode] : "??";
}

void PrintEpoch(const char* pWhat, const RNX_DATETIME& ro)
{
    // The seconds are padded to five characters with two decimals, so 7.5 prints as 07.50.
    std::printf("  %s %04u-%02u-%02u %02u:%02u:%05.2f\n", pWhat, ro.uYear, ro.uMonth, ro.uDay, ro.uHour, ro.uMinute,
                ro.dSeconds);
}

// The two reader outputs are set by differently named functions, so the caller passes the
// registration in as pRegister.
template <class TSummary>
int Summarise(const std::string& rsPath, TSummary& roSummary, bool bAux,
              void (*pRegister)(IRnxReader*, TSummary*))
{
    CMessages oMessages;
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    pReader->SetErrorListener(&oMessages);
    // Listener, output and input file must all be set before Convert, which makes the callbacks.
    pRegister(pReader, &roSummary);
    pReader->SetInputFiles({rsPath});
    const eRNX_ERROR eRead = pReader->Convert();
    ReleaseRnxReader(pReader);

    std::printf("  marker %s\n", roSummary.sMarker.c_str());
    std::printf("  %zu types:", roSummary.vTypes.size());
    for (const uint32_t uType : roSummary.vTypes)
        std::printf(" %s", TypeText(bAux, uType));
    std::printf("\n");
    for (const RNX_SENSOR& roSensor : roSummary.vSensors)
        std::printf("  sensor %s: %s %s, accuracy %g\n", TypeText(bAux, roSensor.uObsType), roSensor.sModel.c_str(),
                    roSensor.sType.c_str(), roSensor.dAccuracy);
    for (const RNX_SENSORPOS& roPosition : roSummary.vPositions)
        std::printf("  position %s: %.4f %.4f %.4f, height %.4f\n", TypeText(bAux, roPosition.uObsType),
                    roPosition.dX, roPosition.dY, roPosition.dZ, roPosition.dH);
    std::printf("  %lu records\n", roSummary.uRecords);
    // Without a record the epochs were never assigned, so they are not printed.
    if (roSummary.uRecords != 0) {
        PrintEpoch("first epoch", roSummary.oFirst);
        PrintEpoch("last epoch ", roSummary.oLast);
    }
    std::printf("  %zu messages\n", oMessages.vMessages.size());
    for (const RNX_ERRORINFO& roInfo : oMessages.vMessages)
        std::printf("    code %u, line %u, label %u\n", roInfo.uCode, roInfo.uLineNumber, roInfo.uLabel);
    // Reported messages do not change the exit value; it rests on the result of Convert.
    return eRead == eRNX_S_OK ? 0 : 1;
}

} // namespace

int ReportMetAux(const std::string& rsPath, uint32_t uFileType)
{
    if (uFileType == eRNX_FILETYPE_MET) {
        CMetSummary oSummary;
        // The template argument is spelled out because a lambda converts to a function pointer
        // parameter but cannot be used to deduce its type.
        return Summarise<CMetSummary>(rsPath, oSummary, false,
                         [](IRnxReader* pReader, CMetSummary* pSummary) { pReader->SetOutputMet(pSummary); });
    }
    // Every type other than eRNX_FILETYPE_MET ends up here, so the caller has to pass one of the
    // two types.
    CAuxSummary oSummary;
    return Summarise<CAuxSummary>(rsPath, oSummary, true,
                     [](IRnxReader* pReader, CAuxSummary* pSummary) { pReader->SetOutputAux(pSummary); });
}
