#ifndef KVORINEX_RNXWRITERBASE_H
#define KVORINEX_RNXWRITERBASE_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CErrorHandler.h"
#include "RnxErrors.h"
#include "RnxInterfaces.h"
#include "RnxEpoch.h"
#include "RnxKeywordWriter.h"
#include "RnxLineWriter.h"
#include "RnxObsRecords.h"
#include "RnxPlatform.h"
#include "RnxRecords.h"
#include "RnxWriterTypes.h"

// State and settings shared by every writer: window, periods, naming, the header-line store and
// in-body header records. No virtual operations; each writer derives from its input interface,
// CErrorHandler and this class, and hands its CErrorHandler part to the constructor so that file
// and write failures can be reported.
class CRnxWriterBase : public CRnxKeywordWriter {
public:
    static constexpr size_t LabelCount = 42;             // eRNX_LABEL 0-41
    static constexpr uint16_t MaxRecordLines = 999;      // three-digit count of an in-body record
    static constexpr size_t MaxDirectoryLength = 247;    // output directories from this length are refused

    // Body states: what was last written after the header.
    static constexpr uint32_t BodyEmpty = 0;
    static constexpr uint32_t BodyDataRecord = 2;
    static constexpr uint32_t BodyEventRecord = 3;

    CRnxWriterBase(const uint32_t& ruVersionCode, CErrorHandler& roReporter);
    // Copies every field (a navigation writer cloned from its template); reports go to roReporter,
    // the clone's own CErrorHandler part. No stream buffer is copied.
    CRnxWriterBase(const CRnxWriterBase& roOther, CErrorHandler& roReporter);
    CRnxWriterBase(const CRnxWriterBase&) = delete;
    CRnxWriterBase& operator=(const CRnxWriterBase&) = delete;
    ~CRnxWriterBase();   // touches no file

    // ---- operations shared by the writer inputs ----
    void GetOptions(uint32_t& ruOptions) const;
    void SetOptions(const uint32_t& ruOptions);
    void SetOutputMode(const uint32_t& ruOutputMode);
    void SetFilePeriod(uint32_t uPeriod, const uint16_t& ruMinutes);
    void SetStationId(const std::string& rsStationId);
    // Creates the directory (last component) when missing; failures and over-long paths are reported
    // with eRNX_E_FILE_WRITE_ERROR. Always eRNX_S_OK; the trimmed path is stored in every case.
    eRNX_ERROR SetOutputDirectory(const std::string& rsPath);
    void SetFileNameInfo(const std::string& rsBaseName, const std::string& rsExtension, const uint16_t& ruCounter);
    eRNX_ERROR SetFirstEpoch(const RNX_DATETIME& roEpoch);
    eRNX_ERROR SetLastEpoch(const RNX_DATETIME& roEpoch);
    eRNX_ERROR SetEpochRange(const RNX_DATETIME& roFirst, const RNX_DATETIME& roLast);
    // Flushes and commits the open file of the line writer; eRNX_E_FILE_WRITE_ERROR when that fails.
    eRNX_ERROR Flush(CRnxLineWriter* pLineWriter);

    // ---- support operations ----
    void StoreStationId(const std::string& rsStationId);
    eRNX_ERROR StoreEpochRange(const RNX_DATETIME& roFirst, const RNX_DATETIME& roLast);
    void StoreFileNameInfo(const std::string& rsBaseName, const std::string& rsExtension, const uint16_t& ruCounter);
    // The one place where output files are created ("wbc"). A path this writer already created in
    // this run and that still is a regular file is never truncated: "_1", "_2", ... is inserted
    // before the extension of the name until the path is new. The path used becomes the
    // reporter's name and the error info's file name (and the current file name, when a suffix
    // was added). uBufferSize > 0 gives the stream a buffer of that size owned by this object and
    // freed by CloseOutputFile. A failed open is reported; eRNX_S_OK is returned in both cases,
    // rpFile tells the outcome.
    // Every writer of the library shares one registry of the files open for writing: a file that
    // another stream (of any writer, through any path) has open is not opened again, and this is
    // reported with eRNX_E_FILE_WRITE_ERROR like a failed open. The stream stays registered until
    // CloseOutputFile (or the destructor of this base).
    eRNX_ERROR CreateOutputFile(const std::string& rsPath, FILE*& rpFile, uint32_t uBufferSize = 0);
    // The same for a file opened again to append to it ("a+bc"): no numbered sibling, the same
    // registry and reports.
    eRNX_ERROR ReopenOutputFile(const std::string& rsPath, FILE*& rpFile, uint32_t uBufferSize = 0);
    // A path this writer created that holds something: opening it again must not lose it.
    bool HasWrittenTo(const std::string& rsPath) const;
    // Closes the stream (null allowed), takes it out of the registry and frees its buffer;
    // eRNX_E_FILE_WRITE_ERROR (reported) when the last data could not be written. rpFile becomes null.
    eRNX_ERROR CloseOutputFile(FILE*& rpFile);
    eRNX_ERROR FillPgmRunByDate(const RNX_PGMRUNBYDATE& roGiven, RNX_PGMRUNBYDATE& roResult) const;
    void RemoveExcludedObsTypes(std::vector<RNX_SYSOBSTYPES>& rvObsTypes);
    void FilterEpoch(RNX_OBSEPOCH& roEpoch, std::set<RNX_OBSKEY>& rsetSeenCodes, uint8_t& ruNewCodeSystems) const;
    bool IsSatelliteExcluded(const uint32_t& ruSystem, const uint8_t& ruSatellite) const;
    bool IsEpochInWindow(const RNX_DATETIME& roEpoch) const;
    // A data record of the epoch is written: inside the window, and data output not switched off.
    bool IsRecordWritten(const RNX_DATETIME& roEpoch) const
    {
        return IsEpochInWindow(roEpoch) && (uOutputMode & eRNX_OM_NO_DATA) == 0;
    }
    bool IsNewFilePeriod(const RNX_DATETIME& roNewEpoch, const RNX_DATETIME& roLastEpoch) const;

