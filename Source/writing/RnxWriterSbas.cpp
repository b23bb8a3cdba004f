// SBAS broadcast writer: settings, header setters, header assembly and message records.

#include "RnxWriterSbas.h"

#include "RnxEpoch.h"
#include "RnxPlatform.h"
#include "RnxTextFields.h"

// Turns header items and SBAS records pushed by the host into RINEX text files. Most settings go
// straight to CRnxWriterBase, while the header setters keep values in oHeader and pass on their
// formatted lines. WriteRecord drives the output: it formats the record, applies the epoch filter,
// closes the file when a new period begins and calls WriteFileHeader when no header has been
// written yet. WriteFileHeader opens a file if the host has not done so and builds the header from
// oHeader. pOutputFile and pLineWriter belong together and are opened and closed as a pair.
CRnxWriterSbas::CRnxWriterSbas(IRnxErrorListener* pListener, const uint32_t& ruVersionCode)
    : IRnxWriterInputSbas(), CErrorHandler(), CRnxWriterBase(ruVersionCode, static_cast<CErrorHandler&>(*this))
{
    pListener2 = pListener;
    uFileType = eRNX_FILETYPE_SBAS;
    sName = sCurrentFileName;
}

CRnxWriterSbas::~CRnxWriterSbas()
{
    // The line writer goes before the file, the same order as in CloseFile. Both pointers are
    // still null here if no file was ever opened.
    CRnxLineWriter::Release(pLineWriter);
    pLineWriter = nullptr;
    CloseOutputFile(pOutputFile);
}

// Deletes the object, so it must come from new and must not be touched afterwards. The destructor
// does not patch the event record count, so that has to happen here while the line writer still
// exists.
void CRnxWriterSbas::Release()
{
    PatchEventRecordCount(pLineWriter);
    delete this;
}

// ---------------------------------------------------------------------------------------------
// Common settings

void CRnxWriterSbas::GetOptions(uint32_t& ruOptions)
{
    CRnxWriterBase::GetOptions(ruOptions);
}

void CRnxWriterSbas::SetOptions(const uint32_t& ruOptions)
{
    CRnxWriterBase::SetOptions(ruOptions);
}

void CRnxWriterSbas::SetOutputMode(const uint32_t& ruOutputMode)
{
    CRnxWriterBase::SetOutputMode(ruOutputMode);
}

void CRnxWriterSbas::SetSuppressedLabels(const uint64_t& ruLabelMask)
{
    // FrameLabels() is also the set that WriteFileHeader hands to ReportMissingLabels, so both
    // calls work from one list.
    SuppressLabelsExcept(ruLabelMask, FrameLabels());
}

void CRnxWriterSbas::SetFilePeriod(uint32_t uPeriod, const uint16_t& ruMinutes)
{
    CRnxWriterBase::SetFilePeriod(uPeriod, ruMinutes);
}

void CRnxWriterSbas::SetStationId(const std::string& rsStationId)
{
    CRnxWriterBase::SetStationId(rsStationId);
}

eRNX_ERROR CRnxWriterSbas::SetOutputDirectory(const std::string& rsDirectory)
{
    return CRnxWriterBase::SetOutputDirectory(rsDirectory);
}

void CRnxWriterSbas::SetFileNameInfo(const std::string& rsBaseName, const std::string& rsExtension,
                                     const uint16_t& ruCounter)
{
    CRnxWriterBase::SetFileNameInfo(rsBaseName, rsExtension, ruCounter);
}

eRNX_ERROR CRnxWriterSbas::SetFirstEpoch(const RNX_DATETIME& roFirstEpoch)
{
    return CRnxWriterBase::SetFirstEpoch(roFirstEpoch);
}

eRNX_ERROR CRnxWriterSbas::SetLastEpoch(const RNX_DATETIME& roLastEpoch)
{
    return CRnxWriterBase::SetLastEpoch(roLastEpoch);
}

eRNX_ERROR CRnxWriterSbas::SetEpochRange(const RNX_DATETIME& roFirstEpoch, const RNX_DATETIME& roLastEpoch)
{
    return CRnxWriterBase::SetEpochRange(roFirstEpoch, roLastEpoch);
}

// ---------------------------------------------------------------------------------------------
// Files

eRNX_ERROR CRnxWriterSbas::Flush()
{
    return CRnxWriterBase::Flush(pLineWriter);
}

