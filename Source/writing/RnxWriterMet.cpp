// Meteorological and auxiliary writers: one body for both file types.

#include "RnxWriterMet.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "RnxEpoch.h"
#include "RnxPlatform.h"
#include "RnxTables.h"
#include "RnxTextFields.h"

namespace {

// OpenDefaultFile adds this as a header comment when it has to put in a placeholder sensor
// position, so that a reader of the file can tell it from a measured one.
const char* const kNoPositionComment = "NO VALID RECEIVER POSITION -> SENSOR POS SET TO UNKOWN";

// What a meteorological or auxiliary header must hold, in the order of the missing-label reports.
const CRnxWriterBase::RequiredLabels kRequiredLabels = {
    {eLABEL_RINEX_VERSION_TYPE, eRNX_E_HEADER_DATA_MISSING}, {eLABEL_PGM_RUN_BY_DATE, eRNX_W_HEADER_DATA_MISSING},
    {eLABEL_MARKER_NAME, eRNX_E_HEADER_DATA_MISSING},        {eLABEL_END_OF_HEADER, eRNX_E_HEADER_DATA_MISSING},
    {eLABEL_NR_TYPES_OF_OBSERV, eRNX_E_HEADER_DATA_MISSING}, {eLABEL_SENSOR_MOD_TYPE_ACC, eRNX_W_HEADER_DATA_MISSING},
    {eLABEL_SENSOR_POS_XYZ_H, eRNX_W_HEADER_DATA_MISSING}};

// A position with no coordinate kind and a height of exactly 0.0 asks for removal. With a height
// of 12.5 or NaN the same entry counts as a real position and is stored.
bool IsRemovalRequest(const RNX_SENSORPOS& roPosition)
{
    return roPosition.uCoordKind == eRNX_COORD_NONE && roPosition.dH == 0.0;
}

} // namespace

// Shorthand for the member definitions below. Their bodies can stay out of the header because the
// two instantiations at the end of this source are declared extern there; another interface would
// need its own pair of lines.
#define RNX_WRITER_TEMPLATE template <class TInterface, class TTraits>
#define RNX_WRITER CRnxWriterAuxBase<TInterface, TTraits>

// The writer base gets a reference to this object's own CErrorHandler. That base is listed before
// CRnxWriterBase in the class, so it is already constructed when the reference is passed.
RNX_WRITER_TEMPLATE
RNX_WRITER::CRnxWriterAuxBase(IRnxErrorListener* pErrorListener, uint32_t uVersion)
    : TInterface(), CErrorHandler(), CRnxWriterBase(uVersion, static_cast<CErrorHandler&>(*this))
{
    pListener2 = pErrorListener;
    uFileType = TTraits::FileType;
}

RNX_WRITER_TEMPLATE
RNX_WRITER::~CRnxWriterAuxBase()
{
    CloseFile();
}

// The object ends its own life, so it must have been created with new and must not be touched
// after this call.
RNX_WRITER_TEMPLATE
void RNX_WRITER::Release()
{
    delete this;
}

// ---- common settings ----

RNX_WRITER_TEMPLATE
void RNX_WRITER::GetOptions(uint32_t& ruOptions)
{
    // The base name must be spelled out here and in the forwarders below: an unqualified call
    // would find this override again and recurse without end.
    CRnxWriterBase::GetOptions(ruOptions);
}

RNX_WRITER_TEMPLATE
void RNX_WRITER::SetOptions(const uint32_t& ruOptions)
{
    CRnxWriterBase::SetOptions(ruOptions);
}

RNX_WRITER_TEMPLATE
void RNX_WRITER::SetOutputMode(const uint32_t& ruOutputMode)
{
    CRnxWriterBase::SetOutputMode(ruOutputMode);
}

RNX_WRITER_TEMPLATE
void RNX_WRITER::SetSuppressedLabels(const uint64_t& ruLabelMask)
{
    SuppressLabelsExcept(ruLabelMask, kRequiredLabels);
}

