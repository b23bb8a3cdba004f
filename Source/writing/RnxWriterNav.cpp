#include "RnxWriterNav.h"

#include <algorithm>
#include <utility>

#include "RnxTables.h"
#include "RnxTextFields.h"

namespace {

// Becomes the station id when none is set by the time a file has to be named here.
const char* const kDefaultStation = "BRDC";

// A message is a few hundred bytes: the stream gathers many of them into each write, as the
// observation writer's does.
const uint32_t kStreamBufferSize = 1u << 16;

// Compares the announced future value and its week and day as well, so a record that differs only
// there still counts as new in UpdateLeapSeconds.
bool SameLeapSeconds(const RNX_LEAPSECONDS& roA, const RNX_LEAPSECONDS& roB)
{
    return roA.uTimeSystem == roB.uTimeSystem && roA.uLineTimeSystem == roB.uLineTimeSystem &&
           roA.iCurrent == roB.iCurrent && roA.iFuture == roB.iFuture && roA.uWeek == roB.uWeek &&
           roA.uDay == roB.uDay;
}

// Keeps the earliest error of a chain of steps. Both arguments are evaluated before the call, so
// the later step runs even when the first one failed: a failed close followed by a good open still
// opens the file and returns the close error.
eRNX_ERROR FirstError(eRNX_ERROR eFirst, eRNX_ERROR eNext)
{
    return eFirst != eRNX_S_OK ? eFirst : eNext;
}

// Version codes between which messages and header lines are written, taken and read alike: before
// 3.00, 3.00 and 3.01, 3.02, from 3.03 on.
uint32_t LayoutOfVersion(uint32_t uVersionCode)
{
    if (uVersionCode >= eRNX_VERSION_303)
        return 3;
    if (uVersionCode == eRNX_VERSION_302)
        return 2;
    return uVersionCode >= eRNX_VERSION_300 ? 1 : 0;
}

} // namespace

// CErrorHandler is the first base in the class, so it is already built when the writer base
// receives a reference to it.
CRnxWriterNav::CRnxWriterNav(uint32_t uVersionCode, uint32_t uFileSystem)
    : CErrorHandler(), CRnxWriterBase(uVersionCode, static_cast<CErrorHandler&>(*this))
{
    uFileType = eRNX_FILETYPE_NAV;
    // The parameter hides the member of the same name, hence the explicit this.
    this->uFileSystem = uFileSystem;
}

CRnxWriterNav::CRnxWriterNav(const CRnxWriterNav& roTemplate, uint32_t uSystem, uint32_t uVersionCode)
    : CErrorHandler(roTemplate), CRnxWriterBase(roTemplate, static_cast<CErrorHandler&>(*this)),
      oNavFile(roTemplate.oNavFile), bNamingShared(true)
{
    MergeSystem(uFileSystem, uSystem);
    // A clone formats its messages in the version its header names: the template's, when one was set.
    if (!(oNavFile.oVersionType.fVersion > 0.0f))
        this->uVersionCode = uVersionCode;
    uFileType = eRNX_FILETYPE_NAV;
    // The template's file is not this writer's, nor are the paths it opened: the one the template
    // hands over comes with its file.
    setLabelsPresent.erase(eLABEL_END_OF_HEADER);
    setPathsCreated.clear();
    uBodyState = BodyEmpty;
}

CRnxWriterNav::~CRnxWriterNav()
{
    // A destructor has no way to return the result, so a caller that needs to know about a failed
    // close has to call CloseFile itself beforehand.
    CloseFile();
}

uint32_t CRnxWriterNav::MinimumVersionCode(uint32_t uSystem)
{
    switch (uSystem) {
    case eRNX_SYS_GPS:
    case eRNX_SYS_GLONASS:
        return eRNX_VERSION_300;
    case eRNX_SYS_GALILEO:
        return eRNX_VERSION_210;
    case eRNX_SYS_BEIDOU:
    case eRNX_SYS_QZSS:
        return eRNX_VERSION_302;
    case eRNX_SYS_IRNSS:
        return eRNX_VERSION_303;
    default:
        // WriteEphemeris refuses a version code below this value; with 0 no unsigned code is below
        // it, so the comparison lets the message through.
        return 0;
    }
}

