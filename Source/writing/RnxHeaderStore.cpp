// Header-line store, header write, in-place rewrite and in-body header records of CRnxWriterBase.

#include <cstring>

#include "RnxPlatform.h"
#include "RnxTextFields.h"
#include "RnxWriterBase.h"

namespace {

// Array order is file order: WriteHeader writes these lines first for every file type, then the
// lines chosen by the type, so moving an entry moves its line in the header.
const eRNX_LABEL kCommonLeading[] = {eLABEL_RINEX_VERSION_TYPE, eLABEL_PGM_RUN_BY_DATE, eLABEL_COMMENT,
                                     eLABEL_MARKER_NAME, eLABEL_MARKER_NUMBER};
const eRNX_LABEL kNavLabels[] = {eLABEL_IONOSPHERIC_CORR, eLABEL_TIME_SYSTEM_CORR};
const eRNX_LABEL kMetAuxLabels[] = {eLABEL_NR_TYPES_OF_OBSERV, eLABEL_SENSOR_MOD_TYPE_ACC, eLABEL_SENSOR_POS_XYZ_H};
const eRNX_LABEL kSbasLabels[] = {eLABEL_REC_INDEX_TYPE_VERS};

} // namespace

// The stream pointer alone does not identify a file, because a stream opened later can get the
// address of a closed one. The serial has to match as well before a count may be patched or a line
// added to the record.
bool CRnxWriterBase::IsRecordInCurrentFile(const CRnxLineWriter* pLineWriter) const
{
    return pLineWriter != nullptr && pRecordFile != nullptr && pRecordFile == pLineWriter->pFile &&
           uRecordFileSerial == uFileSerial;
}

// Failure is not returned. The caller finds out by testing uBodyState and IsRecordInCurrentFile
// afterwards, as SetHeaderLine does.
void CRnxWriterBase::OpenEventRecord(CRnxLineWriter* pLineWriter)
{
    RNX_OBSEVENT oEvent;
    oEvent.uFlag = eRNX_EPOCHFLAG_HEADER_INFO;
    std::string sLine;
    FormatEventEpochLine(sLine, oEvent);
    FILE* pFile = pLineWriter->pFile;
    // The position is taken before the line is written because the offset of the count field is
    // derived from the start of the line. This relies on the stream standing at the end of the
    // file, where RewriteHeaderLine and PatchEventRecordCount leave it.
    const int64_t iPosition = pFile != nullptr ? RnxFileTell(pFile) : -1;
    if (iPosition < 0 || !WriteText(pLineWriter, sLine)) {
        if (iPosition < 0 && pFile != nullptr)
            ReportWriteError();
        return;
    }
    StartEventRecord(pLineWriter, iPosition, eRNX_EPOCHFLAG_HEADER_INFO);
}

void CRnxWriterBase::StartEventRecord(const CRnxLineWriter* pLineWriter, int64_t iPosition, uint32_t uFlag)
{
    uBodyState = BodyEventRecord;
    uLastEpochFlag = uFlag;
    // The event line holds 29 columns of epoch and 3 of flag before its three-column count. A line
    // starting at byte 1000 therefore has its count at bytes 1032 to 1034.
    uCountFieldOffset = static_cast<uint64_t>(iPosition) + 32;
    uPendingRecordLines = 0;
    pRecordFile = pLineWriter->pFile;
    uRecordFileSerial = uFileSerial;
}

const CRnxWriterBase::RequiredLabels& CRnxWriterBase::FrameLabels()
{
    static const RequiredLabels vFrame = {{eLABEL_RINEX_VERSION_TYPE, eRNX_E_HEADER_DATA_MISSING},
                                          {eLABEL_PGM_RUN_BY_DATE, eRNX_W_HEADER_DATA_MISSING},
                                          {eLABEL_END_OF_HEADER, eRNX_E_HEADER_DATA_MISSING}};
    return vFrame;
}

