#include "RnxWriterBase.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "RnxEpoch.h"
#include "RnxObsCodes.h"
#include "RnxPlatform.h"
#include "RnxTextFields.h"

// The reporter is kept as a plain pointer and not owned, so it must outlive this object.
CRnxWriterBase::CRnxWriterBase(const uint32_t& ruVersionCode, CErrorHandler& roReporter)
    : CRnxKeywordWriter(ruVersionCode), pReporter(&roReporter)
{
    oLeapSeconds.uTimeSystem = 0;
    oLeapSeconds.uLineTimeSystem = 0;
    oLeapSeconds.iCurrent = 0;
    oLeapSeconds.iFuture = -1;
    oLeapSeconds.uWeek = 0xFFFF;
    oLeapSeconds.uDay = 0xFF;
}

// Takes over the other writer's settings and progress but reports to its own reporter. Stream
// buffer and registered files stay with roOther, so destroying the copy neither frees that buffer
// nor unlocks those files. The copied setPathsCreated keeps the copy from truncating files the
// other has written.
CRnxWriterBase::CRnxWriterBase(const CRnxWriterBase& roOther, CErrorHandler& roReporter)
    : CRnxKeywordWriter(roOther),
      uOutputMode(roOther.uOutputMode),
      uSuppressedLabels(roOther.uSuppressedLabels),
      setExclusions(roOther.setExclusions),
      bExclusionsChanged(roOther.bExclusionsChanged),
      uFilePeriod(roOther.uFilePeriod),
      uPeriodMinutes(roOther.uPeriodMinutes),
      sStationId(roOther.sStationId),
      oFirstEpoch(roOther.oFirstEpoch),
      oLastEpoch(roOther.oLastEpoch),
      sOutputDirectory(roOther.sOutputDirectory),
      sCurrentFileName(roOther.sCurrentFileName),
      sFileBaseName(roOther.sFileBaseName),
      uFileCounter(roOther.uFileCounter),
      sFileExtension(roOther.sFileExtension),
      uFileType(roOther.uFileType),
      uBodyState(roOther.uBodyState),
      uLastEpochFlag(roOther.uLastEpochFlag),
      oLeapSeconds(roOther.oLeapSeconds),
      uFileSystem(roOther.uFileSystem),
      setLabelsPresent(roOther.setLabelsPresent),
      uPendingRecordLines(roOther.uPendingRecordLines),
      uCountFieldOffset(roOther.uCountFieldOffset),
      oErrorInfo(roOther.oErrorInfo),
      pReporter(&roReporter),
      uFileSerial(roOther.uFileSerial),
      uRecordFileSerial(roOther.uRecordFileSerial),
      pRecordFile(roOther.pRecordFile),
      setPathsCreated(roOther.setPathsCreated)
{
    for (size_t u = 0; u < LabelCount; ++u) {
        auLineOffsets[u] = roOther.auLineOffsets[u];
        asStoredTexts[u] = roOther.asStoredTexts[u];
        auLineLengths[u] = roOther.auLineLengths[u];
    }
}

// Only registrations are released here; no stream is closed. UnregisterFile erases the map entry
// it is given, which is what ends the loop.
CRnxWriterBase::~CRnxWriterBase()
{
    // A stream its writer did not close through CloseOutputFile must not block its file for ever.
    while (!mRegisteredFiles.empty())
        UnregisterFile(mRegisteredFiles.begin()->first);
}

// ---- shared writer-input operations ----

void CRnxWriterBase::GetOptions(uint32_t& ruOptions) const
{
    ruOptions = uOptions;
}

void CRnxWriterBase::SetOptions(const uint32_t& ruOptions)
{
    uOptions = ruOptions;
}

void CRnxWriterBase::SetOutputMode(const uint32_t& ruOutputMode)
{
    uOutputMode = ruOutputMode;
}