    bool IsHeaderWritten() const;                      // END OF HEADER present
    bool IsLabelSuppressed(uint32_t uLabel) const;     // false for labels outside 0-63

    // ---- what every writer's header rules share ----
    // A label a writer's header must hold, with the code with which its suppression is refused and
    // its absence from an assembled header reported.
    struct RequiredLabel {
        eRNX_LABEL eLabel;
        eRNX_ERROR eCode;
    };
    using RequiredLabels = std::vector<RequiredLabel>;
    // What every header holds: RINEX VERSION / TYPE and END OF HEADER (5), PGM / RUN BY / DATE (102).
    static const RequiredLabels& FrameLabels();
    // The mask becomes the suppressed labels less the required ones, each of those refused and
    // reported in label order.
    void SuppressLabelsExcept(const uint64_t& ruMask, const RequiredLabels& rvRequired);
    // Each required label not present is reported with its code, in list order.
    void ReportMissingLabels(const RequiredLabels& rvRequired);
    // Stores a header text that the next header writes; the label becomes present.
    void StoreHeaderText(const std::string& rsText, eRNX_LABEL eLabel);
    // The system of a RINEX VERSION / TYPE the host gave joins the file's: none clears it, another
    // one than the file's makes it mixed.
    void TakeFileSystem(uint32_t uSystem);
    // The version number written when the host gave none: that of the writer's version code.
    float DefaultVersionNumber() const { return RnxGetVersionNumber(uVersionCode); }
    // The RINEX VERSION / TYPE of an assembled header: the host's version when positive, else the
    // default; this writer's file type; the system given.
    RNX_RINEXVERSIONTYPE AssembledVersionType(const RNX_RINEXVERSIONTYPE& roGiven, uint32_t uSystem) const;
    // An open stream without error or end-of-file flag.
    static bool IsStreamUsable(const CRnxLineWriter* pLineWriter);
    // The stream and its line writer are closed and a new file is created at the path, with its
    // own line writer (also when the file could not be created: rpFile is then null).
    void OpenNewStream(const std::string& rsPath, FILE*& rpFile, CRnxLineWriter*& rpLineWriter);
    // The host's file name, trimmed, in the output directory: an empty name opens nothing (true);
    // else it becomes the current file name and a new stream is opened there (false when it could not).
    bool OpenNamedStream(const std::string& rsName, FILE*& rpFile, CRnxLineWriter*& rpLineWriter);

    // ---- writing (every write of a writer goes through here) ----
    // Writes when the text is not empty, the line writer and its file exist, the stream has no
    // error and its position is not negative; true when every byte was written. The line count
    // goes to the error info. A failed or short write is reported once per file.
    bool WriteText(CRnxLineWriter* pLineWriter, const char* pText, size_t uLength);
    bool WriteText(CRnxLineWriter* pLineWriter, const std::string& rsText);
    // eRNX_E_FILE_WRITE_ERROR to the listeners with the current path, at most once per file.
    void ReportWriteError();

    // ---- file naming ----
    // Counted name when a base name is set (the counter then grows by one), else the standard name;
    // the name becomes the current file name.
    bool BuildFileName(std::string& rsName, const std::string& rsMarkerName, const RNX_DATETIME& roStart);
    // Station id, or the whole marker name when it is empty, made safe for a file name.
    bool BuildStandardFileName(std::string& rsName, const std::string& rsMarkerName, const RNX_DATETIME& roStart) const;
    uint32_t GetDataType() const;                                  // eRNX_DATATYPE
    std::string BuildOutputPath(const std::string& rsName) const;  // output directory joined with the name

