#ifndef KVORINEX_EXAMPLES_RNXCOPY_H
#define KVORINEX_EXAMPLES_RNXCOPY_H

// What the copy of every file type shares: the job, its result, the version of the copy, and the
// one reading of the input into a copier, which gathers the summary of the input as well.

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "KvoRinex.h"
#include "copy_tally.h"
#include "file_summaries.h"
#include "readback.h"

struct CCopyJob {
    std::string sInput;
    std::string sFolder;                       // the output's folder and file name
    std::string sName;
    RNX_RINEXVERSIONTYPE2 oType;               // the input's identification
    uint32_t uSystems;                         // the systems the input is known to hold (bit 1 << s)
    IRnxErrorListener& roReadListener;
    IRnxErrorListener& roWriteListener;
    FILE* pReport;                             // where the writer's refusals are printed as they come
};

struct CCopyResult {
    eRNX_ERROR eRead = eRNX_S_OK;     // the reader's result
    eRNX_ERROR eFinish = eRNX_S_OK;   // the writer's result for opening and finishing the file
    uint32_t uVersionCode = 0;        // the version the copy is written in (eRNX_RINEXVERSION)
    CCopyTally oTally;
    bool bReadBack = false;           // the copy was read back and compared with what the writer accepted
    readback::Result oReadBack;       // ok, or the first difference
    // What the input holds, gathered while it was copied; whole only when the read went to its end
    // and every count is the one a plain read of the input gives.
    std::unique_ptr<rnxexample::CFileSummary> pInput;
    bool bInputWhole = false;
    // The input holds systems (uSystems) that the copy's version cannot carry: the copy was given up
    // and must be made again in the version of those systems.
    bool bAgain = false;
    uint32_t uSystems = 0;
};

// Copies the input of the job into its output.
using CopyFunction = CCopyResult (*)(const CCopyJob& roJob);

CCopyResult CopyObs(const CCopyJob& roJob);
CCopyResult CopyNav(const CCopyJob& roJob);
CCopyResult CopyMet(const CCopyJob& roJob);
CCopyResult CopyAux(const CCopyJob& roJob);
CCopyResult CopySbas(const CCopyJob& roJob);

// The input's version, or the lowest one that carries every system of the input.
inline uint32_t CopyVersionCode(uint32_t uInputCode, uint32_t uSystemMask)
{
    uint32_t uCode = uInputCode;
    if ((uSystemMask & ((1u << eRNX_SYS_BEIDOU) | (1u << eRNX_SYS_QZSS))) != 0 && uCode < eRNX_VERSION_302)
        uCode = eRNX_VERSION_302;
    if ((uSystemMask & (1u << eRNX_SYS_IRNSS)) != 0 && uCode < eRNX_VERSION_303)
        uCode = eRNX_VERSION_303;
    return uCode;
}

// The number of a RINEX 3 version code, as the header carries it.
inline float VersionNumber(uint32_t uCode)
{
    return uCode >= eRNX_VERSION_300 && uCode <= eRNX_VERSION_304 ? 3.0f + 0.01f * static_cast<float>(uCode - eRNX_VERSION_300)
                                                                  : 0.0f;
}

// The reader output of each file type.
inline void AttachCopier(IRnxReader& roReader, IRnxReaderOutputObs* p) { roReader.SetOutputObs(p); }
inline void AttachCopier(IRnxReader& roReader, IRnxReaderOutputNav* p) { roReader.SetOutputNav(p); }
inline void AttachCopier(IRnxReader& roReader, IRnxReaderOutputMet* p) { roReader.SetOutputMet(p); }
inline void AttachCopier(IRnxReader& roReader, IRnxReaderOutputAux* p) { roReader.SetOutputAux(p); }
inline void AttachCopier(IRnxReader& roReader, IRnxReaderOutputSbas* p) { roReader.SetOutputSbas(p); }