RNX_WRITER_TEMPLATE
void RNX_WRITER::SetFilePeriod(uint32_t uPeriod, const uint16_t& ruMinutes)
{
    CRnxWriterBase::SetFilePeriod(uPeriod, ruMinutes);
}

RNX_WRITER_TEMPLATE
void RNX_WRITER::SetStationId(const std::string& rsStationId)
{
    CRnxWriterBase::SetStationId(rsStationId);
}

RNX_WRITER_TEMPLATE
eRNX_ERROR RNX_WRITER::SetOutputDirectory(const std::string& rsDirectory)
{
    return CRnxWriterBase::SetOutputDirectory(rsDirectory);
}

RNX_WRITER_TEMPLATE
void RNX_WRITER::SetFileNameInfo(const std::string& rsBaseName, const std::string& rsExtension,
                                 const uint16_t& ruCounter)
{
    CRnxWriterBase::SetFileNameInfo(rsBaseName, rsExtension, ruCounter);
}

RNX_WRITER_TEMPLATE
eRNX_ERROR RNX_WRITER::SetFirstEpoch(const RNX_DATETIME& roFirstEpoch)
{
    return CRnxWriterBase::SetFirstEpoch(roFirstEpoch);
}

RNX_WRITER_TEMPLATE
eRNX_ERROR RNX_WRITER::SetLastEpoch(const RNX_DATETIME& roLastEpoch)
{
    return CRnxWriterBase::SetLastEpoch(roLastEpoch);
}

RNX_WRITER_TEMPLATE
eRNX_ERROR RNX_WRITER::SetEpochRange(const RNX_DATETIME& roFirstEpoch, const RNX_DATETIME& roLastEpoch)
{
    return CRnxWriterBase::SetEpochRange(roFirstEpoch, roLastEpoch);
}

// ---- files ----

RNX_WRITER_TEMPLATE
eRNX_ERROR RNX_WRITER::Flush()
{
    // The stream pointer is a field of this class, not of the base, so it has to be handed over.
    return CRnxWriterBase::Flush(pLineWriter);
}

// Drops the line writer but leaves pOutputFile to the caller. The record flag goes with the
// stream, so the next file starts as one without records and can get a header.
RNX_WRITER_TEMPLATE
void RNX_WRITER::CloseStream()
{
    CRnxLineWriter::Release(pLineWriter);
    // CloseStream can run twice in a row, as when a record follows CloseFile and OpenDefaultFile
    // calls it again; the null keeps the old writer from being released a second time.
    pLineWriter = nullptr;
    bFileHasRecords = false;
}

RNX_WRITER_TEMPLATE
eRNX_ERROR RNX_WRITER::CloseFile()
{
    // The next record writes a complete header into the next file.
    setLabelsPresent.erase(eLABEL_END_OF_HEADER);
    oErrorInfo.uLabel = eLABEL_END_OF_HEADER;
    // The line writer works over pOutputFile, so it goes before the file is closed.
    CloseStream();
    return CloseOutputFile(pOutputFile);
}

// The file opened here is the one the next record goes to, since OpenDefaultFile keeps a usable
// stream. Closing the previous file first also lets the new one get its own header.
RNX_WRITER_TEMPLATE
eRNX_ERROR RNX_WRITER::OpenFile(const std::string& rsFileName)
{
    CloseFile();
    // A file that could not be created has been reported; the records then report their writes.
    OpenNamedStream(rsFileName, pOutputFile, pLineWriter);
    return eRNX_S_OK;
}

