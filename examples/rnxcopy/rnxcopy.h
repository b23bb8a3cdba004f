#ifndef KVORINEX_EXAMPLES_RNXCOPY_H
#define KVORINEX_EXAMPLES_RNXCOPY_H

// What the copy of every file type shares: the job, its result, the version of the copy, and the
// reading of the input into a copier.

#include <string>

#include "KvoRinex.h"
#include "copy_tally.h"
#include "file_summaries.h"
#include "readback.h"

struct CCopyJob {
    std::string sInput;
    std::string sFolder;                       // the output's folder and file name
    std::string sName;
    RNX_RINEXVERSIONTYPE2 oType;               // the input's identification
    const rnxexample::CFileSummary& roInput;   // what the input holds
    IRnxErrorListener& roReadListener;
    IRnxErrorListener& roWriteListener;
};

struct CCopyResult {
    eRNX_ERROR eRead = eRNX_S_OK;     // the reader's result
    eRNX_ERROR eFinish = eRNX_S_OK;   // the writer's result for opening and finishing the file
    uint32_t uVersionCode = 0;        // the version the copy is written in (eRNX_RINEXVERSION)
    CCopyTally oTally;
    bool bReadBack = false;           // the copy was read back and compared with what the writer accepted
    readback::Result oReadBack;       // ok, or the first difference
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

// The read-back comparison of each file type: what the writer accepted is noted by a recording input
// and compared with what the reader gives back from the copy.
template <class TInput>
struct ReadBackOf;
template <>
struct ReadBackOf<IRnxWriterInputObs> {
    using Expected = readback::CExpectedObs;
    using Recording = readback::CRecordingInputObs;
    static readback::Result Compare(const std::string& rsPath, const Expected& e) { return readback::CompareObs(rsPath, e); }
};
template <>
struct ReadBackOf<IRnxWriterInputNav> {
    using Expected = readback::CExpectedNav;
    using Recording = readback::CRecordingInputNav;
    static readback::Result Compare(const std::string& rsPath, const Expected& e) { return readback::CompareNav(rsPath, e); }
};
template <>
struct ReadBackOf<IRnxWriterInputMet> {
    using Expected = readback::CExpectedMet;
    using Recording = readback::CRecordingInputMet;
    static readback::Result Compare(const std::string& rsPath, const Expected& e) { return readback::CompareMet(rsPath, e); }
};
template <>
struct ReadBackOf<IRnxWriterInputAux> {
    using Expected = readback::CExpectedAux;
    using Recording = readback::CRecordingInputAux;
    static readback::Result Compare(const std::string& rsPath, const Expected& e) { return readback::CompareAux(rsPath, e); }
};
template <>
struct ReadBackOf<IRnxWriterInputSbas> {
    using Expected = readback::CExpectedSbas;
    using Recording = readback::CRecordingInputSbas;
    static readback::Result Compare(const std::string& rsPath, const Expected& e) { return readback::CompareSbas(rsPath, e); }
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
// copier that the input is read into, and finish() ends the file.
template <class TInput, class TCreate, class TOpen, class TMake, class TFinish>
CCopyResult RunCopy(const CCopyJob& roJob, uint32_t uVersionCode, uint32_t uLayoutCode, TCreate&& create,
                    TOpen&& open, TMake&& make, TFinish&& finish)
{
    CCopyResult oResult;
    oResult.uVersionCode = uVersionCode;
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
        return oResult;
    }
    pInput->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
    oResult.eFinish = open(*pInput);

    typename ReadBackOf<TInput>::Expected oExpected;
    if (uVersionCode != roJob.oType.uVersionCode)
        oExpected.ExpectReport(eRNX_W_HEADER_DATA_MISSING, 0,
                               "the copy's later version asks for labels that the input's version has not");
    typename ReadBackOf<TInput>::Recording oRecording(*pInput, oExpected);
    auto oCopier = make(oRecording);
    oCopier.pReport = stderr;
    if (oResult.eFinish == eRNX_S_OK) {
        IRnxReader* pReader = nullptr;
        GetNewRnxReader(pReader);
        if (pReader == nullptr) {
            oResult.eRead = eRNX_E_FILE_READ_ERROR;
        } else {
            CLackingLabels oReadListener(roJob.roReadListener, oExpected);
            pReader->SetErrorListener(&oReadListener);
            AttachCopier(*pReader, &oCopier);
            pReader->SetInputFiles({roJob.sInput});
            oResult.eRead = pReader->Convert();
            // The copy is read back as the input was read.
            uint32_t uOptions = readback::kDefaultReaderOptions;
            pReader->GetOptions(uOptions);
            oExpected.SetReaderOptions(uOptions);
            ReleaseRnxReader(pReader);
        }
        oResult.eFinish = finish(*pInput);
    }
    pInput->Release();
    ReleaseRnxWriter(pWriter);
    oResult.oTally = oCopier;
    if (oResult.eFinish == eRNX_S_OK && !oResult.oTally.bWriteFailed) {
        oResult.bReadBack = true;
        oResult.oReadBack = ReadBackOf<TInput>::Compare(roJob.sFolder + "/" + roJob.sName, oExpected);
    }
    return oResult;
}

#endif
