#include "RnxReader.h"

#include "RnxEpoch.h"
#include "RnxIdentify.h"
#include "RnxReaderBase.h"
#include "RnxReaderFileSource.h"
#include "RnxReaderMet.h"
#include "RnxReaderNav.h"
#include "RnxReaderObs.h"
#include "RnxReaderSbas.h"

namespace {
constexpr size_t KeptReadersReserve = 500;
}

// ---- the exported interface class: the bodies only set the table of operations ----

IRnxReader::IRnxReader() {}
IRnxReader::IRnxReader(const IRnxReader& /*roOther*/) {}
IRnxReader::IRnxReader(IRnxReader&& /*roOther*/) noexcept {}
IRnxReader& IRnxReader::operator=(const IRnxReader& /*roOther*/)
{
    return *this;
}
IRnxReader& IRnxReader::operator=(IRnxReader&& /*roOther*/) noexcept
{
    return *this;
}

void GetNewRnxReader(IRnxReader*& rpReader)
{
    rpReader = new CRnxReader();
}

void ReleaseRnxReader(IRnxReader*& rpReader)
{
    if (rpReader) {
        rpReader->Release();
        rpReader = nullptr;
    }
}

// ---- the facade ----

CRnxReader::CRnxReader()
{
    vKeptReaders.reserve(KeptReadersReserve);
}

// DropCurrentReader closes the source of a paused reader, so file sources and host sources alike
// must still exist at this point.
CRnxReader::~CRnxReader()
{
    // Readers go before the sources they read; a paused source is closed.
    DropCurrentReader();
    DropKeptReaders();
    for (CRnxReaderFileSource* pSource : vOwnedSources)
        delete pSource;
    vOwnedSources.clear();
}

void CRnxReader::Release()
{
    if (uCallDepth != 0) {
        bReleasePending = true;   // called from inside an output: done when the call returns
        return;
    }
    delete this;
}

// ConfigureReader hands the listener to a reader when it is made, so a paused reader keeps the one
// it got; the outputs below behave the same way through CreateReader.
void CRnxReader::SetErrorListener(IRnxErrorListener* pErrorListener)
{
    pListener = pErrorListener;
}

void CRnxReader::SetOutputSbas(IRnxReaderOutputSbas* pOutput)
{
    pOutputSbas = pOutput;
}

void CRnxReader::SetOutputAux(IRnxReaderOutputAux* pOutput)
{
    pOutputAux = pOutput;
}

void CRnxReader::SetOutputMet(IRnxReaderOutputMet* pOutput)
{
    pOutputMet = pOutput;
}

void CRnxReader::SetOutputNav(IRnxReaderOutputNav* pOutput)
{
    pOutputNav = pOutput;
}

void CRnxReader::SetOutputObs(IRnxReaderOutputObs* pOutput)
{
    pOutputObs = pOutput;
}

void CRnxReader::SetFreqManager(IRnxReaderFreqManager* pFreqManager)
{
    pHostFreqManager = pFreqManager;
}

uint32_t CRnxReader::GetOptions(uint32_t& ruOptions)
{
    ruOptions = uOptions;
    return uOptions;
}

// A reader works on its own copy, so a change during a pause takes effect from the next source.
// ReadStation tests the value stored here and refuses once eRNX_RO_DOM is cleared, even if readers
// were kept.
uint32_t CRnxReader::SetOptions(const uint32_t& ruOptions)
{
    uOptions = ruOptions;
    return uOptions;
}

uint32_t CRnxReader::SetOptions2(const uint32_t& ruOptions2)
{
    uOptions2 = ruOptions2;
    return uOptions2;
}

void CRnxReader::SetInputFiles(const std::vector<std::string>& rvPaths)
{
    // During a call the list is only copied. A second request before the call returns replaces the
    // first, whichever kind it was.
    if (uCallDepth != 0) {
        bReplacePending = true;
        bPendingAreFiles = true;
        vPendingPaths = rvPaths;
        vPendingSources.clear();
        return;
    }
    ReplaceInputFiles(rvPaths);
}