// The reader output, the summary and the read-back comparison of each file type: what the writer
// accepted is noted by a recording input and compared with what the reader gives back from the copy.
template <class TInput>
struct CopyOf;
template <>
struct CopyOf<IRnxWriterInputObs> {
    using Output = IRnxReaderOutputObs;
    using Summary = rnxexample::CObsSummary;
    using Expected = readback::CExpectedObs;
    using Recording = readback::CRecordingInputObs;
    static readback::Result Compare(const std::string& rsPath, const Expected& e) { return readback::CompareObs(rsPath, e); }
};
template <>
struct CopyOf<IRnxWriterInputNav> {
    using Output = IRnxReaderOutputNav;
    using Summary = rnxexample::CNavSummary;
    using Expected = readback::CExpectedNav;
    using Recording = readback::CRecordingInputNav;
    static readback::Result Compare(const std::string& rsPath, const Expected& e) { return readback::CompareNav(rsPath, e); }
};
template <>
struct CopyOf<IRnxWriterInputMet> {
    using Output = IRnxReaderOutputMet;
    using Summary = rnxexample::CMetSummary;
    using Expected = readback::CExpectedMet;
    using Recording = readback::CRecordingInputMet;
    static readback::Result Compare(const std::string& rsPath, const Expected& e) { return readback::CompareMet(rsPath, e); }
};
template <>
struct CopyOf<IRnxWriterInputAux> {
    using Output = IRnxReaderOutputAux;
    using Summary = rnxexample::CAuxSummary;
    using Expected = readback::CExpectedAux;
    using Recording = readback::CRecordingInputAux;
    static readback::Result Compare(const std::string& rsPath, const Expected& e) { return readback::CompareAux(rsPath, e); }
};
template <>
struct CopyOf<IRnxWriterInputSbas> {
    using Output = IRnxReaderOutputSbas;
    using Summary = rnxexample::CSbasSummary;
    using Expected = readback::CExpectedSbas;
    using Recording = readback::CRecordingInputSbas;
    static readback::Result Compare(const std::string& rsPath, const Expected& e) { return readback::CompareSbas(rsPath, e); }
};

// Whether the input may turn out to hold a system that a copy in the version chosen for uSystems
// cannot carry.
inline bool CopyMayStartAgain(const RNX_RINEXVERSIONTYPE2& roType, uint32_t uSystems)
{
    return (roType.uFileType == eRNX_FILETYPE_OBS || roType.uFileType == eRNX_FILETYPE_NAV) &&
           CopyVersionCode(roType.uVersionCode, uSystems) != CopyVersionCode(roType.uVersionCode, ~0u);
}

// Hands every call of the reader to the summary of the input and to the copier, so that one read
// both copies the input and tells what it holds; the copier's answer goes back to the reader. Where
// the copy's version follows the input's systems (bSystemsDecide), an item that shows a system the
// version cannot carry stops the read before the copier sees it (bAgain).
template <class TOutput>
class CInputTeeBase : public TOutput {
public:
    CInputTeeBase(TOutput& roCopier, TOutput& roSummary, const rnxexample::CFileSummary& roSystems,
                  const CCopyJob& roJob, uint32_t uVersionCode, bool bSystemsDecide)
        : oCopier(roCopier), oSummary(roSummary), oSystems(roSystems), uInputCode(roJob.oType.uVersionCode),
          uKnown(roJob.uSystems), uCopyCode(uVersionCode), bCheck(bSystemsDecide)
    {
    }
    virtual ~CInputTeeBase() = default;

    bool bAgain = false;

protected:
    template <class... TParameters, class... TArguments>
    eRNX_READSTATUS Pass(eRNX_READSTATUS (TOutput::*pCall)(TParameters...), TArguments&... rArguments)
    {
        if (bAgain)
            return eRNX_READ_STOP;
        (oSummary.*pCall)(rArguments...);
        if (bCheck && CopyVersionCode(uInputCode, uKnown | oSystems.SystemMask()) != uCopyCode) {
            bAgain = true;
            return eRNX_READ_STOP;
        }
        return (oCopier.*pCall)(rArguments...);
    }

private:
    TOutput& oCopier;
    TOutput& oSummary;
    const rnxexample::CFileSummary& oSystems;
    uint32_t uInputCode, uKnown, uCopyCode;
    bool bCheck;
};