// Settles both the period kind and its length, which IsNewFilePeriod reads together. An unknown
// kind is turned into a known one: with 30 minutes it becomes a 30-minute period, with 0 an hourly
// one.
void CRnxWriterBase::SetFilePeriod(uint32_t uPeriod, const uint16_t& ruMinutes)
{
    uFilePeriod = uPeriod;
    switch (uPeriod) {
    case eRNX_FILEPERIOD_DAY:
        uPeriodMinutes = 1440;
        break;
    case eRNX_FILEPERIOD_HOUR:
        uPeriodMinutes = 60;
        break;
    case eRNX_FILEPERIOD_MINUTES:
        // Zero would otherwise become a divisor in IsNewFilePeriod.
        uPeriodMinutes = ruMinutes != 0 ? ruMinutes : 15;
        break;
    case eRNX_FILEPERIOD_SINGLE:
        break;
    default:
        if (ruMinutes != 0) {
            uFilePeriod = eRNX_FILEPERIOD_MINUTES;
            uPeriodMinutes = ruMinutes;
        } else {
            uFilePeriod = eRNX_FILEPERIOD_HOUR;
            uPeriodMinutes = 60;
        }
        break;
    }
}

void CRnxWriterBase::SetStationId(const std::string& rsStationId)
{
    StoreStationId(rsStationId);
}

// A path that is too long or cannot be created is reported to the listener, not through the return
// value, and is still stored, so later opens use it.
eRNX_ERROR CRnxWriterBase::SetOutputDirectory(const std::string& rsPath)
{
    // Only blanks are trimmed: a tab is part of the name.
    const std::string sPath = RnxTrimmed(rsPath);

    // An empty directory is the current one: nothing to create.
    bool bGood = sPath.size() < MaxDirectoryLength;
    if (bGood && !sPath.empty())
        bGood = RnxMakeDirectory(sPath) == 0;
    if (!bGood) {
        pReporter->sName = sPath;
        pReporter->ReportError(eRNX_E_FILE_WRITE_ERROR, sPath);
    }
    sOutputDirectory = sPath;
    return eRNX_S_OK;
}

void CRnxWriterBase::SetFileNameInfo(const std::string& rsBaseName, const std::string& rsExtension,
                                     const uint16_t& ruCounter)
{
    StoreFileNameInfo(rsBaseName, rsExtension, ruCounter);
}

// An unset epoch is accepted and changes nothing, so it cannot clear a limit set earlier. An
// incomplete one is refused and also leaves the old limit.
eRNX_ERROR CRnxWriterBase::SetFirstEpoch(const RNX_DATETIME& roEpoch)
{
    if (roEpoch.IsUnset())
        return eRNX_S_OK;
    if (!RnxIsCompleteEpoch(roEpoch))
        return eRNX_W_DATA_INVALID;
    oFirstEpoch = roEpoch;
    return eRNX_S_OK;
}

eRNX_ERROR CRnxWriterBase::SetLastEpoch(const RNX_DATETIME& roEpoch)
{
    if (roEpoch.IsUnset())
        return eRNX_S_OK;
    if (!RnxIsCompleteEpoch(roEpoch))
        return eRNX_W_DATA_INVALID;
    oLastEpoch = roEpoch;
    return eRNX_S_OK;
}

eRNX_ERROR CRnxWriterBase::SetEpochRange(const RNX_DATETIME& roFirst, const RNX_DATETIME& roLast)
{
    return StoreEpochRange(roFirst, roLast);
}

// Having no line writer or no file counts as success, because nothing is waiting to be committed.
eRNX_ERROR CRnxWriterBase::Flush(CRnxLineWriter* pLineWriter)
{
    if (pLineWriter == nullptr || pLineWriter->pFile == nullptr)
        return eRNX_S_OK;
    // Once a write of this file failed, a flush of what is left must not look like success.
    if (ferror(pLineWriter->pFile) != 0 || !RnxFileCommit(pLineWriter->pFile)) {
        ReportWriteError();
        return eRNX_E_FILE_WRITE_ERROR;
    }
    return eRNX_S_OK;
}

