#ifndef KVORINEX_TESTS_MET_TEST_SUPPORT_H
#define KVORINEX_TESTS_MET_TEST_SUPPORT_H

// Host side of the meteorological and auxiliary tests: recording outputs, a reading run, and an
// output that copies what it is given into a writer input.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "IRnxReader.h"
#include "IRnxWriterInputAux.h"
#include "IRnxWriterInputMet.h"
#include "RnxInterfaces.h"
#include "recording_listener.h"

namespace mettest {

// Records every call in order ("OnState 2", "OnRecord", ...) and what it carried. fAnswer, when set,
// gives the answer to a call by its entry in vCalls.
template <class TOutput>
class CRecorderT : public TOutput {
public:
    // Assigns instead of appending: after a run over several sources sSource holds the last name,
    // while vCalls still has one entry for each call.
    eRNX_READSTATUS OnSource(const std::string& rsName) override { return Call("OnSource", [&] { sSource = rsName; }); }
    eRNX_READSTATUS OnState(const uint32_t& ruSection) override
    {
        // The section number becomes part of the entry and is stored nowhere else, hence the empty
        // store step.
        return Call("OnState " + std::to_string(ruSection), [] {});
    }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& roVersionType) override
    {
        return Call("OnVersionType", [&] { vVersions.push_back(roVersionType); });
    }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& roProgram) override
    {
        return Call("OnProgram", [&] { vPrograms.push_back(roProgram); });
    }
    eRNX_READSTATUS OnComment(const std::string& rsComment) override
    {
        return Call("OnComment", [&] { vComments.push_back(rsComment); });
    }
    eRNX_READSTATUS OnMarkerName(const std::string& rsName) override
    {
        return Call("OnMarkerName", [&] { vMarkerNames.push_back(rsName); });
    }
    eRNX_READSTATUS OnMarkerNumber(const std::string& rsNumber) override
    {
        return Call("OnMarkerNumber", [&] { vMarkerNumbers.push_back(rsNumber); });
    }
    eRNX_READSTATUS OnObsTypes(const std::vector<uint32_t>& rvTypes) override
    {
        return Call("OnObsTypes", [&] { vObsTypes.push_back(rvTypes); });
    }
    eRNX_READSTATUS OnSensor(const RNX_SENSOR& roSensor) override
    {
        return Call("OnSensor", [&] { vSensors.push_back(roSensor); });
    }
    eRNX_READSTATUS OnSensorPosition(const RNX_SENSORPOS& roPosition) override
    {
        return Call("OnSensorPosition", [&] { vPositions.push_back(roPosition); });
    }
    eRNX_READSTATUS OnRecord(const RNX_METAUXDATA& roRecord) override
    {
        return Call("OnRecord", [&] { vRecords.push_back(roRecord); });
    }
    eRNX_READSTATUS OnHeader(const RNX_METAUXHEADER& roHeader) override
    {
        return Call("OnHeader", [&] { vHeaders.push_back(roHeader); });
    }

    // Compares whole entries, so Count("OnState 2") finds that section but Count("OnState") finds
    // nothing.
    size_t Count(const std::string& rsCall) const
    {
        size_t uCount = 0;
        for (const std::string& rsEntry : vCalls)
            uCount += rsEntry == rsCall ? 1 : 0;
        return uCount;
    }

    // Left empty, it lets reading continue after every call that goes through Call.
    std::function<eRNX_READSTATUS(const std::string&)> fAnswer;
    std::vector<std::string> vCalls;
    std::string sSource;
    std::vector<RNX_RINEXVERSIONTYPE> vVersions;
    std::vector<RNX_PGMRUNBYDATE> vPrograms;
    std::vector<std::string> vComments;
    std::vector<std::string> vMarkerNames;
    std::vector<std::string> vMarkerNumbers;
    std::vector<std::vector<uint32_t>> vObsTypes;
    std::vector<RNX_SENSOR> vSensors;
    std::vector<RNX_SENSORPOS> vPositions;
    std::vector<RNX_METAUXDATA> vRecords;
    std::vector<RNX_METAUXHEADER> vHeaders;
    // Reserved callbacks are counted here and leave no entry in vCalls, so a test checks them
    // separately.
    int iReservedCalls = 0;