template <class TOutput>
class CInputTee;

template <>
class CInputTee<IRnxReaderOutputNav> final : public CInputTeeBase<IRnxReaderOutputNav> {
public:
    using CInputTeeBase::CInputTeeBase;
    using O = IRnxReaderOutputNav;
    eRNX_READSTATUS OnSource(const std::string& r) override { return Pass(&O::OnSource, r); }
    eRNX_READSTATUS Reserved1() override { return Pass(&O::Reserved1); }
    eRNX_READSTATUS OnState(const uint32_t& r) override { return Pass(&O::OnState, r); }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override { return Pass(&O::OnVersionType, r); }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& r) override { return Pass(&O::OnProgram, r); }
    eRNX_READSTATUS OnComment(const std::string& r) override { return Pass(&O::OnComment, r); }
    eRNX_READSTATUS OnIonoCorr(const RNX_IONOCORR& r) override { return Pass(&O::OnIonoCorr, r); }
    eRNX_READSTATUS OnTimeSystemCorr(const RNX_TIMESYSCORR& r) override { return Pass(&O::OnTimeSystemCorr, r); }
    eRNX_READSTATUS OnLeapSeconds(const RNX_LEAPSECONDS& r) override { return Pass(&O::OnLeapSeconds, r); }
    eRNX_READSTATUS OnLeapSecondsCurrent(const int32_t& r) override { return Pass(&O::OnLeapSecondsCurrent, r); }
    eRNX_READSTATUS OnGpsRecord(const RNX_GPSEPHEMERIS& r) override { return Pass(&O::OnGpsRecord, r); }
    eRNX_READSTATUS OnGlonassRecord(const RNX_GLOEPHEMERIS& r) override { return Pass(&O::OnGlonassRecord, r); }
    eRNX_READSTATUS OnGalileoRecord(const RNX_GALEPHEMERIS& r) override { return Pass(&O::OnGalileoRecord, r); }
    eRNX_READSTATUS OnBeidouRecord(const RNX_BDSEPHEMERIS& r) override { return Pass(&O::OnBeidouRecord, r); }
    eRNX_READSTATUS OnQzssRecord(const RNX_GPSEPHEMERIS& r) override { return Pass(&O::OnQzssRecord, r); }
    eRNX_READSTATUS OnIrnssRecord(const RNX_IRNEPHEMERIS& r) override { return Pass(&O::OnIrnssRecord, r); }
    eRNX_READSTATUS OnNavFile(const RNX_NAVFILE& r) override { return Pass(&O::OnNavFile, r); }
};

// Meteorological and auxiliary data: the calls both interfaces share.
template <class TOutput>
class CMetAuxTee : public CInputTeeBase<TOutput> {
public:
    using CInputTeeBase<TOutput>::CInputTeeBase;
    eRNX_READSTATUS OnSource(const std::string& r) override { return this->Pass(&TOutput::OnSource, r); }
    eRNX_READSTATUS OnState(const uint32_t& r) override { return this->Pass(&TOutput::OnState, r); }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override { return this->Pass(&TOutput::OnVersionType, r); }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& r) override { return this->Pass(&TOutput::OnProgram, r); }
    eRNX_READSTATUS OnComment(const std::string& r) override { return this->Pass(&TOutput::OnComment, r); }
    eRNX_READSTATUS OnMarkerName(const std::string& r) override { return this->Pass(&TOutput::OnMarkerName, r); }
    eRNX_READSTATUS OnMarkerNumber(const std::string& r) override { return this->Pass(&TOutput::OnMarkerNumber, r); }
    eRNX_READSTATUS OnObsTypes(const std::vector<uint32_t>& r) override { return this->Pass(&TOutput::OnObsTypes, r); }
    eRNX_READSTATUS OnSensor(const RNX_SENSOR& r) override { return this->Pass(&TOutput::OnSensor, r); }
    eRNX_READSTATUS OnSensorPosition(const RNX_SENSORPOS& r) override { return this->Pass(&TOutput::OnSensorPosition, r); }
    eRNX_READSTATUS OnRecord(const RNX_METAUXDATA& r) override { return this->Pass(&TOutput::OnRecord, r); }
    eRNX_READSTATUS OnHeader(const RNX_METAUXHEADER& r) override { return this->Pass(&TOutput::OnHeader, r); }
};