// ---- support operations ----

void CRnxWriterBase::StoreStationId(const std::string& rsStationId)
{
    // At most four characters are kept: "ABCD00XYZ" becomes "ABCD", and a shorter id stays whole.
    sStationId = rsStationId.substr(0, 4);
}

eRNX_ERROR CRnxWriterBase::StoreEpochRange(const RNX_DATETIME& roFirst, const RNX_DATETIME& roLast)
{
    // The two ends are judged separately: a complete first epoch is stored even if the last one is
    // incomplete and the call returns the warning.
    eRNX_ERROR eResult = eRNX_S_OK;
    if (!roFirst.IsUnset()) {
        if (RnxIsCompleteEpoch(roFirst))
            oFirstEpoch = roFirst;
        else
            eResult = eRNX_W_DATA_INVALID;
    }
    if (!roLast.IsUnset()) {
        if (RnxIsCompleteEpoch(roLast))
            oLastEpoch = roLast;
        else
            eResult = eRNX_W_DATA_INVALID;
    }
    return eResult;
}

void CRnxWriterBase::StoreFileNameInfo(const std::string& rsBaseName, const std::string& rsExtension,
                                       const uint16_t& ruCounter)
{
    sFileBaseName = rsBaseName;
    uFileCounter = ruCounter;
    // An empty extension keeps the current one, whereas base name and counter are replaced even by
    // empty or zero values.
    if (!rsExtension.empty())
        sFileExtension = rsExtension;
}

namespace {

// The path with "_<n>" inserted before the extension of its last component (or appended).
std::string PathWithSuffix(const std::string& rsPath, uint32_t uNumber)
{
    size_t uNameStart = 0;
    const size_t uSeparator = rsPath.find_last_of(std::string("/") + RnxPathSeparator());
    if (uSeparator != std::string::npos)
        uNameStart = uSeparator + 1;
    // A dot counts only inside the last component and not as its first character. With number 1,
    // "dir/ab.24o" gives "dir/ab_1.24o", "out.d/site" gives "out.d/site_1" and "dir/.nav" gives
    // "dir/.nav_1".
    size_t uDot = rsPath.find_last_of('.');
    if (uDot == std::string::npos || uDot <= uNameStart)
        uDot = rsPath.size();
    std::string sSuffix = "_";
    CRnxKeywordWriter::AppendUnsigned(sSuffix, uNumber);
    std::string sResult(rsPath);
    sResult.insert(uDot, sSuffix);
    return sResult;
}

// Only an existing regular file holds data that a new open would truncate (not a device or pipe).
bool IsRegularFile(const std::string& rsPath)
{
    // With an error code the query does not throw for a missing or unreachable path; it answers
    // false.
    std::error_code oError;
    return std::filesystem::is_regular_file(std::filesystem::path(rsPath), oError);
}

} // namespace

namespace {

// The files open for writing by any writer of the library. Writers of different facades may be
// used on different threads, hence the lock.
struct COpenFileRegistry {
    std::mutex oMutex;
    // Entries are the ids of open streams and are looked up with ids obtained from paths, so both
    // must agree for the same file.
    std::set<RnxFileId> setFiles;
};

COpenFileRegistry& OpenFiles()
{
    // A local static is built on first use, and the language makes that construction thread-safe.
    static COpenFileRegistry oRegistry;
    return oRegistry;
}

} // namespace

eRNX_ERROR CRnxWriterBase::CreateOutputFile(const std::string& rsPath, FILE*& rpFile, uint32_t uBufferSize)
{
    return OpenRegisteredFile(rsPath, rpFile, uBufferSize, false);
}