// Bit n of the mask stands for label value n, and bits outside 1 to 40 pass through unchanged. A
// required label loses its bit, so its line is still written, and the refused request is reported
// with the code of that label.
void CRnxWriterBase::SuppressLabelsExcept(const uint64_t& ruMask, const RequiredLabels& rvRequired)
{
    uint64_t uMask = ruMask;
    for (uint32_t uLabel = 1; uLabel <= 40; ++uLabel) {
        const uint64_t uBit = uint64_t(1) << uLabel;
        if ((uMask & uBit) == 0)
            continue;
        for (const RequiredLabel& roRequired : rvRequired) {
            if (static_cast<uint32_t>(roRequired.eLabel) != uLabel)
                continue;
            uMask &= ~uBit;
            // The report uses a copy, so that the label named here does not stay behind in the
            // shared oErrorInfo.
            RNX_ERRORINFO oInfo = oErrorInfo;
            oInfo.uLabel = uLabel;
            pReporter->ReportMessage(oInfo, roRequired.eCode);
            break;
        }
    }
    uSuppressedLabels = uMask;
}

// A label counts as present once it has been stored, even with an empty text. WriteHeader skips
// such a text, so no report here does not prove that the line is in the file.
void CRnxWriterBase::ReportMissingLabels(const RequiredLabels& rvRequired)
{
    for (const RequiredLabel& roRequired : rvRequired) {
        if (setLabelsPresent.count(roRequired.eLabel) != 0)
            continue;
        RNX_ERRORINFO oInfo = oErrorInfo;
        oInfo.uLabel = roRequired.eLabel;
        pReporter->ReportMessage(oInfo, roRequired.eCode);
    }
}

// Only stores the text and writes nothing, whatever the state of the file. The label is used as an
// index without a range check, so it must be below LabelCount.
void CRnxWriterBase::StoreHeaderText(const std::string& rsText, eRNX_LABEL eLabel)
{
    asStoredTexts[eLabel] = rsText;
    setLabelsPresent.insert(eLabel);
    oErrorInfo.uLabel = eLabel;
}

// Stores the text in any case, and once the header is out also appends it to the body inside an
// event record. ruLines must be the number of lines in the text, since it feeds the record count.
// With no record open, a text of 2 * MaxRecordLines + 5 lines gives three records, the last left
// open for further lines.
eRNX_ERROR CRnxWriterBase::SetHeaderLine(const std::string& rsText, const eRNX_LABEL& reLabel,
                                         CRnxLineWriter* pLineWriter, const uint16_t& ruLines)
{
    if (static_cast<uint32_t>(reLabel) >= LabelCount)
        return eRNX_W_DATA_INVALID;
    // Storing END OF HEADER itself does not mean that the header has been written.
    const bool bHeaderWritten = IsHeaderWritten();
    asStoredTexts[reLabel] = rsText;
    if (reLabel != eLABEL_UNKNOWN) {
        setLabelsPresent.insert(reLabel);
        oErrorInfo.uLabel = reLabel;
    }
    // Success here can mean that the text is only stored; before the header is written, it waits
    // for WriteHeader.
    if (pLineWriter == nullptr || !bHeaderWritten || IsLabelSuppressed(reLabel) || rsText.empty())
        return eRNX_S_OK;

    // A text of more than a record's worth of lines goes out in pieces, one record each.
    const char* pText = rsText.data();
    size_t uRemaining = rsText.size();
    const bool bSplit = ruLines > MaxRecordLines;
    while (uRemaining > 0) {
        size_t uLength = uRemaining;
        uint16_t uLines = ruLines;
        if (bSplit) {
            uint32_t uCounted = 0;
            size_t u = 0;
            // The cut falls just after a line feed, so no line is divided between two records.
            while (u < uRemaining && uCounted < MaxRecordLines) {
                if (pText[u] == '\n')
                    ++uCounted;
                ++u;
            }
            uLength = u;
            uLines = static_cast<uint16_t>(RnxCountLines(pText, uLength));
        }

        bool bRecordOpen = uBodyState == BodyEventRecord && IsRecordInCurrentFile(pLineWriter);
        // A piece that does not fit is not used to fill up the open record. That record is closed
        // with its final count and the whole piece goes into a new one.
        if (bRecordOpen && static_cast<uint32_t>(uPendingRecordLines) + uLines > MaxRecordLines) {
            PatchEventRecordCount(pLineWriter);
            uBodyState = BodyDataRecord;
            uLastEpochFlag = 0;
            bRecordOpen = false;
        }
        // After END OF HEADER a header line is read only inside a record, also right after the
        // header (a setter called from a report about the header).
        if (!bRecordOpen) {
            // A count still pending must be settled first, because opening a record overwrites the
            // offset and file it belongs to and sets the count back to zero.
            if (uPendingRecordLines != 0)
                PatchEventRecordCount(pLineWriter);
            OpenEventRecord(pLineWriter);
            if (!IsRecordInCurrentFile(pLineWriter) || uBodyState != BodyEventRecord)
                return eRNX_E_FILE_WRITE_ERROR;   // a text without its record line would corrupt the body
            bRecordOpen = true;
        }
        // Header lines are appended, so the stream is moved to the end whatever was read or
        // rewritten before.
        if (RnxFileSeek(pLineWriter->pFile, 0, SEEK_END) != 0 || !WriteText(pLineWriter, pText, uLength)) {
            ReportWriteError();
            return eRNX_E_FILE_WRITE_ERROR;
        }
        if (bRecordOpen)
            uPendingRecordLines = static_cast<uint16_t>(uPendingRecordLines + uLines);
        pText += uLength;
        uRemaining -= uLength;
    }
    return eRNX_S_OK;
}