RNX_WRITER_TEMPLATE
eRNX_ERROR RNX_WRITER::OpenDefaultFile()
{
    // A usable stream is kept as it is, and none of the defaults below are filled in. A file
    // opened by name therefore gets no substitute marker name or sensor position from here.
    if (IsStreamUsable(pLineWriter))
        return eRNX_S_OK;
    // The marker name is part of the file name, so it must be filled before the name is built.
    // With no marker line yet, SetMarkerName makes the line too and, if there is no station id,
    // sets it to "MARK". A marker line already present is left alone and just the name is filled.
    if (oHeader.sMarkerName.empty()) {
        if (setLabelsPresent.count(eLABEL_MARKER_NAME) == 0)
            SetMarkerName("MARKER");
        else
            oHeader.sMarkerName = "MARKER";
    }
    // The placeholder is stored in the list, so a later file finds it there and the comment is not
    // added again.
    if (oHeader.vSensorPositions.empty()) {
        AddComment(kNoPositionComment);
        RNX_SENSORPOS oPosition;
        oPosition.uCoordKind = eRNX_COORD_XYZ;
        oPosition.dH = std::numeric_limits<double>::quiet_NaN();
        oPosition.uObsType = 1;
        SetSensorPosition(oPosition);
    }
    // The name uses oFirstEpoch, so callers must set it to the new file's epoch before they come
    // here, as WriteFileHeader and WriteDataRecord do.
    std::string sFileName;
    BuildFileName(sFileName, oHeader.sMarkerName, oHeader.oFirstEpoch);
    CloseStream();
    OpenNewStream(BuildOutputPath(sFileName), pOutputFile, pLineWriter);
    return eRNX_S_OK;
}

// ---- header setters ----

RNX_WRITER_TEMPLATE
void RNX_WRITER::RemoveLabel(eRNX_LABEL eLabel)
{
    setLabelsPresent.erase(eLabel);
    asStoredTexts[eLabel].clear();
}

RNX_WRITER_TEMPLATE
eRNX_ERROR RNX_WRITER::CheckVersionType(RNX_RINEXVERSIONTYPE& roVersionType)
{
    // These files name no system: a line with one is not identified as their type.
    if (roVersionType.uSatSystem != eRNX_SYS_NONE)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    // The line names this writer's file type, also when the host gave none.
    if (roVersionType.uFileType == 0)
        roVersionType.uFileType = TTraits::FileType;
    else if (roVersionType.uFileType > eRNX_FILETYPE_AUX)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    else if (roVersionType.uFileType != TTraits::FileType)
        return eRNX_E_FILE_TYPE_NOT_SUPPORTED;
    RNX_RINEXVERSIONTYPE2 oRead;
    oRead.uVersionCode = RnxGetVersionCode(roVersionType);
    oRead.uFileType = TTraits::FileType;
    oRead.uSatSystem = eRNX_SYS_NONE;
    if (!RnxIsSupportedVersionType(oRead))
        return eRNX_E_FORMAT_VERSION_NOT_SUPPORTED;
    return eRNX_S_OK;
}

RNX_WRITER_TEMPLATE
eRNX_ERROR RNX_WRITER::SetRinexVersionType(const RNX_RINEXVERSIONTYPE& roGiven)
{
    // A version the reader does not read is refused, the previous one kept.
    RNX_RINEXVERSIONTYPE oVersionType = roGiven;
    const eRNX_ERROR eCheck = CheckVersionType(oVersionType);
    if (eCheck != eRNX_S_OK)
        return eCheck;
    std::string sLine;
    const uint32_t uCodeBefore = uVersionCode;
    const eRNX_ERROR eResult = WriteRinexVersionType(sLine, oVersionType);
    // A refused version type is not kept: the header would be assembled without the line.
    if (eResult != eRNX_S_OK)
        return eResult;
    // Records already in the file keep their layout, which the version line names.
    if (bFileHasRecords && !RnxIsSameMetAuxRecordLayout(TTraits::FileType, uCodeBefore, uVersionCode)) {
        uVersionCode = uCodeBefore;
        return eRNX_W_DATA_INVALID;
    }
    if (!IsHeaderWritten()) {
        SetHeaderLine(sLine, eLABEL_RINEX_VERSION_TYPE, nullptr, 1);
    } else {
        const eRNX_ERROR eRewrite = RewriteHeaderLine(sLine, eLABEL_RINEX_VERSION_TYPE, pLineWriter);
        if (eRewrite != eRNX_S_OK) {
            uVersionCode = uCodeBefore;
            return eRewrite;
        }
        // The stored line goes with the version code, so that a later file's header names the
        // layout its records are written in.
        asStoredTexts[eLABEL_RINEX_VERSION_TYPE] = sLine;
    }
    oHeader.oVersionType = oVersionType;
    TakeFileSystem(oVersionType.uSatSystem);
    return eRNX_S_OK;
}