// True only for a path this writer opened before that is still a regular file with content. A file
// deleted meanwhile, or one left empty, may be opened again under its own name.
bool CRnxWriterBase::HasWrittenTo(const std::string& rsPath) const
{
    if (setPathsCreated.count(rsPath) == 0 || !IsRegularFile(rsPath))
        return false;
    std::error_code oError;
    const std::uintmax_t uSize = std::filesystem::file_size(std::filesystem::path(rsPath), oError);
    // If the size cannot be read, the file is taken to hold data, since the wrong guess would
    // truncate it.
    return oError || uSize != 0;
}

// Appending keeps the existing content, so the search for a numbered sibling is skipped.
eRNX_ERROR CRnxWriterBase::ReopenOutputFile(const std::string& rsPath, FILE*& rpFile, uint32_t uBufferSize)
{
    return OpenRegisteredFile(rsPath, rpFile, uBufferSize, true);
}

eRNX_ERROR CRnxWriterBase::OpenRegisteredFile(const std::string& rsPath, FILE*& rpFile, uint32_t uBufferSize,
                                              bool bAppend)
{
    // A recurring name (period coming back, counter wrapping, a single-file name) must not
    // truncate a file this writer has written: it gets a numbered sibling instead.
    std::string sPath(rsPath);
    for (uint32_t uNumber = 1; !bAppend && (HasWrittenTo(sPath) || (fnWrittenByOther && fnWrittenByOther(sPath)));
         ++uNumber)
        sPath = PathWithSuffix(rsPath, uNumber);
    if (sPath != rsPath) {
        const size_t uSeparator = sPath.find_last_of(std::string("/") + RnxPathSeparator());
        sCurrentFileName = uSeparator == std::string::npos ? sPath : sPath.substr(uSeparator + 1);
    }

    pReporter->sName = sPath;
    oErrorInfo.sFileName = sPath;
    oErrorInfo.uLineNumber = 0;
    bWriteErrorReported = false;
    ++uFileSerial;
    // The header lines written belong to the file before; a new one holds none until its header.
    if (!bAppend)
        for (uint64_t& ruLength : auLineLengths)
            ruLength = 0;
    pPositionChecked = nullptr;
    rpFile = nullptr;
    {
        // Checked and opened under one lock: no other writer can open the file in between.
        COpenFileRegistry& roRegistry = OpenFiles();
        std::lock_guard<std::mutex> oLock(roRegistry.oMutex);
        RnxFileId oId;
        const bool bTaken = RnxGetPathFileId(sPath, oId) && roRegistry.setFiles.count(oId) != 0;
        if (!bTaken)
            rpFile = RnxFileOpen(sPath, bAppend ? "a+bc" : "wbc");
        if (rpFile != nullptr && RnxGetStreamFileId(rpFile, oId)) {
            roRegistry.setFiles.insert(oId);
            mRegisteredFiles[rpFile] = oId;
        }
    }
    if (rpFile == nullptr) {
        pReporter->ReportError(eRNX_E_FILE_WRITE_ERROR, sPath);
        bWriteErrorReported = true;
        return eRNX_S_OK;
    }
    setPathsCreated.insert(sPath);
    // A buffer still owned here belongs to a stream not closed through CloseOutputFile: it must
    // not be freed under that stream, so the new one keeps the runtime's buffer.
    if (uBufferSize > 0 && !pStreamBuffer) {
        pStreamBuffer.reset(new char[uBufferSize]);
        if (setvbuf(rpFile, pStreamBuffer.get(), _IOFBF, uBufferSize) != 0)
            pStreamBuffer.reset();
    }
    return eRNX_S_OK;
}

// The pointer serves only as a map key and is not dereferenced, as CloseOutputFile calls this
// after fclose. A stream whose id could not be read has no entry and is ignored.
void CRnxWriterBase::UnregisterFile(const FILE* pFile)
{
    const auto itFile = mRegisteredFiles.find(pFile);
    if (itFile == mRegisteredFiles.end())
        return;
    COpenFileRegistry& roRegistry = OpenFiles();
    {
        // Only the shared set needs the lock; the map belongs to this writer.
        std::lock_guard<std::mutex> oLock(roRegistry.oMutex);
        roRegistry.setFiles.erase(itFile->second);
    }
    mRegisteredFiles.erase(itFile);
}