void CRnxWriterNav::MergeSystem(uint32_t& ruFileSystem, uint32_t uSystem)
{
    // A call without a system leaves the file's system alone (a mixed file stays mixed).
    if (uSystem == 0 || uSystem == ruFileSystem)
        return;
    // Starting from 0, a GPS record gives GPS, a second GPS record returns above, and a Galileo
    // record then gives mixed. From there every further system gives mixed again.
    ruFileSystem = ruFileSystem == 0 ? uSystem : uint32_t(eRNX_SYS_MIXED);
}

void CRnxWriterNav::SetListener(IRnxErrorListener* pErrorListener)
{
    pListener2 = pErrorListener;
    sName = sCurrentFileName;
}

void CRnxWriterNav::SetSuppressedLabels(const uint64_t& ruLabelMask)
{
    // The frame labels are passed as the exception; they are the same set whose absence
    // WriteFileHeader reports.
    SuppressLabelsExcept(ruLabelMask, FrameLabels());
}

eRNX_ERROR CRnxWriterNav::Flush()
{
    return CRnxWriterBase::Flush(pLineWriter);
}

// ---------------------------------------------------------------------------------------------
// Files

bool CRnxWriterNav::HasOpenFile() const
{
    // Asks about the stream, not just the pointer: after a failed open OpenPath leaves a line
    // writer that has no file.
    return IsStreamUsable(pLineWriter);
}

bool CRnxWriterNav::HasFailedFile() const
{
    return pFile != nullptr && ferror(pFile) != 0;
}

void CRnxWriterNav::DetermineFileName(const std::string& rsName)
{
    sCurrentFileName = rsName;
}

eRNX_ERROR CRnxWriterNav::OpenFile(const std::string& rsName)
{
    return OpenFile(rsName, BuildOutputPath(RnxTrimmed(rsName)));
}

eRNX_ERROR CRnxWriterNav::OpenFile(const std::string& rsName, const std::string& rsPath)
{
    const std::string sFileName = RnxTrimmed(rsName);
    eRNX_ERROR eResult = CloseFile();
    if (sFileName.empty())
        return eResult;
    DetermineFileName(sFileName);
    return FirstError(eResult, OpenPath(rsPath));
}

eRNX_ERROR CRnxWriterNav::OpenPath(const std::string& rsPath)
{
    // A stream left broken is closed, not leaked with its buffer.
    if (pLineWriter != nullptr)
        pLineWriter->pFile = nullptr;
    CRnxLineWriter::Release(pLineWriter);
    pLineWriter = nullptr;
    CloseOutputFile(pFile);
    // Only a path whose open succeeded counts as created: a retry after a failure writes a header.
    // A file opened before but left without a message has no header yet: it is begun again.
    bAppending = HasWrittenTo(rsPath);
    if (bAppending)
        ReopenOutputFile(rsPath, pFile, kStreamBufferSize);
    else
        CreateOutputFile(rsPath, pFile, kStreamBufferSize);
    pLineWriter = new CRnxLineWriter(pFile);
    if (pFile == nullptr) {
        // Messages of this file are refused until the next file.
        bAppending = false;
        bOpenFailed = true;
        setLabelsPresent.insert(eLABEL_END_OF_HEADER);
        oErrorInfo.uLabel = eLABEL_END_OF_HEADER;
        return eRNX_E_FILE_WRITE_ERROR;
    }
    if (bAppending) {
        // Appending only: the header there is the one written before, and so is its version.
        const auto itVersion = mFileVersions.find(rsPath);
        if (itVersion != mFileVersions.end() && itVersion->second != uVersionCode) {
            if (!bVersionHeld) {
                uHeldVersionCode = uVersionCode;
                bVersionHeld = true;
            }
            uVersionCode = itVersion->second;
        }
        setLabelsPresent.insert(eLABEL_END_OF_HEADER);
        uBodyState = BodyDataRecord;
        oErrorInfo.uLabel = eLABEL_END_OF_HEADER;
    } else {
        uBodyState = BodyEmpty;
    }
    return eRNX_S_OK;
}