RNX_WRITER_TEMPLATE
eRNX_ERROR RNX_WRITER::SetPgmRunByDate(const RNX_PGMRUNBYDATE& roProgram)
{
    // A control character would come back a blank.
    if (!RnxIsPlainText(roProgram.sProgram) || !RnxIsPlainText(roProgram.sRunBy))
        return eRNX_W_DATA_INVALID;
    std::string sLine;
    const eRNX_ERROR eFormat = WritePgmRunByDate(sLine, roProgram);
    if (eFormat != eRNX_S_OK)
        return eFormat;
    oHeader.oProgram = roProgram;
    SetHeaderLine(sLine, eLABEL_PGM_RUN_BY_DATE, nullptr, 1);
    return eRNX_S_OK;
}

RNX_WRITER_TEMPLATE
eRNX_ERROR RNX_WRITER::AddComment(const std::string& rsComment)
{
    // Leading blanks are part of the comment; trailing ones the reader drops anyway.
    std::string sText = rsComment;
    RnxTrimRight(sText);
    if ((uOutputMode & eRNX_OM_NO_COMMENTS) != 0)
        return eRNX_S_OK;
    if (!RnxIsPlainText(sText, true))
        return eRNX_W_DATA_INVALID;
    // Cut by the comment rule of every writer, so that the label keeps its columns.
    std::string sLines;
    WriteComments(sLines, {sText});
    SetHeaderLine(sLines, eLABEL_COMMENT, nullptr, 1);
    if (uBodyState != BodyDataRecord)
        oHeader.vComments.push_back(sText);
    return eRNX_S_OK;
}

RNX_WRITER_TEMPLATE
eRNX_ERROR RNX_WRITER::SetMarkerName(const std::string& rsMarkerName)
{
    // A name the line would cut would come back another one.
    const std::string sMarkerName = RnxTrimmed(rsMarkerName);
    if (sMarkerName.size() > kMarkerNameWidth || !RnxIsPlainText(sMarkerName))
        return eRNX_W_DATA_INVALID;
    oHeader.sMarkerName = sMarkerName;
    StoreMarkerName();
    if (sStationId.empty())
        SetStationId(sMarkerName.substr(0, 4));
    return eRNX_S_OK;
}

RNX_WRITER_TEMPLATE
eRNX_ERROR RNX_WRITER::SetMarkerNumber(const std::string& rsMarkerNumber)
{
    const std::string sNumber = RnxTrimmed(rsMarkerNumber);
    if (sNumber.size() > kMarkerNumberWidth || !RnxIsPlainText(sNumber))
        return eRNX_W_DATA_INVALID;
    oHeader.sMarkerNumber = sNumber;
    StoreMarkerNumber();
    return eRNX_S_OK;
}

RNX_WRITER_TEMPLATE
void RNX_WRITER::StoreMarkerName()
{
    std::string sLine;
    AppendLeft(sLine, oHeader.sMarkerName, 60, kMarkerNameWidth);
    AppendLabel(sLine, eLABEL_MARKER_NAME);
    SetHeaderLine(sLine, eLABEL_MARKER_NAME, nullptr, 1);
}

RNX_WRITER_TEMPLATE
void RNX_WRITER::StoreMarkerNumber()
{
    std::string sLine;
    AppendLeft(sLine, oHeader.sMarkerNumber, 60, kMarkerNumberWidth);
    AppendLabel(sLine, eLABEL_MARKER_NUMBER);
    SetHeaderLine(sLine, eLABEL_MARKER_NUMBER, nullptr, 1);
}