bool CRnxWriterBase::IsStreamUsable(const CRnxLineWriter* pLineWriter)
{
    return pLineWriter != nullptr && pLineWriter->pFile != nullptr && ferror(pLineWriter->pFile) == 0 &&
           feof(pLineWriter->pFile) == 0;
}

// The line writer is created even if the open failed and rpFile is null. WriteText and Flush test
// for a missing file, so output to it is dropped.
void CRnxWriterBase::OpenNewStream(const std::string& rsPath, FILE*& rpFile, CRnxLineWriter*& rpLineWriter)
{
    // A stream left broken is closed, not leaked.
    CRnxLineWriter::Release(rpLineWriter);
    rpLineWriter = nullptr;
    CloseOutputFile(rpFile);
    CreateOutputFile(rsPath, rpFile);
    rpLineWriter = new CRnxLineWriter(rpFile);
}

// A blank name returns true without touching the streams, so true alone does not mean that a file
// was opened.
bool CRnxWriterBase::OpenNamedStream(const std::string& rsName, FILE*& rpFile, CRnxLineWriter*& rpLineWriter)
{
    const std::string sName = RnxTrimmed(rsName);
    if (sName.empty())
        return true;
    // This must be set before the open, which may replace it with the name of a numbered sibling.
    sCurrentFileName = sName;
    OpenNewStream(BuildOutputPath(sName), rpFile, rpLineWriter);
    return rpFile != nullptr;
}

RNX_RINEXVERSIONTYPE CRnxWriterBase::AssembledVersionType(const RNX_RINEXVERSIONTYPE& roGiven, uint32_t uSystem) const
{
    RNX_RINEXVERSIONTYPE oVersionType;
    // Only a positive version is taken from the given record; type and system come from the writer
    // and the argument.
    oVersionType.fVersion = roGiven.fVersion > 0.0f ? roGiven.fVersion : DefaultVersionNumber();
    oVersionType.uFileType = uFileType;
    oVersionType.uSatSystem = uSystem;
    return oVersionType;
}

// Gathers the systems seen into one value for the file. Systems A, A, B, A give A, A, mixed,
// mixed: once mixed it stays so, until eRNX_SYS_NONE resets it.
void CRnxWriterBase::TakeFileSystem(uint32_t uSystem)
{
    if (uSystem == eRNX_SYS_NONE)
        uFileSystem = eRNX_SYS_NONE;
    else if (uFileSystem == eRNX_SYS_NONE)
        uFileSystem = uSystem;
    else if (uFileSystem != uSystem)
        uFileSystem = eRNX_SYS_MIXED;
}

eRNX_ERROR CRnxWriterBase::CloseOutputFile(FILE*& rpFile)
{
    if (rpFile == nullptr)
        return eRNX_S_OK;
    // The error flag must be read before fclose, after which the stream can no longer be asked.
    // fclose writes out what is still buffered, so its failure counts as a write error too.
    const bool bStreamError = ferror(rpFile) != 0;
    const bool bClosed = fclose(rpFile) == 0;
    // The file is unlocked only after fclose, so no other writer can open it while buffered data
    // is still going out. The buffer is freed later for the same reason.
    UnregisterFile(rpFile);
    rpFile = nullptr;
    pStreamBuffer.reset();
    ++uFileSerial;
    pRecordFile = nullptr;
    pPositionChecked = nullptr;
    if (bStreamError || !bClosed) {
        ReportWriteError();
        return eRNX_E_FILE_WRITE_ERROR;
    }
    return eRNX_S_OK;
}