eRNX_ERROR CRnxWriterNav::CloseFile()
{
    eRNX_ERROR eResult = PatchEventRecordCount(pLineWriter);
    setLabelsPresent.erase(eLABEL_END_OF_HEADER);
    oErrorInfo.uLabel = eLABEL_END_OF_HEADER;
    uBodyState = BodyEmpty;
    if (pLineWriter != nullptr)
        pLineWriter->pFile = nullptr;
    CRnxLineWriter::Release(pLineWriter);
    pLineWriter = nullptr;
    eResult = FirstError(eResult, CloseOutputFile(pFile));
    bAppending = false;
    bOpenFailed = false;
    oLastEpoch = RNX_DATETIME();
    if (bVersionHeld)
        uVersionCode = uHeldVersionCode;
    bVersionHeld = false;
    return eResult;
}

void CRnxWriterNav::MoveFileTo(CRnxWriterNav& roOther)
{
    roOther.CloseFile();
    // The stream's buffer and its place in the registry of open files go with it: the writer that
    // closes the stream frees them.
    if (pFile != nullptr) {
        roOther.pStreamBuffer = std::move(pStreamBuffer);
        const auto itRegistered = mRegisteredFiles.find(pFile);
        if (itRegistered != mRegisteredFiles.end()) {
            roOther.mRegisteredFiles[pFile] = itRegistered->second;
            mRegisteredFiles.erase(itRegistered);
        }
    }
    // The path goes with the file: the writer that takes it over appends to it when it comes again.
    if (setPathsCreated.erase(oErrorInfo.sFileName) != 0)
        roOther.setPathsCreated.insert(oErrorInfo.sFileName);
    roOther.bWriteErrorReported = bWriteErrorReported;
    roOther.pFile = pFile;
    roOther.pLineWriter = pLineWriter;
    roOther.bAppending = bAppending;
    roOther.bOpenFailed = bOpenFailed;
    roOther.oErrorInfo.sFileName = oErrorInfo.sFileName;
    roOther.sName = sName;
    roOther.uBodyState = uBodyState;
    if (IsHeaderWritten())
        roOther.setLabelsPresent.insert(eLABEL_END_OF_HEADER);
    pFile = nullptr;
    pLineWriter = nullptr;
    bAppending = false;
    bOpenFailed = false;
    setLabelsPresent.erase(eLABEL_END_OF_HEADER);
    uBodyState = BodyEmpty;
}

std::string CRnxWriterNav::BuildNextFileName()
{
    const std::string sFileName = NextFileName(oHeaderEpoch);
    if (!sFileBaseName.empty())
        ++uFileCounter;
    return sFileName;
}

std::string CRnxWriterNav::NextFileName(const RNX_DATETIME& roEpoch) const
{
    std::string sFileName;
    if (!sFileBaseName.empty()) {
        std::string sBase = sFileBaseName;
        // Writers cloned from one template would otherwise share a host extension or a single file.
        const char* pLetter = RnxTableEntry(RnxSystemLetters, uFileSystem);
        if (bNamingShared && pLetter != nullptr &&
            (!sFileExtension.empty() || uFilePeriod == eRNX_FILEPERIOD_SINGLE)) {
            sBase += '_';
            sBase += pLetter;
        }
        RnxMakeCountedFileName(sFileName, sBase, sFileExtension, uFileCounter, roEpoch, uFilePeriod,
                               GetDataType());
    } else {
        BuildStandardFileName(sFileName, kDefaultStation, roEpoch);
    }
    return sFileName;
}