template <>
class CInputTee<IRnxReaderOutputMet> final : public CMetAuxTee<IRnxReaderOutputMet> {
public:
    using CMetAuxTee::CMetAuxTee;
    eRNX_READSTATUS Reserved1() override { return Pass(&IRnxReaderOutputMet::Reserved1); }
    eRNX_READSTATUS Reserved12() override { return Pass(&IRnxReaderOutputMet::Reserved12); }
};

template <>
class CInputTee<IRnxReaderOutputAux> final : public CMetAuxTee<IRnxReaderOutputAux> {
public:
    using CMetAuxTee::CMetAuxTee;
    eRNX_READSTATUS Reserved0() override { return Pass(&IRnxReaderOutputAux::Reserved0); }
    eRNX_READSTATUS Reserved2() override { return Pass(&IRnxReaderOutputAux::Reserved2); }
    eRNX_READSTATUS Reserved13() override { return Pass(&IRnxReaderOutputAux::Reserved13); }
};

template <>
class CInputTee<IRnxReaderOutputSbas> final : public CInputTeeBase<IRnxReaderOutputSbas> {
public:
    using CInputTeeBase::CInputTeeBase;
    using O = IRnxReaderOutputSbas;
    eRNX_READSTATUS OnSource(const std::string& r) override { return Pass(&O::OnSource, r); }
    eRNX_READSTATUS Reserved1() override { return Pass(&O::Reserved1); }
    eRNX_READSTATUS OnState(const uint32_t& r) override { return Pass(&O::OnState, r); }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override { return Pass(&O::OnVersionType, r); }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& r) override { return Pass(&O::OnProgram, r); }
    eRNX_READSTATUS OnComment(const std::string& r) override { return Pass(&O::OnComment, r); }
    eRNX_READSTATUS OnRecIndexTypeVers(const RNX_RECINDEXTYPEVERS& r) override { return Pass(&O::OnRecIndexTypeVers, r); }
    eRNX_READSTATUS OnRecord(const RNX_SBASRECORD& r) override { return Pass(&O::OnRecord, r); }
    eRNX_READSTATUS OnFirstRecordHeader(const RNX_SBASHEADER& r) override { return Pass(&O::OnFirstRecordHeader, r); }
    eRNX_READSTATUS OnHeader(const RNX_SBASHEADER& r) override { return Pass(&O::OnHeader, r); }
};

// Hands the reports of reading the input on, and notes the labels the input lacks: the copy lacks
// them too, so their reports on reading it back are expected.
class CLackingLabels : public IRnxErrorListener {
public:
    CLackingLabels(IRnxErrorListener& roNext, readback::CExpectedFile& roExpected) : oNext(roNext), oExpected(roExpected) {}
    virtual ~CLackingLabels() = default;
    eRNX_ERROR OnError(const eRNX_ERROR& reCode, const std::string& rsName) override { return oNext.OnError(reCode, rsName); }
    eRNX_ERROR OnMessage(const RNX_ERRORINFO& roInfo) override
    {
        if (roInfo.uCode == eRNX_W_HEADER_DATA_MISSING)
            oExpected.ExpectReport(roInfo.uCode, roInfo.uLabel, "the input lacks the label too");
        return oNext.OnMessage(roInfo);
    }

private:
    IRnxErrorListener& oNext;
    readback::CExpectedFile& oExpected;
};

// Gives a writer input its output file in the job's folder.
template <class TInput>
eRNX_ERROR OpenIn(TInput& roInput, const CCopyJob& roJob)
{
    const eRNX_ERROR eFolder = roInput.SetOutputDirectory(roJob.sFolder);
    return eFolder != eRNX_S_OK ? eFolder : roInput.OpenFile(roJob.sName);
}

