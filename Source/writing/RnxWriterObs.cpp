#include "RnxWriterObs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "RnxEpoch.h"
#include "RnxKeywords.h"
#include "RnxObsCodes.h"
#include "RnxPlatform.h"
#include "RnxTables.h"
#include "RnxTextFields.h"

namespace {

// Three fixed-point components of a header item; false when one is not finite or does not fit its
// 14 columns even with fewer decimals.
bool FormatThreeComponents(std::string& rsLine, double dC1, double dC2, double dC3, eRNX_LABEL eLabel)
{
    // Built in a local string and swapped in at the end, so the caller's line is untouched when a
    // component does not fit.
    std::string sLine;
    sLine.reserve(82);
    if (!CRnxKeywordWriter::AppendFixedFitted(sLine, dC1, 14, 4) ||
        !CRnxKeywordWriter::AppendFixedFitted(sLine, dC2, 14, 4) ||
        !CRnxKeywordWriter::AppendFixedFitted(sLine, dC3, 14, 4))
        return false;
    // Three fields of 14 make 42 columns; 18 blanks bring the line to column 60, after which the
    // label starts.
    sLine.append(18, ' ');
    CRnxKeywordWriter::AppendLabel(sLine, eLabel);
    rsLine.swap(sLine);
    return true;
}

// A kind outside the table names no frame that a line could say.
bool IsCoordKindKnown(uint32_t uKind)
{
    return uKind <= eRNX_COORD_UNIT_NEU;
}

// The line of an antenna item of three components; false where its kind names no frame or a
// component does not fit.
bool FormatAntennaXyz(std::string& rsLine, const RNX_ANTENNAXYZ& roItem, eRNX_LABEL eLabel)
{
    return IsCoordKindKnown(roItem.uKind) && FormatThreeComponents(rsLine, roItem.dC1, roItem.dC2, roItem.dC3, eLabel);
}

// The ANTENNA: ZERODIR AZI line; false where the azimuth does not fit.
bool FormatZeroDirAzimuth(std::string& rsLine, double dAzimuth)
{
    std::string sLine;
    if (!CRnxKeywordWriter::AppendFixedFitted(sLine, dAzimuth, 14, 4))
        return false;
    CRnxKeywordWriter::AppendLabel(sLine, eLABEL_ANTENNA_ZERODIR_AZI);
    rsLine.swap(sLine);
    return true;
}

} // namespace

bool CRnxWriterObs::CanWriteStationAntennaItems(const RNX_OBSHEADER& roHeader)
{
    std::string sLine;
    const auto Fits = [&sLine](const RNX_ANTENNAXYZ& roItem, eRNX_LABEL eLabel) {
        return roItem.uKind == eRNX_COORD_NONE || FormatAntennaXyz(sLine, roItem, eLabel);
    };
    return Fits(roHeader.oAntennaBoresight, eLABEL_ANTENNA_B_SIGHT_XYZ) &&
           Fits(roHeader.oAntennaZeroDirXyz, eLABEL_ANTENNA_ZERODIR_XYZ) &&
           Fits(roHeader.oCenterOfMass, eLABEL_CENTER_OF_MASS_XYZ) &&
           (roHeader.dAntennaZeroDirAzimuth == 0.0 || FormatZeroDirAzimuth(sLine, roHeader.dAntennaZeroDirAzimuth));
}