eRNX_ERROR CRnxWriterBase::FillPgmRunByDate(const RNX_PGMRUNBYDATE& roGiven, RNX_PGMRUNBYDATE& roResult) const
{
    if (roGiven.sProgram.empty()) {
        uint32_t auParts[4] = {0, 0, 0, 0};
        RnxGetModuleFileVersion(auParts[0], auParts[1], auParts[2], auParts[3]);
        std::string sProgram = "KvoRinex v";
        for (size_t u = 0; u < 4; ++u) {
            if (u > 0)
                sProgram += '.';
            AppendUnsigned(sProgram, auParts[u]);
        }
        roResult.sProgram = sProgram;
    } else {
        roResult.sProgram = roGiven.sProgram;
    }
    roResult.sRunBy = roGiven.sRunBy;

    // An unset date can still carry a time system: UTC selects the UTC clock, and anything else
    // gives local time marked as such.
    if (roGiven.oDate.IsUnset()) {
        RNX_SYSTEMTIME oNow{};
        RNX_DATETIME oDate;
        if (roGiven.oDate.uTimeSystem == eRNX_TIME_UTC) {
            RnxGetSystemTime(oNow);
            oDate.uTimeSystem = eRNX_TIME_UTC;
        } else {
            RnxGetLocalTime(oNow);
            oDate.uTimeSystem = eRNX_TIME_LCL;
        }
        oDate.uYear = oNow.uYear;
        oDate.uMonth = static_cast<uint8_t>(oNow.uMonth);
        oDate.uDay = static_cast<uint8_t>(oNow.uDay);
        oDate.uHour = static_cast<uint8_t>(oNow.uHour);
        oDate.uMinute = static_cast<uint8_t>(oNow.uMinute);
        // 7 s and 250 ms become 7.25.
        oDate.dSeconds = oNow.uSecond + oNow.uMilliseconds / 1000.0;
        roResult.oDate = oDate;
    } else {
        roResult.oDate = roGiven.oDate;
    }
    return eRNX_S_OK;
}

namespace {

// Whether the set holds a key whose fields are each 0 or the code's own value (a zero value tries 0 only).
bool MatchesCode(const std::set<RNX_OBSKEY>& rsetKeys, int32_t iSystem, uint8_t uSatellite, const RNX_OBSCODE& roCode)
{
    const uint32_t auTypes[2] = {0, roCode.uType};
    const uint32_t auBands[2] = {0, roCode.uBand};
    const uint32_t auAttributes[2] = {0, roCode.uAttribute};
    // Zero in a stored key acts as a wildcard, so up to 2 x 2 x 2 = 8 keys are looked up. For type
    // 1, band 2, attribute 3 they run from (0,0,0) over (0,2,0) to (1,2,3). A field that is zero
    // in the code is tried once, which avoids repeated lookups.
    for (size_t t = 0; t < (roCode.uType != 0 ? 2u : 1u); ++t)
        for (size_t b = 0; b < (roCode.uBand != 0 ? 2u : 1u); ++b)
            for (size_t a = 0; a < (roCode.uAttribute != 0 ? 2u : 1u); ++a)
                if (rsetKeys.count(RnxMakeObsKey(iSystem, uSatellite, RnxMakeObsCode(auTypes[t], auBands[b], auAttributes[a]))) != 0)
                    return true;
    return false;
}

} // namespace

void CRnxWriterBase::RemoveExcludedObsTypes(std::vector<RNX_SYSOBSTYPES>& rvObsTypes)
{
    // Filtering runs once per change of the exclusions. The flag is cleared at the end, so a list
    // passed later without a new change comes back untouched.
    if (!bExclusionsChanged)
        return;
    for (auto itEntry = rvObsTypes.begin(); itEntry != rvObsTypes.end();) {
        const int32_t iSystem = static_cast<int32_t>(itEntry->uSystem);
        // A key with satellite 0 and no code excludes the whole system. erase returns the next
        // entry, hence the continue without an increment.
        if (setExclusions.count(RnxMakeObsKey(iSystem, 0)) != 0) {
            itEntry = rvObsTypes.erase(itEntry);
            continue;
        }
        std::vector<RNX_OBSCODE>& rvCodes = itEntry->vCodes;
        rvCodes.erase(std::remove_if(rvCodes.begin(), rvCodes.end(),
                                     [&](const RNX_OBSCODE& roCode) {
                                         // Keys under system 0 apply to the entries of every
                                         // system, then those of the entry's own system are tried.
                                         // The list is not kept per satellite, so an exclusion for
                                         // a single satellite does not shorten it.
                                         return MatchesCode(setExclusions, 0, 0, roCode) ||
                                                (iSystem != 0 && MatchesCode(setExclusions, iSystem, 0, roCode));
                                     }),
                      rvCodes.end());
        if (rvCodes.empty())
            itEntry = rvObsTypes.erase(itEntry);
        else
            ++itEntry;
    }
    bExclusionsChanged = false;
}