eRNX_ERROR CRnxWriterNav::WriteFileHeader(const RNX_DATETIME& roEpoch)
{
    oHeaderEpoch = roEpoch;
    if (!HasOpenFile()) {
        if (sStationId.empty())
            StoreStationId(kDefaultStation);
        const std::string sFileName = BuildNextFileName();
        DetermineFileName(sFileName);
        const eRNX_ERROR eOpen = OpenPath(BuildOutputPath(sFileName));
        if (eOpen != eRNX_S_OK || bAppending)
            return eOpen;
    }
    bAppending = false;

    SetRinexVersionType(AssembledVersionType(oNavFile.oVersionType, uFileSystem));
    // Messages appended to this file later are written in the version its header names.
    mFileVersions[oErrorInfo.sFileName] = uVersionCode;

    RNX_PGMRUNBYDATE oProgram;
    if (FillPgmRunByDate(oNavFile.oProgram, oProgram) == eRNX_S_OK)
        SetPgmRunByDate(oProgram);

    std::string sText;
    const auto Rebuild = [&](eRNX_LABEL eLabel, eRNX_ERROR eResult) {
        if (eResult == eRNX_S_OK)
            StoreHeaderText(sText, eLabel);
    };
    // A correction that the file's version cannot carry (a BeiDou line without its time mark from
    // 3.03 on) is left out of the block and reported; the others are written.
    const auto RebuildBlock = [&](eRNX_LABEL eLabel, eRNX_ERROR eResult) {
        StoreHeaderText(sText, eLabel);
        if (eResult != eRNX_S_OK) {
            RNX_ERRORINFO oInfo = oErrorInfo;
            pReporter->ReportMessage(oInfo, eResult);
        }
    };
    if (setLabelsPresent.count(eLABEL_COMMENT) != 0)
        Rebuild(eLABEL_COMMENT, WriteComments(sText, oNavFile.vComments));
    if (setLabelsPresent.count(eLABEL_IONOSPHERIC_CORR) != 0)
        RebuildBlock(eLABEL_IONOSPHERIC_CORR, WriteIonosphericCorrs(sText, oNavFile.vIonoCorr));
    if (setLabelsPresent.count(eLABEL_TIME_SYSTEM_CORR) != 0)
        RebuildBlock(eLABEL_TIME_SYSTEM_CORR, WriteTimeSystemCorrs(sText, oNavFile.vTimeSysCorr));
    if (setLabelsPresent.count(eLABEL_LEAP_SECONDS) != 0) {
        // A record this file's system cannot carry leaves the line out rather than an old text.
        const eRNX_ERROR eLeap = WriteLeapSeconds(sText, oNavFile.oLeapSeconds, uFileSystem);
        if (eLeap != eRNX_S_OK)
            sText.clear();
        RebuildBlock(eLABEL_LEAP_SECONDS, eLeap);
    }

    sText.clear();
    AppendLabel(sText, eLABEL_END_OF_HEADER);
    Rebuild(eLABEL_END_OF_HEADER, eRNX_S_OK);

    ReportMissingLabels(FrameLabels());
    return WriteHeader(pLineWriter);
}

// ---------------------------------------------------------------------------------------------
// Header items

eRNX_ERROR CRnxWriterNav::StoreOrRewrite(eRNX_LABEL eLabel, const std::string& rsText)
{
    if (!IsHeaderWritten()) {
        StoreHeaderText(rsText, eLabel);
        return eRNX_S_OK;
    }
    // Written in this file's header and unchanged in length: only then can it be replaced in place.
    const bool bInHeader = setLabelsPresent.count(eLabel) != 0 && auLineLengths[eLabel] != 0;
    setLabelsPresent.insert(eLabel);
    // A file that lost data takes nothing more; the item waits for the next file.
    if (HasFailedFile())
        return eRNX_E_FILE_WRITE_ERROR;
    if (!bInHeader || bAppending || bOpenFailed || !HasOpenFile() || rsText.size() != auLineLengths[eLabel])
        return eRNX_S_OK;
    return RewriteHeaderLine(rsText, eLabel, pLineWriter);
}