// Writes the stored lines from the start of the file and notes the offset and length of each,
// which RewriteHeaderLine later needs to replace a line in place.
eRNX_ERROR CRnxWriterBase::WriteHeader(CRnxLineWriter* pLineWriter)
{
    if (pLineWriter == nullptr || pLineWriter->pFile == nullptr)
        return eRNX_S_OK;
    // A record left open belongs to an earlier file (or an earlier header of this one).
    uPendingRecordLines = 0;
    pRecordFile = nullptr;
    uBodyState = BodyEmpty;
    // A label left out of this header keeps length zero, so RewriteHeaderLine refuses a text for
    // it instead of writing at an offset from an earlier header.
    for (uint64_t& ruLength : auLineLengths)
        ruLength = 0;
    if (RnxFileSeek(pLineWriter->pFile, 0, SEEK_SET) != 0) {
        ReportWriteError();
        return eRNX_E_FILE_WRITE_ERROR;
    }

    bool bAllWritten = true;
    // A failed line does not stop the following ones; the failure is remembered and reported once
    // at the end. Offset and length are noted only for a line that was written.
    const auto WriteLabel = [&](eRNX_LABEL eLabel) {
        if (setLabelsPresent.count(eLabel) == 0 || IsLabelSuppressed(eLabel) || asStoredTexts[eLabel].empty())
            return;
        const int64_t iPosition = RnxFileTell(pLineWriter->pFile);
        oErrorInfo.uLabel = eLabel;
        if (iPosition >= 0 && WriteText(pLineWriter, asStoredTexts[eLabel])) {
            auLineOffsets[eLabel] = static_cast<uint64_t>(iPosition);
            auLineLengths[eLabel] = asStoredTexts[eLabel].size();
        } else {
            bAllWritten = false;
        }
    };

    for (eRNX_LABEL eLabel : kCommonLeading)
        WriteLabel(eLabel);
    switch (uFileType) {
    case eRNX_FILETYPE_OBS:
        // The loop runs over enum values, so the order of the observation labels in eRNX_LABEL is
        // their order in the file. A label inserted between these two becomes part of the
        // observation header.
        for (uint32_t u = eLABEL_MARKER_TYPE; u <= eLABEL_GLONASS_COD_PHS_BIS; ++u)
            WriteLabel(static_cast<eRNX_LABEL>(u));
        break;
    case eRNX_FILETYPE_NAV:
        for (eRNX_LABEL eLabel : kNavLabels)
            WriteLabel(eLabel);
        break;
    case eRNX_FILETYPE_MET:
    case eRNX_FILETYPE_AUX:
        for (eRNX_LABEL eLabel : kMetAuxLabels)
            WriteLabel(eLabel);
        break;
    case eRNX_FILETYPE_SBAS:
        for (eRNX_LABEL eLabel : kSbasLabels)
            WriteLabel(eLabel);
        break;
    default:
        break;
    }
    // These two lines close the header of every file type, including a type that has no case
    // above.
    WriteLabel(eLABEL_LEAP_SECONDS);
    WriteLabel(eLABEL_END_OF_HEADER);
    if (!bAllWritten) {
        ReportWriteError();
        return eRNX_E_FILE_WRITE_ERROR;
    }
    return eRNX_S_OK;
}