// Decides whether a label may be left out of the header: 0 allows it, any other value is the code
// to report for the refusal. The code is an error for labels the file cannot do without and a
// warning for the rest.
uint32_t RnxObsLabelRefusalCode(uint32_t uLabel, uint32_t uMarkerType, uint32_t uVersionCode)
{
    switch (uLabel) {
    case eLABEL_RINEX_VERSION_TYPE:
    case eLABEL_MARKER_NAME:
    case eLABEL_END_OF_HEADER:
    case eLABEL_SYS_NR_OBS_TYPES:
        return eRNX_E_HEADER_DATA_MISSING;
    case eLABEL_APPROX_POSITION_XYZ:
        // Fixed markers need a position. From the spaceborne type upwards the line may be left
        // out.
        return uMarkerType < eRNX_MARKER_SPACEBORNE ? uint32_t(eRNX_E_HEADER_DATA_MISSING) : 0u;
    case eLABEL_PGM_RUN_BY_DATE:
    case eLABEL_MARKER_TYPE:
    case eLABEL_OBSERVER_AGENCY:
    case eLABEL_REC_NR_TYPE_VERS:
    case eLABEL_ANT_NR_TYPE:
    case eLABEL_ANTENNA_DELTA_HEN:
    case eLABEL_TIME_OF_FIRST_OBS:
    case eLABEL_GLONASS_SLOT_FRQ_NR:
    case eLABEL_GLONASS_COD_PHS_BIS:
        return eRNX_W_HEADER_DATA_MISSING;
    case eLABEL_SYS_PHASE_SHIFTS:
        // Only the phase shift label in use for the version is protected. Below 3.02 that is the
        // plural one, from 3.02 on the singular one in the next case, matching the choice in
        // PhaseShiftLabel.
        return uVersionCode < eRNX_VERSION_302 ? uint32_t(eRNX_W_HEADER_DATA_MISSING) : 0u;
    case eLABEL_SYS_PHASE_SHIFT:
        return uVersionCode >= eRNX_VERSION_302 ? uint32_t(eRNX_W_HEADER_DATA_MISSING) : 0u;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Object

CRnxWriterObs::CRnxWriterObs(IRnxReaderFreqManager* pHost, CRnxFreqManager* pOwn, IRnxErrorListener* pListener,
                             const uint32_t& ruOutputBufferSize, uint32_t uVersionCode)
    : IRnxWriterInputObs(),
      CErrorHandler(),
      CRnxWriterBase(uVersionCode, static_cast<CErrorHandler&>(*this)),
      pHostFreqManager(pHost),
      pFreqManager(pHost),
      pOwnFreqManager(pOwn),
      uOutputBufferSize(ruOutputBufferSize)
{
    pListener2 = pListener;
    uFileType = eRNX_FILETYPE_OBS;
    sName = sCurrentFileName;
    InitDefaultPhaseShifts();
    // The context points into this object, so the writer must not be moved or copied, and the
    // tables have to be changed in place rather than replaced by others.
    oRecordContext.pArea = &vEpochArea;
    oRecordContext.pObsCounts = &mObsCounts;
    oRecordContext.pRecordIndex = &oRecordIndex;
    oRecordContext.pObsTypes = &vObsTypes;
    oRecordContext.pScaleFactors = &mResolvedScaleFactors;
    oRecordContext.pPhaseShifts = &mPhaseShifts;
}

// Releases the line writer and closes the handle, but does not finish the file. That step is in
// Release and CloseFile, so deleting the object directly would skip it.
CRnxWriterObs::~CRnxWriterObs()
{
    // The frequency managers are only unlinked here, not deleted.
    pHostFreqManager = nullptr;
    pFreqManager = nullptr;
    CRnxLineWriter::Release(pLineWriter);
    pLineWriter = nullptr;
    CloseOutputFile(pOutputFile);
}

void CRnxWriterObs::Release()
{
    // Comes first, because what is still held once the file is finished can no longer be written.
    FinishFile();
    // Held events had no header to follow: the host hears that they were not written.
    for (size_t u = 0; u < vHeldEvents.size(); ++u) {
        // Works on a copy, so that the label of the writer's own error information stays as it
        // was.
        RNX_ERRORINFO oInfo = oErrorInfo;
        oInfo.uLabel = eLABEL_UNKNOWN;
        ReportMessage(oInfo, eRNX_W_DATA_INVALID);
    }
    // The object has to come from new, and nothing may touch it after this call.
    delete this;
}

// ---------------------------------------------------------------------------------------------
// Common settings

void CRnxWriterObs::GetOptions(uint32_t& ruOptions)
{
    // The base class is named explicitly here and in the similar setters below, since an
    // unqualified call would find this method again and recurse.
    CRnxWriterBase::GetOptions(ruOptions);
}

void CRnxWriterObs::SetOptions(const uint32_t& ruOptions)
{
    CRnxWriterBase::SetOptions(ruOptions);
}

void CRnxWriterObs::SetOutputMode(const uint32_t& ruOutputMode)
{
    CRnxWriterBase::SetOutputMode(ruOutputMode);
}

// Takes the labels that must stay out of the mask, reports each one and stores the rest. The
// decision rests on the marker type and version held at the time of the call.
void CRnxWriterObs::SetSuppressedLabels(const uint64_t& ruLabelMask)
{
    uint64_t uMask = ruLabelMask;
    for (uint32_t uLabel = 1; uLabel <= 40; ++uLabel) {
        // Bit n stands for label n, so label 3 is the mask value 8. Label values go beyond 31,
        // which is why the shift is done in 64 bits.
        const uint64_t uBit = uint64_t(1) << uLabel;
        if ((uMask & uBit) == 0)
            continue;
        const uint32_t uCode = RnxObsLabelRefusalCode(uLabel, uMarkerType, uVersionCode);
        if (uCode == 0)
            continue;
        uMask &= ~uBit;
        RNX_ERRORINFO oInfo = oErrorInfo;
        oInfo.uLabel = uLabel;
        ReportMessage(oInfo, static_cast<eRNX_ERROR>(uCode));
    }
    uSuppressedLabels = uMask;
}

void CRnxWriterObs::ExcludeSystems(const uint32_t& ruSystemMask)
{
    std::set<RNX_OBSKEY> setAfter = setExclusions;
    for (uint32_t uSystem = 1; uSystem <= 8; ++uSystem) {
        if ((ruSystemMask & (1u << uSystem)) == 0)
            continue;
        RNX_OBSKEY oKey;
        oKey.iSystem = static_cast<int32_t>(uSystem);
        setAfter.insert(oKey);
    }
    if (setAfter.size() == setExclusions.size())
        return;
    WriteHeaderBeforeTypesGo(vObsTypes, setAfter);
    setExclusions.swap(setAfter);
    bExclusionsChanged = true;
}

void CRnxWriterObs::AddExclusion(const RNX_OBSKEY& roKey)
{
    std::set<RNX_OBSKEY> setAfter = setExclusions;
    setAfter.insert(roKey);
    WriteHeaderBeforeTypesGo(vObsTypes, setAfter);
    setExclusions.swap(setAfter);
    bExclusionsChanged = true;
}

void CRnxWriterObs::SetFilePeriod(uint32_t uPeriod, const uint16_t& ruMinutes)
{
    CRnxWriterBase::SetFilePeriod(uPeriod, ruMinutes);
}

void CRnxWriterObs::SetStationId(const std::string& rsStationId)
{
    CRnxWriterBase::SetStationId(rsStationId);
}

eRNX_ERROR CRnxWriterObs::SetOutputDirectory(const std::string& rsDirectory)
{
    return CRnxWriterBase::SetOutputDirectory(rsDirectory);
}

void CRnxWriterObs::SetFileNameInfo(const std::string& rsBaseName, const std::string& rsExtension,
                                    const uint16_t& ruCounter)
{
    CRnxWriterBase::SetFileNameInfo(rsBaseName, rsExtension, ruCounter);
}

eRNX_ERROR CRnxWriterObs::SetFirstEpoch(const RNX_DATETIME& roFirstEpoch)
{
    return CRnxWriterBase::SetFirstEpoch(roFirstEpoch);
}

eRNX_ERROR CRnxWriterObs::SetLastEpoch(const RNX_DATETIME& roLastEpoch)
{
    return CRnxWriterBase::SetLastEpoch(roLastEpoch);
}

eRNX_ERROR CRnxWriterObs::SetEpochRange(const RNX_DATETIME& roFirstEpoch, const RNX_DATETIME& roLastEpoch)
{
    return CRnxWriterBase::SetEpochRange(roFirstEpoch, roLastEpoch);
}

// ---------------------------------------------------------------------------------------------
// Files

eRNX_ERROR CRnxWriterObs::Flush(bool bUpdate)
{
    eRNX_ERROR eResult = eRNX_S_OK;
    // The header values are updated before the flush, so that they go out to the file together
    // with the data.
    if (bUpdate)
        eResult = UpdateIntervalAndLastObs();
    // A line writer may exist without a file after a failed open, hence both tests. A failed flush
    // takes precedence over the result of the update.
    if (pLineWriter != nullptr && pLineWriter->pFile != nullptr && CRnxWriterBase::Flush(pLineWriter) != eRNX_S_OK)
        eResult = eRNX_E_FILE_WRITE_ERROR;
    return eResult;
}

eRNX_ERROR CRnxWriterObs::FlushAll()
{
    return Flush(true);
}

eRNX_ERROR CRnxWriterObs::OpenOutputFile(const std::string& rsPath, FILE*& rpFile)
{
    // Sizes from 1 to 4095 are raised to 4096; 0 is left alone as a value of its own.
    if (uOutputBufferSize != 0 && uOutputBufferSize < 4096)
        uOutputBufferSize = 4096;
    rpFile = nullptr;
    // Success shows in rpFile only. The return value is eRNX_S_OK either way, so callers have to
    // test the pointer.
    CreateOutputFile(rsPath, rpFile, uOutputBufferSize);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxWriterObs::CloseFile()
{
    // Needs the line writer and the open handle, so it must stay ahead of the releases below.
    FinishFile();
    // The next file thereby gets a header of its own. The other labels and their stored texts
    // remain and can be used for it.
    setLabelsPresent.erase(eLABEL_END_OF_HEADER);
    CRnxLineWriter::Release(pLineWriter);
    pLineWriter = nullptr;
    return CloseOutputFile(pOutputFile);
}

eRNX_ERROR CRnxWriterObs::OpenFile(const std::string& rsFileName)
{
    const std::string sName = RnxTrimmed(rsFileName);
    // Runs before the name is tested, so an empty or blank name just closes the current file.
    CloseFile();
    if (sName.empty())
        return eRNX_S_OK;
    sCurrentFileName = sName;
    FILE* pFile = nullptr;
    OpenOutputFile(BuildOutputPath(sName), pFile);
    pOutputFile = pFile;
    CRnxLineWriter::Release(pLineWriter);
    // Created even when the open failed and pFile is null, which is why Flush looks at the file
    // inside the line writer too.
    pLineWriter = new CRnxLineWriter(pFile);
    // Reported already; a file that is not open (or that another writer has open) is no success.
    return pFile != nullptr ? eRNX_S_OK : eRNX_E_FILE_WRITE_ERROR;
}

// ---------------------------------------------------------------------------------------------
// Header setters

eRNX_LABEL CRnxWriterObs::PhaseShiftLabel()
{
    const bool bFrom302 = uVersionCode >= eRNX_VERSION_302;
    const eRNX_LABEL eOther = bFrom302 ? eLABEL_SYS_PHASE_SHIFTS : eLABEL_SYS_PHASE_SHIFT;
    // Drops the text under the label of the other version range, so that one header never carries
    // both. For 3.03 the plural label is dropped and the singular one returned.
    DropHeaderText(eOther);
    return bFrom302 ? eLABEL_SYS_PHASE_SHIFT : eLABEL_SYS_PHASE_SHIFTS;
}

void CRnxWriterObs::StoreHeaderText(const std::string& rsText, eRNX_LABEL eLabel)
{
    // Replaces whatever was stored under the label. This only touches memory; the file is not
    // written.
    asStoredTexts[eLabel] = rsText;
    setLabelsPresent.insert(eLabel);
    oErrorInfo.uLabel = eLabel;
}

void CRnxWriterObs::DropHeaderText(eRNX_LABEL eLabel)
{
    // Label and text go together: a label left behind would still count as present in the header.
    setLabelsPresent.erase(eLabel);
    asStoredTexts[eLabel].clear();
}

eRNX_ERROR CRnxWriterObs::SetRinexVersionType(const RNX_RINEXVERSIONTYPE& roVersionType)
{
    // Records are written in the RINEX 3 form only; a RINEX 2 number would mislabel them.
    if (!std::isfinite(roVersionType.fVersion) || roVersionType.fVersion >= 1e6f)
        return eRNX_W_DATA_INVALID;
    if (roVersionType.fVersion < 3.0f)
        return eRNX_E_NOT_SUPPORTED_BY_VERSION;
    // A version or file type that the reader does not read would make the whole file unreadable.
    RNX_RINEXVERSIONTYPE2 oReadable;
    oReadable.uVersionCode = RnxGetVersionCode(roVersionType);
    oReadable.uFileType = roVersionType.uFileType;
    oReadable.uSatSystem = roVersionType.uSatSystem;
    if (roVersionType.uFileType != eRNX_FILETYPE_OBS || !RnxIsSupportedVersionType(oReadable))
        return eRNX_E_FORMAT_VERSION_NOT_SUPPORTED;
    // From 3.02 a phase shift names a code with its attribute: one taken without would have no line.
    if (oReadable.uVersionCode >= eRNX_VERSION_302)
        for (const auto& roShift : mPhaseShifts)
            if (roShift.first.oCode.uType != 0 && roShift.first.oCode.uAttribute == 0)
                return eRNX_E_NOT_SUPPORTED_BY_VERSION;
    // The file open keeps its version: a number given while it is written is the next file's
    // (its header selects it again), its records and in-body header lines stay in this one's form.
    const uint32_t uFileVersionCode = uVersionCode;
    std::string sLine;
    const eRNX_ERROR eFormat = WriteRinexVersionType(sLine, roVersionType);
    if (IsHeaderWritten())
        uVersionCode = uFileVersionCode;
    if (eFormat != eRNX_S_OK)
        return eFormat;
    oHeader.oVersionType = roVersionType;
    StoreHeaderText(sLine, eLABEL_RINEX_VERSION_TYPE);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxWriterObs::SetPgmRunByDate(const RNX_PGMRUNBYDATE& roProgram)
{
    // A control character would come back a blank, and before the text not at all.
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

eRNX_ERROR CRnxWriterObs::AddComment(const std::string& rsComment)
{
    if ((uOutputMode & eRNX_OM_NO_COMMENTS) != 0)
        return eRNX_S_OK;
    std::vector<std::string> vPieces;
    SplitComment(rsComment, vPieces);
    eRNX_ERROR eResult = eRNX_S_OK;
    for (const std::string& rsPiece : vPieces) {
        std::string sLine = rsPiece;
        AppendLabel(sLine, eLABEL_COMMENT);
        // Pieces that arrive while the body stands at a data record are passed on as lines but not
        // added to the header's comment list.
        if (uBodyState != BodyDataRecord)
            oHeader.vComments.push_back(rsPiece);
        // Each piece is a line of its own. A failure does not stop the remaining pieces; the first
        // error is the one returned.
        const eRNX_ERROR eLine = SetHeaderLine(sLine, eLABEL_COMMENT, pLineWriter, 1);
        if (eResult == eRNX_S_OK)
            eResult = eLine;
    }
    return eResult;
}

eRNX_ERROR CRnxWriterObs::SetMarkerName(const std::string& rsMarkerName)
{
    // A blank name is none: the file gets the default name.
    std::string sName = RnxTrimmed(rsMarkerName);
    if (IsBlankMarkerName(sName))
        sName.clear();
    oHeader.sMarkerName = sName;
    if (sStationId.empty())
        SetStationId(sName.substr(0, 4));
    std::string sLine;
    AppendLeft(sLine, sName, 60, 60);
    AppendLabel(sLine, eLABEL_MARKER_NAME);
    return SetHeaderLine(sLine, eLABEL_MARKER_NAME, pLineWriter, 1);
}

eRNX_ERROR CRnxWriterObs::SetMarkerNumber(const std::string& rsMarkerNumber)
{
    const std::string sNumber = RnxTrimmed(rsMarkerNumber);
    oHeader.sMarkerNumber = sNumber;
    std::string sLine;
    // The field spans the 60 columns before the label, but the number itself may use only 20 of
    // them.
    AppendLeft(sLine, sNumber, 60, 20);
    AppendLabel(sLine, eLABEL_MARKER_NUMBER);
    return SetHeaderLine(sLine, eLABEL_MARKER_NUMBER, pLineWriter, 1);
}

eRNX_ERROR CRnxWriterObs::MarkerTypeRefusal(uint32_t uMarkerType, const std::string& rsText)
{
    const char* pTypeText = RnxTableEntry(RnxMarkerTypeTexts, uMarkerType);
    if (pTypeText == nullptr)
        return eRNX_S_OK;
    const std::string sText = RnxTrimmed(rsText);
    // The field as the reader takes it back: no type and no text would be a blank line, which it
    // refuses, and a text that names another type (or none) gives that type.
    std::string sField;
    AppendLeft(sField, sText.empty() ? std::string(pTypeText) : sText, 20, 20);
    sField = RnxTrimmed(sField);
    if (sField.empty() || RnxGetMarkerTypeFromText(sField) != uMarkerType)
        return eRNX_W_DATA_INVALID;
    return eRNX_S_OK;
}

bool CRnxWriterObs::IsBlankMarkerName(const std::string& rsName)
{
    return RnxIsBlankText(RnxTrimmed(rsName).substr(0, 60));
}

bool CRnxWriterObs::IsPositionWritable(const RNX_APPROXPOSITION& roPosition)
{
    std::string sLine;
    return IsCoordKindKnown(roPosition.uKind) &&
           FormatThreeComponents(sLine, roPosition.dC1, roPosition.dC2, roPosition.dC3, eLABEL_APPROX_POSITION_XYZ);
}

eRNX_ERROR CRnxWriterObs::SetMarkerType(const uint32_t& ruMarkerType, const std::string& rsText)
{
    // A type outside the table is kept (it decides whether APPROX POSITION XYZ is mandatory), but
    // gives no line.
    const std::string sText = RnxTrimmed(rsText);
    const char* pTypeText = RnxTableEntry(RnxMarkerTypeTexts, ruMarkerType);
    const eRNX_ERROR eRefusal = MarkerTypeRefusal(ruMarkerType, sText);
    if (eRefusal != eRNX_S_OK)
        return eRefusal;
    uMarkerType = ruMarkerType;
    oHeader.uMarkerType = ruMarkerType;
    oHeader.sMarkerTypeText = sText;
    if (pTypeText == nullptr)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    std::string sLine;
    AppendLeft(sLine, sText.empty() ? std::string(pTypeText) : sText, 60, 20);
    AppendLabel(sLine, eLABEL_MARKER_TYPE);
    return SetHeaderLine(sLine, eLABEL_MARKER_TYPE, pLineWriter, 1);
}

eRNX_ERROR CRnxWriterObs::SetObserverAgency(const std::string& rsObserver, const std::string& rsAgency)
{
    oHeader.sObserver = RnxTrimmed(rsObserver);
    oHeader.sAgency = RnxTrimmed(rsAgency);
    std::string sLine;
    // Fields of 20 and 40 fill the 60 columns in front of the label.
    AppendLeft(sLine, oHeader.sObserver, 20, 20);
    AppendLeft(sLine, oHeader.sAgency, 40, 40);
    AppendLabel(sLine, eLABEL_OBSERVER_AGENCY);
    return SetHeaderLine(sLine, eLABEL_OBSERVER_AGENCY, pLineWriter, 1);
}

eRNX_ERROR CRnxWriterObs::SetReceiver(const std::string& rsNumber, const std::string& rsType,
                                      const std::string& rsVersion)
{
    oHeader.sReceiverNumber = RnxTrimmed(rsNumber);
    oHeader.sReceiverType = RnxTrimmed(rsType);
    oHeader.sReceiverVersion = RnxTrimmed(rsVersion);
    std::string sLine;
    AppendLeft(sLine, oHeader.sReceiverNumber, 20, 20);
    AppendLeft(sLine, oHeader.sReceiverType, 20, 20);
    AppendLeft(sLine, oHeader.sReceiverVersion, 20, 20);
    AppendLabel(sLine, eLABEL_REC_NR_TYPE_VERS);
    return SetHeaderLine(sLine, eLABEL_REC_NR_TYPE_VERS, pLineWriter, 1);
}

eRNX_ERROR CRnxWriterObs::SetAntenna(const std::string& rsNumber, const std::string& rsType)
{
    oHeader.sAntennaNumber = RnxTrimmed(rsNumber);
    oHeader.sAntennaType = RnxTrimmed(rsType);
    std::string sLine;
    AppendLeft(sLine, oHeader.sAntennaNumber, 20, 20);
    AppendLeft(sLine, oHeader.sAntennaType, 20, 20);
    // The third field of 20 columns stays blank, which puts the label at its place after column
    // 60.
    sLine.append(20, ' ');
    AppendLabel(sLine, eLABEL_ANT_NR_TYPE);
    return SetHeaderLine(sLine, eLABEL_ANT_NR_TYPE, pLineWriter, 1);
}

eRNX_ERROR CRnxWriterObs::SetApproxPosition(const RNX_APPROXPOSITION& roPosition)
{
    std::string sLine;
    if (!IsCoordKindKnown(roPosition.uKind) ||
        !FormatThreeComponents(sLine, roPosition.dC1, roPosition.dC2, roPosition.dC3, eLABEL_APPROX_POSITION_XYZ))
        return eRNX_W_DATA_INVALID;
    oHeader.oApproxPosition = roPosition;
    return SetHeaderLine(sLine, eLABEL_APPROX_POSITION_XYZ, pLineWriter, 1);
}

bool CRnxWriterObs::FormatAntennaDelta(std::string& rsLine, eRNX_LABEL& reLabel, const RNX_ANTENNADELTA& roDelta)
{
    reLabel = eLABEL_ANTENNA_DELTA_HEN;
    switch (roDelta.uKind) {
    case eRNX_COORD_XYZ:
    case eRNX_COORD_DELTA_XYZ:
    case eRNX_COORD_UNIT_XYZ:
        reLabel = eLABEL_ANTENNA_DELTA_XYZ;
        return FormatThreeComponents(rsLine, roDelta.dC1, roDelta.dC2, roDelta.dC3, reLabel);
    case eRNX_COORD_NEU:
    case eRNX_COORD_HEN:
    case eRNX_COORD_UNIT_NEU:
        // Held as north, east, up; the line says height, east, north.
        return FormatThreeComponents(rsLine, roDelta.dC3, roDelta.dC2, roDelta.dC1, reLabel);
    default:
        // Without a frame the line would name one: read back, the components would come in another
        // order or under another kind.
        return false;
    }
}

eRNX_ERROR CRnxWriterObs::SetAntennaDelta(const RNX_ANTENNADELTA& roDelta)
{
    std::string sLine;
    eRNX_LABEL eLabel = eLABEL_ANTENNA_DELTA_HEN;
    if (!FormatAntennaDelta(sLine, eLabel, roDelta))
        return eRNX_W_DATA_INVALID;
    oHeader.oAntennaDelta = roDelta;
    return SetHeaderLine(sLine, eLabel, pLineWriter, 1);
}

eRNX_ERROR CRnxWriterObs::SetAntennaPhaseCenter(const RNX_ANTPHASECENTER& roPhaseCenter)
{
    // A blank system letter names no system to read back.
    if (roPhaseCenter.uSystem == eRNX_SYS_NONE || !IsCoordKindKnown(roPhaseCenter.oOffset.uKind))
        return eRNX_W_DATA_INVALID;
    std::string sLine;
    const eRNX_ERROR eResult = WriteAntennaPhaseCenter(sLine, roPhaseCenter);
    if (eResult != eRNX_S_OK)
        return eResult;
    RNX_OBSKEY oKey;
    oKey.iSystem = static_cast<int32_t>(roPhaseCenter.uSystem);
    oKey.oCode = roPhaseCenter.oCode;
    oHeader.mAntennaPhaseCenters[oKey] = roPhaseCenter.oOffset;
    oHeader.oAntennaPhaseCenter = roPhaseCenter;
    return SetHeaderLine(sLine, eLABEL_ANTENNA_PHASECENTER, pLineWriter, 1);
}

eRNX_ERROR CRnxWriterObs::SetAntennaBoresight(const RNX_ANTENNAXYZ& roBoresight)
{
    std::string sLine;
    if (!FormatAntennaXyz(sLine, roBoresight, eLABEL_ANTENNA_B_SIGHT_XYZ))
        return eRNX_W_DATA_INVALID;
    oHeader.oAntennaBoresight = roBoresight;
    return SetHeaderLine(sLine, eLABEL_ANTENNA_B_SIGHT_XYZ, pLineWriter, 1);
}

eRNX_ERROR CRnxWriterObs::SetAntennaZeroDirAzimuth(const double& rdAzimuth)
{
    std::string sLine;
    if (!FormatZeroDirAzimuth(sLine, rdAzimuth))
        return eRNX_W_DATA_INVALID;
    oHeader.dAntennaZeroDirAzimuth = rdAzimuth;
    return SetHeaderLine(sLine, eLABEL_ANTENNA_ZERODIR_AZI, pLineWriter, 1);
}

eRNX_ERROR CRnxWriterObs::SetAntennaZeroDirXyz(const RNX_ANTENNAXYZ& roZeroDir)
{
    std::string sLine;
    if (!FormatAntennaXyz(sLine, roZeroDir, eLABEL_ANTENNA_ZERODIR_XYZ))
        return eRNX_W_DATA_INVALID;
    oHeader.oAntennaZeroDirXyz = roZeroDir;
    return SetHeaderLine(sLine, eLABEL_ANTENNA_ZERODIR_XYZ, pLineWriter, 1);
}

eRNX_ERROR CRnxWriterObs::SetCenterOfMass(const RNX_ANTENNAXYZ& roCenterOfMass)
{
    std::string sLine;
    if (!FormatAntennaXyz(sLine, roCenterOfMass, eLABEL_CENTER_OF_MASS_XYZ))
        return eRNX_W_DATA_INVALID;
    oHeader.oCenterOfMass = roCenterOfMass;
    return SetHeaderLine(sLine, eLABEL_CENTER_OF_MASS_XYZ, pLineWriter, 1);
}

eRNX_ERROR CRnxWriterObs::SetSysObsTypes(const RNX_SYSOBSTYPES& roObsTypes)
{
    const uint32_t uSystem = roObsTypes.uSystem;
    switch (uSystem) {
    case eRNX_SYS_GPS:
    case eRNX_SYS_GLONASS:
    case eRNX_SYS_GALILEO:
    case eRNX_SYS_SBAS:
        break;
    case eRNX_SYS_BEIDOU:
    case eRNX_SYS_QZSS:
        if (uVersionCode < eRNX_VERSION_302)
            return eRNX_E_NOT_SUPPORTED_BY_VERSION;
        break;
    case eRNX_SYS_IRNSS:
        if (uVersionCode < eRNX_VERSION_303)
            return eRNX_E_NOT_SUPPORTED_BY_VERSION;
        break;
    default:
        return eRNX_E_NOT_SUPPORTED_BY_VERSION;
    }
    // The count has three columns.
    if (roObsTypes.vCodes.size() > 999)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    // A data column needs a whole code of its own: one with a blank character, or one given twice,
    // is not read back as written.
    for (auto it = roObsTypes.vCodes.begin(); it != roObsTypes.vCodes.end(); ++it) {
        if (!RnxIsObsCodeKnown(*it) || it->uType == 0 || it->uBand == 0 || it->uAttribute == 0 ||
            std::find(roObsTypes.vCodes.begin(), it, *it) != it)
            return eRNX_W_HEADER_DATA_UNKNOWN;
    }

    RNX_SYSOBSTYPES oEntry = roObsTypes;
    size_t uLimit = 16;
    switch (uSystem) {
    case eRNX_SYS_GLONASS: uLimit = 14; break;
    case eRNX_SYS_BEIDOU: uLimit = 22; break;
    case eRNX_SYS_IRNSS: uLimit = 32; break;
    case eRNX_SYS_SBAS: uLimit = 4; break;
    default: break;
    }
    if (oEntry.vCodes.size() > uLimit) {
        oErrorInfo.uLabel = eLABEL_SYS_NR_OBS_TYPES;
        ReportMessage(oErrorInfo, eRNX_W_HEADER_DATA_UNKNOWN);
    }
    if ((uOptions & eRNX_WO_SORT_OBSTYPES) != 0) {
        std::stable_sort(oEntry.vCodes.begin(), oEntry.vCodes.end(), [](const RNX_OBSCODE& a, const RNX_OBSCODE& b) {
            if (a.uBand != b.uBand)
                return a.uBand < b.uBand;
            if (a.uAttribute != b.uAttribute)
                return a.uAttribute < b.uAttribute;
            return a.uType < b.uType;
        });
    }

    std::string sText;
    uint8_t uLines = 0;
    const eRNX_ERROR eFormat = WriteSysObsTypes(sText, uLines, oEntry);

    std::vector<RNX_SYSOBSTYPES> vAfter = vObsTypes;
    auto itOld = std::find_if(vAfter.begin(), vAfter.end(),
                              [uSystem](const RNX_SYSOBSTYPES& roOld) { return roOld.uSystem == uSystem; });
    if (itOld != vAfter.end()) {
        const size_t uIndex = static_cast<size_t>(itOld - vAfter.begin());
        vAfter.erase(itOld);
        if (!oEntry.vCodes.empty())
            vAfter.insert(vAfter.begin() + static_cast<std::ptrdiff_t>(uIndex), oEntry);
    } else if (!oEntry.vCodes.empty()) {
        vAfter.push_back(oEntry);
    }
    WriteHeaderBeforeTypesGo(vAfter, setExclusions);
    vObsTypes.swap(vAfter);

    if (eFormat == eRNX_S_OK)
        return SetHeaderLine(sText, eLABEL_SYS_NR_OBS_TYPES, pLineWriter, uLines);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxWriterObs::SetSignalStrengthUnit(const uint32_t& ruUnit, const std::string& rsText)
{
    if (ruUnit >= std::size(RnxSignalStrengthUnitTexts))
        return eRNX_W_HEADER_DATA_UNKNOWN;
    const std::string sText =
        ruUnit == eRNX_SSU_DBHZ ? std::string(RnxSignalStrengthUnitTexts[eRNX_SSU_DBHZ]) : RnxTrimmed(rsText);
    // The reader takes no unit but DBHZ: another text would come back refused.
    if (ruUnit != eRNX_SSU_NONE && RnxGetSignalStrengthUnitFromText(RnxTrimmed(sText.substr(0, 20))) == 0)
        return eRNX_W_DATA_INVALID;
    uSignalStrengthUnit = ruUnit;
    if (ruUnit == eRNX_SSU_NONE)
        return eRNX_S_OK;
    std::string sLine;
    AppendLeft(sLine, sText, 60, 20);
    AppendLabel(sLine, eLABEL_SIGNAL_STRENGTH_UNIT);
    return SetHeaderLine(sLine, eLABEL_SIGNAL_STRENGTH_UNIT, pLineWriter, 1);
}

eRNX_ERROR CRnxWriterObs::SetInterval(const double& rdInterval, const double& rdTolerance)
{
    std::string sLine;
    if (!AppendFixedFitted(sLine, rdInterval, 10, 3) || !std::isfinite(rdTolerance))
        return eRNX_W_DATA_INVALID;
    AppendLabel(sLine, eLABEL_INTERVAL);
    dInterval = rdInterval;
    dIntervalTolerance = rdTolerance;
    const bool bRefused = !(rdInterval > 0.0) || rdTolerance > rdInterval;
    // A refused interval stays the writer's, but a written file does not get its line: the call
    // reports it and puts nothing in the file.
    if (bRefused && IsHeaderWritten()) {
        SetHeaderLine(sLine, eLABEL_INTERVAL, nullptr, 1);
        return eRNX_W_HEADER_DATA_UNKNOWN;
    }
    const eRNX_ERROR eWrite = SetHeaderLine(sLine, eLABEL_INTERVAL, pLineWriter, 1);
    dIntervalWritten = rdInterval;
    if (bRefused)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    return eWrite;
}

eRNX_ERROR CRnxWriterObs::SetRcvClockOffsApplied(const bool& rbApplied)
{
    uint32_t uOld = 0;
    CRnxWriterBase::GetOptions(uOld);
    // Sets or clears the single option bit and leaves the others as they are.
    const uint32_t uNew = rbApplied ? (uOld | eRNX_WO_RCV_CLOCK_OFFS_APPL) : (uOld & ~uint32_t(eRNX_WO_RCV_CLOCK_OFFS_APPL));
    // Nothing is written for a value that is in force already, so passing false while the option
    // is unset gives no header line.
    if (uNew == uOld)
        return eRNX_S_OK;
    CRnxWriterBase::SetOptions(uNew);
    if (IsHeaderWritten()) {
        if (pFreqManager == nullptr) {
            oErrorInfo.uLabel = eLABEL_GLONASS_SLOT_FRQ_NR;
            ReportMessage(oErrorInfo, eRNX_W_HEADER_DATA_MISSING);
            return eRNX_W_HEADER_DATA_MISSING;
        }
        uRcvClockOffsApplied = rbApplied ? 1 : 0;
    }
    std::string sLine;
    AppendSigned(sLine, rbApplied ? 1 : 0, 6);
    AppendLabel(sLine, eLABEL_RCV_CLOCK_OFFS_APPL);
    return SetHeaderLine(sLine, eLABEL_RCV_CLOCK_OFFS_APPL, pLineWriter, 1);
}

eRNX_ERROR CRnxWriterObs::SetCorrApplied(const RNX_CORRAPPLIED& roCorrection, bool bPcvs)
{
    const char* pLetter = RnxTableEntry(RnxSystemLetters, roCorrection.uSystem);
    if (pLetter == nullptr)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    // A blank system letter names no system to read back.
    if (roCorrection.uSystem == eRNX_SYS_NONE)
        return eRNX_W_DATA_INVALID;
    // The reader trims both fields: a control character would come back a blank, and before the
    // text not at all.
    if (!RnxIsPlainText(roCorrection.sProgram) || !RnxIsPlainText(roCorrection.sSource))
        return eRNX_W_DATA_INVALID;
    RNX_CORRAPPLIED oEntry = roCorrection;
    oEntry.sProgram = RnxTrimmed(oEntry.sProgram);
    oEntry.sSource = RnxTrimmed(oEntry.sSource);
    (bPcvs ? oHeader.oPcvsApplied : oHeader.oDcbsApplied) = oEntry;
    std::vector<RNX_CORRAPPLIED>& rvList = bPcvs ? oHeader.vPcvsApplied : oHeader.vDcbsApplied;
    auto itOld = std::find_if(rvList.begin(), rvList.end(),
                              [&oEntry](const RNX_CORRAPPLIED& roOld) { return roOld.uSystem == oEntry.uSystem; });
    if (itOld != rvList.end())
        *itOld = oEntry;
    else
        rvList.push_back(oEntry);

    const eRNX_LABEL eLabel = bPcvs ? eLABEL_SYS_PCVS_APPLIED : eLABEL_SYS_DCBS_APPLIED;
    std::string sLine;
    AppendLeft(sLine, pLetter, 1, 1);
    sLine += ' ';
    AppendLeft(sLine, oEntry.sProgram, 17, 17);
    sLine += ' ';
    AppendLeft(sLine, oEntry.sSource, 40, 40);
    AppendLabel(sLine, eLabel);
    return SetHeaderLine(sLine, eLabel, pLineWriter, 1);
}

eRNX_ERROR CRnxWriterObs::SetDcbsApplied(const RNX_CORRAPPLIED& roCorrection)
{
    return SetCorrApplied(roCorrection, false);
}

eRNX_ERROR CRnxWriterObs::SetPcvsApplied(const RNX_CORRAPPLIED& roCorrection)
{
    return SetCorrApplied(roCorrection, true);
}

eRNX_ERROR CRnxWriterObs::SetScaleFactor(const RNX_SCALEFACTOR& roScaleFactor, const uint16_t& ruFactor)
{
    const uint32_t uSystem = roScaleFactor.uSystem;
    if ((ruFactor != 1 && ruFactor != 10 && ruFactor != 100 && ruFactor != 1000) || uSystem >= eRNX_SYS_MIXED)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    // The count of codes has two columns.
    if (roScaleFactor.vCodes.size() > 99)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    for (const RNX_OBSCODE& roCode : roScaleFactor.vCodes) {
        if (!RnxIsObsCodeKnown(roCode))
            return eRNX_W_HEADER_DATA_UNKNOWN;
    }
    if (IsScaleFactorRefused(roScaleFactor))
        return eRNX_W_DATA_INVALID;
    RNX_OBSKEY oKey;
    oKey.iSystem = static_cast<int32_t>(uSystem);
    if (roScaleFactor.vCodes.empty()) {
        mScaleFactors[oKey] = ruFactor;
    } else {
        for (const RNX_OBSCODE& roCode : roScaleFactor.vCodes) {
            oKey.oCode = roCode;
            if (!mScaleFactors.emplace(oKey, ruFactor).second)
                return eRNX_W_HEADER_DATA_UNKNOWN;
        }
    }
    if (!IsHeaderWritten())
        return eRNX_S_OK;
    ResolveScaleFactors();
    // Only this factor's line: a reader refuses a code given a factor twice in a file.
    std::string sText;
    if (WriteSysScaleFactor(sText, roScaleFactor, ruFactor) == eRNX_S_OK && !sText.empty())
        return SetHeaderLine(sText, eLABEL_SYS_SCALE_FACTOR, pLineWriter,
                             static_cast<uint16_t>(RnxCountLineFeeds(sText)));
    return eRNX_S_OK;
}

// Once the header is written a factor is a line of its own: a reader takes it for each code of a
// system once in a file, and only for codes the system declared.
bool CRnxWriterObs::IsScaleFactorRefused(const RNX_SCALEFACTOR& roScaleFactor) const
{
    if (!IsHeaderWritten())
        return false;
    if (roScaleFactor.uSystem == eRNX_SYS_NONE)
        return true;
    const std::vector<RNX_OBSCODE>& rvCodes = roScaleFactor.vCodes;
    const RNX_SYSOBSTYPES* pDeclared = nullptr;
    for (const RNX_SYSOBSTYPES& roEntry : vObsTypes)
        if (roEntry.uSystem == roScaleFactor.uSystem)
            pDeclared = &roEntry;
    for (size_t uIndex = 0; uIndex < rvCodes.size(); ++uIndex) {
        const auto itCode = rvCodes.begin() + static_cast<std::ptrdiff_t>(uIndex);
        if (std::find(rvCodes.begin(), itCode, *itCode) != itCode || pDeclared == nullptr ||
            std::find(pDeclared->vCodes.begin(), pDeclared->vCodes.end(), *itCode) == pDeclared->vCodes.end())
            return true;
    }
    for (const auto& roEntry : mResolvedScaleFactors) {
        if (static_cast<uint32_t>(roEntry.first.iSystem) != roScaleFactor.uSystem)
            continue;
        if (rvCodes.empty() || roEntry.first.oCode == RNX_OBSCODE() ||
            std::find(rvCodes.begin(), rvCodes.end(), roEntry.first.oCode) != rvCodes.end())
            return true;
    }
    return false;
}

eRNX_ERROR CRnxWriterObs::SetPhaseShift(const RNX_PHASESHIFT& roPhaseShift, const double& rdCorrection)
{
    oRecordIndex.ClearShifts();
    const uint32_t uSystem = roPhaseShift.uSystem;
    // The count of satellites has two columns.
    if (uSystem == eRNX_SYS_NONE || uSystem >= eRNX_SYS_MIXED || !RnxIsObsCodeKnown(roPhaseShift.oCode) ||
        roPhaseShift.vSatellites.size() > 99)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    // A reader refuses the line of a satellite outside the system's range.
    for (const uint8_t uSatellite : roPhaseShift.vSatellites) {
        if (!RnxIsSatelliteInRange(uSystem, uSatellite))
            return eRNX_W_HEADER_DATA_UNKNOWN;
    }
    // A reader takes a code only with its type and band (and attribute from 3.02 on), or none at all.
    const RNX_OBSCODE& roCode = roPhaseShift.oCode;
    const bool bAllCodes = roCode.uType == 0 && roCode.uBand == 0 && roCode.uAttribute == 0;
    if (!bAllCodes && (roCode.uType == 0 || roCode.uBand == 0 ||
                       (roCode.uAttribute == 0 && uVersionCode >= eRNX_VERSION_302)))
        return eRNX_W_DATA_INVALID;
    // Only phases are shifted here, while a reader shifts whatever code a line names: the line of
    // another code would move its values on the way back.
    if (!bAllCodes && roCode.uType != eRNX_OBSTYPE_L)
        return eRNX_W_DATA_INVALID;
    // NaN is a blank correction; what the line cannot hold is not stored either.
    std::string sText;
    const eRNX_ERROR eFormat = WriteSysPhaseShift(sText, rdCorrection, roPhaseShift);
    if (eFormat == eRNX_W_DATA_INVALID)
        return eFormat;
    RNX_OBSKEY oKey;
    oKey.iSystem = static_cast<int32_t>(uSystem);
    oKey.oCode = roPhaseShift.oCode;
    // A reader refuses a satellite that a line of the same code already gave a shift, the whole system
    // included: refuse it before anything is stored.
    if (!roPhaseShift.vSatellites.empty() && mPhaseShifts.count(oKey) != 0)
        return eRNX_W_DATA_INVALID;
    const std::vector<uint8_t>& rvSatellites = roPhaseShift.vSatellites;
    for (size_t uIndex = 0; uIndex < rvSatellites.size(); ++uIndex) {
        RNX_OBSKEY oSatelliteKey = oKey;
        oSatelliteKey.uSatellite = rvSatellites[uIndex];
        if (mPhaseShifts.count(oSatelliteKey) != 0 ||
            std::find(rvSatellites.begin(), rvSatellites.begin() + static_cast<std::ptrdiff_t>(uIndex),
                      rvSatellites[uIndex]) != rvSatellites.begin() + static_cast<std::ptrdiff_t>(uIndex))
            return eRNX_W_DATA_INVALID;
    }
    if (roPhaseShift.vSatellites.empty()) {
        mPhaseShifts[oKey] = rdCorrection;
        // A blank correction too covers every satellite for the reader, which then refuses the
        // line of one of them.
        if (roPhaseShift.oCode.uType != 0 && roPhaseShift.oCode.uBand != 0) {
            const RnxSatelliteRange oRange = RnxGetSatelliteRange(uSystem);
            for (int32_t iSatellite = oRange.iFirst; iSatellite <= oRange.iLast; ++iSatellite) {
                oKey.uSatellite = static_cast<uint8_t>(iSatellite);
                mPhaseShifts[oKey] = rdCorrection;
            }
        }
    } else {
        for (const uint8_t uSatellite : roPhaseShift.vSatellites) {
            oKey.uSatellite = uSatellite;
            if (!mPhaseShifts.emplace(oKey, rdCorrection).second)
                return eRNX_W_HEADER_DATA_UNKNOWN;
        }
    }
    if (eFormat != eRNX_S_OK)
        return eFormat;
    return SetHeaderLine(sText, PhaseShiftLabel(), pLineWriter, RnxCountLineFeeds(sText));
}

eRNX_ERROR CRnxWriterObs::SetGlonassSlotFrq(const std::vector<RNX_GLOSLOTFRQ>& rvSlots)
{
    // A pair that a reader refuses would not come back: the list is refused whole, nothing of it
    // stored. An empty list is a table without entries.
    for (const RNX_GLOSLOTFRQ& roSlot : rvSlots) {
        if (roSlot.uSlot < 1 || roSlot.uSlot > 24 || roSlot.iFrequencyNumber < -7 || roSlot.iFrequencyNumber > 13)
            return eRNX_W_HEADER_DATA_UNKNOWN;
    }
    const std::vector<RNX_GLOSLOTFRQ>& vKept = rvSlots;
    std::string sText;
    const eRNX_ERROR eFormat = WriteGlonassSlotFrq(sText, vKept);
    if (eFormat != eRNX_S_OK)
        return eFormat;
    // No numbers, nothing to take over from the host's manager.
    if (pOwnFreqManager != nullptr && !vKept.empty()) {
        for (const RNX_GLOSLOTFRQ& roSlot : vKept)
            pOwnFreqManager->aiGloFrequencyNumbers[roSlot.uSlot - 1] = roSlot.iFrequencyNumber;
        pOwnFreqManager->uFilled = 1;
        pFreqManager = pOwnFreqManager;
    }
    uint32_t uSlots = 0;
    for (const RNX_GLOSLOTFRQ& roSlot : vKept)
        uSlots |= uint32_t(1) << (roSlot.uSlot - 1);
    uSlotsListed = uSlots;
    const eRNX_ERROR eLine = SetHeaderLine(sText, eLABEL_GLONASS_SLOT_FRQ_NR, pLineWriter, RnxCountLineFeeds(sText));
    if (eLine == eRNX_S_OK && IsHeaderWritten() && !IsLabelSuppressed(eLABEL_GLONASS_SLOT_FRQ_NR))
        uSlotsInFile |= uSlots;
    return eLine;
}

eRNX_ERROR CRnxWriterObs::SetGlonassCodPhsBis(const RNX_GLOCODPHSBIS& roBiases)
{
    if (uVersionCode < eRNX_VERSION_302)
        return eRNX_E_NOT_SUPPORTED_BY_VERSION;
    std::string sLine;
    const eRNX_ERROR eFormat = WriteGlonassCodPhsBis(sLine, roBiases);
    if (eFormat != eRNX_S_OK)
        return eFormat;
    return SetHeaderLine(sLine, eLABEL_GLONASS_COD_PHS_BIS, pLineWriter, 1);
}

eRNX_ERROR CRnxWriterObs::SetLeapSeconds(const RNX_LEAPSECONDS& roLeapSeconds)
{
    std::string sLine;
    // The line is formatted from the full record, while the members below keep only the current
    // count, with both time systems at 0.
    const eRNX_ERROR eFormat = WriteLeapSeconds(sLine, roLeapSeconds, uFileSystem);
    if (eFormat != eRNX_S_OK)
        return eFormat;
    oLeapSeconds = RnxLeapSecondsNotGiven();
    oLeapSeconds.uTimeSystem = 0;
    oLeapSeconds.uLineTimeSystem = 0;
    oLeapSeconds.iCurrent = roLeapSeconds.iCurrent;
    oHeader.iLeapSeconds = roLeapSeconds.iCurrent;
    return SetHeaderLine(sLine, eLABEL_LEAP_SECONDS, pLineWriter, 1);
}

eRNX_ERROR CRnxWriterObs::SetLeapSecondsValue(const int32_t& riLeapSeconds)
{
    // Starts from a record marked as not given, so the line shows the current count without a
    // future value.
    RNX_LEAPSECONDS oRecord = RnxLeapSecondsNotGiven();
    oRecord.uTimeSystem = 0;
    oRecord.uLineTimeSystem = 0;
    oRecord.iCurrent = riLeapSeconds;
    std::string sLine;
    const eRNX_ERROR eFormat = WriteLeapSeconds(sLine, oRecord, uFileSystem);
    if (eFormat != eRNX_S_OK)
        return eFormat;
    // Stored after the format check, so a count that the line cannot hold leaves the previous one
    // in force.
    oLeapSeconds = oRecord;
    oHeader.iLeapSeconds = riLeapSeconds;
    return SetHeaderLine(sLine, eLABEL_LEAP_SECONDS, pLineWriter, 1);
}

eRNX_ERROR CRnxWriterObs::SetTimeOfFirstObs(const RNX_DATETIME& roTime)
{
    // Kept even when the time is refused below, so the header data can hold an epoch for which
    // there is no line.
    oHeader.oFirstEpoch = roTime;
    // The line names its time system, so an epoch without one cannot be written any more than an
    // invalid one.
    if (roTime.uTimeSystem == 0 || !roTime.IsValid())
        return eRNX_W_HEADER_DATA_UNKNOWN;
    std::string sLine;
    if (FormatObsTime(sLine, roTime) != eRNX_S_OK)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    AppendLabel(sLine, eLABEL_TIME_OF_FIRST_OBS);
    StoreHeaderText(sLine, eLABEL_TIME_OF_FIRST_OBS);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxWriterObs::SetTimeOfLastObs(const RNX_DATETIME& roTime)
{
    // As with the first epoch, the value is kept whether or not a line can be made of it.
    oHeader.oLastEpoch = roTime;
    if (roTime.uTimeSystem == 0 || !roTime.IsValid())
        return eRNX_W_HEADER_DATA_UNKNOWN;
    std::string sLine;
    if (WriteTimeOfLastObs(sLine, roTime) != eRNX_S_OK)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    StoreHeaderText(sLine, eLABEL_TIME_OF_LAST_OBS);
    // Records the time that the stored line carries, and is set only once that line exists.
    oLastObsWritten = roTime;
    return eRNX_S_OK;
}