    // ---- header-line store, header write, rewrite and in-body records ----
    // Stores the text under the label; after the header it is appended inside an in-body record.
    // eRNX_E_FILE_WRITE_ERROR when an append failed.
    eRNX_ERROR SetHeaderLine(const std::string& rsText, const eRNX_LABEL& reLabel, CRnxLineWriter* pLineWriter,
                             const uint16_t& ruLines);
    // Writes the stored labels from the start of the file in header order; eRNX_E_FILE_WRITE_ERROR
    // when a label could not be written (the others are still tried).
    eRNX_ERROR WriteHeader(CRnxLineWriter* pLineWriter);
    // Overwrites the label's text in the written header when the new text has the length of the
    // text written there (else eRNX_W_DATA_INVALID, reported, file untouched); the file position
    // is at the end afterwards.
    eRNX_ERROR RewriteHeaderLine(const std::string& rsText, const eRNX_LABEL& reLabel, CRnxLineWriter* pLineWriter);
    // Writes the pending line count into the open record of the current file.
    eRNX_ERROR PatchEventRecordCount(CRnxLineWriter* pLineWriter);

    // Fields, in this order.
    uint32_t uOutputMode = 0;                     // eRNX_OUTPUTMODE bits
    uint64_t uSuppressedLabels = 0;               // bit n = eRNX_LABEL n is not written
    std::set<RNX_OBSKEY> setExclusions;           // zero fields match any value
    bool bExclusionsChanged = false;
    uint32_t uFilePeriod = eRNX_FILEPERIOD_DAY;   // eRNX_FILEPERIOD
    uint16_t uPeriodMinutes = 1440;
    std::string sStationId;                       // at most 4 characters
    RNX_DATETIME oFirstEpoch;                     // window; all zero = open
    RNX_DATETIME oLastEpoch;
    std::string sOutputDirectory;
    std::string sCurrentFileName;
    std::string sFileBaseName;
    uint16_t uFileCounter = 0;
    std::string sFileExtension;
    uint32_t uFileType = 2;                       // eRNX_FILETYPE; set by each writer
    uint32_t uBodyState = BodyEmpty;
    uint32_t uLastEpochFlag = 0;                  // eRNX_EPOCHFLAG
    RNX_LEAPSECONDS oLeapSeconds;
    uint32_t uFileSystem = 0;                     // eRNX_SATSYSTEM
    std::set<eRNX_LABEL> setLabelsPresent;
    uint64_t auLineOffsets[LabelCount] = {};
    std::string asStoredTexts[LabelCount];
    uint16_t uPendingRecordLines = 0;
    uint64_t uCountFieldOffset = 0;
    RNX_ERRORINFO oErrorInfo;

    // Added to the above for safe files and reports.
    uint64_t auLineLengths[LabelCount] = {};     // length of the text written at each line offset
    CErrorHandler* pReporter;                     // the writer's CErrorHandler part
    bool bWriteErrorReported = false;             // for the current file
    uint32_t uFileSerial = 0;                     // grows with every file created or closed
    uint32_t uRecordFileSerial = 0;               // file serial of the open in-body record
    const FILE* pRecordFile = nullptr;            // stream of the open in-body record
    const FILE* pPositionChecked = nullptr;       // stream whose position was found readable
    std::set<std::string> setPathsCreated;        // paths this writer created
    // Whether another writer of the same input has written a path (unset: none shares the folder);
    // a new file never begins such a path again.
    std::function<bool(const std::string&)> fnWrittenByOther;
    std::unique_ptr<char[]> pStreamBuffer;        // buffer of the open stream, freed after fclose
    std::map<const FILE*, RnxFileId> mRegisteredFiles;   // streams of this writer in the shared registry

    // The event line of an in-body record has been written at iPosition of the current file.
    void StartEventRecord(const CRnxLineWriter* pLineWriter, int64_t iPosition, uint32_t uFlag);

private:
    eRNX_ERROR OpenRegisteredFile(const std::string& rsPath, FILE*& rpFile, uint32_t uBufferSize, bool bAppend);
    void UnregisterFile(const FILE* pFile);
    void OpenEventRecord(CRnxLineWriter* pLineWriter);
    bool IsRecordInCurrentFile(const CRnxLineWriter* pLineWriter) const;
};

// File-name builders; they read only their arguments.
eRNX_ERROR RnxMakeShortFileName(std::string& rsName, const std::string& rsStation, const RNX_DATETIME& roStart,
                                const uint32_t& ruFilePeriod, const uint32_t& ruDataType);
eRNX_ERROR RnxMakeLongFileName(std::string& rsName, const std::string& rsStation, const RNX_DATETIME& roStart,
                               const uint32_t& ruFilePeriod, uint16_t uPeriodMinutes, const uint32_t& ruDataType);
eRNX_ERROR RnxMakeCountedFileName(std::string& rsName, const std::string& rsBaseName, const std::string& rsExtension,
                                  const uint16_t& ruCounter, const RNX_DATETIME& roStart, const uint32_t& ruFilePeriod,
                                  const uint32_t& ruDataType);
// A name part taken from header data with separators, ':', control characters and runs of dots
// replaced by '_'.
std::string RnxMakeSafeFileNamePart(const std::string& rsPart);

#endif