eRNX_ERROR CRnxWriterNav::OwnVersionType(const RNX_RINEXVERSIONTYPE& roVersionType, RNX_RINEXVERSIONTYPE& roOwn,
                                         uint32_t& ruSystem) const
{
    if (roVersionType.uFileType > eRNX_FILETYPE_AUX || roVersionType.uSatSystem > eRNX_SYS_MIXED)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    // The line names what this writer's file holds, whatever the host's record says.
    ruSystem = uFileSystem;
    MergeSystem(ruSystem, roVersionType.uSatSystem);
    roOwn = roVersionType;
    roOwn.uFileType = eRNX_FILETYPE_NAV;
    if (ruSystem != 0)
        roOwn.uSatSystem = ruSystem;
    // A version not given (0.0) keeps the writer's own; the header names that one.
    if (roOwn.fVersion == 0.0f)
        roOwn.fVersion = DefaultVersionNumber();
    // A version the navigation reader does not read is refused; the previous one stays.
    RNX_RINEXVERSIONTYPE2 oRead;
    oRead.uVersionCode = RnxGetVersionCode(roOwn);
    oRead.uFileType = eRNX_FILETYPE_NAV;
    oRead.uSatSystem = roOwn.uSatSystem;
    if (!RnxIsSupportedVersionType(oRead))
        return eRNX_E_FORMAT_VERSION_NOT_SUPPORTED;
    return eRNX_S_OK;
}

eRNX_ERROR CRnxWriterNav::SetRinexVersionType(const RNX_RINEXVERSIONTYPE& roVersionType)
{
    RNX_RINEXVERSIONTYPE oOwn;
    uint32_t uSystem = 0;
    const eRNX_ERROR eOwn = OwnVersionType(roVersionType, oOwn, uSystem);
    if (eOwn != eRNX_S_OK)
        return eOwn;
    const eRNX_ERROR eCarried = CheckCorrectionsIn(oOwn.fVersion);
    if (eCarried != eRNX_S_OK)
        return eCarried;
    std::string sLine;
    const uint32_t uFileVersionCode = uVersionCode;
    const eRNX_ERROR eResult = WriteRinexVersionType(sLine, oOwn);
    if (eResult != eRNX_S_OK)
        return eResult;
    oNavFile.oVersionType = roVersionType;
    uFileSystem = uSystem;
    // A file appended to keeps the version of its header; the new one heads the next file.
    if (bVersionHeld) {
        uHeldVersionCode = uVersionCode;
        uVersionCode = uFileVersionCode;
        return eRNX_S_OK;
    }
    // The messages already written were formatted in the file's version: one that another version
    // would write or read otherwise keeps the file as it is, and the next file takes the new one.
    if (IsHeaderWritten() && LayoutOfVersion(uVersionCode) != LayoutOfVersion(uFileVersionCode)) {
        uVersionCode = uFileVersionCode;
        return eRNX_S_OK;
    }
    return StoreOrRewrite(eLABEL_RINEX_VERSION_TYPE, sLine);
}

eRNX_ERROR CRnxWriterNav::CheckCorrectionsIn(float fVersion) const
{
    // Every correction taken so far must keep its line in the files of the new version.
    uint32_t uCode = uVersionCode;
    if (fVersion == 0.0f || !SelectVersionCode(fVersion, eRNX_FILETYPE_NAV, uCode))
        return eRNX_S_OK;
    CRnxKeywordWriter oFormatter(uCode);
    oFormatter.uOptions = uOptions;
    std::string sLine;
    for (const RNX_IONOCORR& roCorrection : oNavFile.vIonoCorr)
        if (oFormatter.WriteIonosphericCorr(sLine, roCorrection) != eRNX_S_OK)
            return eRNX_E_NOT_SUPPORTED_BY_VERSION;
    return eRNX_S_OK;
}

eRNX_ERROR CRnxWriterNav::SetPgmRunByDate(const RNX_PGMRUNBYDATE& roProgram)
{
    // A control character would come back a blank.
    if (!RnxIsPlainText(roProgram.sProgram) || !RnxIsPlainText(roProgram.sRunBy))
        return eRNX_W_DATA_INVALID;
    // After the header the line is written at once: an empty program or date is filled first.
    RNX_PGMRUNBYDATE oFilled = roProgram;
    if (IsHeaderWritten())
        FillPgmRunByDate(roProgram, oFilled);
    std::string sLine;
    const eRNX_ERROR eResult = WritePgmRunByDate(sLine, oFilled);
    if (eResult != eRNX_S_OK)
        return eResult;
    oNavFile.oProgram = roProgram;
    return StoreOrRewrite(eLABEL_PGM_RUN_BY_DATE, sLine);
}