void CRnxReader::SetInputSources(const std::vector<IRnxReaderDataSource*>& rvSources)
{
    if (uCallDepth != 0) {
        bReplacePending = true;
        bPendingAreFiles = false;
        vPendingSources = rvSources;
        vPendingPaths.clear();
        return;
    }
    ReplaceInputSources(rvSources);
}

void CRnxReader::ReplaceInputFiles(const std::vector<std::string>& rvPaths)
{
    // Every reader that could still read an owned source goes first.
    DropCurrentReader();
    DropKeptReaders();
    for (CRnxReaderFileSource* pSource : vOwnedSources)
        delete pSource;
    vOwnedSources.clear();
    vOwnedSources.reserve(rvPaths.size());
    std::vector<IRnxReaderDataSource*> vNew;
    vNew.reserve(rvPaths.size());
    for (const std::string& rsPath : rvPaths) {
        vOwnedSources.push_back(new CRnxReaderFileSource(rsPath));
        vOwnedSources.back()->SetBlockKeeper(&oBlockKeeper);
        vNew.push_back(vOwnedSources.back());
    }
    ReplaceInputSources(vNew);
}

// Kept readers and the file sources in vOwnedSources stay as they are, so ReadStation still
// searches readers from the earlier list.
void CRnxReader::ReplaceInputSources(const std::vector<IRnxReaderDataSource*>& rvSources)
{
    // A paused run cannot go on over another list: it ends here.
    DropCurrentReader();
    vSources = rvSources;
    uCursor = 0;
}