// Runs one copy. A writer facade is made (laid out in uLayoutCode when that is a RINEX 3 version, 3.01 at
// the least), create() makes its input, open() gives that input its single output file, make() the
// copier that the input is read into, and finish() ends the file. The same read gathers the summary
// of the input; bSystemsDecide: uVersionCode is the one for the job's systems, and a read that shows
// more of them gives up the copy (bAgain).
template <class TInput, class TCreate, class TOpen, class TMake, class TFinish>
CCopyResult RunCopy(const CCopyJob& roJob, uint32_t uVersionCode, uint32_t uLayoutCode, bool bSystemsDecide,
                    TCreate&& create, TOpen&& open, TMake&& make, TFinish&& finish)
{
    using Of = CopyOf<TInput>;
    CCopyResult oResult;
    oResult.uVersionCode = uVersionCode;
    oResult.uSystems = roJob.uSystems;
    std::unique_ptr<typename Of::Summary> pSummary(new typename Of::Summary);
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    TInput* pInput = nullptr;
    if (pWriter != nullptr) {
        pWriter->SetErrorListener(&roJob.roWriteListener);
        if (uLayoutCode >= eRNX_VERSION_300 && uLayoutCode <= eRNX_VERSION_304)
            pWriter->SetRinexVersion(
                static_cast<eRNX_RINEXVERSION>(uLayoutCode < eRNX_VERSION_301 ? eRNX_VERSION_301 : uLayoutCode));
    }
    if (pWriter == nullptr || !create(*pWriter, pInput) || pInput == nullptr) {
        ReleaseRnxWriter(pWriter);
        oResult.eFinish = eRNX_E_FILE_WRITE_ERROR;
        oResult.pInput = std::move(pSummary);
        return oResult;
    }
    pInput->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
    oResult.eFinish = open(*pInput);

    typename Of::Expected oExpected;
    if (uVersionCode != roJob.oType.uVersionCode)
        oExpected.ExpectReport(eRNX_W_HEADER_DATA_MISSING, 0,
                               "the copy's later version asks for labels that the input's version has not");
    typename Of::Recording oRecording(*pInput, oExpected);
    auto oCopier = make(oRecording);
    oCopier.pReport = roJob.pReport;
    bool bRead = false;
    if (oResult.eFinish == eRNX_S_OK) {
        IRnxReader* pReader = nullptr;
        GetNewRnxReader(pReader);
        if (pReader == nullptr) {
            oResult.eRead = eRNX_E_FILE_READ_ERROR;
        } else {
            CLackingLabels oReadListener(roJob.roReadListener, oExpected);
            pReader->SetErrorListener(&oReadListener);
            CInputTee<typename Of::Output> oTee(oCopier, *pSummary, *pSummary, roJob, uVersionCode, bSystemsDecide);
            AttachCopier(*pReader, &oTee);
            pReader->SetInputFiles({roJob.sInput});
            oResult.eRead = pReader->Convert();
            oResult.bAgain = oTee.bAgain;
            bRead = true;
            // The copy is read back as the input was read.
            uint32_t uOptions = readback::kDefaultReaderOptions;
            pReader->GetOptions(uOptions);
            oExpected.SetReaderOptions(uOptions);
            ReleaseRnxReader(pReader);
        }
        if (!oResult.bAgain)
            oResult.eFinish = finish(*pInput);
    }
    pInput->Release();
    ReleaseRnxWriter(pWriter);
    oResult.oTally = oCopier;
    oResult.uSystems |= pSummary->SystemMask();
    oResult.bInputWhole = bRead && !oResult.bAgain && !oResult.oTally.bWriteFailed;
    oResult.pInput = std::move(pSummary);
    if (!oResult.bAgain && oResult.eFinish == eRNX_S_OK && !oResult.oTally.bWriteFailed) {
        oResult.bReadBack = true;
        oResult.oReadBack = Of::Compare(roJob.sFolder + "/" + roJob.sName, oExpected);
    }
    return oResult;
}

#endif