// Removes excluded satellites and values from the epoch, then records the codes that remain.
// Without exclusions and without the collecting option the epoch is left alone, including
// satellites that have no values.
void CRnxWriterBase::FilterEpoch(RNX_OBSEPOCH& roEpoch, std::set<RNX_OBSKEY>& rsetSeenCodes,
                                 uint8_t& ruNewCodeSystems) const
{
    const bool bCollect = (uOptions & eRNX_WO_OBSTYPES_FROM_DATA) != 0;
    if (setExclusions.empty() && !bCollect)
        return;
    std::vector<RNX_SATOBS>& rvSatellites = roEpoch.vSatellites;
    for (auto itSat = rvSatellites.begin(); itSat != rvSatellites.end();) {
        const int32_t iSystem = static_cast<int32_t>(itSat->uSystem);
        if (!setExclusions.empty() && setExclusions.count(RnxMakeObsKey(iSystem, itSat->uSatellite)) != 0) {
            itSat = rvSatellites.erase(itSat);
            continue;
        }
        std::vector<RNX_OBSVALUE>& rvValues = itSat->vValues;
        if (!setExclusions.empty()) {
            rvValues.erase(std::remove_if(rvValues.begin(), rvValues.end(),
                                          [&](const RNX_OBSVALUE& roValue) {
                                              // Codes excluded for the whole system are tried
                                              // first, then those for this one satellite;
                                              // satellite 0 would only repeat the first search.
                                              return MatchesCode(setExclusions, iSystem, 0, roValue.oCode) ||
                                                     (itSat->uSatellite != 0 &&
                                                      MatchesCode(setExclusions, iSystem, itSat->uSatellite,
                                                                  roValue.oCode));
                                          }),
                           rvValues.end());
        }
        for (const RNX_OBSVALUE& roValue : rvValues) {
            const RNX_OBSCODE& roCode = roValue.oCode;
            // The insert comes first in the condition, so a code is recorded even when its system
            // does not fit the 8-bit mask. Only a code new for its system sets a bit: system 2
            // sets 1 << 2 = 4.
            if (rsetSeenCodes.insert(RnxMakeObsKey(iSystem, 0, roCode)).second &&
                iSystem >= 0 && iSystem < 8)
                ruNewCodeSystems = static_cast<uint8_t>(ruNewCodeSystems | (1u << iSystem));
        }
        // This also drops a satellite that arrived without values.
        if (rvValues.empty())
            itSat = rvSatellites.erase(itSat);
        else
            ++itSat;
    }
}

// Looks only at keys without a code, so a satellite with some codes excluded still counts as
// included.
bool CRnxWriterBase::IsSatelliteExcluded(const uint32_t& ruSystem, const uint8_t& ruSatellite) const
{
    if (setExclusions.empty())
        return false;
    const int32_t iSystem = static_cast<int32_t>(ruSystem);
    return setExclusions.count(RnxMakeObsKey(iSystem, 0)) != 0 ||
           setExclusions.count(RnxMakeObsKey(iSystem, ruSatellite)) != 0;
}

bool CRnxWriterBase::IsEpochInWindow(const RNX_DATETIME& roEpoch) const
{
    return RnxIsInTimeWindow(roEpoch, oFirstEpoch, oLastEpoch);
}