protected:
    // The shared path of the recording callbacks. The name and the payload are stored before
    // fAnswer is asked, so fAnswer can look at the recorder with the current call already in it,
    // for example to stop after the second record by checking the size of vRecords.
    template <class FStore>
    eRNX_READSTATUS Call(const std::string& rsName, FStore&& fStore)
    {
        vCalls.push_back(rsName);
        fStore();
        return fAnswer ? fAnswer(rsName) : eRNX_READ_CONTINUE;
    }
};

class CMetRecorder final : public CRecorderT<IRnxReaderOutputMet> {
public:
    // The comma operator counts the call and then yields the status. Call is bypassed, so fAnswer
    // has no say here.
    eRNX_READSTATUS Reserved1() override { return ++iReservedCalls, eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved12() override { return ++iReservedCalls, eRNX_READ_CONTINUE; }
};

// Separate from the met recorder because the two output interfaces have different reserved
// callbacks to override; all else comes from the template.
class CAuxRecorder final : public CRecorderT<IRnxReaderOutputAux> {
public:
    eRNX_READSTATUS Reserved0() override { return ++iReservedCalls, eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved2() override { return ++iReservedCalls, eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved13() override { return ++iReservedCalls, eRNX_READ_CONTINUE; }
};

inline void Register(IRnxReader* pReader, CMetRecorder& roOutput) { pReader->SetOutputMet(&roOutput); }
inline void Register(IRnxReader* pReader, CAuxRecorder& roOutput) { pReader->SetOutputAux(&roOutput); }

// One reading run over the sources, through the public reader.
template <class TRecorder>
eRNX_ERROR Read(const std::vector<IRnxReaderDataSource*>& rvSources, TRecorder& roOutput,
                CRecordingListener& roListener, uint32_t uOptions = 8, uint32_t uOptions2 = 0)
{
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    pReader->SetErrorListener(&roListener);
    Register(pReader, roOutput);
    pReader->SetOptions(uOptions);
    pReader->SetOptions2(uOptions2);
    pReader->SetInputSources(rvSources);
    const eRNX_ERROR eResult = pReader->Convert();
    ReleaseRnxReader(pReader);
    return eResult;
}

template <class TRecorder>
eRNX_ERROR ReadFile(const std::string& rsPath, TRecorder& roOutput, CRecordingListener& roListener,
                    uint32_t uOptions = 8, uint32_t uOptions2 = 0)
{
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    pReader->SetErrorListener(&roListener);
    Register(pReader, roOutput);
    pReader->SetOptions(uOptions);
    pReader->SetOptions2(uOptions2);
    pReader->SetInputFiles({rsPath});
    const eRNX_ERROR eResult = pReader->Convert();
    ReleaseRnxReader(pReader);
    return eResult;
}

// Passes every item and record a reader delivers to a writer input, as a copying host does; the
// writer's answers that are not 0 are kept.
template <class TOutput, class TInput>
class CCopierT : public CRecorderT<TOutput> {
public:
    // The input is borrowed, never released here, and must outlive the reading run.
    explicit CCopierT(TInput* pWriterInput) : pInput(pWriterInput) {}
    // From here on the overrides replace the recording ones, so these calls reach neither vCalls
    // nor fAnswer. OnSource, OnState and OnHeader are not overridden and are still recorded.
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& ro) override { return Keep(pInput->SetRinexVersionType(ro)); }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& ro) override { return Keep(pInput->SetPgmRunByDate(ro)); }
    eRNX_READSTATUS OnComment(const std::string& rs) override { return Keep(pInput->AddComment(rs)); }
    eRNX_READSTATUS OnMarkerName(const std::string& rs) override { return Keep(pInput->SetMarkerName(rs)); }
    eRNX_READSTATUS OnMarkerNumber(const std::string& rs) override { return Keep(pInput->SetMarkerNumber(rs)); }
    eRNX_READSTATUS OnObsTypes(const std::vector<uint32_t>& rv) override { return Keep(pInput->SetObsTypes(rv)); }
    eRNX_READSTATUS OnSensor(const RNX_SENSOR& ro) override { return Keep(pInput->SetSensor(ro)); }
    eRNX_READSTATUS OnSensorPosition(const RNX_SENSORPOS& ro) override { return Keep(pInput->SetSensorPosition(ro)); }
    eRNX_READSTATUS OnRecord(const RNX_METAUXDATA& ro) override { return Keep(pInput->WriteRecord(ro)); }