// An empty list passes. The size is checked first, which also keeps the pairwise comparison below
// short.
RNX_WRITER_TEMPLATE
bool RNX_WRITER::IsTypeListValid(const std::vector<uint32_t>& rvTypes)
{
    if (rvTypes.size() > MaxMetAuxTypes(TTraits::FileType))
        return false;
    for (size_t u = 0; u < rvTypes.size(); ++u) {
        // Code 0 names no type: written as a blank column, the reader would count one type less.
        if (rvTypes[u] == 0 || rvTypes[u] > TTraits::HighestCode)
            return false;
        // Compares each code with those before it: {3, 1, 3} fails at u = 2 against v = 0.
        for (size_t v = 0; v < u; ++v) {
            if (rvTypes[v] == rvTypes[u])
                return false;
        }
    }
    return true;
}

RNX_WRITER_TEMPLATE
eRNX_ERROR RNX_WRITER::SetObsTypes(const std::vector<uint32_t>& rvObsTypes)
{
    // Clears just the writer's own list. A file already begun keeps its columns in oHeader, but
    // the next header assembled has no types, and WriteDataRecord then refuses its records.
    if (rvObsTypes.empty()) {
        vObsTypes.clear();
        return eRNX_S_OK;
    }
    // A repeated code would give a record more columns than its buffer holds.
    if (!IsTypeListValid(rvObsTypes))
        return eRNX_W_DATA_INVALID;
    // With automatic headers, records are laid out by oHeader.vObsTypes, which takes this list
    // over at the next header assembly. A change in the middle of a file therefore does not move
    // the columns its header announced.
    vObsTypes = rvObsTypes;
    if ((uOptions & eRNX_WO_SORT_OBSTYPES) != 0)
        std::sort(vObsTypes.begin(), vObsTypes.end());
    std::string sText;
    FormatObsTypesLines(sText, TTraits::FileType, vObsTypes);
    SetHeaderLine(sText, eLABEL_NR_TYPES_OF_OBSERV, nullptr, 1);
    return eRNX_S_OK;
}

RNX_WRITER_TEMPLATE
eRNX_ERROR RNX_WRITER::SetSensor(const RNX_SENSOR& roSensor)
{
    if (roSensor.uObsType == 0) {
        if (!roSensor.sModel.empty() || !roSensor.sType.empty() || roSensor.dAccuracy != 0.0)
            return eRNX_W_DATA_INVALID;
        oHeader.vSensors.clear();
        return eRNX_S_OK;
    }
    if (roSensor.uObsType > TTraits::HighestCode || !RnxIsPlainText(roSensor.sModel) ||
        !RnxIsPlainText(roSensor.sType))
        return eRNX_W_DATA_INVALID;
    // An accuracy the line cannot give back changes nothing.
    std::string sLine;
    if (FormatSensorLine(sLine, TTraits::FileType, roSensor) != eRNX_S_OK)
        return eRNX_W_DATA_INVALID;
    auto it = std::find_if(oHeader.vSensors.begin(), oHeader.vSensors.end(),
                           [&](const RNX_SENSOR& roKnown) { return roKnown.uObsType == roSensor.uObsType; });
    if (it != oHeader.vSensors.end())
        *it = roSensor;
    else
        oHeader.vSensors.push_back(roSensor);
    SetHeaderLine(sLine, eLABEL_SENSOR_MOD_TYPE_ACC, nullptr, 1);
    return eRNX_S_OK;
}