bool CRnxWriterBase::IsNewFilePeriod(const RNX_DATETIME& roNewEpoch, const RNX_DATETIME& roLastEpoch) const
{
    // Until the header is complete there is no file to split, so no new period can begin.
    if (uFilePeriod == eRNX_FILEPERIOD_SINGLE || !IsHeaderWritten())
        return false;
    // The checks below compare only day, hour and minute, so a change of year or month has to be
    // caught first.
    if (roNewEpoch.uYear != roLastEpoch.uYear || roNewEpoch.uMonth != roLastEpoch.uMonth)
        return true;
    switch (uFilePeriod) {
    case eRNX_FILEPERIOD_HOUR:
        return roNewEpoch.uDay != roLastEpoch.uDay || roNewEpoch.uHour != roLastEpoch.uHour;
    case eRNX_FILEPERIOD_MINUTES: {
        const uint32_t uMinutes = uPeriodMinutes != 0 ? uPeriodMinutes : 15;
        const auto Index = [uMinutes](const RNX_DATETIME& roEpoch) {
            // Periods are counted through the month. With 15 minutes, day 3 at 10:14 gives 4934 /
            // 15 = 328 and 10:15 gives 329, which starts a new file. A length that does not divide
            // a day runs on across midnight.
            return ((static_cast<uint32_t>(roEpoch.uDay) * 24u + roEpoch.uHour) * 60u + roEpoch.uMinute) / uMinutes;
        };
        return Index(roNewEpoch) != Index(roLastEpoch);
    }
    default:
        // Year and month are already known to be equal, so the day alone decides.
        return roNewEpoch.uDay != roLastEpoch.uDay;
    }
}

bool CRnxWriterBase::IsHeaderWritten() const
{
    return setLabelsPresent.count(eLABEL_END_OF_HEADER) != 0;
}

bool CRnxWriterBase::IsLabelSuppressed(uint32_t uLabel) const
{
    // Each label below 64 has one bit in the mask. Higher ones cannot be suppressed, and the range
    // test also prevents an undefined shift.
    return uLabel < 64 && (uSuppressedLabels & (uint64_t(1) << uLabel)) != 0;
}

// ---- writing ----

bool CRnxWriterBase::WriteText(CRnxLineWriter* pLineWriter, const char* pText, size_t uLength)
{
    // False without a report: either there is nothing to write, or the missing file was reported
    // when its open failed.
    if (uLength == 0 || pLineWriter == nullptr || pLineWriter->pFile == nullptr)
        return false;
    FILE* pFile = pLineWriter->pFile;
    // A position that could be read once stays readable while the stream has no error; telling
    // it before every record would cost a system call each.
    if (ferror(pFile) != 0 || (pFile != pPositionChecked && RnxFileTell(pFile) < 0)) {
        ReportWriteError();
        return false;
    }
    pPositionChecked = pFile;
    if (!pLineWriter->Write(pText, uLength)) {
        ReportWriteError();
        return false;
    }
    // Updated after a successful write, so the error information counts only lines that were
    // written.
    oErrorInfo.uLineNumber = static_cast<uint32_t>(pLineWriter->uLinesWritten);
    return true;
}

bool CRnxWriterBase::WriteText(CRnxLineWriter* pLineWriter, const std::string& rsText)
{
    return WriteText(pLineWriter, rsText.data(), rsText.size());
}

// The flag set here is cleared by the next open, so a disk that fills up gives one message and not
// one per record.
void CRnxWriterBase::ReportWriteError()
{
    if (bWriteErrorReported)
        return;
    bWriteErrorReported = true;
    // The path stored at the open is preferred; the bare file name serves until a file has been
    // opened.
    const std::string& rsName = !oErrorInfo.sFileName.empty() ? oErrorInfo.sFileName : sCurrentFileName;
    pReporter->ReportError(eRNX_E_FILE_WRITE_ERROR, rsName);
}