// An incomplete epoch is refused and the end stored earlier stays in force.
eRNX_ERROR CRnxReader::SetFirstEpoch(const RNX_DATETIME& roFirst)
{
    if (!RnxIsCompleteEpoch(roFirst))
        return eRNX_W_DATA_INVALID;
    oFirstEpoch = roFirst;
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReader::SetLastEpoch(const RNX_DATETIME& roLast)
{
    if (!RnxIsCompleteEpoch(roLast))
        return eRNX_W_DATA_INVALID;
    oLastEpoch = roLast;
    return eRNX_S_OK;
}

// Both ends are tried, so a refused first end does not keep a valid last end from being stored.
eRNX_ERROR CRnxReader::SetEpochRange(const RNX_DATETIME& roFirst, const RNX_DATETIME& roLast)
{
    const eRNX_ERROR eFirst = SetFirstEpoch(roFirst);
    const eRNX_ERROR eLast = SetLastEpoch(roLast);
    return eFirst != eRNX_S_OK ? eFirst : eLast;
}

eRNX_RUNSTATE CRnxReader::GetState()
{
    return eState;
}

eRNX_ERROR CRnxReader::Convert()
{
    // From inside an output or listener operation (of a run or of a replay).
    if (eState == eRNX_STATE_RUNNING || uCallDepth != 0)
        return eRNX_W_ALREADY_CONVERTING;
    ++uCallDepth;
    const eRNX_ERROR eResult = ConvertSources();
    --uCallDepth;
    // The block kept between the sources of the run goes when the run returns.
    oBlockKeeper.Release();
    LeaveCall();
    return eResult;
}

eRNX_ERROR CRnxReader::ConvertSources()
{
    // A resume goes on with the same reader and then with the sources after it. Otherwise the run
    // starts over: after a stop at the third of five sources, the next Convert begins at the first
    // again.
    if (eState == eRNX_STATE_PAUSED) {
        if (pCurrentReader) {
            const eRNX_ERROR eResult = RunCurrentReader();
            if (eResult != eRNX_S_OK)
                return eResult;
            if (uStatus == eRNX_READ_PAUSE || uStatus == eRNX_READ_STOP || bReplacePending)
                return eRNX_S_OK;
        }
        return ProcessSources();
    }
    DropKeptReaders();
    uCursor = 0;
    return ProcessSources();
}

// Walks from uCursor to the end of the list. A source that is null, does not open or has an
// unsupported version or type is reported and passed over. A reader's result is returned only when
// that reader ends the loop.
eRNX_ERROR CRnxReader::ProcessSources()
{
    while (uCursor < vSources.size()) {
        IRnxReaderDataSource* pSource = vSources[uCursor];
        RNX_RINEXVERSIONTYPE2 oVersionType;
        eRNX_ERROR eCode = eRNX_S_OK;
        if (!pSource) {
            eCode = eRNX_E_FILE_NOT_FOUND;
        }
        else {
            eCode = pSource->Open();
            uStatus = eRNX_READ_CONTINUE;
            if (eCode == eRNX_S_OK)
                eCode = RnxIdentifyVersionType(pSource, oVersionType);
            if (eCode == eRNX_S_OK && !RnxIsSupportedVersionType(oVersionType))
                eCode = eRNX_E_FORMAT_VERSION_NOT_SUPPORTED;
            if (eCode != eRNX_S_OK)
                pSource->Close();
        }
        if (eCode != eRNX_S_OK) {
            std::string sSourceName;
            if (pSource)
                pSource->GetName(sSourceName);
            ReportError(eCode, sSourceName);
            ++uCursor;
            // The listener may have asked for new inputs from inside ReportError; the old list is
            // then not walked further.
            if (bReplacePending)
                return eRNX_S_OK;
            continue;
        }

        uCurrentFileType = oVersionType.uFileType;
        pCurrentReader = CreateReader(oVersionType.uFileType, pSource);
        if (!pCurrentReader) {
            // No output for this file type: skipped without a report.
            pSource->Close();
            ++uCursor;
            continue;
        }
        const eRNX_ERROR eResult = RunCurrentReader();
        if (uStatus == eRNX_READ_STOP || uStatus == eRNX_READ_PAUSE || uCursor >= vSources.size() ||
            bReplacePending)
            return eResult;
    }
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReader::RunCurrentReader()
{
    eState = eRNX_STATE_RUNNING;
    uStatus = eRNX_READ_CONTINUE;
    const eRNX_ERROR eResult = pCurrentReader->Read(uStatus);
    // The reader stays allocated, its source stays open and uCursor still points at it, which is
    // what the next Convert relies on.
    if (uStatus == eRNX_READ_PAUSE) {
        eState = eRNX_STATE_PAUSED;
        return eResult;
    }
    eState = eRNX_STATE_FINISHED;
    // Fetched first because the reader may be deleted below, while the source is closed after
    // that.
    IRnxReaderDataSource* pSource = pCurrentReader->pSource;
    // Kept for ReadStation when the reader indexed its headers.
    if (uCurrentFileType == eRNX_FILETYPE_OBS && (pCurrentReader->uOptions & eRNX_RO_DOM) != 0) {
        // Capacity grows by a block once fewer than two places are free: with 499 of 500 used, one
        // is free and room for at least 999 is reserved.
        if (vKeptReaders.capacity() - vKeptReaders.size() < 2)
            vKeptReaders.reserve(vKeptReaders.size() + KeptReadersReserve);
        // The cast holds because CreateReader makes a CRnxReaderObs for exactly the file type
        // tested above.
        vKeptReaders.push_back(static_cast<CRnxReaderObs*>(pCurrentReader));
    }
    else {
        delete pCurrentReader;
    }
    pCurrentReader = nullptr;
    if (pSource)
        pSource->Close();
    ++uCursor;
    return eResult;
}

CRnxReaderBase* CRnxReader::CreateReader(uint32_t uFileType, IRnxReaderDataSource* pSource)
{
    CRnxReaderBase* pReader = nullptr;
    switch (uFileType) {
    case eRNX_FILETYPE_OBS: {
        // Observation data needs a listener as well as an output; the other types ask only for
        // their output.
        if (!pOutputObs || !pListener)
            return nullptr;
        CRnxReaderObs* pObs = new CRnxReaderObs(&oFreqTable);
        pObs->SetOutput(pOutputObs);
        pObs->SetOutputPointer(pOutputObs);
        pObs->SetFreqManagers(pHostFreqManager, oFreqTable.uFilled ? &oFreqTable : pHostFreqManager);
        pReader = pObs;
        break;
    }
    case eRNX_FILETYPE_NAV:
        pReader = MakeReader<CRnxReaderNav>(pOutputNav);
        break;
    case eRNX_FILETYPE_MET:
        pReader = MakeReader<CRnxReaderMet>(pOutputMet);
        break;
    case eRNX_FILETYPE_AUX:
        pReader = MakeReader<CRnxReaderAux>(pOutputAux);
        break;
    case eRNX_FILETYPE_SBAS:
        pReader = MakeReader<CRnxReaderSbas>(pOutputSbas);
        break;
    default:
        break;
    }
    if (pReader)
        ConfigureReader(*pReader, pSource);
    return pReader;
}

void CRnxReader::ConfigureReader(CRnxReaderBase& roReader, IRnxReaderDataSource* pSource)
{
    roReader.pSource = pSource;
    // Only the facade's own file sources lend their lines; a host source always hands strings.
    roReader.pViewSource = nullptr;
    for (CRnxReaderFileSource* pOwned : vOwnedSources)
        if (pOwned == pSource)
            roReader.pViewSource = pOwned;
    roReader.SetErrorListener(pListener);   // also takes the source's name
    roReader.uOptions = uOptions;
    roReader.uOptions2 = uOptions2;
    roReader.SetEpochRange(oFirstEpoch, oLastEpoch);   // the facade stores only valid ends
}

// Does nothing when no reader is held. A paused run becomes finished, so the next Convert starts
// at the first source instead of trying to resume.
void CRnxReader::DropCurrentReader()
{
    if (!pCurrentReader)
        return;
    IRnxReaderDataSource* pSource = pCurrentReader->pSource;
    delete pCurrentReader;
    pCurrentReader = nullptr;
    if (pSource)
        pSource->Close();
    if (eState == eRNX_STATE_PAUSED)
        eState = eRNX_STATE_FINISHED;
}

void CRnxReader::DropKeptReaders()
{
    for (CRnxReaderObs* pReader : vKeptReaders)
        delete pReader;
    vKeptReaders.clear();
    if (vKeptReaders.capacity() < KeptReadersReserve)
        vKeptReaders.reserve(KeptReadersReserve);
}

eRNX_ERROR CRnxReader::ReadStation(const RNX_OBSHEADER& roHeader)
{
    if ((uOptions & eRNX_RO_DOM) == 0)
        return eRNX_E_DOM_NOT_ENABLED;
    if (vKeptReaders.empty())
        return eRNX_E_STATION_NOT_FOUND;
    ++uCallDepth;
    eRNX_ERROR eResult = eRNX_E_STATION_NOT_FOUND;
    // The list cannot change meanwhile: changes asked for from inside the replay are deferred.
    for (size_t u = 0; u < vKeptReaders.size(); ++u) {
        const eRNX_ERROR eReader = vKeptReaders[u]->ReadStation(roHeader);
        if (eReader != eRNX_E_STATION_NOT_FOUND) {
            eResult = eReader;
            break;
        }
    }
    --uCallDepth;
    if (uCallDepth == 0)
        oBlockKeeper.Release();
    LeaveCall();
    return eResult;
}

// Called after the depth was lowered. When an output of Convert calls ReadStation the depth goes
// 1, 2, 1, so the inner call leaves everything pending and the outer one, back at 0, carries it
// out. A pending release makes a pending replacement pointless and is handled first.
bool CRnxReader::LeaveCall()
{
    if (uCallDepth != 0)
        return false;
    if (bReleasePending) {
        delete this;
        return true;
    }
    if (bReplacePending) {
        bReplacePending = false;
        if (bPendingAreFiles) {
            std::vector<std::string> vPaths;
            vPaths.swap(vPendingPaths);
            ReplaceInputFiles(vPaths);
        }
        else {
            std::vector<IRnxReaderDataSource*> vNew;
            vNew.swap(vPendingSources);
            ReplaceInputSources(vNew);
        }
    }
    return false;
}