eRNX_ERROR CRnxWriterBase::RewriteHeaderLine(const std::string& rsText, const eRNX_LABEL& reLabel,
                                             CRnxLineWriter* pLineWriter)
{
    if (static_cast<uint32_t>(reLabel) >= LabelCount)
        return eRNX_W_DATA_INVALID;
    // A file begun without a header (or whose header left the line out) has no line to replace:
    // its records stand where the line would be.
    if (pLineWriter == nullptr || !IsHeaderWritten() || IsLabelSuppressed(reLabel) ||
        setLabelsPresent.count(reLabel) == 0 || rsText.empty() || auLineLengths[reLabel] == 0)
        return eRNX_S_OK;
    FILE* pFile = pLineWriter->pFile;
    if (pFile == nullptr)
        return eRNX_S_OK;
    if (ferror(pFile) != 0) {
        ReportWriteError();
        return eRNX_E_FILE_WRITE_ERROR;
    }
    // Only a text of the written length can replace it without shifting the rest of the file.
    if (rsText.size() != auLineLengths[reLabel]) {
        RNX_ERRORINFO oInfo = oErrorInfo;
        oInfo.uLabel = reLabel;
        pReporter->ReportMessage(oInfo, eRNX_W_DATA_INVALID);
        return eRNX_W_DATA_INVALID;
    }
    bool bDone = RnxFileSeek(pFile, static_cast<int64_t>(auLineOffsets[reLabel]), SEEK_SET) == 0 &&
                 fwrite(rsText.data(), 1, rsText.size(), pFile) == rsText.size() && ferror(pFile) == 0;
    bDone = RnxFileSeek(pFile, 0, SEEK_END) == 0 && bDone;
    if (!bDone) {
        ReportWriteError();
        return eRNX_E_FILE_WRITE_ERROR;
    }
    oErrorInfo.uLabel = reLabel;
    return eRNX_S_OK;
}

// Until this call the record on disk shows a count of zero and the real number exists only in
// uPendingRecordLines. Afterwards pRecordFile is null, so the next header line opens a new record.
eRNX_ERROR CRnxWriterBase::PatchEventRecordCount(CRnxLineWriter* pLineWriter)
{
    if (uPendingRecordLines == 0 || pLineWriter == nullptr)
        return eRNX_S_OK;
    // The count is taken and cleared before anything can fail, so a failed patch is reported once
    // and not tried again.
    const uint16_t uCount = uPendingRecordLines;
    uPendingRecordLines = 0;
    // Only the record opened in this very file carries the count.
    if (!IsRecordInCurrentFile(pLineWriter)) {
        pRecordFile = nullptr;
        return eRNX_S_OK;
    }
    pRecordFile = nullptr;
    FILE* pFile = pLineWriter->pFile;
    std::string sCount;
    // Three columns replace exactly the three written with the line: 7 pending lines put "  7"
    // over "  0".
    AppendUnsigned(sCount, uCount, 3);
    bool bDone = ferror(pFile) == 0 &&
                 RnxFileSeek(pFile, static_cast<int64_t>(uCountFieldOffset), SEEK_SET) == 0 &&
                 fwrite(sCount.data(), 1, sCount.size(), pFile) == sCount.size() && ferror(pFile) == 0;
    bDone = RnxFileSeek(pFile, 0, SEEK_END) == 0 && bDone;
    if (!bDone) {
        ReportWriteError();
        return eRNX_E_FILE_WRITE_ERROR;
    }
    return eRNX_S_OK;
}