eRNX_ERROR CRnxWriterSbas::OpenFile(const std::string& rsFileName)
{
    // Finishes the current file first, because OpenNamedStream fills the same two pointers.
    CloseFile();
    return OpenNamedStream(rsFileName, pOutputFile, pLineWriter) ? eRNX_S_OK : eRNX_E_FILE_WRITE_ERROR;
}

eRNX_ERROR CRnxWriterSbas::CloseFile()
{
    // Needs the line writer, so it must come before the release below.
    PatchEventRecordCount(pLineWriter);
    // Only the end-of-header label is withdrawn. oHeader and the other labels stay, so the next
    // file's header is built from the same settings.
    setLabelsPresent.erase(eLABEL_END_OF_HEADER);
    oErrorInfo.uLabel = eLABEL_END_OF_HEADER;
    CRnxLineWriter::Release(pLineWriter);
    pLineWriter = nullptr;
    return CloseOutputFile(pOutputFile);
}

// ---------------------------------------------------------------------------------------------
// Header setters

eRNX_ERROR CRnxWriterSbas::CheckVersionType(RNX_RINEXVERSIONTYPE& roVersionType)
{
    // The file stays an SBAS broadcast file of the SBAS system, whatever the host left out.
    if (roVersionType.uFileType == 0)
        roVersionType.uFileType = eRNX_FILETYPE_SBAS;
    else if (roVersionType.uFileType > eRNX_FILETYPE_AUX || roVersionType.uSatSystem > eRNX_SYS_MIXED)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    else if (roVersionType.uFileType != eRNX_FILETYPE_SBAS)
        return eRNX_E_FILE_TYPE_NOT_SUPPORTED;
    if (roVersionType.uSatSystem == eRNX_SYS_NONE)
        roVersionType.uSatSystem = eRNX_SYS_SBAS;
    else if (roVersionType.uSatSystem != eRNX_SYS_SBAS)
        return eRNX_W_DATA_INVALID;
    RNX_RINEXVERSIONTYPE2 oRead;
    oRead.uVersionCode = RnxGetVersionCode(roVersionType);
    oRead.uFileType = eRNX_FILETYPE_SBAS;
    oRead.uSatSystem = eRNX_SYS_SBAS;
    if (!RnxIsSupportedVersionType(oRead))
        return eRNX_E_FORMAT_VERSION_NOT_SUPPORTED;
    return eRNX_S_OK;
}

