#ifndef KVORINEX_EXAMPLES_RNXCOPY_H
#define KVORINEX_EXAMPLES_RNXCOPY_H

// What the copy of every file type shares: the job, its result, the version of the copy, and the
// reading of the input into a copier.

#include <string>

#include "KvoRinex.h"
#include "copy_tally.h"
#include "file_summaries.h"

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

// A writer facade for the copy: its layout version is the copy's, 3.01 at the least (the lowest it
// lays out).
inline IRnxWriter* NewCopyWriter(const CCopyJob& roJob, uint32_t uVersionCode)
{
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    if (pWriter == nullptr)
        return nullptr;
    pWriter->SetErrorListener(&roJob.roWriteListener);
    if (uVersionCode >= eRNX_VERSION_300 && uVersionCode <= eRNX_VERSION_304)
        pWriter->SetRinexVersion(
            static_cast<eRNX_RINEXVERSION>(uVersionCode < eRNX_VERSION_301 ? eRNX_VERSION_301 : uVersionCode));
    return pWriter;
}

// Reads the input of the job into a copier; attach() makes it the reader's output.
template <class TAttach>
eRNX_ERROR ReadInto(const CCopyJob& roJob, TAttach&& attach)
{
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    if (pReader == nullptr)
        return eRNX_E_FILE_READ_ERROR;
    pReader->SetErrorListener(&roJob.roReadListener);
    attach(*pReader);
    pReader->SetInputFiles({roJob.sInput});
    const eRNX_ERROR eRead = pReader->Convert();
    ReleaseRnxReader(pReader);
    return eRead;
}

#endif