eRNX_ERROR CRnxWriterNav::AddComment(const std::string& rsComment)
{
    if ((uOutputMode & eRNX_OM_NO_COMMENTS) != 0)
        return eRNX_S_OK;
    // A file that could not be opened has no header yet: the comment waits for the next one.
    if ((IsHeaderWritten() && !bOpenFailed) || !RnxIsPlainText(rsComment, true))
        return eRNX_W_DATA_INVALID;
    // The comment rule of every writer: pieces of at most 60 printable characters per line of the
    // text, leading blanks kept.
    SplitComment(rsComment, oNavFile.vComments);
    setLabelsPresent.insert(eLABEL_COMMENT);
    oErrorInfo.uLabel = eLABEL_COMMENT;
    return eRNX_S_OK;
}

eRNX_ERROR CRnxWriterNav::CheckIonosphericCorr(const RNX_IONOCORR& roCorrection, std::string& rsLine) const
{
    const eRNX_ERROR eCheck = WriteIonosphericCorr(rsLine, roCorrection);
    if (eCheck != eRNX_S_OK)
        return eCheck;
    // A version given after the header heads the next file: the correction needs its line there too.
    const uint32_t uNextCode = NewFileVersionCode();
    if (uNextCode == uVersionCode)
        return eRNX_S_OK;
    CRnxKeywordWriter oNext(uNextCode);
    oNext.uOptions = uOptions;
    std::string sNextLine;
    return oNext.WriteIonosphericCorr(sNextLine, roCorrection);
}

eRNX_ERROR CRnxWriterNav::SetIonosphericCorr(const RNX_IONOCORR& roCorrection)
{
    // A correction that cannot be written as the reader takes it back is refused and not kept.
    std::string sText;
    const eRNX_ERROR eCheck = CheckIonosphericCorr(roCorrection, sText);
    if (eCheck != eRNX_S_OK)
        return eCheck;
    std::vector<RNX_IONOCORR>& rvList = oNavFile.vIonoCorr;
    const auto itSame = std::find_if(rvList.begin(), rvList.end(), [&](const RNX_IONOCORR& roOther) {
        return roOther.uType == roCorrection.uType && roOther.uTransmittingSatId == roCorrection.uTransmittingSatId;
    });
    if (itSame != rvList.end())
        *itSame = roCorrection;
    else
        rvList.push_back(roCorrection);
    if (IsHeaderWritten())
        WriteIonosphericCorrs(sText, rvList);
    return StoreOrRewrite(eLABEL_IONOSPHERIC_CORR, sText);
}

eRNX_ERROR CRnxWriterNav::SetTimeSystemCorr(const RNX_TIMESYSCORR& roCorrection)
{
    std::string sText;
    const eRNX_ERROR eCheck = WriteTimeSystemCorr(sText, roCorrection);
    if (eCheck != eRNX_S_OK)
        return eCheck;
    std::vector<RNX_TIMESYSCORR>& rvList = oNavFile.vTimeSysCorr;
    const auto itSame = std::find_if(rvList.begin(), rvList.end(), [&](const RNX_TIMESYSCORR& roOther) {
        return roOther.uType == roCorrection.uType;
    });
    if (itSame != rvList.end())
        *itSame = roCorrection;
    else
        rvList.push_back(roCorrection);
    if (IsHeaderWritten())
        WriteTimeSystemCorrs(sText, rvList);
    return StoreOrRewrite(eLABEL_TIME_SYSTEM_CORR, sText);
}