RNX_WRITER_TEMPLATE
eRNX_ERROR RNX_WRITER::SetSensorPosition(const RNX_SENSORPOS& roPosition)
{
    std::vector<RNX_SENSORPOS>& rvPositions = oHeader.vSensorPositions;
    if (roPosition.uObsType == 0 && IsRemovalRequest(roPosition)) {
        rvPositions.clear();
        return eRNX_S_OK;
    }
    if (roPosition.uObsType > TTraits::HighestCode)
        return eRNX_W_DATA_INVALID;
    // A coordinate the line cannot give back changes nothing.
    std::string sLine;
    const bool bFormatted = FormatSensorPositionLine(sLine, TTraits::FileType, roPosition) == eRNX_S_OK;
    if (!bFormatted && !IsRemovalRequest(roPosition))
        return eRNX_W_DATA_INVALID;
    auto it = std::find_if(rvPositions.begin(), rvPositions.end(),
                           [&](const RNX_SENSORPOS& roKnown) { return roKnown.uObsType == roPosition.uObsType; });
    if (it != rvPositions.end()) {
        if (IsRemovalRequest(roPosition))
            rvPositions.erase(it);
        else
            *it = roPosition;
    } else if (!IsRemovalRequest(roPosition)) {
        rvPositions.push_back(roPosition);
    }
    if (bFormatted)
        SetHeaderLine(sLine, eLABEL_SENSOR_POS_XYZ_H, nullptr, 1);
    return eRNX_S_OK;
}

RNX_WRITER_TEMPLATE
eRNX_ERROR RNX_WRITER::SetHeader(const RNX_METAUXHEADER& roHeader)
{
    // Every item must be one the file gives back, or nothing is taken.
    RNX_RINEXVERSIONTYPE oVersionType = roHeader.oVersionType;
    if (oVersionType.fVersion > 0.0f) {
        const eRNX_ERROR eVersion = CheckVersionType(oVersionType);
        if (eVersion != eRNX_S_OK)
            return eVersion;
    }
    if (!IsTypeListValid(roHeader.vObsTypes))
        return eRNX_W_DATA_INVALID;
    const std::string sMarkerName = RnxTrimmed(roHeader.sMarkerName);
    const std::string sMarkerNumber = RnxTrimmed(roHeader.sMarkerNumber);
    if (sMarkerName.size() > kMarkerNameWidth || sMarkerNumber.size() > kMarkerNumberWidth ||
        !RnxIsPlainText(sMarkerName) || !RnxIsPlainText(sMarkerNumber) ||
        !RnxIsPlainText(roHeader.oProgram.sProgram) || !RnxIsPlainText(roHeader.oProgram.sRunBy))
        return eRNX_W_DATA_INVALID;
    for (const std::string& rsComment : roHeader.vComments)
        if (!RnxIsPlainText(rsComment, true))
            return eRNX_W_DATA_INVALID;
    std::string sLine;
    for (const RNX_SENSOR& roSensor : roHeader.vSensors) {
        if (roSensor.uObsType > TTraits::HighestCode || !RnxIsPlainText(roSensor.sModel) ||
            !RnxIsPlainText(roSensor.sType) ||
            FormatSensorLine(sLine, TTraits::FileType, roSensor) != eRNX_S_OK)
            return eRNX_W_DATA_INVALID;
    }
    for (const RNX_SENSORPOS& roPosition : roHeader.vSensorPositions) {
        if (roPosition.uObsType > TTraits::HighestCode ||
            FormatSensorPositionLine(sLine, TTraits::FileType, roPosition) != eRNX_S_OK)
            return eRNX_W_DATA_INVALID;
    }
    oHeader = roHeader;
    oHeader.sMarkerName = sMarkerName;
    oHeader.sMarkerNumber = sMarkerNumber;
    // The header's types are the columns of the records that follow.
    vObsTypes = roHeader.vObsTypes;
    if ((uOptions & eRNX_WO_SORT_OBSTYPES) != 0)
        std::sort(vObsTypes.begin(), vObsTypes.end());
    CloseFile();
    // The version the next header names is the layout of the records from now on.
    if (oVersionType.fVersion > 0.0f)
        SetRinexVersionType(oVersionType);
    return eRNX_S_OK;
}

// ---- header assembly ----