    TInput* pInput;
    // Holds the codes in order of arrival, without the name of the call that was refused.
    std::vector<eRNX_ERROR> vRefusals;

private:
    // A refusal does not stop the reader: it is noted and reading goes on, so one run gathers all
    // refusals.
    eRNX_READSTATUS Keep(eRNX_ERROR eResult)
    {
        if (eResult != eRNX_S_OK)
            vRefusals.push_back(eResult);
        return eRNX_READ_CONTINUE;
    }
};

// Inherits the constructor taking the writer input. Its reserved callbacks do not count, so
// iReservedCalls stays 0.
class CMetCopier final : public CCopierT<IRnxReaderOutputMet, IRnxWriterInputMet> {
public:
    using CCopierT::CCopierT;
    eRNX_READSTATUS Reserved1() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved12() override { return eRNX_READ_CONTINUE; }
};

class CAuxCopier final : public CCopierT<IRnxReaderOutputAux, IRnxWriterInputAux> {
public:
    using CCopierT::CCopierT;
    eRNX_READSTATUS Reserved0() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved2() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved13() override { return eRNX_READ_CONTINUE; }
};

// Declared after Read and ReadFile, yet usable by them, because argument-dependent lookup at
// instantiation searches the namespace of the copier.
inline void Register(IRnxReader* pReader, CMetCopier& roOutput) { pReader->SetOutputMet(&roOutput); }
inline void Register(IRnxReader* pReader, CAuxCopier& roOutput) { pReader->SetOutputAux(&roOutput); }

// Values equal as the layout keeps them: both NaN, both the same infinity, or within half a unit of
// the last decimal.
inline bool SameValue(double dA, double dB, double dHalfUnit)
{
    // NaN compares unequal even to itself, so it has to be settled before any comparison of
    // values.
    if (std::isnan(dA) || std::isnan(dB))
        return std::isnan(dA) && std::isnan(dB);
    // Must come before the subtraction: the difference of two equal infinities is NaN, which would
    // fail the test below. Opposite signs compare unequal.
    if (std::isinf(dA) || std::isinf(dB))
        return dA == dB;
    // With a half unit of 0.05, 10.1 and 10.14 count as the same and 10.1 and 10.16 do not.
    return std::fabs(dA - dB) <= dHalfUnit;
}

// Takes the fields from year down to seconds, with the time system last so that it can be left
// out.
inline RNX_DATETIME Epoch(uint16_t uYear, uint8_t uMonth, uint8_t uDay, uint8_t uHour, uint8_t uMinute,
                          double dSeconds, uint32_t uSystem = 1)
{
    RNX_DATETIME oEpoch;
    oEpoch.uTimeSystem = uSystem;
    oEpoch.uYear = uYear;
    oEpoch.uMonth = uMonth;
    oEpoch.uDay = uDay;
    oEpoch.uHour = uHour;
    oEpoch.uMinute = uMinute;
    oEpoch.dSeconds = dSeconds;
    return oEpoch;
}

} // namespace mettest

#endif