eRNX_ERROR CRnxWriterSbas::StoreVersionType(const RNX_RINEXVERSIONTYPE& roGiven)
{
    // A version the reader does not read is refused, the previous one kept.
    RNX_RINEXVERSIONTYPE oVersionType = roGiven;
    const eRNX_ERROR eCheck = CheckVersionType(oVersionType);
    if (eCheck != eRNX_S_OK)
        return eCheck;
    std::string sLine;
    const eRNX_ERROR eFormat = WriteRinexVersionType(sLine, oVersionType);
    if (eFormat != eRNX_S_OK)
        return eFormat;
    oHeader.oVersionType = oVersionType;
    TakeFileSystem(oVersionType.uSatSystem);
    if (IsHeaderWritten())
        return RewriteHeaderLine(sLine, eLABEL_RINEX_VERSION_TYPE, pLineWriter);
    StoreHeaderText(sLine, eLABEL_RINEX_VERSION_TYPE);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxWriterSbas::SetRinexVersionType(const RNX_RINEXVERSIONTYPE& roVersionType)
{
    return StoreVersionType(roVersionType);
}

eRNX_ERROR CRnxWriterSbas::SetPgmRunByDate(const RNX_PGMRUNBYDATE& roProgram)
{
    // A control character would come back a blank.
    if (!RnxIsPlainText(roProgram.sProgram) || !RnxIsPlainText(roProgram.sRunBy))
        return eRNX_W_DATA_INVALID;
    std::string sLine;
    const eRNX_ERROR eFormat = WritePgmRunByDate(sLine, roProgram);
    if (eFormat != eRNX_S_OK)
        return eFormat;
    oHeader.oProgram = roProgram;
    StoreHeaderText(sLine, eLABEL_PGM_RUN_BY_DATE);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxWriterSbas::StoreBodyHeaderLine(const std::string& rsLine, eRNX_LABEL eLabel)
{
    StoreHeaderText(rsLine, eLabel);
    // After the header the line stands on its own between the records: the reader takes a header
    // line there as one, while an event line before it would be no record line to it.
    if (!IsHeaderWritten() || IsLabelSuppressed(eLabel) || pLineWriter == nullptr)
        return eRNX_S_OK;
    if (pLineWriter->pFile == nullptr || RnxFileSeek(pLineWriter->pFile, 0, SEEK_END) != 0 ||
        !WriteText(pLineWriter, rsLine))
        return eRNX_E_FILE_WRITE_ERROR;
    // What was written last is a header line, as after an in-body record: a comment that follows
    // joins the header's comments again.
    uBodyState = BodyEventRecord;
    return eRNX_S_OK;
}

eRNX_ERROR CRnxWriterSbas::AddComment(const std::string& rsComment)
{
    if ((uOutputMode & eRNX_OM_NO_COMMENTS) != 0)
        return eRNX_S_OK;
    if (!RnxIsPlainText(rsComment, true))
        return eRNX_W_DATA_INVALID;
    eRNX_ERROR eResult = eRNX_S_OK;
    std::vector<std::string> vPieces;
    SplitComment(rsComment, vPieces);
    for (const std::string& rsText : vPieces) {
        std::string sLine;
        AppendLeft(sLine, rsText, 60, 60);
        AppendLabel(sLine, eLABEL_COMMENT);
        // A comment right after a record belongs to the body only.
        if (uBodyState != BodyDataRecord)
            oHeader.vComments.push_back(rsText);
        const eRNX_ERROR eLine = StoreBodyHeaderLine(sLine, eLABEL_COMMENT);
        if (eResult == eRNX_S_OK)
            eResult = eLine;
    }
    return eResult;
}

namespace {

// Type and version the line gives back: not cut to their 20 columns.
bool IsReceiverWritable(const RNX_RECINDEXTYPEVERS& roEntry)
{
    return roEntry.sReceiverType.size() <= 20 && roEntry.sReceiverVersion.size() <= 20 &&
           RnxIsPlainText(roEntry.sReceiverType) && RnxIsPlainText(roEntry.sReceiverVersion);
}

// A later entry of an index takes the place of the earlier one.
void KeepReceiver(std::vector<RNX_RECINDEXTYPEVERS>& rvReceivers, const RNX_RECINDEXTYPEVERS& roEntry)
{
    for (RNX_RECINDEXTYPEVERS& roHeld : rvReceivers) {
        if (roHeld.uReceiverIndex == roEntry.uReceiverIndex) {
            roHeld = roEntry;
            return;
        }
    }
    rvReceivers.push_back(roEntry);
}

} // namespace

eRNX_ERROR CRnxWriterSbas::SetRecIndexTypeVers(const RNX_RECINDEXTYPEVERS& roEntry)
{
    if (!IsReceiverWritable(roEntry))
        return eRNX_W_DATA_INVALID;
    KeepReceiver(oHeader.vReceivers, roEntry);
    std::string sLine;
    FormatSbasRecIndexTypeVers(sLine, {roEntry});
    return StoreBodyHeaderLine(sLine, eLABEL_REC_INDEX_TYPE_VERS);
}

eRNX_ERROR CRnxWriterSbas::SetHeader(const RNX_SBASHEADER& roHeader)
{
    // A version the reader does not read would head the next file.
    if (roHeader.oVersionType.fVersion > 0.0f) {
        RNX_RINEXVERSIONTYPE oVersionType = roHeader.oVersionType;
        oVersionType.uFileType = eRNX_FILETYPE_SBAS;
        oVersionType.uSatSystem = eRNX_SYS_SBAS;
        const eRNX_ERROR eCheck = CheckVersionType(oVersionType);
        if (eCheck != eRNX_S_OK)
            return eCheck;
    }
    for (const RNX_RECINDEXTYPEVERS& roEntry : roHeader.vReceivers) {
        if (!IsReceiverWritable(roEntry))
            return eRNX_W_DATA_INVALID;
    }
    if (!RnxIsPlainText(roHeader.oProgram.sProgram) || !RnxIsPlainText(roHeader.oProgram.sRunBy))
        return eRNX_W_DATA_INVALID;
    // A program line the header could not carry would leave the one stored before in its place.
    std::string sProgramLine;
    const eRNX_ERROR eProgram = WritePgmRunByDate(sProgramLine, roHeader.oProgram);
    if (eProgram != eRNX_S_OK)
        return eProgram;
    for (const std::string& rsComment : roHeader.vComments)
        if (!RnxIsPlainText(rsComment, true))
            return eRNX_W_DATA_INVALID;
    // The output mode leaves out comments when they are given, as AddComment does.
    std::vector<std::string> vComments = oHeader.vComments;
    oHeader = roHeader;
    // One line per receiver index, as the setter keeps them: a second line of an index would outlive
    // the setter's replacement.
    oHeader.vReceivers.clear();
    for (const RNX_RECINDEXTYPEVERS& roEntry : roHeader.vReceivers)
        KeepReceiver(oHeader.vReceivers, roEntry);
    if ((uOutputMode & eRNX_OM_NO_COMMENTS) != 0)
        oHeader.vComments.swap(vComments);
    return eRNX_S_OK;
}

// ---------------------------------------------------------------------------------------------
// Header assembly and records

eRNX_ERROR CRnxWriterSbas::WriteFileHeader(const RNX_DATETIME& roEpoch)
{
    oFileStartEpoch = roEpoch;
    oLastWrittenEpoch = roEpoch;
    if (!IsStreamUsable(pLineWriter)) {
        if (sStationId.empty())
            SetStationId("BRDC");
        std::string sFileName;
        BuildFileName(sFileName, std::string(), oFileStartEpoch);
        OpenNewStream(BuildOutputPath(sFileName), pOutputFile, pLineWriter);
    }

    // The file names its system, so that readers identify it.
    StoreVersionType(AssembledVersionType(oHeader.oVersionType, eRNX_SYS_SBAS));

    RNX_PGMRUNBYDATE oProgram;
    FillPgmRunByDate(oHeader.oProgram, oProgram);
    SetPgmRunByDate(oProgram);

    // The header's comments and receivers, from the setters or from SetHeader alone.
    std::string sText;
    const bool bHostComments = !oHeader.vComments.empty();
    if (setLabelsPresent.count(eLABEL_COMMENT) != 0 || bHostComments) {
        WriteComments(sText, oHeader.vComments);
        StoreHeaderText(sText, eLABEL_COMMENT);
    }
    if (setLabelsPresent.count(eLABEL_REC_INDEX_TYPE_VERS) != 0 || !oHeader.vReceivers.empty()) {
        FormatSbasRecIndexTypeVers(sText, oHeader.vReceivers);
        StoreHeaderText(sText, eLABEL_REC_INDEX_TYPE_VERS);
    }
    sText.clear();
    AppendLabel(sText, eLABEL_END_OF_HEADER);
    StoreHeaderText(sText, eLABEL_END_OF_HEADER);

    ReportMissingLabels(FrameLabels());
    oErrorInfo.uLabel = eLABEL_END_OF_HEADER;
    return WriteHeader(pLineWriter);
}

eRNX_ERROR CRnxWriterSbas::WriteRecord(const RNX_SBASRECORD& roRecord)
{
    // Checked before anything: a record that cannot be written splits no period and opens no file.
    std::string sText;
    const eRNX_ERROR eFormat = FormatSbasDataRecord(sText, roRecord);
    if (eFormat != eRNX_S_OK)
        return eFormat;
    const RNX_DATETIME& roEpoch = roRecord.oEpoch;
    // A record left out by this test counts as success and changes no state.
    if (!IsRecordWritten(roEpoch))
        return eRNX_S_OK;
    // Must run before the header test: closing the file is what makes this record start a new one.
    if (IsNewFilePeriod(roEpoch, oLastWrittenEpoch))
        CloseFile();
    eRNX_ERROR eResult = eRNX_S_OK;
    if (!IsHeaderWritten())
        eResult = WriteFileHeader(roEpoch);
    PatchEventRecordCount(pLineWriter);
    // From here on AddComment no longer adds its text to oHeader.vComments.
    uBodyState = BodyDataRecord;
    if (!WriteText(pLineWriter, sText))
        return eRNX_E_FILE_WRITE_ERROR;
    oLastWrittenEpoch = roEpoch;
    // Carries the header's status, if one was written for this record, even though the record
    // itself went out.
    return eResult;
}