RNX_WRITER_TEMPLATE
eRNX_ERROR RNX_WRITER::WriteFileHeader(const RNX_DATETIME& roEpoch)
{
    oHeader.oFirstEpoch = roEpoch;
    oHeader.oLastEpoch = roEpoch;
    const eRNX_ERROR eOpen = OpenDefaultFile();
    if (eOpen != eRNX_S_OK)
        return eOpen;

    SetRinexVersionType(AssembledVersionType(oHeader.oVersionType, uFileSystem));

    // A named file or a header of the host gets the marker a default file gets; the lines say what
    // the header holds.
    if (oHeader.sMarkerName.empty())
        oHeader.sMarkerName = "MARKER";
    StoreMarkerName();
    if (!oHeader.sMarkerNumber.empty() || setLabelsPresent.count(eLABEL_MARKER_NUMBER) != 0)
        StoreMarkerNumber();

    RNX_PGMRUNBYDATE oProgram;
    if (FillPgmRunByDate(oHeader.oProgram, oProgram) == eRNX_S_OK)
        SetPgmRunByDate(oProgram);

    std::string sText;
    if (WriteComments(sText, oHeader.vComments) == eRNX_S_OK)
        SetHeaderLine(sText, eLABEL_COMMENT, nullptr, static_cast<uint16_t>(oHeader.vComments.size()));

    oHeader.vObsTypes = vObsTypes;
    FormatObsTypesLines(sText, TTraits::FileType, vObsTypes);
    SetHeaderLine(sText, eLABEL_NR_TYPES_OF_OBSERV, nullptr, 1);

    // Sensors and positions say exactly what the lists hold now: none left means no line.
    sText.clear();
    for (const uint32_t uType : oHeader.vObsTypes) {
        for (const RNX_SENSOR& roSensor : oHeader.vSensors) {
            if (roSensor.uObsType != uType)
                continue;
            std::string sLine;
            FormatSensorLine(sLine, TTraits::FileType, roSensor);
            sText += sLine;
        }
    }
    if (sText.empty())
        RemoveLabel(eLABEL_SENSOR_MOD_TYPE_ACC);
    else
        SetHeaderLine(sText, eLABEL_SENSOR_MOD_TYPE_ACC, nullptr, 1);

    sText.clear();
    for (const RNX_SENSORPOS& roPosition : oHeader.vSensorPositions) {
        std::string sLine;
        FormatSensorPositionLine(sLine, TTraits::FileType, roPosition);
        sText += sLine;
    }
    if (sText.empty())
        RemoveLabel(eLABEL_SENSOR_POS_XYZ_H);
    else
        SetHeaderLine(sText, eLABEL_SENSOR_POS_XYZ_H, nullptr, 1);

    sText.clear();
    AppendLabel(sText, eLABEL_END_OF_HEADER);
    SetHeaderLine(sText, eLABEL_END_OF_HEADER, nullptr, 1);

    ReportMissingLabels(kRequiredLabels);
    return WriteHeader(pLineWriter);
}

// ---- records ----

RNX_WRITER_TEMPLATE
eRNX_ERROR RNX_WRITER::WriteRecord(const RNX_METAUXDATA& roRecord)
{
    // An epoch that cannot be written opens, splits and changes nothing.
    if (!RnxIsCompleteEpoch(roRecord.oEpoch))
        return eRNX_W_DATA_INVALID;
    RNX_METAUXDATA oRecord(roRecord);
    RNX_DATETIME& roEpoch = oRecord.oEpoch;
    // The seconds are rounded half up to the field's unit once, here: the text of the field then
    // holds that value whatever its binary neighbours, and seconds that round to 60 carry into the
    // minute.
    const double dPerSecond = 1.0 / TTraits::SecondsUnit;
    roEpoch.dSeconds = std::floor(roEpoch.dSeconds * dPerSecond + 0.5) / dPerSecond;
    if (roEpoch.dSeconds >= 60.0) {
        roEpoch.dSeconds = std::floor((roEpoch.dSeconds - 60.0) * dPerSecond + 0.5) / dPerSecond;
        if (roEpoch.dSeconds < 0.0)
            roEpoch.dSeconds = 0.0;
        RnxEpochAddSeconds(roEpoch, 60.0);
        if (!roEpoch.IsValid())
            return eRNX_W_DATA_INVALID;
    }
    return WriteDataRecord(oRecord);
}