eRNX_ERROR CRnxWriterNav::SetLeapSeconds(const RNX_LEAPSECONDS& roLeapSeconds)
{
    // A record whose line the reader would refuse, or read back otherwise, is refused and not kept.
    std::string sLine;
    const eRNX_ERROR eCheck = WriteLeapSeconds(sLine, roLeapSeconds, uFileSystem);
    if (eCheck != eRNX_S_OK)
        return eCheck;
    if (!UpdateLeapSeconds(roLeapSeconds) && setLabelsPresent.count(eLABEL_LEAP_SECONDS) != 0)
        return eRNX_S_OK;
    const eRNX_ERROR eResult = WriteLeapSeconds(sLine, oNavFile.oLeapSeconds, uFileSystem);
    if (eResult != eRNX_S_OK)
        return eResult;
    return StoreOrRewrite(eLABEL_LEAP_SECONDS, sLine);
}

// Keeps one record per time system and selects the one for the file: first that of the file's own
// system, then for a mixed file the first found in a fixed order, last the record under 0. True
// means that the selection changed. A record that is stored but not selected gives false.
bool CRnxWriterNav::UpdateLeapSeconds(const RNX_LEAPSECONDS& roLeapSeconds)
{
    const int32_t iKey = static_cast<int32_t>(roLeapSeconds.uTimeSystem);
    const auto itOld = mLeapSeconds.find(iKey);
    if (itOld != mLeapSeconds.end() && SameLeapSeconds(itOld->second, roLeapSeconds))
        return false;
    mLeapSeconds[iKey] = roLeapSeconds;

    const RNX_LEAPSECONDS* pSelected = nullptr;
    const auto Find = [&](int32_t iSystem) {
        const auto it = mLeapSeconds.find(iSystem);
        return it != mLeapSeconds.end() ? &it->second : nullptr;
    };
    pSelected = Find(static_cast<int32_t>(uFileSystem));
    if (pSelected == nullptr && uFileSystem == eRNX_SYS_MIXED) {
        const int32_t aiOrder[] = {eRNX_TIME_GPS, eRNX_TIME_GLO, eRNX_TIME_GAL, eRNX_TIME_QZS, eRNX_TIME_IRN,
                                   eRNX_TIME_BDT};
        // With only GLONASS and BeiDou values stored, the GPS lookup fails and GLONASS is taken,
        // since BeiDou comes last.
        for (int32_t iSystem : aiOrder) {
            pSelected = Find(iSystem);
            if (pSelected != nullptr)
                break;
        }
    }
    if (pSelected == nullptr)
        pSelected = Find(0);
    if (pSelected == nullptr)
        return false;
    if (SameLeapSeconds(*pSelected, oNavFile.oLeapSeconds) && SameLeapSeconds(*pSelected, oLeapSeconds))
        return false;
    // This copy carries just the current count, with the other fields as not given; the full
    // record goes to oNavFile for the header line.
    oLeapSeconds = RnxLeapSecondsNotGiven();
    oLeapSeconds.iCurrent = pSelected->iCurrent;
    oNavFile.oLeapSeconds = *pSelected;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Messages

eRNX_ERROR CRnxWriterNav::PrepareMessage(uint32_t uSystem, uint32_t uRecordSystem, uint8_t uSatellite,
                                         const RNX_DATETIME& roToc, bool& rbSkip)
{
    MergeSystem(uFileSystem, uSystem);
    rbSkip = !IsRecordWritten(roToc) || IsSatelliteExcluded(uRecordSystem, uSatellite);
    if (rbSkip)
        return eRNX_S_OK;
    eRNX_ERROR eResult = PatchEventRecordCount(pLineWriter);
    // A file that failed to open takes its period from its first message.
    if (bOpenFailed && oLastEpoch.IsUnset())
        oLastEpoch = roToc;
    // A file opened again by name has no last message here: it is not left for another period.
    if (!oLastEpoch.IsUnset() && IsNewFilePeriod(roToc, oLastEpoch))
        eResult = FirstError(eResult, CloseFile());
    if (!IsHeaderWritten())
        eResult = FirstError(eResult, WriteFileHeader(roToc));
    return eResult;
}

bool CRnxWriterNav::BeginsFile(const RNX_DATETIME& roToc) const
{
    return !IsHeaderWritten() || (!oLastEpoch.IsUnset() && IsNewFilePeriod(roToc, oLastEpoch));
}

uint32_t CRnxWriterNav::HeaderVersionCode(const RNX_DATETIME& roToc) const
{
    // A file of the message's period that this writer wrote before is appended to, in its version.
    const bool bNewPeriod = !oLastEpoch.IsUnset() && IsNewFilePeriod(roToc, oLastEpoch);
    if (!HasOpenFile() || bNewPeriod) {
        const std::string sPath = BuildOutputPath(NextFileName(roToc));
        const auto itVersion = mFileVersions.find(sPath);
        if (itVersion != mFileVersions.end() && HasWrittenTo(sPath))
            return itVersion->second;
    }
    return NewFileVersionCode();
}

uint32_t CRnxWriterNav::NewFileVersionCode() const
{
    const uint32_t uOwn = bVersionHeld ? uHeldVersionCode : uVersionCode;
    const RNX_RINEXVERSIONTYPE oVersion = AssembledVersionType(oNavFile.oVersionType, uFileSystem);
    uint32_t uCode = uOwn;
    return SelectVersionCode(oVersion.fVersion, eRNX_FILETYPE_NAV, uCode) ? uCode : uOwn;
}

eRNX_ERROR CRnxWriterNav::FinishMessage(const RNX_DATETIME& roToc, const std::string& rsText, eRNX_ERROR eResult)
{
    uBodyState = BodyDataRecord;
    if (bOpenFailed) {
        if (oLastEpoch.IsUnset())
            oLastEpoch = roToc;
        return eRNX_E_FILE_WRITE_ERROR;
    }
    if (!WriteText(pLineWriter, rsText))
        return eRNX_E_FILE_WRITE_ERROR;
    oLastEpoch = roToc;
    return eResult;
}

eRNX_ERROR CRnxWriterNav::WriteGpsEphemeris(const RNX_GPSEPHEMERIS& roRecord, uint32_t uSystem)
{
    // The constant is the system the record must belong to, and the member pointer selects its
    // formatter. uSystem only decides which system is merged into the file's.
    return WriteEphemeris(eRNX_SYS_GPS, &CRnxWriterNav::FormatGpsNavRecord, roRecord, uSystem);
}

eRNX_ERROR CRnxWriterNav::WriteGlonassEphemeris(const RNX_GLOEPHEMERIS& roRecord, uint32_t uSystem)
{
    return WriteEphemeris(eRNX_SYS_GLONASS, &CRnxWriterNav::FormatGlonassNavRecord, roRecord, uSystem);
}

eRNX_ERROR CRnxWriterNav::WriteGalileoEphemeris(const RNX_GALEPHEMERIS& roRecord, uint32_t uSystem)
{
    return WriteEphemeris(eRNX_SYS_GALILEO, &CRnxWriterNav::FormatGalileoNavRecord, roRecord, uSystem);
}

eRNX_ERROR CRnxWriterNav::WriteBeidouEphemeris(const RNX_BDSEPHEMERIS& roRecord, uint32_t uSystem)
{
    return WriteEphemeris(eRNX_SYS_BEIDOU, &CRnxWriterNav::FormatBeidouNavRecord, roRecord, uSystem);
}

eRNX_ERROR CRnxWriterNav::WriteQzssEphemeris(const RNX_GPSEPHEMERIS& roRecord, uint32_t uSystem)
{
    // QZSS shares the GPS record type but not the formatter; a record still marked as GPS is
    // refused by WriteEphemeris.
    return WriteEphemeris(eRNX_SYS_QZSS, &CRnxWriterNav::FormatQzssNavRecord, roRecord, uSystem);
}

eRNX_ERROR CRnxWriterNav::WriteIrnssEphemeris(const RNX_IRNEPHEMERIS& roRecord, uint32_t uSystem)
{
    return WriteEphemeris(eRNX_SYS_IRNSS, &CRnxWriterNav::FormatIrnssNavRecord, roRecord, uSystem);
}