RNX_WRITER_TEMPLATE
eRNX_ERROR RNX_WRITER::WriteDataRecord(const RNX_METAUXDATA& roRecord)
{
    const RNX_DATETIME& roEpoch = roRecord.oEpoch;
    if (!IsRecordWritten(roEpoch))
        return eRNX_S_OK;
    const bool bNewPeriod = IsNewFilePeriod(roEpoch, oHeader.oLastEpoch);
    // A record the file cannot give back opens, splits and writes nothing: it is formatted with the
    // types its file will declare before anything else happens. A file whose header is written keeps
    // its columns, also when the host asks for no header from now on.
    const bool bNoAutoHeader = (uOptions & eRNX_WO_NO_AUTO_HEADER) != 0;
    const bool bNewTypes = bNewPeriod || (!IsHeaderWritten() && (bNoAutoHeader || !bFileHasRecords));
    const std::vector<uint32_t>& rvTypes = bNewTypes ? vObsTypes : oHeader.vObsTypes;
    // Without types (or below the auxiliary layouts) no record can be written: nothing is, not even
    // the header it would have begun.
    if (rvTypes.empty()) {
        oErrorInfo.uLabel = eLABEL_NR_TYPES_OF_OBSERV;
        ReportMessage(oErrorInfo, eRNX_E_HEADER_DATA_MISSING);
        return eRNX_E_HEADER_DATA_MISSING;
    }
    if (TTraits::FileType == eRNX_FILETYPE_AUX && uVersionCode < eRNX_VERSION_211)
        return eRNX_E_FORMAT_VERSION_NOT_SUPPORTED;
    char acCheck[MetAuxRecordSize];
    size_t uCheckLength = 0;
    uint32_t uCheckLines = 0;
    const eRNX_ERROR eCheck = FormatMetAuxRecord(acCheck, uCheckLength, uCheckLines, TTraits::FileType, roRecord, rvTypes);
    if (eCheck != eRNX_S_OK)
        return eCheck;
    if (bNewPeriod)
        CloseFile();
    if (bNoAutoHeader) {
        if (!IsHeaderWritten()) {
            oHeader.oFirstEpoch = roEpoch;
            oHeader.vObsTypes = vObsTypes;
        }
        oHeader.oLastEpoch = roEpoch;
        OpenDefaultFile();
    } else if (!IsHeaderWritten() && !bFileHasRecords) {
        // A file begun without a header goes on without one: a header now would overwrite its records.
        WriteFileHeader(roEpoch);
    }
    uBodyState = BodyDataRecord;

    char acRecord[MetAuxRecordSize];
    size_t uLength = 0;
    uint32_t uLines = 0;
    const eRNX_ERROR eFormat =
        FormatMetAuxRecord(acRecord, uLength, uLines, TTraits::FileType, roRecord, oHeader.vObsTypes);
    if (eFormat != eRNX_S_OK)
        return eFormat;
    // A file that could not be created has been reported; a failed write is reported once per file.
    if (!WriteText(pLineWriter, acRecord, uLength))
        return eRNX_E_FILE_WRITE_ERROR;
    bFileHasRecords = true;
    oHeader.oLastEpoch = roEpoch;
    ++oHeader.uNrOfRecords;
    return eRNX_S_OK;
}

// These must stay below the template's member definitions, since an instantiation covers the
// members defined up to that point.
template class CRnxWriterAuxBase<IRnxWriterInputMet, RNX_METOBSTYPE_TRAITS>;
template class CRnxWriterAuxBase<IRnxWriterInputAux, RNX_AUXOBSTYPE_TRAITS>;

// Lets the host write the header ahead of the first record. That record then finds the header
// written and goes into the same file, unless its epoch starts a new file period.
eRNX_ERROR CRnxWriterMet::WriteHeader(const RNX_DATETIME& roEpoch)
{
    if (!RnxIsCompleteEpoch(roEpoch))
        return eRNX_W_DATA_INVALID;
    // What the current file holds is never written over.
    if (bFileHasRecords || IsHeaderWritten())
        return eRNX_W_DATA_INVALID;
    return WriteFileHeader(roEpoch);
}
